// The Intel HEX record writer. Records are many and short, so each is built
// in a small buffer with its digits taken from a table and handed to the
// output stream in one write.
#include "hexwriter.h"

#include <algorithm>

#include "hexdigits.h"

namespace {

// A data record's byte count is a single byte, so it holds at most 127 words.
constexpr int MAXRECORDWORDS = 127;

// Hands finished record lines to the output file; a failed write is kept so
// that the run can report it. Nothing follows it: a stream that is written
// through (the console's file, a device) then holds the beginning of the
// file, with no gap where a record was lost.
void emit(Converter& c, const char* text, size_t length) {
  if (c.writefailed) return;
  if (c.fout == nullptr || std::fwrite(text, 1, length, c.fout) != length) c.writefailed = true;
}

// Two's complement of the low byte of the sum, 00 for a multiple of 256.
uint32_t checksum(uint32_t sum) { return (256u - (sum % 256u)) % 256u; }

// Writes one record of at most MAXRECORDWORDS words, with its extended
// linear address record before it when the page changes.
void writeonerecord(Converter& c, uint32_t address, int count, const int32_t* words) {
  // ":02000004" upper checksum "\n", then ":" count address "00", four
  // digits a word, checksum "\n".
  char line[16 + 9 + 4 * MAXRECORDWORDS + 3];
  char* at = line;
  uint32_t upper = address >> 16;
  uint32_t lower = address & 0xFFFFu;
  if (static_cast<int32_t>(upper) != c.upperaddress) {
    const char head[] = ":02000004";
    at = std::copy(head, head + sizeof head - 1, at);
    at = upperhexpairs.put(at, upper >> 8);
    at = upperhexpairs.put(at, upper);
    at = upperhexpairs.put(at, checksum(6u + static_cast<uint32_t>(bytesum(upper))));
    *at++ = '\n';
    c.upperaddress = static_cast<int32_t>(upper);
  }
  uint32_t bytes = 2u * static_cast<uint32_t>(count);
  *at++ = ':';
  at = upperhexpairs.put(at, bytes);
  at = upperhexpairs.put(at, lower >> 8);
  at = upperhexpairs.put(at, lower);
  at = upperhexpairs.put(at, 0);
  uint32_t sum = bytes + static_cast<uint32_t>(bytesum(lower));
  for (int i = 0; i < count; i++) {
    uint32_t v = static_cast<uint32_t>(words[i]);
    at = upperhexpairs.put(at, v);
    at = upperhexpairs.put(at, v >> 8);
    sum += (v & 0xFFu) + ((v >> 8) & 0xFFu);
  }
  at = upperhexpairs.put(at, checksum(sum));
  *at++ = '\n';
  emit(c, line, static_cast<size_t>(at - line));

  if (c.debuglevel == 1) {
    c.out.printf("OP: %06x : ", address);
    for (int i = 0; i < count; i++) c.out.printf("%04x ", static_cast<uint32_t>(words[i]));
    c.out.printf("\n");
  }
}

}  // namespace

int bytesum(uint32_t value) {
  return static_cast<int>(((value >> 8) & 0xFFu) + (value & 0xFFu));
}

void writerecord(Converter& c, uint32_t address, int count, const int32_t* words) {
  // Every caller stays within one record; a longer run would not fit the
  // byte count, so it goes to consecutive records rather than be cut.
  int done = 0;
  do {
    int k = std::min(MAXRECORDWORDS, std::max(count - done, 0));
    writeonerecord(c, address + 2u * static_cast<uint32_t>(done), k, words + done);
    done += k;
  } while (done < count);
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

void writeendrecord(Converter& c) {
  const char end[] = ":00000001FF\n";
  emit(c, end, sizeof end - 1);
}
