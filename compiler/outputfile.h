// How an output reaches the path the user named.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "compiler.h"

// Puts the whole text of an output into an open file; true when all of it
// went. It may be called a second time, on a fresh file, and then puts the
// same text.
using OutputText = std::function<bool(std::FILE*)>;

// Writes an output to path, following its symbolic links to the file they
// reach: a new file, or a regular file of one name, is replaced by a
// complete new file; anything else (a device, a pipe, a file of several
// names, a file whose folder takes no new file) is written where it stands
// and stays what it is. False when the output could not be written; a
// regular file there then holds what it held before.
bool writeoutput(const Compiler& c, const std::string& path, const OutputText& write);
