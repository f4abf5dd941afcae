// Operator tokens, the integer power and compile-time expressions, which are
// evaluated strictly from left to right with parentheses as the only grouping.
#include "expressions.h"

#include <cstdint>
#include <cstring>

#include "chars.h"
#include "diagnostics.h"
#include "lexer.h"
#include "values.h"

namespace {

struct OperatorRow {
  const char* token;
  int length;  // characters compared
  int code;
};

// The first row whose token starts the text wins, so each two-character
// token stands before the one-character token that begins it.
const OperatorRow operators[] = {
    {"+", 1, OP_ADD},     {"-", 1, OP_SUB},     {"^", 1, OP_XOR},    {"&", 1, OP_AND},
    {"|", 1, OP_OR},      {">>", 2, OP_SHR},    {"<<", 2, OP_SHL},   {"==", 2, OP_EQ},
    {"!=", 2, OP_NEQ},    {">=", 2, OP_GRE},    {"<=", 2, OP_LSE},   {"**", 2, OP_POW},
    {"*", 1, OP_MULT},    {"/", 1, OP_DIV},     {">", 1, OP_GR},     {"<", 1, OP_LS},
    {"AND", 3, OP_AND},   {"OR", 2, OP_OR},     {"XOR", 3, OP_XOR},  {"CMP", 3, OP_CMP},
    {"MOD", 3, OP_MOD},   {"SETB", 4, OP_SETB}, {"CLRB", 4, OP_CLRB}, {"INVB", 4, OP_INVB},
    {"TSTB", 4, OP_TSTB},
};

// Arithmetic shift right, filling with the sign bit, defined for every value.
int32_t shiftright(int32_t r, int32_t v) {
  int s = v & 31;
  if (r >= 0) return r >> s;
  return ~(~r >> s);
}

bool isoperandstart(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// Applies one operator. A zero divisor and the one quotient that does not
// fit 32 bits are reported and given a defined result instead of trapping.
int32_t apply(Compiler& c, const std::string& text, int op, int32_t r, int32_t v) {
  uint32_t ur = static_cast<uint32_t>(r);
  uint32_t uv = static_cast<uint32_t>(v);
  switch (op) {
    case OP_NONE: return v;
    case OP_ADD: return static_cast<int32_t>(ur + uv);
    case OP_SUB: return static_cast<int32_t>(ur - uv);
    case OP_MULT: return static_cast<int32_t>(ur * uv);
    case OP_DIV:
    case OP_MOD:
      if (v == 0) {
        c.out.printf("ERROR: Division by zero %s\n", text.c_str());
        disperror(c);
        return 0;
      }
      if (r == INT32_MIN && v == -1) {
        c.out.printf("ERROR: Division overflow %s\n", text.c_str());
        disperror(c);
        return op == OP_DIV ? INT32_MIN : 0;
      }
      return op == OP_DIV ? r / v : r % v;
    case OP_POW: return powfunc(r, v);
    case OP_AND: return r & v;
    case OP_OR: return r | v;
    case OP_XOR:
    case OP_CMP: return r ^ v;
    case OP_SHL: return static_cast<int32_t>(ur << (uv & 31));
    case OP_SHR: return shiftright(r, v);
    case OP_EQ: return r == v ? 1 : 0;
    case OP_NEQ: return r != v ? 1 : 0;
    case OP_GR: return r > v ? 1 : 0;
    case OP_LS: return r < v ? 1 : 0;
    case OP_GRE: return r >= v ? 1 : 0;
    case OP_LSE: return r <= v ? 1 : 0;
    case OP_SETB: return r | powfunc(2, v);
    case OP_CLRB: return r & ~powfunc(2, v);
    case OP_INVB: return r ^ powfunc(2, v);
    case OP_TSTB: return shiftright(r, v) & 1;
    default:
      c.out.printf("ERROR: Illegal Equation Operator or not implemented %s\n", text.c_str());
      disperror(c);
      return r;
  }
}

}  // namespace

int to_operator(Compiler& c, const char* text, int& length, int quiet) {
  length = 0;
  for (const OperatorRow& row : operators) {
    // A different first character settles most rows without a comparison.
    if (text[0] == row.token[0] &&
        std::strncmp(text, row.token, static_cast<size_t>(row.length)) == 0) {
      length = row.length;
      return row.code;
    }
  }
  if (quiet == 0) {
    c.out.printf("ERROR: Illegal operator %s\n", text);
    disperror(c);
  }
  return 0;
}

int32_t powfunc(int32_t base, int32_t exponent) {
  // Square and multiply gives the same low 32 bits as multiplying exponent
  // times, without a loop of up to 2^31 steps.
  uint32_t result = 1;
  uint32_t factor = static_cast<uint32_t>(base);
  uint32_t e = exponent > 0 ? static_cast<uint32_t>(exponent) : 0;
  while (e != 0) {
    if (e & 1) result *= factor;
    factor *= factor;
    e >>= 1;
  }
  return static_cast<int32_t>(result);
}

int32_t evaluate(Compiler& c, const std::string& text) {
  if (c.debug >= 5) c.out.printf("Evaluating string %s\n", text.c_str());
  const char* t = text.c_str();
  int32_t result = 0;
  int pending = OP_NONE;
  int32_t operand = 0;  // the last operand read; an empty "()" reuses it
  int pos = 0;
  bool stopped = false;
  std::string operandtext;
  while (t[pos] != '\0' && !stopped) {
    // The probe sees at most four characters, the longest token.
    size_t probelength = 0;
    while (probelength < 4 && t[pos + static_cast<int>(probelength)] != '\0') ++probelength;
    std::string probe(t + pos, probelength);
    int length = 0;
    int found = to_operator(c, probe.c_str(), length, 1);
    char ch = t[pos];
    if (ch == ' ' || ch == ')') {
      nextcharacter(t, pos);
    } else if (ch == '(' || (isoperandstart(ch) && found == 0)) {
      int kind = getfield(t, operandtext, pos);
      if (!operandtext.empty()) {
        operand = kind == FIELD_PARENTHESISED ? evaluate(c, operandtext) : getvalue(c, operandtext);
      }
      result = apply(c, text, pending, result, operand);
      pending = 0;
    } else {
      pending = to_operator(c, probe.c_str(), length, 0);
      pos += length;
      if (length == 0) {
        c.out.printf("ERROR: Illegal Equation %s\n", text.c_str());
        disperror(c);
        stopped = true;
      }
    }
    if (realterminator(t[pos])) nextcharacter(t, pos);
  }
  if (c.debug >= 2 || c.evaldebug != 0) {
    c.out.printf("Evaluation %s returned %08x \n", text.c_str(), static_cast<unsigned>(result));
  }
  return result;
}
