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
#include "driver.h"

namespace {

int hexdigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Checks one record line (without its line end); returns its type.
int checkrecord(const char* line, size_t length) {
  auto bad = [&](const char* what) { fuzz::fail(what, std::string(line, length)); };
  if (length < 11 || line[0] != ':' || (length - 1) % 2 != 0) bad("HEX line malformed");
  size_t n = (length - 1) / 2;
  unsigned sum = 0;
  unsigned first[4] = {};
  for (size_t i = 0; i < n; ++i) {
    int high = hexdigit(line[1 + 2 * i]);
    int low = hexdigit(line[2 + 2 * i]);
    if (high < 0 || low < 0) bad("HEX line holds a non-digit");
    unsigned byte = static_cast<unsigned>(high * 16 + low);
    if (i < 4) first[i] = byte;
    sum += byte;
  }
  unsigned count = first[0];
  if (n != count + 5) bad("HEX byte count differs from the data");
  if (sum % 256 != 0) bad("HEX checksum wrong");
  unsigned type = first[3];
  switch (type) {
    case 0:
      if (count % 2 != 0) bad("HEX data record holds half a word");
      break;
    case 1:
      if (std::string(line, length) != ":00000001FF") bad("HEX end record malformed");
      break;
    case 4:
      if (count != 2 || first[1] != 0 || first[2] != 0) bad("HEX address record malformed");
      break;
    default:
      bad("HEX record of unexpected type");
  }
  return static_cast<int>(type);
}

void checkhex(const std::string& text) {
  if (text.empty() || text.back() != '\n') fuzz::fail("HEX file does not end with a line end", "");
  size_t start = 0;
  bool ended = false;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (ended) fuzz::fail("HEX record after the end record", text.substr(start, end - start));
    ended = checkrecord(text.data() + start, end - start) == 1;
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
  Converter c(Console::capturing());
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
