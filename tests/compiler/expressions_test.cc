// Operator tokens, powers and left-to-right evaluation.
#include "expressions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "compiler_fixture.h"
#include "symbols.h"

namespace {

struct EvalCase {
  std::string text;
  int32_t value;
  int errors;
};

// Parentheses depth levels deep: "(" depth times, inner, ")" depth times,
// or none when closed is false.
std::string nest(int depth, const std::string& inner, bool closed = true) {
  return std::string(static_cast<size_t>(depth), '(') + inner +
         std::string(closed ? static_cast<size_t>(depth) : 0, ')');
}

// 1 + (1 + (1 + ... (1) ...)) with depth pairs: depth + 1.
std::string chain(int depth) {
  std::string text;
  for (int k = 0; k < depth; ++k) text += "1 + (";
  return text + "1" + std::string(static_cast<size_t>(depth), ')');
}

// Far deeper than a call for each level could go on a small stack.
constexpr int DEEP = 200000;

TEST(Evaluate, LeftToRightWithoutPrecedence) {
  const EvalCase cases[] = {
      {"1 + 2 * 3", 9, 0},
      {"1 + (2 * 3)", 7, 0},
      {"-5", -5, 0},
      {"* 3", 0, 0},
      {"2 * - 3", -1, 0},
      {"7 +", 7, 0},
      {"", 0, 0},
      {"1 2", 1, 1},
      {"1 2 + 3", 4, 1},
      // A comma directly after an operand is stepped over as a separator, so
      // 1,2 is an operand after an operand.
      {"1,2", 1, 1},
      {"5 >= 3", 1, 0},
      {"3 >= 3", 1, 0},
      {"3 >= 5", 0, 0},
      {"5 <= 3", 0, 0},
      {"3 > 2", 1, 0},
      {"3 < 2", 0, 0},
      {"2 == 2", 1, 0},
      {"3 != 3", 0, 0},
      {"-7 / 2", -3, 0},
      {"-7 MOD 2", -1, 0},
      {"7 MOD (-2)", 1, 0},
      {"7 MOD -2", 5, 0},
      {"1 << 32", 1, 0},
      {"1 << 33", 2, 0},
      {"-8 >> 1", -4, 0},
      {"-1 >> 31", -1, 0},
      {"0 SETB 31", INT32_MIN, 0},
      {"0 SETB 32", 0, 0},
      {"5 TSTB 32", 1, 0},
      {"4 TSTB 2", 1, 0},
      {"0 SETB (-1)", 1, 0},
      {"7 CLRB 0", 6, 0},
      {"5 INVB 1", 7, 0},
      {"6 AND 3", 2, 0},
      {"6 & 3", 2, 0},
      {"6 OR 1", 7, 0},
      {"6 | 1", 7, 0},
      {"6 XOR 3", 5, 0},
      {"6 ^ 3", 5, 0},
      {"6 CMP 3", 5, 0},
      {"2 ** 0", 1, 0},
      {"2 ** (-1)", 1, 0},
      {"2 ** 32", 0, 0},
      {"0 ** 0", 1, 0},
      {"3 ** 3", 27, 0},
      {"4 / 2", 2, 0},
      {"4/2", 42, 0},
      {"2147483647 + 1", INT32_MIN, 0},
      {"65536 * 65536", 0, 0},
      {"ORIGIN", 5, 0},
      {"ANDY", 0, 0},
      {"A == B", 1, 0},
      {"A==B", 1, 0},
      // An operand begins with a letter, either case, or a digit; the
      // character on each side of those ranges begins no operand and no
      // operator.
      {"A + Z", 29, 0},
      {"a + z", 29, 0},
      {"0 + 9", 9, 0},
      {"@1", 0, 2},
      {"[1", 0, 2},
      {"`1", 0, 2},
      {"{1", 0, 2},
      {":1", 0, 2},
      {"10 + (1 + 2", 13, 0},
      {"1 + 2)", 3, 0},
      {"2) * 3", 6, 0},
      {"$X + 1", 0, 2},
      {"1 + _X", 1, 2},
      // An empty pair of parentheses supplies the previous operand again,
      // and 0 when it comes first; a blank inside is an operand of value 0.
      {"5 + ()", 10, 0},
      {"5 + ( )", 5, 0},
      {"()", 0, 0},
      {"() + 4", 4, 0},
      // Division faults are reported and give a defined value: a divisor of
      // 0, and the most negative value (2147483648 read as 32 bits) divided
      // by -1, whose quotient does not fit; their neighbours divide.
      {"1 / 0", 0, 1},
      {"1 / 1", 1, 0},
      {"1 / (-1)", -1, 0},
      {"5 MOD 0", 0, 1},
      {"5 MOD 1", 0, 0},
      {"5 MOD (-1)", 0, 0},
      {"(0 - 2147483647 - 1) / (-1)", INT32_MIN, 1},
      {"(0 - 2147483647 - 1) MOD (-1)", 0, 1},
      {"2147483648 / 1", INT32_MIN, 0},
      {"2147483648 / (-2)", 1073741824, 0},
      {"2147483649 / (-1)", INT32_MAX, 0},
      {"2147483648 MOD (-2)", 0, 0},
      {"2147483649 MOD (-1)", 0, 0},
      // Operands are read whole however long: 80 digits wrap at 32 bits, and
      // a nested parenthesis of 95 characters is evaluated whole.
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", static_cast<int32_t>(0xCE3F0AD2u), 0},
      {"1 + (1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1)", 49, 0},
      // A group closes at its own ")", or at the end of the text at every
      // depth at once; what follows a closed group is read at the level
      // around it.
      {"1 + (2 * (3 + 4", 15, 0},
      {"(((5", 5, 0},
      {"((2) * 3) + 1", 7, 0},
      {"(1 + (2)) * (3) - ((4))", 5, 0},
      // An empty pair, at any depth and closed or not, supplies the last
      // operand of its own level again.
      {"(5 + ())", 10, 0},
      {"3 * (2 + ())", 12, 0},
      {"5 + (())", 5, 0},
      {"5 + (", 10, 0},
      {"(4 + (", 8, 0},
      // An error inside a group stops that group only: its value so far is
      // the operand, and the level around it goes on after its ")".
      {"(1 $ 2) + 5", 6, 2},
      {"2 * (1 +$) + 5", 7, 2},
      {"(1 / 0) + 5", 5, 1},
      {"(1 + (1 2)) * 2", 4, 1},
      // A group is read in upper case, as the field scanner copies it; the
      // text around it as it was given.
      {"(6 and 3)", 2, 0},
      {"6 and 3", 6, 3},
      {"(a + z)", 29, 0},
      // Deep groups evaluate as shallow ones do.
      {nest(DEEP, "1"), 1, 0},
      {nest(DEEP, "7", false), 7, 0},
      {nest(DEEP, "2 ** 3") + " - 1", 7, 0},
      {chain(DEEP), DEEP + 1, 0},
      {nest(DEEP, "1 / 0"), 0, 1},
  };
  for (const EvalCase& k : cases) {
    CompilerFixture f;
    Compiler& c = f.c;
    setglobalconstant(c, "IGIN", 5);
    setglobalconstant(c, "Y", 9);
    setglobalconstant(c, "A", 3);
    setglobalconstant(c, "B", 3);
    setglobalconstant(c, "Z", 26);
    const std::string shown = k.text.size() > 80 ? k.text.substr(0, 80) + "..." : k.text;
    EXPECT_EQ(evaluate(c, k.text), k.value) << "expression [" << shown << "]";
    EXPECT_EQ(c.ERRCNT, k.errors) << "expression [" << shown << "]";
  }
}

// An operand is a local or a global constant: the first entry of each
// table, which a find result of 1 taken for absent would lose, and the last,
// which a search that stops short would.
TEST(Evaluate, OperandsFromTheFirstAndTheLastEntryOfEachConstantTable) {
  const struct {
    const char* table;
    const char* slot;
    const char* text;
    int32_t value;
  } rows[] = {
      {"localconstants", "first", "LFIRST", 10},
      {"localconstants", "last", "LLAST", 30},
      {"globalconstants", "first", "GFIRST", 100},
      {"globalconstants", "last", "GLAST", 300},
      {"localconstants", "first, nested", "1 + (LFIRST)", 11},
      {"globalconstants", "last, nested", "1 + (GLAST)", 301},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.table) + ", " + row.slot + ": " + row.text);
    CompilerFixture f;
    Compiler& c = f.c;
    setconstant(c, "LFIRST", 10);
    setconstant(c, "LMIDDLE", 20);
    setconstant(c, "LLAST", 30);
    setglobalconstant(c, "GFIRST", 100);
    setglobalconstant(c, "GMIDDLE", 200);
    setglobalconstant(c, "GLAST", 300);
    EXPECT_EQ(evaluate(c, row.text), row.value);
    EXPECT_EQ(f.output(), "");
  }
}

