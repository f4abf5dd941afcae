// Formats console lines and hands them to the stream or the capture buffer.
#include "console.h"

#include <vector>

void Console::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
}

void Console::vprintf(const char* format, va_list args) {
  // Most lines fit the small buffer; a longer one is formatted again at its
  // full size, so no line is ever cut.
  char small[256];
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (size <= 0) return;
  std::size_t length = static_cast<std::size_t>(size);
  if (length < sizeof small) {
    write(small, length);
    return;
  }
  std::vector<char> buffer(length + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  write(buffer.data(), length);
}

void Console::write(const char* data, std::size_t size) {
  if (stream_ != nullptr) {
    std::fwrite(data, 1, size, stream_);
  } else {
    text_.append(data, size);
  }
}
