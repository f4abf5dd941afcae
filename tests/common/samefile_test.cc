// Whether two names reach one file, where no end-to-end case can ask it:
// when memory runs out on the way.
#include "samefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "nomemory.h"
#include "scratch.h"

namespace {

// Two names of one file that cannot be compared for want of memory are not
// "two files": an output would then be written over an input. The run hears
// of the fault.
TEST(SameFile, MemoryRunningOutIsNoAnswer) {
  ScratchWorkingFolder dir;
  std::filesystem::create_directory("d");
  writefile("d/in", "MEM 10 1\n");
  std::filesystem::create_hard_link("d/in", "d/out");
  EXPECT_THROW(
      {
        NoMemory none;
        samefile("d/out", "d/in");
      },
      std::bad_alloc);
  EXPECT_TRUE(samefile("d/out", "d/in"));
}

}  // namespace
