// vorlisk: compiles a BFM script into a vector file.
#include "console.h"
#include "driver.h"

int main(int argc, char** argv) {
  static Console console;
  // The system takes the compiler's memory back at exit all at once;
  // freeing the records, symbols and texts of a large script one by one
  // first would only lengthen the run. The compiler stays reachable through
  // this static, so leak checkers do not count it.
  static Compiler* const compiler = new Compiler(console);
  return vorlisk_main(*compiler, argc, argv);
}
