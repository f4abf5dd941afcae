// Not built yet.
#include "handlers.h"

void process_string(Compiler&, int, int, int) {}
void process_table(Compiler&, int, int, int) {}
