// Keeping a record's texts and words.
#include "recordparts.h"

#include <algorithm>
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

void recordwords::assign(size_t count, int32_t value) {
  if (count == 0) {
    block_.reset();
    return;
  }
  block_.reset(new int32_t[count + 1]);
  block_[0] = static_cast<int32_t>(static_cast<uint32_t>(count));
  std::fill(&block_[1], &block_[1] + count, value);
}

recordwords& recordwords::operator=(std::initializer_list<int32_t> words) {
  assign(words.size(), 0);
  size_t w = 0;
  for (int32_t word : words) (*this)[w++] = word;
  return *this;
}

void recordwords::copy(const recordwords& other) {
  assign(other.size(), 0);
  for (size_t w = 0; w < other.size(); ++w) (*this)[w] = other[w];
}
