// Fuzz harness for vorlisk: each input is a script (and up to two files it
// may include) compiled by the real driver in a scratch folder, with a few
// switches chosen by the first byte. After every run the harness checks what
// a user relies on: the exit status matches the error count, the vector file
// is whole (the error body exactly when errors were counted), the C header
// is well formed, the final line is there and no file was left open.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compiler.h"
#include "confine.h"
#include "console.h"
#include "driver.h"

namespace {

// The script files an input can hold, split at form feeds. Upper-case names,
// since an unquoted INCLUDE name is upper-cased.
const char* const scriptnames[] = {"T.BFM", "A.BFM", "B.BFM"};
constexpr char SPLIT = '\f';

bool hexword(const char* line, size_t length) {
  if (length != 8) return false;
  for (size_t i = 0; i < 8; ++i) {
    char ch = line[i];
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  }
  return true;
}

std::vector<std::string> lines(const std::string& text, bool& terminated) {
  std::vector<std::string> result;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      terminated = false;
      result.push_back(text.substr(start));
      return result;
    }
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  terminated = true;
  return result;
}

// The vector file: lines of eight lower-case hexadecimal digits; with errors
// counted the header and the one word 255 with entry 0, else NVECTS words
// with NVECTS in header word 4.
void checkvectors(const Compiler& c) {
  std::string text;
  if (!fuzz::readfile("t.vec", text)) fuzz::fail("no vector file", c.out.text());
  if (text.size() % 9 != 0) fuzz::fail("vector file is not whole lines of one word", "");
  size_t words = text.size() / 9;
  for (size_t i = 0; i < words; ++i) {
    if (!hexword(text.data() + 9 * i, 8) || text[9 * i + 8] != '\n') {
      fuzz::fail("vector file line is not a word", text.substr(9 * i, 9));
    }
  }
  if (words < 6) fuzz::fail("vector file shorter than header and body", text);
  if (c.ERRCNT > 0) {
    if (words != 6 || text.compare(45, 9, "000000ff\n") != 0 || text.compare(9, 9, "00000000\n") != 0) {
      fuzz::fail("errors counted but the vector file has no error body", text.substr(0, 200));
    }
  } else {
    if (static_cast<int>(words) != c.NVECTS ||
        std::strtoul(text.substr(36, 8).c_str(), nullptr, 16) != static_cast<unsigned long>(c.NVECTS)) {
      fuzz::fail("vector file length differs from its word count " + std::to_string(c.NVECTS),
                 "lines: " + std::to_string(words));
    }
  }
}

void checkheader() {
  std::string text;
  if (!fuzz::readfile("t.h", text)) fuzz::fail("no C header", "");
  bool terminated = true;
  for (const std::string& line : lines(text, terminated)) {
    // "#define NAME 0x%08x"
    if (line.compare(0, 8, "#define ") != 0 || line.size() < 8 + 1 + 11 ||
        line.compare(line.size() - 11, 3, " 0x") != 0) {
      fuzz::fail("C header line malformed", line);
    }
  }
  if (!terminated) fuzz::fail("C header ends inside a line", "");
}

void checkfinalline(const Compiler& c) {
  char expected[128];
  if (c.ERRCNT == 0 && c.WARNCNT == 0) {
    std::snprintf(expected, sizeof expected, "\nBFM Compiler Completed Okay\n");
  } else {
    std::snprintf(expected, sizeof expected,
                  "\nBFM Compiler Completed with %d Warnings and %d Errors\n", c.WARNCNT,
                  c.ERRCNT);
  }
  const std::string& out = c.out.text();
  size_t n = std::strlen(expected);
  if (out.size() < n || out.compare(out.size() - n, n, expected) != 0) {
    fuzz::fail("final console line missing", out.substr(out.size() > 300 ? out.size() - 300 : 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::resetscratch();

  // Byte 0: bits 0-2 the debug level (6 and 7: none), bit 3 -eval, bit 4
  // -sym, bit 5 -label, bit 6 -chead, bit 7 -con.
  uint8_t select = data[0];
  std::vector<std::string> args = {"vorlisk", "-in", "T.BFM", "-out", "t.vec", "-path",
                                   fuzz::scratch()};
  int level = select & 7;
  if (level <= 5) {
    args.push_back("-debug");
    args.push_back(std::to_string(level));
  }
  if (select & 0x08) args.push_back("-eval");
  if (select & 0x10) args.push_back("-sym");
  if (select & 0x20) args.push_back("-label");
  bool cheader = (select & 0x40) != 0;
  if (cheader) {
    args.push_back("-chead");
    args.push_back("t.h");
  }
  if (select & 0x80) args.push_back("-con");

  const uint8_t* rest = data + 1;
  size_t left = size - 1;
  for (size_t f = 0; f < 3; ++f) {
    size_t length = left;
    if (f < 2) {
      const void* split = std::memchr(rest, SPLIT, left);
      if (split != nullptr) length = static_cast<size_t>(static_cast<const uint8_t*>(split) - rest);
    }
    fuzz::writefile(scriptnames[f], rest, length);
    if (length == left) break;
    rest += length + 1;
    left -= length + 1;
  }

  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());

  int before = fuzz::openfiles();
  Console console = Console::capturing();
  auto c = std::make_unique<Compiler>(console);
  int status;
  {
    fuzz::Fence fence;
    status = vorlisk_main(*c, static_cast<int>(argv.size()), argv.data());
  }
  if (fuzz::openfiles() != before) fuzz::fail("a file was left open", "");

  if (status != (c->ERRCNT > 0 ? 1 : 0)) {
    fuzz::fail("exit status " + std::to_string(status) + " with " + std::to_string(c->ERRCNT) +
                   " errors",
               "");
  }
  if (fuzz::exists("t.vec.tmp") || fuzz::exists("t.h.tmp")) {
    fuzz::fail("a temporary output file was left behind", "");
  }
  checkvectors(*c);
  if (cheader) checkheader();
  checkfinalline(*c);
  return 0;
}
