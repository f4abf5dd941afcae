// Plain commands: words straight from the fields, count words, defaults,
// the SETUP kinds and the variable checks of IOREAD and EXTREAD.
#include "compiler_fixture.h"

namespace {

constexpr int32_t G1 = 0x2001;  // a global variable's reference
constexpr int32_t L1 = 0x4001;  // a local variable's reference
const std::string OUTSIDE = "ERROR: Command not allowed outside a procedure\n";

const KeywordRow& NOP = row("NOP");
const KeywordRow& WAIT = row("WAIT");
const KeywordRow& CMPRANGE = row("CMPRANGE");
const KeywordRow& QUIT = row("QUIT");
const KeywordRow& COMPARE = row("COMPARE");
const KeywordRow& RESET = row("RESET");
const KeywordRow& ERROR = row("ERROR");
const KeywordRow& EXTWRITE = row("EXTWRITE");
const KeywordRow& ECHO = row("ECHO");
const KeywordRow& IOREAD = row("IOREAD");
const KeywordRow& EXTREAD = row("EXTREAD");
const KeywordRow& EXTCHECK = row("EXTCHECK");
const KeywordRow& SETUP = row("SETUP");

TEST(PlainCommands, RecordsAndCountErrors) {
  checkrows({
      Statement("NOP has the command word alone", NOP).record(C_NOP, 1, 0, {}),
      Statement("WAIT with its field", WAIT, "0x10").record(C_WAIT, 2, 0, {16}),
      Statement("CMPRANGE with a variable in word 2", CMPRANGE, "1 V 3")
          .var("V", G1)
          .record(C_CMPR, 4, 2, {1, G1, 3}),
      Statement("WAIT with no field", WAIT).refused().reports({COUNT + "1 Got 0\n"}),
      Statement("NOP with a field", NOP, "1").refused().reports({COUNT + "0 Got 1\n"}),
      Statement("outside a procedure: reported, kept", QUIT)
          .st(0)
          .record(C_QUIT, 1, 0, {})
          .reports({OUTSIDE}),
      Statement("COMPARE with two fields masks every bit", COMPARE, "1 2").record(C_CMP, 4, 0, {1, 2, -1}),
      Statement("COMPARE with one field", COMPARE, "1").record(C_CMP, 4, 0, {1, 0, 0}),
      Statement("COMPARE with three fields", COMPARE, "1 2 3").record(C_CMP, 4, 0, {1, 2, 3}),
      Statement("COMPARE with four fields", COMPARE, "1 2 3 4").refused().reports({COUNT + "3 Got 4\n"}),
      Statement("RESET with no field", RESET).record(C_RESET, 2, 0, {0}),
      Statement("ERROR with two fields is no COMPARE", ERROR, "1 2").record(C_ERROR, 3, 0, {1, 2}),
      Statement("EXTWRITE with two fields", EXTWRITE, "0x40 V").var("V", G1).record(C_EXTW, 3, 2, {0x40, G1}),
      Statement("EXTWRITE with three fields counts them", EXTWRITE, "7 8 9")
          .record(C_EXTWM, 5, 0, {2, 7, 8, 9}),
      Statement("EXTWRITE fields 1 to 7 may be variables", EXTWRITE, "A B C D E F G")
          .var("A", L1)
          .var("B", L1 + 1)
          .var("C", L1 + 2)
          .var("D", L1 + 3)
          .var("E", L1 + 4)
          .var("F", L1 + 5)
          .var("G", L1 + 6)
          .record(C_EXTWM, 9, 0xFE, {6, L1, L1 + 1, L1 + 2, L1 + 3, L1 + 4, L1 + 5, L1 + 6}),
      Statement("EXTWRITE with one field", EXTWRITE, "1")
          .refused()
          .reports({"ERROR: Unexpected number of parameters Expected >=2 Got 1\n"}),
      // Word 8 is the last that can hold a variable, with the top mask bit.
      Statement("ECHO with seven variables", ECHO, "V V V V V V V")
          .var("V", L1)
          .record(C_ECHO, 9, 0xFE, {7, L1, L1, L1, L1, L1, L1, L1}),
      Statement("ECHO with a variable bound for word 9", ECHO, "1 2 3 4 5 6 7 V")
          .var("V", G1)
          .record(C_ECHO, 10, 0, {8, 1, 2, 3, 4, 5, 6, 7, 0})
          .reports({"ERROR: Only first 8 parameters can refer to a variable "}),
      Statement("ECHO with no field", ECHO).refused().reports({COUNT + "8 Got 0\n"}),
      Statement("ECHO with nine fields", ECHO, numbers(1, 9)).refused().reports({COUNT + "8 Got 9\n"}),
  });
}

TEST(PlainCommands, ReadsIntoVariablesOnly) {
  const std::string IORD = "ERROR: IORD command 1st parameter must be variable variable\n";
  checkrows({
      Statement("IOREAD into a variable", IOREAD, "V").var("V", G1).record(C_IORD, 2, 1, {G1}),
      Statement("IOREAD into a constant keeps its record", IOREAD, "3")
          .record(C_IORD, 2, 0, {3})
          .reports({IORD}),
      Statement("IOREAD with no field reports twice", IOREAD).refused().reports({COUNT + "1 Got 0\n", IORD}),
      Statement("EXTREAD into a constant", EXTREAD, "1 2")
          .record(C_EXTR, 3, 0, {1, 2})
          .reports({"ERROR: EXTRD command 2nd parameter must be variable variable\n"}),
      Statement("EXTREAD into a variable", EXTREAD, "1 V").var("V", G1).record(C_EXTR, 3, 2, {1, G1}),
      Statement("EXTCHECK is not tested", EXTCHECK, "1 2").record(C_EXTRC, 3, 0, {1, 2}),
  });
}

TEST(PlainCommands, SetupKinds) {
  const std::string INTEGER = "ERROR: setup command must be an integer value \n";
  checkrows({
      Statement("kind 1 with three fields", SETUP, "1 2 3").record(C_SETUP, 4, 0, {1, 2, 3}),
      Statement("kind 1 with two fields", SETUP, "1 2")
          .record(C_SETUP, 4, 0, {1, 2, 0})
          .reports({"ERROR: WidthX Unexpected number of parameters Expected 3 Got 2\n"}),
      Statement("kind 2 with three fields", SETUP, "2 5 6")
          .record(C_SETUP, 4, 0, {2, 5, 6})
          .reports({"ERROR: AutoFlush Unexpected number of parameters Expected 2 Got 3\n"}),
      Statement("kind 3 with one field", SETUP, "3")
          .record(C_SETUP, 4, 0, {3, 0, 0})
          .reports({"ERROR: XRATE Unexpected number of parameters Expected 2 Got 1\n"}),
      Statement("kind 3 with two fields", SETUP, "3 1").record(C_SETUP, 4, 0, {3, 1, 0}),
      Statement("kind 4 has no rule", SETUP, "4").record(C_SETUP, 4, 0, {4, 0, 0}),
      Statement("no field at all", SETUP).record(C_SETUP, 4, 0, {0, 0, 0}),
      Statement("four fields", SETUP, "1 2 3 4").refused().reports({COUNT + "3 Got 4\n"}),
      Statement("a variable kind", SETUP, "V 2")
          .var("V", G1)
          .record(C_SETUP, 4, 1, {G1, 2, 0})
          .reports({INTEGER}),
      Statement("a variable kind and too many fields", SETUP, "V 2 3 4")
          .var("V", G1)
          .refused()
          .reports({INTEGER, COUNT + "3 Got 4\n"}),
  });
}

}  // namespace
