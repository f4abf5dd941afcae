// enumerate, assign and checking on hand-built records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "compiler_fixture.h"
#include "passes.h"
#include "symbols.h"

namespace {

struct PassesTest : CompilerFixture, ::testing::Test {
  PassesTest() {
    c.filemult = 0;
    c.maxlineno = 65536;
  }
  void passes() {
    enumerate(c);
    assign(c);
    checking(c);
  }
  int32_t value(const std::string& name) {
    int i = findglobalconstant(c, name);
    EXPECT_GT(i, 0) << name;
    return i > 0 ? c.globalconstants.entries[static_cast<size_t>(i)].symvalue : -1;
  }
};

TEST_F(PassesTest, AddressesAndLabels) {
  keep(Hand(C_WRITE, 2).label("FIRST"));
  keep(Hand(C_LABEL, 0).label("SECOND"));
  keep(Hand(C_WRITE, 3));
  keep(Hand(C_LABEL, 0).label("LAST"));
  passes();
  EXPECT_EQ(record(0).IA, 5);
  EXPECT_EQ(record(1).IA, 7);
  EXPECT_EQ(record(2).IA, 7);
  EXPECT_EQ(record(3).IA, 10);
  EXPECT_EQ(c.NVECTS, 10);
  EXPECT_EQ(value("FIRST"), 5);
  EXPECT_EQ(value("SECOND"), 7);
  EXPECT_EQ(value("LAST"), 10);
  EXPECT_EQ(output(), "  Enumerating\n  Assigning\n  Checking\n   Checking Complete\n");
}

TEST_F(PassesTest, DebugLines) {
  c.debug = 2;
  keep(Hand(C_LABEL, 0).label("L"));
  keep(Hand(C_JMP, 2).fixup(1, "L"));
  passes();
  EXPECT_EQ(output(),
            "  Enumerating\n"
            "Set Global 1 L=00000005\n"
            "Enumerated Label L 5\n"
            "   Enumerated 1 labels\n"
            "  Assigning\n"
            "   Assigned 1 values\n"
            "  Checking\n"
            "   Checking Complete\n");
}

// Word 0 of one record: its inputs, each set by name, and the word.
struct WordZero {
  int cmdcode = 0;
  int parabits = 0;
  int srcfile = 0;
  int srcline = 0;
  int filemult = 0;
  int maxlineno = 65536;
  uint32_t expected = 0;

