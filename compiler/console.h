// The one sink for console output: stdout in the programs, a string in tests.
#pragma once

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
  void write(const std::string& s);
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::FILE* stream_;
  std::string text_;
};