TEST(Evaluate, Messages) {
  CompilerFixture f;
  Compiler& c = f.c;
  c.ipline = "SET X ($X + 1)";
  c.lineno = 3;
  evaluate(c, "$X + 1");
  EXPECT_EQ(f.output(),
            "ERROR: Illegal operator $X +\nLine 3 : SET X ($X + 1)\n"
            "ERROR: Illegal Equation $X + 1\nLine 3 : SET X ($X + 1)\n");
  evaluate(c, "1 2");
  EXPECT_EQ(f.output(),
            "ERROR: Illegal Equation Operator or not implemented 1 2\nLine 3 : SET X ($X + 1)\n");
  evaluate(c, "1 / 0");
  EXPECT_EQ(f.output(), "ERROR: Division by zero 1 / 0\nLine 3 : SET X ($X + 1)\n");
  evaluate(c, "2147483648 MOD (-1)");
  EXPECT_EQ(f.output(),
            "ERROR: Division overflow 2147483648 MOD (-1)\nLine 3 : SET X ($X + 1)\n");

  // A message raised inside a group shows that group's text; the operator
  // probe there ends with the group.
  evaluate(c, "2 * (1 +$) + 5");
  EXPECT_EQ(f.output(),
            "ERROR: Illegal operator $\nLine 3 : SET X ($X + 1)\n"
            "ERROR: Illegal Equation 1 +$\nLine 3 : SET X ($X + 1)\n");
  evaluate(c, "1 + (2 / 0) + (3 4)");
  EXPECT_EQ(f.output(),
            "ERROR: Division by zero 2 / 0\nLine 3 : SET X ($X + 1)\n"
            "ERROR: Illegal Equation Operator or not implemented 3 4\nLine 3 : SET X ($X + 1)\n");
  evaluate(c, "(1 + x)");
  EXPECT_EQ(f.output(), "ERROR: Symbol X not defined \nLine 3 : SET X ($X + 1)\n");
}

