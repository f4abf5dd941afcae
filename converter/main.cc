// tamsvik: converts a 1553B command file into an Intel HEX file.
#include "converter.h"
#include "driver.h"

int main(int argc, char** argv) {
  Converter converter;
  return tamsvik_main(converter, argc, argv);
}
