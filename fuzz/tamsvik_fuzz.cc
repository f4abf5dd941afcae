// Fuzz harness for tamsvik: each input is a command file converted by the
// real driver in a scratch folder, with the trace level chosen by the first
// byte. After every run the harness checks that the output is a sound Intel
// HEX file (every record well formed with a right checksum, the end-of-file
// record once and last), that the exit status matches the messages and that
// no file was left open.
#include <string>
#include <vector>

#include "confine.h"
#include "converter.h"
#include "tamsvik.h"

namespace {

int hexdigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Checks one record line (without its line end); returns its type.
int checkrecord(const std::string& line) {
  if (line.size() < 11 || line[0] != ':' || (line.size() - 1) % 2 != 0) {
    fuzz::fail("HEX line malformed", line);
  }
  std::vector<unsigned> bytes;
  for (size_t i = 1; i + 1 < line.size(); i += 2) {
    int high = hexdigit(line[i]);
    int low = hexdigit(line[i + 1]);
    if (high < 0 || low < 0) fuzz::fail("HEX line holds a non-digit", line);
    bytes.push_back(static_cast<unsigned>(high * 16 + low));
  }
  unsigned count = bytes[0];
  if (bytes.size() != count + 5) fuzz::fail("HEX byte count differs from the data", line);
  unsigned sum = 0;
  for (unsigned b : bytes) sum += b;
  if (sum % 256 != 0) fuzz::fail("HEX checksum wrong", line);
  unsigned type = bytes[3];
  switch (type) {
    case 0:
      if (count % 2 != 0) fuzz::fail("HEX data record holds half a word", line);
      break;
    case 1:
      if (line != ":00000001FF") fuzz::fail("HEX end record malformed", line);
      break;
    case 4:
      if (count != 2 || bytes[1] != 0 || bytes[2] != 0) fuzz::fail("HEX address record malformed", line);
      break;
    default:
      fuzz::fail("HEX record of unexpected type", line);
  }
  return static_cast<int>(type);
}

void checkhex(const std::string& text) {
  if (text.empty() || text.back() != '\n') fuzz::fail("HEX file does not end with a line end", "");
  size_t start = 0;
  bool ended = false;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    if (ended) fuzz::fail("HEX record after the end record", line);
    ended = checkrecord(line) == 1;
    start = end + 1;
  }
  if (!ended) fuzz::fail("HEX file without end record", "");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::resetscratch();
  fuzz::writefile("in.txt", data + 1, size - 1);

  // Byte 0: bit 0 -debug, bit 1 -xdebug (the later one wins).
  std::vector<const char*> argv = {"tamsvik", "-in", "in.txt", "-out", "out.hex"};
  if (data[0] & 1) argv.push_back("-debug");
  if (data[0] & 2) argv.push_back("-xdebug");

  int before = fuzz::openfiles();
  Converter c(ConsoleSink::capturing());
  int status;
  {
    fuzz::Fence fence;
    status = tamsvik_main(c, static_cast<int>(argv.size()), argv.data());
  }
  if (c.fin != nullptr || c.fout != nullptr || fuzz::openfiles() != before) {
    fuzz::fail("a file was left open", "");
  }
  if (status != (c.errorprinted ? 1 : 0)) {
    fuzz::fail("exit status " + std::to_string(status) + " does not match the messages",
               c.out.text().substr(0, 300));
  }
  std::string hex;
  if (!fuzz::readfile("out.hex", hex)) fuzz::fail("no HEX file", "");
  checkhex(hex);
  return 0;
}
