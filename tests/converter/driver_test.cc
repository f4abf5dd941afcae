// The command line, the run's outcome and the reading of the command file:
// what no end-to-end case holds. The keyword table is held by the cases
// keyword_prefixes and keyword_exact_prefixes, the exit statuses and the
// messages of a run by the case of each.
#include "driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "converter_fixture.h"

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
      // Each option is compared on its first n characters: n match, and
      // n - 1 match nothing.
      {{"-h"}, 1, "bcsetup.txt", "test.hex", 0},
      {{"-"}, 0, "bcsetup.txt", "test.hex", 0},
      {{"-i", "a.txt"}, 0, "bcsetup.txt", "test.hex", 0},
      {{"-ou", "b.hex"}, 0, "bcsetup.txt", "test.hex", 0},
      {{"-tx", "run"}, 0, "bcsetup.txt", "test.hex", 0},
      {{"-debug"}, 1, "bcsetup.txt", "test.hex", 1},
      {{"-debu"}, 0, "bcsetup.txt", "test.hex", 0},
      {{"-d"}, 0, "bcsetup.txt", "test.hex", 0},
      {{"-xdebug"}, 1, "bcsetup.txt", "test.hex", 2},
      {{"-xdebu"}, 0, "bcsetup.txt", "test.hex", 0},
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
    ConverterFixture f;
    std::string label;
    for (const char* a : k.args) label += std::string(a) + " ";
    EXPECT_EQ(parseoptions(f.c, static_cast<int>(argv.size()), argv.data()), k.result) << label;
    EXPECT_EQ(f.c.filename_in, k.in) << label;
    EXPECT_EQ(f.c.filename_out, k.out) << label;
    EXPECT_EQ(f.c.debuglevel, k.debuglevel) << label;
    EXPECT_FALSE(f.c.errorprinted) << label;
  }
}

// Reading stops at a name option with no name after it, and what was read
// before stays; "-out" so is the case option_without_name.
TEST(ParseOptions, NameOptionAsLastArgument) {
  for (const char* option : {"-in", "-txt", "-outfile"}) {
    ConverterFixture f;
    const char* argv[] = {"tamsvik", "-debug", option};
    EXPECT_EQ(parseoptions(f.c, 3, argv), 1) << option;
    EXPECT_EQ(f.console(), "Error: no file name after " + std::string(option) + "\n");
    EXPECT_TRUE(f.c.errorprinted);
    EXPECT_EQ(f.c.filename_in, "bcsetup.txt");
    EXPECT_EQ(f.c.filename_out, "test.hex");
    EXPECT_EQ(f.c.debuglevel, 1);
  }
}

TEST(Run, OutputThatCannotBeWrittenInFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Scratch dir;
  const std::string in = dir.write("in.txt", "FILL 0 0 16384 1\n");
  ProgramRun r = runtamsvik({"-in", in, "-out", "/dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("Error: could not write output file /dev/full\n"), std::string::npos);
}

// The output is refused before either file is opened when it is the input
// under any name; nothing is created or changed. A name with "./" before it,
// and an input that does not exist, are the cases output_is_input and
// output_is_missing_input.
TEST(Run, OutputThatIsTheInput) {
  Scratch dir;
  const std::string in = dir.write("in.txt", "MEM 10 1234\n");
  std::filesystem::create_hard_link(in, dir.file("hard.txt"));
  std::filesystem::create_symlink(in, dir.file("soft.txt"));
  std::filesystem::create_directory(dir.file("sub"));
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {in, in},
      {in, dir.file("sub/../in.txt")},
      {in, dir.file("hard.txt")},
      {dir.file("soft.txt"), in},
  };
  for (const Case& k : cases) {
    ProgramRun r = runtamsvik({"-in", k.in, "-out", k.out});
    EXPECT_EQ(r.status, 1) << k.out;
    EXPECT_EQ(r.console, "1553B Bus Controller CMD to HEX file v2.00 21 August 03 \n"
                         "Error: output file " + k.out + " is the input file " + k.in + "\n");
    EXPECT_EQ(readfile(in), "MEM 10 1234\n") << k.out;
  }
}

// 0 when the command file cannot be opened, a folder included, and 1 after
// the whole file; the messages and records are the cases missing_input and
// input_is_folder.
TEST(ConvertFile, ResultAndInputLeftClosed) {
  Scratch dir;
  const struct {
    std::string name;
    int result;
  } cases[] = {
      {dir.file("missing.txt"), 0},
      {dir.path().string(), 0},
      {dir.write("in.txt", "MEM 10 1\n"), 1},
  };
  for (const auto& k : cases) {
    ConverterFixture f;
    EXPECT_EQ(convertfile(f.c, k.name.c_str()), k.result) << k.name;
    EXPECT_EQ(f.c.fin, nullptr) << k.name;
  }
}

// A read that fails part way is reported, and the line it cut short is not
// converted.
TEST(ConvertFile, ReadThatFailsPartWay) {
#ifdef __GLIBC__
  ConverterFixture f;
  f.c.fin = failingread("MEM 10 1\nMEM 20 2");
  ASSERT_NE(f.c.fin, nullptr);
  EXPECT_EQ(convertlines(f.c, "in.txt"), 0);
  writeendrecord(f.c);
  EXPECT_EQ(f.hex(), ":020000040000FA\n:020014000100E9\n:00000001FF\n");
  EXPECT_EQ(f.console(), "Error: could not read input file in.txt\n");
  EXPECT_TRUE(f.c.errorprinted);
#else
  GTEST_SKIP() << "needs fopencookie";
#endif
}

}  // namespace
