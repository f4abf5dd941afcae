// Structured blocks: LOOP, IF/IFNOT/WHILE with ELSE, and CASE with its
// WHEN and DEFAULT branches. Each opening statement pushes an entry on its
// nesting stack, each closing statement pops one, and the records are
// joined by generated labels that the resolution pass turns into addresses.
#include <string>
#include <utility>

#include "diagnostics.h"
#include "expressions.h"
#include "handlers.h"

const char* const loopmismatch = "ERROR: Mismatching number of loop/endloops\n";
const char* const ifmismatch = "ERROR: Mismatching number of if/endifs\n";
const char* const casemismatch = "ERROR: Mismatching number of case/endcases\n";

namespace {

// The case stack is used from entry 1; entry 0 serves a branch that has no
// open CASE, so one entry fewer can be open.
constexpr int MAXCASES = MAXSTACK - 1;

std::string numbered(const char* prefix, int number) {
  return prefix + std::to_string(number);
}

std::string caselabel(int caseno, int branch) {
  return "__caselabel" + std::to_string(caseno) + "_" + std::to_string(branch);
}

// The checks every closing statement starts with: the procedure check, its
// field count, and an open block of its kind to close (depth above 0).
// Reported, with no record, when one fails.
bool canclose(Compiler& c, int expected, int n, int depth, const char* mismatch) {
  procedurecheck(c);
  if (n != expected) {
    counterror(c, expected, n);
    return false;
  }
  if (depth == 0) {
    c.out.printf("%s", mismatch);
    disperror(c);
    return false;
  }
  return true;
}

// Opening one block more than its stack holds is refused like a statement
// with a bad field: reported, and no record, no label, no push.
bool stackfull(Compiler& c, int depth, int capacity, const char* kind) {
  if (depth < capacity) return false;
  c.out.printf("ERROR: Too many nested %s blocks, at most %d can be open\n", kind, capacity);
  disperror(c);
  return true;
}

}  // namespace

void process_loop(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n < 2 || n > 4) {
    counterror(c, expected, n);
    return;
  }
  if (fieldvar(c, 1) == 0) {
    c.out.printf("ERROR: Set/Loop must operate on variable variable\n");
    disperror(c);
    return;
  }
  if (stackfull(c, c.Nloopid, MAXSTACK, "LOOP")) return;
  const std::string label = numbered("__looplabel", c.Nloopids);
  ++c.Nloopids;
  c.loopid[static_cast<size_t>(c.Nloopid)].looplabel = label;
  ++c.Nloopid;

  commandrecord r = startrecord(c, code, 5);
  set_label(c, r, label);
  set_para(c, r, 1, 1);
  if (n == 4) {
    set_para(c, r, 2, 2);
    set_para(c, r, 3, 3);
    set_para(c, r, 4, 4);
  } else if (n == 2) {
    // LOOP v e runs from 1 to e by 1.
    set_paraI(r, 2, 1);
    set_para(c, r, 3, 2);
    set_paraI(r, 4, 1);
  } else {
    set_para(c, r, 2, 2);
    set_para(c, r, 3, 3);
    // The step is known only when both ends are.
    if (fieldvar(c, 2) != 0 || fieldvar(c, 3) != 0) {
      c.out.printf("ERROR: Cant determine loop direction, specify inc/dec value\n ");
      disperror(c);
    }
    set_paraI(r, 4, vectword(r, 3) < vectword(r, 2) ? -1 : 1);
  }
  commitrecord(c, std::move(r));
}

void process_endloop(Compiler& c, int code, int expected, int n) {
  if (!canclose(c, expected, n, c.Nloopid, loopmismatch)) return;
  --c.Nloopid;
  commandrecord r = startrecord(c, code, 2);
  set_fixup(c, r, 1, c.loopid[static_cast<size_t>(c.Nloopid)].looplabel);
  commitrecord(c, std::move(r));
}

