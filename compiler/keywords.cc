// The keyword table and the lookup that picks a statement's row.
#include "keywords.h"

#include <array>
#include <cstring>
#include <vector>

#include "handlers.h"
#include "listings.h"

namespace {

// Adapts process_comment to the Handler signature so that the "#" and "!" rows can dispatch to it;
// the code, expected count and field count are ignored, as both rows carry code 0 and
// NO_COUNT_TEST.
void comment(Compiler& c, int, int, int) { process_comment(c); }
// The handler of the DUMP row: it lists the local variables through dump and, like the comment
// rows, takes nothing from the code, count or fields it is given.
void dumplocals(Compiler& c, int, int, int) { dump(c); }

}  // namespace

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
static_assert(sizeof(keywords) / sizeof(keywords[0]) == NKEYWORDS, "one row per keyword");

namespace {

// An exact row must equal the whole keyword. A prefix row compares only its first length
// characters, so "#DEFINEX" matches the "#DEFINE" row (length 7). Because strncmp stops at the
// keyword's NUL, "#" alone fails "#ENDIF" at its second character and falls through to the "#"
// row.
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
  // Rows are pushed in index order, so each bucket keeps the table's order and the first-match
  // rule holds. The strlen of each keyword is taken once here rather than on every lookup.
  KeywordIndex() {
    for (int i = 0; i < NKEYWORDS; ++i) {
      const KeywordRow& row = keywords[i];
      bystart_[static_cast<unsigned char>(row.keyword[0])].push_back({i, std::strlen(row.keyword)});
    }
  }

  // The first row that matches keyword; -1 when none does.
  int firstrow(const std::string& keyword) const {
    // For an empty keyword, keyword[0] is the string's terminating NUL; no row keyword is empty,
    // so bucket 0 has no entries and the lookup returns -1.
    for (const Entry& e : bystart_[static_cast<unsigned char>(keyword[0])]) {
      // An exact row of another length cannot match.
      if (keywords[e.row].match == Match::exact && e.length != keyword.size()) continue;
      // Only prefix rows and exact rows of equal length get here. For "#IFDEF", the '#' bucket is
      // tried in table order: "#ENDIF" and "#DEFINE" fail, "#IFNDEF" differs at its fourth
      // character, and "#IFDEF" matches, giving row 3. "#FOO" fails all five directive rows and
      // reaches the "#" row.
      if (matches(keywords[e.row], keyword)) return e.row;
    }
    // Either the keyword's first character begins no row, or every row with that first character
    // failed.
    return -1;
  }

 private:
  // An entry pairs a row index with its keyword's cached length, which lets firstrow skip exact
  // rows of a different length without comparing any characters.
  struct Entry {
    int row;
    size_t length;  // of the row's keyword
  };
  // There is one bucket per byte value. Indexing goes through unsigned char, so bytes 0x80 to 0xFF
  // pick buckets 128 to 255 rather than a negative index.
  std::array<std::vector<Entry>, 256> bystart_;
};

// The index is a function-local static, built on the first lookup and reused by every later one.
// The language makes its construction happen once, even if the first lookups run on several
// threads.
const KeywordIndex& keywordindex() {
  static const KeywordIndex index;
  return index;
}

}  // namespace

// Callers use this to reach the shared index; the result indexes keywords directly.
int firstrow(const std::string& keyword) { return keywordindex().firstrow(keyword); }
