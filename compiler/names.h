// Names that a record stores as its label or fix-up.
#pragma once

#include <string>

#include "compiler.h"

// A label or fix-up name holds at most MAXNAME characters. Reports a longer
// one as an error (the name is kept whole, never cut); true when it fits.
bool checkname(Compiler& c, const std::string& name);
