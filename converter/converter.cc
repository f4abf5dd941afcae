// The console sink and the error report of the converter.
#include "converter.h"

#include <cstdarg>
#include <vector>

namespace {

std::string format_text(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (size <= 0) return std::string();
  std::vector<char> buffer(static_cast<size_t>(size) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<size_t>(size));
}

}  // namespace

void ConsoleSink::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write(format_text(format, args));
  va_end(args);
}

void ConsoleSink::write(const std::string& s) {
  if (stream_ != nullptr) {
    std::fwrite(s.data(), 1, s.size(), stream_);
  } else {
    text_ += s;
  }
}

void printerror(Converter& c, const char* format, ...) {
  va_list args;
  va_start(args, format);
  c.out.write(format_text(format, args));
  va_end(args);
  c.errorprinted = true;
}
