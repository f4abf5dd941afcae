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

// The memory keywords of a fixed count, with the code and the count each
// must have.
const Fixed fixedcount[] = {
    {"WRITEARRAY", C_WRTA, 5}, {"READARRAY", C_READA, 5}, {"WRITE", C_WRITE, 4},   {"AHBCYCLE", C_AHBC, 5},
    {"READCHECK", C_RDCHK, 4}, {"READMASK", C_RDMSK, 5},  {"READ", C_READ, 3},     {"READSTORE", C_READS, 4},
    {"POLL", C_POLL, 4},       {"POLLMASK", C_POLLM, 5},  {"POLLBIT", C_POLLB, 5}, {"FILL", C_FILL, 6},
    {"FILLCHECK", C_READF, 6}, {"READMULT", C_RDM, 4},
};

// The fields of a memory statement with n fields: width W, then the field
// numbers, but field 4 a variable, which the stores and the array
// transfers need there.
std::string memfields(int n) {
  // Here n counts the width field as well. For example, memfields(5) gives "W 2 3 V 5", and
  // memfields(3) gives "W 2 3" with no variable.
  std::string text = "W";
  for (int f = 2; f <= n; ++f) text += f == 4 ? " V" : " " + std::to_string(f);
  return text;
}

// Width W adds 2 to the code. The words are fields 2 up to the count, with V as G1. The length
// equals the count because the width field yields no word. Mask 4 marks the third word only when
// the count reaches 4 and V is present.
TEST(MemoryCommands, FixedCounts) {
  std::vector<Statement> rows;
  for (const Fixed& k : fixedcount) {
    std::vector<int32_t> words;
    for (int f = 2; f <= k.count; ++f) words.push_back(f == 4 ? G1 : f);
    const std::string name = k.keyword;
    rows.push_back(Statement(name + " with its count", row(k.keyword), memfields(k.count))
                       .var("V", G1)
                       .record(k.code + 2, k.count, k.count >= 4 ? 4 : 0, words));
    rows.push_back(Statement(name + " one field short", row(k.keyword), memfields(k.count - 1))
                       .var("V", G1)
                       .refused()
                       .reports({got(COUNT, k.count, k.count - 1)}));
    rows.push_back(Statement(name + " one field over", row(k.keyword), memfields(k.count + 1))
                       .var("V", G1)
                       .refused()
                       .reports({got(COUNT, k.count, k.count + 1)}));
  }
  checkrows(rows);
}

// The width is chosen by the first letter: B adds 0 (so BYTE counts as B), H adds 1, W adds 2 and
// X adds 3. An unknown width leaves the code unchanged and is reported, but the record is kept. A
// wrong count is refused before the width is looked at. In FILL, mask 0x11 marks V in the first
// and fifth words.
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

