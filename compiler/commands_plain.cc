// Plain commands: statements whose vector words are simply their fields,
// with at most a count word or a default in front.
#include <cstdint>
#include <utility>

#include "diagnostics.h"
#include "handlers.h"

namespace {

// A record of a fixed number of words: words 1 to n from fields 1 to n,
// the words after them up to the expected count left 0.
commandrecord fixedwords(Compiler& c, int code, int expected, int n) {
  commandrecord r = startrecord(c, code, expected + 1);
  for (int k = 1; k <= n; ++k) set_para(c, r, k, k);
  return r;
}

}  // namespace

void process_basecmd(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n != expected) {
    counterror(c, expected, n);
  } else {
    commitrecord(c, fixedwords(c, code, expected, n));
  }
  // These two read registers into a variable, so the field that receives
  // the value must name one; tested whether or not a record was made.
  if (code == C_IORD && fieldvar(c, 1) == 0) {
    c.out.printf("ERROR: IORD command 1st parameter must be variable variable\n");
    disperror(c);
  }
  if (code == C_EXTR && fieldvar(c, 2) == 0) {
    c.out.printf("ERROR: EXTRD command 2nd parameter must be variable variable\n");
    disperror(c);
  }
}

void process_basecmdv(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n > expected) {
    counterror(c, expected, n);
    return;
  }
  commandrecord r = fixedwords(c, code, expected, n);
  // A COMPARE without a mask compares every bit.
  if (code == C_CMP && n == 2) set_paraI(r, 3, -1);
  commitrecord(c, std::move(r));
}

void process_extwrite(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n < expected || n > MAXLISTFIELDS) {
    c.out.printf("ERROR: Unexpected number of parameters Expected >=%d Got %d\n", expected, n);
    disperror(c);
    return;
  }
  commandrecord r;
  if (n == expected) {
    r = startrecord(c, code, 3);
    set_para(c, r, 1, 1);
    set_para(c, r, 2, 2);
  } else {
    // The multiple form carries a count word in front of its fields.
    r = startrecord(c, C_EXTWM, n + 2);
    set_paraI(r, 1, n - 1);
    for (int k = 1; k <= n; ++k) set_para(c, r, k + 1, k);
  }
  commitrecord(c, std::move(r));
}

void process_echo(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n < 1 || n > expected) {
    counterror(c, expected, n);
    return;
  }
  commandrecord r = startrecord(c, code, n + 2);
  set_paraI(r, 1, n);
  for (int k = 1; k <= n; ++k) set_para(c, r, k + 1, k);
  commitrecord(c, std::move(r));
}

namespace {

// The field count each SETUP kind demands, and the name its message gives.
struct SetupKind {
  int32_t kind;
  int fields;
  const char* name;
};

constexpr SetupKind setupkinds[] = {
    {1, 3, "WidthX"},
    {2, 2, "AutoFlush"},
    {3, 2, "XRATE"},
};

}  // namespace

void process_setup(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (fieldvar(c, 1) != 0) {
    c.out.printf("ERROR: setup command must be an integer value \n");
    disperror(c);
  }
  if (n > expected) {
    counterror(c, expected, n);
    return;
  }
  commandrecord r = fixedwords(c, code, expected, n);
  const int32_t kind = vectword(r, 1);
  commitrecord(c, std::move(r));
  for (const SetupKind& s : setupkinds) {
    if (s.kind == kind && s.fields != n) {
      c.out.printf("ERROR: %s Unexpected number of parameters Expected %d Got %d\n", s.name,
                   s.fields, n);
      disperror(c);
    }
  }
}
