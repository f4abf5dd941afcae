// The file-name records appended after reading and the line-field split.
#include <gtest/gtest.h>

#include "compiler_fixture.h"
#include "filenames.h"

namespace {

// The fixture and the test base are joined, so tests reach the compiler as c and the record(),
// word(), statement() and output() helpers without a prefix.
struct FilenamesTest : CompilerFixture, ::testing::Test {};

// Two or more files take a power-of-two share of the line field: 2-3 files get 32768 lines each,
// 4-7 get 16384, and so on down to 1024 at 64 files; none or one file keeps the whole 65536 and a
// filemult of 0.
TEST_F(FilenamesTest, SplitByNumberOfFiles) {
  const struct {
    int files, filemult, maxlineno;
  } rows[] = {
      {0, 0, 65536},     {1, 0, 65536},     {2, 32768, 32768}, {3, 32768, 32768},
      {4, 16384, 16384}, {7, 16384, 16384}, {8, 8192, 8192},   {15, 8192, 8192},
      {16, 4096, 4096},  {31, 4096, 4096},  {32, 2048, 2048},  {63, 2048, 2048},
      {64, 1024, 1024},  {80, 1024, 1024},
  };
  for (const auto& row : rows) {
    CompilerFixture f;
    for (int i = 0; i < row.files; ++i) storefilename(f.c, "f" + std::to_string(i));
    insertfilenames(f.c);
    EXPECT_EQ(f.c.filemult, row.filemult) << row.files << " files";
    EXPECT_EQ(f.c.maxlineno, row.maxlineno) << row.files << " files";
    // One label record comes first, then one record per stored name.
    EXPECT_EQ(f.c.NCMDS, row.files + 1);
  }
}

TEST_F(FilenamesTest, LabelAndRecords) {
  statement("CONSTANT A 1", 12);  // the last statement emitted nothing
  storefilename(c, "test.bfm");   // 8 characters
  storefilename(c, "inc/a.bfm");  // 9 characters
  insertfilenames(c);
  EXPECT_EQ(c.st, 2);
  EXPECT_EQ(c.procname, "NULL");
  ASSERT_EQ(c.NCMDS, 3);
  // The label takes the slot the last statement left.
  EXPECT_EQ(record(0).labelname, "__label_NULL_FILENAMES");
  EXPECT_EQ(record(0).CMD, C_LABEL);
  EXPECT_EQ(record(0).LEN, 0);
  EXPECT_EQ(record(0).cmdtext, "CONSTANT A 1");
  EXPECT_EQ(record(0).SRCLINE, 12);

  EXPECT_EQ(record(1).CMD, C_FILEN);
  EXPECT_EQ(record(1).LEN, 4);
  // The name's length sits in the upper 16 bits of the first word after the header, and the text
  // is packed four characters to a word.
  EXPECT_EQ(word(1, 1), 0x00080000u);
  EXPECT_EQ(word(1, 2), 0x74657374u);  // test
  EXPECT_EQ(word(1, 3), 0x2e62666du);  // .bfm
  EXPECT_EQ(record(1).SRCLINE, 0);
  EXPECT_EQ(record(1).cmdtext, "");

  // Nine characters need three text words, so the last word holds one character and zero padding.
  EXPECT_EQ(record(2).LEN, 5);
  EXPECT_EQ(word(2, 1), 0x00090000u);
  EXPECT_EQ(word(2, 4), 0x6d000000u);
  EXPECT_EQ(output(), "");
}

TEST_F(FilenamesTest, LongPathsAreStoredWhole) {
  const std::string path = std::string(296, 'd') + "/a.b";  // 300 characters
  storefilename(c, path);
  insertfilenames(c);
  ASSERT_EQ(c.NCMDS, 2);
  // 300 characters fill 75 words; there are no more than two words ahead of the text.
  EXPECT_EQ(record(1).LEN, 2 + 75);
  EXPECT_EQ(word(1, 1), 300u << 16);
  EXPECT_EQ(word(1, 2), 0x64646464u);
  EXPECT_EQ(word(1, 76), 0x2f612e62u);  // /a.b
  EXPECT_EQ(output(), "");
  EXPECT_EQ(c.ERRCNT, 0);
}

TEST_F(FilenamesTest, DebugLinesAndPercentWarning) {
  c.debug = 2;
  c.ipline = "RETURN";
  c.lineno = 9;
  // The % in the name is checked as a format against no parameters, giving a warning charged to
  // the current line.
  storefilename(c, "a%b.bfm");
  insertfilenames(c);
  EXPECT_EQ(output(),
            "  Adding 1 Filenames\n"
            "WARNING: No of % signs does not match supplied parameters\n"
            "Line 9 : RETURN\n"
            "   filemult 0 maxline 65536\n");
  EXPECT_EQ(c.WARNCNT, 1);
  EXPECT_EQ(c.ERRCNT, 0);
}

TEST_F(FilenamesTest, LineField) {
  // The file index times filemult, plus the line while it is below
  // maxlineno; a line at or beyond it is dropped, not cut. Each split keeps
  // the line maxlineno-1 and drops the line maxlineno.
  const struct {
    int filemult, maxlineno, file, line;
    uint32_t field;
  } rows[] = {
      {0, 65536, 0, 10, 10},           {0, 65536, 0, 65535, 65535},   {0, 65536, 0, 65536, 0},
      {0, 65536, 0, 70000, 0},         {32768, 32768, 1, 20, 32788},  {32768, 32768, 2, 20, 65556},
      {32768, 32768, 1, 32767, 65535}, {32768, 32768, 1, 32768, 32768},
      {1024, 1024, 63, 1023, 65535},   {1024, 1024, 63, 1024, 64512}, {1024, 1024, 0, 1023, 1023},
      {1024, 1024, 0, 1024, 0},
  };
  for (const auto& row : rows) {
    c.filemult = row.filemult;
    c.maxlineno = row.maxlineno;
    commandrecord r;
    r.SRCFILE = row.file;
    r.SRCLINE = row.line;
    EXPECT_EQ(linefield(c, r), row.field) << "file " << row.file << " line " << row.line;
  }
}

}  // namespace
