// The command line, the run's outcome and the keyword dispatch.
#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "harness.h"

namespace {

struct OptionCase {
  std::vector<const char*> args;
  int result;
  const char* in;
  const char* out;
  int debuglevel;
};

TEST(ParseOptions, PrefixesOrderAndEarlyStop) {
  const OptionCase cases[] = {
      {{}, 0, "bcsetup.txt", "test.hex", 0},
      {{"-in", "a.txt", "-out", "b.hex"}, 1, "a.txt", "b.hex", 0},
      {{"-input", "a.txt", "-output", "b.hex"}, 1, "a.txt", "b.hex", 0},
      {{"-txt", "run"}, 1, "run.txt", "run.hex", 0},
      {{"-txtfile", "run", "-out", "x.hex"}, 1, "run.txt", "x.hex", 0},
      {{"-in", "a.txt", "-z", "-out", "b.hex"}, 0, "a.txt", "test.hex", 0},
      {{"a.txt"}, 0, "bcsetup.txt", "test.hex", 0},
      {{"-i", "a.txt"}, 0, "bcsetup.txt", "test.hex", 0},
      {{"-d"}, 0, "bcsetup.txt", "test.hex", 0},
      {{"-debug", "-xdebug"}, 1, "bcsetup.txt", "test.hex", 2},
      {{"-xdebug", "-debug"}, 1, "bcsetup.txt", "test.hex", 1},
      {{"-xdebugx"}, 1, "bcsetup.txt", "test.hex", 2},
      {{"-debugging"}, 1, "bcsetup.txt", "test.hex", 1},
      {{"-in", "-out"}, 1, "-out", "test.hex", 0},
      {{"-hx", "-in", "a.txt"}, 1, "a.txt", "test.hex", 0},
      {{"-debug", "-bad", "-xdebug"}, 0, "bcsetup.txt", "test.hex", 1},
  };
  for (const OptionCase& k : cases) {
    std::vector<const char*> argv = {"tamsvik"};
    argv.insert(argv.end(), k.args.begin(), k.args.end());
    Converter c(Console::capturing());
    std::string label;
    for (const char* a : k.args) label += std::string(a) + " ";
    EXPECT_EQ(parseoptions(c, static_cast<int>(argv.size()), argv.data()), k.result) << label;
    EXPECT_EQ(c.filename_in, k.in) << label;
    EXPECT_EQ(c.filename_out, k.out) << label;
    EXPECT_EQ(c.debuglevel, k.debuglevel) << label;
    EXPECT_FALSE(c.errorprinted) << label;
  }
}

TEST(ParseOptions, NameOptionAsLastArgument) {
  for (const char* option : {"-in", "-out", "-txt", "-outfile"}) {
    Converter c(Console::capturing());
    const char* argv[] = {"tamsvik", "-debug", option};
    EXPECT_EQ(parseoptions(c, 3, argv), 1) << option;
    EXPECT_EQ(c.out.text(), "Error: no file name after " + std::string(option) + "\n");
    EXPECT_TRUE(c.errorprinted);
    EXPECT_EQ(c.filename_in, "bcsetup.txt");
    EXPECT_EQ(c.filename_out, "test.hex");
    EXPECT_EQ(c.debuglevel, 1);
  }
}

TEST(Run, ExitStatus) {
  Scratch dir;
  const std::string in = dir.file("in.txt");
  const std::string out = dir.file("out.hex");
  writefile(in, "MEM 10 1234\n");
  struct StatusCase {
    std::vector<std::string> args;
    int status;
  };
  const StatusCase cases[] = {
      {{"-in", in, "-out", out}, 0},
      {{"-in", in, "-out", out, "-bogus"}, 2},
      {{"-in", dir.file("missing.txt"), "-out", out}, 1},
      {{"-in", in, "-out", dir.file("no/such/dir/out.hex")}, 1},
      {{"-in", in, "-out", out, "-out"}, 1},
      // An error outweighs an argument that matched nothing.
      {{"-in", in, "-out", dir.file("no/such/dir/out.hex"), "-bogus"}, 1},
      {{"-in", dir.file("missing.txt"), "-out", out, "-bogus"}, 1},
      {{"-in", in, "-out", in}, 1},
  };
  for (const StatusCase& k : cases) {
    std::vector<const char*> argv = {"tamsvik"};
    for (const std::string& a : k.args) argv.push_back(a.c_str());
    Converter c(Console::capturing());
    EXPECT_EQ(tamsvik_main(c, static_cast<int>(argv.size()), argv.data()), k.status)
        << c.out.text();
  }
}

TEST(Run, OutputThatCannotBeOpened) {
  Scratch dir;
  const std::string in = dir.file("in.txt");
  const std::string out = dir.file("missing/out.hex");
  writefile(in, "MEM 10 1234\n");
  const char* argv[] = {"tamsvik", "-in", in.c_str(), "-out", out.c_str()};
  Converter c(Console::capturing());
  EXPECT_EQ(tamsvik_main(c, 5, argv), 1);
  EXPECT_EQ(c.out.text(), "1553B Bus Controller CMD to HEX file v2.00 21 August 03 \n"
                          "Error: cannot open output file " + out + "\n");
}

TEST(Run, OutputThatCannotBeWrittenInFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Scratch dir;
  const std::string in = dir.file("in.txt");
  writefile(in, "FILL 0 0 16384 1\n");
  const char* argv[] = {"tamsvik", "-in", in.c_str(), "-out", "/dev/full"};
  Converter c(Console::capturing());
  EXPECT_EQ(tamsvik_main(c, 5, argv), 1);
  EXPECT_NE(c.out.text().find("Error: could not write output file /dev/full\n"), std::string::npos);
}

// The output is refused before either file is opened when it is the input
// under any name; nothing is created or changed.
TEST(Run, OutputThatIsTheInput) {
  Scratch dir;
  const std::string in = dir.file("in.txt");
  writefile(in, "MEM 10 1234\n");
  std::filesystem::create_hard_link(in, dir.file("hard.txt"));
  std::filesystem::create_symlink(in, dir.file("soft.txt"));
  std::filesystem::create_directory(dir.file("sub"));
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {in, in},
      {in, dir.file("./in.txt")},
      {in, dir.file("sub/../in.txt")},
      {in, dir.file("hard.txt")},
      {dir.file("soft.txt"), in},
      {dir.file("none.txt"), dir.file("./none.txt")},
  };
  for (const Case& k : cases) {
    std::vector<const char*> argv = {"tamsvik", "-in", k.in.c_str(), "-out", k.out.c_str()};
    Converter c(Console::capturing());
    EXPECT_EQ(tamsvik_main(c, 5, argv.data()), 1) << k.out;
    EXPECT_EQ(c.out.text(), "1553B Bus Controller CMD to HEX file v2.00 21 August 03 \n"
                            "Error: output file " + k.out + " is the input file " + k.in + "\n");
    EXPECT_EQ(readfile(in), "MEM 10 1234\n") << k.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.txt")));
  }
}

