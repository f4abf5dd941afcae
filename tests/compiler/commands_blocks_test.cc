// LOOP, IF/IFNOT/WHILE with ELSE, and CASE chains: the records, the labels
// that join them, and the reports for blocks that do not match up.
#include "statement_bench.h"

namespace {

constexpr int32_t I = 0x4001;  // the loop variable
constexpr int32_t N = 0x2005;  // another variable
const std::string COUNT = "ERROR: Unexpected number of parameters Expected ";

struct Blocks : Bench {
  void loop(const std::vector<std::string>& f, const std::vector<int32_t>& r = {I}) {
    run(process_loop, C_LOOP, 2, f, r);
  }
  void endloop() { run(process_endloop, C_LOOPE, 0, {}); }
  void ifs(int code, const std::vector<std::string>& f, const std::vector<int32_t>& r = {I}) {
    run(process_if, code, 1, f, r);
  }
  void elses() { run(process_elseif, C_ELSE, 0, {}); }
  void endif(int code = C_ENDIF) { run(process_endif, code, 0, {}); }
  void cases(const std::vector<int32_t>& r = {N}) { run(process_case, C_CASE, 1, {"X"}, r); }
  void when(const std::string& v) { run(process_when, C_WHEN, 1, {v}); }
  void deflt() { run(process_when, C_DEFAULT, 0, {}); }
  void endcase() { run(process_endcase, C_ENDCASE, 0, {}); }
  void nops(int count) {
    for (int k = 0; k < count; ++k) run(process_basecmd, C_NOP, 0, {});
  }
};

TEST(Loop, Forms) {
  struct Case {
    const char* name;
    std::vector<std::string> fields;
    std::vector<int32_t> refs;
    std::vector<int32_t> words;
    int para;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"to an end by 1", {"I", "10"}, {I}, {I, 1, 10, 1}, 1, ""},
      {"downwards", {"I", "10", "1"}, {I}, {I, 10, 1, -1}, 1, ""},
      {"upwards", {"I", "1", "10"}, {I}, {I, 1, 10, 1}, 1, ""},
      {"equal ends", {"I", "5", "5"}, {I}, {I, 5, 5, 1}, 1, ""},
      {"negative ends compare signed", {"I", "-1", "-5"}, {I}, {I, -1, -5, -1}, 1, ""},
      {"an explicit step", {"I", "0", "N", "2"}, {I, 0, N}, {I, 0, N, 2}, 5, ""},
      {"a variable end without a step", {"I", "0", "N"}, {I, 0, N}, {I, 0, N, 1}, 5,
       "ERROR: Cant determine loop direction, specify inc/dec value\n " REPORT},
      {"a $-variable counts as a variable", {"$TIME", "3"}, {0x6002}, {0x6002, 1, 3, 1}, 1, ""},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Blocks b;
    b.loop(t.fields, t.refs);
    EXPECT_EQ(b.out(), t.output);
    ASSERT_EQ(b.c.NCMDS, 1);
    const commandrecord& r = b.last();
    EXPECT_EQ(r.CMD, C_LOOP);
    EXPECT_EQ(r.LEN, 5);
    EXPECT_EQ(r.PARA, t.para);
    EXPECT_EQ(words(r), t.words);
    EXPECT_EQ(r.labelname, "__looplabel0");
    EXPECT_EQ(b.c.Nloopid, 1);
  }
}

TEST(Loop, Refusals) {
  Blocks b;
  b.loop({"I"});
  b.loop({"I", "1", "2", "3", "4"});
  b.loop({"5", "10"}, {});
  EXPECT_EQ(b.out(), COUNT + "2 Got 1\n" REPORT + COUNT + "2 Got 5\n" REPORT +
                         "ERROR: Set/Loop must operate on variable variable\n" REPORT);
  EXPECT_EQ(b.c.NCMDS, 0);
  EXPECT_EQ(b.c.Nloopid, 0);
  // The refused LOOPs used no number.
  b.loop({"I", "3"});
  EXPECT_EQ(b.last().labelname, "__looplabel0");
}

TEST(Loop, NestedLoopsCloseInnerFirst) {
  Blocks b;
  b.loop({"I", "3"});
  b.loop({"I", "4"});
  b.endloop();
  b.endloop();
  b.loop({"I", "5"});
  EXPECT_EQ(b.out(), "");
  ASSERT_EQ(b.c.NCMDS, 5);
  EXPECT_EQ(b.rec(2).CMD, C_LOOPE);
  EXPECT_EQ(b.rec(2).LEN, 2);
  EXPECT_EQ(b.rec(2).FIXUP, 1);
  EXPECT_EQ(b.rec(2).fixupname, "__looplabel1");
  EXPECT_EQ(b.rec(3).fixupname, "__looplabel0");
  EXPECT_EQ(b.rec(4).labelname, "__looplabel2");
}

