// The one sink for console output of both programs: stdout in the programs,
// a string in tests.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

#if defined(__GNUC__) || defined(__clang__)
#define CONSOLE_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define CONSOLE_PRINTF(fmt, args)
#endif

class Console {
 public:
  // Writes to the stream given (stdout by default).
  explicit Console(std::FILE* stream = stdout) : stream_(stream) {}
  // A console that keeps everything in text() instead of writing it out.
  static Console capturing() { return Console(nullptr); }

  void printf(const char* format, ...) CONSOLE_PRINTF(2, 3);
  // The same with the arguments already gathered, for report helpers that
  // take a format of their own.
  void vprintf(const char* format, va_list args);
  void write(const char* data, std::size_t size);
  void write(const std::string& s) { write(s.data(), s.size()); }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::FILE* stream_;
  std::string text_;
};
