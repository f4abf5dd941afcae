// The keyword table: the vocabulary of the script language, one row a
// keyword with the handler that compiles its statements, and the lookup
// that picks a statement's row. The reader dispatches through it, and the
// handler tests take their rows from it.
#pragma once

#include <string>

#include "compiler.h"

using Handler = void (*)(Compiler& c, int code, int expected, int n);

enum class Match { exact, prefix };

// Rows without a handler are carried out by the reader itself.
constexpr int READER_EXIT = -1;
constexpr int READER_INCLUDE = -2;
constexpr int NO_COUNT_TEST = -1;

struct KeywordRow {
  const char* keyword;
  Match match;
  int length;  // characters compared by a prefix row
  int code;
  Handler handler;
  int expected;
};

constexpr int NKEYWORDS = 104;
extern const KeywordRow keywords[];

// The index in keywords of the first row that matches keyword; -1 when no
// row does. Row 0 is the one the reader compares before the preprocessor
// gate.
int firstrow(const std::string& keyword);
