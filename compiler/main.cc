// vorlisk: compiles a BFM script into a vector file.
#include <memory>

#include "console.h"
#include "driver.h"

int main(int argc, char** argv) {
  Console console;
  auto compiler = std::make_unique<Compiler>(console);
  return vorlisk_main(*compiler, argc, argv);
}
