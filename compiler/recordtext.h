// The texts a command record keeps: its statement, the label it defines and
// the label it refers to.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

// A text kept by a record, in storage of its own size. A full command table
// holds 16000 records, most of which define no label and refer to none, so
// a std::string's inline room in each of three members would make every
// record twice the size it needs. Texts hold no NUL: a statement ends at its
// first one.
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
