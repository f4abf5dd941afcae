// Error and warning reports and the procedure check.
#include "diagnostics.h"

void disperror(Compiler& c) {
  ++c.ERRCNT;
  // Follows the message the caller has just printed, naming the current statement's line and text.
  c.out.printf("Line %d : %s\n", c.lineno, c.ipline.c_str());
}

void dispwarning(Compiler& c) {
  ++c.WARNCNT;
  c.out.printf("Line %d : %s\n", c.lineno, c.ipline.c_str());
}

// Reports use outside a procedure but carries on, and then sets st to 2 in every case, which ends
// the place where INT may still declare locals, since INT rejects st above 1.
void procedurecheck(Compiler& c) {
  if (c.st == 0) {
    c.out.printf("ERROR: Command not allowed outside a procedure\n");
    disperror(c);
  }
  c.st = 2;
}

void counterror(Compiler& c, int expected, int n) {
  c.out.printf("ERROR: Unexpected number of parameters Expected %d Got %d\n", expected, n);
  disperror(c);
}

void counterror_atleast(Compiler& c, int expected, int n) {
  c.out.printf("ERROR: Unexpected number of parameters - Expected> %d Got %d\n", expected, n);
  disperror(c);
}
