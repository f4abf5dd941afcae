// A record's texts and words: kept whole, copied like strings and vectors,
// the empty text holding no storage.
#include "recordparts.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace {

TEST(RecordText, KeepsWhatItIsGiven) {
  // The texts run from empty through one character and one ending in a space up to 5000
  // characters, so every length must come back unchanged.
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
    // A text one character longer must compare unequal, so equality covers the whole length and
    // not just a prefix.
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
  // Giving a a new text after the copies must leave b and c at FIRST, so neither shares a's
  // storage.
  a = "SECOND";
  EXPECT_EQ(b.str(), "FIRST");
  EXPECT_EQ(c.str(), "FIRST");
  const recordtext& same = c;
  c = same;
  EXPECT_EQ(c.str(), "FIRST");
  // The view reads c's own storage, so the new value must be taken before the old one goes; FIRST
  // without its first character is IRST.
  c = c.view().substr(1);  // from its own text
  EXPECT_EQ(c.str(), "IRST");
  recordtext d(std::move(a));
  EXPECT_EQ(d.str(), "SECOND");
  d = "";
  EXPECT_TRUE(d.empty());
  EXPECT_STREQ(d.c_str(), "");
}

TEST(RecordWords, SizedAndFilledLikeAVector) {
  const struct {
    size_t count;
    int32_t value;
  } cases[] = {{0, 0}, {1, -1}, {4, 0}, {7, 0x12345678}, {300, 5}};
  for (const auto& k : cases) {
    recordwords w;
    w.assign(k.count, k.value);
    ASSERT_EQ(w.size(), k.count);
    EXPECT_EQ(w.empty(), k.count == 0);
    for (size_t i = 0; i < k.count; ++i) EXPECT_EQ(w[i], k.value) << i;
  }
  recordwords w;
  w = {3, -2, 1};
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0], 3);
  EXPECT_EQ(w[2], 1);
  w[1] = 99;
  EXPECT_EQ(w[1], 99);
  w = {};
  EXPECT_TRUE(w.empty());
}

TEST(RecordWords, CopiesOwnTheirWords) {
  recordwords a;
  a = {1, 2};
  recordwords b(a);
  recordwords c;
  c = a;
  // Writing through a after copying it must leave both copies still reading 1.
  a[0] = 7;
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(c[0], 1);
  const recordwords& same = c;
  c = same;
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[1], 2);
  recordwords d(std::move(a));
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0], 7);
  recordwords none;
  d = none;
  EXPECT_TRUE(d.empty());
}

}  // namespace
