// The parts of a command record kept in storage of their own size: its
// texts (the statement, the label it defines, the label it refers to) and
// its words. A full command table holds 16000 records, so the room each
// takes in the table counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

// A text kept by a record, in storage of its own size. Most records define
// no label and refer to none, so a std::string's inline room in each of
// three members would make every record twice the size it needs. Texts hold
// no NUL: a statement ends at its first one.
class recordtext {
 public:
  recordtext() = default;
  recordtext(const recordtext& other) { assign(other.view()); }
  recordtext(recordtext&&) noexcept = default;
  recordtext& operator=(const recordtext& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  recordtext& operator=(recordtext&&) noexcept = default;
  recordtext& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  bool empty() const { return text_ == nullptr; }
  const char* c_str() const { return text_ ? text_.get() : ""; }
  std::string_view view() const { return std::string_view(c_str()); }
  std::string str() const { return std::string(view()); }

  friend bool operator==(const recordtext& a, std::string_view b) { return a.view() == b; }
  friend bool operator!=(const recordtext& a, std::string_view b) { return a.view() != b; }

 private:
  void assign(std::string_view text);

  std::unique_ptr<char[]> text_;  // NUL-terminated; none for the empty text
};

std::ostream& operator<<(std::ostream& out, const recordtext& text);

// The words a record emits, in storage of their own number, read and written
// like the elements of a std::vector. Most statements emit two to seven
// words; a std::vector's three pointers would take the room of six of them.
class recordwords {
 public:
  recordwords() = default;
  recordwords(const recordwords& other) { copy(other); }
  recordwords(recordwords&&) noexcept = default;
  recordwords& operator=(const recordwords& other) {
    if (this != &other) copy(other);
    return *this;
  }
  recordwords& operator=(recordwords&&) noexcept = default;
  recordwords& operator=(std::initializer_list<int32_t> words);

  // Makes count words, each of value.
  void assign(size_t count, int32_t value);

  size_t size() const { return block_ ? static_cast<uint32_t>(block_[0]) : 0; }
  bool empty() const { return size() == 0; }
  int32_t& operator[](size_t w) { return block_[w + 1]; }
  const int32_t& operator[](size_t w) const { return block_[w + 1]; }

 private:
  void copy(const recordwords& other);

  // The number of words, then the words; none for no words.
  std::unique_ptr<int32_t[]> block_;
};
