// Memory commands, whose first field is a width letter folded into the
// command code, and the two I/O bit tests, whose bit value is folded in.
#include <cstdint>
#include <string>
#include <utility>

#include "diagnostics.h"
#include "handlers.h"
#include "values.h"

namespace {

// The width code of a width field, judged by its first character as the
// scanner left it (a quoted lower-case letter is no width); -1 when none.
// The scanner makes no empty field, and an empty text would read as its NUL.
int widthcode(const std::string& field) {
  switch (field[0]) {
    case 'B': return 0;
    case 'H': return 1;
    case 'W': return 2;
    case 'X': return 3;
    default: return -1;
  }
}

// The width of the variable-length and table forms; their message names the
// line itself, so the line report follows on a line of its own.
int widthwithline(Compiler& c) {
  int width = widthcode(field(c, 1));
  if (width < 0) {
    c.out.printf("ERROR: Incorrect Width Field Line %d\n", c.lineno);
    disperror(c);
    width = 0;
  }
  return width;
}

}  // namespace

void process_mem(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n != expected) {
    counterror(c, expected, n);
    return;
  }
  int width = widthcode(field(c, 1));
  if (width < 0) {
    // No line end: the line report follows on the same output line.
    c.out.printf("ERROR: Incorrect Width Field");
    disperror(c);
    width = 0;
  }
  commandrecord r = startrecord(c, code + width, n);
  for (int k = 2; k <= n; ++k) set_para(c, r, k - 1, k);
  commitrecord(c, std::move(r));
  // These store into, or read from, script memory named by field 4, so a
  // constant there can only be a mistake.
  if (fieldvar(c, 4) == 0) {
    const char* message = nullptr;
    if (code == C_READS) message = "ERROR: READ command data value must be variable\n";
    if (code == C_WRTA) message = "ERROR: WRITEARRAY array parameter must be variable\n";
    if (code == C_READA) message = "ERROR: READARRAY array parameter must be variable\n";
    if (message != nullptr) {
      c.out.printf("%s", message);
      disperror(c);
    }
  }
}

void process_memv(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n < expected || n > MAXLISTFIELDS) {
    counterror_atleast(c, expected, n);
    return;
  }
  const int width = widthwithline(c);
  commandrecord r = startrecord(c, code + width, n + 1);
  set_paraI(r, 1, n - 3);
  for (int k = 2; k <= n; ++k) set_para(c, r, k, k);
  commitrecord(c, std::move(r));
}

void process_memt(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n != expected) {
    counterror(c, expected, n);
    return;
  }
  const int width = widthwithline(c);
  commandrecord r = startrecord(c, code + width, 5);
  set_para(c, r, 1, 2);
  set_para(c, r, 2, 3);
  set_para(c, r, 4, 5);
  // Word 3 is the address of the data table that field 4 names; the
  // resolution pass fills it in once every table has its address.
  set_fixup(c, r, 3, field(c, 4));
  commitrecord(c, std::move(r));
}

void process_iotest(Compiler& c, int code, int expected, int n) {
  procedurecheck(c);
  if (n != expected) {
    counterror(c, expected, n);
    return;
  }
  // The bit value is always read as a constant, whatever field 2 names.
  const int32_t bit = getvalue(c, field(c, 2));
  if (bit < 0 || bit > 1) {
    c.out.printf("ERROR: Bit value not 0 or 1\n");
    disperror(c);
  }
  // An out-of-range bit is kept as read; wrap rather than overflow.
  commandrecord r =
      startrecord(c, static_cast<int32_t>(static_cast<uint32_t>(code) + static_cast<uint32_t>(bit)), 2);
  set_para(c, r, 1, 1);
  commitrecord(c, std::move(r));
}
