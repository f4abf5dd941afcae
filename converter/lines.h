// The lexical layer of a command file: significant lines, fields, values,
// the operand step of every handler, and value lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter.h"

// Hands out the next significant line of c.fin in `line`, without its line
// end, comment and trailing blanks but with one closing blank; `pos` is set to
// its first character that is neither blank nor tab. Returns the line's
// length, 0 at the end of the file (the line is then empty).
int nextline(Converter& c, std::string& line, int& pos);

// 1 when `ch` ends a field: with `escape` 1 only a blank does.
int isterminator(char ch, int escape);

// Copies the field at `pos` into `field` and leaves `pos` on the character
// that ended it. Returns the field's length.
int readfield(const char* line, std::string& field, int& pos);

// The value of a field: decimal, hexadecimal or a dotted 1553B command word.
int32_t parsevalue(Converter& c, const char* field);

// The operand step: skip the separator, blanks and tabs, read and parse one field.
int32_t readoperand(Converter& c, const char* line, int& pos);

// Reads values with the operand step until ";" or the end of the line stands
// where a field would begin.
std::vector<int32_t> readvaluelist(Converter& c, const char* line, int& pos);
