// Not built yet.
#include "handlers.h"

void process_procedure(Compiler&, int, int, int) {}
void process_return(Compiler&, int, int, int) {}
void process_call(Compiler&, int, int, int) {}
void process_label(Compiler&, int, int, int) {}
void process_jump(Compiler&, int, int, int) {}
