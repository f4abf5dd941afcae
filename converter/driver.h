// The converter's frame: the command line, the help, and the conversion of
// a command file line by line.
#pragma once

#include "converter.h"

// Runs the whole program and returns its exit status: 1 when an error was
// reported or the output could not be written, else 2 when an argument
// matched no option, else 0.
int tamsvik_main(Converter& c, int argc, const char* const* argv);

// Reads the options into c: 0 when there is none or one matches no option,
// else 1. Reading stops at an argument that matches no option, and at a name
// option with no name after it, which is reported as an error.
int parseoptions(Converter& c, int argc, const char* const* argv);

// Prints the help text.
void printusage(Converter& c);

// Converts the named command file into c.fout. 0 when it cannot be opened
// (a folder cannot) or reading it failed.
int convertfile(Converter& c, const char* name);

// Converts the lines of the open c.fin into c.fout; `name` names it in the
// message of a failed read. 0 when reading failed, 1 otherwise.
int convertlines(Converter& c, const char* name);
