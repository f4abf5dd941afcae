// Print strings and data tables: the two statement kinds whose records carry
// data rather than bus operations. Neither performs the procedure check, so
// both are accepted inside and outside procedures.
#include <algorithm>
#include <cstdint>
#include <string>

#include "diagnostics.h"
#include "handlers.h"
#include "names.h"

namespace {

constexpr size_t MAXSTRING = 255;

// The number of conversions a string expects: each % counts one, and a %
// followed directly by another takes two away, so a pair %% counts nothing.
int percentcount(const std::string& text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    ++count;
    if (i + 1 < text.size() && text[i + 1] == '%') count -= 2;
  }
  return count;
}

}  // namespace

void process_string(Compiler& c, int code, int expected, int n) {
  if (n <= 0) {
    counterror(c, expected, n);
    return;
  }
  commandrecord& r = current(c);
  for (int k = 2; k <= n; ++k) set_para(c, k, k);

  const std::string& text = c.params[1];
  if (text.size() > MAXSTRING) {
    c.out.printf("ERROR: String too long\n");
    disperror(c);
  }
  // A string beyond the limit keeps its first 255 characters; the error
  // counted above keeps the record out of the vector file in any case.
  size_t length = std::min(text.size(), MAXSTRING);
  int words = std::max<int>(1, static_cast<int>((length + 3) / 4));
  for (int i = 0; i < words; ++i) r.vect[static_cast<size_t>(n + 1 + i)] = 0;
  for (size_t i = 0; i < length; ++i) {
    uint32_t byte = static_cast<unsigned char>(text[i]);
    size_t w = static_cast<size_t>(n + 1) + i / 4;
    uint32_t word = static_cast<uint32_t>(r.vect[w]) | byte << (24 - 8 * (i % 4));
    r.vect[w] = static_cast<int32_t>(word);
  }
  set_paraI(c, 1, static_cast<int32_t>(static_cast<uint32_t>(length) * 65536u +
                                       static_cast<uint32_t>(n - 1)));
  r.CMD = code;
  r.LEN = n + 1 + words;
  ++c.NCMDS;

  if (percentcount(text) != n - 1) {
    c.out.printf("WARNING: No of %% signs does not match supplied parameters\n");
    dispwarning(c);
  }
}

void process_table(Compiler& c, int code, int expected, int n) {
  if (n < 2 || n > 256) {
    counterror_atleast(c, expected, n);
    return;
  }
  commandrecord& r = current(c);
  r.labelname = c.params[1];
  checkname(c, r.labelname);
  r.CMD = code;
  r.LEN = n + 1;
  set_paraI(c, 1, n - 1);
  for (int k = 2; k <= n; ++k) set_para(c, k, k);
  ++c.NCMDS;
}
