// Not built yet.
#include "output.h"

void writevectors(Compiler&, const std::string&) {}
void writecheader(Compiler&, const std::string&) {}
