// Operator tokens, the integer power and compile-time expressions, which are
// evaluated strictly from left to right with parentheses as the only grouping.
#include "expressions.h"

#include <cstdint>
#include <cstring>
#include <vector>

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

// What apply could not do as asked; the evaluator reports it with the text
// of the level that applied the operator.
enum class Fault { none, divisionbyzero, divisionoverflow, nooperator };

// The message of each fault, in the order of Fault.
const char* const faultmessages[] = {
    nullptr,
    "ERROR: Division by zero %s\n",
    "ERROR: Division overflow %s\n",
    "ERROR: Illegal Equation Operator or not implemented %s\n",
};

// Applies one operator. A zero divisor and the one quotient that does not
// fit 32 bits are faults with a defined result instead of traps.
int32_t apply(int op, int32_t r, int32_t v, Fault& fault) {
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
        fault = Fault::divisionbyzero;
        return 0;
      }
      if (r == INT32_MIN && v == -1) {
        fault = Fault::divisionoverflow;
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
      fault = Fault::nooperator;
      return r;
  }
}

// One level of an expression: the whole text, or the text inside one pair
// of parentheses, with the evaluation state of its own. While a level nested
// in it is open, its position stays on the "(" that opened that level.
struct Level {
  int pos;  // the scan position, in the whole text
  int32_t result;
  int32_t operand;  // the last operand read; an empty "()" reuses it
  int pending;
};

// An expression being evaluated: its text, read in place, and the levels
// open at the scan position, the whole text at the bottom and one more for
// each parenthesis that the scan has entered and not left. A nested level's
// text is the range of the whole text from just after its "(" to the first
// ")" that closes at its own depth, or to the end of the text when none
// does, read in upper case, exactly as the field scanner would copy it out.
// So no text is copied and no call nests, whatever the depth; a level's text
// is built only to be printed.
struct Evaluation {
  Compiler& c;
  const std::string& text;
  const char* t;
  std::vector<Level> levels;

  bool inner() const { return levels.size() > 1; }

  // Where the text of level k begins.
  int start(size_t k) const { return k == 0 ? 0 : levels[k - 1].pos + 1; }

  // Where the text of level k ends: the ")" that closes it, or the NUL.
  int end(size_t k) const {
    if (k == 0) return static_cast<int>(std::strlen(t));
    int i = start(k);
    for (int depth = 0; t[i] != '\0'; ++i) {
      if (t[i] == '(') ++depth;
      if (t[i] == ')' && depth-- == 0) break;
    }
    return i;
  }

  // The text of level k as the level has it.
  std::string leveltext(size_t k) const {
    if (k == 0) return text;
    std::string inside(t + start(k), t + end(k));
    for (char& ch : inside) ch = to_upper(ch);
    return inside;
  }

  // Prints a message of one %s, the text of the innermost level.
  void report(const char* format) {
    c.out.printf(format, leveltext(levels.size() - 1).c_str());
    disperror(c);
  }

  // The operator probe: the characters at the position, at most four, up
  // to the end of the level's text, as the level has them.
  void probe(char (&chars)[5]) const {
    size_t n = 0;
    for (int i = levels.back().pos, depth = 0; n < 4 && t[i] != '\0'; ++i) {
      char ch = t[i];
      if (inner()) {
        if (ch == '(') ++depth;
        if (ch == ')' && depth-- == 0) break;
        ch = to_upper(ch);
      }
      chars[n++] = ch;
    }
    chars[n] = '\0';
  }

  // Applies the pending operator to the result and an operand value.
  void take(int32_t value) {
    Level& l = levels.back();
    Fault fault = Fault::none;
    l.result = apply(l.pending, l.result, value, fault);
    l.pending = 0;
    if (fault != Fault::none) report(faultmessages[static_cast<int>(fault)]);
  }

  // Opens a level whose text begins at from.
  void enter(int from) {
    levels.push_back(Level{from, 0, 0, OP_NONE});
    if (c.debug >= 5) c.out.printf("Evaluating string %s\n", leveltext(levels.size() - 1).c_str());
  }

  // Closes the innermost level, which has reached its end or stopped at an
  // error: traces its value and hands it as an operand to the level around
  // it, which goes on after the closing ")". Returns true when that was the
  // whole expression.
  bool leave(bool stopped) {
    const size_t k = levels.size() - 1;
    const int32_t value = levels[k].result;
    if (c.debug >= 2 || c.evaldebug != 0) {
      c.out.printf("Evaluation %s returned %08x \n", leveltext(k).c_str(),
                   static_cast<unsigned>(value));
    }
    if (k == 0) return true;
    // A level stopped by an error ends where its text does, not where its
    // scan stopped.
    int after = stopped ? end(k) : levels[k].pos;
    if (t[after] == ')') ++after;
    levels.pop_back();
    Level& l = levels.back();
    l.pos = after;
    l.operand = value;
    take(value);
    separator();
    return false;
  }

  // Passes over one separator after a step.
  void separator() {
    Level& l = levels.back();
    if (realterminator(t[l.pos])) nextcharacter(t, l.pos);
  }
};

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
  Evaluation e{c, text, text.c_str(), {}};
  e.enter(0);
  std::string operandtext;
  char probe[5];
  for (;;) {
    Level& l = e.levels.back();
    const char* t = e.t;
    char ch = t[l.pos];
    // A nested level ends at the ")" that closes it; the whole text has no
    // such end, and a stray ")" in it is passed over below.
    if (ch == '\0' || (ch == ')' && e.inner())) {
      if (e.leave(false)) return e.levels.back().result;
      continue;
    }
    e.probe(probe);
    int length = 0;
    int found = to_operator(c, probe, length, 1);
    if (ch == ' ' || ch == ')') {
      nextcharacter(t, l.pos);
    } else if (ch == '(') {
      // An empty pair, closed or not, supplies no new operand.
      char next = t[l.pos + 1];
      if (next != ')' && next != '\0') {
        e.enter(l.pos + 1);
        continue;
      }
      l.pos += next == ')' ? 2 : 1;
      e.take(l.operand);
    } else if (isoperandstart(ch) && found == 0) {
      getfield(t, operandtext, l.pos);
      l.operand = getvalue(c, operandtext);
      e.take(l.operand);
    } else {
      l.pending = to_operator(c, probe, length, 0);
      l.pos += length;
      if (length == 0) {
        e.report("ERROR: Illegal Equation %s\n");
        if (e.leave(true)) return e.levels.back().result;
        continue;
      }
    }
    e.separator();
  }
}