// A folder as the command file is reported like a missing file.
TEST(ConvertFile, FolderAsInput) {
  Scratch dir;
  Converter c(Console::capturing());
  c.fout = std::tmpfile();
  EXPECT_EQ(convertfile(c, dir.path().string().c_str()), 0);
  EXPECT_EQ(c.out.text(), "ERROR: No Input Text File\n");
  EXPECT_TRUE(c.errorprinted);
  EXPECT_EQ(c.fin, nullptr);
  std::fclose(c.fout);
}

#ifdef __GLIBC__
// A stream that hands out `text`, then fails.
ssize_t failingread(void* cookie, char* buffer, size_t size) {
  std::string& text = *static_cast<std::string*>(cookie);
  if (text.empty()) {
    errno = EIO;
    return -1;
  }
  size_t n = std::min(size, text.size());
  std::memcpy(buffer, text.data(), n);
  text.erase(0, n);
  return static_cast<ssize_t>(n);
}
#endif

// A read that fails part way is reported, and the line it cut short is not
// converted.
TEST(ConvertFile, ReadThatFailsPartWay) {
#ifdef __GLIBC__
  std::string text = "MEM 10 1\nMEM 20 2";
  cookie_io_functions_t io = {failingread, nullptr, nullptr, nullptr};
  Converter c(Console::capturing());
  c.fin = fopencookie(&text, "r", io);
  ASSERT_NE(c.fin, nullptr);
  c.fout = std::tmpfile();
  EXPECT_EQ(convertlines(c, "in.txt"), 0);
  writeendrecord(c);
  EXPECT_EQ(drain(c.fout), ":020000040000FA\n:020014000100E9\n:00000001FF\n");
  EXPECT_EQ(c.out.text(), "Error: could not read input file in.txt\n");
  EXPECT_TRUE(c.errorprinted);
  std::fclose(c.fin);
  std::fclose(c.fout);
#else
  GTEST_SKIP() << "needs fopencookie";
#endif
}

