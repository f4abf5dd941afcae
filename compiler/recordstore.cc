// Slices of the record store and the blocks they come from.
#include "recordstore.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>

#include "largeblocks.h"

std::ostream& operator<<(std::ostream& out, const recordtext& text) { return out << text.view(); }

recordstore::~recordstore() {
  for (const block& b : blocks_) giveblock(b.base, b.size);
}

void* recordstore::take(size_t bytes, size_t align) {
  if (bytes == 0) bytes = 1;  // every slice its own address
  size_t at = (used_ + align - 1) & ~(align - 1);
  if (at <= size_ && bytes <= size_ - at) {
    used_ = at + bytes;
    return base_ + at;
  }
  // A new block: a block's start is aligned for any object, so the slice
  // takes its first bytes.
  size_t size = blocks_.empty() ? FIRSTBLOCK : HUGEBLOCK;
  if (bytes > size) {
    if (bytes > SIZE_MAX / 2) throw std::bad_alloc();
    size = (bytes + HUGEBLOCK - 1) / HUGEBLOCK * HUGEBLOCK;
  }
  blocks_.reserve(blocks_.size() + 1);  // no block lost if this throws
  char* base = static_cast<char*>(takeblock(size));
  blocks_.push_back(block{base, size});
  // The store goes on from whichever block has more room left: a request
  // that took most of a new block leaves the old one in use.
  if (size - bytes >= size_ - used_) {
    base_ = base;
    used_ = bytes;
    size_ = size;
  }
  return base;
}

recordtext recordstore::text(std::string_view text) {
  if (text.empty()) return recordtext();
  char* copy = static_cast<char*>(take(text.size() + 1, 1));
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return recordtext(copy);
}

recordwords recordstore::words(size_t count) {
  if (count == 0) return recordwords();
  int32_t* block = static_cast<int32_t*>(take((count + 1) * sizeof(int32_t), alignof(int32_t)));
  block[0] = static_cast<int32_t>(static_cast<uint32_t>(count));
  std::memset(block + 1, 0, count * sizeof(int32_t));
  return recordwords(block);
}
