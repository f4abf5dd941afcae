// Keeping, reading and printing a record's texts.
#include "recordtext.h"

#include <ostream>

void recordtext::assign(std::string_view text) {
  if (text.empty()) {
    text_.reset();
    return;
  }
  // A new text, even one of the same size: the old one may be the source.
  std::unique_ptr<char[]> copy(new char[text.size() + 1]);
  text.copy(copy.get(), text.size());
  copy[text.size()] = '\0';
  text_ = std::move(copy);
}

std::ostream& operator<<(std::ostream& out, const recordtext& text) { return out << text.view(); }
