// Plain commands: statements whose vector words are simply their fields,
// with at most a count word or a default in front.
#include <cstdint>

#include "diagnostics.h"
#include "handlers.h"

namespace {

// Starts the record of an emitting statement: its code, no variable words
// yet and the number of words it will emit.
void startrecord(Compiler& c, int code, int len) {
  commandrecord& r = current(c);
  r.CMD = code;
  r.PARA = 0;
  r.LEN = len;
}

}  // namespace

void process_basecmd(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n != expected) {
    counterror(c, expected, n);
  } else {
    startrecord(c, code, n + 1);
    for (int k = 1; k <= n; ++k) set_para(c, k, k);
    ++c.NCMDS;
  }
  // These two read registers into a variable, so the field that receives
  // the value must name one; tested whether or not a record was made.
  if (code == C_IORD && c.isvariable[1] == 0) {
    c.out.printf("ERROR: IORD command 1st parameter must be variable variable\n");
    disperror(c);
  }
  if (code == C_EXTR && c.isvariable[2] == 0) {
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
  startrecord(c, code, expected + 1);
  for (int k = 1; k <= n; ++k) set_para(c, k, k);
  for (int k = n + 1; k <= expected; ++k) set_paraI(c, k, 0);
  // A COMPARE without a mask compares every bit.
  if (code == C_CMP && n == 2) set_paraI(c, 3, -1);
  ++c.NCMDS;
}

void process_extwrite(Compiler& c, int, int, int n) {
  procedurecheck(c);
  if (n < 2 || n > 256) {
    c.out.printf("ERROR: Unexpected number of parameters Expected >=2 Got %d\n", n);
    disperror(c);
    return;
  }
  if (n == 2) {
    startrecord(c, C_EXTW, 3);
    set_para(c, 1, 1);
    set_para(c, 2, 2);
  } else {
    // The multiple form carries a count word in front of its fields.
    startrecord(c, C_EXTWM, n + 2);
    set_paraI(c, 1, n - 1);
    for (int k = 1; k <= n; ++k) set_para(c, k + 1, k);
  }
  ++c.NCMDS;
}

void process_echo(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n < 1 || n > expected) {
    counterror(c, expected, n);
    return;
  }
  startrecord(c, code, n + 2);
  set_paraI(c, 1, n);
  for (int k = 1; k <= n; ++k) set_para(c, k + 1, k);
  ++c.NCMDS;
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
  if (c.isvariable[1] != 0) {
    c.out.printf("ERROR: setup command must be an integer value \n");
    disperror(c);
  }
  if (n > expected) {
    counterror(c, expected, n);
    return;
  }
  startrecord(c, code, expected + 1);
  for (int k = 1; k <= n; ++k) set_para(c, k, k);
  for (int k = n + 1; k <= expected; ++k) set_paraI(c, k, 0);
  const int32_t kind = current(c).vect[1];
  ++c.NCMDS;
  for (const SetupKind& s : setupkinds) {
    if (s.kind == kind && s.fields != n) {
      c.out.printf("ERROR: %s Unexpected number of parameters Expected %d Got %d\n", s.name,
                   s.fields, n);
      disperror(c);
    }
  }
}
