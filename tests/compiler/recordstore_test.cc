// The record store: texts read back as given, words made zero and kept
// apart, every slice aligned for what it holds and kept whole however many
// come after it and whatever its size; and compilers made and dropped in a
// row, their records read back as kept.
#include "recordstore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "compiler.h"
#include "compiler_fixture.h"
#include "handlers.h"

namespace {

TEST(RecordStore, TextsReadAsTheyWereGiven) {
  const std::string texts[] = {"", "L", "__label_MAIN_LOOP", "WRITE W 0x10 0x20 0 ",
                               std::string(5000, 'x')};
  RecordStore store;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    RecordText t = store.text(text);
    EXPECT_EQ(t.empty(), text.empty());
    EXPECT_EQ(t.str(), text);
    EXPECT_EQ(t.view(), text);
    EXPECT_STREQ(t.c_str(), text.c_str());
    EXPECT_TRUE(t == text);
    EXPECT_FALSE(t != text);
    EXPECT_TRUE(t != text + "y");
    std::ostringstream printed;
    printed << t;
    EXPECT_EQ(printed.str(), text);
  }
  RecordText none;
  EXPECT_TRUE(none.empty());
  EXPECT_STREQ(none.c_str(), "");
  // A view copies as a view: both read the one copy in the store.
  RecordText a = store.text("FIRST");
  RecordText b = a;
  EXPECT_EQ(b.c_str(), a.c_str());
}

TEST(RecordStore, WordsAreZeroAlignedAndStayApart) {
  const size_t counts[] = {0, 1, 4, 7, 300};
  RecordStore store;
  std::vector<RecordWords> made;
  for (size_t count : counts) {
    // Texts between them, of sizes that leave the next slice unaligned.
    store.text("abc");
    RecordWords w = store.words(count);
    ASSERT_EQ(w.size(), count);
    EXPECT_EQ(w.empty(), count == 0);
    if (count > 0) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(&w[0]) % alignof(int32_t), 0u) << count;
    }
    for (size_t k = 0; k < count; ++k) {
      EXPECT_EQ(w[k], 0) << count << " word " << k;
      w[k] = static_cast<int32_t>(count * 1000 + k);
    }
    made.push_back(w);
  }
  for (size_t i = 0; i < made.size(); ++i) {
    const RecordWords& w = made[i];
    ASSERT_EQ(w.size(), counts[i]);
    for (size_t k = 0; k < w.size(); ++k) {
      EXPECT_EQ(w[k], static_cast<int32_t>(counts[i] * 1000 + k)) << i;
    }
  }
}

// Many small slices, and texts and words of a megabyte or more, the store
// going on with small ones after them: each slice stays whole where it was
// put.
TEST(RecordStore, SlicesOfEverySizeStayWhole) {
  const struct {
    const char* name;
    size_t textsize;  // each text
    size_t count;     // texts made
    size_t words;     // words made after each text
  } cases[] = {
      {"many small slices", 40, 100000, 3},
      {"large texts", (size_t{1} << 20) + 1, 3, 1},
      {"large words", 1, 3, (size_t{1} << 20) + 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    RecordStore store;
    std::vector<RecordText> texts;
    std::vector<RecordWords> words;
    std::vector<RecordText> small;
    for (size_t i = 0; i < k.count; ++i) {
      texts.push_back(store.text(std::string(k.textsize, static_cast<char>('a' + i % 26))));
      words.push_back(store.words(k.words));
      words.back()[0] = static_cast<int32_t>(i);
      words.back()[k.words - 1] = static_cast<int32_t>(i + 1);
      small.push_back(store.text("s" + std::to_string(i)));
    }
    for (size_t i = 0; i < k.count; ++i) {
      ASSERT_EQ(texts[i].view().size(), k.textsize) << i;
      ASSERT_EQ(texts[i].view(), std::string(k.textsize, static_cast<char>('a' + i % 26))) << i;
      ASSERT_EQ(words[i].size(), k.words) << i;
      if (k.words > 1) {
        EXPECT_EQ(words[i][0], static_cast<int32_t>(i)) << i;
      }
      EXPECT_EQ(words[i][k.words - 1], static_cast<int32_t>(i + 1)) << i;
      for (size_t w = 1; w + 1 < k.words; ++w) {
        ASSERT_EQ(words[i][w], 0) << i << " word " << w;
      }
      ASSERT_EQ(small[i], "s" + std::to_string(i)) << i;
    }
  }
}

// Compilers made and dropped one after the other, each keeping records past
// the table's first room: every record reads back as kept, and each
// compiler's memory goes with it (the leak checker of the sanitizer run sees
// any that stays).
TEST(RecordStore, ManyCompilersInARow) {
  const int records[] = {0, 1, 255, 256, 257, 1000, 3000};
  for (int round = 0; round < 10; ++round) {
    for (int count : records) {
      SCOPED_TRACE(count);
      CompilerFixture f;
      Compiler& c = f.c;
      for (int i = 0; i < count; ++i) {
        c.source.cmdtext = "WRITE W " + std::to_string(i);
        commandrecord r = startrecord(c, C_WRITE, 1 + i % 5);
        set_paraI(r, i % 5, i);
        if (i % 7 == 0) set_label(c, r, "L" + std::to_string(i));
        if (i % 3 == 0) set_fixup(c, r, i % 5, "F" + std::to_string(i));
        ASSERT_TRUE(commitrecord(c, std::move(r)));
      }
      ASSERT_EQ(c.NCMDS, count);
      for (int i = 0; i < count; ++i) {
        const commandrecord& r = c.commands[static_cast<size_t>(i)];
        ASSERT_EQ(r.cmdtext, "WRITE W " + std::to_string(i));
        ASSERT_EQ(r.LEN, 1 + i % 5);
        ASSERT_EQ(r.vect.size(), static_cast<size_t>(1 + i % 5));
        ASSERT_EQ(vectword(r, i % 5), i);
        ASSERT_EQ(r.labelname, i % 7 == 0 ? "L" + std::to_string(i) : "");
        ASSERT_EQ(r.fixupname, i % 3 == 0 ? "F" + std::to_string(i) : "");
        ASSERT_EQ(r.FIXUP, i % 3 == 0 ? i % 5 : 0);
      }
    }
  }
}

}  // namespace
