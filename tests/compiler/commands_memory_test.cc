// Memory commands with their width codes, the count-word form, the table
// transfers with their fix-up, and the I/O bit tests.
#include "statement_bench.h"

namespace {

constexpr int32_t G1 = 0x2001;
const std::string COUNT = "ERROR: Unexpected number of parameters Expected ";
const std::string ATLEAST = "ERROR: Unexpected number of parameters - Expected> ";

TEST(MemoryCommands, WidthCodes) {
  checkcases({
      {"W adds 2", process_mem, C_WRITE, 4, {"W", "1", "2", "3"}, {}, 2, true, C_WRITE + 2, 4, 0, {1, 2, 3}, "", 0},
      {"BYTE counts by its first letter", process_mem, C_READ, 3, {"BYTE", "5", "6"}, {}, 2, true, C_READ, 3, 0,
       {5, 6}, "", 0},
      {"H adds 1", process_mem, C_READ, 3, {"H", "5", "6"}, {}, 2, true, C_READ + 1, 3, 0, {5, 6}, "", 0},
      {"X adds 3", process_mem, C_POLL, 4, {"X", "1", "2", "3"}, {}, 2, true, C_POLL + 3, 4, 0, {1, 2, 3}, "", 0},
      {"a quoted lower-case w is no width", process_mem, C_WRITE, 4, {"w", "1", "2", "3"}, {}, 2, true, C_WRITE,
       4, 0, {1, 2, 3}, "ERROR: Incorrect Width Field" REPORT, 1},
      {"wrong count: no record, no width test", process_mem, C_WRITE, 4, {"Q", "1"}, {}, 2, false, 0, 0, 0, {},
       COUNT + "4 Got 2\n" REPORT, 1},
      {"variables in the words", process_mem, C_FILL, 6, {"W", "V", "2", "3", "4", "V"}, {0, G1, 0, 0, 0, G1}, 2,
       true, C_FILL + 2, 6, 0x11, {G1, 2, 3, 4, G1}, "", 0},
  });
}

TEST(MemoryCommands, StoresNeedAVariableInField4) {
  checkcases({
      {"READSTORE into a variable", process_mem, C_READS, 4, {"W", "1", "2", "V"}, {0, 0, 0, G1}, 2, true,
       C_READS + 2, 4, 4, {1, 2, G1}, "", 0},
      {"READSTORE into a constant", process_mem, C_READS, 4, {"W", "1", "2", "3"}, {}, 2, true, C_READS + 2, 4, 0,
       {1, 2, 3}, "ERROR: READ command data value must be variable\n" REPORT, 1},
      {"WRITEARRAY from a constant", process_mem, C_WRTA, 5, {"B", "1", "2", "3", "4"}, {}, 2, true, C_WRTA, 5, 0,
       {1, 2, 3, 4}, "ERROR: WRITEARRAY array parameter must be variable\n" REPORT, 1},
      {"READARRAY into a constant", process_mem, C_READA, 5, {"B", "1", "2", "3", "4"}, {}, 2, true, C_READA, 5,
       0, {1, 2, 3, 4}, "ERROR: READARRAY array parameter must be variable\n" REPORT, 1},
      {"READARRAY with a wrong count: the count message alone", process_mem, C_READA, 5, {"B", "1"}, {}, 2, false,
       0, 0, 0, {}, COUNT + "5 Got 2\n" REPORT, 1},
      {"other codes are not tested", process_mem, C_RDCHK, 4, {"W", "1", "2", "3"}, {}, 2, true, C_RDCHK + 2, 4,
       0, {1, 2, 3}, "", 0},
  });
}

TEST(MemoryCommands, MultipleForms) {
  checkcases({
      {"four fields", process_memv, C_WRTM, 4, {"W", "1", "2", "3"}, {}, 2, true, C_WRTM + 2, 5, 0, {1, 1, 2, 3},
       "", 0},
      {"six fields", process_memv, C_RDMC, 4, {"B", "1", "2", "3", "4", "5"}, {}, 2, true, C_RDMC, 7, 0,
       {3, 1, 2, 3, 4, 5}, "", 0},
      {"three fields", process_memv, C_WRTM, 4, {"W", "1", "2"}, {}, 2, false, 0, 0, 0, {},
       ATLEAST + "4 Got 3\n" REPORT, 1},
      {"a bad width names its line", process_memv, C_WRTM, 4, {"Z", "1", "2", "3"}, {}, 2, true, C_WRTM, 5, 0,
       {1, 1, 2, 3}, "ERROR: Incorrect Width Field Line 7\n" REPORT, 1},
  });
}

TEST(MemoryCommands, TableTransfers) {
  checkcases({
      {"WRITETABLE", process_memt, C_WRTT, 5, {"W", "0x100", "4", "TAB", "2"}, {}, 2, true, C_WRTT + 2, 5, 0,
       {0x100, 4, 0, 2}, "", 0},
      {"READTABLE with a bad width", process_memt, C_READT, 5, {"Q", "1", "2", "TAB", "3"}, {}, 2, true, C_READT,
       5, 0, {1, 2, 0, 3}, "ERROR: Incorrect Width Field Line 7\n" REPORT, 1},
      {"four fields", process_memt, C_WRTT, 5, {"W", "1", "2", "TAB"}, {}, 2, false, 0, 0, 0, {},
       COUNT + "5 Got 4\n" REPORT, 1},
  });
  Bench b;
  b.run(process_memt, C_WRTT, 5, {"W", "1", "2", "MyTable", "3"});
  EXPECT_EQ(b.last().FIXUP, 3);
  EXPECT_EQ(b.last().fixupname, "MyTable");
}

TEST(MemoryCommands, LongTableNamesAreKeptWhole) {
  for (size_t length : {79u, 80u, 1000u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'T');
    Bench b;
    b.run(process_memt, C_WRTT, 5, {"W", "1", "2", name, "3"});
    EXPECT_EQ(b.out(), "");
    EXPECT_EQ(b.c.ERRCNT, 0);
    EXPECT_EQ(b.last().fixupname, name);
  }
}

TEST(MemoryCommands, BitTests) {
  checkcases({
      {"bit 1", process_iotest, C_IOTST, 2, {"3", "1"}, {}, 2, true, C_IOTST + 1, 2, 0, {3}, "", 0},
      {"bit 0 on a variable", process_iotest, C_IOWAIT, 2, {"V", "0"}, {G1}, 2, true, C_IOWAIT, 2, 1, {G1}, "", 0},
      {"field 2 is read as a constant", process_iotest, C_IOTST, 2, {"3", "1"}, {0, G1}, 2, true, C_IOTST + 1, 2,
       0, {3}, "", 0},
      {"bit 2 is kept as read", process_iotest, C_IOTST, 2, {"3", "2"}, {}, 2, true, C_IOTST + 2, 2, 0, {3},
       "ERROR: Bit value not 0 or 1\n" REPORT, 1},
      {"one field", process_iotest, C_IOTST, 2, {"3"}, {}, 2, false, 0, 0, 0, {}, COUNT + "2 Got 1\n" REPORT, 1},
  });
}

TEST(MemoryCommands, HugeBitValueWrapsInsteadOfOverflowing) {
  Bench b;
  b.run(process_iotest, C_IOTST, 2, {"3", "0x7fffffff"});
  EXPECT_EQ(b.last().CMD, static_cast<int32_t>(0x7fffffffu + 60u));
}

}  // namespace
