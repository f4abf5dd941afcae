// The command line: prefix rules, value switches and the ".bfm" rule.
#include "driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SwitchCase {
  std::vector<const char*> args;
  int result;
  const char* in;
  const char* out;
  const char* include;
  int debug;
  int symbols;
  int cheader;
};

TEST(Switchs, RowsPrefixesAndOrder) {
  const SwitchCase cases[] = {
      {{}, 1, "test.bfm", "test.vec", ".", 0, 0, 0},
      {{"-in", "dir/a.bfm"}, 1, "dir/a.bfm", "dir/a.vec", ".", 0, 0, 0},
      {{"-inputfile", "a.bfm", "-out", "b.v"}, 1, "a.bfm", "b.v", ".", 0, 0, 0},
      {{"-out", "b.v", "-in", "a.bfm"}, 1, "a.bfm", "a.vec", ".", 0, 0, 0},
      {{"-in", "A.BFM"}, 1, "A.BFM", "test.vec", ".", 0, 0, 0},
      {{"-in", "bfm"}, 1, "bfm", "test.vec", ".", 0, 0, 0},
      {{"-in", ".bfm"}, 1, ".bfm", ".vec", ".", 0, 0, 0},
      {{"-in", "-out"}, 1, "-out", "test.vec", ".", 0, 0, 0},
      {{"-path", "inc", "-pat", "inc2"}, 1, "test.bfm", "test.vec", "inc2", 0, 0, 0},
      {{"-pa", "inc"}, 0, "test.bfm", "test.vec", ".", 0, 0, 0},
      {{"-chead", "x.h"}, 1, "test.bfm", "test.vec", ".", 0, 0, 1},
      {{"-debug", "3", "-con"}, 1, "test.bfm", "test.vec", ".", 1, 0, 0},
      {{"-debug", "0x3"}, 1, "test.bfm", "test.vec", ".", 3, 0, 0},
      {{"-conxyz"}, 1, "test.bfm", "test.vec", ".", 1, 0, 0},
      {{"-sym", "-label"}, 1, "test.bfm", "test.vec", ".", 0, 2, 0},
      {{"-la", "-symbol"}, 1, "test.bfm", "test.vec", ".", 0, 1, 0},
      {{"-i", "x"}, 0, "test.bfm", "test.vec", ".", 0, 0, 0},
      {{"-debug"}, 0, "test.bfm", "test.vec", ".", 0, 0, 0},
  };
  for (const SwitchCase& k : cases) {
    Console console = Console::capturing();
    Compiler c(console);
    std::vector<const char*> argv = {"vorlisk"};
    argv.insert(argv.end(), k.args.begin(), k.args.end());
    std::string label;
    for (const char* a : k.args) label += std::string(a) + " ";
    EXPECT_EQ(switchs(c, static_cast<int>(argv.size()), argv.data()), k.result) << label;
    EXPECT_EQ(c.filename_in, k.in) << label;
    EXPECT_EQ(c.filename_out, k.out) << label;
    EXPECT_EQ(c.includepath, k.include) << label;
    EXPECT_EQ(c.debug, k.debug) << label;
    EXPECT_EQ(c.print_symbols, k.symbols) << label;
    EXPECT_EQ(c.print_cheader, k.cheader) << label;
  }
}

TEST(Switchs, DebugValueGoesThroughGetvalue) {
  Console console = Console::capturing();
  Compiler c(console);
  const char* argv[] = {"vorlisk", "-debug", "level", "-ev"};
  EXPECT_EQ(switchs(c, 4, argv), 1);
  EXPECT_EQ(console.text(), "ERROR: Symbol level not defined \nLine 0 : \n");
  EXPECT_EQ(c.debug, 0);
  EXPECT_EQ(c.ERRCNT, 1);
  EXPECT_EQ(c.evaldebug, 1);
}

TEST(Switchs, LongSettingsAreTakenWhole) {
  Console console = Console::capturing();
  Compiler c(console);
  const std::string in = std::string(300, 'i') + ".bfm";
  const std::string path(80, 'p');
  const std::string out(1000, 'o');
  const std::string chead(200, 'h');
  const char* argv[] = {"vorlisk", "-in", in.c_str(), "-path", path.c_str(), "-out", out.c_str(),
                        "-chead", chead.c_str()};
  EXPECT_EQ(switchs(c, 9, argv), 1);
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(c.filename_in, in);
  EXPECT_EQ(c.includepath, path);
  EXPECT_EQ(c.filename_out, out);
  EXPECT_EQ(c.filename_chead, chead);
  EXPECT_EQ(c.print_cheader, 1);

  // The ".bfm" rule names the output after a long input too.
  const char* named[] = {"vorlisk", "-in", in.c_str()};
  EXPECT_EQ(switchs(c, 3, named), 1);
  EXPECT_EQ(c.filename_out, std::string(300, 'i') + ".vec");
}

TEST(VorliskMain, AnIllegalSwitchEndsTheRunWithStatus2) {
  Console console = Console::capturing();
  Compiler c(console);
  const char* argv[] = {"vorlisk", "-x", "-y"};
  EXPECT_EQ(vorlisk_main(c, 3, argv), 2);
  const std::string& text = console.text();
  EXPECT_EQ(text.find("Error: Illegal command line switch -x\nError: Illegal command line switch -y\n"
                      "Command line switches\n"),
            text.find("Error"));
  EXPECT_EQ(text.find("Reading"), std::string::npos);
  EXPECT_EQ(text.find("Command line switches"), text.rfind("Command line switches"));
  EXPECT_EQ(text.substr(text.size() - 3), "  \n");
}

}  // namespace
