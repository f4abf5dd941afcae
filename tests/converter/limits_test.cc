// Every capacity of the converter, tested here and nowhere else: command
// files that reach and go past each one, generated here and converted by the
// whole program. The HEX file must stay sound (every record well formed, the
// end record last) and keep every value at its address, and each limit that
// has a message must print it and count as an error. The record writer's own
// limit, which no command line reaches, is tested on the writer. The strings
// of TEXT and MARQUE at their last accepted and first refused length are the
// end-to-end cases text and marque.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "converter_fixture.h"

namespace {

struct Hex {
  std::map<uint32_t, uint32_t> words;  // byte address of each word: its value
  std::vector<uint32_t> order;         // the byte addresses in the order written
  int records = 0;                     // data records
  bool sound = true;
  std::string fault;
};

unsigned byteat(const std::string& line, size_t i) {
  return static_cast<unsigned>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16));
}

// Reads an Intel HEX text back into words; any malformed record, wrong
// checksum or misplaced end record makes it unsound.
Hex decode(const std::string& text) {
  Hex hex;
  uint32_t upper = 0;
  bool ended = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    if (ended || line.size() < 11 || line[0] != ':' || line.size() % 2 == 0 ||
        line.find_first_not_of("0123456789ABCDEF", 1) != std::string::npos) {
      hex.sound = false;
      hex.fault = line;
      return hex;
    }
    size_t n = (line.size() - 1) / 2;
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) sum += byteat(line, i);
    unsigned count = byteat(line, 0);
    unsigned type = byteat(line, 3);
    if (sum % 256 != 0 || count + 5 != n) {
      hex.sound = false;
      hex.fault = line;
      return hex;
    }
    uint32_t offset = byteat(line, 1) * 256u + byteat(line, 2);
    if (type == 4) {
      upper = byteat(line, 4) * 256u + byteat(line, 5);
    } else if (type == 1) {
      ended = true;
    } else if (type == 0 && count % 2 == 0) {
      ++hex.records;
      for (unsigned w = 0; w < count / 2; ++w) {
        // Addresses run on modulo 2 to the 32 within a record, as a loader
        // computes them.
        uint32_t address = (upper << 16) + offset + 2u * w;
        uint32_t value = byteat(line, 4 + 2 * w) + 256u * byteat(line, 5 + 2 * w);
        hex.words[address] = value;
        hex.order.push_back(address);
      }
    } else {
      hex.sound = false;
      hex.fault = line;
      return hex;
    }
  }
  if (!ended) {
    hex.sound = false;
    hex.fault = "no end record";
  }
  return hex;
}

struct Outcome {
  int status;
  std::string console;
  std::string text;  // the HEX file as written
  Hex hex;
};

Outcome run(const std::string& commands) {
  Scratch dir;
  std::string in = dir.write("in.txt", commands);
  std::string out = dir.file("out.hex");
  ProgramRun r = runtamsvik({"-in", in, "-out", out});
  std::string text = readfile(out);
  return Outcome{r.status, r.console, text, decode(text)};
}

const char* const banner =
    "1553B Bus Controller CMD to HEX file v2.00 21 August 03 \n";

// A record holds 100 values of a list; more go to the records after it, 100
// to a record, so that no value is lost.
TEST(ConverterLimits, ValueListsOfAnyLengthKeepEveryValue) {
  const struct {
    uint32_t values;  // on one line
    int records;
  } counts[] = {{100, 1}, {101, 2}, {1000, 10}};
  const struct {
    const char* keyword;
    uint32_t base;  // byte address of the first value
  } keywords[] = {{"MEM 100", 200}, {"REG 1", 0x20004}, {"RTREG 3", 0x4006}};
  for (const auto& count : counts) {
    std::string values;
    for (uint32_t i = 0; i < count.values; ++i) values += " " + std::to_string(i * 37 % 65536);
    for (const auto& row : keywords) {
      SCOPED_TRACE(std::string(row.keyword) + " with " + std::to_string(count.values) + " values");
      Outcome r = run(std::string(row.keyword) + values + "\n");
      ASSERT_TRUE(r.hex.sound) << r.hex.fault;
      EXPECT_EQ(r.status, 0) << r.console;
      ASSERT_EQ(r.hex.order.size(), count.values);
      EXPECT_EQ(r.hex.records, count.records);
      for (uint32_t i = 0; i < count.values; ++i) {
        EXPECT_EQ(r.hex.order[i], row.base + 2 * i);
        EXPECT_EQ(r.hex.words[row.base + 2 * i], i * 37 % 65536) << i;
      }
    }
  }
}

// A record's byte count is one byte, so it holds 127 words; the writer puts
// more into the records after it rather than cut them.
TEST(ConverterLimits, RecordOfAtMost127Words) {
  const struct {
    int count;  // zero words at byte address 0x100
    std::string written;
  } rows[] = {
      {127, ":FE010000" + std::string(508, '0') + "01\n"},
      {128, ":FE010000" + std::string(508, '0') + "01\n:0201FE000000FF\n"},
      {130, ":FE010000" + std::string(508, '0') + "01\n:0601FE00000000000000FB\n"},
  };
  const std::vector<int32_t> zeros(130, 0);
  for (const auto& row : rows) {
    ConverterFixture f;
    f.c.upperaddress = 0;
    writerecord(f.c, 0x100, row.count, zeros.data());
    EXPECT_EQ(f.hex(), row.written) << row.count << " words";
  }
}

