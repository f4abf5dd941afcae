// The symbol tables: lookups, definitions, variable addresses and frames.
#include "symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "compiler_fixture.h"

namespace {

struct FrameRow {
  const char* declared;
  int32_t size;
  int count;
  int32_t framesize;
  std::vector<int32_t> addresses;  // of the locals so far, in declaration order
};

TEST(Frames, EveryDeclarationMovesTheEarlierLocalsUp) {
  // PROCEDURE P A B, then INT L X[4].
  const FrameRow rows[] = {
      {"A", 1, 1, 1, {1}},
      {"B", 1, 2, 2, {2, 1}},
      {"L", 1, 3, 3, {3, 2, 1}},
      {"X", 4, 4, 7, {7, 6, 5, 4}},
  };
  CompilerFixture f;
  Compiler& c = f.c;
  for (const FrameRow& row : rows) {
    createvariable(c, row.declared, row.size);
    EXPECT_EQ(c.localvariables.count, row.count) << row.declared;
    EXPECT_EQ(c.Nextlocalvariables, row.framesize) << row.declared;
    for (size_t k = 0; k < row.addresses.size(); ++k) {
      EXPECT_EQ(c.localvariables.entries[k + 1].symvalue, row.addresses[k])
          << "after " << row.declared << ", local " << k + 1;
    }
  }
  // A redeclaration changes nothing.
  createvariable(c, "B", 5);
  EXPECT_EQ(f.output(), "ERROR: Redefined a variable or label B\nLine 0 : \n");
  EXPECT_EQ(c.Nextlocalvariables, 7);
  EXPECT_EQ(c.localvariables.entries[1].symvalue, 7);
  EXPECT_EQ(getvariable(c, "X"), 4);
}

TEST(GlobalVariables, AddressesRunUpFromZero) {
  CompilerFixture f;
  Compiler& c = f.c;
  createglobalvariable(c, "G", 1);
  createglobalvariable(c, "H", 3);
  createglobalvariable(c, "K", 1);
  EXPECT_EQ(getglobalvariable(c, "G"), 0);
  EXPECT_EQ(getglobalvariable(c, "H"), 1);
  EXPECT_EQ(getglobalvariable(c, "K"), 4);
  EXPECT_EQ(c.NextGlobalvariables, 5);
  createglobalvariable(c, "H", 2);
  EXPECT_EQ(c.NextGlobalvariables, 5);
  EXPECT_EQ(c.globalvariables.count, 3);
  EXPECT_EQ(f.output(), "ERROR: Redefined a variable or label H\nLine 0 : \n");
}

TEST(Constants, RedefinitionKeepsTheFirstValueAndTracesAtLevel2) {
  CompilerFixture f;
  Compiler& c = f.c;
  c.debug = 2;
  c.lineno = 4;
  c.ipline = "CONSTANT X 2";
  setglobalconstant(c, "X", 1);
  setglobalconstant(c, "Y", -1);
  setglobalconstant(c, "X", 2);
  EXPECT_EQ(f.output(),
            "Set Global 1 X=00000001\nSet Global 2 Y=ffffffff\n"
            "ERROR: Redefined a global or label X\nLine 4 : CONSTANT X 2\nSet Global 2 X=00000001\n");
  EXPECT_EQ(getglobalconstant(c, "X"), 1);
  setconstant(c, "X", 5);
  setconstant(c, "X", 6);
  EXPECT_EQ(f.output(), "ERROR: Redefined a constant or label X\nLine 4 : CONSTANT X 2\n");
  EXPECT_EQ(getconstant(c, "X"), 5);
}

// The operations of one table, and the opening of its redefinition message.
struct TableOps {
  const char* table;
  SymbolTable Compiler::*entries;
  int (*find)(Compiler&, std::string_view);
  int32_t (*get)(Compiler&, std::string_view);
  // setconstant and setglobalconstant take a value, the variables a size.
  void (*define)(Compiler&, std::string_view, int32_t);
  const char* redefined;
};

const TableOps GLOBALCONSTANTS{"globalconstants", &Compiler::globalconstants, findglobalconstant,
                               getglobalconstant, setglobalconstant,
                               "ERROR: Redefined a global or label "};
const TableOps LOCALCONSTANTS{"localconstants", &Compiler::localconstants, findconstant,
                              getconstant, setconstant, "ERROR: Redefined a constant or label "};
const TableOps LOCALVARIABLES{"localvariables", &Compiler::localvariables, findvariable,
                              getvariable, createvariable,
                              "ERROR: Redefined a variable or label "};
const TableOps GLOBALVARIABLES{"globalvariables", &Compiler::globalvariables, findglobalvariable,
                               getglobalvariable, createglobalvariable,
                               "ERROR: Redefined a variable or label "};

// A find result of 0 means absent, so a name in entry 1 is the one a wrong
// bound would lose, and the name in the last entry the one a loop that stops
// short would. Each table holds FIRST, MIDDLE and LAST, with values (or
// sizes) of its own, so a lookup in the wrong table shows too.
TEST(Slots, TheFirstAndTheLastEntryOfEveryTable) {
  struct Row {
    const TableOps& ops;
    const char* name;
    int index;      // what find returns
    int32_t value;  // what get returns: the value, address or frame address
  };
  const Row rows[] = {
      {GLOBALCONSTANTS, "FIRST", 1, 11},
      {GLOBALCONSTANTS, "LAST", 3, 13},
      {LOCALCONSTANTS, "FIRST", 1, 21},
      {LOCALCONSTANTS, "LAST", 3, 23},
      {LOCALVARIABLES, "FIRST", 1, 7},  // sizes 1, 2, 4: frame addresses 7, 6, 4
      {LOCALVARIABLES, "LAST", 3, 4},
      {GLOBALVARIABLES, "FIRST", 1, 0},  // sizes 2, 3, 1: addresses 0, 2, 5
      {GLOBALVARIABLES, "LAST", 3, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.ops.table) + " " + row.name);
    CompilerFixture f;
    Compiler& c = f.c;
    setglobalconstant(c, "FIRST", 11);
    setglobalconstant(c, "MIDDLE", 12);
    setglobalconstant(c, "LAST", 13);
    setconstant(c, "FIRST", 21);
    setconstant(c, "MIDDLE", 22);
    setconstant(c, "LAST", 23);
    createvariable(c, "FIRST", 1);
    createvariable(c, "MIDDLE", 2);
    createvariable(c, "LAST", 4);
    createglobalvariable(c, "FIRST", 2);
    createglobalvariable(c, "MIDDLE", 3);
    createglobalvariable(c, "LAST", 1);
    ASSERT_EQ(f.output(), "");

    EXPECT_EQ(row.ops.find(c, row.name), row.index);
    // The first global variable's address is 0, what a missing name gives
    // too: only the missing name's message tells them apart.
    EXPECT_EQ(row.ops.get(c, row.name), row.value);
    EXPECT_EQ(f.output(), "");

    // A second definition is refused and changes nothing, memory included.
    row.ops.define(c, row.name, 99);
    EXPECT_EQ(f.output(), row.ops.redefined + std::string(row.name) + "\nLine 0 : \n");
    EXPECT_EQ((c.*row.ops.entries).count, 3);
    EXPECT_EQ(row.ops.get(c, row.name), row.value);
    EXPECT_EQ(c.NextGlobalvariables, 6);
    EXPECT_EQ(c.Nextlocalvariables, 7);
  }
}

