// INT declares variables; SET assigns to one, as a copy or as a list of
// operands and operators that the bus functional model works out.
#include <cstdint>
#include <string>
#include <utility>

#include "diagnostics.h"
#include "expressions.h"
#include "handlers.h"
#include "symbols.h"

void process_set(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n < expected) {
    counterror(c, expected, n);
    return;
  }
  if (fieldvar(c, 1) == 0) {
    c.out.printf("ERROR: Set must operate on a variable\n");
    disperror(c);
    return;
  }
  if (n == 2) {
    commandrecord r = startrecord(c, code, 3);
    set_para(c, r, 1, 1);
    set_para(c, r, 2, 2);
    commitrecord(c, std::move(r));
    return;
  }
  if (n == 3) {
    c.out.printf("ERROR: Set incorrect parameters\n");
    disperror(c);
    return;
  }
  commandrecord r = startrecord(c, C_CALC, n + 2);
  set_paraI(r, 2, n - 1);
  set_para(c, r, 1, 1);
  for (int k = 2; k <= n; k += 2) set_para(c, r, k + 1, k);
  for (int k = 3; k <= n; k += 2) {
    int length = 0;
    set_paraI(r, k + 1, to_operator(c, field(c, k).c_str(), length, 0));
  }
  commitrecord(c, std::move(r));
  if (n % 2 == 1) {
    // The list ends with an operator that has no operand behind it.
    c.out.printf("ERROR: Incorrect Number of parameters\n");
    disperror(c);
  }
}

namespace {

// A declaration field NAME or NAME[size]: the name before the first '[',
// and every character that stands inside brackets as the size text.
void splitdeclaration(const std::string& field, std::string& name, std::string& size) {
  name.clear();
  size.clear();
  bool named = false;
  bool inside = false;
  for (char ch : field) {
    if (inside) {
      if (ch == ']') {
        inside = false;
      } else {
        size += ch;
      }
    } else if (ch == '[') {
      inside = true;
      named = true;
    } else if (!named) {
      name += ch;
    }
  }
}

}  // namespace

void process_int(Compiler& c, int code, int expected, int n) {
  // Locals can only be declared before the body's first statement, which
  // moves st from 1 to 2; INT itself never changes st.
  if (c.st > 1) {
    c.out.printf("ERROR: Command only allowed immediatly before or after procedure statement\n");
    disperror(c);
  }
  if (n > expected) {
    counterror(c, expected, n);
    return;
  }
  // Outside a procedure the record only holds its place: globals need no
  // run-time frame.
  commandrecord r = startrecord(c, code, c.st == 0 ? 0 : 2);

  uint32_t total = 0;
  std::string name;
  std::string sizetext;
  for (int k = 1; k <= n; ++k) {
    splitdeclaration(field(c, k), name, sizetext);
    int32_t size = 1;
    if (!sizetext.empty()) {
      size = evaluate(c, sizetext);
      if (size < 1 || size > MAXREF) {
        c.out.printf("ERROR: Maximum Array Size is 8192 Got %d\n", size);
        disperror(c);
      }
    }
    if (c.st == 0) {
      createglobalvariable(c, name, size);
    } else if (c.st == 1) {
      createvariable(c, name, size);
    }
    total += static_cast<uint32_t>(size);
  }
  set_paraI(r, 1, static_cast<int32_t>(total));
  commitrecord(c, std::move(r));
}
