// The resolution passes run after reading: addresses, command words and
// fix-ups, and the parameter counts of calls.
#pragma once

#include "compiler.h"

void enumerate(Compiler& c);
void assign(Compiler& c);
void checking(Compiler& c);
