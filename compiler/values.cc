// Constant values of fields: numbers in decimal, hexadecimal, binary and
// dotted notation, and the names of constants.
#include "values.h"

#include "chars.h"
#include "diagnostics.h"
#include "symbols.h"

namespace {

// Where the reader stands in a leading sign or a 0X, 0D or 0B base prefix: start before the first
// character, zero after a leading 0, and done once neither can follow.
enum class Prefix { start, zero, done };

int32_t readnumber(Compiler& c, const std::string& text) {
  const char* t = text.c_str();
  // Wrapping arithmetic: every sum and product is taken modulo 2^32.
  uint32_t value = 0;
  uint32_t base = 10;
  uint32_t sign = 1;
  // The sum of the dotted parts read so far, each multiplied by the weight of its position.
  uint32_t weighted = 0;
  int parts = 0;
  bool toomanyparts = false;
  Prefix state = Prefix::start;
  // A part's weight comes from c.point_multipliers; a position past MAXMULTIPLIERS weighs 0 and
  // flags the error reported after the loop.
  auto weight = [&](int position) -> uint32_t {
    if (position > MAXMULTIPLIERS) {
      toomanyparts = true;
      return 0;
    }
    return static_cast<uint32_t>(c.point_multipliers[static_cast<size_t>(position)]);
  };

  int pos = 0;
  // The first character is read before any end test; getvalue only calls this with a text whose
  // first character is not NUL.
  do {
    char ch = to_upper(t[pos]);
    // For "-5", sign becomes 0xFFFFFFFF, so the final 5 * sign wraps to -5.
    if (state == Prefix::start && ch == '-') {
      sign = static_cast<uint32_t>(-1);
      state = Prefix::done;
    } else if (state == Prefix::start && ch == '0') {
      state = Prefix::zero;
    } else if (state == Prefix::zero && (ch == 'X' || ch == 'D' || ch == 'B')) {
      base = ch == 'X' ? 16 : ch == 'D' ? 10 : 2;
      state = Prefix::done;
    } else if (ch == '.') {
      ++parts;
      weighted += value * weight(parts);
      value = 0;
    } else if (ch == '0' || ch == '1') {
      value = value * base + static_cast<uint32_t>(ch - '0');
    } else if (ch >= '2' && ch <= '9') {
      if (base == 2) {
        c.out.printf("ERROR: Non binary digit in number\n");
        disperror(c);
      }
      value = value * base + static_cast<uint32_t>(ch - '0');
    } else if (ch >= 'A' && ch <= 'F') {
      if (base != 16) {
        c.out.printf("ERROR: Non decimal digit in number\n");
        disperror(c);
      }
      // The digit is still added after the report, so the statement gets a value either way.
      value = value * base + static_cast<uint32_t>(ch - 'A' + 10);
    } else if (ch == '#') {
      base = 16;
    }
    // Any other character, "_" the digit-group mark among them, is passed
    // over.
    if (state == Prefix::start) state = Prefix::done;
    nextcharacter(t, pos);
  } while (t[pos] != ' ' && t[pos] != ',' && t[pos] != ';' && t[pos] != '\0');

  // The last part, read after the final dot, takes the weight of position parts+1.
  if (parts > 0) value = weighted + value * weight(parts + 1);
  if (toomanyparts) {
    // Parts beyond the sixteenth have no weight; they count as 0.
    c.out.printf("ERROR: Dotted number with more than %d parts %s\n", MAXMULTIPLIERS,
                 text.c_str());
    disperror(c);
  }
  return static_cast<int32_t>(value * sign);
}

}  // namespace

int32_t getvalue(Compiler& c, const std::string& text) {
  char c0 = to_upper(text.c_str()[0]);
  int32_t value = 0;
  if (c0 == '\0') {
    c.out.printf("ERROR: No Parameter Supplied\n");
    disperror(c);
  } else if ((c0 >= 'A' && c0 <= 'Z') || c0 == '_') {
    int k = findconstant(c, text);
    if (k > 0) {
      value = c.localconstants.entries[static_cast<size_t>(k)].symvalue;
    } else if ((k = findglobalconstant(c, text)) > 0) {
      value = c.globalconstants.entries[static_cast<size_t>(k)].symvalue;
    } else {
      c.out.printf("ERROR: Symbol %s not defined \n", text.c_str());
      disperror(c);
    }
  } else {
    value = readnumber(c, text);
  }
  if (c.debug == 4) c.out.printf("VALUE = %04x  (%s)\n", static_cast<unsigned>(value), text.c_str());
  return value;
}

int getwidth(Compiler& c, const std::string& text) {
  const char* t = text.c_str();
  int pos = 0;
  int code = 0;
  // The first letter picks 0 to 3 and a following N adds 8: "WN" gives 10.
  switch (to_upper(t[pos])) {
    case 'B': code = 0; break;
    case 'H': code = 1; break;
    case 'W': code = 2; break;
    case 'X': code = 3; break;
    default:
      c.out.printf("ERROR: Illegal Width Setting\n");
      disperror(c);
      break;
  }
  nextcharacter(t, pos);
  if (to_upper(t[pos]) == 'N') code += 8;
  return code;
}
