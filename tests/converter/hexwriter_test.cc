// Intel HEX records, extended linear addresses and record traces. How many
// words one record holds is tested in limits_test.cc.
#include "hexwriter.h"

#include <gtest/gtest.h>

#include <vector>

#include "converter_fixture.h"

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
      {"last word of a page", 0, {{0xFFFE, {7}}}, ":02FFFE000700FA\n"},
      {"first word of the next page", 0, {{0x10000, {7}}}, ":020000040001F9\n:020000000700F7\n"},
      {"three pages",
       -1,
       {{0x10, {1}}, {0x20000, {2}}, {0x30, {3}}},
       ":020000040000FA\n:020010000100ED\n:020000040002F8\n:020000000200FC\n"
       ":020000040000FA\n:020030000300CB\n"},
      {"top of the address space", -1, {{0xFFFFFFFE, {7}}}, ":02000004FFFFFC\n:02FFFE000700FA\n"},
  };
  for (const RecordCase& k : cases) {
    ConverterFixture f;
    f.c.upperaddress = k.upperaddress;
    for (const Record& r : k.records) {
      writerecord(f.c, r.address, static_cast<int>(r.words.size()), r.words.data());
    }
    EXPECT_EQ(f.hex(), k.written) << k.name;
    EXPECT_EQ(f.console(), "") << k.name;
    EXPECT_FALSE(f.c.writefailed) << k.name;
  }
}

TEST(WriteRecord, BytesumAndChecksumOfHundredWords) {
  EXPECT_EQ(bytesum(0x0000), 0);
  EXPECT_EQ(bytesum(0xFFFF), 510);
  EXPECT_EQ(bytesum(0x1234), 0x46);

  ConverterFixture f;
  f.c.upperaddress = 0;
  std::vector<int32_t> words(100, 0xFFFF);
  writerecord(f.c, 0, 100, words.data());
  // Byte count C8 and 200 bytes FF: sum 0xC8 + 200 * 0xFF, low byte 0x00.
  EXPECT_EQ(f.hex(), ":C8000000" + std::string(400, 'F') + "00\n");
}

TEST(WriteRecord, EveryWordValue) {
  // Each word value once, in records of 16 words within page 0: digits and
  // checksums against the plain formatted form of each record.
  ConverterFixture f;
  f.c.upperaddress = 0;
  std::vector<int32_t> words(65536);
  for (int32_t w = 0; w < 65536; w++) words[static_cast<size_t>(w)] = w;
  std::string expected;
  char text[16];
  for (int r = 0; r < 4096; r++) {
    uint32_t address = 32u * static_cast<uint32_t>(r) % 65536u;
    writerecord(f.c, address, 16, &words[static_cast<size_t>(16 * r)]);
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
  EXPECT_EQ(f.hex(), expected);
}

TEST(WriteRecord, TraceAtDebug) {
  ConverterFixture f;
  f.c.debuglevel = 1;
  const int32_t words[] = {1234, 0x12345};
  writerecord(f.c, 0x14, 2, words);
  EXPECT_EQ(f.console(), "OP: 000014 : 04d2 12345 \n");
  f.c.out.clear();
  f.c.debuglevel = 2;
  writerecord(f.c, 0x14, 1, words);
  EXPECT_EQ(f.console(), "");
}

struct BlockCase {
  const char* name;
  uint32_t address;
  int count;  // of the words 0x0100, 0x0101 ...
  const char* written;
};

TEST(WriteBlock, SixteenWordRecordsEachWithItsOwnPage) {
  const BlockCase cases[] = {
      {"16 words: one record", 0x100, 16,
       ":2001000000010101020103010401050106010701080109010A010B010C010D010E010F0157\n"},
      {"17 words: a second record", 0x100, 17,
       ":2001000000010101020103010401050106010701080109010A010B010C010D010E010F0157\n"
       ":020120001001CC\n"},
      {"second record on the last word of the page", 0xFFDE, 17,
       ":20FFDE0000010101020103010401050106010701080109010A010B010C010D010E010F017B\n"
       ":02FFFE001001F0\n"},
      {"second record on the first word of the next page", 0xFFE0, 17,
       ":20FFE00000010101020103010401050106010701080109010A010B010C010D010E010F0179\n"
       ":020000040001F9\n"
       ":020000001001ED\n"},
      {"a record running past the page stays whole", 0xFFF0, 20,
       ":20FFF00000010101020103010401050106010701080109010A010B010C010D010E010F0169\n"
       ":020000040001F9\n"
       ":0800100010011101120113019E\n"},
      {"no words", 0x40000, 0, ""},
      {"a count below 0", 0x40000, -3, ""},
  };
  std::vector<int32_t> words;
  for (int32_t w = 0x100; w < 0x114; w++) words.push_back(w);
  for (const BlockCase& k : cases) {
    ConverterFixture f;
    f.c.upperaddress = 0;
    writeblock(f.c, k.address, k.count, words.data());
    EXPECT_EQ(f.hex(), k.written) << k.name;
  }
}

TEST(PrintRecord, ConsoleOnly) {
  ConverterFixture f;
  const int32_t words[] = {0x41, 0xBEEF};
  printrecord(f.c, 0x20000, 2, words);
  EXPECT_EQ(f.console(), "Count 2: Address 020000 : 0041 beef \n");
  EXPECT_EQ(f.hex(), "");
}

TEST(WriteRecord, FailedWritesAreRemembered) {
  ConverterFixture f;
  std::fclose(f.c.fout);
  f.c.fout = nullptr;  // as when the output could not be opened
  const int32_t word = 1;
  writerecord(f.c, 0, 1, &word);
  EXPECT_TRUE(f.c.writefailed);
}

}  // namespace