void process_if(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  // The long form adds an operator and a second operand to the short one.
  if (n != expected && n != expected + 2) {
    c.out.printf("ERROR: Unexpected number of parameters Expected %d or %d Got %d\n", expected,
                 expected + 2, n);
    disperror(c);
    return;
  }
  if (stackfull(c, c.Nifid, MAXSTACK, "IF/WHILE")) return;
  // The labels take the number of the block's own record, so the labels
  // of two blocks never clash.
  ifentry& e = c.ifid[static_cast<size_t>(c.Nifid)];
  e.iflabel = numbered("__iflabel", c.NCMDS);
  e.elselabel = numbered("__elselabel", c.NCMDS);
  e.endlabel = numbered("__endlabel", c.NCMDS);
  e.elseseen = 0;
  ++c.Nifid;

  commandrecord r = startrecord(c, code, 5);
  set_label(c, r, e.iflabel);
  set_fixup(c, r, 1, e.elselabel);
  set_para(c, r, 2, 1);
  if (n == 1) {
    // IF c tests c != 0.
    set_paraI(r, 3, OP_NEQ);
  } else {
    int length = 0;
    set_paraI(r, 3, to_operator(c, field(c, 2).c_str(), length, 0));
    set_para(c, r, 4, 3);
  }
  commitrecord(c, std::move(r));
}

void process_elseif(Compiler& c, int code, int expected, int n) {
  if (!canclose(c, expected, n, c.Nifid, ifmismatch)) return;
  ifentry& e = c.ifid[static_cast<size_t>(c.Nifid - 1)];
  e.elseseen = 1;
  commandrecord r = startrecord(c, code, 2);
  set_label(c, r, e.elselabel);
  set_fixup(c, r, 1, e.endlabel);
  commitrecord(c, std::move(r));
}

void process_endif(Compiler& c, int code, int expected, int n) {
  if (!canclose(c, expected, n, c.Nifid, ifmismatch)) return;
  --c.Nifid;
  const ifentry& e = c.ifid[static_cast<size_t>(c.Nifid)];
  commandrecord r = startrecord(c, code, 2);
  set_label(c, r, e.elseseen == 1 ? e.endlabel : e.elselabel);
  // ENDWHILE jumps back to its WHILE; ENDIF falls through.
  if (code == C_ENDWHILE) set_fixup(c, r, 1, e.iflabel);
  commitrecord(c, std::move(r));
}

void process_case(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n != expected) {
    counterror(c, expected, n);
    return;
  }
  if (fieldvar(c, 1) == 0) {
    c.out.printf("ERROR: Case must operate on a variable\n");
    disperror(c);
  }
  if (stackfull(c, c.Ncaseid, MAXCASES, "CASE")) return;
  ++c.Ncaseid;
  caseentry& e = c.caseid[static_cast<size_t>(c.Ncaseid)];
  e.whencount = 0;
  e.caseno = c.NCMDS;

  // Only the command word is emitted; word 1, the variable, goes to the
  // branches, which carry it in their word 2.
  commandrecord r = startrecord(c, code, 1);
  e.casevar = set_para(c, r, 1, 1);
  commitrecord(c, std::move(r));
}

void process_when(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (c.Ncaseid == 0) {
    // Goes on with entry 0, which no CASE ever fills.
    c.out.printf("ERROR: No preceding case statement\n");
    disperror(c);
  }
  if (n != expected) {
    counterror(c, expected, n);
    return;
  }
  caseentry& e = c.caseid[static_cast<size_t>(c.Ncaseid)];
  const std::string label = caselabel(e.caseno, e.whencount);
  ++e.whencount;

  commandrecord r = startrecord(c, code, 4);
  set_label(c, r, label);
  set_fixup(c, r, 3, caselabel(e.caseno, e.whencount));
  if (code == C_WHEN) {
    set_para(c, r, 1, 1);
    set_paraI(r, 2, e.casevar);
    r.PARA |= 2;
  }
  commitrecord(c, std::move(r));
}

void process_endcase(Compiler& c, int code, int expected, int n) {
  if (!canclose(c, expected, n, c.Ncaseid, casemismatch)) return;
  const caseentry& e = c.caseid[static_cast<size_t>(c.Ncaseid)];
  commandrecord r = startrecord(c, code, 1);
  set_label(c, r, caselabel(e.caseno, e.whencount));
  --c.Ncaseid;
  commitrecord(c, std::move(r));
}
