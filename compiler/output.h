// The vector file and the C header.
#pragma once

#include <string>

#include "compiler.h"

void writevectors(Compiler& c, const std::string& filename);
void writecheader(Compiler& c, const std::string& filename);