TEST(Loop, EndloopErrors) {
  Blocks b;
  b.run(process_endloop, C_LOOPE, 0, {"1"});
  b.endloop();
  EXPECT_EQ(b.out(), COUNT + "0 Got 1\n" REPORT "ERROR: Mismatching number of loop/endloops\n" REPORT);
  EXPECT_EQ(b.c.NCMDS, 0);
  EXPECT_EQ(b.c.Nloopid, 0);
}

TEST(If, Forms) {
  struct Case {
    const char* name;
    int code;
    std::vector<std::string> fields;
    std::vector<int32_t> refs;
    std::vector<int32_t> words;
    int para;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"IF c tests c != 0", C_IF, {"A"}, {I}, {0, I, OP_NEQ, 0}, 2, ""},
      {"IF a == 5", C_IF, {"A", "==", "5"}, {I}, {0, I, OP_EQ, 5}, 2, ""},
      {"IFNOT a >= b", C_IFNOT, {"A", ">=", "B"}, {I, 0, N}, {0, I, OP_GRE, N}, 10, ""},
      {"WHILE a TSTB 3", C_WHILE, {"A", "TSTB", "3"}, {I}, {0, I, OP_TSTB, 3}, 2, ""},
      {"a lone = is no operator", C_IF, {"A", "=", "5"}, {I}, {0, I, 0, 5}, 2,
       "ERROR: Illegal operator =\n" REPORT},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Blocks b;
    b.nops(3);
    b.ifs(t.code, t.fields, t.refs);
    EXPECT_EQ(b.out(), t.output);
    ASSERT_EQ(b.c.NCMDS, 4);
    const commandrecord& r = b.last();
    EXPECT_EQ(r.CMD, t.code);
    EXPECT_EQ(r.LEN, 5);
    EXPECT_EQ(r.PARA, t.para);
    EXPECT_EQ(words(r), t.words);
    EXPECT_EQ(r.labelname, "__iflabel3");
    EXPECT_EQ(r.FIXUP, 1);
    EXPECT_EQ(r.fixupname, "__elselabel3");
  }
}

TEST(If, CountErrors) {
  Blocks b;
  b.ifs(C_IF, {"A", "==5"});
  b.ifs(C_WHILE, {});
  EXPECT_EQ(b.out(), "ERROR: Unexpected number of parameters Expected 1 or 3 Got 2\n" REPORT
                     "ERROR: Unexpected number of parameters Expected 1 or 3 Got 0\n" REPORT);
  EXPECT_EQ(b.c.NCMDS, 0);
  EXPECT_EQ(b.c.Nifid, 0);
}

// One record's links: its label, and the label its fix-up word names.
struct Link {
  int cmd;
  std::string label;
  int fixup;
  std::string fixupname;
};

void expectlinks(const Blocks& b, const std::vector<Link>& links) {
  ASSERT_EQ(b.c.NCMDS, static_cast<int>(links.size()));
  for (size_t k = 0; k < links.size(); ++k) {
    SCOPED_TRACE("record " + std::to_string(k));
    const commandrecord& r = b.rec(static_cast<int>(k));
    EXPECT_EQ(r.CMD, links[k].cmd);
    EXPECT_EQ(r.labelname, links[k].label);
    EXPECT_EQ(r.FIXUP, links[k].fixup);
    EXPECT_EQ(r.fixupname, links[k].fixupname);
  }
}

