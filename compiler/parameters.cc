// The parameter list of a statement: its fields and, for each field, the
// reference to the variable it names (local, global or built-in $-variable).
#include "parameters.h"

#include <cstring>

#include "chars.h"
#include "diagnostics.h"
#include "expressions.h"
#include "lexer.h"
#include "symbols.h"
#include "values.h"

namespace {

struct DollarRow {
  const char* name;
  int compare;     // 0: the whole text; else the number of leading characters
  int32_t result;  // the reference, or its base when a number follows
};

// The first matching row wins: the numbered forms are compared after the
// plain names, and $RANDRESET and $RANDSET before $RAND, which begins them.
constexpr DollarRow dollarvariables[] = {
    {"$RETVALUE", 0, E_CONST + D_NORMAL * 256 + D_RETVALUE},
    {"$TIME", 0, E_CONST + D_NORMAL * 256 + D_TIME},
    {"$DEBUG", 0, E_CONST + D_NORMAL * 256 + D_DEBUG},
    {"$LINENO", 0, E_CONST + D_NORMAL * 256 + D_LINENO},
    {"$ERRORS", 0, E_CONST + D_NORMAL * 256 + D_ERRORS},
    {"$TIMER", 0, E_CONST + D_NORMAL * 256 + D_TIMER},
    {"$LASTTIMER", 0, E_CONST + D_NORMAL * 256 + D_LTIMER},
    {"$LASTCYCLES", 0, E_CONST + D_NORMAL * 256 + D_LICYCLES},
    {"$RAND", 0, E_CONST + D_RAND * 256 + 32},
    {"$RANDSET", 0, E_CONST + D_RANDSET * 256 + 32},
    {"$RANDRESET", 0, E_CONST + D_RANDRESET * 256 + 32},
    {"$ARGVALUE", 9, E_CONST + D_ARGVALUE * 256},
    {"$RANDRESET", 10, E_CONST + D_RANDRESET * 256},
    {"$RANDSET", 8, E_CONST + D_RANDSET * 256},
    {"$RAND", 5, E_CONST + D_RAND * 256},
};

constexpr bool everyrowbeginswithdollar() {
  for (const DollarRow& row : dollarvariables) {
    if (row.name[0] != '$') return false;
  }
  return true;
}
// get_dollarvar passes over a text without a leading "$" on the strength of this.
static_assert(everyrowbeginswithdollar(), "every $-variable begins with $");

// The reference of a variable of the given base. An address that the 13
// bits of a reference cannot hold (a frame of exactly 8192 words, or memory
// already reported as overfull) is reported instead of being encoded into
// the base bits.
int32_t variableref(Compiler& c, int32_t base, int32_t address, const std::string& name) {
  if (address < 0 || address > MAXREF) {
    c.out.printf("ERROR: Address %d of variable %s does not fit a reference\n", address,
                 name.c_str());
    disperror(c);
    return base;
  }
  return base + address;
}

// Splits a field into the text before its first "[" and the text between
// each "[" and the next "]", blanks left out.
void splitindex(const std::string& field, std::string& name, std::string& index) {
  name.clear();
  index.clear();
  bool open = false;
  bool nameended = false;
  for (char ch : field) {
    if (ch == ']') open = false;
    if (open && ch != ' ') index.push_back(ch);
    if (ch == '[') {
      open = true;
      nameended = true;
    }
    if (!nameended) name.push_back(ch);
  }
}

int32_t indexvalue(Compiler& c, const std::string& index) {
  int k = findvariable(c, index);
  if (k > 0) {
    return variableref(c, E_STACK, c.localvariables.entries[static_cast<size_t>(k)].symvalue, index);
  }
  if ((k = findglobalvariable(c, index)) > 0) {
    return variableref(c, E_ADDR, c.globalvariables.entries[static_cast<size_t>(k)].symvalue, index);
  }
  int32_t d = get_dollarvar(c, index);
  if (d > 0) return d;
  int32_t value = evaluate(c, index);
  if (value > MAXREF) {
    c.out.printf("ERROR: Max Array index allowed is 8192 \n");
    disperror(c);
  } else if (value < 0) {
    // A negative index would spill into the reference's own bits.
    c.out.printf("ERROR: Negative array index %d\n", value);
    disperror(c);
    value = 0;
  }
  return value;
}

// The reference of a field: a local, then a global variable of its name,
// else the $-variable its whole text names (0 for none).
int32_t lookupref(Compiler& c, const std::string& text, const std::string& name) {
  int k = findvariable(c, name);
  if (k > 0) {
    return variableref(c, E_STACK, c.localvariables.entries[static_cast<size_t>(k)].symvalue, name);
  }
  if ((k = findglobalvariable(c, name)) > 0) {
    return variableref(c, E_ADDR, c.globalvariables.entries[static_cast<size_t>(k)].symvalue, name);
  }
  return get_dollarvar(c, text);
}

}  // namespace

int32_t get_dollarvar(Compiler& c, const std::string& text) {
  const char* t = text.c_str();
  // Every row begins with "$", so a text that does not names none of them
  // and, not being meant as one, is no illegal $-variable either. Most
  // fields are such texts.
  if (t[0] != '$') return 0;
  for (const DollarRow& row : dollarvariables) {
    if (row.compare == 0) {
      if (std::strcmp(t, row.name) == 0) return row.result;
      continue;
    }
    size_t length = static_cast<size_t>(row.compare);
    if (std::strncmp(t, row.name, length) != 0) continue;
    int32_t n = getvalue(c, std::string(t + length));
    if (n < 0 || n > 255) {
      c.out.printf("ERROR: $ Variable number %d out of range 0 to 255 %s\n", n, t);
      disperror(c);
      n = 0;
    }
    return row.result + n;
  }
  c.out.printf("ERROR: Illegal $ Variable %s \n", t);
  disperror(c);
  return 4;
}

int readparameters(Compiler& c, const std::string& statement, int& pos) {
  const char* t = statement.c_str();
  int count = 0;
  whitespace(t, pos);
  while (t[pos] != ';' && t[pos] != '\0') {
    // Each field is read straight into its slot.
    std::string& text = fieldslot(c, count);
    int kind = getfield(t, text, pos);
    if (kind == FIELD_PARENTHESISED) {
      to_ucase(text);
      text = std::to_string(evaluate(c, text));
    }
    ++count;
    if (realterminator(t[pos])) nextcharacter(t, pos);
    whitespace(t, pos);
  }

  c.isvariable.assign(static_cast<size_t>(count), 0);
  std::string name;
  std::string index;
  for (int k = 0; k < count; ++k) {
    const std::string& f = field(c, k);
    int32_t ref = 0;
    if (std::memchr(f.data(), '[', f.size()) == nullptr) {
      // Most fields have no index: the name is the whole field.
      ref = lookupref(c, f, f);
    } else {
      splitindex(f, name, index);
      int32_t indexref = index.empty() ? 0 : indexvalue(c, index);
      ref = lookupref(c, f, name);
      if (!index.empty() && c.st > 0 && ref > 0) {
        ref = static_cast<int32_t>(static_cast<uint32_t>(ref) + static_cast<uint32_t>(E_ARRAY) +
                                   (static_cast<uint32_t>(indexref) << INDEXSHIFT));
      }
    }
    c.isvariable[static_cast<size_t>(k)] = ref;
  }
  return count;
}
