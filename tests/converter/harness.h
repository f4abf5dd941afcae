// Runs command-file text through the converter in-process and returns what
// it wrote, for the unit tests.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "converter.h"
#include "hexwriter.h"
#include "driver.h"

// A scratch folder that is removed with the object.
struct ScratchDir {
  ScratchDir() {
    static int serial = 0;
    path = std::filesystem::temp_directory_path() /
           ("tamsvik_test_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "_" +
            std::to_string(serial++));
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
  std::filesystem::path path;
};

inline void writefile(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

inline std::string readfile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
  ScratchDir dir;
  writefile(dir.file("in.txt"), commands);
  Converter c(Console::capturing());
  c.debuglevel = debuglevel;
  c.fout = std::tmpfile();
  convertfile(c, dir.file("in.txt").c_str());
  writeendrecord(c);
  Conversion result{drain(c.fout), c.out.text(), c.errorprinted};
  std::fclose(c.fout);
  return result;
}
