// Memory commands with their width codes, the count-word form, the table
// transfers with their fix-up, and the I/O bit tests.
#include "compiler_fixture.h"

namespace {

constexpr int32_t G1 = 0x2001;

const KeywordRow& WRITE = row("WRITE");
const KeywordRow& READ = row("READ");
const KeywordRow& POLL = row("POLL");
const KeywordRow& FILL = row("FILL");
const KeywordRow& READSTORE = row("READSTORE");
const KeywordRow& WRITEARRAY = row("WRITEARRAY");
const KeywordRow& READARRAY = row("READARRAY");
const KeywordRow& READCHECK = row("READCHECK");
const KeywordRow& WRITEMULT = row("WRITEMULT");
const KeywordRow& READMULTCHK = row("READMULTCHK");
const KeywordRow& WRITETABLE = row("WRITETABLE");
const KeywordRow& READTABLE = row("READTABLE");
const KeywordRow& IOTSTBIT = row("IOTSTBIT");
const KeywordRow& IOWAITBIT = row("IOWAITBIT");

TEST(MemoryCommands, WidthCodes) {
  checkrows({
      Statement("W adds 2", WRITE, "W 1 2 3").record(C_WRITE + 2, 4, 0, {1, 2, 3}),
      Statement("BYTE counts by its first letter", READ, "BYTE 5 6").record(C_READ, 3, 0, {5, 6}),
      Statement("H adds 1", READ, "H 5 6").record(C_READ + 1, 3, 0, {5, 6}),
      Statement("X adds 3", POLL, "X 1 2 3").record(C_POLL + 3, 4, 0, {1, 2, 3}),
      Statement("a quoted lower-case w is no width", WRITE, "\"w\" 1 2 3")
          .record(C_WRITE, 4, 0, {1, 2, 3})
          .reports({"ERROR: Incorrect Width Field"}),
      Statement("wrong count: no record, no width test", WRITE, "Q 1")
          .refused()
          .reports({COUNT + "4 Got 2\n"}),
      Statement("variables in the words", FILL, "W V 2 3 4 V")
          .var("V", G1)
          .record(C_FILL + 2, 6, 0x11, {G1, 2, 3, 4, G1}),
  });
}

TEST(MemoryCommands, StoresNeedAVariableInField4) {
  checkrows({
      Statement("READSTORE into a variable", READSTORE, "W 1 2 V")
          .var("V", G1)
          .record(C_READS + 2, 4, 4, {1, 2, G1}),
      Statement("READSTORE into a constant", READSTORE, "W 1 2 3")
          .record(C_READS + 2, 4, 0, {1, 2, 3})
          .reports({"ERROR: READ command data value must be variable\n"}),
      Statement("WRITEARRAY from a constant", WRITEARRAY, "B 1 2 3 4")
          .record(C_WRTA, 5, 0, {1, 2, 3, 4})
          .reports({"ERROR: WRITEARRAY array parameter must be variable\n"}),
      Statement("READARRAY into a constant", READARRAY, "B 1 2 3 4")
          .record(C_READA, 5, 0, {1, 2, 3, 4})
          .reports({"ERROR: READARRAY array parameter must be variable\n"}),
      Statement("READARRAY with a wrong count: the count message alone", READARRAY, "B 1")
          .refused()
          .reports({COUNT + "5 Got 2\n"}),
      Statement("other codes are not tested", READCHECK, "W 1 2 3").record(C_RDCHK + 2, 4, 0, {1, 2, 3}),
  });
}

TEST(MemoryCommands, MultipleForms) {
  checkrows({
      Statement("four fields", WRITEMULT, "W 1 2 3").record(C_WRTM + 2, 5, 0, {1, 1, 2, 3}),
      Statement("six fields", READMULTCHK, "B 1 2 3 4 5").record(C_RDMC, 7, 0, {3, 1, 2, 3, 4, 5}),
      Statement("three fields", WRITEMULT, "W 1 2").refused().reports({ATLEAST + "4 Got 3\n"}),
      Statement("a bad width names its line", WRITEMULT, "Z 1 2 3")
          .line(7)
          .record(C_WRTM, 5, 0, {1, 1, 2, 3})
          .reports({"ERROR: Incorrect Width Field Line 7\n"}),
  });
}

TEST(MemoryCommands, TableTransfers) {
  checkrows({
      Statement("WRITETABLE", WRITETABLE, "W 0x100 4 MyTable 2")
          .record(C_WRTT + 2, 5, 0, {0x100, 4, 0, 2})
          .fixup(3, "MyTable"),
      Statement("READTABLE with a bad width", READTABLE, "Q 1 2 TAB 3")
          .line(7)
          .record(C_READT, 5, 0, {1, 2, 0, 3})
          .fixup(3, "TAB")
          .reports({"ERROR: Incorrect Width Field Line 7\n"}),
      Statement("four fields", WRITETABLE, "W 1 2 TAB").refused().reports({COUNT + "5 Got 4\n"}),
  });
}

TEST(MemoryCommands, LongTableNamesAreKeptWhole) {
  std::vector<Statement> rows;
  for (size_t length : {79u, 80u, 1000u}) {
    const std::string name(length, 'T');
    rows.push_back(Statement("a name of " + std::to_string(length), WRITETABLE, "W 1 2 " + name + " 3")
                       .record(C_WRTT + 2, 5, 0, {1, 2, 0, 3})
                       .fixup(3, name));
  }
  checkrows(rows);
}

TEST(MemoryCommands, BitTests) {
  const int32_t wrapped = static_cast<int32_t>(0x7fffffffu + static_cast<uint32_t>(C_IOTST));
  checkrows({
      Statement("bit 1", IOTSTBIT, "3 1").record(C_IOTST + 1, 2, 0, {3}),
      Statement("bit 0 on a variable", IOWAITBIT, "V 0").var("V", G1).record(C_IOWAIT, 2, 1, {G1}),
      Statement("field 2 is read as a constant", IOTSTBIT, "3 1").var("1", G1).record(C_IOTST + 1, 2, 0, {3}),
      Statement("bit 2 is kept as read", IOTSTBIT, "3 2")
          .record(C_IOTST + 2, 2, 0, {3})
          .reports({"ERROR: Bit value not 0 or 1\n"}),
      Statement("a huge bit value wraps instead of overflowing", IOTSTBIT, "3 0x7fffffff")
          .record(wrapped, 2, 0, {3})
          .reports({"ERROR: Bit value not 0 or 1\n"}),
      Statement("one field", IOTSTBIT, "3").refused().reports({COUNT + "2 Got 1\n"}),
  });
}

}  // namespace