TEST(If, BlockLinks) {
  {
    SCOPED_TRACE("IF ENDIF");
    Blocks b;
    b.ifs(C_IF, {"A"});
    b.endif();
    expectlinks(b, {{C_IF, "__iflabel0", 1, "__elselabel0"}, {C_ENDIF, "__elselabel0", 0, ""}});
    EXPECT_EQ(b.last().LEN, 2);
    EXPECT_EQ(words(b.last()), std::vector<int32_t>{0});
  }
  {
    SCOPED_TRACE("IF ELSE ENDIF");
    Blocks b;
    b.ifs(C_IF, {"A"});
    b.elses();
    b.endif();
    expectlinks(b, {{C_IF, "__iflabel0", 1, "__elselabel0"},
                    {C_ELSE, "__elselabel0", 1, "__endlabel0"},
                    {C_ENDIF, "__endlabel0", 0, ""}});
    EXPECT_EQ(b.rec(1).LEN, 2);
  }
  {
    SCOPED_TRACE("WHILE ENDWHILE");
    Blocks b;
    b.ifs(C_WHILE, {"A"});
    b.endif(C_ENDWHILE);
    expectlinks(b, {{C_WHILE, "__iflabel0", 1, "__elselabel0"}, {C_ENDWHILE, "__elselabel0", 1, "__iflabel0"}});
  }
  {
    SCOPED_TRACE("WHILE ELSE ENDWHILE");
    Blocks b;
    b.ifs(C_WHILE, {"A"});
    b.elses();
    b.endif(C_ENDWHILE);
    expectlinks(b, {{C_WHILE, "__iflabel0", 1, "__elselabel0"},
                    {C_ELSE, "__elselabel0", 1, "__endlabel0"},
                    {C_ENDWHILE, "__endlabel0", 1, "__iflabel0"}});
  }
  {
    SCOPED_TRACE("nested IF inside WHILE, closed crosswise");
    Blocks b;
    b.ifs(C_WHILE, {"A"});
    b.nops(1);
    b.ifs(C_IF, {"A"});
    b.endif(C_ENDWHILE);  // closes the IF, with a jump back to it
    b.endif(C_ENDIF);     // closes the WHILE, with no jump back
    expectlinks(b, {{C_WHILE, "__iflabel0", 1, "__elselabel0"},
                    {C_NOP, "", 0, ""},
                    {C_IF, "__iflabel2", 1, "__elselabel2"},
                    {C_ENDWHILE, "__elselabel2", 1, "__iflabel2"},
                    {C_ENDIF, "__elselabel0", 0, ""}});
  }
  {
    SCOPED_TRACE("overlapping LOOP and IF");
    Blocks b;
    b.loop({"I", "2"});
    b.ifs(C_IF, {"A"});
    b.endloop();
    b.endif();
    EXPECT_EQ(b.out(), "");
    expectlinks(b, {{C_LOOP, "__looplabel0", 0, ""},
                    {C_IF, "__iflabel1", 1, "__elselabel1"},
                    {C_LOOPE, "", 1, "__looplabel0"},
                    {C_ENDIF, "__elselabel1", 0, ""}});
  }
}

TEST(If, SecondElsePlacesTheSameLabelAgain) {
  Blocks b;
  b.ifs(C_IF, {"A"});
  b.elses();
  b.elses();
  b.endif();
  expectlinks(b, {{C_IF, "__iflabel0", 1, "__elselabel0"},
                  {C_ELSE, "__elselabel0", 1, "__endlabel0"},
                  {C_ELSE, "__elselabel0", 1, "__endlabel0"},
                  {C_ENDIF, "__endlabel0", 0, ""}});
}

TEST(If, ClosersWithoutAnOpenBlock) {
  Blocks b;
  b.elses();
  b.endif();
  b.endif(C_ENDWHILE);
  b.run(process_elseif, C_ELSE, 0, {"X"});
  const std::string mismatch = "ERROR: Mismatching number of if/endifs\n" REPORT;
  EXPECT_EQ(b.out(), mismatch + mismatch + mismatch + COUNT + "0 Got 1\n" REPORT);
  EXPECT_EQ(b.c.NCMDS, 0);
  EXPECT_EQ(b.c.Nifid, 0);
}

