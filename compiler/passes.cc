// Not built yet.
#include "passes.h"

void enumerate(Compiler&) {}
void assign(Compiler&) {}
void checking(Compiler&) {}
