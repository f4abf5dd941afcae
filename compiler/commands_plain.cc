// Not built yet.
#include "handlers.h"

void process_basecmd(Compiler&, int, int, int) {}
void process_basecmdv(Compiler&, int, int, int) {}
void process_extwrite(Compiler&, int, int, int) {}
void process_echo(Compiler&, int, int, int) {}
void process_setup(Compiler&, int, int, int) {}
