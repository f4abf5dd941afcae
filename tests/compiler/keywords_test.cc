// The keyword table's lookup: which row a statement's first field selects;
// and the rows that no statement handler compiles (comments, EXITCOMPILER,
// DUMP, INCLUDE), each shown by what it does to a script that is read.
#include "keywords.h"

#include <gtest/gtest.h>

#include "compiler_fixture.h"
#include "reader.h"
#include "scratch.h"

namespace {

TEST(Keywords, TheFirstMatchingRowIsSelected) {
  const struct {
    const char* keyword;
    const char* row;  // nullptr: an unknown command
  } cases[] = {
      // Each directive at the characters it compares, one fewer (then it is
      // a comment) and more.
      {"#ENDIF", "#ENDIF"},       {"#ENDI", "#"},              {"#ENDIFS", "#ENDIF"},
      {"#DEFINE", "#DEFINE"},     {"#DEFIN", "#"},             {"#DEFINED", "#DEFINE"},
      {"#IFNDEF", "#IFNDEF"},     {"#IFNDE", "#"},             {"#IFNDEFS", "#IFNDEF"},
      {"#IFDEF", "#IFDEF"},       {"#IFDE", "#"},              {"#IFDEFS", "#IFDEF"},
      {"#SETPOI", "#SETPOINT"},   {"#SETPO", "#"},             {"#SETPOINTS", "#SETPOINT"},
      {"#", "#"},                 {"#WRITE", "#"},             {"!", "!"},
      {"!!", "!"},                {"READ", "READ"},            {"READS", nullptr},
      {"READSTORE", "READSTORE"}, {"READMULT", "READMULT"},    {"READMULTCHK", "READMULTCHK"},
      {"WRITE", "WRITE"},         {"WRIT", nullptr},           {"WRITES", nullptr},
      {"WAITNS", "WAITNS"},       {"WAIT", "WAIT"},            {"IF", "IF"},
      {"IFNOT", "IFNOT"},         {"INCLUDE", "INCLUDE"},      {"EXITCOMPILER", "EXITCOMPILER"},
      {"DUMP", "DUMP"},           {"CONSTANT", "CONSTANT"},    {"SET", "SET"},
      {"write", nullptr},         {"", nullptr},               {"\x80", nullptr},
  };
  for (const auto& k : cases) {
    int i = firstrow(k.keyword);
    EXPECT_STREQ(i < 0 ? nullptr : keywords[i].keyword, k.row) << "keyword [" << k.keyword << "]";
  }
}

// Only the directives and the two comment rows compare a prefix; a keyword
// that begins with a letter is matched whole, so with one more letter it is
// an unknown command.
TEST(Keywords, KeywordsOfLettersMatchOnlyWhole) {
  for (int i = 0; i < NKEYWORDS; ++i) {
    const std::string keyword = keywords[i].keyword;
    if (keyword[0] < 'A' || keyword[0] > 'Z') continue;
    EXPECT_EQ(firstrow(keyword + "Q"), -1) << "keyword [" << keyword << "Q]";
  }
}

// Scripts read by the reader from a scratch folder.
struct ReaderRows : CompilerFixture, ::testing::Test {
  Scratch dir;
};

TEST_F(ReaderRows, CommentsDoNothing) {
  const std::string path = dir.write("a.bfm", "# WRITE W 1 2 3\n#PRAGMA $FOO\n!NOTE 1 2\n");
  processfile(c, path);
  // The fields of a comment are still read, so its illegal $-name is
  // reported; the comment itself adds nothing.
  EXPECT_EQ(output(),
            "   Processing " + path + "\nERROR: Illegal $ Variable $FOO \nLine 2 : #PRAGMA $FOO \n");
  EXPECT_EQ(c.ERRCNT, 1);
  EXPECT_EQ(c.NCMDS, 0);
  EXPECT_EQ(c.st, 0);
}

TEST_F(ReaderRows, ExitcompilerEndsItsOwnFile) {
  const std::string sub = dir.write("sub.bfm", "S1\nEXITCOMPILER 1 2\nS3\n");
  const std::string path = dir.write("a.bfm", "INCLUDE \"" + sub + "\"\nA2\nEXITCOMPILER\nA4\n");
  processfile(c, path);
  EXPECT_EQ(output(), "   Processing " + path + "\n   Processing " + sub +
                          "\nError: Unknown Command S1\nLine 1 : S1 \n"
                          "Error: Unknown Command A2\nLine 2 : A2 \n");
  EXPECT_EQ(c.ERRCNT, 2);
}

TEST_F(ReaderRows, DumpListsTheLocalsWhateverItsFields) {
  const std::string path = dir.write("a.bfm", "DUMP\nPROCEDURE P X\nINT A B[4]\nDUMP 1 2\nRETURN\nDUMP X\n");
  processfile(c, path);
  EXPECT_EQ(output(), "   Processing " + path +
                          "\n  localvariables 0\n"
                          "  localvariables 3\n X=6\n A=5\n B=4\n"
                          "  localvariables 0\n");
  EXPECT_EQ(c.ERRCNT, 0);
  EXPECT_EQ(c.NCMDS, 3);  // PROCEDURE, INT and RETURN; no DUMP
}

TEST_F(ReaderRows, IncludeReadsOneNamedFile) {
  const std::string sub = dir.write("sub.bfm", "PROCEDURE P\n");
  const std::string path =
      dir.write("a.bfm", "INCLUDE\nINCLUDE \"" + sub + "\" \"" + sub + "\"\nINCLUDE \"" + sub + "\"\n");
  processfile(c, path);
  const std::string refused = "Error: Incorrect parameters - Include command \n";
  EXPECT_EQ(output(), "   Processing " + path + "\n" + refused + "Line 1 : INCLUDE \n" + refused +
                          "Line 2 : INCLUDE \"" + sub + "\" \"" + sub + "\" \n" + "   Processing " + sub +
                          "\n");
  EXPECT_EQ(c.ERRCNT, 2);
  ASSERT_EQ(c.NCMDS, 1);
  EXPECT_EQ(c.commands[0].labelname, "__call_P");
}

}  // namespace
