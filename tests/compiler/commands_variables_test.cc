// SET as a copy and as an operand list, and INT declaring globals and locals.
#include "compiler_fixture.h"
#include "symbols.h"

namespace {

// Checks SET and INT one statement at a time. The SET table runs each row on a fresh compiler with
// V, A and B declared, comparing words and PARA bits, where bit w−1 marks a variable in word w.
// The INT tests follow where declarations land: in global memory outside a procedure, or in the
// frame right after PROCEDURE.
constexpr int32_t V = 0x2003;  // the target variable
constexpr int32_t A = 0x4001;
constexpr int32_t B = 0x4002;

const KeywordRow& SET = row("SET");
const KeywordRow& INT = row("INT");

// A copy keeps the target and value in words 1 and 2. An operand list keeps the target, then the
// count of fields after it, then operands in odd words and operators in even ones, so V A + B sets
// bits 0, 2 and 4, which is 0x15. A list ending in an operator, or one with an illegal operator
// (stored as 0), is reported but kept.
TEST(Set, CopyAndOperandLists) {
  const Vars declared = {{"V", V}, {"A", A}, {"B", B}};
  checkrows(
      declared,
      {
          Statement("constant value", SET, "V 5").record(C_SET, 3, 1, {V, 5}),
          Statement("variable value", SET, "V A").record(C_SET, 3, 3, {V, A}),
          Statement("V = A + B", SET, "V A + B").record(C_CALC, 6, 0x15, {V, 3, A, OP_ADD, B}),
          Statement("V = A + B - 1", SET, "V A + B - 1")
              .record(C_CALC, 8, 0x15, {V, 5, A, OP_ADD, B, OP_SUB, 1}),
          Statement("operator words and two-character tokens", SET, "V A AND 7 << 2")
              .record(C_CALC, 8, 0x05, {V, 5, A, OP_AND, 7, OP_SHL, 2}),
          Statement("a list ending in an operator", SET, "V A + B *")
              .record(C_CALC, 7, 0x15, {V, 4, A, OP_ADD, B, OP_MULT})
              .reports({"ERROR: Incorrect Number of parameters\n"}),
          Statement("an operand where an operator belongs", SET, "V A = B")
              .record(C_CALC, 6, 0x15, {V, 3, A, 0, B})
              .reports({"ERROR: Illegal operator =\n"}),
          Statement("three fields", SET, "V A +").refused().reports({"ERROR: Set incorrect parameters\n"}),
          Statement("one field", SET, "V").refused().reports({COUNT + "2 Got 1\n"}),
          Statement("one constant field: the count message alone", SET, "3")
              .refused()
              .reports({COUNT + "2 Got 1\n"}),
          Statement("a constant target", SET, "3 4")
              .refused()
              .reports({"ERROR: Set must operate on a variable\n"}),
          Statement("outside a procedure", SET, "V 1")
              .st(0)
              .record(C_SET, 3, 1, {V, 1})
              .reports({"ERROR: Command not allowed outside a procedure\n"}),
          // The operand in field 10 lands in word 11, which holds a constant only.
          Statement("a long list keeps operands past word 8 constant", SET, "V 1 + 2 + 3 + 4 + 5")
              .record(C_CALC, 12, 1, {V, 9, 1, OP_ADD, 2, OP_ADD, 3, OP_ADD, 4, OP_ADD, 5}),
          // Operands land in the odd words: 7 is the last that can hold a
          // variable, 9 the first that cannot.
          Statement("a variable operand in word 7", SET, "V 1 + 2 + A")
              .record(C_CALC, 8, 0x41, {V, 5, 1, OP_ADD, 2, OP_ADD, A}),
          Statement("a variable operand in word 9 is reported", SET, "V 1 + 2 + 3 + A")
              .record(C_CALC, 10, 1, {V, 7, 1, OP_ADD, 2, OP_ADD, 3, OP_ADD, 0})
              .reports({"ERROR: Only first 8 parameters can refer to a variable "}),
      });
}

// -999 stands for a name not found, for which findglobalvariable gives 0.
int32_t globaladdress(Compiler& c, const std::string& name) {
  int k = findglobalvariable(c, name);
  return k == 0 ? -999 : c.globalvariables.entries[static_cast<size_t>(k)].symvalue;
}

int32_t frameaddress(Compiler& c, const std::string& name) {
  int k = findvariable(c, name);
  return k == 0 ? -999 : c.localvariables.entries[static_cast<size_t>(k)].symvalue;
}

struct IntTest : CompilerFixture, ::testing::Test {};

// Outside a procedure, INT keeps an empty record and gives each global the address before it plus
// that one's size. A is 0, B is 1, C is 1 + 4 = 5, and C[] takes one word so D is 6. D[1+1] takes
// 2, which leaves 8.
TEST_F(IntTest, GlobalsTakeNoVectorWords) {
  run(INT, "A B[4] C[] D[1+1]");
  EXPECT_EQ(output(), "");
  ASSERT_EQ(c.NCMDS, 1);
  EXPECT_EQ(last().CMD, C_INT);
  EXPECT_EQ(last().LEN, 0);
  EXPECT_TRUE(last().vect.empty());
  EXPECT_EQ(globaladdress(c, "A"), 0);
  EXPECT_EQ(globaladdress(c, "B"), 1);
  EXPECT_EQ(globaladdress(c, "C"), 5);
  EXPECT_EQ(globaladdress(c, "D"), 6);
  EXPECT_EQ(c.NextGlobalvariables, 8);
  EXPECT_EQ(c.st, 0);
}

// Word 1 counts the words each INT declared, 3 for X Y[2]. Frame addresses count down, each the
// one before less that one's size, so X is 4, Y is 3 and Z is 3 − 2 = 1.
TEST_F(IntTest, LocalsRightAfterProcedure) {
  c.st = 1;
  run(INT, "X Y[2]");
  run(INT, "Z");
  EXPECT_EQ(output(), "");
  ASSERT_EQ(c.NCMDS, 2);
  EXPECT_EQ(record(0).LEN, 2);
  EXPECT_EQ(words(0), std::vector<int32_t>{3});
  EXPECT_EQ(words(1), std::vector<int32_t>{1});
  EXPECT_EQ(frameaddress(c, "X"), 4);
  EXPECT_EQ(frameaddress(c, "Y"), 3);
  EXPECT_EQ(frameaddress(c, "Z"), 1);
  EXPECT_EQ(c.st, 1);
}

// In a body, INT is reported and keeps a record counting one word, yet declares nothing.
TEST_F(IntTest, InTheBodyNothingIsDeclared) {
  c.st = 2;
  run(INT, "X");
  EXPECT_EQ(output(),
            reports({"ERROR: Command only allowed immediatly before or after procedure statement\n"}));
  ASSERT_EQ(c.NCMDS, 1);
  EXPECT_EQ(last().LEN, 2);
  EXPECT_EQ(words(0), std::vector<int32_t>{1});
  EXPECT_EQ(findvariable(c, "X"), 0);
  EXPECT_EQ(findglobalvariable(c, "X"), 0);
}

// Sizes 1 to 8191 pass. Sizes 0 and 8192 are reported, and the record still keeps the size as
// given.
TEST(Int, ArraySizes) {
  const std::string SIZE = "ERROR: Maximum Array Size is 8192 Got ";
  checkrows({
      Statement("size 1", INT, "A[1]").st(1).record(C_INT, 2, 0, {1}),
      Statement("size 8191", INT, "A[8191]").st(1).record(C_INT, 2, 0, {8191}),
      Statement("size 0", INT, "A[0]").st(1).record(C_INT, 2, 0, {0}).reports({SIZE + "0\n"}),
      Statement("size 8192", INT, "A[8192]").st(1).record(C_INT, 2, 0, {8192}).reports({SIZE + "8192\n"}),
  });
}

TEST_F(IntTest, ReportedSizesAreStillDeclared) {
  run(INT, "B[8192] C[0] D[-2]");
  EXPECT_EQ(output(), reports({"ERROR: Maximum Array Size is 8192 Got 8192\n",
                               "ERROR: Maximum Array Size is 8192 Got 0\n",
                               "ERROR: Maximum Array Size is 8192 Got -2\n"}));
  // Reported sizes are still declared and counted as given: B fills global
  // memory exactly, C adds nothing to it and D gives two words back.
  EXPECT_EQ(globaladdress(c, "B"), 0);
  EXPECT_EQ(globaladdress(c, "C"), 8192);
  EXPECT_EQ(globaladdress(c, "D"), 8192);
  // B gives 8192, C adds 0 and D takes 2 away, so 8192 + 0 − 2 = 8190.
  EXPECT_EQ(c.NextGlobalvariables, 8190);
}

// With no field, word 1 counts zero declared words.
TEST_F(IntTest, NoFieldDeclaresNothing) {
  c.st = 1;
  run(INT);
  ASSERT_EQ(c.NCMDS, 1);
  EXPECT_EQ(words(0), std::vector<int32_t>{0});
}

}  // namespace
