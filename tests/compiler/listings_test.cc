// The symbol listing, the internal database listing and DUMP.
#include <gtest/gtest.h>

#include "compiler_fixture.h"
#include "listings.h"
#include "symbols.h"

namespace {

// Each test gets its own compiler state `c` and the captured console text from `CompilerFixture`;
// `output()` returns what was printed since the last call, so one call empties it.
struct ListingsTest : CompilerFixture, ::testing::Test {};

// Modes 0 and 1 list every global constant, each as eight hex digits, so -1 shows as ffffffff.
// Mode 2 keeps `__call_MAIN`, `__calx` and `__label_NULL_FILENAMES` but drops `MINUS` and
// `__CALIBRATE`.
TEST_F(ListingsTest, GlobalValuesByMode) {
  setglobalconstant(c, "__call_MAIN", 5);
  setglobalconstant(c, "MINUS", -1);
  setglobalconstant(c, "__calx", 1);
  setglobalconstant(c, "__CALIBRATE", 2);
  setglobalconstant(c, "__label_NULL_FILENAMES", 9);
  const std::string all =
      "\nGlobal Values\n__call_MAIN = 0x00000005\nMINUS = 0xffffffff\n__calx = 0x00000001\n"
      "__CALIBRATE = 0x00000002\n__label_NULL_FILENAMES = 0x00000009\n";
  // Reading the output once throws away what the setup printed, so each check below sees only the
  // listing.
  output();
  writeglobalconstants(c, 0);
  EXPECT_EQ(output(), all);
  writeglobalconstants(c, 1);
  EXPECT_EQ(output(), all);
  writeglobalconstants(c, 2);
  EXPECT_EQ(output(),
            "\nGlobal Values\n__call_MAIN = 0x00000005\n__calx = 0x00000001\n"
            "__label_NULL_FILENAMES = 0x00000009\n");
}

TEST_F(ListingsTest, InternalDatabase) {
  // The record's address is printed in decimal with at least three digits ("IA 005", "IA 1000").
  // The word lines are addressed in hex, so 1000 shows as "3e8:". A record with no words says "No
  // vectors required", and one with no source shows "0:".
  keep(Hand(4, 0).source(12, "WRITE W 1 2").words({0x000c0204, 1, -2}).at(5).para(2));
  keep(Hand(128, 0).source(13, "LABEL L").at(8));
  keep(Hand(152, 0).words({0x98}).at(1000));
  writedebug(c);
  EXPECT_EQ(output(),
            "Internal Database\n"
            "12:WRITE W 1 2\n"
            "  IA 005 LEN 03 CMD 004 PARA 02 \n"
            "  05: 000c0204 00000001 fffffffe\n"
            "13:LABEL L\n"
            "  IA 008 LEN 00 CMD 128 PARA 00 \n"
            "  08: No vectors required\n"
            "0:\n"
            "  IA 1000 LEN 01 CMD 152 PARA 00 \n"
            "  3e8: 00000098\n");
}

TEST_F(ListingsTest, DumpWithNoLocalsShowsOnlyTheCount) {
  dump(c);
  EXPECT_EQ(output(), "  localvariables 0\n");
}

}  // namespace
