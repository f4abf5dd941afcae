// Command lines, fields and values.
#include "lines.h"

#include <cstring>

#include "chars.h"

namespace {

// Reads one physical line, its line end dropped; false at the end of the file.
// The whole line is read however long it is, so nothing of it is lost.
bool readphysicalline(std::FILE* file, std::string& text) {
  text.clear();
  int ch = std::getc(file);
  if (ch == EOF) return false;
  while (ch != EOF && ch != '\n') {
    text.push_back(static_cast<char>(ch));
    ch = std::getc(file);
  }
  // A line cut short by a failed read is not converted; the caller reports
  // the failure.
  if (std::ferror(file)) {
    text.clear();
    return false;
  }
  // The line is a C string: a NUL byte in the file ends it there.
  size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return true;
}

bool isblankortab(char ch) { return ch == ' ' || ch == '\t'; }

}  // namespace

int nextline(Converter& c, std::string& line, int& pos) {
  std::string text;
  for (;;) {
    line.clear();
    pos = 0;
    if (!readphysicalline(c.fin, text)) return 0;
    // The line end is gone already; a CR before it is not.
    while (!text.empty() && (isblankortab(text.back()) || text.back() == '\r')) text.pop_back();
    text.push_back(' ');
    // "!" starts a comment anywhere, also inside quotes.
    size_t bang = text.find('!');
    if (bang != std::string::npos) {
      text[bang] = ' ';
      text.resize(bang + 1);
    }
    line = text;
    whitespace(line.c_str(), pos);
    const char* at = line.c_str() + pos;
    if (*at == '\0' || std::strncmp(at, "//", 2) == 0 || *at == ';') continue;
    return static_cast<int>(line.size());
  }
}

int isterminator(char ch, int escape) {
  if (escape == 1) return ch == ' ' ? 1 : 0;
  // Compared as a signed byte, so the bytes 0x80 to 0xFF end a field too,
  // as does the NUL.
  if (static_cast<signed char>(ch) <= 0x20) return 1;
  return std::strchr("=:,()\";{}", ch) != nullptr ? 1 : 0;
}

int readfield(const char* line, std::string& field, int& pos) {
  field.clear();
  bool escaped = false;
  if (line[pos] == '\\') {
    escaped = true;
    nextcharacter(line, pos);
  }
  if (line[pos] == QUOTECHAR) {
    nextcharacter(line, pos);
    while (line[pos] != '\0' && line[pos] != QUOTECHAR) {
      field.push_back(line[pos]);
      nextcharacter(line, pos);
    }
    return static_cast<int>(field.size());
  }
  // Outside an escaped field a backslash is dropped and lets the character
  // after it through, unless that is a blank.
  int flag = escaped ? 1 : 0;
  while (line[pos] != '\0' && !isterminator(line[pos], flag)) {
    if (!escaped && line[pos] == '\\') {
      flag = 1;
    } else {
      field.push_back(line[pos]);
      flag = escaped ? 1 : 0;
    }
    nextcharacter(line, pos);
  }
  return static_cast<int>(field.size());
}

namespace {

// State of one value being scanned. Digits wrap modulo 2^32 as in 32-bit C.
struct ValueScan {
  uint32_t value = 0;
  uint32_t base = 10;
  bool dotseen = false;
  int dots = 0;
  uint32_t word = 0;
};

// Places the word count; a count of 32 is coded as 0.
void wordcountrule(Converter& c, ValueScan& s, const char* field) {
  int32_t number = static_cast<int32_t>(s.value);
  if (number >= 0 && number <= 32) {
    if (number < 32) s.word += static_cast<uint32_t>(number);
  } else {
    printerror(c, "Error, WC out of range:%d: %s", number, field);
  }
}

// Takes the number before a dot as the next part of a command word.
void dotstep(Converter& c, ValueScan& s, const char* field) {
  int32_t number = static_cast<int32_t>(s.value);
  switch (s.dots) {
    case 0:
      if (number >= 0 && number <= 31) {
        s.word = static_cast<uint32_t>(number) * 2048u;
      } else {
        printerror(c, "Error, RT No out of range:%d: %s", number, field);
      }
      break;
    case 1:
      if (number == 0 || number == 1) {
        s.word += static_cast<uint32_t>(number) * 1024u;
      } else {
        printerror(c, "Error, TX/RX of range:%d: %s", number, field);
      }
      break;
    case 2:
      if (number >= 0 && number <= 31) {
        s.word += static_cast<uint32_t>(number) * 32u;
      } else {
        printerror(c, "Error, SA out of range:%d: %s", number, field);
      }
      break;
    case 3:
      wordcountrule(c, s, field);
      break;
    case 4:
      printerror(c, "Error, too many dots: %s", field);
      break;
    default:
      break;
  }
  s.dots++;
  s.value = 0;
  s.base = 10;
}

bool endsvalue(char ch) { return ch == ' ' || ch == ',' || ch == ';' || ch == '\0'; }

}  // namespace

int32_t parsevalue(Converter& c, const char* field) {
  ValueScan s;
  int pos = 0;
  do {
    whitespace(field, pos);
    char ch = to_upper(field[pos]);
    if (ch >= '0' && ch <= '9') {
      s.value = s.value * s.base + static_cast<uint32_t>(ch - '0');
    } else if (ch >= 'A' && ch <= 'F') {
      s.base = 16;
      s.value = s.value * 16u + static_cast<uint32_t>(ch - 'A' + 10);
    } else if (ch == '#') {
      s.base = 16;
    } else if (ch == '.') {
      s.dotseen = true;
      dotstep(c, s, field);
    }
    nextcharacter(field, pos);
  } while (!endsvalue(field[pos]));

  uint32_t result = s.value;
  if (s.dotseen) {
    if (s.dots == 3) {
      wordcountrule(c, s, field);
      s.dots = 4;
    }
    if (s.dots != 4) {
      printerror(c, "Error, Not enough dots %d %s", static_cast<int32_t>(s.value), field);
    }
    result = s.word;
  }
  if (c.debuglevel == 2) c.out.printf("VALUE = %04x  (%s)\n", result, field);
  return static_cast<int32_t>(result);
}

int32_t readoperand(Converter& c, const char* line, int& pos) {
  nextcharacter(line, pos);
  whitespace(line, pos);
  std::string field;
  readfield(line, field, pos);
  return parsevalue(c, field.c_str());
}

std::vector<int32_t> readvaluelist(Converter& c, const char* line, int& pos) {
  std::vector<int32_t> values;
  std::string field;
  for (;;) {
    nextcharacter(line, pos);
    whitespace(line, pos);
    if (line[pos] == ';' || line[pos] == '\0') return values;
    readfield(line, field, pos);
    values.push_back(parsevalue(c, field.c_str()));
  }
}
