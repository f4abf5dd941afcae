// Constants and preprocessor directives: statements that define names or
// steer reading, and emit no command record.
#include <cstdint>

#include "diagnostics.h"
#include "handlers.h"
#include "symbols.h"
#include "values.h"

void process_symbol(Compiler& c, int code, int expected, int n) {
  // #DEFINE may leave out its value, but never its name: without one the
  // name would be whatever an earlier statement left in the field list.
  const bool counted = code == C_HDEF ? (n >= 1 && n <= expected) : n == expected;
  if (!counted) {
    counterror(c, expected, n);
    return;
  }
  if (fieldvar(c, 2) != 0) {
    c.out.printf("ERROR: can't use a variable for a constant\n");
    disperror(c);
  }
  const int32_t value = n < 2 ? 1 : getvalue(c, field(c, 2));
  if (c.st == 0) {
    setglobalconstant(c, field(c, 1), value);
  } else {
    setconstant(c, field(c, 1), value);
  }
}

void process_setpoint(Compiler& c, int, int expected, int n) {
  if (c.st != 0) {
    c.out.printf("ERROR: Command only allows at start of script\n");
    disperror(c);
  }
  if (n > expected || n > MAXMULTIPLIERS) {
    counterror(c, expected, n);
    return;
  }
  for (int k = 1; k <= n; ++k) {
    c.point_multipliers[static_cast<size_t>(k)] = getvalue(c, field(c, k));
  }
}

void process_ccode(Compiler& c, int code, int expected, int n) {
  if (n != expected) {
    counterror(c, expected, n);
    return;
  }
  // Only global constants count: labels are not defined while reading, and
  // locals are not consulted. The skip does not nest; #ENDIF always ends it.
  if (code == C_HIFDEF) {
    if (findglobalconstant(c, field(c, 1)) == 0) c.PREPROCIF = 1;
  } else if (code == C_HIFNDEF) {
    if (findglobalconstant(c, field(c, 1)) != 0) c.PREPROCIF = 1;
  } else {  // #ENDIF
    c.PREPROCIF = 0;
  }
}

void process_comment(Compiler&) {}

void process_ignore(Compiler&) {}