struct KeywordCase {
  const char* line;
  const char* hex;      // records before the end-of-file record
  const char* console;  // messages, at trace level 0
};

TEST(ConvertFile, KeywordTable) {
  const KeywordCase cases[] = {
      {"MEM 10 1", ":020000040000FA\n:020014000100E9\n", ""},
      {"MEMORY 10 1", ":020000040000FA\n:020014000100E9\n", ""},
      {"mem 10 1", "", "Error: Unknown Line mem 10 1 \n"},
      {"INTERRUP 5", ":020000040002F8\n:02001C000500DD\n", ""},
      {"INTERRUPT 5", ":020000040002F8\n:02001C000500DD\n", ""},
      {"STACKPT 1", "", "Error: Unknown Line STACKPT 1 \n"},
      {"STACKPTR 1", ":020000040002F8\n:020018000100E5\n", ""},
      {"ASYNCPT 1", ":020000040002F8\n:020000000800F6\n", ""},
      {"ASYNCPTR 1", ":020000040002F8\n:020014000100E9\n", ""},
      {"RTX 3", ":020000040000FA\n:02400000630655\n", ""},
      {"RTSAIN 3 7 0",
       ":020000040000FA\n"
       ":2008C0000700070007000700070007000700070007000700070007000700070007000700A8\n"
       ":2008E000070007000700070007000700070007000700070007000700070007000700070088\n",
       ""},
      {"RTRESE", nullptr, ""},
      {"[ anything", "", ""},
      {"] anything", "", ""},
      {"#comment", "", ""},
      {"  = 5", "", "Error: Unknown Line   = 5 \n"},
      {", 5", "", "Error: Unknown Line , 5 \n"},
      {"MEM=10,20", ":020000040000FA\n:020014001400D6\n", ""},
  };
  for (const KeywordCase& k : cases) {
    Conversion r = convert(std::string(k.line) + "\n");
    if (k.hex != nullptr) {
      EXPECT_EQ(r.hex, std::string(k.hex) + ":00000001FF\n") << k.line;
    }
    EXPECT_EQ(r.console, k.console) << k.line;
    EXPECT_EQ(r.errorprinted, k.console[0] != '\0') << k.line;
  }
  // RTRESE works as RTRESET: ten single-word records.
  Conversion r = convert("RTRESE\n");
  EXPECT_EQ(std::count(r.hex.begin(), r.hex.end(), '\n'), 12);
}

TEST(ConvertFile, MissingInputGivesTheEndRecordOnly) {
  Converter c(Console::capturing());
  c.fout = std::tmpfile();
  EXPECT_EQ(convertfile(c, "surely/not/here.txt"), 0);
  writeendrecord(c);
  EXPECT_EQ(drain(c.fout), ":00000001FF\n");
  EXPECT_EQ(c.out.text(), "ERROR: No Input Text File\n");
  EXPECT_TRUE(c.errorprinted);
  std::fclose(c.fout);
}

}  // namespace
