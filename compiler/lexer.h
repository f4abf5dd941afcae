// The lexical layer: comment and layout removal, field ends and separators,
// and reading one field at a text position.
#pragma once

#include <string>

#include "compiler.h"

// Field kinds returned by getfield.
constexpr int FIELD_PLAIN = 0;
constexpr int FIELD_QUOTED = 1;
constexpr int FIELD_PARENTHESISED = 2;

// Upper-cases a text in place.
void to_ucase(std::string& text);
// Cleans a line in place; mode 1 follows block comments in c.commentblk.
void cleanline(Compiler& c, std::string& text, int mode);
// 1 when ch ends an unquoted field, prev being the character before it.
int terminator(char ch, char prev);
// 1 when ch is a separator passed over after a field.
int realterminator(char ch);
// Reads the field at pos of text into destination, however long; returns
// its kind.
int getfield(const char* text, std::string& destination, int& pos);
