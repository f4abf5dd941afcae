// The Compiler: every table, counter, stack and setting of one compilation,
// kept in one struct and passed to the code that needs it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codes.h"
#include "console.h"
#include "recordstore.h"

// Capacities, each a checked limit reported with an "ERROR: ..." line
// instead of overrunning anything. Lines, statements, fields, names and
// paths have none: they are read and kept whole, however long.
constexpr int MAXCMDS = 16000;       // records in the command table
constexpr int MAXSYMBOLS = 8199;     // symbols of one table (entries 1 to 8199)
constexpr int MAXLISTFIELDS = 256;   // fields after the keyword of a list statement
constexpr int32_t MAXVARIABLEWORDS = MAXREF + 1;  // global memory, and one frame
constexpr int MAXFILES = 80;         // distinct script files
constexpr int MAXSTACK = 256;        // entries of each nesting stack
constexpr int MAXMULTIPLIERS = 16;   // parts of a dotted number with a weight
constexpr int MAXINCLUDEDEPTH = 64;  // nested INCLUDE levels

// The compiled form of one statement. It holds exactly the LEN words it
// emits; startrecord (handlers.h) makes one, commitrecord keeps it. Its
// texts and words lie in the compiler's record store.
struct commandrecord {
  RecordText cmdtext;         // the statement as compiled
  int IA = 0;                 // vector address of word 0
  int CMD = 0;                // command code (plus width or bit value)
  int PARA = 0;               // bit w-1 set when word w holds a varref
  int SRCLINE = 0;            // line of the statement's last physical line
  int SRCFILE = 0;            // index of its file in filenames
  int LEN = 0;                // vector words emitted, word 0 included
  int NPARAMS = 0;            // fields after PROCEDURE or CALL, name included
  int FIXUP = 0;              // word that receives fixupname's value; 0 none
  RecordWords vect;           // the LEN words; word 0 is the command word
  RecordText fixupname;       // label whose value goes into word FIXUP
  RecordText labelname;       // label defined at this record; empty for none
};

// Word w of a record; a word outside it reads as 0, like a word that no
// handler wrote.
inline int32_t vectword(const commandrecord& r, int w) {
  return w >= 0 && static_cast<size_t>(w) < r.vect.size() ? r.vect[static_cast<size_t>(w)] : 0;
}

// The source of the next record: the text, line and file of the last
// statement read since a record was kept. A statement that makes no record
// leaves them for the next record (the file-name label after reading takes
// them that way); keeping a record clears them.
struct RecordSource {
  std::string cmdtext;
  int SRCLINE = 0;
  int SRCFILE = 0;
};

// One symbol: a constant, label, procedure entry or variable.
struct symbolentry {
  std::string symname;
  int32_t symvalue = 0;  // value, global address or frame address
  int32_t symsize = 0;   // words of a local variable
};

// One symbol table: entries from 1 in definition order (a find result of 0
// means absent), and an index from each name to its first entry. A deque
// never moves its entries, so the index holds views of their names, and a
// table is never copied.
struct SymbolTable {
  SymbolTable() = default;
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  std::deque<symbolentry> entries = std::deque<symbolentry>(1);
  int count = 0;
  std::unordered_map<std::string_view, int> index;
  // A bit for the first character and length of each name: every field of
  // every statement is looked up, most name nothing, and a clear bit says so
  // without hashing.
  uint64_t namebits = 0;
};

struct loopentry {
  std::string looplabel;
};

struct ifentry {
  std::string iflabel;
  std::string elselabel;
  std::string endlabel;
  int elseseen = 0;
};

struct caseentry {
  int whencount = 0;
  int caseno = 0;
  int casevar = 0;
};

struct Compiler {
  explicit Compiler(Console& console) : out(console) {}

  Console& out;  // every console line goes through here

  // Command-line settings.
  std::string filename_in = "test.bfm";
  std::string filename_out = "test.vec";
  std::string filename_chead = "test.h";
  std::string includepath = ".";
  int debug = 0;
  int evaldebug = 0;
  int print_symbols = 0;
  int print_cheader = 0;

  // Command table: the records kept so far, NCMDS of them. Only
  // commitrecord (handlers.h) adds to it; the texts and words of its records
  // lie in store, which only the record functions of words.cc use.
  std::vector<commandrecord> commands;
  int NCMDS = 0;
  int NVECTS = 0;
  RecordSource source;
  RecordStore store;

  // Statement context.
  std::string ipline;
  int lineno = 0;
  int filenameno = 0;
  std::string procname;
  int st = 0;

  int ERRCNT = 0;
  int WARNCNT = 0;

  // Lexical state: 1 while a block comment is open.
  int commentblk = 0;

  // Weights of the parts of a dotted number, positions 1 to 16.
  std::array<int32_t, MAXMULTIPLIERS + 1> point_multipliers{};

  // Symbol tables and memory counters.
  SymbolTable globalconstants;
  SymbolTable localconstants;
  SymbolTable localvariables;
  SymbolTable globalvariables;
  int32_t NextGlobalvariables = 0;
  int32_t Nextlocalvariables = 0;

  // Parameter list of the statement being compiled, read through field()
  // and fieldvar() below. params never shrinks: slots beyond the current
  // field count keep what earlier statements left there. isvariable holds
  // one varref for each field of the statement and no more.
  std::vector<std::string> params;
  std::vector<int32_t> isvariable;

  // Preprocessor: 1 while statements are skipped.
  int PREPROCIF = 0;

  // Nesting stacks.
  std::array<loopentry, MAXSTACK> loopid{};
  int Nloopid = 0;
  int Nloopids = 0;
  std::array<ifentry, MAXSTACK> ifid{};
  int Nifid = 0;
  std::array<caseentry, MAXSTACK> caseid{};
  int Ncaseid = 0;

  // Source-file table and the split of the line field.
  std::vector<std::string> filenames;
  int NFilenames = 0;
  int filemult = 0;
  int maxlineno = 0;

  // Open script files, for the include depth checks, and whether an INCLUDE
  // has gone deeper than MAXINCLUDEDEPTH in this run.
  std::vector<std::string> openfiles;
  bool includetoodeep = false;
};

// Field k of the statement being compiled, the keyword being field 0. A
// slot that no statement has filled reads as an empty text.
inline const std::string& field(const Compiler& c, int k) {
  static const std::string none;
  return k >= 0 && static_cast<size_t>(k) < c.params.size() ? c.params[static_cast<size_t>(k)] : none;
}

// The varref of field k: 0 for a constant field and beyond the field count.
inline int32_t fieldvar(const Compiler& c, int k) {
  return k >= 0 && static_cast<size_t>(k) < c.isvariable.size() ? c.isvariable[static_cast<size_t>(k)]
                                                                 : 0;
}

// Slot k (at least 0) of the parameter list, which grows to hold it.
inline std::string& fieldslot(Compiler& c, int k) {
  size_t slot = static_cast<size_t>(k);
  if (slot >= c.params.size()) c.params.resize(slot + 1);
  return c.params[slot];
}

// Puts a text into slot k of the parameter list, which grows to hold it.
inline void setfield(Compiler& c, int k, const std::string& text) {
  if (k >= 0) fieldslot(c, k) = text;
}
