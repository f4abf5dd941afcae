// The keyword handlers. Each is given the command line and the position on
// the character that ended the keyword field, reads its operands from there
// and writes its records at once.
#pragma once

#include <cstdint>

#include "converter.h"

// Memory and bus controller.
void process_memreg(Converter& c, const char* line, int& pos, int mode);  // 0 MEM, 1 REG
void process_bcreg(Converter& c, const char* line, int& pos, int reg);
void setbcreg(Converter& c, int reg, int32_t value);
void process_fill(Converter& c, const char* line, int& pos);
void process_text(Converter& c, const char* line, int& pos);
void process_marque(Converter& c, const char* line, int& pos, int rt);
void process_commentline(Converter& c, const char* line, int& pos);

// Remote terminal.
void setrtreg(Converter& c, int reg, int32_t value);
void process_rtreset(Converter& c);
void process_rt(Converter& c, const char* line, int& pos);
void process_rtvword(Converter& c, const char* line, int& pos, int reg);
void process_rtreg(Converter& c, const char* line, int& pos);
void process_rtsa(Converter& c, const char* line, int& pos);
void process_rtsainit(Converter& c);
