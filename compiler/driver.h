// The command line and the run of one compilation.
#pragma once

#include "compiler.h"

// Reads the switches; 1 when all were legal, 0 after any illegal one.
int switchs(Compiler& c, int argc, const char* const* argv);
void printhelp(Compiler& c);
void initialise(Compiler& c);
// The whole run; returns the exit status (2 illegal switch, 1 errors, 0).
int vorlisk_main(Compiler& c, int argc, const char* const* argv);
