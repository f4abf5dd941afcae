// The source-file table.
#include "filenames.h"

int storefilename(Compiler& c, const std::string& path) {
  for (int i = 0; i < c.NFilenames; ++i) {
    if (c.filenames[static_cast<size_t>(i)] == path) return i;
  }
  c.filenames.push_back(path);
  return c.NFilenames++;
}
