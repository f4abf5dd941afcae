// The vector file and the C header, written into a scratch directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <sys/stat.h>

#include "compiler_fixture.h"
#include "output.h"
#include "scratch.h"
#include "symbols.h"

namespace fs = std::filesystem;

namespace {

// `dir` is a scratch directory for the test, and `path()` names a file inside it.
struct OutputTest : CompilerFixture, ::testing::Test {
  Scratch dir;

  std::string path(const char* name) const { return dir.file(name); }
};

// Both constants are set, so the only fault left is the directory at the target. The write fails
// with one counted error, the directory survives, and no temporary file is left behind.
TEST_F(OutputTest, FolderWhereTheVectorFileShouldGo) {
  setglobalconstant(c, "__call_MAIN", 5);
  setglobalconstant(c, "__label_NULL_FILENAMES", 5);
  // A folder standing where the file should go is left alone.
  fs::create_directory(path("folder.vec"));
  writevectors(c, path("folder.vec"));
  EXPECT_EQ(output(), "  Writing Vectors " + path("folder.vec") +
                          "\nERROR: Cannot write vector file " + path("folder.vec") + "\n");
  EXPECT_EQ(c.ERRCNT, 1);
  EXPECT_TRUE(fs::is_directory(path("folder.vec")));
  EXPECT_FALSE(fs::exists(path("folder.vec.tmp")));
}

TEST_F(OutputTest, TemporaryFileReplacesNothing) {
  setglobalconstant(c, "__call_MAIN", 5);
  setglobalconstant(c, "__label_NULL_FILENAMES", 5);
  // `NVECTS` comes out as the fifth line of the vector file (00000005 here, 10012 in the large
  // test below).
  c.NVECTS = 5;
  // A file of the temporary's first name, and a link there pointing at a
  // script, both stay as they are; the next free name takes the text, which
  // then replaces the old vector file.
  writefile(path("t.vec"), "old\n");
  // The lambda yields 0 when the file is absent. A different inode afterwards shows `t.vec` was
  // replaced by a new file rather than rewritten in place.
  const auto inode = [this] {
    struct stat st;
    return ::stat(path("t.vec").c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto before = inode();
  writefile(path("t.vec.tmp"), "mine\n");
  writefile(path("s.bfm"), "NOP\n");
  // The symlink occupies the second temporary name and points at a script. The writer must step
  // past it to `t.vec.tmp2`, which no longer exists afterwards because it was renamed onto
  // `t.vec`.
  fs::create_symlink(path("s.bfm"), path("t.vec.tmp1"));
  c.filenames.push_back(path("s.bfm"));
  c.NFilenames = 1;
  writevectors(c, path("t.vec"));
  EXPECT_EQ(readfile(path("t.vec")), "00160017\n00000005\n00000005\n00000000\n00000005\n");
  EXPECT_EQ(readfile(path("t.vec.tmp")), "mine\n");
  EXPECT_EQ(readfile(path("s.bfm")), "NOP\n");
  EXPECT_TRUE(fs::is_symlink(path("t.vec.tmp1")));
  EXPECT_FALSE(fs::exists(path("t.vec.tmp2")));
  EXPECT_NE(inode(), before);
  EXPECT_EQ(c.ERRCNT, 0);
}

// Each output against the scripts read and against the other output, by
// the file on disk rather than the spelling.
TEST_F(OutputTest, OutputsThatNameAnInput) {
  writefile(path("a.bfm"), "PROCEDURE MAIN\n");
  fs::create_directory(path("inc"));
  writefile(path("inc/SUB.BFM"), "NOP\n");
  writefile(path("old.vec"), "old\n");
  // The hard and soft links name the same file as `a.bfm` by another spelling, so a clash must be
  // found by file identity.
  fs::create_hard_link(path("a.bfm"), path("hard.bfm"));
  fs::create_symlink(path("a.bfm"), path("soft.bfm"));
  struct Case {
    std::string out;
    std::string chead;  // empty: no C header asked for
    std::string console;
  };
  const std::string a = path("a.bfm");
  // The "/./" spelling is the one the error message quotes for this script.
  const std::string sub = path("inc") + "/./SUB.BFM";
  const Case cases[] = {
      {a, "", "ERROR: Vector file " + a + " is the script file " + a + "\n"},
      {path("hard.bfm"), "", "ERROR: Vector file " + path("hard.bfm") + " is the script file " + a + "\n"},
      {path("soft.bfm"), "", "ERROR: Vector file " + path("soft.bfm") + " is the script file " + a + "\n"},
      {path("inc/SUB.BFM"), "",
       "ERROR: Vector file " + path("inc/SUB.BFM") + " is the script file " + sub + "\n"},
      {path("b.vec"), path("inc/../a.bfm"),
       "ERROR: C header file " + path("inc/../a.bfm") + " is the script file " + a + "\n"},
      {path("old.vec"), path("old.vec"),
       "ERROR: C header file " + path("old.vec") + " is the vector file " + path("old.vec") + "\n"},
      {a, path("soft.bfm"),
       "ERROR: Vector file " + a + " is the script file " + a + "\n" + "ERROR: C header file " +
           path("soft.bfm") + " is the script file " + a + "\n"},
      {path("old.vec"), path("b.h"), ""},
      {path("b.vec"), path("b.vec.h"), ""},
  };
  // Each case starts from no errors and the same two script names.
  for (const Case& k : cases) {
    c.ERRCNT = 0;
    c.filenames = {a, sub};
    c.NFilenames = 2;
    c.filename_out = k.out;
    // With no header asked for, the header name equals the vector file, yet no clash is expected.
    // So the header is checked only when `print_cheader` is set.
    c.print_cheader = k.chead.empty() ? 0 : 1;
    c.filename_chead = k.chead.empty() ? k.out : k.chead;
    int clear = checkoutputs(c);
    EXPECT_EQ(output(), k.console) << k.out << " " << k.chead;
    // Each message line is one counted error; the last case with both outputs wrong gives 2.
    EXPECT_EQ(c.ERRCNT, k.console.empty() ? 0 : static_cast<int>(std::count(
                                                      k.console.begin(), k.console.end(), '\n')));
    // `checkoutputs` returns 1 when no output clashes with an input or with the other output, and
    // 0 otherwise.
    EXPECT_EQ(clear, k.console.empty() ? 1 : 0) << k.out << " " << k.chead;
  }
}

TEST(VectorLine, EightLowerCaseDigitsAndALineEnd) {
  const struct {
    uint32_t word;
    const char* line;
  } cases[] = {
      {0, "00000000\n"},          {10, "0000000a\n"},         {0x00160017, "00160017\n"},
      {0x0123abcd, "0123abcd\n"}, {0x80000000, "80000000\n"}, {0xfedcba98, "fedcba98\n"},
      {0xffffffff, "ffffffff\n"},
  };
  for (const auto& k : cases) {
    // The buffer has one byte beyond `VECTORLINE`. A `'-'` still there after `putword` shows it
    // wrote exactly one line and nothing past it.
    std::string line(VECTORLINE + 1, '-');
    putword(&line[0], k.word);
    EXPECT_EQ(line, std::string(k.line) + "-") << k.word;
  }
}

TEST_F(OutputTest, ALargeVectorFileIsWrittenWhole) {
  // Far more words than the writer holds at a time, none alike.
  const int len = 10007;
  std::vector<int32_t> words;
  std::string expected = "00160017\n00000005\n00000000\n00000000\n";
  char line[16];
  std::snprintf(line, sizeof line, "%08x\n", static_cast<unsigned>(5 + len));
  expected += line;
  uint32_t checksum = 0;
  for (int w = 0; w < len; ++w) {
    // Multiplying by an odd constant is a bijection modulo 2^32. So words for w + 1 = 1..10007 are
    // all distinct.
    uint32_t word = 0x9e3779b9u * static_cast<uint32_t>(w + 1);
    words.push_back(static_cast<int32_t>(word));
    // The expected checksum adds only the record's words, wrapping at 32 bits.
    checksum += word;
    std::snprintf(line, sizeof line, "%08x\n", static_cast<unsigned>(word));
    expected += line;
  }
  keep(Hand(0, 0).words(words));
  setglobalconstant(c, "__call_MAIN", 5);
  c.NVECTS = 5 + len;
  writevectors(c, path("t.vec"));
  EXPECT_EQ(readfile(path("t.vec")), expected);
  std::snprintf(line, sizeof line, "%08x", static_cast<unsigned>(checksum));
  EXPECT_EQ(output(), "  Writing Vectors " + path("t.vec") + "\n   Commands Generated 1\n" +
                          "   Vectors Generated 10012\n   Vector CheckSum " + line + "\n");
}

// Names receive 5, 6, 7, … in order, so `__cal` gets 0x0a. Only names starting with "__cal" or
// "__label" reach the header: `__ca`, `__labe` and `__looplabel0` do not.
TEST_F(OutputTest, CHeaderSelectsProcedureAndLabelNames) {
  const char* names[] = {"__call_MAIN", "CONST", "__looplabel0", "__call_SUB", "__label_SUB_L",
                         "__cal",       "__ca",  "__labe",       "TAB",        "__label_NULL_FILENAMES"};
  int value = 5;
  for (const char* name : names) setglobalconstant(c, name, value++);
  setglobalconstant(c, "__callneg", -1);
  writecheader(c, path("t.h"));
  EXPECT_EQ(readfile(path("t.h")),
            "#define __call_MAIN 0x00000005\n"
            "#define __call_SUB 0x00000008\n"
            "#define __label_SUB_L 0x00000009\n"
            "#define __cal 0x0000000a\n"
            "#define __label_NULL_FILENAMES 0x0000000e\n"
            "#define __callneg 0xffffffff\n");
  EXPECT_EQ(output(), "  Writing C Header File " + path("t.h") + "\n");

  // A file in a directory that does not exist cannot be opened. This adds one error, making the
  // count 1.
  writecheader(c, path("missing/t.h"));
  EXPECT_EQ(output(), "  Writing C Header File " + path("missing/t.h") +
                          "\nERROR: Cannot write C header file " + path("missing/t.h") + "\n");
  EXPECT_EQ(c.ERRCNT, 1);
}

}  // namespace
