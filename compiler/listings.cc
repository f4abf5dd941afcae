// Not built yet.
#include "listings.h"

void writeglobalconstants(Compiler&, int) {}
void writedebug(Compiler&) {}
void dump(Compiler&) {}
