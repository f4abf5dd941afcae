// The parameter list of a statement: its split into fields, and the
// variable references of fields: locals, globals, $-variables and arrays.
#include "parameters.h"

#include <gtest/gtest.h>

#include "compiler_fixture.h"
#include "symbols.h"

namespace {

struct RefCase {
  const char* field;
  int32_t ref;
  const char* messages;
};

// Global G at 0 and A at 10; local A at frame address 5 and I at 2.
void declare(Compiler& c) {
  createglobalvariable(c, "G", 10);
  createglobalvariable(c, "A", 1);
  createvariable(c, "A", 3);
  createvariable(c, "I", 2);
  setconstant(c, "NEG", -1);
}

int32_t refof(Compiler& c, const std::string& field) {
  int pos = 0;
  std::string statement = "X " + field + " ";
  int count = readparameters(c, statement, pos);
  EXPECT_EQ(count, 2) << statement;
  return fieldvar(c, 1);
}

TEST(References, InsideAProcedure) {
  const RefCase cases[] = {
      {"G", 0x2000, ""},
      {"A", 0x4005, ""},
      {"G[3]", 0x3A000, ""},
      {"G[I]", 0x4002A000, ""},
      {"A[3]", 0x3C005, ""},
      {"G[]", 0x2000, ""},
      {"G[1][2]", 0xCA000, ""},
      {"\"G[ 1 ]\"", 0x1A000, ""},  // blanks in brackets only within quotes
      {"G[$TIME]", 0x6002A000, ""},
      {"G[9000]", 0x2328A000, "ERROR: Max Array index allowed is 8192 \n"},
      {"X", 0, ""},
      {"5", 0, ""},
      {"$TIME", 0x6002, ""},
      {"$RETVALUE", 0x6001, ""},
      {"$LASTCYCLES", 0x6008, ""},
      {"$ARGVALUE3", 0x6103, ""},
      {"$RAND", 0x6220, ""},
      {"$RANDSET", 0x6320, ""},
      {"$RANDRESET", 0x6420, ""},
      {"$RAND5", 0x6205, ""},
      {"$RANDRESET7", 0x6407, ""},
      {"$RANDSET2", 0x6302, ""},
      {"$ARGVALUE", 0x6100, "ERROR: No Parameter Supplied\n"},
      {"$FOO", 4, "ERROR: Illegal $ Variable $FOO \n"},
      {"$RANDOM", 0x6200, "ERROR: Symbol OM not defined \n"},
      {"$TIME[1]", 0x18004, "ERROR: Illegal $ Variable $TIME[1] \n"},
      {"X[$FOO]", 0, "ERROR: Illegal $ Variable $FOO \n"},
      // Numbers outside the code byte, and negative constant indexes, are
      // reported and replaced by 0.
      {"$RAND256", 0x6200, "ERROR: $ Variable number 256 out of range 0 to 255 $RAND256\n"},
      {"$ARGVALUE255", 0x61FF, ""},
      {"G[NEG]", 0xA000, "ERROR: Negative array index -1\n"},
  };
  for (const RefCase& k : cases) {
    CompilerFixture f;
    Compiler& c = f.c;
    declare(c);
    c.st = 2;
    EXPECT_EQ(refof(c, k.field), k.ref) << "field [" << k.field << "]";
    std::string expected = k.messages;
    if (!expected.empty()) expected += "Line 0 : \n";
    EXPECT_EQ(f.output(), expected) << "field [" << k.field << "]";
  }
}

TEST(References, OutsideAProcedureAnIndexIsDropped) {
  const RefCase cases[] = {
      {"G[3]", 0x2000, ""},
      {"G[I]", 0x2000, ""},
      {"G[9000]", 0x2000, "ERROR: Max Array index allowed is 8192 \n"},
  };
  for (const RefCase& k : cases) {
    CompilerFixture f;
    Compiler& c = f.c;
    createglobalvariable(c, "G", 1);
    createglobalvariable(c, "I", 1);
    EXPECT_EQ(refof(c, k.field), k.ref) << "field [" << k.field << "]";
    std::string expected = k.messages;
    if (!expected.empty()) expected += "Line 0 : \n";
    EXPECT_EQ(f.output(), expected) << "field [" << k.field << "]";
  }
}

TEST(References, EveryFieldIsLookedUpAndUnusedSlotsAreCleared) {
  CompilerFixture f;
  Compiler& c = f.c;
  declare(c);
  c.st = 2;
  c.isvariable.assign(260, 77);
  int pos = 0;
  // "+" ends a plain field, so A[I and +1] are two fields.
  int count = readparameters(c, "SET A[I+1] 5 ", pos);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(field(c, 1), "A[I");
  EXPECT_EQ(field(c, 2), "+1]");
  EXPECT_EQ(fieldvar(c, 0), 0);
  EXPECT_EQ(fieldvar(c, 1), static_cast<int32_t>(0x4002C005));
  EXPECT_EQ(fieldvar(c, 2), 0);
  EXPECT_EQ(fieldvar(c, 3), 0);
  EXPECT_EQ(fieldvar(c, 4), 0);
  EXPECT_EQ(fieldvar(c, 259), 0);

  pos = 0;
  count = readparameters(c, "PRINT \"$X\" ", pos);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(fieldvar(c, 1), 4);
  EXPECT_EQ(f.output(), "ERROR: Illegal $ Variable $X \nLine 0 : \n");
  // Slots beyond the count keep the earlier statement's text; their
  // references read as 0.
  EXPECT_EQ(field(c, 2), "+1]");
  EXPECT_EQ(field(c, 3), "5");
  EXPECT_EQ(fieldvar(c, 2), 0);
  EXPECT_EQ(field(c, 4), "");
}

TEST(References, AFrameAddressOf8192IsReported) {
  CompilerFixture f;
  Compiler& c = f.c;
  c.st = 2;
  createvariable(c, "BIG", 8192);
  EXPECT_EQ(f.output(), "");
  EXPECT_EQ(refof(c, "BIG"), 0x4000);
  EXPECT_EQ(f.output(), "ERROR: Address 8192 of variable BIG does not fit a reference\nLine 0 : \n");
}

struct SplitCase {
  const char* statement;
  std::vector<std::string> fields;
};

TEST(Fields, StatementsSplitAsCleaned) {
  const SplitCase cases[] = {
      {"IF A == 5 ", {"IF", "A", "==", "5"}},
      {"IF A==5 ", {"IF", "A", "==5"}},
      {"IF A==B ", {"IF", "A", "==", "B"}},
      {"SET X A+1 ", {"SET", "X", "A", "+1"}},
      {"SET X -A ", {"SET", "X", "-", "A"}},
      {"SET X 2*X ", {"SET", "X", "2", "*", "X"}},
      {"SET X 2**3 ", {"SET", "X", "2", "**3"}},
      {"IF A<B ", {"IF", "A<", "B"}},
      {"IF A<=5 ", {"IF", "A<=5"}},
      {"X:Y ", {"X", ":Y"}},
      {"write w ", {"WRITE", "W"}},
      {"A/B A&B A^B A|B ", {"A/B", "A&B", "A^B", "A|B"}},
      {"WRITE W 1 2 ; X ", {"WRITE", "W", "1", "2"}},
      {"WRITE W 1 2; X ", {"WRITE", "W", "1", "2", "X"}},
      {"A, B ", {"A", "B"}},
      {"A ,B ", {"A", ",B"}},
      {"A,,B ", {"A", ",B"}},
      {"PRINT X\"hello\" ", {"PRINT", "X", "HELLO"}},
      {"PRINT \"abc\"def ", {"PRINT", "abcDEF"}},
      {"PRINT \"\" ", {"PRINT", " "}},
      {"SET X (2+3) ", {"SET", "X", "5"}},
      {"SET X (0-5) ", {"SET", "X", "-5"}},
      {"  ; X ", {}},
  };
  for (const SplitCase& k : cases) {
    CompilerFixture f;
    Compiler& c = f.c;
    int pos = 0;
    int count = readparameters(c, k.statement, pos);
    std::vector<std::string> got(c.params.begin(), c.params.begin() + count);
    EXPECT_EQ(got, k.fields) << "statement [" << k.statement << "]";
    EXPECT_EQ(c.ERRCNT, 0) << "statement [" << k.statement << "]";
  }
}

TEST(Fields, ManyAndLongFieldsAreReadWhole) {
  const struct {
    const char* name;
    int fields;         // after the keyword
    size_t length;      // of each of them
  } rows[] = {
      {"259 fields", 259, 1},
      {"260 fields", 260, 1},
      {"1000 fields", 1000, 2},
      {"a field of 256 characters", 1, 256},
      {"a field of 5000 characters", 2, 5000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CompilerFixture f;
    Compiler& c = f.c;
    std::string statement = "K";
    for (int k = 1; k <= row.fields; ++k) {
      statement += " " + std::string(row.length - 1, 'F') + std::to_string(k % 10);
    }
    int pos = 0;
    EXPECT_EQ(readparameters(c, statement + " ", pos), row.fields + 1);
    EXPECT_EQ(f.output(), "");
    EXPECT_EQ(static_cast<size_t>(pos), statement.size() + 1);
    const std::string& last = field(c, row.fields);
    EXPECT_EQ(last.size(), row.length);
    EXPECT_EQ(last.back(), static_cast<char>('0' + row.fields % 10));
  }
}

TEST(Fields, ALongParenthesisedFieldIsEvaluatedWhole) {
  CompilerFixture f;
  Compiler& c = f.c;
  // 1+1+...+1, a thousand ones inside parentheses nested twice.
  std::string sum = "1";
  for (int k = 1; k < 1000; ++k) sum += "+1";
  int pos = 0;
  EXPECT_EQ(readparameters(c, "K ((" + sum + ")) ", pos), 2);
  EXPECT_EQ(f.output(), "");
  EXPECT_EQ(field(c, 1), "1000");
}

}  // namespace
