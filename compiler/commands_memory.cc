// Not built yet.
#include "handlers.h"

void process_mem(Compiler&, int, int, int) {}
void process_memv(Compiler&, int, int, int) {}
void process_memt(Compiler&, int, int, int) {}
void process_iotest(Compiler&, int, int, int) {}
