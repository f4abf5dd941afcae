// The error report of the converter.
#include "converter.h"

#include <cstdarg>

void printerror(Converter& c, const char* format, ...) {
  va_list args;
  va_start(args, format);
  c.out.vprintf(format, args);
  va_end(args);
  c.errorprinted = true;
}
