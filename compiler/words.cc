// The record start and the word setters every emitting handler uses.
#include "diagnostics.h"
#include "handlers.h"
#include "values.h"

commandrecord& startrecord(Compiler& c, int code, int len) {
  commandrecord& r = current(c);
  r.CMD = code;
  r.PARA = 0;
  r.LEN = len;
  return r;
}

void set_paraI(Compiler& c, int word, int32_t value) {
  current(c).vect[static_cast<size_t>(word)] = value;
}

void set_para(Compiler& c, int word, int field) {
  commandrecord& r = current(c);
  int32_t ref = c.isvariable[static_cast<size_t>(field)];
  if (ref == 0) {
    r.vect[static_cast<size_t>(word)] = getvalue(c, c.params[static_cast<size_t>(field)]);
  } else if (word >= 1 && word <= 8) {
    r.vect[static_cast<size_t>(word)] = ref;
    r.PARA |= 1 << (word - 1);
  } else {
    // No line end: the line report follows on the same output line.
    c.out.printf("ERROR: Only first 8 parameters can refer to a variable ");
    disperror(c);
  }
}
