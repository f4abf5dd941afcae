// vorlisk: compiles a BFM script into a vector file.
#include "console.h"
#include "driver.h"

int main(int argc, char** argv) {
  Console console;
  Compiler compiler(console);
  return vorlisk_main(compiler, argc, argv);
}
