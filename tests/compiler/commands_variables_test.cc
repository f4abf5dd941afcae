// SET as a copy and as an operand list, and INT declaring globals and locals.
#include "statement_bench.h"
#include "symbols.h"

namespace {

constexpr int32_t V = 0x2003;  // the target variable
constexpr int32_t A = 0x4001;
constexpr int32_t B = 0x4002;
const std::string COUNT = "ERROR: Unexpected number of parameters Expected ";

TEST(Set, CopyAndOperandLists) {
  std::vector<std::string> nine = {"V", "1", "+", "2", "+", "3", "+", "4", "+"};
  nine.push_back("5");  // operand in field 10 lands in word 11: constant only
  checkcases({
      {"constant value", process_set, C_SET, 2, {"V", "5"}, {V}, 2, true, C_SET, 3, 1, {V, 5}, "", 0},
      {"variable value", process_set, C_SET, 2, {"V", "A"}, {V, A}, 2, true, C_SET, 3, 3, {V, A}, "", 0},
      {"V = A + B", process_set, C_SET, 2, {"V", "A", "+", "B"}, {V, A, 0, B}, 2, true, C_CALC, 6, 0x15,
       {V, 3, A, OP_ADD, B}, "", 0},
      {"V = A + B - 1", process_set, C_SET, 2, {"V", "A", "+", "B", "-", "1"}, {V, A, 0, B}, 2, true, C_CALC, 8,
       0x15, {V, 5, A, OP_ADD, B, OP_SUB, 1}, "", 0},
      {"operator words and two-character tokens", process_set, C_SET, 2, {"V", "A", "AND", "7", "<<", "2"},
       {V, A}, 2, true, C_CALC, 8, 0x05, {V, 5, A, OP_AND, 7, OP_SHL, 2}, "", 0},
      {"a list ending in an operator", process_set, C_SET, 2, {"V", "A", "+", "B", "*"}, {V, A, 0, B}, 2, true,
       C_CALC, 7, 0x15, {V, 4, A, OP_ADD, B, OP_MULT}, "ERROR: Incorrect Number of parameters\n" REPORT, 1},
      {"an operand where an operator belongs", process_set, C_SET, 2, {"V", "A", "=", "B"}, {V, A, 0, B}, 2,
       true, C_CALC, 6, 0x15, {V, 3, A, 0, B}, "ERROR: Illegal operator =\n" REPORT, 1},
      {"three fields", process_set, C_SET, 2, {"V", "A", "+"}, {V, A}, 2, false, 0, 0, 0, {},
       "ERROR: Set incorrect parameters\n" REPORT, 1},
      {"one field", process_set, C_SET, 2, {"V"}, {V}, 2, false, 0, 0, 0, {}, COUNT + "2 Got 1\n" REPORT, 1},
      {"one constant field: the count message alone", process_set, C_SET, 2, {"3"}, {}, 2, false, 0, 0, 0, {},
       COUNT + "2 Got 1\n" REPORT, 1},
      {"a constant target", process_set, C_SET, 2, {"3", "4"}, {}, 2, false, 0, 0, 0, {},
       "ERROR: Set must operate on a variable\n" REPORT, 1},
      {"outside a procedure", process_set, C_SET, 2, {"V", "1"}, {V}, 0, true, C_SET, 3, 1, {V, 1},
       "ERROR: Command not allowed outside a procedure\n" REPORT, 1},
      {"a long list keeps operands past word 8 constant", process_set, C_SET, 2, nine, {V}, 2, true, C_CALC, 12,
       1, {V, 9, 1, OP_ADD, 2, OP_ADD, 3, OP_ADD, 4, OP_ADD, 5}, "", 0},
  });
}

TEST(Set, VariableOperandBeyondWordEightIsReported) {
  Bench b;
  std::vector<int32_t> refs(10, 0);
  refs[0] = V;
  refs[9] = A;  // field 10, bound for word 11
  b.run(process_set, C_SET, 2, {"V", "1", "+", "2", "+", "3", "+", "4", "+", "A"}, refs);
  EXPECT_EQ(b.out(), "ERROR: Only first 8 parameters can refer to a variable " REPORT);
  EXPECT_EQ(vectword(b.last(), 11), 0);
  EXPECT_EQ(b.c.NCMDS, 1);
}

int32_t globaladdress(Compiler& c, const std::string& name) {
  int k = findglobalvariable(c, name);
  return k == 0 ? -999 : c.globalvariables.entries[static_cast<size_t>(k)].symvalue;
}

int32_t frameaddress(Compiler& c, const std::string& name) {
  int k = findvariable(c, name);
  return k == 0 ? -999 : c.localvariables.entries[static_cast<size_t>(k)].symvalue;
}

TEST(Int, GlobalsTakeNoVectorWords) {
  Bench b(0);
  b.run(process_int, C_INT, 256, {"A", "B[4]", "C[]", "D[1+1]"});
  EXPECT_EQ(b.out(), "");
  ASSERT_EQ(b.c.NCMDS, 1);
  EXPECT_EQ(b.last().CMD, C_INT);
  EXPECT_EQ(b.last().LEN, 0);
  EXPECT_TRUE(b.last().vect.empty());
  EXPECT_EQ(globaladdress(b.c, "A"), 0);
  EXPECT_EQ(globaladdress(b.c, "B"), 1);
  EXPECT_EQ(globaladdress(b.c, "C"), 5);
  EXPECT_EQ(globaladdress(b.c, "D"), 6);
  EXPECT_EQ(b.c.NextGlobalvariables, 8);
  EXPECT_EQ(b.c.st, 0);
}

TEST(Int, LocalsRightAfterProcedure) {
  Bench b(1);
  b.run(process_int, C_INT, 256, {"X", "Y[2]"});
  b.run(process_int, C_INT, 256, {"Z"});
  EXPECT_EQ(b.out(), "");
  ASSERT_EQ(b.c.NCMDS, 2);
  EXPECT_EQ(b.rec(0).LEN, 2);
  EXPECT_EQ(words(b.rec(0)), std::vector<int32_t>{3});
  EXPECT_EQ(words(b.rec(1)), std::vector<int32_t>{1});
  EXPECT_EQ(frameaddress(b.c, "X"), 4);
  EXPECT_EQ(frameaddress(b.c, "Y"), 3);
  EXPECT_EQ(frameaddress(b.c, "Z"), 1);
  EXPECT_EQ(b.c.st, 1);
}

TEST(Int, InTheBodyNothingIsDeclared) {
  Bench b(2);
  b.run(process_int, C_INT, 256, {"X"});
  EXPECT_EQ(b.out(), "ERROR: Command only allowed immediatly before or after procedure statement\n" REPORT);
  ASSERT_EQ(b.c.NCMDS, 1);
  EXPECT_EQ(b.last().LEN, 2);
  EXPECT_EQ(words(b.last()), std::vector<int32_t>{1});
  EXPECT_EQ(findvariable(b.c, "X"), 0);
  EXPECT_EQ(findglobalvariable(b.c, "X"), 0);
}

TEST(Int, ArraySizes) {
  Bench b(0);
  b.run(process_int, C_INT, 256, {"A[8191]"});
  EXPECT_EQ(b.out(), "");
  b.run(process_int, C_INT, 256, {"B[8192]", "C[0]", "D[-2]"});
  // Global memory stays overfull from B on, so each later field reports it.
  EXPECT_EQ(b.out(), "ERROR: Maximum Array Size is 8192 Got 8192\n" REPORT
                     "ERROR: Too many  localvariables declared B\n" REPORT
                     "ERROR: Maximum Array Size is 8192 Got 0\n" REPORT
                     "ERROR: Too many  localvariables declared C\n" REPORT
                     "ERROR: Maximum Array Size is 8192 Got -2\n" REPORT
                     "ERROR: Too many  localvariables declared D\n" REPORT);
  // Reported sizes are still declared and counted as given.
  EXPECT_EQ(globaladdress(b.c, "B"), 8191);
  EXPECT_EQ(globaladdress(b.c, "D"), 16383);
  EXPECT_EQ(b.c.NextGlobalvariables, 16381);
}

TEST(Int, Counts) {
  Bench none(1);
  none.run(process_int, C_INT, 256, {});
  ASSERT_EQ(none.c.NCMDS, 1);
  EXPECT_EQ(words(none.last()), std::vector<int32_t>{0});
}

}  // namespace
