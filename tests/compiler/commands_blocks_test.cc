// LOOP, IF/IFNOT/WHILE with ELSE, and CASE chains: the records, the labels
// that join them, and the reports for blocks that do not match up.
#include "compiler_fixture.h"

namespace {

constexpr int32_t I = 0x4001;  // the loop variable
constexpr int32_t N = 0x2005;  // another variable

const KeywordRow& LOOP = row("LOOP");
const KeywordRow& ENDLOOP = row("ENDLOOP");
const KeywordRow& IF = row("IF");
const KeywordRow& IFNOT = row("IFNOT");
const KeywordRow& WHILE = row("WHILE");
const KeywordRow& ELSE = row("ELSE");
const KeywordRow& ENDIF = row("ENDIF");
const KeywordRow& ENDWHILE = row("ENDWHILE");
const KeywordRow& CASE = row("CASE");
const KeywordRow& WHEN = row("WHEN");
const KeywordRow& DEFAULT = row("DEFAULT");
const KeywordRow& ENDCASE = row("ENDCASE");
const KeywordRow& NOP = row("NOP");

// Statements in a procedure's body, where I and N are variables.
struct BlocksTest : CompilerFixture, ::testing::Test {
  BlocksTest() {
    c.st = 2;
    variables = {{"I", I}, {"N", N}};
  }
  // Padding with NOP records shifts the index of the next record. Case labels carry the CASE
  // record's index, so seven NOPs before a CASE give labels named __caselabel7_k.
  void nops(int count) {
    for (int k = 0; k < count; ++k) run(NOP);
  }
};

TEST(Loop, Forms) {
  const Vars declared = {{"I", I}, {"N", N}};
  checkrows(
      declared,
      {
          Statement("to an end by 1", LOOP, "I 10").record(C_LOOP, 5, 1, {I, 1, 10, 1}).label("__looplabel0"),
          Statement("downwards", LOOP, "I 10 1").record(C_LOOP, 5, 1, {I, 10, 1, -1}).label("__looplabel0"),
          Statement("upwards", LOOP, "I 1 10").record(C_LOOP, 5, 1, {I, 1, 10, 1}).label("__looplabel0"),
          Statement("equal ends", LOOP, "I 5 5").record(C_LOOP, 5, 1, {I, 5, 5, 1}).label("__looplabel0"),
          Statement("the end one below the start", LOOP, "I 5 4")
              .record(C_LOOP, 5, 1, {I, 5, 4, -1})
              .label("__looplabel0"),
          Statement("negative ends compare signed", LOOP, "I -1 -5")
              .record(C_LOOP, 5, 1, {I, -1, -5, -1})
              .label("__looplabel0"),
          Statement("an explicit step", LOOP, "I 0 N 2")
              .record(C_LOOP, 5, 5, {I, 0, N, 2})
              .label("__looplabel0"),
          Statement("a variable end without a step", LOOP, "I 0 N")
              .record(C_LOOP, 5, 5, {I, 0, N, 1})
              .label("__looplabel0")
              .reports({"ERROR: Cant determine loop direction, specify inc/dec value\n "}),
          Statement("a $-variable counts as a variable", LOOP, "$TIME 3")
              .var("$TIME", 0x6002)
              .record(C_LOOP, 5, 1, {0x6002, 1, 3, 1})
              .label("__looplabel0"),
          Statement("one field", LOOP, "I").refused().reports({COUNT + "2 Got 1\n"}),
          Statement("five fields", LOOP, "I 1 2 3 4").refused().reports({COUNT + "2 Got 5\n"}),
          Statement("a constant as loop variable", LOOP, "5 10")
              .refused()
              .reports({"ERROR: Set/Loop must operate on variable variable\n"}),
      });
}

// Three refused loops leave no record and no open loop. The next accepted loop still gets
// __looplabel0, so a refused loop uses up no label number.
TEST_F(BlocksTest, RefusedLoopsOpenNoBlockAndUseNoNumber) {
  run(LOOP, "I");
  run(LOOP, "I 1 2 3 4");
  run(LOOP, "5 10");
  EXPECT_EQ(c.ERRCNT, 3);
  EXPECT_EQ(c.NCMDS, 0);
  EXPECT_EQ(c.Nloopid, 0);
  run(LOOP, "I 3");
  EXPECT_EQ(last().labelname, "__looplabel0");
}

// Nloopid counts open loops and returns to 0 after both ENDLOOPs. The first ENDLOOP, record 2,
// refers back through word 1 to the inner __looplabel1. A loop opened afterwards gets
// __looplabel2, so loop label numbers keep rising and are not taken from Nloopid.
TEST_F(BlocksTest, NestedLoopsCloseInnerFirst) {
  run(LOOP, "I 3");
  run(LOOP, "I 4");
  EXPECT_EQ(c.Nloopid, 2);
  run(ENDLOOP);
  run(ENDLOOP);
  EXPECT_EQ(c.Nloopid, 0);
  run(LOOP, "I 5");
  EXPECT_EQ(output(), "");
  ASSERT_EQ(c.NCMDS, 5);
  EXPECT_EQ(Record(record(2)), Record(C_LOOPE, 2, 0, {0}).fixup(1, "__looplabel1"));
  EXPECT_EQ(record(3).fixupname, "__looplabel0");
  EXPECT_EQ(record(4).labelname, "__looplabel2");
}

// ENDLOOP with a field fails the count check, and ENDLOOP with no open loop reports a mismatch.
// Neither adds a record.
TEST_F(BlocksTest, EndloopErrors) {
  run(ENDLOOP, "1");
  EXPECT_EQ(output(), reports({COUNT + "0 Got 1\n"}));
  run(ENDLOOP);
  EXPECT_EQ(output(), reports({"ERROR: Mismatching number of loop/endloops\n"}));
  EXPECT_EQ(c.NCMDS, 0);
  EXPECT_EQ(c.Nloopid, 0);
}

// A single field c compiles as c != 0, filling {0, c, OP_NEQ, 0}. Word 1 is a zero placeholder
// that the fix-up fills from __elselabel0. A lone = gives operator 0 with a report, but the record
// is kept. The loop below builds field lists of 0, 2 and 4 fields, none of which is 1 or 3.
TEST(If, Forms) {
  const Vars declared = {{"I", I}, {"N", N}};
  std::vector<Statement> rows = {
      Statement("IF c tests c != 0", IF, "I")
          .record(C_IF, 5, 2, {0, I, OP_NEQ, 0})
          .label("__iflabel0")
          .fixup(1, "__elselabel0"),
      Statement("IF a == 5", IF, "I == 5")
          .record(C_IF, 5, 2, {0, I, OP_EQ, 5})
          .label("__iflabel0")
          .fixup(1, "__elselabel0"),
      Statement("IFNOT a >= b", IFNOT, "I >= N")
          .record(C_IFNOT, 5, 10, {0, I, OP_GRE, N})
          .label("__iflabel0")
          .fixup(1, "__elselabel0"),
      Statement("WHILE a TSTB 3", WHILE, "I TSTB 3")
          .record(C_WHILE, 5, 2, {0, I, OP_TSTB, 3})
          .label("__iflabel0")
          .fixup(1, "__elselabel0"),
      Statement("a lone = is no operator", IF, "I = 5")
          .record(C_IF, 5, 2, {0, I, 0, 5})
          .label("__iflabel0")
          .fixup(1, "__elselabel0")
          .reports({"ERROR: Illegal operator =\n"}),
  };
  for (const KeywordRow* k : {&IF, &IFNOT, &WHILE}) {
    for (const char* fields : {"", "I ==5", "I == 5 6"}) {
      const int n = static_cast<int>(splitfields(fields).size());
      rows.push_back(Statement(std::string(k->keyword) + " with " + std::to_string(n) + " fields", *k, fields)
                         .refused()
                         .reports({"ERROR: Unexpected number of parameters Expected 1 or 3 Got " +
                                   std::to_string(n) + "\n"}));
    }
  }
  checkrows(declared, rows);
}

// A refused IF or WHILE opens no block, so a later closer would find Nifid still 0.
TEST_F(BlocksTest, IfCountErrorsOpenNoBlock) {
  run(IF, "I ==5");
  run(WHILE);
  EXPECT_EQ(c.ERRCNT, 2);
  EXPECT_EQ(c.NCMDS, 0);
  EXPECT_EQ(c.Nifid, 0);
}

// One record's links: its label, and the label its fix-up word names.
struct Link {
  int cmd;
  std::string label;
  // The index of the word that the fix-up fills. It is 0 when the record has no fix-up, and then
  // fixupname is empty.
  int fixup;
  std::string fixupname;
};

void expectlinks(const CompilerFixture& f, const std::vector<Link>& links) {
  // Asserting the count first keeps the record(k) lookups below within range. SCOPED_TRACE then
  // names the failing record's index.
  ASSERT_EQ(f.c.NCMDS, static_cast<int>(links.size()));
  for (size_t k = 0; k < links.size(); ++k) {
    SCOPED_TRACE("record " + std::to_string(k));
    const commandrecord& r = f.record(static_cast<int>(k));
    EXPECT_EQ(r.CMD, links[k].cmd);
    EXPECT_EQ(r.labelname, links[k].label);
    EXPECT_EQ(r.FIXUP, links[k].fixup);
    EXPECT_EQ(r.fixupname, links[k].fixupname);
  }
}

// ENDIF places __elselabel0, the label that the IF's word 1 names, so a false test lands there.
// ENDIF itself is two words long with one zero word.
TEST_F(BlocksTest, IfEndif) {
  run(IF, "I");
  run(ENDIF);
  expectlinks(*this, {{C_IF, "__iflabel0", 1, "__elselabel0"}, {C_ENDIF, "__elselabel0", 0, ""}});
  EXPECT_EQ(last().LEN, 2);
  EXPECT_EQ(words(1), std::vector<int32_t>{0});
}

// With an ELSE, the ELSE takes the else label and its own fix-up names __endlabel0, which ENDIF
// then places. The false path therefore starts after the ELSE, and the true path skips over the
// ELSE part.
TEST_F(BlocksTest, IfElseEndif) {
  run(IF, "I");
  run(ELSE);
  run(ENDIF);
  expectlinks(*this, {{C_IF, "__iflabel0", 1, "__elselabel0"},
                      {C_ELSE, "__elselabel0", 1, "__endlabel0"},
                      {C_ENDIF, "__endlabel0", 0, ""}});
  EXPECT_EQ(record(1).LEN, 2);
}

// ENDWHILE places the else label like ENDIF does, but also fills word 1 from the WHILE's
// __iflabel0, which gives the jump back to the test.
TEST_F(BlocksTest, WhileEndwhile) {
  run(WHILE, "I");
  run(ENDWHILE);
  expectlinks(*this,
              {{C_WHILE, "__iflabel0", 1, "__elselabel0"}, {C_ENDWHILE, "__elselabel0", 1, "__iflabel0"}});
  EXPECT_EQ(Record(last()), Record(C_ENDWHILE, 2, 0, {0}).label("__elselabel0").fixup(1, "__iflabel0"));
}

// After an ELSE, ENDWHILE takes __endlabel0 instead of the else label and still jumps back to
// __iflabel0.
TEST_F(BlocksTest, WhileElseEndwhile) {
  run(WHILE, "I");
  run(ELSE);
  run(ENDWHILE);
  expectlinks(*this, {{C_WHILE, "__iflabel0", 1, "__elselabel0"},
                      {C_ELSE, "__elselabel0", 1, "__endlabel0"},
                      {C_ENDWHILE, "__endlabel0", 1, "__iflabel0"}});
}

// The IF is record 2 and gets __iflabel2, while the WHILE at record 0 gets __iflabel0. Closers
// pair with the innermost open block whatever their keyword, so the crossed keywords swap their
// jump-back behaviour.
TEST_F(BlocksTest, NestedIfInsideWhileClosedCrosswise) {
  run(WHILE, "I");
  nops(1);
  run(IF, "I");
  run(ENDWHILE);  // closes the IF, with a jump back to it
  run(ENDIF);     // closes the WHILE, with no jump back
  expectlinks(*this, {{C_WHILE, "__iflabel0", 1, "__elselabel0"},
                      {C_NOP, "", 0, ""},
                      {C_IF, "__iflabel2", 1, "__elselabel2"},
                      {C_ENDWHILE, "__elselabel2", 1, "__iflabel2"},
                      {C_ENDIF, "__elselabel0", 0, ""}});
}

// Loops and IFs are tracked apart. ENDLOOP closes the loop even while the IF inside it is still
// open, with no report, and ENDIF then closes the IF.
TEST_F(BlocksTest, OverlappingLoopAndIf) {
  run(LOOP, "I 2");
  run(IF, "I");
  run(ENDLOOP);
  run(ENDIF);
  EXPECT_EQ(output(), "");
  expectlinks(*this, {{C_LOOP, "__looplabel0", 0, ""},
                      {C_IF, "__iflabel1", 1, "__elselabel1"},
                      {C_LOOPE, "", 1, "__looplabel0"},
                      {C_ENDIF, "__elselabel1", 0, ""}});
}

// Each ELSE re-places __elselabel0 and names the same __endlabel0. A second ELSE therefore repeats
// the first instead of opening anything new.
TEST_F(BlocksTest, SecondElsePlacesTheSameLabelAgain) {
  run(IF, "I");
  run(ELSE);
  run(ELSE);
  run(ENDIF);
  expectlinks(*this, {{C_IF, "__iflabel0", 1, "__elselabel0"},
                      {C_ELSE, "__elselabel0", 1, "__endlabel0"},
                      {C_ELSE, "__elselabel0", 1, "__endlabel0"},
                      {C_ENDIF, "__endlabel0", 0, ""}});
}

// The three closers report a mismatch when no IF-type block is open. ELSE with a field gets only
// the count message, because the count is tested first. No record is written, and Nifid stays 0
// throughout.
TEST_F(BlocksTest, IfClosersWithoutAnOpenBlock) {
  const std::string mismatch = "ERROR: Mismatching number of if/endifs\n";
  run(ELSE);
  EXPECT_EQ(output(), reports({mismatch}));
  run(ENDIF);
  EXPECT_EQ(output(), reports({mismatch}));
  run(ENDWHILE);
  EXPECT_EQ(output(), reports({mismatch}));
  run(ELSE, "X");
  EXPECT_EQ(output(), reports({COUNT + "0 Got 1\n"}));
  EXPECT_EQ(c.NCMDS, 0);
  EXPECT_EQ(c.Nifid, 0);
}

// A closer that fails its count leaves the IF open (Nifid 1), and the refused ELSE does not mark
// elseseen. A correct ELSE or ENDIF can still follow.
TEST_F(BlocksTest, CloserCountErrorsLeaveTheBlockOpen) {
  run(IF, "I");
  output();
  run(ELSE, "X");
  EXPECT_EQ(output(), reports({COUNT + "0 Got 1\n"}));
  run(ENDIF, "X");
  EXPECT_EQ(output(), reports({COUNT + "0 Got 1\n"}));
  run(ENDWHILE, "X");
  EXPECT_EQ(output(), reports({COUNT + "0 Got 1\n"}));
  EXPECT_EQ(c.NCMDS, 1);
  EXPECT_EQ(c.Nifid, 1);
  EXPECT_EQ(c.ifid[0].elseseen, 0);
}

// The CASE record holds only its command word. Each WHEN holds {value, variable, 0}: mask 2 marks
// the variable in word 2, and word 3 names the next branch's label. A WHEN placing _0 jumps to _1,
// and so on. DEFAULT has no value or variable, and ENDCASE places the last label, _3. Closing
// returns Ncaseid to 0.
TEST_F(BlocksTest, CaseChainWithDefault) {
  nops(7);
  run(CASE, "N");
  run(WHEN, "1");
  nops(1);
  run(WHEN, "2");
  run(DEFAULT);
  run(ENDCASE);
  EXPECT_EQ(output(), "");
  ASSERT_EQ(c.NCMDS, 13);
  // Only the command word: the variable goes to the branches' word 2.
  EXPECT_EQ(Record(record(7)), Record(C_CASE, 1, 1, {}));
  EXPECT_EQ(record(7).vect.size(), 1u);
  EXPECT_EQ(Record(record(8)),
            Record(C_WHEN, 4, 2, {1, N, 0}).label("__caselabel7_0").fixup(3, "__caselabel7_1"));
  EXPECT_EQ(Record(record(10)),
            Record(C_WHEN, 4, 2, {2, N, 0}).label("__caselabel7_1").fixup(3, "__caselabel7_2"));
  EXPECT_EQ(Record(record(11)),
            Record(C_DEFAULT, 4, 0, {0, 0, 0}).label("__caselabel7_2").fixup(3, "__caselabel7_3"));
  EXPECT_EQ(Record(record(12)), Record(C_ENDCASE, 1, 0, {}).label("__caselabel7_3"));
  EXPECT_EQ(c.Ncaseid, 0);
}

// The inner CASE at record 2 numbers its own labels __caselabel2_k. After its ENDCASE the outer
// chain resumes at _1 with word 2 back to N, so each open case keeps its own variable and branch
// count.
TEST_F(BlocksTest, NestedCaseNumbersItsOwnLabels) {
  run(CASE, "N");  // 0
  run(WHEN, "1");  // 1
  run(CASE, "I");  // 2
  run(WHEN, "5");  // 3
  run(ENDCASE);    // 4
  run(WHEN, "2");  // 5
  run(ENDCASE);    // 6
  EXPECT_EQ(output(), "");
  expectlinks(*this, {{C_CASE, "", 0, ""},
                      {C_WHEN, "__caselabel0_0", 3, "__caselabel0_1"},
                      {C_CASE, "", 0, ""},
                      {C_WHEN, "__caselabel2_0", 3, "__caselabel2_1"},
                      {C_ENDCASE, "__caselabel2_1", 0, ""},
                      {C_WHEN, "__caselabel0_1", 3, "__caselabel0_2"},
                      {C_ENDCASE, "__caselabel0_2", 0, ""}});
  EXPECT_EQ(vectword(record(3), 2), I);
  EXPECT_EQ(vectword(record(5), 2), N);
}

// With no branches, ENDCASE places branch label _0 of the CASE at record 2.
TEST_F(BlocksTest, CaseWithoutBranches) {
  nops(2);
  run(CASE, "N");
  run(ENDCASE);
  EXPECT_EQ(last().labelname, "__caselabel2_0");
}

// A constant case value is reported, and the CASE record keeps mask 0. The following WHEN reports
// nothing, carries 9 in word 2 and still has mask 2.
TEST_F(BlocksTest, CaseOnAConstant) {
  run(CASE, "9");
  EXPECT_EQ(output(), reports({"ERROR: Case must operate on a variable\n"}));
  run(WHEN, "1");
  EXPECT_EQ(output(), "");
  ASSERT_EQ(c.NCMDS, 2);
  EXPECT_EQ(record(0).PARA, 0);
  EXPECT_EQ(vectword(record(1), 2), 9);
  EXPECT_EQ(record(1).PARA, 2);
}

// Branches without a case are reported but still written. They are numbered as if belonging to a
// case at record 0, with 0 in the variable word.
TEST_F(BlocksTest, BranchesWithoutACase) {
  const std::string nocase = "ERROR: No preceding case statement\n";
  run(WHEN, "1");
  EXPECT_EQ(output(), reports({nocase}));
  run(DEFAULT);
  EXPECT_EQ(output(), reports({nocase}));
  expectlinks(*this, {{C_WHEN, "__caselabel0_0", 3, "__caselabel0_1"},
                      {C_DEFAULT, "__caselabel0_1", 3, "__caselabel0_2"}});
  EXPECT_EQ(words(0), (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(record(0).PARA, 2);
}

// Only CASE "N" becomes a record. Its entry is caseid[1], so open cases are stored from index 1.
// The refused WHEN statements leave its whencount at 0, and the refused DEFAULT and ENDCASE leave
// it open.
TEST_F(BlocksTest, CaseCountErrors) {
  run(CASE);
  EXPECT_EQ(output(), reports({COUNT + "1 Got 0\n"}));
  run(CASE, "N 1");
  EXPECT_EQ(output(), reports({COUNT + "1 Got 2\n"}));
  run(CASE, "N");
  run(WHEN);
  EXPECT_EQ(output(), reports({COUNT + "1 Got 0\n"}));
  run(WHEN, "1 2");
  EXPECT_EQ(output(), reports({COUNT + "1 Got 2\n"}));
  run(DEFAULT, "1");
  EXPECT_EQ(output(), reports({COUNT + "0 Got 1\n"}));
  run(ENDCASE, "1");
  EXPECT_EQ(output(), reports({COUNT + "0 Got 1\n"}));
  EXPECT_EQ(c.NCMDS, 1);
  EXPECT_EQ(c.Ncaseid, 1);
  EXPECT_EQ(c.caseid[1].whencount, 0);
}

// ENDCASE without an open case reports a mismatch and writes nothing.
TEST_F(BlocksTest, EndcaseWithoutACase) {
  run(ENDCASE);
  EXPECT_EQ(output(), reports({"ERROR: Mismatching number of case/endcases\n"}));
  EXPECT_EQ(c.NCMDS, 0);
  EXPECT_EQ(c.Ncaseid, 0);
}

// Outside a procedure the loop is reported but still compiled as the single record. Afterwards st
// reads 2, as inside a procedure body.
TEST_F(BlocksTest, OutsideAProcedureStillCompiled) {
  c.st = 0;
  run(LOOP, "I 2");
  EXPECT_EQ(output(), reports({"ERROR: Command not allowed outside a procedure\n"}));
  EXPECT_EQ(c.NCMDS, 1);
  EXPECT_EQ(c.st, 2);
}

}  // namespace
