// The Intel HEX record writer.
#include "hexwriter.h"

#include <algorithm>
#include <string>

namespace {

void appendhex(std::string& text, const char* format, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  text += buffer;
}

// Hands a finished record line to the output file; a failed write is kept so
// that the run can report it.
void emit(Converter& c, const std::string& text) {
  if (c.fout == nullptr || std::fputs(text.c_str(), c.fout) == EOF) c.writefailed = true;
}

// Two's complement of the low byte of the sum, 00 for a multiple of 256.
unsigned checksum(unsigned sum) { return (256u - (sum % 256u)) % 256u; }

}  // namespace

int bytesum(uint32_t value) {
  return static_cast<int>(((value >> 8) & 0xFFu) + (value & 0xFFu));
}

void writerecord(Converter& c, uint32_t address, int count, const int32_t* words) {
  uint32_t upper = address >> 16;
  uint32_t lower = address & 0xFFFFu;
  std::string text;
  if (static_cast<int32_t>(upper) != c.upperaddress) {
    appendhex(text, ":02000004%04X", upper);
    appendhex(text, "%02X\n", checksum(6u + static_cast<unsigned>(bytesum(upper))));
    c.upperaddress = static_cast<int32_t>(upper);
  }
  unsigned bytes = 2u * static_cast<unsigned>(count);
  appendhex(text, ":%02X", bytes);
  appendhex(text, "%04X00", lower);
  unsigned sum = bytes + static_cast<unsigned>(bytesum(lower));
  for (int i = 0; i < count; i++) {
    uint32_t v = static_cast<uint32_t>(words[i]) & 0xFFFFu;
    appendhex(text, "%02X", v & 0xFFu);
    appendhex(text, "%02X", v >> 8);
    sum += static_cast<unsigned>(bytesum(v));
  }
  appendhex(text, "%02X\n", checksum(sum));
  emit(c, text);

  if (c.debuglevel == 1) {
    c.out.printf("OP: %06x : ", address);
    for (int i = 0; i < count; i++) c.out.printf("%04x ", static_cast<uint32_t>(words[i]));
    c.out.printf("\n");
  }
}

void writeblock(Converter& c, uint32_t address, int count, const int32_t* words) {
  int done = 0;
  uint32_t current = address;
  while (done < count) {
    int k = std::min(RECORDWORDS, count - done);
    writerecord(c, current, k, words + done);
    done += k;
    current += 2u * static_cast<uint32_t>(k);
  }
}

void writevaluelist(Converter& c, uint32_t address, const std::vector<int32_t>& values) {
  int count = static_cast<int>(values.size());
  if (count == 0) {
    writerecord(c, address, 0, nullptr);
    return;
  }
  int done = 0;
  while (done < count) {
    int k = std::min(MAXVALUES, count - done);
    writerecord(c, address + 2u * static_cast<uint32_t>(done), k, values.data() + done);
    done += k;
  }
}

void printrecord(Converter& c, uint32_t address, int count, const int32_t* words) {
  c.out.printf("Count %d: Address %06x : ", count, address);
  for (int i = 0; i < count; i++) c.out.printf("%04x ", static_cast<uint32_t>(words[i]));
  c.out.printf("\n");
}

void writeendrecord(Converter& c) { emit(c, ":00000001FF\n"); }
