// Line cleaning, field ends and separators, and reading single fields.
#include "lexer.h"

#include <gtest/gtest.h>

#include "compiler_fixture.h"

namespace {

struct CleanCase {
  const char* line;
  const char* cleaned;
};

TEST(Cleanline, BlockModeTable) {
  const CleanCase cases[] = {
      {"WRITE W 0x10 0x20 ! comment", "WRITE W 0x10 0x20  "},
      {"WRITE W 0x10!x", "WRITE W 0x10!x "},
      {"A !=B", "A !=B "},
      {"A !\tB", "A ! B "},
      {"#DEFINE X #10", "#DEFINE X  "},
      {"#DEFINE X 0x10 # c", "#DEFINE X 0x10  "},
      {"A--B", "A "},
      {"A//B", "A "},
      {" \t \t", ""},
      {"\x80\xff  \x90", ""},
      // A line is kept when one character is above the blank as a signed
      // byte: 0x21 and 0x7F are, 0x20 and 0x80 are not.
      {"!!", "! "},
      {"\x7f", "\x7f "},
      {"\x1f \x80", ""},
      {"A /* x */ B", "A         B "},
      {"A */ B", "A    B "},
      {"A /**/ B", "A      B "},
      {"NOP\r\n", "NOP "},
      {"NOP \r", "NOP "},
      {"X !", "X  "},
      {"X#Y#Z", "X#Y "},
      {"", ""},
  };
  for (const CleanCase& k : cases) {
    CompilerFixture f;
    Compiler& c = f.c;
    std::string text = k.line;
    cleanline(c, text, 1);
    EXPECT_EQ(text, k.cleaned) << "line [" << k.line << "]";
    EXPECT_EQ(c.commentblk, 0) << "line [" << k.line << "]";
    EXPECT_EQ(f.output(), "");
  }
}

TEST(Cleanline, BlockCommentSpansLinesAndStaysOpenBehindALineComment) {
  CompilerFixture f;
  Compiler& c = f.c;
  std::string first = "A /* x";
  cleanline(c, first, 1);
  EXPECT_EQ(first, "A      ");
  EXPECT_EQ(c.commentblk, 1);
  std::string second = "more */ B";
  cleanline(c, second, 1);
  EXPECT_EQ(second, "        B ");
  EXPECT_EQ(c.commentblk, 0);

  std::string cut = "A /* -- */ B";
  cleanline(c, cut, 1);
  EXPECT_EQ(cut, "A     ");
  EXPECT_EQ(c.commentblk, 1);
  std::string inside = "WRITE W 1 2";
  cleanline(c, inside, 1);
  EXPECT_EQ(inside, "");
  EXPECT_EQ(c.commentblk, 1);
  // Slash, asterisk, slash opens a block comment and does not close it.
  c.commentblk = 0;
  std::string open = "A /*/ B";
  cleanline(c, open, 1);
  EXPECT_EQ(open, "A       ");
  EXPECT_EQ(c.commentblk, 1);
}

TEST(Cleanline, LineModeKeepsBlockCommentsAndItsState) {
  CompilerFixture f;
  Compiler& c = f.c;
  c.commentblk = 1;
  std::string text = "A /* x */ B  ";
  cleanline(c, text, 0);
  EXPECT_EQ(text, "A /* x */ B ");
  EXPECT_EQ(c.commentblk, 1);
  std::string comment = "A -- B";
  cleanline(c, comment, 0);
  EXPECT_EQ(comment, "A  ");
}

TEST(CharacterClasses, BytesAbove0x7fCountAsBlanks) {
  // Both classes compare with the blank as signed bytes: a byte ends a field
  // and separates fields up to 0x20 and from 0x80 on, and not from 0x21 to
  // 0x7F.
  const struct {
    char ch;
    int blank;
  } edges[] = {{'\x1f', 1}, {'\x20', 1}, {'\x21', 0}, {'\x7f', 0}, {'\x80', 1}, {'\xff', 1}};
  for (const auto& e : edges) {
    const int byte = static_cast<unsigned char>(e.ch);
    EXPECT_EQ(terminator(e.ch, 'A'), e.blank) << "byte " << byte;
    EXPECT_EQ(realterminator(e.ch), e.blank) << "byte " << byte;
  }
  EXPECT_EQ(realterminator('\t'), 1);
  for (char ch : std::string(":,()\";{}-+ ")) EXPECT_EQ(terminator(ch, 'A'), 1) << ch;
  for (char ch : std::string("0.&|^%$#!<>[]_/")) EXPECT_EQ(terminator(ch, 'A'), 0) << ch;
  for (char ch : std::string(":(){}-+=*")) EXPECT_EQ(realterminator(ch), 0) << ch;
  for (char ch : std::string(",\";")) EXPECT_EQ(realterminator(ch), 1) << ch;
  EXPECT_EQ(terminator('\0', 'A'), 1);
  EXPECT_EQ(realterminator('\0'), 1);
  // A letter ends a field only right after an operator character; the
  // characters next to A to Z and a to z are no letters.
  for (char prev : std::string("-+*=><!")) EXPECT_EQ(terminator('b', prev), 1) << prev;
  for (char ch : std::string("AZaz")) EXPECT_EQ(terminator(ch, '-'), 1) << ch;
  for (char ch : std::string("@[`")) EXPECT_EQ(terminator(ch, '-'), 0) << ch;
  EXPECT_EQ(terminator('B', '/'), 0);
  EXPECT_EQ(terminator('=', 'A'), 1);
  for (char prev : std::string("=!><")) EXPECT_EQ(terminator('=', prev), 0) << prev;
  EXPECT_EQ(terminator('*', 'A'), 1);
  EXPECT_EQ(terminator('*', '*'), 0);
}

struct FieldCase {
  const char* text;
  const char* field;
  int kind;
  int endpos;
};

TEST(Getfield, KindsAndEndPositions) {
  const FieldCase cases[] = {
      {"(A+(B*2)) X", "A+(B*2)", FIELD_PARENTHESISED, 9},
      {"(1 + (2 ", "1 + (2 ", FIELD_PARENTHESISED, 8},
      {"(a)b", "A", FIELD_PARENTHESISED, 3},
      {"\"abc\"def ", "abcDEF", FIELD_QUOTED, 8},
      {"\"Hello, World\" X", "Hello, World", FIELD_QUOTED, 14},
      {"\"\" ", " ", FIELD_QUOTED, 3},
      {"\"(x)\" ", "(x)", FIELD_QUOTED, 5},
      {"\"ab c ", "ab c ", FIELD_QUOTED, 6},
      {"write w", "WRITE", FIELD_PLAIN, 5},
      {"-A", "-", FIELD_PLAIN, 1},
      {"==B", "==", FIELD_PLAIN, 2},
      {"", "", FIELD_PLAIN, 0},
  };
  for (const FieldCase& k : cases) {
    std::string field;
    int pos = 0;
    int kind = getfield(k.text, field, pos);
    EXPECT_EQ(field, k.field) << "text [" << k.text << "]";
    EXPECT_EQ(kind, k.kind) << "text [" << k.text << "]";
    EXPECT_EQ(pos, k.endpos) << "text [" << k.text << "]";
  }
}

}  // namespace
