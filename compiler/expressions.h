// Operator tokens, the integer power and left-to-right expression evaluation.
#pragma once

#include <string>

#include "compiler.h"

// The OP_ code of the token at the start of text, its length in length;
// 0 when none matches (reported unless quiet).
int to_operator(Compiler& c, const char* text, int& length, int quiet);
int32_t powfunc(int32_t base, int32_t exponent);
int32_t evaluate(Compiler& c, const std::string& text);
