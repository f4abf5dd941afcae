// Reading script files: joining, cleaning, splitting and dispatching
// every statement through the keyword table.
#pragma once

#include <string>

#include "compiler.h"

// Reads one script file (and, through INCLUDE, the files it names).
void processfile(Compiler& c, const std::string& name);
