// The parameter list of a statement and variable references.
#pragma once

#include <string>

#include "compiler.h"

// Fills c.params and c.isvariable from the statement; returns the field
// count, keyword included.
int readparameters(Compiler& c, const std::string& statement, int& pos);
int32_t get_dollarvar(Compiler& c, const std::string& text);
