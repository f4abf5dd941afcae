// Plain commands: words straight from the fields, count words, defaults,
// the SETUP kinds and the variable checks of IOREAD and EXTREAD.
#include "compiler_fixture.h"

namespace {

constexpr int32_t G1 = 0x2001;  // a global variable's reference
constexpr int32_t L1 = 0x4001;  // a local variable's reference
const std::string OUTSIDE = "ERROR: Command not allowed outside a procedure\n";
// This message has no trailing newline, unlike the others here, and is compared exactly that way.
const std::string WORD9 = "ERROR: Only first 8 parameters can refer to a variable ";

const KeywordRow& CMPRANGE = row("CMPRANGE");
const KeywordRow& QUIT = row("QUIT");
const KeywordRow& COMPARE = row("COMPARE");
const KeywordRow& FLUSH = row("FLUSH");
const KeywordRow& RESET = row("RESET");
const KeywordRow& ERROR = row("ERROR");
const KeywordRow& EXTWRITE = row("EXTWRITE");
const KeywordRow& ECHO = row("ECHO");
const KeywordRow& IOREAD = row("IOREAD");
const KeywordRow& EXTREAD = row("EXTREAD");
const KeywordRow& EXTCHECK = row("EXTCHECK");
const KeywordRow& SETUP = row("SETUP");

// The keywords that take exactly their count of fields, with the code and
// the count each must have. IOREAD and EXTREAD, which also test a field,
// are in ReadsIntoVariablesOnly.
const Fixed fixedcount[] = {
    {"NOP", C_NOP, 0},          {"WAIT", C_WAIT, 1},        {"CMPRANGE", C_CMPR, 3},
    {"MEMTEST2", C_MEMT2, 6},   {"MEMTEST", C_MEMT, 6},     {"WAITFIQ", C_FIQ, 0},
    {"WAITIRQ", C_IRQ, 0},      {"WAITINT", C_INTREQ, 1},   {"PUSHCONIF", C_CONPU, 1},
    {"EXTCHECK", C_EXTRC, 2},   {"EXTMASK", C_EXTMSK, 3},   {"EXTWAIT", C_EXTWT, 0},
    {"HRESP", C_HRESP, 1},      {"IOWRITE", C_IOWR, 1},     {"IOCHECK", C_IOCHK, 1},
    {"IOMASK", C_IOMSK, 2},     {"IOSETBIT", C_IOSET, 1},   {"IOCLRBIT", C_IOCLR, 1},
    {"VERSION", C_VERS, 0},     {"QUIT", C_QUIT, 0},        {"MODE", C_MODE, 1},
    {"STOP", C_STOP, 1},        {"TIMEOUT", C_TOUT, 1},     {"DEBUG", C_DEBUG, 1},
    {"PROT", C_PROT, 1},        {"LOCK", C_LOCK, 1},        {"BURST", C_BURST, 1},
    {"STARTTIMER", C_STTIM, 0}, {"CHECKTIMER", C_CKTIM, 2}, {"CHECKTIME", C_CHKT, 2},
    {"SETFAIL", C_SFAIL, 0},    {"SETRAND", C_RAND, 1},     {"DRIVEX", C_DRVX, 1},
    {"LOGSTART", C_LOGS, 1},    {"LOGSTOP", C_LOGE, 0},     {"STOPCLK", C_CLKS, 1},
    {"WAITUS", C_WAITUS, 1},    {"WAITNS", C_WAITNS, 1},
};

// Each keyword's words are simply its fields 1 to count, with a length of count plus one and mask
// 0. The short case is skipped for keywords that take no field. The over case starts with a
// variable, showing that the count is tested before any field is read.
TEST(PlainCommands, FixedCounts) {
  std::vector<Statement> rows = {
      Statement("CMPRANGE with a variable in word 2", CMPRANGE, "1 V 3")
          .var("V", G1)
          .record(C_CMPR, 4, 2, {1, G1, 3}),
      Statement("outside a procedure: reported, kept", QUIT)
          .st(0)
          .record(C_QUIT, 1, 0, {})
          .reports({OUTSIDE}),
  };
  for (const Fixed& k : fixedcount) {
    const std::string name = k.keyword;
    std::vector<int32_t> words;
    for (int w = 1; w <= k.count; ++w) words.push_back(w);
    rows.push_back(Statement(name + " with its count", row(k.keyword), numbers(1, k.count))
                       .record(k.code, k.count + 1, 0, words));
    if (k.count > 0) {
      rows.push_back(Statement(name + " one field short", row(k.keyword), numbers(1, k.count - 1))
                         .refused()
                         .reports({got(COUNT, k.count, k.count - 1)}));
    }
    // A variable first: only the count is reported, no rule on field 1.
    rows.push_back(Statement(name + " one field over", row(k.keyword), "V " + numbers(2, k.count + 1))
                       .var("V", G1)
                       .refused()
                       .reports({got(COUNT, k.count, k.count + 1)}));
  }
  checkrows(rows);
}

// COMPARE fills missing fields: with two fields the third becomes -1, and with one the rest become
// 0. ERROR takes at most two fields and fills missing ones with 0, not -1. FLUSH and RESET take
// one field, which defaults to 0.
TEST(PlainCommands, UpToTheirCount) {
  checkrows({
      Statement("COMPARE with two fields masks every bit", COMPARE, "1 2").record(C_CMP, 4, 0, {1, 2, -1}),
      Statement("COMPARE with one field", COMPARE, "1").record(C_CMP, 4, 0, {1, 0, 0}),
      Statement("COMPARE with three fields", COMPARE, "1 2 3").record(C_CMP, 4, 0, {1, 2, 3}),
      Statement("COMPARE with four fields", COMPARE, "1 2 3 4").refused().reports({got(COUNT, 3, 4)}),
      // COMPARE, FLUSH, ERROR and RESET share one handler, and its procedure check.
      Statement("COMPARE outside a procedure: reported, kept", COMPARE, "1 2 3")
          .st(0)
          .record(C_CMP, 4, 0, {1, 2, 3})
          .reports({OUTSIDE}),
      Statement("FLUSH with a variable", FLUSH, "V").var("V", G1).record(C_FLUSH, 2, 1, {G1}),
      Statement("FLUSH with no field", FLUSH).record(C_FLUSH, 2, 0, {0}),
      Statement("FLUSH with two fields", FLUSH, "1 2").refused().reports({got(COUNT, 1, 2)}),
      Statement("ERROR with two fields is no COMPARE", ERROR, "1 2").record(C_ERROR, 3, 0, {1, 2}),
      Statement("ERROR with one field", ERROR, "1").record(C_ERROR, 3, 0, {1, 0}),
      Statement("ERROR with three fields", ERROR, "1 2 3").refused().reports({got(COUNT, 2, 3)}),
      Statement("RESET with a variable", RESET, "V").var("V", G1).record(C_RESET, 2, 1, {G1}),
      Statement("RESET with no field", RESET).record(C_RESET, 2, 0, {0}),
      Statement("RESET with two fields", RESET, "1 2").refused().reports({got(COUNT, 1, 2)}),
  });
}

// Two fields give the plain C_EXTW record. Three or more give C_EXTWM with a count word of fields
// minus one: three fields give 2, and seven give 6. Mask 0xFE marks the seven variables in words 2
// to 8, so an eighth field lands in word 9 as 0 with a report.
TEST(PlainCommands, ExtwriteForms) {
  checkrows({
      Statement("two fields", EXTWRITE, "0x40 V").var("V", G1).record(C_EXTW, 3, 2, {0x40, G1}),
      Statement("three fields are counted", EXTWRITE, "7 8 9").record(C_EXTWM, 5, 0, {2, 7, 8, 9}),
      Statement("fields 1 to 7 may be variables", EXTWRITE, "A B C D E F G")
          .var("A", L1)
          .var("B", L1 + 1)
          .var("C", L1 + 2)
          .var("D", L1 + 3)
          .var("E", L1 + 4)
          .var("F", L1 + 5)
          .var("G", L1 + 6)
          .record(C_EXTWM, 9, 0xFE, {6, L1, L1 + 1, L1 + 2, L1 + 3, L1 + 4, L1 + 5, L1 + 6}),
      Statement("field 8 lands in word 9", EXTWRITE, "1 2 3 4 5 6 7 V")
          .var("V", G1)
          .record(C_EXTWM, 10, 0, {7, 1, 2, 3, 4, 5, 6, 7, 0})
          .reports({WORD9}),
      Statement("one field", EXTWRITE, "1")
          .refused()
          .reports({"ERROR: Unexpected number of parameters Expected >=2 Got 1\n"}),
  });
}

// ECHO's first word is the number of fields, from one up to eight. With eight fields the last
// falls in word 9, so its variable is dropped to 0 and reported.
TEST(PlainCommands, EchoCounts) {
  checkrows({
      Statement("one field", ECHO, "5").record(C_ECHO, 3, 0, {1, 5}),
      // Word 8 is the last that can hold a variable, with the top mask bit.
      Statement("seven variables", ECHO, "V V V V V V V")
          .var("V", L1)
          .record(C_ECHO, 9, 0xFE, {7, L1, L1, L1, L1, L1, L1, L1}),
      Statement("eight fields, a variable bound for word 9", ECHO, "1 2 3 4 5 6 7 V")
          .var("V", G1)
          .record(C_ECHO, 10, 0, {8, 1, 2, 3, 4, 5, 6, 7, 0})
          .reports({WORD9}),
      Statement("no field", ECHO).refused().reports({got(COUNT, 8, 0)}),
      Statement("nine fields", ECHO, numbers(1, 9)).refused().reports({got(COUNT, 8, 9)}),
  });
}

// IOREAD needs a variable in its only field and EXTREAD in its second. A constant there is
// reported but the record is kept. Too few fields bring both the count message and the variable
// rule, while too many bring only the count message.
TEST(PlainCommands, ReadsIntoVariablesOnly) {
  const std::string IORD = "ERROR: IORD command 1st parameter must be variable variable\n";
  const std::string EXTRD = "ERROR: EXTRD command 2nd parameter must be variable variable\n";
  checkrows({
      Statement("IOREAD into a variable", IOREAD, "V").var("V", G1).record(C_IORD, 2, 1, {G1}),
      Statement("IOREAD into a constant keeps its record", IOREAD, "3")
          .record(C_IORD, 2, 0, {3})
          .reports({IORD}),
      Statement("IOREAD with no field reports twice", IOREAD).refused().reports({got(COUNT, 1, 0), IORD}),
      Statement("IOREAD with two fields", IOREAD, "V 2").var("V", G1).refused().reports({got(COUNT, 1, 2)}),
      Statement("EXTREAD into a constant", EXTREAD, "1 2").record(C_EXTR, 3, 0, {1, 2}).reports({EXTRD}),
      Statement("EXTREAD into a variable", EXTREAD, "1 V").var("V", G1).record(C_EXTR, 3, 2, {1, G1}),
      Statement("EXTREAD with one field reports twice", EXTREAD, "1").refused().reports({got(COUNT, 2, 1), EXTRD}),
      Statement("EXTREAD with three fields", EXTREAD, "1 V 3").var("V", G1).refused().reports({got(COUNT, 2, 3)}),
      Statement("EXTCHECK is not tested", EXTCHECK, "1 2").record(C_EXTRC, 3, 0, {1, 2}),
  });
}

// The kind is word 1. Kind 1 expects three fields, and kinds 2 and 3 expect two. Other kinds have
// no rule. Missing words are 0, and a count wrong for the kind is reported but the record is kept.
// More than three fields are refused. A variable kind is reported before the count, which the
// order of the last two reports shows.
TEST(PlainCommands, SetupKinds) {
  const std::string INTEGER = "ERROR: setup command must be an integer value \n";
  checkrows({
      Statement("kind 0 has no rule", SETUP, "0 5 6").record(C_SETUP, 4, 0, {0, 5, 6}),
      Statement("kind 1 with three fields", SETUP, "1 2 3").record(C_SETUP, 4, 0, {1, 2, 3}),
      Statement("kind 1 with two fields", SETUP, "1 2")
          .record(C_SETUP, 4, 0, {1, 2, 0})
          .reports({"ERROR: WidthX Unexpected number of parameters Expected 3 Got 2\n"}),
      Statement("kind 2 with two fields", SETUP, "2 5").record(C_SETUP, 4, 0, {2, 5, 0}),
      Statement("kind 2 with one field", SETUP, "2")
          .record(C_SETUP, 4, 0, {2, 0, 0})
          .reports({"ERROR: AutoFlush Unexpected number of parameters Expected 2 Got 1\n"}),
      Statement("kind 2 with three fields", SETUP, "2 5 6")
          .record(C_SETUP, 4, 0, {2, 5, 6})
          .reports({"ERROR: AutoFlush Unexpected number of parameters Expected 2 Got 3\n"}),
      Statement("kind 3 with one field", SETUP, "3")
          .record(C_SETUP, 4, 0, {3, 0, 0})
          .reports({"ERROR: XRATE Unexpected number of parameters Expected 2 Got 1\n"}),
      Statement("kind 3 with two fields", SETUP, "3 1").record(C_SETUP, 4, 0, {3, 1, 0}),
      Statement("kind 3 with three fields", SETUP, "3 1 2")
          .record(C_SETUP, 4, 0, {3, 1, 2})
          .reports({"ERROR: XRATE Unexpected number of parameters Expected 2 Got 3\n"}),
      Statement("kind 4 has no rule", SETUP, "4").record(C_SETUP, 4, 0, {4, 0, 0}),
      Statement("no field at all", SETUP).record(C_SETUP, 4, 0, {0, 0, 0}),
      Statement("four fields", SETUP, "1 2 3 4").refused().reports({got(COUNT, 3, 4)}),
      Statement("a variable kind", SETUP, "V 2")
          .var("V", G1)
          .record(C_SETUP, 4, 1, {G1, 2, 0})
          .reports({INTEGER}),
      Statement("a variable kind and too many fields", SETUP, "V 2 3 4")
          .var("V", G1)
          .refused()
          .reports({INTEGER, got(COUNT, 3, 4)}),
  });
}

}  // namespace
