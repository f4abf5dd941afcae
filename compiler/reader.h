// Reading script files: joining, cleaning, splitting and dispatching
// every statement through the keyword table.
#pragma once

#include <cstdio>
#include <string>

#include "compiler.h"

// Reads one script file (and, through INCLUDE, the files it names).
void processfile(Compiler& c, const std::string& name);
// Reads the script open in f, which opened under path: stores the path,
// compiles every statement and reports a read that fails part way.
void readscript(Compiler& c, std::FILE* f, const std::string& path);
