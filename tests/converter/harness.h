// Runs command-file text through the converter in-process and returns what
// it wrote, for the unit tests.
#pragma once

#include <cstdio>
#include <string>

#include "converter.h"
#include "driver.h"
#include "hexwriter.h"
#include "scratch.h"

// Everything the file pointer received, read back from the start.
inline std::string drain(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  int ch;
  while ((ch = std::getc(file)) != EOF) text.push_back(static_cast<char>(ch));
  return text;
}

struct Conversion {
  std::string hex;      // the records written, end-of-file record included
  std::string console;  // everything printed
  bool errorprinted;
};

// Converts `commands` at trace level `debuglevel` as one run does.
inline Conversion convert(const std::string& commands, int debuglevel = 0) {
  Scratch dir;
  const std::string in = dir.write("in.txt", commands);
  Converter c(Console::capturing());
  c.debuglevel = debuglevel;
  c.fout = std::tmpfile();
  convertfile(c, in.c_str());
  writeendrecord(c);
  Conversion result{drain(c.fout), c.out.text(), c.errorprinted};
  std::fclose(c.fout);
  return result;
}