TEST(Lookups, ExactNamesEmptyTablesAndClearing) {
  CompilerFixture f;
  Compiler& c = f.c;
  EXPECT_EQ(findglobalconstant(c, "X"), 0);
  EXPECT_EQ(findvariable(c, ""), 0);
  setconstant(c, "lower", 1);
  EXPECT_EQ(findconstant(c, "LOWER"), 0);
  EXPECT_EQ(findconstant(c, "lower"), 1);
  setconstant(c, "B", 2);
  EXPECT_EQ(findconstant(c, "B"), 2);
  cleartable(c.localconstants);
  EXPECT_EQ(findconstant(c, "B"), 0);
  EXPECT_EQ(c.localconstants.count, 0);
  setconstant(c, "B", 3);
  EXPECT_EQ(findconstant(c, "B"), 1);
  EXPECT_EQ(getconstant(c, "B"), 3);
  EXPECT_EQ(f.output(), "");

  EXPECT_EQ(getglobalvariable(c, "Q"), 0);
  EXPECT_EQ(getvariable(c, "Q"), 0);
  EXPECT_EQ(getconstant(c, "Q"), 0);
  EXPECT_EQ(getglobalconstant(c, "Q"), 0);
  EXPECT_EQ(f.output(),
            "ERROR UNDEFINED Global variable Q\nLine 0 : \nERROR UNDEFINED variable Q\nLine 0 : \n"
            "ERROR UNDEFINED constant Q\nLine 0 : \nERROR UNDEFINED global Q\nLine 0 : \n");
}

