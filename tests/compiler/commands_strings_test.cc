// PRINT, HEADER and LOGFILE string packing, the % check, and TABLE records.
#include "compiler_fixture.h"

namespace {

constexpr int32_t G = E_ADDR + 4;  // a global variable's reference
const std::string WORD9 = "ERROR: Only first 8 parameters can refer to a variable ";

const KeywordRow& PRINT = row("PRINT");
const KeywordRow& HEADER = row("HEADER");
const KeywordRow& LOGFILE = row("LOGFILE");
const KeywordRow& TABLE = row("TABLE");

TEST(Strings, Packing) {
  // Word 1: the length in the high half, the parameter count in the low;
  // then the parameters; then the characters, four to a word.
  const std::string MISMATCH = "WARNING: No of % signs does not match supplied parameters\n";
  const int32_t DD = 0x25642564;  // "%d%d"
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
      // Parameters start at word 2: the seventh lands in word 8, the last
      // that can hold a variable, the eighth in word 9.
      Statement("parameter 7 a variable", PRINT, "%d%d%d%d%d%d%d 1 2 3 4 5 6 V")
          .var("V", G)
          .record(C_PRINT, 13, 0x80, {0x000e0007, 1, 2, 3, 4, 5, 6, G, DD, DD, DD, 0x25640000}),
      Statement("parameter 8 a variable", PRINT, "%d%d%d%d%d%d%d%d 1 2 3 4 5 6 7 V")
          .var("V", G)
          .record(C_PRINT, 14, 0, {0x00100008, 1, 2, 3, 4, 5, 6, 7, 0, DD, DD, DD, DD})
          .reports({WORD9}),
      Statement("PRINT with no field", PRINT).refused().reports({COUNT + "1 Got 0\n"}),
      Statement("HEADER with a variable parameter", HEADER, "%d X")
          .var("X", G)
          .record(C_HEAD, 4, 2, {0x00020001, G, 0x25640000}),
      Statement("HEADER with no field", HEADER).refused().reports({COUNT + "1 Got 0\n"}),
      Statement("LOGFILE", LOGFILE, "log").record(C_LOGF, 3, 0, {0x00030000, 0x6c6f6700}),
      Statement("LOGFILE with no field", LOGFILE).refused().reports({COUNT + "1 Got 0\n"}),
  });
}

TEST(Strings, StringsKeepTheProcedureState) {
  for (int st : {0, 1, 2}) {
    CompilerFixture f;
    f.c.st = st;
    f.run(PRINT, "hi");
    f.run(TABLE, "T 1");
    EXPECT_EQ(f.c.st, st);
    EXPECT_EQ(f.c.ERRCNT, 0);
  }
}

TEST(Strings, Table) {
  checkrows({
      Statement("a name and three values", TABLE, "TAB 1 0x20 V")
          .var("V", E_ADDR)
          .record(C_TABLE, 5, 8, {3, 1, 0x20, E_ADDR})
          .label("TAB"),
      Statement("a name and one value", TABLE, "T 5").record(C_TABLE, 3, 0, {1, 5}).label("T"),
      Statement("a name only", TABLE, "T").refused().reports({ATLEAST + "2 Got 1\n"}),
      // Values start at word 2: the seventh lands in word 8, the eighth in
      // word 9.
      Statement("value 7 a variable", TABLE, "T 2 3 4 5 6 7 V")
          .var("V", G)
          .record(C_TABLE, 9, 0x80, {7, 2, 3, 4, 5, 6, 7, G})
          .label("T"),
      Statement("value 8 a variable", TABLE, "T 2 3 4 5 6 7 8 V")
          .var("V", G)
          .record(C_TABLE, 10, 0, {8, 2, 3, 4, 5, 6, 7, 8, 0})
          .label("T")
          .reports({WORD9}),
  });
}

}  // namespace
