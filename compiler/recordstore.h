// The record store: a bump store for the texts and words of records. It
// hands out slices of blocks taken from operator new and gives every block
// back at once when it goes. A large script keeps thousands of short texts
// and word lists that live as long as the compiler, so one allocation per
// block instead of one per text saves time and room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A text kept by a record: a view of its copy in the record store, which
// makes it. Most records define no label and refer to none, so a text takes
// one pointer in the record and the empty text no storage. Texts hold no
// NUL (a statement ends at its first one), so the copy's NUL marks its end.
class RecordText {
 public:
  RecordText() = default;

  bool empty() const { return text_ == nullptr; }
  const char* c_str() const { return text_ ? text_ : ""; }
  std::string_view view() const { return std::string_view(c_str()); }
  std::string str() const { return std::string(view()); }

  friend bool operator==(const RecordText& a, std::string_view b) { return a.view() == b; }
  friend bool operator!=(const RecordText& a, std::string_view b) { return a.view() != b; }

 private:
  friend class RecordStore;
  explicit RecordText(const char* text) : text_(text) {}

  const char* text_ = nullptr;  // NUL-terminated, in the store; none for the empty text
};

std::ostream& operator<<(std::ostream& out, const RecordText& text);

// The words a record emits: a view of them in the record store, which makes
// them, read and written like the elements of a std::vector. The number of
// words lies in the store in front of them, so a view takes one pointer in
// the record.
class RecordWords {
 public:
  RecordWords() = default;

  size_t size() const { return block_ ? static_cast<uint32_t>(block_[0]) : 0; }
  bool empty() const { return size() == 0; }
  int32_t& operator[](size_t w) { return block_[w + 1]; }
  const int32_t& operator[](size_t w) const { return block_[w + 1]; }

 private:
  friend class RecordStore;
  explicit RecordWords(int32_t* block) : block_(block) {}

  int32_t* block_ = nullptr;  // the number of words, then the words; none for no words
};

// Slices of blocks, taken in turn. A slice is never given back on its own:
// the room of a record that is started and then not kept stays unused until
// the store goes, which costs far less than keeping track of it.
class RecordStore {
 public:
  // A copy of text.
  RecordText text(std::string_view text);
  // count words, each 0.
  RecordWords words(size_t count);

 private:
  // Room for bytes (at least one: the empty text and no words take no
  // slice) at align, a power of two no larger than operator new aligns a
  // block to.
  void* take(size_t bytes, size_t align);

  std::vector<std::unique_ptr<char[]>> blocks_;  // every block taken
  char* base_ = nullptr;                         // the block slices come from
  size_t used_ = 0;                              // its bytes handed out
  size_t size_ = 0;                              // its size
};
