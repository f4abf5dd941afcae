// Constant definitions, dotted-number weights and the preprocessor flag.
#include "compiler_fixture.h"
#include "symbols.h"

namespace {

const KeywordRow& HDEFINE = row("#DEFINE");
const KeywordRow& CONSTANT = row("CONSTANT");
const KeywordRow& MEMMAP = row("MEMMAP");
const KeywordRow& HSETPOINT = row("#SETPOINT");
const KeywordRow& HIFDEF = row("#IFDEF");
const KeywordRow& HIFNDEF = row("#IFNDEF");
const KeywordRow& HENDIF = row("#ENDIF");

// The value of a global constant; -999 when it is undefined.
int32_t globalvalue(Compiler& c, const std::string& name) {
  // A result of 0 means not found, which the helper maps to -999. Any other result indexes the
  // entry directly.
  int k = findglobalconstant(c, name);
  return k == 0 ? -999 : c.globalconstants.entries[static_cast<size_t>(k)].symvalue;
}

// #DEFINE with only a name gives 1. CONSTANT reads 0x20 as 32, and MEMMAP keeps -3. Every wrong
// count defines nothing. No definition writes a record or changes st.
TEST(Constants, DefinitionsAndTheirCounts) {
  struct Case {
    const char* name;
    const KeywordRow& keyword;
    std::string fields;
    int32_t value;      // of X afterwards; -999 when undefined
    std::string count;  // the count message, if any
  };
  const std::vector<Case> cases = {
      {"#DEFINE with a name only", HDEFINE, "X", 1, ""},
      {"#DEFINE with a value", HDEFINE, "X 5", 5, ""},
      {"#DEFINE with three fields", HDEFINE, "X 5 6", -999, COUNT + "2 Got 3\n"},
      {"CONSTANT", CONSTANT, "X 0x20", 32, ""},
      {"MEMMAP", MEMMAP, "X -3", -3, ""},
      {"MEMMAP with a name only", MEMMAP, "X", -999, COUNT + "2 Got 1\n"},
      {"MEMMAP with three fields", MEMMAP, "X 1 2", -999, COUNT + "2 Got 3\n"},
      {"CONSTANT with a name only", CONSTANT, "X", -999, COUNT + "2 Got 1\n"},
      {"CONSTANT with three fields", CONSTANT, "X 1 2", -999, COUNT + "2 Got 3\n"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    // A fresh fixture for each case keeps one case's X out of the next.
    CompilerFixture f;
    f.run(t.keyword, t.fields);
    EXPECT_EQ(f.output(), t.count.empty() ? "" : f.reports({t.count}));
    EXPECT_EQ(globalvalue(f.c, "X"), t.value);
    EXPECT_EQ(f.c.NCMDS, 0);
    EXPECT_EQ(f.c.st, 0);
  }
}

// #DEFINE with no name reports a count of 0 against 2. The table still holds only OLD with its
// value 7.
TEST(Constants, DefineWithoutANameDefinesNothing) {
  CompilerFixture f;
  f.run(CONSTANT, "OLD 7");
  f.run(HDEFINE);
  EXPECT_EQ(f.output(), f.reports({COUNT + "2 Got 0\n"}));
  EXPECT_EQ(f.c.globalconstants.count, 1);
  EXPECT_EQ(globalvalue(f.c, "OLD"), 7);
}

TEST(Constants, VariableValueIsReportedAndStillDefined) {
  CompilerFixture f;
  // Mapping the text "5" to a reference makes the value field resolve as a variable. The constant
  // is reported and still defined as 5, the field's number, not the reference.
  f.variables = {{"5", 0x2001}};
  f.run(CONSTANT, "X 5");
  EXPECT_EQ(f.output(), f.reports({"ERROR: can't use a variable for a constant\n"}));
  EXPECT_EQ(globalvalue(f.c, "X"), 5);
}

// With st 1 the constant goes into localconstants, and findglobalconstant does not find it.
// Defining it leaves st at 1.
TEST(Constants, InsideAProcedureTheyAreLocal) {
  CompilerFixture f;
  f.c.st = 1;
  f.run(CONSTANT, "X 4");
  int k = findconstant(f.c, "X");
  ASSERT_NE(k, 0);
  EXPECT_EQ(f.c.localconstants.entries[static_cast<size_t>(k)].symvalue, 4);
  EXPECT_EQ(findglobalconstant(f.c, "X"), 0);
  EXPECT_EQ(f.c.st, 1);
}

// The weights fill point_multipliers from index 1, and unset entries stay 256: three weights leave
// index 4 at 256. Sixteen weights fit. Seventeen are refused whole, so index 1 keeps 256. Inside a
// procedure the weights are reported but still stored.
TEST(Setpoint, Weights) {
  CompilerFixture f;
  f.run(HSETPOINT, "100 10 1");
  EXPECT_EQ(f.output(), "");
  EXPECT_EQ(f.c.point_multipliers[1], 100);
  EXPECT_EQ(f.c.point_multipliers[3], 1);
  EXPECT_EQ(f.c.point_multipliers[4], 256);

  CompilerFixture all;
  all.run(HSETPOINT, numbers(1, 16));
  EXPECT_EQ(all.c.point_multipliers[16], 16);

  CompilerFixture none;
  none.run(HSETPOINT, numbers(1, 17));
  EXPECT_EQ(none.output(), none.reports({COUNT + "16 Got 17\n"}));
  EXPECT_EQ(none.c.point_multipliers[1], 256);

  CompilerFixture inside;
  inside.c.st = 2;
  inside.run(HSETPOINT, "5");
  EXPECT_EQ(inside.output(), inside.reports({"ERROR: Command only allows at start of script\n"}));
  EXPECT_EQ(inside.c.point_multipliers[1], 5);
}

// PREPROCIF 1 means the following lines are skipped. Each case first defines DEF as a global
// constant. #IFDEF and #IFNDEF with a wrong count leave the flag at 0, and #ENDIF with a field
// leaves it at 1.
TEST(Preprocessor, FlagTransitions) {
  struct Step {
    const KeywordRow& keyword;
    std::string fields;
    int flag;           // PREPROCIF afterwards
    std::string count;  // the count message, if any
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"#IFDEF of a defined name", {{HIFDEF, "DEF", 0, ""}}},
      {"#IFDEF of an undefined name", {{HIFDEF, "NOPE", 1, ""}}},
      {"#IFNDEF of a defined name", {{HIFNDEF, "DEF", 1, ""}}},
      {"#IFNDEF of an undefined name", {{HIFNDEF, "NOPE", 0, ""}}},
      {"#ENDIF clears", {{HIFDEF, "NOPE", 1, ""}, {HENDIF, "", 0, ""}}},
      {"#ENDIF with a field keeps skipping",
       {{HIFDEF, "NOPE", 1, ""}, {HENDIF, "X", 1, COUNT + "0 Got 1\n"}}},
      {"#IFDEF without a name", {{HIFDEF, "", 0, COUNT + "1 Got 0\n"}}},
      {"#IFDEF with two names", {{HIFDEF, "NOPE DEF", 0, COUNT + "1 Got 2\n"}}},
      {"#IFNDEF without a name", {{HIFNDEF, "", 0, COUNT + "1 Got 0\n"}}},
      {"#IFNDEF with two names", {{HIFNDEF, "DEF NOPE", 0, COUNT + "1 Got 2\n"}}},
      {"a second #ENDIF changes nothing", {{HENDIF, "", 0, ""}, {HENDIF, "", 0, ""}}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    CompilerFixture f;
    f.run(CONSTANT, "DEF 1");
    for (const Step& s : t.steps) {
      f.run(s.keyword, s.fields);
      EXPECT_EQ(f.c.PREPROCIF, s.flag);
      EXPECT_EQ(f.output(), s.count.empty() ? "" : f.reports({s.count}));
    }
  }
}

// #IFDEF looks only at global constants. A local LOC counts as undefined, so the flag becomes 1.
TEST(Preprocessor, LocalConstantsDoNotCount) {
  CompilerFixture f;
  f.c.st = 1;
  f.run(CONSTANT, "LOC 1");
  f.run(HIFDEF, "LOC");
  EXPECT_EQ(f.c.PREPROCIF, 1);
}

}  // namespace
