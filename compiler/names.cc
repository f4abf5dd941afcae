// Length check of stored label and fix-up names.
#include "names.h"

#include "diagnostics.h"

bool checkname(Compiler& c, const std::string& name) {
  if (name.size() <= static_cast<size_t>(MAXNAME)) return true;
  c.out.printf("ERROR: Name longer than %d characters %s\n", MAXNAME, name.c_str());
  disperror(c);
  return false;
}
