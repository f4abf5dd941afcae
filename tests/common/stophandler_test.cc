// A run stopped while an output is open, at the moments no end-to-end case
// can time: part way through a write of the program's own, and while an
// output is closing. Each stop runs in a child process of the test, which
// the stop ends; the test then looks at what the child left.
#include "stophandler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "outputfile.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

// 2020-01-01 00:00:00 UTC, a time no run gives a file.
constexpr time_t OLDTIME = 1577836800;

void backdate(const std::string& path) {
  struct timespec stamps[2] = {{OLDTIME, 0}, {OLDTIME, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), stamps, 0), 0);
}

time_t modified(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

void terminate() { std::raise(SIGTERM); }

// The console of the runs these tests make; no output here shares it.
Console console;

// Opens the output, writes text past the stream's buffer so that some of
// it is in the file, and is stopped (by `stop`) before it closes.
void stoppedwhilewriting(const std::string& path, void (*stop)() = terminate) {
  OutputFile output;
  if (!output.open(path, {}, console)) std::_Exit(3);
  const std::string line(99, 'x');
  for (int i = 0; i < 1000; ++i) std::fprintf(output.file(), "%s\n", line.c_str());
  std::fflush(output.file());
  stop();
  std::_Exit(4);  // not reached: the stop ends the run
}

TEST(Stop, PutsEveryOutputBack) {
  struct Case {
    const char* what;
    const char* name;  // the output's name; 255 bytes leave no room for a temporary name
    bool existing;     // an old file stands there
    bool hardlink;     // ... with a second name, so it is written where it stands
  };
  const std::string longest(255, 'n');
  const Case cases[] = {
      {"a file of one name, replaced through a temporary file", "t.vec", true, false},
      {"a file of two names, written where it stands", "t.vec", true, true},
      {"a new file, made through a temporary file", "t.vec", false, false},
      {"a new file made where it is named", longest.c_str(), false, false},
      {"an old file written where it stands", longest.c_str(), true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Scratch dir;
    const std::string path = dir.file(k.name);
    if (k.existing) {
      writefile(path, "old\n");
      if (k.hardlink) fs::create_hard_link(path, dir.file("other.vec"));
      backdate(path);
    }
    EXPECT_EXIT(stoppedwhilewriting(path), ::testing::KilledBySignal(SIGTERM), "");
    if (k.existing) {
      EXPECT_EQ(readfile(path), "old\n");
      EXPECT_EQ(modified(path), OLDTIME);
      if (k.hardlink) {
        EXPECT_TRUE(fs::equivalent(path, dir.file("other.vec")));
      }
    } else {
      EXPECT_FALSE(fs::exists(path));
    }
    // Nothing else is left in the folder: no temporary file.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, k.existing ? (k.hardlink ? 2u : 1u) : 0u);
  }
}

// AddressSanitizer takes the faults (SEGV, BUS, FPE) for reports of its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZERFAULTS = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZERFAULTS = true;
#else
constexpr bool SANITIZERFAULTS = false;
#endif
#else
constexpr bool SANITIZERFAULTS = false;
#endif

// Never set: it only keeps a compiler from taking the calls below for a
// recursion without end.
volatile bool bottom = false;

// Each call keeps a block of its own on the stack, until none is left.
int deeper(volatile char* above) {
  volatile char block[1024];
  block[0] = above[0];
  if (bottom) return block[0];
  return deeper(block) + block[0];
}

void writethroughnull() {
  volatile int* volatile target = nullptr;
  *target = 1;
}

void overflowstack() {
  volatile char top[1] = {0};
  deeper(top);
}

// A crash of the program's own code while an output is open puts the output
// back as a stop does, and the run still ends by the crash's own signal. A
// stack overflow leaves the handler no stack but its own.
TEST(Stop, PutsTheOutputsBackAfterACrash) {
  struct Case {
    const char* what;
    void (*crash)();
    int signal;
    bool fault;  // a fault of the processor rather than abort()
  };
  const Case cases[] = {
      {"a write through a null pointer", writethroughnull, SIGSEGV, true},
      {"a stack overflow", overflowstack, SIGSEGV, true},
      {"abort()", [] { std::abort(); }, SIGABRT, false},
  };
  for (const Case& k : cases) {
    if (k.fault && SANITIZERFAULTS) continue;
    SCOPED_TRACE(k.what);
    Scratch dir;
    const std::string path = dir.write("t.vec", "old\n");
    fs::create_hard_link(path, dir.file("other.vec"));
    backdate(path);
    EXPECT_EXIT(stoppedwhilewriting(path, k.crash), ::testing::KilledBySignal(k.signal), "");
    // Equal to the old text only when it is all of it; a failure shows the
    // start of the 100 KB written, not the whole.
    EXPECT_EQ(readfile(path).substr(0, 16), "old\n");
    EXPECT_EQ(modified(path), OLDTIME);
    EXPECT_TRUE(fs::equivalent(path, dir.file("other.vec")));
  }
}

// A stop leaves an output alone once it is closed, as vorlisk's vector file
// is when the stop comes while its C header is written; both are written
// where they stand, so a stop that still took the first for open would
// give it (or the second, through a descriptor number used again) the
// wrong old text.
TEST(Stop, LeavesAClosedOutputAlone) {
  Scratch dir;
  const std::string vector = dir.write("t.vec", "old vector\n");
  const std::string header = dir.write("t.h", "old header\n");
  fs::create_hard_link(vector, dir.file("vector.link"));
  fs::create_hard_link(header, dir.file("header.link"));
  auto bothoutputs = [&] {
    {
      OutputFile first;
      if (!first.open(vector, {}, console)) std::_Exit(3);
      std::fputs("new vector\n", first.file());
      if (!first.close(true)) std::_Exit(5);
    }
    stoppedwhilewriting(header);
  };
  EXPECT_EXIT(bothoutputs(), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(readfile(vector), "new vector\n");
  EXPECT_EQ(readfile(header), "old header\n");
}

// A stop that comes while an output changes state waits until the change
// is done: here the output is closed with the stop already waiting, and the
// run ends only after the whole text stands at its path.
TEST(Stop, ComesAfterAnOutputIsWhole) {
  for (bool hardlink : {false, true}) {
    SCOPED_TRACE(hardlink ? "written where it stands" : "replaced through a temporary file");
    Scratch dir;
    const std::string path = dir.write("t.vec", "old\n");
    if (hardlink) fs::create_hard_link(path, dir.file("other.vec"));
    auto closing = [&path] {
      OutputFile output;
      if (!output.open(path, {}, console)) std::_Exit(3);
      std::fputs("new\n", output.file());
      {
        StopGuard guard;
        std::raise(SIGTERM);
        if (!output.close(true)) std::_Exit(5);
      }
      std::_Exit(4);  // not reached: the stop ends the run once the guard goes
    };
    EXPECT_EXIT(closing(), ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(readfile(path), "new\n");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
  }
}

}  // namespace
