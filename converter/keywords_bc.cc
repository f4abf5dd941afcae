// Bus-controller and memory keywords: MEM, REG, the register keywords, the
// bus-controller commands, FILL, TEXT, MARQUE and comment lines.
#include <string>
#include <vector>

#include "chars.h"
#include "hexwriter.h"
#include "keywords.h"
#include "lines.h"

namespace {

// Bus-controller register N spans two words, so registers lie 4 bytes apart.
uint32_t bcregaddress(int32_t reg) {
  return BCREGBASE + 4u * static_cast<uint32_t>(reg);
}

// Reads the quoted string that follows ADDR and packs it two characters a
// word, first character in the high byte. False, with its message printed,
// when the string is unusable; nothing is then written for the line.
bool readstring(Converter& c, const char* line, int& pos, int maxchars,
                std::vector<int32_t>& words) {
  while (line[pos] != '\0' && line[pos] != QUOTECHAR) nextcharacter(line, pos);
  if (line[pos] == '\0') printerror(c, "Error in input string, no start quote\n");
  nextcharacter(line, pos);
  std::string text;
  while (line[pos] != '\0' && line[pos] != QUOTECHAR) {
    text.push_back(line[pos]);
    nextcharacter(line, pos);
  }
  if (line[pos] == '\0') {
    printerror(c, "Error in input string, no end quote\n");
    return false;
  }
  if (static_cast<int>(text.size()) > maxchars) {
    printerror(c, "Error in input string, more than %d characters\n", maxchars);
    return false;
  }
  if (text.size() % 2 != 0) text.push_back(' ');
  words.clear();
  for (size_t k = 0; k + 1 < text.size(); k += 2) {
    uint32_t high = static_cast<unsigned char>(text[k]);
    uint32_t low = static_cast<unsigned char>(text[k + 1]);
    words.push_back(static_cast<int32_t>((high << 8) | low));
  }
  return true;
}

}  // namespace

void process_memreg(Converter& c, const char* line, int& pos, int mode) {
  if (c.debuglevel == 2) c.out.printf("MEM:%s\n", line);
  int32_t first = readoperand(c, line, pos);
  uint32_t address = mode == 0 ? 2u * static_cast<uint32_t>(first) : bcregaddress(first);
  writevaluelist(c, address, readvaluelist(c, line, pos));
}

void process_bcreg(Converter& c, const char* line, int& pos, int reg) {
  if (c.debuglevel == 2) c.out.printf("REG:%d:%s\n", reg, line);
  uint32_t address = bcregaddress(reg);
  writevaluelist(c, address, readvaluelist(c, line, pos));
}

void setbcreg(Converter& c, int reg, int32_t value) {
  if (c.debuglevel == 2) c.out.printf("CMD:%d:%d\n", reg, value);
  writerecord(c, bcregaddress(reg), 1, &value);
}

void process_fill(Converter& c, const char* line, int& pos) {
  if (c.debuglevel == 2) c.out.printf("FILL:%s\n", line);
  int32_t address = readoperand(c, line, pos);
  int32_t data = readoperand(c, line, pos);
  int32_t count = readoperand(c, line, pos);
  if (count > MAXFILL) {
    printerror(c, "Error max fill length is %d Words\n", MAXFILL);
    count = MAXFILL;
  }
  int32_t increment = readoperand(c, line, pos);
  if (count <= 0) return;
  std::vector<int32_t> words;
  words.reserve(static_cast<size_t>(count));
  uint32_t word = static_cast<uint32_t>(data);
  for (int32_t i = 0; i < count; i++) {
    words.push_back(static_cast<int32_t>(word));
    word += static_cast<uint32_t>(increment);
  }
  writeblock(c, 2u * static_cast<uint32_t>(address), count, words.data());
}

void process_text(Converter& c, const char* line, int& pos) {
  if (c.debuglevel == 2) c.out.printf("TEXT:%s\n", line);
  uint32_t address = 2u * static_cast<uint32_t>(readoperand(c, line, pos));
  std::vector<int32_t> words;
  if (!readstring(c, line, pos, MAXTEXT, words)) return;
  writerecord(c, address, static_cast<int>(words.size()), words.data());
}

void process_marque(Converter& c, const char* line, int& pos, int rt) {
  if (c.debuglevel == 2) c.out.printf("TEXT:%s\n", line);
  uint32_t wordaddress = static_cast<uint32_t>(readoperand(c, line, pos));
  std::vector<int32_t> text;
  // A longer text would not fit the 32 data words of one message.
  if (!readstring(c, line, pos, MAXMARQUE, text)) return;
  int count = static_cast<int>(text.size());

  // Receive command to sub-address 27; the data words run from the four
  // fixed words up to and including the closing 0x1200, and 32 is coded 0.
  uint32_t wordcount = static_cast<uint32_t>(5 + count) % 32u;
  uint32_t command = static_cast<uint32_t>(rt) * 2048u + 27u * 32u + wordcount;
  uint32_t address = 2u * wordaddress;
  const int32_t head[8] = {0x0050, static_cast<int32_t>(command), 0,
                           static_cast<int32_t>(wordaddress + 0x20u), 0, 0, 0, 0};
  const int32_t fixed[4] = {0x0407, 0x3030, 0x300A, 0x3031};
  const int32_t close = 0x1200;
  writerecord(c, address, 8, head);
  writerecord(c, address + 0x40u, 4, fixed);
  writerecord(c, address + 0x48u, count, text.data());
  writerecord(c, address + 0x48u + 2u * static_cast<uint32_t>(count), 1, &close);
}

void process_commentline(Converter& c, const char* line, int&) {
  if (c.debuglevel == 2) c.out.printf("COMMENT:%s\n", line);
}
