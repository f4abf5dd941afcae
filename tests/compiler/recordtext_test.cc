// A record's texts: kept whole, copied and compared like strings, the empty
// text holding no storage.
#include "recordtext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace {

TEST(RecordText, KeepsWhatItIsGiven) {
  // Empty, one character, a trailing space and 5000 characters: each must come back unchanged from
  // str, c_str and printing.
  const std::string texts[] = {"", "L", "__label_MAIN_LOOP", "WRITE W 0x10 0x20 0 ",
                               std::string(5000, 'x')};
  for (const std::string& text : texts) {
    recordtext t;
    t = text;
    EXPECT_EQ(t.empty(), text.empty()) << text.size();
    EXPECT_EQ(t.str(), text);
    EXPECT_STREQ(t.c_str(), text.c_str());
    EXPECT_TRUE(t == text);
    EXPECT_FALSE(t != text);
    // One extra character must compare unequal, so equality covers the whole length.
    EXPECT_TRUE(t != text + "y");
    std::ostringstream printed;
    printed << t;
    EXPECT_EQ(printed.str(), text);
  }
}

TEST(RecordText, CopiesOwnTheirTextAndReplacingClears) {
  recordtext a;
  a = "FIRST";
  recordtext b(a);
  recordtext c;
  c = a;
  a = "SECOND";
  EXPECT_EQ(b.str(), "FIRST");
  EXPECT_EQ(c.str(), "FIRST");
  const recordtext& same = c;
  // Assigning c to itself must keep FIRST.
  c = same;
  EXPECT_EQ(c.str(), "FIRST");
  // The view points into c's own text, so the new value must be read before the old one is
  // replaced, leaving IRST.
  c = c.view().substr(1);  // from its own text
  EXPECT_EQ(c.str(), "IRST");
  recordtext d(std::move(a));
  EXPECT_EQ(d.str(), "SECOND");
  d = "";
  EXPECT_TRUE(d.empty());
  EXPECT_STREQ(d.c_str(), "");
}

}  // namespace
