// Numbers in every notation, constant names and width fields.
#include "values.h"

#include <gtest/gtest.h>

#include "compiler_fixture.h"
#include "driver.h"
#include "symbols.h"

namespace {

struct ValueCase {
  const char* field;
  int32_t value;
  const char* messages;  // console output before the line reports
};

// Every message is followed by the line report of an empty statement.
std::string withreports(const std::string& messages) {
  std::string out;
  size_t start = 0;
  while (start < messages.size()) {
    size_t end = messages.find('\n', start);
    out += messages.substr(start, end - start + 1) + "Line 0 : \n";
    start = end + 1;
  }
  return out;
}

TEST(Getvalue, NumbersAndNames) {
  const ValueCase cases[] = {
      {"10", 10, ""},
      {"0x1F", 31, ""},
      {"0X1f", 31, ""},
      {"0b1010_0101", 165, ""},
      {"0d99", 99, ""},
      {"012", 12, ""},
      {"0", 0, ""},
      {"-5", -5, ""},
      {"-0x10", -10, ""},
      {"-0b101", -11101, "ERROR: Non decimal digit in number\n"},
      {"-#10", -16, ""},
      {"#FF", 255, ""},
      {"#ff", 255, ""},
      {"1#F", 31, ""},
      {"12K", 12, ""},
      {"01x5", 21, ""},
      {"1.2", 768, ""},
      {"1.2.3", 1536, ""},
      {".5", 1280, ""},
      {"-1.2", -768, ""},
      {"12,34", 12, ""},
      {"12 34", 12, ""},
      {"12;", 12, ""},
      {"2A", 30, "ERROR: Non decimal digit in number\n"},
      {"0b12", 4, "ERROR: Non binary digit in number\n"},
      {"0bA", 10, "ERROR: Non decimal digit in number\n"},
      {"0b1A2", 26,
       "ERROR: Non decimal digit in number\nERROR: Non binary digit in number\n"},
      // The digits at the edges of each base: 1 is binary and 2 is not, 9
      // is decimal and A is not, F is hexadecimal and G no digit at all.
      // The characters just outside 0 to 9 and A to F are passed over.
      {"0b1", 1, ""},
      {"0b2", 2, "ERROR: Non binary digit in number\n"},
      {"0b9", 9, "ERROR: Non binary digit in number\n"},
      {"19", 19, ""},
      {"1F", 25, "ERROR: Non decimal digit in number\n"},
      {"0xF", 15, ""},
      {"0x1G", 1, ""},
      {"1/", 1, ""},
      {"1:", 1, ""},
      {"1@", 1, ""},
      {"4294967296", 0, ""},
      {"2147483648", INT32_MIN, ""},
      {"0x80000000", INT32_MIN, ""},
      {"", 0, "ERROR: No Parameter Supplied\n"},
      {"NOWHERE", 0, "ERROR: Symbol NOWHERE not defined \n"},
      {"_NOWHERE", 0, "ERROR: Symbol _NOWHERE not defined \n"},
      {"ten", 0, "ERROR: Symbol ten not defined \n"},
      // A name begins with A to Z or "_"; "@" and "[" begin a number.
      {"A", 0, "ERROR: Symbol A not defined \n"},
      {"Z", 0, "ERROR: Symbol Z not defined \n"},
      {"@5", 5, ""},
      {"[5", 5, ""},
      {"TEN", 10, ""},
      {"_U", 7, ""},
  };
  for (const ValueCase& k : cases) {
    CompilerFixture f;
    Compiler& c = f.c;
    setglobalconstant(c, "TEN", 10);
    setglobalconstant(c, "_U", 7);
    EXPECT_EQ(getvalue(c, k.field), k.value) << "field [" << k.field << "]";
    EXPECT_EQ(f.output(), withreports(k.messages)) << "field [" << k.field << "]";
  }
}

TEST(Getvalue, WeightsLocalConstantsAndTrace) {
  CompilerFixture f;
  Compiler& c = f.c;
  c.point_multipliers[1] = 65536;
  c.point_multipliers[2] = 256;
  c.point_multipliers[3] = 1;
  EXPECT_EQ(getvalue(c, "1.2.3"), 66051);
  EXPECT_EQ(getvalue(c, "10.0.1"), 655361);

  setglobalconstant(c, "X", 1);
  setconstant(c, "X", 2);
  EXPECT_EQ(getvalue(c, "X"), 2);
  cleartable(c.localconstants);
  EXPECT_EQ(getvalue(c, "X"), 1);

  c.debug = 5;
  getvalue(c, "7");
  EXPECT_EQ(f.output(), "");
  c.debug = 4;
  getvalue(c, "0x1f");
  getvalue(c, "X");
  getvalue(c, "-1");
  EXPECT_EQ(f.output(), "VALUE = 001f  (0x1f)\nVALUE = 0001  (X)\nVALUE = ffffffff  (-1)\n");
}

TEST(Getwidth, LettersAndSuffix) {
  struct WidthCase {
    const char* field;
    int code;
    bool error;
  };
  const WidthCase cases[] = {
      {"B", 0, false},  {"b", 0, false},  {"h", 1, false},  {"H", 1, false},  {"W", 2, false},
      {"w", 2, false},  {"x", 3, false},  {"X", 3, false},  {"WN", 10, false}, {"bn", 8, false},
      {"XM", 3, false}, {"A", 0, true},   {"C", 0, true},   {"Y", 0, true},   {"Q", 0, true},
      {"QN", 8, true},  {"", 0, true},
  };
  for (const WidthCase& k : cases) {
    CompilerFixture f;
    Compiler& c = f.c;
    EXPECT_EQ(getwidth(c, k.field), k.code) << k.field;
    EXPECT_EQ(f.output(), k.error ? "ERROR: Illegal Width Setting\nLine 0 : \n" : "") << k.field;
  }
}

}  // namespace
