// The record store: the memory of the command table, of every record's
// texts and words, and of the symbol tables. It hands out slices of large
// blocks that never move, and gives its blocks back all at once when it
// goes, with the Compiler that owns it. A full command table holds 16000
// records, so the room each takes counts, and so do the memory pages they
// touch: records laid one after the other in a few large blocks touch far
// fewer pages than as many separate allocations would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// A text kept by a record: a view of its copy in the record store, which
// makes it. Most records define no label and refer to none, so a text takes
// one pointer in the record and the empty text no storage. Texts hold no
// NUL (a statement ends at its first one), so the copy's NUL marks its end.
class recordtext {
 public:
  recordtext() = default;

  bool empty() const { return text_ == nullptr; }
  const char* c_str() const { return text_ ? text_ : ""; }
  std::string_view view() const { return std::string_view(c_str()); }
  std::string str() const { return std::string(view()); }

  friend bool operator==(const recordtext& a, std::string_view b) { return a.view() == b; }
  friend bool operator!=(const recordtext& a, std::string_view b) { return a.view() != b; }

 private:
  friend class recordstore;
  explicit recordtext(const char* text) : text_(text) {}

  const char* text_ = nullptr;  // NUL-terminated, in the store; none for the empty text
};

std::ostream& operator<<(std::ostream& out, const recordtext& text);

// The words a record emits: a view of them in the record store, which makes
// them, read and written like the elements of a std::vector. The number of
// words lies in the store in front of them, so a view takes one pointer in
// the record.
class recordwords {
 public:
  recordwords() = default;

  size_t size() const { return block_ ? static_cast<uint32_t>(block_[0]) : 0; }
  bool empty() const { return size() == 0; }
  int32_t& operator[](size_t w) { return block_[w + 1]; }
  const int32_t& operator[](size_t w) const { return block_[w + 1]; }

 private:
  friend class recordstore;
  explicit recordwords(int32_t* block) : block_(block) {}

  int32_t* block_ = nullptr;  // the number of words, then the words; none for no words
};

// Slices of large blocks, taken in turn. A slice is never given back on its
// own: the room of a record that is started and then not kept stays unused
// until the store goes, which costs far less than keeping track of it.
class recordstore {
 public:
  recordstore() = default;
  recordstore(const recordstore&) = delete;
  recordstore& operator=(const recordstore&) = delete;
  ~recordstore();

  // A copy of text.
  recordtext text(std::string_view text);
  // count words, each 0.
  recordwords words(size_t count);
  // Room for bytes at align, a power of two no larger than any object
  // needs.
  void* take(size_t bytes, size_t align);

  // The first block is small, so that a small script takes little memory;
  // the others are huge-page blocks, or a multiple of one for a request
  // larger than that.
  static constexpr size_t FIRSTBLOCK = size_t{64} << 10;

 private:
  struct block {
    char* base;
    size_t size;
  };
  std::vector<block> blocks_;  // every block taken, given back by the destructor
  char* base_ = nullptr;       // the block slices come from
  size_t used_ = 0;            // its bytes handed out
  size_t size_ = 0;            // its size
};

// Hands a container its room from a record store: the command table and the
// symbol tables take theirs from the same large blocks as the records'
// texts and words. Room is given back with the whole store, never on its
// own.
template <class T>
class storeallocator {
 public:
  using value_type = T;

  explicit storeallocator(recordstore& store) : store_(&store) {}
  template <class U>
  storeallocator(const storeallocator<U>& other) : store_(other.store_) {}

  T* allocate(size_t n) { return static_cast<T*>(store_->take(n * sizeof(T), alignof(T))); }
  void deallocate(T*, size_t) {}

  friend bool operator==(const storeallocator& a, const storeallocator& b) {
    return a.store_ == b.store_;
  }
  friend bool operator!=(const storeallocator& a, const storeallocator& b) {
    return a.store_ != b.store_;
  }

 private:
  template <class U>
  friend class storeallocator;
  recordstore* store_;
};
