// Slices of the record store and the blocks they come from.
#include "recordstore.h"

#include <cstring>
#include <ostream>

namespace {

// Big enough that a large script takes a few dozen blocks, small enough
// that a small script takes little memory.
constexpr size_t BLOCK = size_t{64} << 10;

}  // namespace

std::ostream& operator<<(std::ostream& out, const RecordText& text) { return out << text.view(); }

void* RecordStore::take(size_t bytes, size_t align) {
  size_t at = (used_ + align - 1) & ~(align - 1);
  if (at <= size_ && bytes <= size_ - at) {
    used_ = at + bytes;
    return base_ + at;
  }
  // A new block, aligned for any object, whose first bytes the slice takes;
  // a request larger than a block gets a block of its own size.
  size_t size = bytes > BLOCK ? bytes : BLOCK;
  blocks_.reserve(blocks_.size() + 1);  // no block lost if this throws
  blocks_.emplace_back(new char[size]);
  char* base = blocks_.back().get();
  // The store goes on from whichever block has more room left: a request
  // that took most of a new block leaves the old one in use.
  if (size - bytes >= size_ - used_) {
    base_ = base;
    used_ = bytes;
    size_ = size;
  }
  return base;
}

RecordText RecordStore::text(std::string_view text) {
  if (text.empty()) return RecordText();
  char* copy = static_cast<char*>(take(text.size() + 1, 1));
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return RecordText(copy);
}

RecordWords RecordStore::words(size_t count) {
  if (count == 0) return RecordWords();
  int32_t* block = static_cast<int32_t*>(take((count + 1) * sizeof(int32_t), alignof(int32_t)));
  block[0] = static_cast<int32_t>(static_cast<uint32_t>(count));
  std::memset(block + 1, 0, count * sizeof(int32_t));
  return RecordWords(block);
}
