// Intel HEX records, extended linear addresses and record traces.
#include "hexwriter.h"

#include <gtest/gtest.h>

#include <vector>

#include "harness.h"

namespace {

struct Record {
  uint32_t address;
  std::vector<int32_t> words;
};

struct RecordCase {
  const char* name;
  int32_t upperaddress;  // before the first record
  std::vector<Record> records;
  const char* written;
};

TEST(WriteRecord, RecordsAndPages) {
  const RecordCase cases[] = {
      {"first record of a run", -1, {{0x14, {1234}}}, ":020000040000FA\n:02001400D20414\n"},
      {"same page", 0, {{0x4000, {0x0665}}}, ":02400000650653\n"},
      {"no words", -1, {{0x20000, {}}}, ":020000040002F8\n:0000000000\n"},
      {"checksum 00", -1, {{0xFA0000, {0x1234}}}, ":0200000400FA00\n:020000003412B8\n"},
      {"low 16 bits only", 0, {{0x10, {0x12345, 0xABCD}}}, ":040010004523CDAB0C\n"},
      {"negative word", 0, {{0x0, {-1}}}, ":02000000FFFF00\n"},
      {"three pages",
       -1,
       {{0x10, {1}}, {0x20000, {2}}, {0x30, {3}}},
       ":020000040000FA\n:020010000100ED\n:020000040002F8\n:020000000200FC\n"
       ":020000040000FA\n:020030000300CB\n"},
      {"top of the address space", -1, {{0xFFFFFFFE, {7}}}, ":02000004FFFFFC\n:02FFFE000700FA\n"},
  };
  for (const RecordCase& k : cases) {
    Converter c(Console::capturing());
    c.fout = std::tmpfile();
    c.upperaddress = k.upperaddress;
    for (const Record& r : k.records) {
      writerecord(c, r.address, static_cast<int>(r.words.size()), r.words.data());
    }
    EXPECT_EQ(drain(c.fout), k.written) << k.name;
    EXPECT_EQ(c.out.text(), "") << k.name;
    EXPECT_FALSE(c.writefailed) << k.name;
    std::fclose(c.fout);
  }
}

TEST(WriteRecord, BytesumAndChecksumOfHundredWords) {
  EXPECT_EQ(bytesum(0x0000), 0);
  EXPECT_EQ(bytesum(0xFFFF), 510);
  EXPECT_EQ(bytesum(0x1234), 0x46);

  Converter c(Console::capturing());
  c.fout = std::tmpfile();
  c.upperaddress = 0;
  std::vector<int32_t> words(100, 0xFFFF);
  writerecord(c, 0, 100, words.data());
  // Byte count C8 and 200 bytes FF: sum 0xC8 + 200 * 0xFF, low byte 0x00.
  EXPECT_EQ(drain(c.fout), ":C8000000" + std::string(400, 'F') + "00\n");
  std::fclose(c.fout);
}

TEST(WriteRecord, EveryWordValueAndLongRuns) {
  // Each word value once, in records of 16 words within page 0: digits and
  // checksums against the plain formatted form of each record.
  Converter c(Console::capturing());
  c.fout = std::tmpfile();
  c.upperaddress = 0;
  std::vector<int32_t> words(65536);
  for (int32_t w = 0; w < 65536; w++) words[static_cast<size_t>(w)] = w;
  std::string expected;
  char text[16];
  for (int r = 0; r < 4096; r++) {
    uint32_t address = 32u * static_cast<uint32_t>(r) % 65536u;
    writerecord(c, address, 16, &words[static_cast<size_t>(16 * r)]);
    std::snprintf(text, sizeof text, ":20%04X00", address);
    expected += text;
    unsigned sum = 32u + (address >> 8) + (address & 0xFFu);
    for (int i = 0; i < 16; i++) {
      unsigned v = static_cast<unsigned>(16 * r + i);
      std::snprintf(text, sizeof text, "%02X%02X", v & 0xFFu, v >> 8);
      expected += text;
      sum += (v & 0xFFu) + (v >> 8);
    }
    std::snprintf(text, sizeof text, "%02X\n", (256u - sum % 256u) % 256u);
    expected += text;
  }
  EXPECT_EQ(drain(c.fout), expected);
  std::fclose(c.fout);

  // More words than a byte count can give go to consecutive records.
  Converter d(Console::capturing());
  d.fout = std::tmpfile();
  d.upperaddress = 0;
  std::vector<int32_t> run(130, 0);
  writerecord(d, 0x100, 130, run.data());
  EXPECT_EQ(drain(d.fout), ":FE010000" + std::string(508, '0') + "01\n"
                           ":0601FE00000000000000FB\n");
  std::fclose(d.fout);
}

TEST(WriteRecord, TraceAtDebug) {
  Converter c(Console::capturing());
  c.fout = std::tmpfile();
  c.debuglevel = 1;
  const int32_t words[] = {1234, 0x12345};
  writerecord(c, 0x14, 2, words);
  EXPECT_EQ(c.out.text(), "OP: 000014 : 04d2 12345 \n");
  c.out.clear();
  c.debuglevel = 2;
  writerecord(c, 0x14, 1, words);
  EXPECT_EQ(c.out.text(), "");
  std::fclose(c.fout);
}

TEST(WriteBlock, CutsIntoSixteenWordRecordsAcrossPages) {
  Converter c(Console::capturing());
  c.fout = std::tmpfile();
  c.upperaddress = 0;
  std::vector<int32_t> words;
  for (int32_t w = 0x100; w < 0x114; w++) words.push_back(w);
  writeblock(c, 0xFFF0, 20, words.data());
  writeblock(c, 0x100, 0, words.data());
  writeblock(c, 0x40000, -3, words.data());
  EXPECT_EQ(drain(c.fout),
            ":20FFF00000010101020103010401050106010701080109010A010B010C010D010E010F0169\n"
            ":020000040001F9\n"
            ":0800100010011101120113019E\n");
  std::fclose(c.fout);
}

TEST(WriteValueList, MoreThanAHundredValuesGoToConsecutiveRecords) {
  Converter c(Console::capturing());
  c.fout = std::tmpfile();
  c.upperaddress = 0;
  std::vector<int32_t> values(205, 0);
  values[100] = 0x1111;
  values[204] = 0x2222;
  writevaluelist(c, 0x100, values);
  writevaluelist(c, 0x20, {});
  std::string written = drain(c.fout);
  // 100 words at 0x100, 100 at 0x1C8, 5 at 0x290, then the empty list.
  EXPECT_EQ(written, ":C80100" "00" + std::string(400, '0') + "37\n"
                     ":C801C8" "00" "1111" + std::string(396, '0') + "4D\n"
                     ":0A029000" "0000000000000000" "2222" "20\n"
                     ":00002000E0\n");
  std::fclose(c.fout);
}

TEST(PrintRecord, ConsoleOnly) {
  Converter c(Console::capturing());
  const int32_t words[] = {0x41, 0xBEEF};
  printrecord(c, 0x20000, 2, words);
  EXPECT_EQ(c.out.text(), "Count 2: Address 020000 : 0041 beef \n");
}

TEST(WriteRecord, FailedWritesAreRemembered) {
  Converter c(Console::capturing());
  c.fout = nullptr;
  const int32_t word = 1;
  writerecord(c, 0, 1, &word);
  EXPECT_TRUE(c.writefailed);
}

}  // namespace
