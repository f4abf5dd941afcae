// Console listings: symbol tables, the internal database and DUMP.
#pragma once

#include "compiler.h"

void writeglobalconstants(Compiler& c, int mode);
void writedebug(Compiler& c);
void dump(Compiler& c);
