// PRINT string packing, the % check, and TABLE records.
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "handlers.h"

namespace {

struct StringsTest : CompilerFixture, ::testing::Test {};

// One PRINT string, its parameters, the packed words expected and whether the % count warning is
// due.
struct PackCase {
  const char* name;
  std::string text;
  std::vector<std::string> parameters;
  std::vector<uint32_t> words;  // words 1 to LEN-1
  bool warning;
};

TEST_F(StringsTest, Packing) {
  // Word 1 holds the string length in its upper half and the parameter count in its lower half, so
  // Value %d with one parameter gives 0x00080001. Parameter words come next, then the characters
  // four to a word with the first in the high byte, and the last word padded with zero bytes. An
  // empty string still takes one zero word.
  const PackCase cases[] = {
      {"four characters", "abcd", {}, {0x00040000, 0x61626364}, false},
      {"five characters", "abcde", {}, {0x00050000, 0x61626364, 0x65000000}, false},
      {"empty string", "", {}, {0x00000000, 0x00000000}, false},
      {"one conversion", "Value %d", {"7"}, {0x00080001, 7, 0x56616c75, 0x65202564}, false},
      {"doubled percent", "a%%b", {}, {0x00040000, 0x61252562}, false},
      {"two conversions, one parameter", "%d%d", {"1"}, {0x00040001, 1, 0x25642564}, true},
      {"conversion, no parameter", "%x", {}, {0x00020000, 0x25780000}, true},
      {"three percent signs", "%%%", {}, {0x00030000, 0x25252500}, true},
      {"high byte", std::string("a\x80" "b"), {}, {0x00030000, 0x61806200}, false},
  };
  for (const PackCase& k : cases) {
    SCOPED_TRACE(k.name);
    // These are cleared for each case, so the record is always index 0 and the warning count
    // starts at zero.
    c.NCMDS = 0;
    c.commands.clear();
    c.WARNCNT = 0;
    std::vector<std::string> fields = {"PRINT", k.text};
    fields.insert(fields.end(), k.parameters.begin(), k.parameters.end());
    process_string(c, C_PRINT, 1, statement(fields));
    ASSERT_EQ(c.NCMDS, 1);
    EXPECT_EQ(record(0).CMD, C_PRINT);
    ASSERT_EQ(record(0).LEN, static_cast<int>(k.words.size()) + 1);
    for (size_t w = 0; w < k.words.size(); ++w) {
      EXPECT_EQ(word(0, static_cast<int>(w) + 1), k.words[w]) << "word " << w + 1;
    }
    EXPECT_EQ(c.WARNCNT, k.warning ? 1 : 0);
    // The warning's line report echoes the fields joined by single spaces.
    std::string expected =
        k.warning ? "WARNING: No of % signs does not match supplied parameters\nLine 1 : " : "";
    if (k.warning) {
      for (size_t f = 0; f < fields.size(); ++f) expected += (f ? " " : "") + fields[f];
      expected += "\n";
    }
    EXPECT_EQ(output(), expected);
    EXPECT_EQ(c.ERRCNT, 0);
  }
}

TEST_F(StringsTest, VariableParameterSetsItsMaskBit) {
  process_string(c, C_HEAD, 1, statement({"HEADER", "%d", "X"}, {0, 0, E_ADDR + 4}));
  EXPECT_EQ(word(0, 2), static_cast<uint32_t>(E_ADDR + 4));
  // Word 2 holds the parameter, so its mask bit is 1 << 1, just as word 4 of a TABLE sets 1 << 3.
  EXPECT_EQ(record(0).PARA, 2);
  EXPECT_EQ(record(0).CMD, C_HEAD);
}

TEST_F(StringsTest, NoFieldIsACountError) {
  process_string(c, C_PRINT, 1, statement({"PRINT"}));
  EXPECT_EQ(output(), "ERROR: Unexpected number of parameters Expected 1 Got 0\nLine 1 : PRINT\n");
  EXPECT_EQ(c.NCMDS, 0);
}

TEST_F(StringsTest, StringsKeepTheProcedureState) {
  for (int st : {0, 1, 2}) {
    c.st = st;
    process_string(c, C_PRINT, 1, statement({"PRINT", "hi"}));
    process_table(c, C_TABLE, 2, statement({"TABLE", "T", "1"}));
    EXPECT_EQ(c.st, st);
  }
  EXPECT_EQ(c.ERRCNT, 0);
}

TEST_F(StringsTest, Table) {
  // The name comes first, then the values: the name becomes the label, word 1 counts the three
  // values and words 2 to 4 hold them, with V's varref kept as it stands.
  process_table(c, C_TABLE, 2, statement({"TABLE", "TAB", "1", "0x20", "V"}, {0, 0, 0, 0, E_ADDR}));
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
  // A TABLE needs more than its name, so a single field is an error and no record is made.
  process_table(c, C_TABLE, 2, statement({"TABLE", "T"}));
  EXPECT_EQ(output(),
            "ERROR: Unexpected number of parameters - Expected> 2 Got 1\nLine 1 : TABLE T\n");
  EXPECT_EQ(c.NCMDS, 0);
  EXPECT_TRUE(c.commands.empty());
}

}  // namespace
