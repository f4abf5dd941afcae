// The parameter list of a statement: its split into fields, and the
// variable references of fields: locals, globals, $-variables and arrays.
#include "parameters.h"

#include <gtest/gtest.h>

#include <string>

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
      // Blanks in brackets, possible only within quotes, are left out of the
      // index, so a variable index is still found.
      {"\"G[ 1 ]\"", 0x1A000, ""},
      {"\"G[ I ]\"", 0x4002A000, ""},
      {"G[$TIME]", 0x6002A000, ""},
      {"G[9000]", 0x2328A000, "ERROR: Max Array index allowed is 8192 \n"},
      {"X", 0, ""},
      {"5", 0, ""},
      // Each named $-variable gives its own code, which the bus functional
      // model reads; the whole text is compared, so $TIMER is not $TIME.
      {"$RETVALUE", 0x6001, ""},
      {"$TIME", 0x6002, ""},
      {"$DEBUG", 0x6003, ""},
      {"$LINENO", 0x6004, ""},
      {"$ERRORS", 0x6005, ""},
      {"$TIMER", 0x6006, ""},
      {"$LASTTIMER", 0x6007, ""},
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
      // The number after a numbered $-variable fills the code byte, 0 to 255;
      // one outside it is reported and replaced by 0. A minus ends a plain
      // field, so -1 is written in quotes.
      {"$ARGVALUE0", 0x6100, ""},
      {"$ARGVALUE255", 0x61FF, ""},
      {"\"$ARGVALUE-1\"", 0x6100, "ERROR: $ Variable number -1 out of range 0 to 255 $ARGVALUE-1\n"},
      {"$ARGVALUE256", 0x6100, "ERROR: $ Variable number 256 out of range 0 to 255 $ARGVALUE256\n"},
      {"$RAND0", 0x6200, ""},
      {"$RAND255", 0x62FF, ""},
      {"\"$RAND-1\"", 0x6200, "ERROR: $ Variable number -1 out of range 0 to 255 $RAND-1\n"},
      {"$RAND256", 0x6200, "ERROR: $ Variable number 256 out of range 0 to 255 $RAND256\n"},
      {"$RANDSET0", 0x6300, ""},
      {"$RANDSET255", 0x63FF, ""},
      {"\"$RANDSET-1\"", 0x6300, "ERROR: $ Variable number -1 out of range 0 to 255 $RANDSET-1\n"},
      {"$RANDSET256", 0x6300, "ERROR: $ Variable number 256 out of range 0 to 255 $RANDSET256\n"},
      {"$RANDRESET0", 0x6400, ""},
      {"$RANDRESET255", 0x64FF, ""},
      {"\"$RANDRESET-1\"", 0x6400,
       "ERROR: $ Variable number -1 out of range 0 to 255 $RANDRESET-1\n"},
      {"$RANDRESET256", 0x6400,
       "ERROR: $ Variable number 256 out of range 0 to 255 $RANDRESET256\n"},
      // A constant index goes into the upper half, 0 to 8191. Above, the
      // index is reported and still used; below 0 it would spill into the
      // reference's own bits, and is reported and replaced by 0.
      {"G[0]", 0xA000, ""},
      {"G[8191]", 0x1FFFA000, ""},
      {"G[8192]", 0x2000A000, "ERROR: Max Array index allowed is 8192 \n"},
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

// The address part of a reference has 13 bits, 0 to 8191. A frame of
// exactly 8192 words puts its first local at 8192, and memory already
// reported as overfull gives a global 8192; sizes of 0 or less, which INT
// reports and passes on, can give addresses below 0. Such an address is
// reported instead of being carried into the base bits.
TEST(References, AddressesFitThirteenBits) {
  const struct {
    const char* name;
    int32_t base;     // E_ADDR: a global at address; E_STACK: a local of that frame address
    int32_t address;
    int32_t ref;
    std::string messages;  // the line report after the last is added below
  } rows[] = {
      {"global at 0", E_ADDR, 0, 0x2000, ""},
      {"global at 8191", E_ADDR, 8191, 0x3FFF, ""},
      {"global at 8192", E_ADDR, 8192, 0x2000,
       "ERROR: Too many  localvariables declared V\nLine 0 : \n"
       "ERROR: Address 8192 of variable V does not fit a reference\n"},
      {"global at -1", E_ADDR, -1, 0x2000,
       "ERROR: Address -1 of variable V does not fit a reference\n"},
      {"frame address 1", E_STACK, 1, 0x4001, ""},
      {"frame address 0, a local of size 0", E_STACK, 0, 0x4000, ""},
      {"frame address 8191", E_STACK, 8191, 0x5FFF, ""},
      {"frame address 8192", E_STACK, 8192, 0x4000,
       "ERROR: Address 8192 of variable V does not fit a reference\n"},
      {"frame address -1", E_STACK, -1, 0x4000,
       "ERROR: Address -1 of variable V does not fit a reference\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CompilerFixture f;
    Compiler& c = f.c;
    c.st = 2;
    if (row.base == E_ADDR) {
      createglobalvariable(c, "BELOW", row.address);
      createglobalvariable(c, "V", 1);
    } else {
      createvariable(c, "V", row.address);
    }
    EXPECT_EQ(refof(c, "V"), row.ref);
    EXPECT_EQ(f.output(), row.messages + (row.messages.empty() ? "" : "Line 0 : \n"));
  }
}

// Entry 1 of a table is what a lookup that takes a find result of 1 for
// absent would lose, and the last entry what a search that stops short
// would: each variable table, through a field's own reference and through
// an index, at both ends.
TEST(References, TheFirstAndTheLastEntryOfEachVariableTable) {
  const struct {
    const char* table;
    const char* slot;
    const char* field;
    int32_t ref;
  } rows[] = {
      {"localvariables", "first", "LF", 0x4007},
      {"localvariables", "last", "LL", 0x4004},
      {"globalvariables", "first", "GF", 0x2000},
      {"globalvariables", "last", "GL", 0x2005},
      // GM is E_ADDR + 2; its index goes into the upper half.
      {"localvariables, as an index", "first", "GM[LF]", 0x4007A002},
      {"localvariables, as an index", "last", "GM[LL]", 0x4004A002},
      {"globalvariables, as an index", "first", "GM[GF]", 0x2000A002},
      {"globalvariables, as an index", "last", "GM[GL]", 0x2005A002},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.table) + ", " + row.slot + ": " + row.field);
    CompilerFixture f;
    Compiler& c = f.c;
    c.st = 2;
    createglobalvariable(c, "GF", 2);  // address 0
    createglobalvariable(c, "GM", 3);  // 2
    createglobalvariable(c, "GL", 1);  // 5
    createvariable(c, "LF", 1);        // frame address 7
    createvariable(c, "LM", 2);        // 6
    createvariable(c, "LL", 4);        // 4
    EXPECT_EQ(refof(c, row.field), row.ref);
    EXPECT_EQ(f.output(), "");
  }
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
      // Only blanks and tabs are passed where a field would begin. Any other
      // byte at or below the blank (a form feed, a byte from 0x80 up) ends a
      // field and is stepped over as its one separator, but where a field
      // would begin it is the field's first character: a form feed at the
      // start of a line, and a no-break space in UTF-8 (C2 A0) between fields.
      {"\fA B ", {"\fA", "B"}},
      {"A\xC2\xA0" "B ", {"A", "\xA0" "B"}},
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
