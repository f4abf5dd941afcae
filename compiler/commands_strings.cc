// Print strings and data tables: the two statement kinds whose records carry
// data rather than bus operations. Neither performs the procedure check, so
// both are accepted inside and outside procedures.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "diagnostics.h"
#include "handlers.h"

namespace {

constexpr size_t MAXSTRING = 255;
// Word 1 of a string record: the length in the upper half, the number of
// parameters in the lower.
constexpr int LENGTHSHIFT = 16;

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
  // A print string beyond the limit keeps its first 255 characters; the
  // error counted for it keeps the record out of the vector file in any
  // case. A file's path is stored whole: a path is valid however deep its
  // folder, and the length half of word 1 holds far more than any path.
  const std::string& text = field(c, 1);
  const bool toolong = code != C_FILEN && text.size() > MAXSTRING;
  const size_t length = toolong ? MAXSTRING : text.size();
  const int words = std::max<int>(1, static_cast<int>((length + 3) / 4));
  commandrecord r = startrecord(c, code, n + 1 + words);
  for (int k = 2; k <= n; ++k) set_para(c, r, k, k);

  if (toolong) {
    c.out.printf("ERROR: String too long\n");
    disperror(c);
  }
  // Four characters a word, the first in the top byte; the last word is
  // filled up with zero bytes.
  for (int i = 0; i < words; ++i) {
    uint32_t word = 0;
    for (size_t j = 0; j < 4; ++j) {
      size_t at = static_cast<size_t>(i) * 4 + j;
      uint32_t byte = at < length ? static_cast<unsigned char>(text[at]) : 0u;
      word |= byte << (24 - 8 * j);
    }
    set_paraI(r, n + 1 + i, static_cast<int32_t>(word));
  }
  set_paraI(r, 1, static_cast<int32_t>((static_cast<uint32_t>(length) << LENGTHSHIFT) +
                                       static_cast<uint32_t>(n - 1)));
  commitrecord(c, std::move(r));

  if (percentcount(text) != n - 1) {
    c.out.printf("WARNING: No of %% signs does not match supplied parameters\n");
    dispwarning(c);
  }
}

void process_table(Compiler& c, int code, int expected, int n) {
  if (n < 2 || n > MAXLISTFIELDS) {
    counterror_atleast(c, expected, n);
    return;
  }
  commandrecord r = startrecord(c, code, n + 1);
  set_label(c, r, field(c, 1));
  set_paraI(r, 1, n - 1);
  for (int k = 2; k <= n; ++k) set_para(c, r, k, k);
  commitrecord(c, std::move(r));
}