// The traces: -eval and -debug 2 and above print each level's value as it
// closes, innermost first; -debug 5 also each level's text as it opens.
// A group's text is shown as it reads it, in upper case, up to its ")".
TEST(Evaluate, Traces) {
  const struct {
    int debug;
    int evaldebug;
    const char* text;
    const char* output;
  } rows[] = {
      {0, 1, "(1 + 2) * 3",
       "Evaluation 1 + 2 returned 00000003 \nEvaluation (1 + 2) * 3 returned 00000009 \n"},
      {0, 1, "0 - 1", "Evaluation 0 - 1 returned ffffffff \n"},
      {2, 0, "(1 + 2) * 3",
       "Evaluation 1 + 2 returned 00000003 \nEvaluation (1 + 2) * 3 returned 00000009 \n"},
      {1, 0, "(1 + 2) * 3", ""},
      {0, 0, "(1 + 2) * 3", ""},
      {5, 0, "2", "Evaluating string 2\nEvaluation 2 returned 00000002 \n"},
      {5, 0, "(1 + (0x2)) + 1",
       "Evaluating string (1 + (0x2)) + 1\n"
       "Evaluating string 1 + (0X2)\n"
       "Evaluating string 0X2\n"
       "Evaluation 0X2 returned 00000002 \n"
       "Evaluation 1 + (0X2) returned 00000003 \n"
       "Evaluation (1 + (0x2)) + 1 returned 00000004 \n"},
      // An empty pair opens no level; an unclosed one runs to the end.
      {0, 1, "5 + () + (1", "Evaluation 1 returned 00000001 \nEvaluation 5 + () + (1 returned 0000000b \n"},
      // A level stopped by an error still traces, with its whole text.
      {0, 1, "(1 $ 2) + 5",
       "ERROR: Illegal operator $ 2\nLine 0 : \n"
       "ERROR: Illegal Equation 1 $ 2\nLine 0 : \n"
       "Evaluation 1 $ 2 returned 00000001 \n"
       "Evaluation (1 $ 2) + 5 returned 00000006 \n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("debug ") + std::to_string(row.debug) + ", eval " +
                 std::to_string(row.evaldebug) + ": " + row.text);
    CompilerFixture f;
    f.c.debug = row.debug;
    f.c.evaldebug = row.evaldebug;
    evaluate(f.c, row.text);
    EXPECT_EQ(f.output(), row.output);
  }
}

