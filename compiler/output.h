// The vector file and the C header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler.h"

// Characters of one line of the vector file.
constexpr size_t VECTORLINE = 9;
// Puts one line of the vector file at at: word as eight lower-case
// hexadecimal digits and a line end, VECTORLINE characters.
void putword(char* at, uint32_t word);
void writevectors(Compiler& c, const std::string& filename);
void writecheader(Compiler& c, const std::string& filename);
// Reports, as a counted error, each output that would overwrite a script the
// run read or the other output (a device or a pipe named twice overwrites
// nothing); 1 when the outputs may be written, 0 when not.
int checkoutputs(Compiler& c);
