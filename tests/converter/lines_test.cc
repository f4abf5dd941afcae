// Command lines, fields, values and value lists.
#include "lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "converter_fixture.h"

namespace {

struct ValueCase {
  const char* field;
  uint32_t value;
  const char* printed;
};

TEST(ParseValue, NumbersAndCommandWords) {
  const ValueCase cases[] = {
      {"1234", 0x04D2, ""},
      {"A123", 0xA123, ""},
      {"#1A34", 0x1A34, ""},
      {"12AB", 0x0CAB, ""},
      {"0x10", 10, ""},
      {"ffff", 0xFFFF, ""},
      {"-5", 5, ""},
      {"", 0, ""},
      {"4294967297", 1, ""},  // digits wrap modulo 2^32
      {"#12345", 0x12345, ""},
      {"1.1.5.23", 0x0CB7, ""},
      {"1F.1.1.1", 0xFC21, ""},
      {"2.0.27.5", 0x1365, ""},
      // Each part at both ends of its range; a part out of range adds
      // nothing, and FFFFFFFF wraps to -1, below every range.
      {"0.1.5.23", 0x04B7, ""},
      {"31.1.5.23", 0xFCB7, ""},
      {"32.1.5.23", 0x04B7, "Error, RT No out of range:32: 32.1.5.23"},
      {"40.0.1.1", 0x0021, "Error, RT No out of range:40: 40.0.1.1"},
      {"FFFFFFFF.1.5.23", 0x04B7, "Error, RT No out of range:-1: FFFFFFFF.1.5.23"},
      {"1.0.5.23", 0x08B7, ""},
      {"1.2.3.4", 0x0864, "Error, TX/RX of range:2: 1.2.3.4"},
      {"1.FFFFFFFF.5.23", 0x08B7, "Error, TX/RX of range:-1: 1.FFFFFFFF.5.23"},
      {"1.1.0.23", 0x0C17, ""},
      {"1.1.31.23", 0x0FF7, ""},
      {"1.1.32.23", 0x0C17, "Error, SA out of range:32: 1.1.32.23"},
      {"1.1.40.4", 0x0C04, "Error, SA out of range:40: 1.1.40.4"},
      {"1.1.FFFFFFFF.23", 0x0C17, "Error, SA out of range:-1: 1.1.FFFFFFFF.23"},
      {"1.1.5.0", 0x0CA0, ""},
      {"1.1.5.31", 0x0CBF, ""},
      {"1.1.5.32", 0x0CA0, ""},
      {"1.1.5.33", 0x0CA0, "Error, WC out of range:33: 1.1.5.33"},
      {"1.1.5.FFFFFFFF", 0x0CA0, "Error, WC out of range:-1: 1.1.5.FFFFFFFF"},
      // The word count closed by a fourth dot, at both ends.
      {"1.1.5.32.", 0x0CA0, ""},
      {"1.1.5.33.", 0x0CA0, "Error, WC out of range:33: 1.1.5.33."},
      // The number of dots: three or four, and a number after the fourth
      // is ignored.
      {"1.1", 0x0800, "Error, Not enough dots 1 1.1"},
      {"1.1.5", 0x0C00, "Error, Not enough dots 5 1.1.5"},
      {"1.1.5.23.", 0x0CB7, ""},
      {"1.1.5.23.7", 0x0CB7, ""},
      {"1.1.5.23.7.", 0x0CB7,
       "Error, too many dots: 1.1.5.23.7.Error, Not enough dots 0 1.1.5.23.7."},
      {"1.1.5.23.7.8.9", 0x0CB7,
       "Error, too many dots: 1.1.5.23.7.8.9Error, Not enough dots 9 1.1.5.23.7.8.9"},
  };
  for (const ValueCase& k : cases) {
    ConverterFixture f;
    EXPECT_EQ(static_cast<uint32_t>(parsevalue(f.c, k.field)), k.value) << "field " << k.field;
    EXPECT_EQ(f.console(), k.printed) << "field " << k.field;
    EXPECT_EQ(f.c.errorprinted, k.printed[0] != '\0') << "field " << k.field;
  }
}

TEST(ParseValue, TraceAtExtendedDebug) {
  ConverterFixture f;
  f.c.debuglevel = 2;
  parsevalue(f.c, "A123");
  parsevalue(f.c, "");
  EXPECT_EQ(f.console(), "VALUE = a123  (A123)\nVALUE = 0000  ()\n");
  f.c.out.clear();
  f.c.debuglevel = 1;
  parsevalue(f.c, "5");
  EXPECT_EQ(f.console(), "");
}

struct FieldCase {
  const char* line;
  int start;
  const char* field;
  int end;  // where the position stays
};

TEST(ReadField, TerminatorsQuotesAndBackslashes) {
  const FieldCase cases[] = {
      {"MEM 10 ", 0, "MEM", 3},
      {"MEM=10,20 ", 0, "MEM", 3},
      {"10,20 ", 0, "10", 2},
      {"=x ", 0, "", 0},
      {"\\a,b=c d ", 0, "a,b=c", 6},
      {"a\\,b ", 0, "a,b", 4},
      {"a\\ b ", 0, "a", 2},
      {"a\\\\,b ", 0, "a,b", 5},
      {"\\x\\y ", 0, "x\\y", 4},
      {"\"x y\" z ", 0, "x y", 4},
      {"\"x y ", 0, "x y ", 5},
      {"\\\"q\" ", 0, "q", 3},
      {"a!#./[]-\x7f ", 0, "a!#./[]-\x7f", 9},
      {"ab\tc ", 0, "ab", 2},
      {"ab\xc4" "c ", 0, "ab", 2},
      {"a{b}c(d)e:f;g ", 0, "a", 1},
      {"MEM 10 20", 4, "10", 6},
  };
  for (const FieldCase& k : cases) {
    std::string field;
    int pos = k.start;
    int length = readfield(k.line, field, pos);
    EXPECT_EQ(field, k.field) << "line [" << k.line << "]";
    EXPECT_EQ(length, static_cast<int>(field.size())) << "line [" << k.line << "]";
    EXPECT_EQ(pos, k.end) << "line [" << k.line << "]";
  }
}

TEST(IsTerminator, SignedBytesAndEscape) {
  for (int ch = 1; ch < 256; ch++) {
    char c = static_cast<char>(ch);
    bool expected = ch <= 0x20 || ch >= 0x80 || std::string("=:,()\";{}").find(c) != std::string::npos;
    EXPECT_EQ(isterminator(c, 0), expected ? 1 : 0) << "byte " << ch;
    EXPECT_EQ(isterminator(c, 1), ch == ' ' ? 1 : 0) << "byte " << ch;
  }
  EXPECT_EQ(isterminator('\0', 0), 1);
}

// Every significant line that nextline hands out for a file's text.
std::vector<std::string> handout(const std::string& text, std::vector<int>* positions = nullptr) {
  ConverterFixture f;
  f.input(text);
  std::vector<std::string> lines;
  std::string line = "stale";
  int pos = -1;
  for (;;) {
    int n = nextline(f.c, line, pos);
    if (n == 0) {
      EXPECT_EQ(line, "");
      break;
    }
    EXPECT_EQ(n, static_cast<int>(line.size()));
    lines.push_back(line);
    if (positions != nullptr) positions->push_back(pos);
  }
  return lines;
}

TEST(NextLine, CommentsBlanksAndLineEnds) {
  std::vector<int> positions;
  std::vector<std::string> lines =
      handout("MEM 10 20 ! note\r\n\n   \t\n! only a comment\n  // c\n ; c\n"
              "\t START\t \r\n/ single\nMEM \"a!b\"\n#x\nlast",
              &positions);
  const std::vector<std::string> expected = {"MEM 10 20  ", "\t START ", "/ single ",
                                             "MEM \"a ", "#x ", "last "};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(positions, (std::vector<int>{0, 2, 0, 0, 0, 0}));
}

TEST(NextLine, SkipsThousandsOfEmptyLinesAndReadsLongLinesWhole) {
  std::string text;
  for (int i = 0; i < 5000; i++) text += i % 3 == 0 ? "\n" : i % 3 == 1 ? "// x\n" : "  ;\n";
  EXPECT_TRUE(handout(text).empty());

  std::string longline = "MEM 0";
  while (longline.size() < 3000) longline += " 1";
  std::vector<std::string> lines = handout(text + longline + "\nSTOP\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], longline + " ");
  EXPECT_EQ(lines[1], "STOP ");
}

using List = std::vector<int32_t>;

struct OperandCase {
  OperandCase(const char* l, List o) : line(l), operands(std::move(o)) {}
  OperandCase(const char* l, List o, List v) : line(l), operands(std::move(o)), list(std::move(v)) {}
  const char* line;          // from the keyword on, as a handler is given it
  List operands;             // read one at a time, as a fixed-operand handler does
  std::optional<List> list;  // then the value list of a list handler
};

TEST(OperandStep, SeparatorRules) {
  const OperandCase cases[] = {
      // Value lists.
      {"MEM 10,20 ", {10}, {20}},
      {"MEM 10 , 20 ", {10}, {0, 20}},
      {"MEM 10 = 20 ", {10}, {0, 20}},
      {"MEM 10,,20 ", {10}, {0, 20}},
      {"MEM 10 20 ;30 ", {10}, {20}},
      {"MEM 10 20;30 ", {10}, {20, 30}},
      {"MEM 10 20 ;x ", {10}, {20}},
      {"MEM 10 20;x ", {10}, {20, 0}},
      {"MEM 10 20 // comment ", {10}, {20, 0, 0xCE}},
      {"MEM=10,20 ", {10}, {20}},
      {"MEM 10 ", {10}, {}},
      {"MEM 10 \"ab\",5 ", {10}, {0xAB, 0, 5}},
      {"MEM 10\t\t20 ", {10}, {20}},
      // Fixed operands: one separator, then any run of blanks and tabs,
      // also between the keyword and the first operand; an operand missing
      // at the end of the line reads as 0.
      {"FILL 100, 5, 3 ", {100, 5, 3, 0}},
      {"FILL   100   5   3 ", {100, 5, 3}},
      {"FILL\t\t100\t\t5\t \t3 ", {100, 5, 3}},
      {"FILL 1=2:3(4)5{6}7;8\"9 ", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"FILL=100 5 ", {100, 5}},
      // A separator after a blank, or a second one in a row: an empty field.
      {"FILL 100 , 5 ", {100, 0, 5}},
      {"FILL 100 = 5 ", {100, 0, 5}},
      {"FILL 100,,5 ", {100, 0, 5}},
      {"FILL 100 ;5 ", {100, 0, 5}},
      // Only blanks and tabs make the run; any other byte at or below the
      // blank where a field would begin is a separator of its own.
      {"FILL 100 \f5 ", {100, 0, 5}},
      {"FILL 100 \xA0" "5 ", {100, 0, 5}},
      // The closing quote is the character skipped.
      {"FILL \"100\" 5 ", {100, 5}},
      {"FILL \"100\",5 ", {100, 0, 5}},
  };
  for (const OperandCase& k : cases) {
    ConverterFixture f;
    std::string keyword;
    int pos = 0;
    readfield(k.line, keyword, pos);
    List operands;
    for (size_t i = 0; i < k.operands.size(); i++) operands.push_back(readoperand(f.c, k.line, pos));
    EXPECT_EQ(operands, k.operands) << k.line;
    if (k.list) {
      EXPECT_EQ(readvaluelist(f.c, k.line, pos), *k.list) << k.line;
    }
  }
}

TEST(Operand, MissingOperandsReadAsZero) {
  ConverterFixture f;
  const char* line = "FILL 5 ";
  int pos = 4;
  EXPECT_EQ(readoperand(f.c, line, pos), 5);
  EXPECT_EQ(readoperand(f.c, line, pos), 0);
  EXPECT_EQ(readoperand(f.c, line, pos), 0);
  EXPECT_EQ(line[pos], '\0');
}

}  // namespace
