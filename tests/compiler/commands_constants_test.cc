// Constant definitions, dotted-number weights and the preprocessor flag.
#include "statement_bench.h"
#include "symbols.h"

namespace {

int32_t globalvalue(Compiler& c, const std::string& name) {
  int k = findglobalconstant(c, name);
  return k == 0 ? -999 : c.globalconstants.entries[static_cast<size_t>(k)].symvalue;
}

int32_t localvalue(Compiler& c, const std::string& name) {
  int k = findconstant(c, name);
  return k == 0 ? -999 : c.localconstants.entries[static_cast<size_t>(k)].symvalue;
}

const std::string COUNT = "ERROR: Unexpected number of parameters Expected ";

TEST(Constants, DefinitionsAndTheirCounts) {
  struct Case {
    const char* name;
    int code;
    std::vector<std::string> fields;
    int32_t value;  // of X afterwards; -999 when undefined
    std::string output;
  };
  const std::vector<Case> cases = {
      {"#DEFINE with a name only", C_HDEF, {"X"}, 1, ""},
      {"#DEFINE with a value", C_HDEF, {"X", "5"}, 5, ""},
      {"#DEFINE with three fields", C_HDEF, {"X", "5", "6"}, -999, COUNT + "2 Got 3\n" REPORT},
      {"CONSTANT", C_CONS, {"X", "0x20"}, 32, ""},
      {"MEMMAP", C_MMAP, {"X", "-3"}, -3, ""},
      {"CONSTANT with a name only", C_CONS, {"X"}, -999, COUNT + "2 Got 1\n" REPORT},
      {"CONSTANT with three fields", C_CONS, {"X", "1", "2"}, -999, COUNT + "2 Got 3\n" REPORT},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Bench b(0);
    b.run(process_symbol, t.code, 2, t.fields);
    EXPECT_EQ(b.out(), t.output);
    EXPECT_EQ(globalvalue(b.c, "X"), t.value);
    EXPECT_EQ(b.c.NCMDS, 0);
    EXPECT_EQ(b.c.st, 0);
  }
}

TEST(Constants, DefineWithoutANameDefinesNothing) {
  Bench b(0);
  b.run(process_symbol, C_CONS, 2, {"OLD", "7"});
  b.run(process_symbol, C_HDEF, 2, {});
  EXPECT_EQ(b.out(), COUNT + "2 Got 0\n" REPORT);
  EXPECT_EQ(b.c.globalconstants.count, 1);
  EXPECT_EQ(globalvalue(b.c, "OLD"), 7);
}

TEST(Constants, VariableValueIsReportedAndStillDefined) {
  Bench b(0);
  b.run(process_symbol, C_CONS, 2, {"X", "5"}, {0, 0x2001});
  EXPECT_EQ(b.out(), "ERROR: can't use a variable for a constant\n" REPORT);
  EXPECT_EQ(globalvalue(b.c, "X"), 5);
}

TEST(Constants, InsideAProcedureTheyAreLocal) {
  Bench b(1);
  b.run(process_symbol, C_CONS, 2, {"X", "4"});
  EXPECT_EQ(localvalue(b.c, "X"), 4);
  EXPECT_EQ(findglobalconstant(b.c, "X"), 0);
  EXPECT_EQ(b.c.st, 1);
}

TEST(Constants, RedefinitionKeepsTheFirstValue) {
  Bench b(0);
  b.run(process_symbol, C_CONS, 2, {"X", "1"});
  b.run(process_symbol, C_CONS, 2, {"X", "2"});
  EXPECT_EQ(b.out(), "ERROR: Redefined a global or label X\n" REPORT);
  EXPECT_EQ(globalvalue(b.c, "X"), 1);
}

TEST(Setpoint, Weights) {
  Bench b(0);
  b.run(process_setpoint, C_SETPOINT, 16, {"100", "10", "1"});
  EXPECT_EQ(b.out(), "");
  EXPECT_EQ(b.c.point_multipliers[1], 100);
  EXPECT_EQ(b.c.point_multipliers[3], 1);
  EXPECT_EQ(b.c.point_multipliers[4], 256);

  Bench all(0);
  all.run(process_setpoint, C_SETPOINT, 16, numbers(16));
  EXPECT_EQ(all.c.point_multipliers[16], 16);

  Bench none(0);
  none.run(process_setpoint, C_SETPOINT, 16, numbers(17));
  EXPECT_EQ(none.out(), COUNT + "16 Got 17\n" REPORT);
  EXPECT_EQ(none.c.point_multipliers[1], 256);

  Bench inside(2);
  inside.run(process_setpoint, C_SETPOINT, 16, {"5"});
  EXPECT_EQ(inside.out(), "ERROR: Command only allows at start of script\n" REPORT);
  EXPECT_EQ(inside.c.point_multipliers[1], 5);
}

TEST(Preprocessor, FlagTransitions) {
  struct Step {
    int code;
    int expected;
    std::vector<std::string> fields;
    int flag;  // PREPROCIF afterwards
    std::string output;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"#IFDEF of a defined name", {{C_HIFDEF, 1, {"DEF"}, 0, ""}}},
      {"#IFDEF of an undefined name", {{C_HIFDEF, 1, {"NOPE"}, 1, ""}}},
      {"#IFNDEF of a defined name", {{C_HIFNDEF, 1, {"DEF"}, 1, ""}}},
      {"#IFNDEF of an undefined name", {{C_HIFNDEF, 1, {"NOPE"}, 0, ""}}},
      {"#ENDIF clears", {{C_HIFDEF, 1, {"NOPE"}, 1, ""}, {C_HENDIF, 0, {}, 0, ""}}},
      {"#ENDIF with a field keeps skipping",
       {{C_HIFDEF, 1, {"NOPE"}, 1, ""}, {C_HENDIF, 0, {"X"}, 1, COUNT + "0 Got 1\n" REPORT}}},
      {"#IFDEF without a name", {{C_HIFDEF, 1, {}, 0, COUNT + "1 Got 0\n" REPORT}}},
      {"a second #ENDIF changes nothing", {{C_HENDIF, 0, {}, 0, ""}, {C_HENDIF, 0, {}, 0, ""}}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Bench b(0);
    b.run(process_symbol, C_CONS, 2, {"DEF", "1"});
    for (const Step& s : t.steps) {
      b.console.clear();
      b.run(process_ccode, s.code, s.expected, s.fields);
      EXPECT_EQ(b.c.PREPROCIF, s.flag);
      EXPECT_EQ(b.out(), s.output);
    }
  }
}

TEST(Preprocessor, LocalConstantsDoNotCount) {
  Bench b(1);
  b.run(process_symbol, C_CONS, 2, {"LOC", "1"});
  b.run(process_ccode, C_HIFDEF, 1, {"LOC"});
  EXPECT_EQ(b.c.PREPROCIF, 1);
}

}  // namespace