TEST(Case, ChainWithDefault) {
  Blocks b;
  b.nops(7);
  b.cases();
  b.when("1");
  b.nops(1);
  b.when("2");
  b.deflt();
  b.endcase();
  EXPECT_EQ(b.out(), "");
  ASSERT_EQ(b.c.NCMDS, 13);
  const commandrecord& cs = b.rec(7);
  EXPECT_EQ(cs.CMD, C_CASE);
  EXPECT_EQ(cs.LEN, 1);
  EXPECT_EQ(cs.PARA, 1);
  // Only the command word: the variable goes to the branches' word 2.
  EXPECT_EQ(cs.vect.size(), 1u);
  EXPECT_EQ(cs.labelname, "");

  const commandrecord& w1 = b.rec(8);
  EXPECT_EQ(w1.CMD, C_WHEN);
  EXPECT_EQ(w1.LEN, 4);
  EXPECT_EQ(w1.PARA, 2);
  EXPECT_EQ(words(w1), (std::vector<int32_t>{1, N, 0}));
  EXPECT_EQ(w1.labelname, "__caselabel7_0");
  EXPECT_EQ(w1.FIXUP, 3);
  EXPECT_EQ(w1.fixupname, "__caselabel7_1");

  EXPECT_EQ(b.rec(10).labelname, "__caselabel7_1");
  EXPECT_EQ(b.rec(10).fixupname, "__caselabel7_2");
  EXPECT_EQ(words(b.rec(10)), (std::vector<int32_t>{2, N, 0}));

  const commandrecord& d = b.rec(11);
  EXPECT_EQ(d.CMD, C_DEFAULT);
  EXPECT_EQ(d.LEN, 4);
  EXPECT_EQ(d.PARA, 0);
  EXPECT_EQ(words(d), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(d.labelname, "__caselabel7_2");
  EXPECT_EQ(d.FIXUP, 3);
  EXPECT_EQ(d.fixupname, "__caselabel7_3");

  const commandrecord& e = b.rec(12);
  EXPECT_EQ(e.CMD, C_ENDCASE);
  EXPECT_EQ(e.LEN, 1);
  EXPECT_EQ(e.labelname, "__caselabel7_3");
  EXPECT_EQ(e.FIXUP, 0);
  EXPECT_EQ(b.c.Ncaseid, 0);
}

TEST(Case, NestedCaseNumbersItsOwnLabels) {
  Blocks b;
  b.cases();         // 0
  b.when("1");       // 1
  b.cases({I});      // 2
  b.when("5");       // 3
  b.endcase();       // 4
  b.when("2");       // 5
  b.endcase();       // 6
  EXPECT_EQ(b.out(), "");
  expectlinks(b, {{C_CASE, "", 0, ""},
                  {C_WHEN, "__caselabel0_0", 3, "__caselabel0_1"},
                  {C_CASE, "", 0, ""},
                  {C_WHEN, "__caselabel2_0", 3, "__caselabel2_1"},
                  {C_ENDCASE, "__caselabel2_1", 0, ""},
                  {C_WHEN, "__caselabel0_1", 3, "__caselabel0_2"},
                  {C_ENDCASE, "__caselabel0_2", 0, ""}});
  EXPECT_EQ(vectword(b.rec(3), 2), I);
  EXPECT_EQ(vectword(b.rec(5), 2), N);
}

TEST(Case, WithoutBranches) {
  Blocks b;
  b.nops(2);
  b.cases();
  b.endcase();
  EXPECT_EQ(b.last().labelname, "__caselabel2_0");
}

TEST(Case, OnAConstant) {
  Blocks b;
  b.run(process_case, C_CASE, 1, {"9"});
  b.when("1");
  EXPECT_EQ(b.out(), "ERROR: Case must operate on a variable\n" REPORT);
  ASSERT_EQ(b.c.NCMDS, 2);
  EXPECT_EQ(b.rec(0).PARA, 0);
  EXPECT_EQ(vectword(b.rec(1), 2), 9);
  EXPECT_EQ(b.rec(1).PARA, 2);
}

TEST(Case, BranchesWithoutACase) {
  Blocks b;
  b.when("1");
  b.deflt();
  const std::string nocase = "ERROR: No preceding case statement\n" REPORT;
  EXPECT_EQ(b.out(), nocase + nocase);
  expectlinks(b, {{C_WHEN, "__caselabel0_0", 3, "__caselabel0_1"},
                  {C_DEFAULT, "__caselabel0_1", 3, "__caselabel0_2"}});
  EXPECT_EQ(words(b.rec(0)), (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(b.rec(0).PARA, 2);
}

TEST(Case, CountErrors) {
  Blocks b;
  b.run(process_case, C_CASE, 1, {});
  b.cases();
  b.run(process_when, C_WHEN, 1, {});
  b.run(process_when, C_DEFAULT, 0, {"1"});
  b.run(process_endcase, C_ENDCASE, 0, {"1"});
  EXPECT_EQ(b.out(), COUNT + "1 Got 0\n" REPORT + COUNT + "1 Got 0\n" REPORT + COUNT + "0 Got 1\n" REPORT +
                         COUNT + "0 Got 1\n" REPORT);
  EXPECT_EQ(b.c.NCMDS, 1);
  EXPECT_EQ(b.c.Ncaseid, 1);
  EXPECT_EQ(b.c.caseid[1].whencount, 0);
}

TEST(Case, EndcaseWithoutACase) {
  Blocks b;
  b.endcase();
  EXPECT_EQ(b.out(), "ERROR: Mismatching number of case/endcases\n" REPORT);
  EXPECT_EQ(b.c.NCMDS, 0);
  EXPECT_EQ(b.c.Ncaseid, 0);
}

TEST(Blocks, OutsideAProcedureStillCompiled) {
  Blocks b;
  b.c.st = 0;
  b.loop({"I", "2"});
  EXPECT_EQ(b.out(), "ERROR: Command not allowed outside a procedure\n" REPORT);
  EXPECT_EQ(b.c.NCMDS, 1);
  EXPECT_EQ(b.c.st, 2);
}

}  // namespace
