// Keyword handlers: the cases that no end-to-end fixture holds.
#include "keywords.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace {

TEST(Fill, NoWordsForACountOfZeroOrNone) {
  EXPECT_EQ(convert("FILL 10 1 0 1\nFILL 10 1\nFILL 10 1 -0 1\n").hex, ":00000001FF\n");
}

}  // namespace
