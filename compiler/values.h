// Constant values of fields: numbers in every notation and constant names.
#pragma once

#include <string>

#include "compiler.h"

int32_t getvalue(Compiler& c, const std::string& text);
int getwidth(Compiler& c, const std::string& text);
