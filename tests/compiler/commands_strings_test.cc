// PRINT string packing, the % check, and TABLE records.
#include "compiler_fixture.h"

namespace {

const KeywordRow& PRINT = row("PRINT");
const KeywordRow& HEADER = row("HEADER");
const KeywordRow& LOGFILE = row("LOGFILE");
const KeywordRow& TABLE = row("TABLE");

TEST(Strings, Packing) {
  // Word 1: the length in the high half, the parameter count in the low;
  // then the parameters; then the characters, four to a word.
  const std::string MISMATCH = "WARNING: No of % signs does not match supplied parameters\n";
  checkrows({
      Statement("four characters", PRINT, "abcd").record(C_PRINT, 3, 0, {0x00040000, 0x61626364}),
      Statement("five characters", PRINT, "abcde")
          .record(C_PRINT, 4, 0, {0x00050000, 0x61626364, 0x65000000}),
      Statement("empty string", PRINT, "\"\"").record(C_PRINT, 3, 0, {0x00000000, 0x00000000}),
      Statement("one conversion", PRINT, "\"Value %d\" 7")
          .record(C_PRINT, 5, 0, {0x00080001, 7, 0x56616c75, 0x65202564}),
      Statement("doubled percent", PRINT, "a%%b").record(C_PRINT, 3, 0, {0x00040000, 0x61252562}),
      Statement("two conversions, one parameter", PRINT, "%d%d 1")
          .record(C_PRINT, 4, 0, {0x00040001, 1, 0x25642564})
          .reports({MISMATCH}),
      Statement("conversion, no parameter", PRINT, "%x")
          .record(C_PRINT, 3, 0, {0x00020000, 0x25780000})
          .reports({MISMATCH}),
      Statement("three percent signs", PRINT, "%%%")
          .record(C_PRINT, 3, 0, {0x00030000, 0x25252500})
          .reports({MISMATCH}),
      Statement("high byte", PRINT, "a\x80" + std::string("b"))
          .record(C_PRINT, 3, 0, {0x00030000, 0x61806200}),
  });
}

struct StringsTest : CompilerFixture, ::testing::Test {};

TEST_F(StringsTest, VariableParameterSetsItsMaskBit) {
  variables = {{"X", E_ADDR + 4}};
  run(HEADER, "%d X");
  EXPECT_EQ(word(0, 2), static_cast<uint32_t>(E_ADDR + 4));
  EXPECT_EQ(record(0).PARA, 2);
  EXPECT_EQ(record(0).CMD, C_HEAD);
}

TEST_F(StringsTest, NoFieldIsACountError) {
  run(PRINT);
  EXPECT_EQ(output(), "ERROR: Unexpected number of parameters Expected 1 Got 0\nLine 1 : PRINT\n");
  EXPECT_EQ(c.NCMDS, 0);
}

TEST_F(StringsTest, StringsKeepTheProcedureState) {
  for (int st : {0, 1, 2}) {
    c.st = st;
    run(PRINT, "hi");
    run(TABLE, "T 1");
    EXPECT_EQ(c.st, st);
  }
  EXPECT_EQ(c.ERRCNT, 0);
}

TEST_F(StringsTest, Table) {
  variables = {{"V", E_ADDR}};
  run(TABLE, "TAB 1 0x20 V");
  const commandrecord& r = record(0);
  EXPECT_EQ(r.CMD, C_TABLE);
  EXPECT_EQ(r.LEN, 5);
  EXPECT_EQ(r.labelname, "TAB");
  EXPECT_EQ(word(0, 1), 3u);
  EXPECT_EQ(word(0, 2), 1u);
  EXPECT_EQ(word(0, 3), 0x20u);
  EXPECT_EQ(word(0, 4), static_cast<uint32_t>(E_ADDR));
  EXPECT_EQ(r.PARA, 1 << 3);
}

TEST_F(StringsTest, TableFieldCounts) {
  run(TABLE, "T");
  EXPECT_EQ(output(), "ERROR: Unexpected number of parameters - Expected> 2 Got 1\nLine 1 : TABLE T\n");
  EXPECT_EQ(c.NCMDS, 0);
  EXPECT_TRUE(c.commands.empty());
}

}  // namespace
