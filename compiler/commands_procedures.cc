// Procedures, calls, labels and jumps. Every reference to a procedure or a
// label stays a name in the record; the passes turn it into an address once
// the whole script has been read, so calls and jumps may point forward.
#include <string>
#include <utility>

#include "diagnostics.h"
#include "handlers.h"
#include "symbols.h"

namespace {

std::string calllabel(const std::string& name) { return "__call_" + name; }

std::string labellabel(const Compiler& c, const std::string& name) {
  return "__label_" + c.procname + "_" + name;
}

}  // namespace

void process_procedure(Compiler& c, int code, int expected, int n) {
  if (c.st != 0) {
    c.out.printf("ERROR: Command not allowed inside a procedure\n");
    disperror(c);
  }
  c.st = 1;
  if (n >= expected) {
    counterror(c, expected, n);
    return;
  }
  if (n < 1) {
    // Without a name the statement would take a stale field of an earlier
    // statement as its name.
    counterror(c, 1, n);
    return;
  }
  commandrecord r = startrecord(c, code, 0);
  r.NPARAMS = n;
  set_label(c, r, calllabel(field(c, 1)));
  commitrecord(c, std::move(r));
  for (int k = 2; k <= n; ++k) createvariable(c, field(c, k), 1);
  c.procname = field(c, 1);
}

void process_return(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n > 2) {
    counterror(c, expected, n);
    return;
  }
  // RETURN v hands a value back in a word of its own.
  commandrecord r = n == 1 ? startrecord(c, C_RETV, 3) : startrecord(c, code, 2);
  set_paraI(r, 1, c.Nextlocalvariables);
  if (n == 1) set_para(c, r, 2, 1);
  commitrecord(c, std::move(r));

  cleartable(c.localconstants);
  cleartable(c.localvariables);
  c.Nextlocalvariables = 0;

  // The stacks are not reset: a block left open is reported again at every
  // later RETURN until a closing statement of its kind pops it.
  if (c.Nloopid > 0) {
    c.out.printf("%s", loopmismatch);
    disperror(c);
  }
  if (c.Nifid > 0) {
    c.out.printf("%s", ifmismatch);
    disperror(c);
  }
  if (c.Ncaseid > 0) {
    c.out.printf("%s", casemismatch);
    disperror(c);
  }
  c.st = 0;
}

void process_call(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n < 1 || n > MAXLISTFIELDS) {
    counterror_atleast(c, expected, n);
    return;
  }
  // A call with arguments carries their count and the arguments behind the
  // procedure's address.
  commandrecord r = n == 1 ? startrecord(c, code, 2) : startrecord(c, code + 1, n + 2);
  set_fixup(c, r, 1, calllabel(field(c, 1)));
  r.NPARAMS = n;
  if (n > 1) {
    set_paraI(r, 2, n - 1);
    for (int k = 2; k <= n; ++k) set_para(c, r, k + 1, k);
  }
  commitrecord(c, std::move(r));
}

void process_label(Compiler& c, int code, int expected, int n) {
  // LABEL keeps st as it is, so INT may still follow a LABEL that stands
  // right after PROCEDURE.
  if (c.st == 0) {
    c.out.printf("ERROR: Command not allowed outside a procedure\n");
    disperror(c);
  }
  if (n != expected) {
    counterror(c, expected, n);
    return;
  }
  commandrecord r = startrecord(c, code, 0);
  set_label(c, r, labellabel(c, field(c, 1)));
  commitrecord(c, std::move(r));
}

void process_jump(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n != expected) {
    counterror(c, expected, n);
    return;
  }
  commandrecord r = startrecord(c, code, n + 1);
  set_fixup(c, r, 1, labellabel(c, field(c, 1)));
  for (int k = 2; k <= n; ++k) set_para(c, r, k, k);
  commitrecord(c, std::move(r));
}