  WordZero& cmd(int value) {
    cmdcode = value;
    return *this;
  }
  WordZero& para(int value) {
    parabits = value;
    return *this;
  }
  WordZero& file(int value) {
    srcfile = value;
    return *this;
  }
  WordZero& line(int value) {
    srcline = value;
    return *this;
  }
  // The split of the line field, as insertfilenames leaves it.
  WordZero& split(int mult, int maxline) {
    filemult = mult;
    maxlineno = maxline;
    return *this;
  }
  WordZero& is(uint32_t word) {
    expected = word;
    return *this;
  }
};

TEST_F(PassesTest, CommandWord) {
  // The line field (tested with the file names) in the top half, of which
  // only 16 bits fit, the mask in bits 8 to 15, the code in bits 0 to 7.
  const WordZero rows[] = {
      WordZero().cmd(4).para(3).line(10).is(0x000a0304),
      WordZero().cmd(8).split(32768, 32768).file(2).line(20).is(0x00140008),  // 65536 falls off the field
      WordZero().cmd(150).para(0x81).split(16384, 16384).file(3).line(5).is(0xc0058196),
  };
  for (const WordZero& w : rows) {
    CompilerFixture f;
    f.keep(Hand(w.cmdcode, 1).source(w.srcline, "").file(w.srcfile).para(w.parabits));
    f.c.filemult = w.filemult;
    f.c.maxlineno = w.maxlineno;
    assign(f.c);
    EXPECT_EQ(f.word(0, 0), w.expected) << "file " << w.srcfile << " line " << w.srcline;
  }
}

TEST_F(PassesTest, FixupsAndTheirReports) {
  keep(Hand(C_LABEL, 0).label("__label_P_L"));
  keep(Hand(C_JMP, 2).source(3, "JUMP L").fixup(1, "__label_P_L"));
  // 99: what its handler left in the fix-up word.
  keep(Hand(C_JMP, 2).source(4, "JUMP M").fixup(1, "__label_P_M").words({0, 99}));
  enumerate(c);
  c.ipline = "last statement";
  output();
  assign(c);
  EXPECT_EQ(word(1, 1), 5u);
  EXPECT_EQ(word(2, 1), 99u);
  EXPECT_EQ(word(2, 0), 0x00040000u + C_JMP);  // word 0 is built before the fix-up
  EXPECT_EQ(output(),
            "  Assigning\n"
            "ERROR:failed to find symbol __label_P_M \n"
            "4 JUMP M\n"
            "Line 4 : JUMP M\n");
  EXPECT_EQ(c.ERRCNT, 1);
}

// A fix-up finds a script constant too; constants stand before every
// label, so with no labels they hold the first and the last entry.
TEST_F(PassesTest, FixupFindsAScriptConstantToo) {
  setglobalconstant(c, "BASE", 0x1000);
  setglobalconstant(c, "MIDDLE", 2);
  setglobalconstant(c, "TOP", 0x2000);
  keep(Hand(C_WRTT, 5).fixup(3, "BASE"));
  keep(Hand(C_WRTT, 5).fixup(3, "TOP"));
  passes();
  EXPECT_EQ(word(0, 3), 0x1000u);
  EXPECT_EQ(word(1, 3), 0x2000u);
}

// The target of a fix-up as the first and as the last entry of the global
// constants (a find result of 0 means absent, so entry 1 is what a wrong
// bound loses), with two labelled records of 2 and 3 words on the other
// side: target, A, B, fix-up for the first; A, B, fix-up, target for the
// last. A CALL is also held against the procedure it reaches, the first or
// the last record of the table, and a count that differs shows the record
// found.
TEST(Fixups, ReachTheFirstAndTheLastEntry) {
  const std::string mismatch =
      "ERROR: Call parameters 1 do not match procedures 2 \n"
      "Line 4 : CALL P\n"
      "Line 1 : PROCEDURE P A\n";
  const Hand label = Hand(C_LABEL, 0).label("__label_P_L");
  const Hand jump = Hand(C_JMP, 2).fixup(1, "__label_P_L");
  const Hand procedure = Hand(C_PROC, 0).label("__call_P").source(1, "PROCEDURE P A").nparams(2);
  const Hand call = Hand(C_CALL, 2).source(4, "CALL P").nparams(1).fixup(1, "__call_P");
  const Hand table = Hand(C_TABLE, 4).label("TAB");
  const Hand writetable = Hand(C_WRTT, 5).fixup(3, "TAB");
  const struct {
    const char* name;
    const Hand& target;
    const Hand& fixup;
    bool first;
    uint32_t word;         // the fix-up word: the target's address
    std::string messages;  // of the checking pass
  } rows[] = {
      {"a JUMP to the first label", label, jump, true, 5, ""},
      {"a JUMP to the last label", label, jump, false, 12, ""},
      {"a CALL of the first procedure", procedure, call, true, 5, mismatch},
      {"a CALL of the last procedure", procedure, call, false, 12, mismatch},
      {"a WRITETABLE of the first TABLE", table, writetable, true, 5, ""},
      {"a WRITETABLE of the last TABLE", table, writetable, false, 15, ""},
  };
  const Hand a = Hand(C_WRITE, 2).label("__label_P_A");
  const Hand b = Hand(C_WRITE, 3).label("__label_P_B");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CompilerFixture f;
    f.c.filemult = 0;
    f.c.maxlineno = 65536;
    if (row.first) f.keep(row.target);
    f.keep(a);
    f.keep(b);
    int fixup = f.keep(row.fixup);
    if (!row.first) f.keep(row.target);
    enumerate(f.c);
    assign(f.c);
    checking(f.c);
    EXPECT_EQ(findglobalconstant(f.c, row.target.labelname),
              row.first ? 1 : f.c.globalconstants.count);
    EXPECT_EQ(f.word(fixup, row.fixup.fixupword), row.word);
    EXPECT_EQ(f.output(),
              "  Enumerating\n  Assigning\n  Checking\n" + row.messages + "   Checking Complete\n");
  }
}

TEST_F(PassesTest, CallParameterCounts) {
  keep(Hand(C_PROC, 0).label("__call_P").source(1, "PROCEDURE P A B").nparams(3));
  keep(Hand(C_RET, 2));
  keep(Hand(C_PROC, 0).label("__call_MAIN").source(5, "PROCEDURE MAIN").nparams(1));
  keep(Hand(C_CALLP, 5).source(6, "CALL P 1 2").nparams(3).fixup(1, "__call_P"));
  keep(Hand(C_CALL, 2).source(7, "CALL P").nparams(1).fixup(1, "__call_P"));
  keep(Hand(C_CALL, 2).source(8, "CALL Q").nparams(1).fixup(1, "__call_Q"));
  keep(Hand(C_RET, 2));
  passes();
  EXPECT_EQ(output(),
            "  Enumerating\n"
            "  Assigning\n"
            "ERROR:failed to find symbol __call_Q \n"
            "8 CALL Q\n"
            "Line 8 : CALL Q\n"
            "  Checking\n"
            "ERROR: Call parameters 1 do not match procedures 3 \n"
            "Line 7 : CALL P\n"
            "Line 1 : PROCEDURE P A B\n"
            "   Checking Complete\n");
  EXPECT_EQ(c.ERRCNT, 2);
  EXPECT_EQ(c.lineno, 8);
  EXPECT_EQ(c.ipline, "CALL Q");
}

TEST_F(PassesTest, CallComparesTheFirstRecordAtTheTarget) {
  // A label record right before the procedure shares its address and is the
  // one compared (count 0).
  keep(Hand(C_LABEL, 0).label("__label_X_L").source(1, "LABEL L"));
  keep(Hand(C_PROC, 0).label("__call_P").source(2, "PROCEDURE P").nparams(1));
  keep(Hand(C_CALL, 2).source(3, "CALL P").nparams(1).fixup(1, "__call_P"));
  passes();
  EXPECT_NE(output().find("ERROR: Call parameters 1 do not match procedures 0 \n"
                          "Line 3 : CALL P\nLine 1 : LABEL L\n"),
            std::string::npos);
}

}  // namespace
