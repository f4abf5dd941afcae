// Remote-terminal keywords: what no end-to-end case holds. The cases
// remote_terminal, rtreset, rtsainit, rt_31_is_no_error, xdebug_trace and
// every_keyword hold the records and traces of every handler here, among
// them RT at 0, 30, 31 and 32; limits_test.cc holds RTSA and RTREG at the top
// of the address space and with long value lists.
#include <gtest/gtest.h>

#include <string>

#include "converter_fixture.h"

namespace {

// A terminal address below 0 would carry its sign bits into the parity and
// fixed bits of register 0, like one above 31: it is refused the same way,
// and RT reads numbers without a sign, so only a wrapped one gets here.
TEST(Rt, NumberBelowZeroIsRefused) {
  const struct {
    const char* field;
    const char* message;
  } rows[] = {
      {"FFFFFFFF", "Error: RT number -1 is not 0 to 31, nothing written\n"},
      {"#80000000", "Error: RT number -2147483648 is not 0 to 31, nothing written\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.field);
    Conversion r = convert(std::string("RT ") + row.field + "\n");
    EXPECT_EQ(r.hex, ":00000001FF\n");
    EXPECT_EQ(r.console, row.message);
    EXPECT_TRUE(r.errorprinted);
  }
}

}  // namespace
