// The source-file table, the file-name records appended after reading, and
// the split of each command word's line field between file and line.
#include "filenames.h"

#include "handlers.h"

int storefilename(Compiler& c, const std::string& path) {
  for (int i = 0; i < c.NFilenames; ++i) {
    if (c.filenames[static_cast<size_t>(i)] == path) return i;
  }
  c.filenames.push_back(path);
  return c.NFilenames++;
}

void insertfilenames(Compiler& c) {
  if (c.debug > 1) c.out.printf("  Adding %d Filenames\n", c.NFilenames);
  c.st = 2;
  c.procname = "NULL";
  setfield(c, 1, "FILENAMES");
  // A record that does not fit the command table is reported when it is
  // kept; the records after it are not tried, so a full table is reported
  // once here.
  int kept = c.NCMDS;
  process_label(c, C_LABEL, 1, 1);
  for (int i = 0; i < c.NFilenames && c.NCMDS > kept; ++i) {
    kept = c.NCMDS;
    setfield(c, 1, c.filenames[static_cast<size_t>(i)]);
    process_string(c, C_FILEN, 1, 1);
  }

  // The file index takes the high bits of the 16-bit line field: b bits for
  // the largest b (at most 15) with 2 to the b at most the number of files.
  c.filemult = 0;
  c.maxlineno = 65536;
  for (int i = 1; i <= 15; ++i) {
    if ((1 << i) <= c.NFilenames) c.filemult = c.maxlineno = 1 << (16 - i);
  }
  if (c.debug > 1) c.out.printf("   filemult %d maxline %d\n", c.filemult, c.maxlineno);
}

uint32_t linefield(const Compiler& c, const commandrecord& r) {
  uint32_t field = static_cast<uint32_t>(r.SRCFILE) * static_cast<uint32_t>(c.filemult);
  if (r.SRCLINE < c.maxlineno) field += static_cast<uint32_t>(r.SRCLINE);
  return field;
}
