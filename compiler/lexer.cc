// The lexical layer of the script language: comment and layout removal,
// the two character classes that end fields, and reading one field.
#include "lexer.h"

#include "chars.h"

namespace {

// Characters at or below the blank end fields. The comparison is on signed
// bytes, so bytes 0x80 to 0xFF count as blanks too.
bool atorbelowblank(char ch) { return static_cast<signed char>(ch) <= ' '; }

bool operatorbefore(char prev) {
  switch (prev) {
    case '-': case '+': case '*': case '=': case '>': case '<': case '!':
      return true;
    default:
      return false;
  }
}

bool isletter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

}  // namespace

void to_ucase(std::string& text) {
  for (char& ch : text) ch = to_upper(ch);
}

void cleanline(Compiler& c, std::string& text, int mode) {
  // A NUL ends the text as far as every later step is concerned.
  size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);

  while (!text.empty()) {
    char last = text.back();
    if (last != ' ' && last != '\r' && last != '\n' && last != '\t') break;
    text.pop_back();
  }
  text.push_back(' ');

  bool blockmode = mode == 1;
  bool hashseen = false;
  // text[size()] is the terminating NUL, so looking one ahead is safe.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t') text[i] = ' ';
    char ch = text[i];
    char next = text[i + 1];
    // Line comments are tested before block-comment blanking, so they cut
    // the line even inside a block comment.
    if ((ch == '!' && next == ' ') || (ch == '#' && hashseen) || (ch == '#' && next == ' ') ||
        (ch == '-' && next == '-') || (ch == '/' && next == '/')) {
      text[i] = ' ';
      text.resize(i + 1);
      break;
    }
    if (text[i] == '#') hashseen = true;
    if (!blockmode) continue;
    if (text[i] == '/' && text[i + 1] == '*') {
      text[i] = ' ';
      text[i + 1] = ' ';
      c.commentblk = 1;
      ++i;
    }
    if (text[i] == '*' && text[i + 1] == '/') {
      text[i] = ' ';
      text[i + 1] = ' ';
      c.commentblk = 0;
      ++i;
    }
    if (c.commentblk == 1 && i < text.size()) text[i] = ' ';
  }

  for (char ch : text) {
    if (!atorbelowblank(ch)) return;
  }
  text.clear();
}

int terminator(char ch, char prev) {
  switch (ch) {
    case '\0': case ':': case ',': case '(': case ')': case '"': case ';':
    case '{': case '}': case '-': case '+':
      return 1;
    default:
      break;
  }
  if (atorbelowblank(ch)) return 1;
  if (isletter(ch) && operatorbefore(prev)) return 1;
  if (ch == '=' && prev != '=' && prev != '!' && prev != '>' && prev != '<') return 1;
  if (ch == '*' && prev != '*') return 1;
  return 0;
}

int realterminator(char ch) {
  if (ch == '\0' || ch == ',' || ch == '"' || ch == ';') return 1;
  return atorbelowblank(ch) ? 1 : 0;
}

int getfield(const char* text, std::string& destination, int& pos) {
  destination.clear();
  int kind = FIELD_PLAIN;
  if (text[pos] == '"') {
    kind = FIELD_QUOTED;
    nextcharacter(text, pos);
    while (text[pos] != '\0' && text[pos] != '"') destination.push_back(text[pos++]);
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
  while (text[pos] != '\0') {
    if (!destination.empty() && terminator(text[pos], text[pos - 1])) break;
    destination.push_back(to_upper(text[pos]));
    ++pos;
  }
  return kind;
}