// These three keywords need a variable in the fourth field, which becomes the third word. A
// constant there is reported but the record is kept. When the count is wrong, only the count
// message appears.
TEST(MemoryCommands, StoresNeedAVariableInField4) {
  checkrows({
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

// The first word is a count: the fields after the width minus two. "W 1 2 3" gives 1, and seven
// fields give 5. The length is fields plus one. Only the first eight words may hold a variable, so
// a ninth becomes 0 with a report. A bad width names the line and keeps the code unchanged.
TEST(MemoryCommands, MultipleForms) {
  checkrows({
      Statement("WRITEMULT with four fields", WRITEMULT, "W 1 2 3").record(C_WRTM + 2, 5, 0, {1, 1, 2, 3}),
      Statement("WRITEMULT with three fields", WRITEMULT, "W 1 2").refused().reports({got(ATLEAST, 4, 3)}),
      Statement("READMULTCHK with four fields", READMULTCHK, "H 1 2 3")
          .record(C_RDMC + 1, 5, 0, {1, 1, 2, 3}),
      Statement("READMULTCHK with three fields", READMULTCHK, "H 1 2")
          .refused()
          .reports({got(ATLEAST, 4, 3)}),
      Statement("READMULTCHK with six fields", READMULTCHK, "B 1 2 3 4 5")
          .record(C_RDMC, 7, 0, {3, 1, 2, 3, 4, 5}),
      Statement("a variable in field 8 lands in word 8", WRITEMULT, "W 2 3 4 5 6 7 V")
          .var("V", G1)
          .record(C_WRTM + 2, 9, 0x80, {5, 2, 3, 4, 5, 6, 7, G1}),
      Statement("a variable in field 9 lands in word 9", WRITEMULT, "W 2 3 4 5 6 7 8 V")
          .var("V", G1)
          .record(C_WRTM + 2, 10, 0, {6, 2, 3, 4, 5, 6, 7, 8, 0})
          .reports({"ERROR: Only first 8 parameters can refer to a variable "}),
      Statement("a bad width names its line", WRITEMULT, "Z 1 2 3")
          .line(7)
          .record(C_WRTM, 5, 0, {1, 1, 2, 3})
          .reports({"ERROR: Incorrect Width Field Line 7\n"}),
  });
}

// The table name becomes no word: the third word stays 0 and the fix-up fills it from the named
// label. A bad width is reported with its line, while the record and the fix-up are kept. Only
// exactly five fields are accepted.
TEST(MemoryCommands, TableTransfers) {
  checkrows({
      Statement("WRITETABLE", WRITETABLE, "W 0x100 4 MyTable 2")
          .record(C_WRTT + 2, 5, 0, {0x100, 4, 0, 2})
          .fixup(3, "MyTable"),
      Statement("WRITETABLE with four fields", WRITETABLE, "W 1 2 TAB").refused().reports({got(COUNT, 5, 4)}),
      Statement("WRITETABLE with six fields", WRITETABLE, "W 1 2 TAB 3 4")
          .refused()
          .reports({got(COUNT, 5, 6)}),
      Statement("READTABLE", READTABLE, "X 1 2 TAB 3")
          .record(C_READT + 3, 5, 0, {1, 2, 0, 3})
          .fixup(3, "TAB"),
      Statement("READTABLE with a bad width", READTABLE, "Q 1 2 TAB 3")
          .line(7)
          .record(C_READT, 5, 0, {1, 2, 0, 3})
          .fixup(3, "TAB")
          .reports({"ERROR: Incorrect Width Field Line 7\n"}),
      Statement("READTABLE with four fields", READTABLE, "W 1 2 TAB").refused().reports({got(COUNT, 5, 4)}),
      Statement("READTABLE with six fields", READTABLE, "W 1 2 TAB 3 4")
          .refused()
          .reports({got(COUNT, 5, 6)}),
  });
}

TEST(MemoryCommands, LongTableNamesAreKeptWhole) {
  std::vector<Statement> rows;
  // Names of 79, 80 and 1000 characters all reach the fix-up name unshortened.
  for (size_t length : {79u, 80u, 1000u}) {
    const std::string name(length, 'T');
    rows.push_back(Statement("a name of " + std::to_string(length), WRITETABLE, "W 1 2 " + name + " 3")
                       .record(C_WRTT + 2, 5, 0, {1, 2, 0, 3})
                       .fixup(3, name));
  }
  checkrows(rows);
}

TEST(MemoryCommands, BitTests) {
  const std::string BIT = "ERROR: Bit value not 0 or 1\n";
  // The bit value is added to the code. Forming the expected value in unsigned arithmetic lets
  // 0x7fffffff plus C_IOTST wrap without signed overflow in the test itself.
  const int32_t wrapped = static_cast<int32_t>(0x7fffffffu + static_cast<uint32_t>(C_IOTST));
  // Values other than 0 and 1 are reported but still added as read, so -1 gives C_IOTST - 1. The
  // second field is taken as a number even when a variable named "1" exists, which the mask of 0
  // confirms.
  checkrows({
      Statement("IOTSTBIT bit 0", IOTSTBIT, "3 0").record(C_IOTST, 2, 0, {3}),
      Statement("IOTSTBIT bit 1", IOTSTBIT, "3 1").record(C_IOTST + 1, 2, 0, {3}),
      Statement("IOWAITBIT bit 0 on a variable", IOWAITBIT, "V 0").var("V", G1).record(C_IOWAIT, 2, 1, {G1}),
      Statement("IOWAITBIT bit 1", IOWAITBIT, "3 1").record(C_IOWAIT + 1, 2, 0, {3}),
      Statement("field 2 is read as a constant", IOTSTBIT, "3 1").var("1", G1).record(C_IOTST + 1, 2, 0, {3}),
      Statement("bit -1 is kept as read", IOTSTBIT, "3 -1").record(C_IOTST - 1, 2, 0, {3}).reports({BIT}),
      Statement("bit 2 is kept as read", IOTSTBIT, "3 2").record(C_IOTST + 2, 2, 0, {3}).reports({BIT}),
      Statement("a huge bit value wraps instead of overflowing", IOTSTBIT, "3 0x7fffffff")
          .record(wrapped, 2, 0, {3})
          .reports({BIT}),
      Statement("IOTSTBIT with one field", IOTSTBIT, "3").refused().reports({got(COUNT, 2, 1)}),
      Statement("IOTSTBIT with three fields", IOTSTBIT, "3 1 5").refused().reports({got(COUNT, 2, 3)}),
      Statement("IOWAITBIT with one field", IOWAITBIT, "3").refused().reports({got(COUNT, 2, 1)}),
      Statement("IOWAITBIT with three fields", IOWAITBIT, "3 1 5").refused().reports({got(COUNT, 2, 3)}),
  });
}

}  // namespace
