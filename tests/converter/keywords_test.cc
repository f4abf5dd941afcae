// Keyword handlers whose output is too long to keep as a fixture.
#include "keywords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "harness.h"

namespace {

std::vector<std::string> splitlines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

TEST(Fill, LengthIsCappedAtMaxFill) {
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

  EXPECT_EQ(convert("FILL 10 1 0 1\nFILL 10 1\nFILL 10 1 -0 1\n").hex, ":00000001FF\n");
}

TEST(Fill, TraceOrderPutsTheMessageBeforeTheIncrement) {
  Conversion r = convert("FILL 0 0 16385 1\n", 2);
  EXPECT_EQ(r.console,
            "FILL:FILL 0 0 16385 1 \n"
            "VALUE = 0000  (0)\nVALUE = 0000  (0)\nVALUE = 4001  (16385)\n"
            "Error max fill length is 16384 Words\n"
            "VALUE = 0001  (1)\n");
}

TEST(Strings, LimitsWriteNothingBeyondThem) {
  const std::string hundred(100, 'x');
  EXPECT_EQ(convert("TEXT 0 \"" + hundred + "\"\n").console, "");
  Conversion over = convert("TEXT 0 \"" + hundred + "y\"\n");
  EXPECT_EQ(over.console, "Error in input string, more than 100 characters\n");
  EXPECT_EQ(over.hex, ":00000001FF\n");

  const std::string fiftyfour(54, 'x');
  EXPECT_EQ(convert("MARQUE 0 \"" + fiftyfour + "\"\n").console, "");
  Conversion marque = convert("MARQUE 0 \"" + fiftyfour + "y\"\n");
  EXPECT_EQ(marque.console, "Error in input string, more than 54 characters\n");
  EXPECT_EQ(marque.hex, ":00000001FF\n");
}

}  // namespace
