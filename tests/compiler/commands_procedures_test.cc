// PROCEDURE, RETURN, CALL, LABEL and JUMP: records, st and the reports.
#include "compiler_fixture.h"
#include "symbols.h"

namespace {

// Checks the procedure and jump commands by handing statements to the handlers of their keyword
// rows. The table test runs each row on a fresh compiler in state 2 unless the row says otherwise.
// It compares the record's command, length, PARA bits, words, label or fix-up, and the console
// reports. The fixture tests chain statements on one compiler to follow st, procname and the
// locals across PROCEDURE, LABEL and RETURN, and to see which checks still leave a record.
const KeywordRow& PROCEDURE = row("PROCEDURE");
const KeywordRow& RETURN = row("RETURN");
const KeywordRow& CALL = row("CALL");
const KeywordRow& LABEL = row("LABEL");
const KeywordRow& JUMP = row("JUMP");
const KeywordRow& JUMPZ = row("JUMPZ");
const KeywordRow& JUMPNZ = row("JUMPNZ");

constexpr int32_t G = 0x2001;  // a global variable's reference

// PARA marks a variable in word w with bit w−1, so G in word 8 gives 0x80 and G in word 2 of JUMPZ
// gives 2. A variable past word 8 is reported, stored as 0, and its bit stays clear.
TEST(Procedures, RecordsAndCounts) {
  // A fresh compiler has no procname yet, so its labels are __label__ and
  // the name.
  checkrows({
      Statement("PROCEDURE with a name", PROCEDURE, "P").st(0).record(C_PROC, 0, 0, {}).label("__call_P"),
      Statement("PROCEDURE with seven parameters", PROCEDURE, "P A B C D E F G")
          .st(0)
          .record(C_PROC, 0, 0, {})
          .label("__call_P"),
      Statement("PROCEDURE with eight parameters", PROCEDURE, "P A B C D E F G H")
          .st(0)
          .refused()
          .reports({COUNT + "9 Got 9\n"}),
      Statement("PROCEDURE without a name", PROCEDURE).st(0).refused().reports({COUNT + "1 Got 0\n"}),
      Statement("RETURN", RETURN).record(C_RET, 2, 0, {0}),
      Statement("RETURN with a value", RETURN, "5").record(C_RETV, 3, 0, {0, 5}),
      Statement("RETURN with two fields ignores them", RETURN, "1 2").record(C_RET, 2, 0, {0}),
      Statement("RETURN with three fields", RETURN, "1 2 3").refused().reports({COUNT + "0 Got 3\n"}),
      Statement("CALL", CALL, "P").record(C_CALL, 2, 0, {0}).fixup(1, "__call_P"),
      Statement("CALL with an argument", CALL, "P 5").record(C_CALLP, 4, 0, {0, 1, 5}).fixup(1, "__call_P"),
      // Arguments start at word 3: the sixth lands in word 8, the last that
      // can hold a variable, the seventh in word 9.
      Statement("CALL with argument 6 a variable", CALL, "P 1 2 3 4 5 V")
          .var("V", G)
          .record(C_CALLP, 9, 0x80, {0, 6, 1, 2, 3, 4, 5, G})
          .fixup(1, "__call_P"),
      Statement("CALL with argument 7 a variable", CALL, "P 1 2 3 4 5 6 V")
          .var("V", G)
          .record(C_CALLP, 10, 0, {0, 7, 1, 2, 3, 4, 5, 6, 0})
          .fixup(1, "__call_P")
          .reports({"ERROR: Only first 8 parameters can refer to a variable "}),
      Statement("CALL without a name", CALL).refused().reports({ATLEAST + "1 Got 0\n"}),
      Statement("LABEL", LABEL, "L").record(C_LABEL, 0, 0, {}).label("__label__L"),
      Statement("LABEL without a name", LABEL).refused().reports({COUNT + "1 Got 0\n"}),
      Statement("LABEL with two names", LABEL, "L M").refused().reports({COUNT + "1 Got 2\n"}),
      Statement("JUMP", JUMP, "L").record(C_JMP, 2, 0, {0}).fixup(1, "__label__L"),
      Statement("JUMP without a label", JUMP).refused().reports({COUNT + "1 Got 0\n"}),
      Statement("JUMP with two fields", JUMP, "L 5").refused().reports({COUNT + "1 Got 2\n"}),
      Statement("JUMPZ on a variable", JUMPZ, "L V")
          .var("V", G)
          .record(C_JMPZ, 3, 2, {0, G})
          .fixup(1, "__label__L"),
      Statement("JUMPZ with one field", JUMPZ, "L").refused().reports({COUNT + "2 Got 1\n"}),
      Statement("JUMPZ with three fields", JUMPZ, "L 5 6").refused().reports({COUNT + "2 Got 3\n"}),
      Statement("JUMPNZ", JUMPNZ, "L 5").record(C_JMPNZ, 3, 0, {0, 5}).fixup(1, "__label__L"),
      Statement("JUMPNZ with one field", JUMPNZ, "L").refused().reports({COUNT + "2 Got 1\n"}),
      Statement("JUMPNZ with three fields", JUMPNZ, "L 5 6").refused().reports({COUNT + "2 Got 3\n"}),
  });
}

struct ProceduresTest : CompilerFixture, ::testing::Test {};

// PROCEDURE moves st from 0 to 1 and RETURN closes it back to 0. A named procedure without
// parameters counts one field in NPARAMS and keeps no words.
TEST_F(ProceduresTest, MainAndReturn) {
  run(PROCEDURE, "MAIN");
  EXPECT_EQ(c.st, 1);
  EXPECT_EQ(c.procname, "MAIN");
  run(RETURN);
  EXPECT_EQ(c.st, 0);
  ASSERT_EQ(c.NCMDS, 2);
  EXPECT_EQ(record(0).CMD, C_PROC);
  EXPECT_EQ(record(0).LEN, 0);
  EXPECT_EQ(record(0).NPARAMS, 1);
  EXPECT_EQ(record(0).labelname, "__call_MAIN");
  EXPECT_EQ(record(1).CMD, C_RET);
  EXPECT_EQ(record(1).LEN, 2);
  EXPECT_EQ(word(1, 1), 0u);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(c.ERRCNT, 0);
}

// Parameters become locals numbered down from the last: B gets 1 and A gets 2, and NPARAMS counts
// the name too, giving 3. RETURN A writes 2 in word 1, against 0 in a procedure with no
// parameters, puts A in word 2 with PARA bit 1, and clears the locals.
TEST_F(ProceduresTest, ParametersAndReturnValue) {
  run(PROCEDURE, "P A B");
  ASSERT_EQ(c.localvariables.count, 2);
  EXPECT_EQ(c.localvariables.entries[1].symvalue, 2);  // A
  EXPECT_EQ(c.localvariables.entries[2].symvalue, 1);  // B
  EXPECT_EQ(record(0).NPARAMS, 3);
  variables = {{"A", E_STACK + 2}};
  run(RETURN, "A");
  const commandrecord& r = record(1);
  EXPECT_EQ(r.CMD, C_RETV);
  EXPECT_EQ(r.LEN, 3);
  EXPECT_EQ(word(1, 1), 2u);
  EXPECT_EQ(word(1, 2), static_cast<uint32_t>(E_STACK + 2));
  EXPECT_EQ(r.PARA, 2);
  EXPECT_EQ(c.localvariables.count, 0);
  EXPECT_EQ(c.Nextlocalvariables, 0);
  EXPECT_EQ(c.ERRCNT, 0);
}

// The refused RETURN keeps no record, yet it moves st from 1 to 2 and leaves A as a local. The
// procedure therefore stays open, and the next PROCEDURE is reported as nested.
TEST_F(ProceduresTest, ReturnWithThreeFieldsKeepsTheProcedureOpen) {
  run(PROCEDURE, "P A");
  run(RETURN, "1 2 3", 7);
  EXPECT_EQ(output(),
            "ERROR: Unexpected number of parameters Expected 0 Got 3\n"
            "Line 7 : RETURN 1 2 3\n");
  EXPECT_EQ(c.NCMDS, 1);
  EXPECT_EQ(c.st, 2);
  EXPECT_EQ(c.localvariables.count, 1);
  run(PROCEDURE, "Q", 8);
  EXPECT_EQ(output(),
            "ERROR: Command not allowed inside a procedure\n"
            "Line 8 : PROCEDURE Q\n");
  EXPECT_EQ(c.ERRCNT, 2);
}

// RETURN reports once per kind of open block, in the order loop, if, case, so Nifid 2 gives a
// single message. It still keeps its record and closes the procedure, but the counters keep their
// values.
TEST_F(ProceduresTest, ReturnReportsEveryOpenBlockAndLeavesTheStacks) {
  c.st = 2;
  c.Nloopid = 1;
  c.Nifid = 2;
  c.Ncaseid = 1;
  run(RETURN, "", 4);
  EXPECT_EQ(output(),
            "ERROR: Mismatching number of loop/endloops\nLine 4 : RETURN\n"
            "ERROR: Mismatching number of if/endifs\nLine 4 : RETURN\n"
            "ERROR: Mismatching number of case/endcases\nLine 4 : RETURN\n");
  EXPECT_EQ(c.ERRCNT, 3);
  EXPECT_EQ(c.NCMDS, 1);
  EXPECT_EQ(c.Nloopid, 1);
  EXPECT_EQ(c.Nifid, 2);
  EXPECT_EQ(c.st, 0);
}

// Outside a procedure, RETURN reports its place but still keeps a record.
TEST_F(ProceduresTest, ReturnOutsideAProcedureStillMakesItsRecord) {
  run(RETURN);
  EXPECT_EQ(output(), "ERROR: Command not allowed outside a procedure\nLine 1 : RETURN\n");
  EXPECT_EQ(c.NCMDS, 1);
  EXPECT_EQ(c.st, 0);
}

// Each PROCEDURE sets st to 1, so st goes back to 0 between runs to keep the next one from being
// reported as nested. A refused PROCEDURE still sets st to 1, keeps no record and leaves procname
// as P.
TEST_F(ProceduresTest, ProcedureFieldCounts) {
  // Name and seven parameters pass; eight parameters, or no name, do not.
  run(PROCEDURE, "P A B C D E F G");
  EXPECT_EQ(c.NCMDS, 1);
  EXPECT_EQ(record(0).NPARAMS, 8);
  c.st = 0;
  run(PROCEDURE, "Q A B C D E F G H");
  EXPECT_EQ(c.st, 1);
  EXPECT_EQ(c.procname, "P");
  c.st = 0;
  run(PROCEDURE);
  EXPECT_EQ(c.st, 1);
  EXPECT_EQ(c.NCMDS, 1);
  EXPECT_EQ(output(),
            "ERROR: Unexpected number of parameters Expected 9 Got 9\n"
            "Line 1 : PROCEDURE Q A B C D E F G H\n"
            "ERROR: Unexpected number of parameters Expected 1 Got 0\n"
            "Line 1 : PROCEDURE\n");
}

// A bare CALL keeps two words with a fix-up in word 1 to the callee's __call_ label. With
// arguments, word 2 holds their count and the values follow from word 3, so X in word 4 sets PARA
// bit 3.
TEST_F(ProceduresTest, CallForms) {
  c.st = 2;
  run(CALL, "MAIN");
  EXPECT_EQ(record(0).CMD, C_CALL);
  EXPECT_EQ(record(0).LEN, 2);
  EXPECT_EQ(record(0).NPARAMS, 1);
  EXPECT_EQ(record(0).FIXUP, 1);
  EXPECT_EQ(record(0).fixupname, "__call_MAIN");

  variables = {{"X", E_ADDR + 3}};
  run(CALL, "P 5 X");
  const commandrecord& r = record(1);
  EXPECT_EQ(r.CMD, C_CALLP);
  EXPECT_EQ(r.LEN, 5);
  EXPECT_EQ(r.NPARAMS, 3);
  EXPECT_EQ(r.fixupname, "__call_P");
  EXPECT_EQ(word(1, 2), 2u);
  EXPECT_EQ(word(1, 3), 5u);
  EXPECT_EQ(word(1, 4), static_cast<uint32_t>(E_ADDR + 3));
  EXPECT_EQ(r.PARA, 1 << 3);
  EXPECT_EQ(output(), "");
}

// A CALL outside a procedure is reported yet kept, and it leaves st at 2, as in a body.
TEST_F(ProceduresTest, CallOutsideAProcedure) {
  run(CALL, "P");
  EXPECT_EQ(output(), "ERROR: Command not allowed outside a procedure\nLine 1 : CALL P\n");
  EXPECT_EQ(c.NCMDS, 1);
  EXPECT_EQ(c.st, 2);
}

// Label names join procname and the label, so L in A and L in B stay apart.
TEST_F(ProceduresTest, LabelsBelongToTheirProcedure) {
  run(PROCEDURE, "A");
  run(LABEL, "L");
  EXPECT_EQ(c.st, 1);  // LABEL leaves INT possible
  run(RETURN);
  run(PROCEDURE, "B");
  run(LABEL, "L");
  run(JUMP, "L");
  variables = {{"X", E_STACK + 1}};
  run(JUMPNZ, "L X");
  // The records are 0 PROCEDURE A, 1 LABEL, 2 RETURN, 3 PROCEDURE B, 4 LABEL, 5 JUMP and 6 JUMPNZ.
  EXPECT_EQ(record(1).labelname, "__label_A_L");
  EXPECT_EQ(record(1).CMD, C_LABEL);
  EXPECT_EQ(record(1).LEN, 0);
  EXPECT_EQ(record(4).labelname, "__label_B_L");
  EXPECT_EQ(record(5).CMD, C_JMP);
  EXPECT_EQ(record(5).LEN, 2);
  EXPECT_EQ(record(5).FIXUP, 1);
  EXPECT_EQ(record(5).fixupname, "__label_B_L");
  EXPECT_EQ(record(6).CMD, C_JMPNZ);
  EXPECT_EQ(record(6).LEN, 3);
  EXPECT_EQ(word(6, 2), static_cast<uint32_t>(E_STACK + 1));
  EXPECT_EQ(record(6).PARA, 2);
  EXPECT_EQ(output(), "");
}

// Place is checked before count. LABEL L outside a procedure is reported but kept, with an empty
// procname in its label. LABEL L M and JUMPZ L get both reports and keep nothing.
TEST_F(ProceduresTest, LabelAndJumpCountsAndPlace) {
  run(LABEL, "L", 3);
  EXPECT_EQ(c.st, 0);
  EXPECT_EQ(c.NCMDS, 1);
  EXPECT_EQ(record(0).labelname, "__label__L");
  run(LABEL, "L M", 4);
  run(JUMPZ, "L", 5);
  EXPECT_EQ(c.NCMDS, 1);
  EXPECT_EQ(output(),
            "ERROR: Command not allowed outside a procedure\nLine 3 : LABEL L\n"
            "ERROR: Command not allowed outside a procedure\nLine 4 : LABEL L M\n"
            "ERROR: Unexpected number of parameters Expected 1 Got 2\nLine 4 : LABEL L M\n"
            "ERROR: Command not allowed outside a procedure\nLine 5 : JUMPZ L\n"
            "ERROR: Unexpected number of parameters Expected 2 Got 1\nLine 5 : JUMPZ L\n");
}

// The call label is 7 + 100 = 107 characters and the label 8 + 100 + 1 + 90 = 199, with nothing
// cut.
TEST_F(ProceduresTest, LongNamesAreKeptWhole) {
  const std::string name(100, 'N');
  run(PROCEDURE, name);
  EXPECT_EQ(record(0).labelname, "__call_" + name);
  EXPECT_EQ(c.procname, name);
  c.st = 2;
  run(CALL, name);
  EXPECT_EQ(record(1).fixupname, "__call_" + name);
  const std::string label(90, 'L');
  run(LABEL, label);
  EXPECT_EQ(record(2).labelname, "__label_" + name + "_" + label);
  run(JUMP, label);
  EXPECT_EQ(record(3).fixupname, "__label_" + name + "_" + label);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(c.ERRCNT, 0);
}

}  // namespace
