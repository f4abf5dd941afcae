// Formats console lines and hands them to the stream or the capture buffer.
#include "console.h"

#include <cstdarg>
#include <vector>

void Console::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (size > 0) {
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    write(std::string(buffer.data(), static_cast<size_t>(size)));
  }
  va_end(args);
}

void Console::write(const std::string& s) {
  if (stream_ != nullptr) {
    std::fwrite(s.data(), 1, s.size(), stream_);
  } else {
    text_ += s;
  }
}
