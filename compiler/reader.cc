// Reading script files: opening, joining continued lines, the two
// cleanings, splitting into fields and dispatching each statement by its
// keyword to the handler that compiles it.
#include "reader.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "diagnostics.h"
#include "filenames.h"
#include "handlers.h"
#include "lexer.h"
#include "listings.h"
#include "parameters.h"
#include "samefile.h"

namespace {

using Handler = void (*)(Compiler& c, int code, int expected, int n);

enum class Match { exact, prefix };

// Rows without a handler are carried out by the reader itself.
constexpr int READER_EXIT = -1;
constexpr int READER_INCLUDE = -2;
constexpr int NO_COUNT_TEST = -1;

struct KeywordRow {
  const char* keyword;
  Match match;
  int length;  // characters compared by a prefix row
  int code;
  Handler handler;
  int expected;
};

void comment(Compiler& c, int, int, int) { process_comment(c); }
void dumplocals(Compiler& c, int, int, int) { dump(c); }

// The first row that matches wins. Row 0 is compared before the
// preprocessor gate, the others after it; among the prefix rows the five
// directives stand before the row for "#".
const KeywordRow keywords[] = {
    {"#ENDIF", Match::prefix, 6, C_HENDIF, process_ccode, 0},
    {"#DEFINE", Match::prefix, 7, C_HDEF, process_symbol, 2},
    {"#IFNDEF", Match::prefix, 7, C_HIFNDEF, process_ccode, 1},
    {"#IFDEF", Match::prefix, 6, C_HIFDEF, process_ccode, 1},
    {"#SETPOINT", Match::prefix, 7, C_SETPOINT, process_setpoint, 16},
    {"#", Match::prefix, 1, 0, comment, NO_COUNT_TEST},
    {"!", Match::prefix, 1, 0, comment, NO_COUNT_TEST},
    {"CONSTANT", Match::exact, 0, C_CONS, process_symbol, 2},
    {"MEMMAP", Match::exact, 0, C_MMAP, process_symbol, 2},
    {"SET", Match::exact, 0, C_SET, process_set, 2},
    {"NOP", Match::exact, 0, C_NOP, process_basecmd, 0},
    {"WAIT", Match::exact, 0, C_WAIT, process_basecmd, 1},
    {"WRITETABLE", Match::exact, 0, C_WRTT, process_memt, 5},
    {"READTABLE", Match::exact, 0, C_READT, process_memt, 5},
    {"WRITEARRAY", Match::exact, 0, C_WRTA, process_mem, 5},
    {"READARRAY", Match::exact, 0, C_READA, process_mem, 5},
    {"WRITE", Match::exact, 0, C_WRITE, process_mem, 4},
    {"AHBCYCLE", Match::exact, 0, C_AHBC, process_mem, 5},
    {"READCHECK", Match::exact, 0, C_RDCHK, process_mem, 4},
    {"READMASK", Match::exact, 0, C_RDMSK, process_mem, 5},
    {"READ", Match::exact, 0, C_READ, process_mem, 3},
    {"READSTORE", Match::exact, 0, C_READS, process_mem, 4},
    {"POLL", Match::exact, 0, C_POLL, process_mem, 4},
    {"POLLMASK", Match::exact, 0, C_POLLM, process_mem, 5},
    {"POLLBIT", Match::exact, 0, C_POLLB, process_mem, 5},
    {"FILL", Match::exact, 0, C_FILL, process_mem, 6},
    {"FILLCHECK", Match::exact, 0, C_READF, process_mem, 6},
    {"WRITEMULT", Match::exact, 0, C_WRTM, process_memv, 4},
    {"READMULTCHK", Match::exact, 0, C_RDMC, process_memv, 4},
    {"READMULT", Match::exact, 0, C_RDM, process_mem, 4},
    {"LABEL", Match::exact, 0, C_LABEL, process_label, 1},
    {"PROCEDURE", Match::exact, 0, C_PROC, process_procedure, 9},
    {"JUMP", Match::exact, 0, C_JMP, process_jump, 1},
    {"JUMPZ", Match::exact, 0, C_JMPZ, process_jump, 2},
    {"JUMPNZ", Match::exact, 0, C_JMPNZ, process_jump, 2},
    {"COMPARE", Match::exact, 0, C_CMP, process_basecmdv, 3},
    {"CMPRANGE", Match::exact, 0, C_CMPR, process_basecmd, 3},
    {"MEMTEST2", Match::exact, 0, C_MEMT2, process_basecmd, 6},
    {"MEMTEST", Match::exact, 0, C_MEMT, process_basecmd, 6},
    {"WAITFIQ", Match::exact, 0, C_FIQ, process_basecmd, 0},
    {"WAITIRQ", Match::exact, 0, C_IRQ, process_basecmd, 0},
    {"WAITINT", Match::exact, 0, C_INTREQ, process_basecmd, 1},
    {"PUSHCONIF", Match::exact, 0, C_CONPU, process_basecmd, 1},
    {"EXTWRITE", Match::exact, 0, C_EXTW, process_extwrite, 2},
    {"EXTREAD", Match::exact, 0, C_EXTR, process_basecmd, 2},
    {"EXTCHECK", Match::exact, 0, C_EXTRC, process_basecmd, 2},
    {"EXTMASK", Match::exact, 0, C_EXTMSK, process_basecmd, 3},
    {"EXTWAIT", Match::exact, 0, C_EXTWT, process_basecmd, 0},
    {"HRESP", Match::exact, 0, C_HRESP, process_basecmd, 1},
    {"TABLE", Match::exact, 0, C_TABLE, process_table, 2},
    {"IOWRITE", Match::exact, 0, C_IOWR, process_basecmd, 1},
    {"IOREAD", Match::exact, 0, C_IORD, process_basecmd, 1},
    {"IOCHECK", Match::exact, 0, C_IOCHK, process_basecmd, 1},
    {"IOMASK", Match::exact, 0, C_IOMSK, process_basecmd, 2},
    {"IOSETBIT", Match::exact, 0, C_IOSET, process_basecmd, 1},
    {"IOCLRBIT", Match::exact, 0, C_IOCLR, process_basecmd, 1},
    {"IOTSTBIT", Match::exact, 0, C_IOTST, process_iotest, 2},
    {"IOWAITBIT", Match::exact, 0, C_IOWAIT, process_iotest, 2},
    {"RETURN", Match::exact, 0, C_RET, process_return, 0},
    {"CALL", Match::exact, 0, C_CALL, process_call, 1},
    {"LOOP", Match::exact, 0, C_LOOP, process_loop, 2},
    {"ENDLOOP", Match::exact, 0, C_LOOPE, process_endloop, 0},
    {"VERSION", Match::exact, 0, C_VERS, process_basecmd, 0},
    {"QUIT", Match::exact, 0, C_QUIT, process_basecmd, 0},
    {"MODE", Match::exact, 0, C_MODE, process_basecmd, 1},
    {"STOP", Match::exact, 0, C_STOP, process_basecmd, 1},
    {"SETUP", Match::exact, 0, C_SETUP, process_setup, 3},
    {"TIMEOUT", Match::exact, 0, C_TOUT, process_basecmd, 1},
    {"DEBUG", Match::exact, 0, C_DEBUG, process_basecmd, 1},
    {"PROT", Match::exact, 0, C_PROT, process_basecmd, 1},
    {"LOCK", Match::exact, 0, C_LOCK, process_basecmd, 1},
    {"FLUSH", Match::exact, 0, C_FLUSH, process_basecmdv, 1},
    {"BURST", Match::exact, 0, C_BURST, process_basecmd, 1},
    {"STARTTIMER", Match::exact, 0, C_STTIM, process_basecmd, 0},
    {"CHECKTIMER", Match::exact, 0, C_CKTIM, process_basecmd, 2},
    {"CHECKTIME", Match::exact, 0, C_CHKT, process_basecmd, 2},
    {"SETFAIL", Match::exact, 0, C_SFAIL, process_basecmd, 0},
    {"SETRAND", Match::exact, 0, C_RAND, process_basecmd, 1},
    {"DRIVEX", Match::exact, 0, C_DRVX, process_basecmd, 1},
    {"ERROR", Match::exact, 0, C_ERROR, process_basecmdv, 2},
    {"PRINT", Match::exact, 0, C_PRINT, process_string, 1},
    {"HEADER", Match::exact, 0, C_HEAD, process_string, 1},
    {"LOGFILE", Match::exact, 0, C_LOGF, process_string, 1},
    {"LOGSTART", Match::exact, 0, C_LOGS, process_basecmd, 1},
    {"LOGSTOP", Match::exact, 0, C_LOGE, process_basecmd, 0},
    {"ECHO", Match::exact, 0, C_ECHO, process_echo, 8},
    {"INT", Match::exact, 0, C_INT, process_int, MAXLISTFIELDS},
    {"RESET", Match::exact, 0, C_RESET, process_basecmdv, 1},
    {"STOPCLK", Match::exact, 0, C_CLKS, process_basecmd, 1},
    {"IF", Match::exact, 0, C_IF, process_if, 1},
    {"IFNOT", Match::exact, 0, C_IFNOT, process_if, 1},
    {"ELSE", Match::exact, 0, C_ELSE, process_elseif, 0},
    {"ENDIF", Match::exact, 0, C_ENDIF, process_endif, 0},
    {"WHILE", Match::exact, 0, C_WHILE, process_if, 1},
    {"ENDWHILE", Match::exact, 0, C_ENDWHILE, process_endif, 0},
    {"CASE", Match::exact, 0, C_CASE, process_case, 1},
    {"WHEN", Match::exact, 0, C_WHEN, process_when, 1},
    {"DEFAULT", Match::exact, 0, C_DEFAULT, process_when, 0},
    {"ENDCASE", Match::exact, 0, C_ENDCASE, process_endcase, 0},
    {"WAITUS", Match::exact, 0, C_WAITUS, process_basecmd, 1},
    {"WAITNS", Match::exact, 0, C_WAITNS, process_basecmd, 1},
    {"EXITCOMPILER", Match::exact, 0, READER_EXIT, nullptr, NO_COUNT_TEST},
    {"DUMP", Match::exact, 0, 0, dumplocals, NO_COUNT_TEST},
    {"INCLUDE", Match::exact, 0, READER_INCLUDE, nullptr, 1},
};

constexpr int NKEYWORDS = static_cast<int>(sizeof(keywords) / sizeof(keywords[0]));
static_assert(NKEYWORDS == 104, "one row per keyword");

bool matches(const KeywordRow& row, const std::string& keyword) {
  if (row.match == Match::exact) return keyword == row.keyword;
  return std::strncmp(keyword.c_str(), row.keyword, static_cast<size_t>(row.length)) == 0;
}

// An index of the keyword table, built from its rows on first use: the
// rows of each first character, in table order. Every row that can match a
// keyword begins with the keyword's first character (a prefix is at least
// one character long), so scanning that list alone stops at the row a scan
// of the whole table would stop at.
class KeywordIndex {
 public:
  KeywordIndex() {
    for (int i = 0; i < NKEYWORDS; ++i) {
      const KeywordRow& row = keywords[i];
      bystart_[static_cast<unsigned char>(row.keyword[0])].push_back({i, std::strlen(row.keyword)});
    }
  }