TEST(Lookups, NamesSharingOrMissingAQuickTestBit) {
  // The quick test folds first character and length into 64 bits: names
  // that share a bit, names of every length and names it never saw.
  const std::string names[] = {"A",  "B", "AB", "BA", "V", "0X10", "$RAND", "I[2]", "\x80",
                               "_", std::string(64, 'Q'), std::string(128, 'Q'), "_a"};
  CompilerFixture f;
  Compiler& c = f.c;
  int k = 0;
  for (const std::string& name : names) {
    EXPECT_EQ(findglobalvariable(c, name), 0) << name;
    createglobalvariable(c, name, 1);
    EXPECT_EQ(findglobalvariable(c, name), ++k) << name;
  }
  k = 0;
  for (const std::string& name : names) EXPECT_EQ(findglobalvariable(c, name), ++k) << name;
  const std::string absent[] = {"", "C", "AA", "0X1", "$RANDS", std::string(65, 'Q'), "a"};
  for (const std::string& name : absent) EXPECT_EQ(findglobalvariable(c, name), 0) << name;
  cleartable(c.globalvariables);
  for (const std::string& name : names) EXPECT_EQ(findglobalvariable(c, name), 0) << name;
  EXPECT_EQ(f.output(), "");
}

// RETURN empties the local tables for the next procedure, whose locals take
// the entries of the last one: each name is found with its own value, the
// names of the procedure before are not.
TEST(Lookups, ClearedTablesReuseTheirEntries) {
  CompilerFixture f;
  Compiler& c = f.c;
  const int counts[] = {30, 3, 0, 40, 1};
  std::string before;
  for (int round = 0; round < 5; ++round) {
    std::string prefix = "P" + std::to_string(round) + "_" + std::string(20, 'L');
    for (int k = 1; k <= counts[round]; ++k) {
      setconstant(c, prefix + std::to_string(k), round * 100 + k);
    }
    EXPECT_EQ(c.localconstants.count, counts[round]);
    for (int k = 1; k <= counts[round]; ++k) {
      EXPECT_EQ(findconstant(c, prefix + std::to_string(k)), k) << round;
      EXPECT_EQ(getconstant(c, prefix + std::to_string(k)), round * 100 + k) << round;
    }
    EXPECT_EQ(findconstant(c, before), 0) << round;
    before = prefix + "1";
    cleartable(c.localconstants);
  }
  EXPECT_EQ(f.output(), "");
}

// Names are matched whole, so two long names that differ only at the end
// are two symbols.
TEST(Lookups, LongNamesAreMatchedWhole) {
  CompilerFixture f;
  Compiler& c = f.c;
  const std::string name(500, 'N');
  createglobalvariable(c, name + "A", 1);
  createglobalvariable(c, name + "B", 2);
  setconstant(c, name, 7);
  EXPECT_EQ(f.output(), "");
  EXPECT_EQ(getglobalvariable(c, name + "B"), 1);
  EXPECT_EQ(c.NextGlobalvariables, 3);
  EXPECT_EQ(getconstant(c, name), 7);
  EXPECT_EQ(findconstant(c, name + "A"), 0);
}

}  // namespace
