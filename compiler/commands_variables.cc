// Not built yet.
#include "handlers.h"

void process_int(Compiler&, int, int, int) {}
void process_set(Compiler&, int, int, int) {}