  // The first row that matches keyword; -1 when none does.
  int firstrow(const std::string& keyword) const {
    for (const Entry& e : bystart_[static_cast<unsigned char>(keyword[0])]) {
      // An exact row of another length cannot match.
      if (keywords[e.row].match == Match::exact && e.length != keyword.size()) continue;
      if (matches(keywords[e.row], keyword)) return e.row;
    }
    return -1;
  }

 private:
  struct Entry {
    int row;
    size_t length;  // of the row's keyword
  };
  std::array<std::vector<Entry>, 256> bystart_;
};

const KeywordIndex& keywordindex() {
  static const KeywordIndex index;
  return index;
}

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

// Opens a script for reading. A folder is no script: it does not open, even
// where the platform would open it as a file that reads nothing.
File openscript(const std::string& path) {
  try {
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(path), ec)) return File();
  } catch (const std::exception&) {
    // A name the platform cannot even express as a path is left to fopen.
  }
  return File(std::fopen(path.c_str(), "rb"));
}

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

void include(Compiler& c, int n) {
  if (n != 1) {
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
  int first = keywordindex().firstrow(keyword);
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
    include(c, n);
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

const char* keywordrow(const std::string& keyword) {
  int first = keywordindex().firstrow(keyword);
  return first < 0 ? nullptr : keywords[first].keyword;
}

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
