// tamsvik: converts a 1553B command file into an Intel HEX file.
#include <cstdio>
#include <cstring>

#include "console.h"
#include "converter.h"
#include "driver.h"

namespace {

// A console that could not be written is said on standard error, with the
// system's reason, and fails the run whatever else happened.
int consolefailed(int error) {
  std::fprintf(stderr, "Error: could not write console: %s\n", std::strerror(error));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, so that no file the run opens takes the number of a
  // standard descriptor it was started without.
  if (int error = occupyclosedstandard()) return consolefailed(error);
  Converter converter;
  int status = tamsvik_main(converter, argc, argv);
  if (!converter.out.flush()) status = consolefailed(converter.out.failure());
  return status;
}
