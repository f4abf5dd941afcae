// Not built yet.
#include "handlers.h"

void process_loop(Compiler&, int, int, int) {}
void process_endloop(Compiler&, int, int, int) {}
void process_if(Compiler&, int, int, int) {}
void process_elseif(Compiler&, int, int, int) {}
void process_endif(Compiler&, int, int, int) {}
void process_case(Compiler&, int, int, int) {}
void process_when(Compiler&, int, int, int) {}
void process_endcase(Compiler&, int, int, int) {}
