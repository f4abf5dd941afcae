// The lexical layer of the script language: comment and layout removal,
// the two character classes that end fields, and reading one field.
#include "lexer.h"

#include <array>
#include <cstring>

#include "chars.h"

namespace {

// Characters at or below the blank end fields. The comparison is on signed
// bytes, so bytes 0x80 to 0xFF count as blanks too.
constexpr bool atorbelowblank(char ch) { return static_cast<signed char>(ch) <= ' '; }

constexpr bool isletter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

bool operatorbefore(char prev) {
  switch (prev) {
    case '-': case '+': case '*': case '=': case '>': case '<': case '!':
      return true;
    default:
      return false;
  }
}

// The characters cleanline looks at more closely: a tab, and those that
// begin a line comment or open or close a block comment.
const char commentstarts[] = "\t!#-/*";

// When a character ends an unquoted field: never, always, or depending on
// the character before it.
enum class Ends : unsigned char { never, always, afteroperator, unlesscomparison, unlessstar };

// The rule of each byte value, so that the field scanner, which asks it of
// every character, tests one table entry instead of a chain of comparisons.
struct FieldEnds {
  std::array<Ends, 256> rule{};
  constexpr FieldEnds() {
    for (int b = 0; b < 256; ++b) {
      char ch = static_cast<char>(b);
      rule[static_cast<size_t>(b)] = atorbelowblank(ch) ? Ends::always
                                     : isletter(ch)     ? Ends::afteroperator
                                                        : Ends::never;
    }
    for (char ch : {':', ',', '(', ')', '"', ';', '{', '}', '-', '+'}) {
      rule[static_cast<unsigned char>(ch)] = Ends::always;
    }
    rule[static_cast<unsigned char>('=')] = Ends::unlesscomparison;
    rule[static_cast<unsigned char>('*')] = Ends::unlessstar;
  }
};
constexpr FieldEnds fieldends;

// True when ch ends an unquoted field, prev being the character before it.
inline bool endsfield(char ch, char prev) {
  switch (fieldends.rule[static_cast<unsigned char>(ch)]) {
    case Ends::never: return false;
    case Ends::always: return true;
    case Ends::afteroperator: return operatorbefore(prev);
    case Ends::unlesscomparison: return prev != '=' && prev != '!' && prev != '>' && prev != '<';
    case Ends::unlessstar: return prev != '*';
  }
  return false;
}

// Appends the characters from start to end to destination in upper case.
void appendupper(std::string& destination, const char* start, const char* end) {
  size_t at = destination.size();
  destination.append(start, static_cast<size_t>(end - start));
  char* last = &destination[0] + destination.size();
  for (char* ch = &destination[at]; ch != last; ++ch) *ch = to_upper(*ch);
}

}  // namespace

void to_ucase(std::string& text) {
  for (char& ch : text) ch = to_upper(ch);
}

void cleanline(Compiler& c, std::string& text, int mode) {
  // A NUL ends the text as far as every later step is concerned.
  size_t length = std::strlen(text.c_str());
  if (length < text.size()) text.resize(length);

  while (!text.empty()) {
    char last = text.back();
    if (last != ' ' && last != '\r' && last != '\n' && last != '\t') break;
    text.pop_back();
  }
  text.push_back(' ');

  bool blockmode = mode == 1;
  bool hashseen = false;
  int commentblk = c.commentblk;
  // text[size()] is the terminating NUL, so looking one ahead is safe.
  char* t = &text[0];
  size_t size = text.size();
  for (size_t i = 0; i < size; ++i) {
    // Most characters can neither start a comment nor be a tab: outside a
    // block comment they stay as they are, inside one they are blanked. The
    // text holds no NUL before its end, so a run of them is found at once.
    size_t plain = std::strcspn(t + i, commentstarts);
    if (blockmode && commentblk == 1) std::memset(t + i, ' ', plain);
    i += plain;
    if (i >= size) break;
    if (t[i] == '\t') t[i] = ' ';
    char ch = t[i];
    char next = t[i + 1];
    // Line comments are tested before block-comment blanking, so they cut
    // the line even inside a block comment.
    if ((ch == '!' && next == ' ') || (ch == '#' && hashseen) || (ch == '#' && next == ' ') ||
        (ch == '-' && next == '-') || (ch == '/' && next == '/')) {
      t[i] = ' ';
      text.resize(i + 1);
      break;
    }
    if (t[i] == '#') hashseen = true;
    if (!blockmode) continue;
    if (t[i] == '/' && t[i + 1] == '*') {
      t[i] = ' ';
      t[i + 1] = ' ';
      commentblk = 1;
      ++i;
    }
    if (t[i] == '*' && t[i + 1] == '/') {
      t[i] = ' ';
      t[i + 1] = ' ';
      commentblk = 0;
      ++i;
    }
    // Neither pair ends on the blank appended above, so i still stands
    // inside the text.
    if (commentblk == 1) t[i] = ' ';
  }
  c.commentblk = commentblk;

  for (char ch : text) {
    if (!atorbelowblank(ch)) return;
  }
  text.clear();
}

int terminator(char ch, char prev) { return endsfield(ch, prev) ? 1 : 0; }

int realterminator(char ch) {
  // The NUL is among the characters at or below the blank.
  if (ch == ',' || ch == '"' || ch == ';') return 1;
  return atorbelowblank(ch) ? 1 : 0;
}

int getfield(const char* text, std::string& destination, int& pos) {
  destination.clear();
  int kind = FIELD_PLAIN;
  if (text[pos] == '"') {
    kind = FIELD_QUOTED;
    nextcharacter(text, pos);
    int start = pos;
    while (text[pos] != '\0' && text[pos] != '"') ++pos;
    destination.append(text + start, static_cast<size_t>(pos - start));
    nextcharacter(text, pos);  // the closing quote, if there is one
  } else if (text[pos] == '(') {
    nextcharacter(text, pos);
    int depth = 0;
    while (text[pos] != '\0') {
      char ch = text[pos];
      if (ch == ')' && depth == 0) {
        ++pos;
        break;
      }
      if (ch == '(') ++depth;
      if (ch == ')') --depth;
      destination.push_back(to_upper(ch));
      ++pos;
    }
    return FIELD_PARENTHESISED;
  }
  // The plain part, also what follows a closing quote directly. The first
  // character copied is taken whatever it is.
  const char* start = text + pos;
  const char* end = start;
  if (destination.empty() && *end != '\0') ++end;
  while (*end != '\0' && !endsfield(*end, end[-1])) ++end;
  pos += static_cast<int>(end - start);
  appendupper(destination, start, end);
  return kind;
}
