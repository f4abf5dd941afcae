// Plain commands: words straight from the fields, count words, defaults,
// the SETUP kinds and the variable checks of IOREAD and EXTREAD.
#include "statement_bench.h"

namespace {

constexpr int32_t G1 = 0x2001;  // a global variable's reference
constexpr int32_t L1 = 0x4001;  // a local variable's reference
const std::string COUNT = "ERROR: Unexpected number of parameters Expected ";

TEST(PlainCommands, RecordsAndCountErrors) {
  std::vector<std::string> eight = numbers(8);
  std::vector<int32_t> sevenvars(7, L1);
  std::vector<int32_t> eighthvar(7, 0);
  eighthvar.push_back(G1);
  std::vector<int32_t> v1to7 = {L1, L1 + 1, L1 + 2, L1 + 3, L1 + 4, L1 + 5, L1 + 6};
  checkcases({
      {"NOP has the command word alone", process_basecmd, C_NOP, 0, {}, {}, 2, true, C_NOP, 1, 0, {}, "", 0},
      {"WAIT with its field", process_basecmd, C_WAIT, 1, {"0x10"}, {}, 2, true, C_WAIT, 2, 0, {16}, "", 0},
      {"CMPRANGE with a variable in word 2", process_basecmd, C_CMPR, 3, {"1", "V", "3"}, {0, G1, 0}, 2,
       true, C_CMPR, 4, 2, {1, G1, 3}, "", 0},
      {"WAIT with no field", process_basecmd, C_WAIT, 1, {}, {}, 2, false, 0, 0, 0, {},
       COUNT + "1 Got 0\n" REPORT, 1},
      {"NOP with a field", process_basecmd, C_NOP, 0, {"1"}, {}, 2, false, 0, 0, 0, {},
       COUNT + "0 Got 1\n" REPORT, 1},
      {"outside a procedure: reported, kept", process_basecmd, C_QUIT, 0, {}, {}, 0, true, C_QUIT, 1, 0, {},
       "ERROR: Command not allowed outside a procedure\n" REPORT, 1},
      {"COMPARE with two fields masks every bit", process_basecmdv, C_CMP, 3, {"1", "2"}, {}, 2, true,
       C_CMP, 4, 0, {1, 2, -1}, "", 0},
      {"COMPARE with one field", process_basecmdv, C_CMP, 3, {"1"}, {}, 2, true, C_CMP, 4, 0, {1, 0, 0}, "", 0},
      {"COMPARE with three fields", process_basecmdv, C_CMP, 3, {"1", "2", "3"}, {}, 2, true, C_CMP, 4, 0,
       {1, 2, 3}, "", 0},
      {"COMPARE with four fields", process_basecmdv, C_CMP, 3, {"1", "2", "3", "4"}, {}, 2, false, 0, 0, 0,
       {}, COUNT + "3 Got 4\n" REPORT, 1},
      {"RESET with no field", process_basecmdv, C_RESET, 1, {}, {}, 2, true, C_RESET, 2, 0, {0}, "", 0},
      {"ERROR with two fields is no COMPARE", process_basecmdv, C_ERROR, 2, {"1", "2"}, {}, 2, true, C_ERROR, 3,
       0, {1, 2}, "", 0},
      {"EXTWRITE with two fields", process_extwrite, C_EXTW, 2, {"0x40", "V"}, {0, G1}, 2, true, C_EXTW, 3, 2,
       {0x40, G1}, "", 0},
      {"EXTWRITE with three fields counts them", process_extwrite, C_EXTW, 2, {"7", "8", "9"}, {}, 2, true,
       C_EXTWM, 5, 0, {2, 7, 8, 9}, "", 0},
      {"EXTWRITE fields 1 to 7 may be variables", process_extwrite, C_EXTW, 2, numbers(7), v1to7, 2, true,
       C_EXTWM, 9, 0xFE, {6, L1, L1 + 1, L1 + 2, L1 + 3, L1 + 4, L1 + 5, L1 + 6}, "", 0},
      {"EXTWRITE with one field", process_extwrite, C_EXTW, 2, {"1"}, {}, 2, false, 0, 0, 0, {},
       "ERROR: Unexpected number of parameters Expected >=2 Got 1\n" REPORT, 1},
      {"ECHO with seven variables", process_echo, C_ECHO, 8, numbers(7), sevenvars, 2, true, C_ECHO, 9, 0xFE,
       {7, L1, L1, L1, L1, L1, L1, L1}, "", 0},
      {"ECHO with a variable bound for word 9", process_echo, C_ECHO, 8, eight, eighthvar, 2, true, C_ECHO, 10,
       0, {8, 1, 2, 3, 4, 5, 6, 7, 0},
       "ERROR: Only first 8 parameters can refer to a variable " REPORT, 1},
      {"ECHO with no field", process_echo, C_ECHO, 8, {}, {}, 2, false, 0, 0, 0, {}, COUNT + "8 Got 0\n" REPORT,
       1},
      {"ECHO with nine fields", process_echo, C_ECHO, 8, numbers(9), {}, 2, false, 0, 0, 0, {},
       COUNT + "8 Got 9\n" REPORT, 1},
  });
}

TEST(PlainCommands, VariableWordEightSetsTheTopMaskBit) {
  Bench b;
  std::vector<int32_t> refs(7, 0);
  refs.push_back(G1);
  b.run(process_basecmd, C_MEMT, 8, numbers(8), refs);
  EXPECT_EQ(b.last().PARA, 0x80);
  EXPECT_EQ(vectword(b.last(), 8), G1);
}

TEST(PlainCommands, ReadsIntoVariablesOnly) {
  checkcases({
      {"IOREAD into a variable", process_basecmd, C_IORD, 1, {"V"}, {G1}, 2, true, C_IORD, 2, 1, {G1}, "", 0},
      {"IOREAD into a constant keeps its record", process_basecmd, C_IORD, 1, {"3"}, {}, 2, true, C_IORD, 2, 0,
       {3}, "ERROR: IORD command 1st parameter must be variable variable\n" REPORT, 1},
      {"IOREAD with no field reports twice", process_basecmd, C_IORD, 1, {}, {}, 2, false, 0, 0, 0, {},
       COUNT + "1 Got 0\n" REPORT "ERROR: IORD command 1st parameter must be variable variable\n" REPORT, 2},
      {"EXTREAD into a constant", process_basecmd, C_EXTR, 2, {"1", "2"}, {}, 2, true, C_EXTR, 3, 0, {1, 2},
       "ERROR: EXTRD command 2nd parameter must be variable variable\n" REPORT, 1},
      {"EXTREAD into a variable", process_basecmd, C_EXTR, 2, {"1", "V"}, {0, G1}, 2, true, C_EXTR, 3, 2,
       {1, G1}, "", 0},
      {"EXTCHECK is not tested", process_basecmd, C_EXTRC, 2, {"1", "2"}, {}, 2, true, C_EXTRC, 3, 0, {1, 2},
       "", 0},
  });
}

TEST(PlainCommands, SetupKinds) {
  checkcases({
      {"kind 1 with three fields", process_setup, C_SETUP, 3, {"1", "2", "3"}, {}, 2, true, C_SETUP, 4, 0,
       {1, 2, 3}, "", 0},
      {"kind 1 with two fields", process_setup, C_SETUP, 3, {"1", "2"}, {}, 2, true, C_SETUP, 4, 0, {1, 2, 0},
       "ERROR: WidthX Unexpected number of parameters Expected 3 Got 2\n" REPORT, 1},
      {"kind 2 with three fields", process_setup, C_SETUP, 3, {"2", "5", "6"}, {}, 2, true, C_SETUP, 4, 0,
       {2, 5, 6}, "ERROR: AutoFlush Unexpected number of parameters Expected 2 Got 3\n" REPORT, 1},
      {"kind 3 with one field", process_setup, C_SETUP, 3, {"3"}, {}, 2, true, C_SETUP, 4, 0, {3, 0, 0},
       "ERROR: XRATE Unexpected number of parameters Expected 2 Got 1\n" REPORT, 1},
      {"kind 3 with two fields", process_setup, C_SETUP, 3, {"3", "1"}, {}, 2, true, C_SETUP, 4, 0, {3, 1, 0},
       "", 0},
      {"kind 4 has no rule", process_setup, C_SETUP, 3, {"4"}, {}, 2, true, C_SETUP, 4, 0, {4, 0, 0}, "", 0},
      {"no field at all", process_setup, C_SETUP, 3, {}, {}, 2, true, C_SETUP, 4, 0, {0, 0, 0}, "", 0},
      {"four fields", process_setup, C_SETUP, 3, {"1", "2", "3", "4"}, {}, 2, false, 0, 0, 0, {},
       COUNT + "3 Got 4\n" REPORT, 1},
      {"a variable kind", process_setup, C_SETUP, 3, {"V", "2"}, {G1}, 2, true, C_SETUP, 4, 1, {G1, 2, 0},
       "ERROR: setup command must be an integer value \n" REPORT, 1},
      {"a variable kind and too many fields", process_setup, C_SETUP, 3, {"V", "2", "3", "4"}, {G1}, 2, false,
       0, 0, 0, {}, "ERROR: setup command must be an integer value \n" REPORT + COUNT + "3 Got 4\n" REPORT, 2},
  });
}

TEST(PlainCommands, ProcedureCheckReportsOnceAndSetsBodyState) {
  Bench b(0);
  b.run(process_basecmd, C_NOP, 0, {});
  b.run(process_basecmd, C_NOP, 0, {});
  EXPECT_EQ(b.out(), "ERROR: Command not allowed outside a procedure\n" REPORT);
  EXPECT_EQ(b.c.st, 2);
  EXPECT_EQ(b.c.NCMDS, 2);
}

}  // namespace
