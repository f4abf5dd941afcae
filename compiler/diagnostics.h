// Reports: disperror, dispwarning, the procedure check and the count
// messages every statement handler shares.
#pragma once

#include "compiler.h"

// Counts one error and prints "Line %d : %s\n" for the current statement.
void disperror(Compiler& c);
// Counts one warning and prints the same line report.
void dispwarning(Compiler& c);
// The first step of most handlers: reports a statement outside a procedure,
// then sets st to 2 whatever it was.
void procedurecheck(Compiler& c);
// The count messages, each followed by disperror.
// "ERROR: Unexpected number of parameters Expected %d Got %d\n"
void counterror(Compiler& c, int expected, int n);
// "ERROR: Unexpected number of parameters - Expected> %d Got %d\n"
void counterror_atleast(Compiler& c, int expected, int n);
