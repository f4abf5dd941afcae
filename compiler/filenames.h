// The source-file table, the file-name records and the line field.
#pragma once

#include <cstdint>
#include <string>

#include "compiler.h"

// Index of path in c.filenames, adding it when it is new.
int storefilename(Compiler& c, const std::string& path);
// Appends the file-name label and records, and sets filemult and maxlineno.
void insertfilenames(Compiler& c);
// The line field of a record: its file index times filemult, plus its line
// number when that is below maxlineno. Only the low 16 bits reach a vector.
uint32_t linefield(const Compiler& c, const commandrecord& r);
