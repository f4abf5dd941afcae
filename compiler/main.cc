// vorlisk: compiles a BFM script into a vector file.
#include <cstdio>
#include <cstring>

#include "console.h"
#include "driver.h"

namespace {

// A console that could not be written is said on standard error, with the
// system's reason, and fails the run whatever it counted.
int consolefailed(int error) {
  std::fprintf(stderr, "ERROR: Cannot write console: %s\n", std::strerror(error));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, so that no file the run opens takes the number of a
  // standard descriptor it was started without.
  if (int error = occupyclosedstandard()) return consolefailed(error);
  Console console;
  Compiler compiler(console);
  int status = vorlisk_main(compiler, argc, argv);
  if (!console.flush()) status = consolefailed(console.failure());
  return status;
}
