// Character helpers shared by the script compiler and the 1553B converter.
// Texts are NUL-terminated; a position never moves past the terminator.
#pragma once

inline char to_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline void nextcharacter(const char* text, int& pos) {
  if (text[pos] != '\0') ++pos;
}

inline void whitespace(const char* text, int& pos) {
  while (text[pos] == ' ' || text[pos] == '\t') nextcharacter(text, pos);
}