TEST(ToOperator, TableOrderAndLengths) {
  struct OperatorCase {
    const char* text;
    int code;
    int length;
  };
  const OperatorCase cases[] = {
      {"+1", OP_ADD, 1},   {"-", OP_SUB, 1},     {"^", OP_XOR, 1},     {"&", OP_AND, 1},
      {"|", OP_OR, 1},     {">>", OP_SHR, 2},    {"<<", OP_SHL, 2},    {"==", OP_EQ, 2},
      {"!=", OP_NEQ, 2},   {">=", OP_GRE, 2},    {"<=", OP_LSE, 2},    {"**", OP_POW, 2},
      {"*", OP_MULT, 1},   {"/", OP_DIV, 1},     {"> 1", OP_GR, 1},    {"<", OP_LS, 1},
      {"AND", OP_AND, 3},  {"ORIGIN", OP_OR, 2}, {"XOR", OP_XOR, 3},   {"CMP", OP_CMP, 3},
      {"MOD", OP_MOD, 3},  {"SETB", OP_SETB, 4}, {"CLRB", OP_CLRB, 4}, {"INVB", OP_INVB, 4},
      {"TSTB", OP_TSTB, 4}, {"and", 0, 0},       {"=", 0, 0},          {"!", 0, 0},
      {"", 0, 0},
  };
  for (const OperatorCase& k : cases) {
    CompilerFixture f;
    Compiler& c = f.c;
    int length = -1;
    EXPECT_EQ(to_operator(c, k.text, length, 1), k.code) << k.text;
    EXPECT_EQ(length, k.length) << k.text;
    EXPECT_EQ(f.output(), "");
  }
  CompilerFixture f;
  Compiler& c = f.c;
  int length = -1;
  EXPECT_EQ(to_operator(c, "=X", length, 0), 0);
  EXPECT_EQ(f.output(), "ERROR: Illegal operator =X\nLine 0 : \n");
  EXPECT_EQ(c.ERRCNT, 1);
}

TEST(Powfunc, WrapsAndTreatsNonPositiveExponentsAsZero) {
  EXPECT_EQ(powfunc(2, 10), 1024);
  EXPECT_EQ(powfunc(2, 31), INT32_MIN);
  EXPECT_EQ(powfunc(2, 32), 0);
  EXPECT_EQ(powfunc(2, -1), 1);
  EXPECT_EQ(powfunc(0, 0), 1);
  EXPECT_EQ(powfunc(-3, 3), -27);
  EXPECT_EQ(powfunc(3, 21), static_cast<int32_t>(10460353203ULL & 0xFFFFFFFFULL));
  EXPECT_EQ(powfunc(-1, 2147483647), -1);
}

}  // namespace
