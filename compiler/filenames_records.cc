// Not built yet.
#include "filenames.h"

void insertfilenames(Compiler&) {}
