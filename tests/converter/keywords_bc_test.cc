// Bus-controller and memory keywords: what no end-to-end case holds. The
// cases every_keyword, bc_registers, separators, fill, text and marque hold
// the records of every handler here, xdebug_trace their traces, and
// limits_test.cc the length of FILL and of the strings beyond their limits.
#include <gtest/gtest.h>

#include <string>

#include "converter_fixture.h"

namespace {

// MARQUE counts its data words, 5 + W for a text of W words, in the five
// low bits of its command word, and 32 of them are coded 0: 0x1365 + W up
// to W = 26, then 0x1360.
TEST(Marque, WordCountOfThirtyTwoIsCodedZero) {
  const struct {
    int characters;    // of the letter a, at word address 0
    std::string head;  // the eight words from ADDR, the command word second
    std::string text;  // the W text words from ADDR + 0x24
    std::string close;  // 0x1200 after them
  } rows[] = {
      {52, ":1000000050007F13000020000000000000000000EE",
       ":34004800" + repeat("6161", 26) + "D0", ":02007C00001270"},
      {54, ":10000000500060130000200000000000000000000D",
       ":36004800" + repeat("6161", 27) + "0C", ":02007E0000126E"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.characters) + " characters");
    Conversion r =
        convert("MARQUE 0 \"" + std::string(static_cast<size_t>(row.characters), 'a') + "\"\n");
    EXPECT_EQ(r.hex, ":020000040000FA\n" + row.head + "\n:08004000070430300A303130B2\n" +
                         row.text + "\n" + row.close + "\n:00000001FF\n");
    EXPECT_EQ(r.console, "");
  }
}

}  // namespace
