// Reading script files: joining at the end of a file, long lines and the
// blocks they are read in, long paths, and a read that fails part way.
#include "reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "compiler_fixture.h"
#include "scratch.h"
#include "symbols.h"

namespace {

namespace fs = std::filesystem;

struct ReaderTest : CompilerFixture, ::testing::Test {
  std::string write(const std::string& name, const std::string& content) {
    return dir_.write(name, content);
  }

  Scratch dir_;
};

TEST_F(ReaderTest, AStatementStillJoiningAtTheEndIsDropped) {
  std::string path = write("a.bfm", "A1\nB1\\\n");
  c.debug = 2;
  processfile(c, path);
  EXPECT_EQ(output(), "   Processing " + path +
                                 "\nIP: A1 \nError: Unknown Command A1\nLine 1 : A1 \nIP: B1 \n");
  EXPECT_EQ(c.ERRCNT, 1);
}

TEST_F(ReaderTest, LongLinesAreJoinedWhole) {
  const std::string values = " 1" + std::string(2000, '0');
  std::string path = write("a.bfm", "WRITE W" + values + " \\\n" + std::string(1500, ' ') + "2 3\n");
  processfile(c, path);
  EXPECT_EQ(output(), "   Processing " + path +
                                 "\nERROR: Command not allowed outside a procedure\nLine 2 : WRITE W" +
                                 values + "   " + std::string(1500, ' ') + "2 3 \n");
  ASSERT_EQ(c.NCMDS, 1);
  EXPECT_EQ(c.commands[0].cmdtext, "WRITE W" + values + "   " + std::string(1500, ' ') + "2 3 ");
  EXPECT_EQ(c.commands[0].LEN, 4);
}

TEST_F(ReaderTest, LinesAroundAndBeyondTheReadBlock) {
  // Lines longer than the reader takes from the file at once, a CR, a NUL
  // and a last line without its LF.
  std::string text = "CONSTANT A" + std::string(40000, ' ') + "1\n";
  text += "CONSTANT B 2\r\n";
  text += std::string("CONSTANT C 3") + '\0' + "4 5\n";
  text += std::string(16384 - text.size() % 16384, ' ') + "\n";
  text += std::string(16383, ' ') + "CONSTANT D 4";
  std::string path = write("a.bfm", text);
  processfile(c, path);
  EXPECT_EQ(output(), "   Processing " + path + "\n");
  EXPECT_EQ(c.lineno, 5);
  const char* names[] = {"A", "B", "C", "D"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(getglobalconstant(c, names[k]), k + 1) << names[k];
}

TEST_F(ReaderTest, LongPathsAreTried) {
  // A name of 204 characters, reached as written and through an include
  // directory of 200 characters; a missing one is reported by its path.
  const std::string longdir(200, 'd');
  fs::create_directories(dir_.path() / longdir);
  const std::string name = std::string(200, 'p') + ".bfm";
  const std::string direct = write(name, "D1\n");
  const std::string searched = write(longdir + "/" + name, "S1\n");
  fs::remove(dir_.path() / name);
  std::string path = write("a.bfm", "INCLUDE \"" + name + "\"\nINCLUDE \"" + direct + "\"\n");
  c.includepath = (dir_.path() / longdir).string();
  processfile(c, path);
  EXPECT_EQ(output(),
            "   Processing " + path + "\n" + "   Processing " + c.includepath + "/" + name +
                "\nError: Unknown Command S1\nLine 1 : S1 \n" + "ERROR: No Input BFM File " +
                c.includepath + "/" + direct + "\n");
  EXPECT_EQ(searched, c.includepath + "/" + name);
  EXPECT_EQ(c.NFilenames, 2);
  EXPECT_EQ(c.ERRCNT, 2);
}

TEST_F(ReaderTest, AReadThatFailsPartWayIsReported) {
#ifdef __GLIBC__
  // The statement still being joined, and the line cut short, are dropped;
  // the statement before them stays compiled.
  std::FILE* f = failingread("PRINT \"a\"\nPRINT \"b\" \\\nPRI");
  ASSERT_NE(f, nullptr);
  readscript(c, f, "s.bfm");
  std::fclose(f);
  EXPECT_EQ(output(), "   Processing s.bfm\nERROR: Cannot read BFM file s.bfm\n");
  EXPECT_EQ(c.ERRCNT, 1);
  ASSERT_EQ(c.NCMDS, 1);
  EXPECT_EQ(c.commands[0].cmdtext, "PRINT \"a\" ");
  EXPECT_EQ(c.lineno, 2);
  EXPECT_TRUE(c.openfiles.empty());
#else
  GTEST_SKIP() << "needs a stream that fails on demand";
#endif
}

}  // namespace
