// The command line: prefix rules, value switches and the ".bfm" rule.
#include "driver.h"

#include <gtest/gtest.h>

#include <vector>

#include "compiler_fixture.h"

namespace {

// A command line and the settings it leaves, and how many times it prints
// the help; each setting the row does not name keeps its default.
struct Switches {
  explicit Switches(std::vector<const char*> args) : args(std::move(args)) {}
  Switches& in(const char* name) {
    filename_in = name;
    return *this;
  }
  Switches& out(const char* name) {
    filename_out = name;
    return *this;
  }
  Switches& path(const char* name) {
    includepath = name;
    return *this;
  }
  Switches& debug(int value) {
    debuglevel = value;
    return *this;
  }
  Switches& symbols(int value) {
    print_symbols = value;
    return *this;
  }
  Switches& chead(const char* name) {
    filename_chead = name;
    print_cheader = 1;
    return *this;
  }
  Switches& eval() {
    evaldebug = 1;
    return *this;
  }
  Switches& help(int times) {
    helps = times;
    return *this;
  }
  // The line holds an illegal switch: switchs returns 0.
  Switches& illegal() {
    result = 0;
    return *this;
  }

  std::vector<const char*> args;
  int result = 1;
  const char* filename_in = "test.bfm";
  const char* filename_out = "test.vec";
  const char* includepath = ".";
  int debuglevel = 0;
  int print_symbols = 0;
  int print_cheader = 0;
  const char* filename_chead = "test.h";
  int evaldebug = 0;
  int helps = 0;
};

// How many times the help text stands in a console's text.
int helpsin(const std::string& console) {
  CompilerFixture h;
  printhelp(h.c);
  const std::string help = h.output();
  int times = 0;
  for (size_t at = console.find(help); at != std::string::npos; at = console.find(help, at + 1)) {
    ++times;
  }
  return times;
}

// Each switch is shown at the shortest prefix that selects it, and one
// character shorter, which selects no switch (the value after it is then an
// illegal switch of its own).
TEST(Switchs, RowsPrefixesAndOrder) {
  const Switches cases[] = {
      Switches({}),
      Switches({"-h"}).help(1),
      Switches({"-"}).illegal(),
      Switches({"-in", "dir/a.bfm"}).in("dir/a.bfm").out("dir/a.vec"),
      Switches({"-inputfile", "a.bfm", "-out", "b.v"}).in("a.bfm").out("b.v"),
      Switches({"-out", "b.v", "-in", "a.bfm"}).in("a.bfm").out("a.vec"),
      Switches({"-in", "A.BFM"}).in("A.BFM"),
      Switches({"-in", "bfm"}).in("bfm"),
      Switches({"-in", ".bfm"}).in(".bfm").out(".vec"),
      Switches({"-in", "-out"}).in("-out"),
      Switches({"-i", "x"}).illegal(),
      Switches({"-path", "inc", "-pat", "inc2"}).path("inc2"),
      Switches({"-pa", "inc"}).illegal(),
      Switches({"-chead", "x.h"}).chead("x.h"),
      Switches({"-chea", "x.h"}).chead("x.h"),
      Switches({"-che", "x.h"}).illegal(),
      Switches({"-ou", "b.v"}).illegal(),
      Switches({"-debug", "3", "-con"}).debug(1),
      Switches({"-debug", "0x3"}).debug(3),
      Switches({"-debu", "3"}).illegal(),
      Switches({"-co"}).debug(1),
      Switches({"-conxyz"}).debug(1),
      Switches({"-c"}).illegal(),
      Switches({"-sy"}).symbols(1),
      Switches({"-s"}).illegal(),
      Switches({"-sym", "-label"}).symbols(2),
      Switches({"-la", "-symbol"}).symbols(1),
      Switches({"-l"}).illegal(),
      Switches({"-ev"}).eval(),
      Switches({"-e"}).illegal(),
      Switches({"-debug"}).illegal(),
  };
  for (const Switches& k : cases) {
    CompilerFixture f;
    Compiler& c = f.c;
    std::vector<const char*> argv = {"vorlisk"};
    argv.insert(argv.end(), k.args.begin(), k.args.end());
    std::string label;
    for (const char* a : k.args) label += std::string(a) + " ";
    SCOPED_TRACE(label);
    EXPECT_EQ(switchs(c, static_cast<int>(argv.size()), argv.data()), k.result);
    EXPECT_EQ(c.filename_in, k.filename_in);
    EXPECT_EQ(c.filename_out, k.filename_out);
    EXPECT_EQ(c.includepath, k.includepath);
    EXPECT_EQ(c.debug, k.debuglevel);
    EXPECT_EQ(c.print_symbols, k.print_symbols);
    EXPECT_EQ(c.print_cheader, k.print_cheader);
    EXPECT_EQ(c.filename_chead, k.filename_chead);
    EXPECT_EQ(c.evaldebug, k.evaldebug);
    EXPECT_EQ(helpsin(f.output()), k.helps);
  }
}

TEST(Switchs, DebugValueGoesThroughGetvalue) {
  CompilerFixture f;
  Compiler& c = f.c;
  const char* argv[] = {"vorlisk", "-debug", "level", "-ev"};
  EXPECT_EQ(switchs(c, 4, argv), 1);
  EXPECT_EQ(f.output(), "ERROR: Symbol level not defined \nLine 0 : \n");
  EXPECT_EQ(c.debug, 0);
  EXPECT_EQ(c.ERRCNT, 1);
  EXPECT_EQ(c.evaldebug, 1);
}

}  // namespace
