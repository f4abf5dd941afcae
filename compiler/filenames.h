// The source-file table, the file-name records and the line field.
#pragma once

#include <string>

#include "compiler.h"

// Index of path in c.filenames, adding it when it is new.
int storefilename(Compiler& c, const std::string& path);
// Appends the file-name label and records, and sets filemult and maxlineno.
void insertfilenames(Compiler& c);
