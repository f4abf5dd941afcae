// The converter test fixture: a fresh converter with a capturing console and
// an empty output file, for the tests that call the reader, the writer or a
// handler themselves; command-file text converted line by line through the
// program's own keyword table; and whole runs of the program with their
// arguments. Tests that need files of their own use tests/scratch.h.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "converter.h"
#include "driver.h"
#include "hexwriter.h"
#include "scratch.h"

// A fresh converter as main starts it, its console kept as text and its
// output an empty temporary file; the files it holds are closed at the end.
struct ConverterFixture {
  Converter c{Console::capturing()};

  ConverterFixture() { c.fout = std::tmpfile(); }
  ~ConverterFixture() {
    if (c.fin != nullptr) std::fclose(c.fin);
    if (c.fout != nullptr) std::fclose(c.fout);
  }
  ConverterFixture(const ConverterFixture&) = delete;
  ConverterFixture& operator=(const ConverterFixture&) = delete;

  // Makes `text` the command file being read, from its first line.
  void input(const std::string& text) {
    c.fin = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), c.fin);
    std::rewind(c.fin);
  }
  // The records written so far.
  std::string hex() { return drain(c.fout); }
  // Everything printed so far.
  const std::string& console() const { return c.out.text(); }
};

struct Conversion {
  std::string hex;      // the records written, end-of-file record included
  std::string console;  // everything printed
  bool errorprinted;
};

// Converts `commands` at trace level `debuglevel` as one run does after its
// options: each line to the handler of its keyword's row, then the end record.
inline Conversion convert(const std::string& commands, int debuglevel = 0) {
  ConverterFixture f;
  f.c.debuglevel = debuglevel;
  f.input(commands);
  convertlines(f.c, "in.txt");
  writeendrecord(f.c);
  return Conversion{f.hex(), f.console(), f.c.errorprinted};
}

struct ProgramRun {
  int status;
  std::string console;
};

// Runs the whole program with these arguments, as main does; the files it
// names are its own.
inline ProgramRun runtamsvik(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"tamsvik"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  Converter c(Console::capturing());
  int status = tamsvik_main(c, static_cast<int>(argv.size()), argv.data());
  return ProgramRun{status, c.out.text()};
}
