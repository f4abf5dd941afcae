// Command files that go past the converter's capacities, generated here and
// converted by the whole program: the HEX file must stay sound (every record
// well formed, the end record last) and keep every value at its address,
// and each limit that has a message must print it and count as an error.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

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
  const char* argv[] = {"tamsvik", "-in", in.c_str(), "-out", out.c_str()};
  Converter c(Console::capturing());
  int status = tamsvik_main(c, 5, argv);
  std::string text = readfile(out);
  return Outcome{status, c.out.text(), text, decode(text)};
}

const char* const banner =
    "1553B Bus Controller CMD to HEX file v2.00 21 August 03 \n";

TEST(ConverterLimits, ValueListsOfAnyLengthKeepEveryValue) {
  // 1000 values on one line of about 6000 characters, on MEM, REG and RTREG.
  std::string values;
  for (int i = 0; i < 1000; ++i) values += " " + std::to_string(i * 37 % 65536);
  const struct {
    const char* keyword;
    uint32_t base;  // byte address of the first value
  } rows[] = {{"MEM 100", 200}, {"REG 1", 0x20004}, {"RTREG 3", 0x4006}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keyword);
    Outcome r = run(std::string(row.keyword) + values + "\n");
    ASSERT_TRUE(r.hex.sound) << r.hex.fault;
    EXPECT_EQ(r.status, 0) << r.console;
    ASSERT_EQ(r.hex.order.size(), 1000u);
    // Ten records of 100 values, one after the other.
    EXPECT_EQ(r.hex.records, 10);
    for (uint32_t i = 0; i < 1000; ++i) {
      EXPECT_EQ(r.hex.order[i], row.base + 2 * i);
      EXPECT_EQ(r.hex.words[row.base + 2 * i], i * 37 % 65536) << i;
    }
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

std::vector<std::string> splitlines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

TEST(ConverterLimits, FillLengthIsCappedAt16384Words) {
  Conversion over = convert("FILL 0 0 20000 1\n");
  EXPECT_EQ(over.console, "Error max fill length is 16384 Words\n");
  EXPECT_TRUE(over.errorprinted);
  std::vector<std::string> lines = splitlines(over.hex);
  // 32 KB of words stay in the first page: one extended address record.
  ASSERT_EQ(lines.size(), 1u + 1024u + 1u);
  EXPECT_EQ(lines.front(), ":020000040000FA");
  // Words 0x3FF0 to 0x3FFF at byte address 0x7FE0.
  EXPECT_EQ(lines[1024],
            ":207FE000F03FF13FF23FF33FF43FF53FF63FF73FF83FF93FFA3FFB3FFC3FFD3FFE3FFF3F19");
  EXPECT_EQ(lines.back(), ":00000001FF");

  Conversion exact = convert("FILL 0 0 16384 1\n");
  EXPECT_EQ(exact.console, "");
  EXPECT_EQ(exact.hex, over.hex);
}

TEST(ConverterLimits, FillTracePutsTheLengthMessageBeforeTheIncrement) {
  Conversion r = convert("FILL 0 0 16385 1\n", 2);
  EXPECT_EQ(r.console,
            "FILL:FILL 0 0 16385 1 \n"
            "VALUE = 0000  (0)\nVALUE = 0000  (0)\nVALUE = 4001  (16385)\n"
            "Error max fill length is 16384 Words\n"
            "VALUE = 0001  (1)\n");
}

TEST(ConverterLimits, StringsBeyondTheirLength) {
  const struct {
    std::string line;
    std::string console;  // after the banner and the names
    size_t words;
  } rows[] = {
      {"TEXT 0 \"" + std::string(100, 'a') + "\"", "", 50},
      {"TEXT 0 \"" + std::string(101, 'a') + "\"",
       "Error in input string, more than 100 characters\n", 0},
      {"TEXT 0 \"" + std::string(5000, 'a') + "\"",
       "Error in input string, more than 100 characters\n", 0},
      {"MARQUE 0 \"" + std::string(54, 'a') + "\"", "", 8 + 4 + 27 + 1},
      {"MARQUE 0 \"" + std::string(55, 'a') + "\"",
       "Error in input string, more than 54 characters\n", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line.substr(0, 12));
    Outcome r = run(row.line + "\n");
    ASSERT_TRUE(r.hex.sound) << r.hex.fault;
    EXPECT_EQ(r.hex.order.size(), row.words);
    EXPECT_EQ(r.status, row.console.empty() ? 0 : 1);
    size_t names = r.console.find('\n', std::string(banner).size());
    ASSERT_NE(names, std::string::npos);
    EXPECT_EQ(r.console.substr(names + 1), row.console);
    // Beyond the limit nothing is written, not even an address record.
    if (row.words == 0) {
      EXPECT_EQ(r.text, ":00000001FF\n");
    }
  }
}

}  // namespace
