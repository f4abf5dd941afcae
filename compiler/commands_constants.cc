// Not built yet.
#include "handlers.h"

void process_symbol(Compiler&, int, int, int) {}
void process_setpoint(Compiler&, int, int, int) {}
void process_ccode(Compiler&, int, int, int) {}
void process_comment(Compiler&) {}
void process_ignore(Compiler&) {}
