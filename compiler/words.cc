// A statement's record from start to table: the record start, the setters
// of its words, label and fix-up that every emitting handler uses, and the
// one place that keeps it, and the release of them all. The record store is
// used here and nowhere else.
#include <utility>
#include <vector>

#include "diagnostics.h"
#include "handlers.h"
#include "values.h"

namespace {

// Records the command table has room for before its first growth.
constexpr size_t FIRSTCMDS = 256;

}  // namespace

commandrecord startrecord(Compiler& c, int code, int len) {
  commandrecord r;
  r.cmdtext = c.store.text(c.source.cmdtext);
  r.SRCLINE = c.source.SRCLINE;
  r.SRCFILE = c.source.SRCFILE;
  r.CMD = code;
  r.LEN = len;
  r.vect = c.store.words(static_cast<size_t>(len));
  return r;
}

void set_paraI(commandrecord& r, int word, int32_t value) {
  if (word >= 0 && static_cast<size_t>(word) < r.vect.size()) r.vect[static_cast<size_t>(word)] = value;
}

int32_t set_para(Compiler& c, commandrecord& r, int word, int k) {
  int32_t ref = fieldvar(c, k);
  int32_t value = 0;
  if (ref == 0) {
    value = getvalue(c, field(c, k));
  } else if (word >= 1 && word <= 8) {
    value = ref;
    r.PARA |= 1 << (word - 1);
  } else {
    // No line end: the line report follows on the same output line.
    c.out.printf("ERROR: Only first 8 parameters can refer to a variable ");
    disperror(c);
    return 0;
  }
  set_paraI(r, word, value);
  return value;
}

void set_label(Compiler& c, commandrecord& r, std::string_view label) {
  r.labelname = c.store.text(label);
}

void set_fixup(Compiler& c, commandrecord& r, int word, std::string_view label) {
  r.FIXUP = word;
  r.fixupname = c.store.text(label);
}

bool commitrecord(Compiler& c, commandrecord&& r) {
  if (c.NCMDS >= MAXCMDS) {
    c.out.printf("ERROR: Too many commands (more than %d)\n", MAXCMDS);
    disperror(c);
    return false;
  }
  // Room for a few hundred records at first, and for a full table once
  // they are kept: a small script takes little memory, and a large one moves
  // its first records once (a record is a few words and views of its texts
  // and words, which stay where they are).
  if (c.commands.size() == c.commands.capacity()) {
    c.commands.reserve(c.commands.empty() ? FIRSTCMDS : static_cast<size_t>(MAXCMDS));
  }
  c.commands.push_back(std::move(r));
  c.NCMDS = static_cast<int>(c.commands.size());
  // The next statement starts a record of its own. The text is cleared
  // rather than replaced, so that its room serves the next statement.
  c.source.cmdtext.clear();
  c.source.SRCLINE = 0;
  c.source.SRCFILE = 0;
  return true;
}

void droprecords(Compiler& c) {
  // The records point into the store, so they go first. Swapping with an
  // empty table and moving in an empty store allocate nothing.
  std::vector<commandrecord>().swap(c.commands);
  c.NCMDS = 0;
  c.store = RecordStore();
}