TEST(ConverterLimits, LineOfAMillionCharacters) {
  std::string line = "MEM 0";
  for (int i = 0; i < 200000; ++i) line += " #FFFF";
  line += std::string(10000, ' ') + "! a comment\n";
  Outcome r = run(line + "MEM 5 7\n");
  ASSERT_TRUE(r.hex.sound) << r.hex.fault;
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.hex.order.size(), 200001u);
  // MEM 5 7 overwrites word 5 of the long line, as written last.
  EXPECT_EQ(r.hex.words[10], 7u);
  EXPECT_EQ(r.hex.words[0], 0xFFFFu);
  EXPECT_EQ(r.hex.words[2 * 199999], 0xFFFFu);
}

TEST(ConverterLimits, FillAndSubAddressesAtTheTopOfTheAddressSpace) {
  const struct {
    const char* line;
    uint32_t first;  // byte address of word 0
    uint32_t count;  // words written
    uint32_t data;
    uint32_t increment;
    bool message;  // the fill length message
  } rows[] = {
      // Word address 0x7FFFFFF8 is byte address 0xFFFFFFF0: the first record
      // runs to the last byte and on at 0, the next starts at 0x10.
      {"FILL #7FFFFFF8 1 20 1", 0xFFFFFFF0u, 20, 1, 1, false},
      {"FILL #7FFFFFFF #FFFF 16384 2", 0xFFFFFFFEu, 16384, 0xFFFF, 2, false},
      {"FILL #FFFFFFFF 9 20000 3", 0xFFFFFFFEu, 16384, 9, 3, true},
      // The transmit buffer of sub-address 0x3FFFFDF is the last 64 bytes.
      {"RTSA #3FFFFDF 5 1", 0xFFFFFFC0u, 32, 5, 1, false},
      // 32 * 0x7FFFFFFF + 0x400 wraps to word address 0x3E0.
      {"RTSA #7FFFFFFF 5 1", 0x7C0u, 32, 5, 1, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    Outcome r = run(std::string(row.line) + "\n");
    ASSERT_TRUE(r.hex.sound) << r.hex.fault;
    EXPECT_EQ(r.console.find("Error max fill length is 16384 Words\n") != std::string::npos,
              row.message);
    EXPECT_EQ(r.status, row.message ? 1 : 0);
    ASSERT_EQ(r.hex.order.size(), row.count);
    for (uint32_t i = 0; i < row.count; ++i) {
      uint32_t address = row.first + 2u * i;
      ASSERT_EQ(r.hex.order[i], address) << i;
      ASSERT_EQ(r.hex.words[address], (row.data + i * row.increment) & 0xFFFFu) << i;
    }
  }
}

// The length N of FILL at both ends: up to 16384 words are written, a
// larger N is cut to 16384 with the message, and an N of 0 or less writes
// nothing (N 0 and a missing N: the end-to-end case fill).
TEST(ConverterLimits, FillLengthAtBothEnds) {
  // Words 0x3FF0 to 0x3FFF at byte address 0x7FE0.
  const std::string last16384 =
      ":207FE000F03FF13FF23FF33FF43FF53FF63FF73FF83FF93FFA3FFB3FFC3FFD3FFE3FFF3F19";
  const struct {
    const char* count;  // the field N of FILL 0 0 N 1
    size_t records;     // data records written
    std::string last;   // the last data record
    bool capped;        // the length message printed
  } rows[] = {
      // -1 as a signed number: nothing written, and it is no length above 16384.
      {"FFFFFFFF", 0, "", false},
      // The minus is ignored, as in every value.
      {"-1", 1, ":020000000000FE", false},
      {"1", 1, ":020000000000FE", false},
      {"16384", 1024, last16384, false},
      {"16385", 1024, last16384, true},
      {"20000", 1024, last16384, true},
  };
  const std::string whole = convert("FILL 0 0 16384 1\n").hex;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    Conversion r = convert(std::string("FILL 0 0 ") + row.count + " 1\n");
    EXPECT_EQ(r.console, row.capped ? "Error max fill length is 16384 Words\n" : "");
    EXPECT_EQ(r.errorprinted, row.capped);
    // Cut to 16384 words, the records are those of N 16384.
    if (row.capped) {
      EXPECT_EQ(r.hex, whole);
    }
    std::vector<std::string> lines = splitlines(r.hex);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), ":00000001FF");
    if (row.records == 0) {
      EXPECT_EQ(lines.size(), 1u);
      continue;
    }
    // 32 KB of words stay in the first page: one extended address record.
    ASSERT_EQ(lines.size(), 1u + row.records + 1u);
    EXPECT_EQ(lines.front(), ":020000040000FA");
    EXPECT_EQ(lines[row.records], row.last);
  }
}

TEST(ConverterLimits, FillTracePutsTheLengthMessageBeforeTheIncrement) {
  Conversion r = convert("FILL 0 0 16385 1\n", 2);
  EXPECT_EQ(r.console,
            "FILL:FILL 0 0 16385 1 \n"
            "VALUE = 0000  (0)\nVALUE = 0000  (0)\nVALUE = 4001  (16385)\n"
            "Error max fill length is 16384 Words\n"
            "VALUE = 0001  (1)\n");
}

// A string far beyond its length is refused whole: nothing is written, not
// even an address record.
TEST(ConverterLimits, StringsFarBeyondTheirLength) {
  const struct {
    std::string line;
    std::string console;  // after the banner and the names
  } rows[] = {
      {"TEXT 0 \"" + std::string(5000, 'a') + "\"",
       "Error in input string, more than 100 characters\n"},
      {"MARQUE 0 \"" + std::string(5000, 'a') + "\"",
       "Error in input string, more than 54 characters\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line.substr(0, 12));
    Outcome r = run(row.line + "\n");
    EXPECT_EQ(r.status, 1);
    size_t names = r.console.find('\n', std::string(banner).size());
    ASSERT_NE(names, std::string::npos);
    EXPECT_EQ(r.console.substr(names + 1), row.console);
    EXPECT_EQ(r.text, ":00000001FF\n");
  }
}

}  // namespace
