// Reading script files: opening, joining continued lines, the two
// cleanings, splitting into fields and dispatching each statement by its
// keyword to the handler that compiles it.
#include "reader.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "diagnostics.h"
#include "filekind.h"
#include "filenames.h"
#include "handlers.h"
#include "keywords.h"
#include "lexer.h"
#include "parameters.h"
#include "samefile.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads a script file a block at a time and hands it out one physical line
// at a time. A script is read whole, so a block read saves the cost of a
// call a character.
class LineReader {
 public:
  explicit LineReader(std::FILE* f) : f_(f) {}

  // Reads one physical line without its LF, however long; false at the end
  // of the file when nothing was read, and after a read error, which drops
  // the line cut short by it. The file is opened in binary mode, so a CR
  // before the LF stays in the line on every platform, and cleanline
  // removes it.
  bool readline(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
      if (at_ == size_ && !refill()) return any && !failed_;
      const char* start = buffer_ + at_;
      const void* lf = std::memchr(start, '\n', size_ - at_);
      size_t length = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - start)
                                    : size_ - at_;
      line.append(start, length);
      any = true;
      at_ += length;
      if (lf != nullptr) {
        ++at_;
        return true;
      }
    }
  }

 private:
  // Reads the next block; false at the end of the file or after an error.
  bool refill() {
    if (failed_ || std::feof(f_) != 0) return false;
    size_ = std::fread(buffer_, 1, sizeof buffer_, f_);
    at_ = 0;
    if (std::ferror(f_) != 0) failed_ = true;
    return size_ > 0;
  }

  std::FILE* f_;
  char buffer_[16384];
  size_t size_ = 0;
  size_t at_ = 0;
  bool failed_ = false;
};

// Opens a script for reading; a folder is no script.
File openscript(const std::string& path) { return File(openinput(path, "rb")); }

// True when the file at path is open already, under that path or another.
bool isopen(const Compiler& c, const std::string& path) {
  for (const std::string& open : c.openfiles) {
    if (samefile(open, path)) return true;
  }
  return false;
}

// Refuses an INCLUDE that would go deeper than the bound.
void toodeep(Compiler& c, const std::string& name) {
  c.out.printf("ERROR: Include files nested more than %d deep %s\n", MAXINCLUDEDEPTH, name.c_str());
  disperror(c);
  c.includetoodeep = true;
}

// INCLUDE names one file: the count of its row in the keyword table.
void include(Compiler& c, int expected, int n) {
  if (n != expected) {
    c.out.printf("Error: Incorrect parameters - Include command \n");
    disperror(c);
    return;
  }
  std::string name = field(c, 1);
  if (c.debug >= 1) c.out.printf(" Including file %s\n", name.c_str());
  int savedline = c.lineno;
  int savedfile = c.filenameno;
  processfile(c, name);
  c.lineno = savedline;
  c.filenameno = savedfile;
}

// Carries out one statement whose fields are in the parameter list; sets
// endflag for EXITCOMPILER.
void dispatch(Compiler& c, int n, bool& endflag) {
  const std::string& keyword = field(c, 0);
  int first = firstrow(keyword);
  if (first == 0) {
    keywords[0].handler(c, keywords[0].code, keywords[0].expected, n);
    return;
  }
  if (c.PREPROCIF == 1) {
    process_ignore(c);
    return;
  }
  if (first < 0) {
    c.out.printf("Error: Unknown Command %s\n", keyword.c_str());
    disperror(c);
    return;
  }
  const KeywordRow& row = keywords[first];
  if (row.handler != nullptr) {
    row.handler(c, row.code, row.expected, n);
  } else if (row.code == READER_EXIT) {
    endflag = true;
  } else {
    include(c, row.expected, n);
  }
}

void readstatements(Compiler& c, std::FILE* f) {
  auto reader = std::make_unique<LineReader>(f);
  bool endflag = false;
  std::string line;
  std::string statement;
  while (!endflag) {
    statement.clear();
    bool eof = false;
    bool continued = true;
    while (continued) {
      if (!reader->readline(line)) {
        eof = true;
        break;
      }
      cleanline(c, line, 1);
      // Wraps rather than overflows in a file of more than 2^31 lines.
      c.lineno = static_cast<int>(static_cast<uint32_t>(c.lineno) + 1u);
      size_t size = line.size();
      continued = size >= 2 && line[size - 2] == '\\';
      if (continued) line[size - 2] = ' ';
      statement += line;
    }
    cleanline(c, statement, 0);
    if (c.debug >= 2) c.out.printf("IP: %s\n", statement.c_str());
    if (eof) break;

    if (statement.empty() || statement[0] == '0') continue;
    c.ipline = statement;
    // Positions in a text are ints, as everywhere in the lexer; a statement
    // longer than they reach (over 2 GB) is refused rather than overrun.
    if (statement.size() >= static_cast<size_t>(INT_MAX)) {
      c.out.printf("ERROR: Statement longer than %d characters\n", INT_MAX - 1);
      disperror(c);
      continue;
    }

    int pos = 0;
    int count = readparameters(c, statement, pos);
    if (c.debug >= 5) {
      c.out.printf("\nLineno=%d: Paras=%d", c.lineno, count);
      for (int j = 0; j < count; ++j) {
        c.out.printf("  %d:%s (isvariable %d)\n", j, field(c, j).c_str(), fieldvar(c, j));
      }
      c.out.printf("\n");
    }
    if (count == 0) continue;

    c.source.cmdtext = statement;
    c.source.SRCLINE = c.lineno;
    c.source.SRCFILE = c.filenameno;

    dispatch(c, count - 1, endflag);
  }
}

}  // namespace

void processfile(Compiler& c, const std::string& name) {
  if (static_cast<int>(c.openfiles.size()) > MAXINCLUDEDEPTH) {
    toodeep(c, name);
    return;
  }
  std::string path = name;
  File f = openscript(path);
  if (!f) {
    path = c.includepath + "/" + name;
    f = openscript(path);
  }
  if (!f) {
    c.out.printf("ERROR: No Input BFM File %s\n", path.c_str());
    ++c.ERRCNT;
    return;
  }
  // A file may include itself or an including file, as long as something
  // (a guard, most often) ends the recursion. One whose recursion met the
  // depth bound has none: from then on a file that is open is not followed
  // again, since it could only reach the bound once more; without this, a
  // file that includes itself twice would be read 2 to the 64th times.
  if (c.includetoodeep && isopen(c, path)) {
    toodeep(c, name);
    return;
  }
  bool known = false;
  for (const std::string& stored : c.filenames) known = known || stored == path;
  if (!known && c.NFilenames >= MAXFILES) {
    c.out.printf("ERROR: More than %d script files %s\n", MAXFILES, path.c_str());
    disperror(c);
    return;
  }

  readscript(c, f.get(), path);
}

void readscript(Compiler& c, std::FILE* f, const std::string& path) {
  c.out.printf("   Processing %s\n", path.c_str());
  c.lineno = 0;
  c.filenameno = storefilename(c, path);
  c.openfiles.push_back(path);
  readstatements(c, f);
  c.openfiles.pop_back();
  // The statements read before a read error stay compiled; the error is
  // counted like a file that does not open.
  if (std::ferror(f) != 0) {
    c.out.printf("ERROR: Cannot read BFM file %s\n", path.c_str());
    ++c.ERRCNT;
  }
}
