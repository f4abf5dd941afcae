// Remote-terminal keywords: RTRESET, RT, RTVWORD, RTREG, RTSA and RTSAINIT.
#include "hexwriter.h"
#include "keywords.h"
#include "lines.h"

namespace {

// Remote-terminal registers are one word each, so register N lies 2N bytes above RTREGBASE.
uint32_t rtregaddress(int32_t reg) {
  return RTREGBASE + 2u * static_cast<uint32_t>(reg);
}

// Byte address of the transmit buffer of a sub-address.
uint32_t txbuffer(int32_t sa) {
  // RTTXBASE and SABUFWORDS count words; doubling turns the word offset into the byte address that
  // writeblock expects, so sub-address 3 starts 3 * SABUFWORDS words above the base.
  return 2u * (RTTXBASE + static_cast<uint32_t>(SABUFWORDS) * static_cast<uint32_t>(sa));
}

// Byte address of the receive buffer of a sub-address.
uint32_t rxbuffer(int32_t sa) {
  return 2u * (RTRXBASE + static_cast<uint32_t>(SABUFWORDS) * static_cast<uint32_t>(sa));
}

}  // namespace

void setrtreg(Converter& c, int reg, int32_t value) {
  if (c.debuglevel == 2) c.out.printf("CMD:%d:%d\n", reg, value);
  writerecord(c, rtregaddress(reg), 1, &value);
}

void process_rtreset(Converter& c) {
  static const int32_t defaults[10] = {0x0600, 0x0002, 0x0000, 0x0000, 0x1234,
                                       0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  // Registers 0 to 9 are written in order, each as its own one-word record.
  for (int reg = 0; reg < 10; reg++) setrtreg(c, reg, defaults[reg]);
}

void process_rt(Converter& c, const char* line, int& pos) {
  if (c.debuglevel == 2) c.out.printf("RTN:%s\n", line);
  int32_t number = readoperand(c, line, pos);
  // Only 31 gets this notice and is still written; the range check below stops anything else.
  if (number > 30) c.out.printf("RT number > 30\n");
  // A number beyond five bits would carry into the parity and fixed bits.
  if (number < 0 || number > 31) {
    printerror(c, "Error: RT number %d is not 0 to 31, nothing written\n", number);
    return;
  }
  // Bit 0x20 is set when the five number bits hold an even count of ones, so the six bits together
  // have odd parity. Example: 5 is 101, two ones, so the word is 0x0640 + 0x20 + 5 = 0x0665.
  int ones = 0;
  for (int bit = 0; bit < 5; bit++) ones += (number >> bit) & 1;
  int32_t parity = ones % 2 == 0 ? 0x20 : 0;
  int32_t word = 0x0640 + parity + number;
  if (c.debuglevel == 2) c.out.printf(" RT %d PAR %d REG %04x\n", number, parity, word);
  // RTREGBASE is the address of register 0.
  writerecord(c, RTREGBASE, 1, &word);
}

void process_rtvword(Converter& c, const char* line, int& pos, int reg) {
  if (c.debuglevel == 2) c.out.printf("RTREGSET:%s %d\n", line, reg);
  int32_t value = readoperand(c, line, pos);
  writerecord(c, rtregaddress(reg), 1, &value);
}

void process_rtreg(Converter& c, const char* line, int& pos) {
  if (c.debuglevel == 2) c.out.printf("RTREG:%s\n", line);
  // The register number is not range checked, and an empty value list still writes an empty
  // record.
  int32_t reg = readoperand(c, line, pos);
  writevaluelist(c, rtregaddress(reg), readvaluelist(c, line, pos));
}

void process_rtsa(Converter& c, const char* line, int& pos) {
  if (c.debuglevel == 2) c.out.printf("RTSA:%s\n", line);
  int32_t sa = readoperand(c, line, pos);
  int32_t data = readoperand(c, line, pos);
  int32_t increment = readoperand(c, line, pos);
  // Fills a whole transmit buffer with data, data + increment and so on, wrapping modulo 2^32.
  int32_t words[SABUFWORDS];
  uint32_t word = static_cast<uint32_t>(data);
  for (int i = 0; i < SABUFWORDS; i++) {
    words[i] = static_cast<int32_t>(word);
    word += static_cast<uint32_t>(increment);
  }
  writeblock(c, txbuffer(sa), SABUFWORDS, words);
}

void process_rtsainit(Converter& c) {
  if (c.debuglevel == 2) c.out.printf("RTSAINIT:\n");
  int32_t words[SABUFWORDS];
  for (int sa = 1; sa <= 30; sa++) {
    // The high byte holds the sub-address and the low byte the word index, so word 3 of
    // sub-address 2 is 0x0203.
    for (int i = 0; i < SABUFWORDS; i++) words[i] = sa * 256 + i;
    writeblock(c, txbuffer(sa), SABUFWORDS, words);
  }
  // Transmit buffers 0 and 31 and all 32 receive buffers are written as zeros.
  const int32_t zeros[SABUFWORDS] = {};
  writeblock(c, txbuffer(0), SABUFWORDS, zeros);
  writeblock(c, txbuffer(31), SABUFWORDS, zeros);
  for (int sa = 0; sa <= 31; sa++) writeblock(c, rxbuffer(sa), SABUFWORDS, zeros);
}
