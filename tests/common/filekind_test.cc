// What stands at an output's path and where its links lead, for the paths
// no end-to-end case gives: a link loop, a chain of links that ends
// nowhere, a folder, and a pipe that nobody reads, which must be told
// apart without being opened.
#include "filekind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include <sys/stat.h>

#include "nomemory.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

const char* kindname(FileKind kind) {
  switch (kind) {
    case FileKind::Missing:
      return "Missing";
    case FileKind::Regular:
      return "Regular";
    case FileKind::Stream:
      return "Stream";
    case FileKind::Other:
      return "Other";
  }
  return "?";
}

TEST(FileKind, WhatStandsAtAPath) {
  ScratchWorkingFolder dir;
  writefile("one", "1\n");
  writefile("two", "2\n");
  fs::create_hard_link("two", "second");
  fs::create_directory("folder");
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  fs::create_symlink("one", "toone");
  fs::create_symlink("nowhere", "tonowhere");
  fs::create_symlink("loopb", "loopa");
  fs::create_symlink("loopa", "loopb");
  const struct {
    const char* path;
    FileKind kind;
    uintmax_t links;
  } rows[] = {
      {"missing", FileKind::Missing, 0},
      {"folder/missing", FileKind::Missing, 0},
      {"one/missing", FileKind::Missing, 0},
      {"tonowhere", FileKind::Missing, 0},
      {"one", FileKind::Regular, 1},
      {"toone", FileKind::Regular, 1},
      {"two", FileKind::Regular, 2},
      {"pipe", FileKind::Stream, 0},
      {"folder", FileKind::Other, 0},
      {"loopa", FileKind::Other, 0},
  };
  for (const auto& row : rows) {
    FileFacts facts = filefacts(row.path);
    EXPECT_STREQ(kindname(facts.kind), kindname(row.kind)) << row.path;
    EXPECT_EQ(facts.links, row.links) << row.path;
  }
}

TEST(FileKind, LinksFollowedToTheirFinalTarget) {
  ScratchWorkingFolder dir;
  fs::create_directories("a/b");
  writefile("a/b/t.vec", "old\n");
  // Each relative target counts from the folder of its own link.
  fs::create_symlink("b/t.vec", "a/inner");
  fs::create_symlink("a/inner", "outer");
  fs::create_symlink("../b/new.vec", "a/b/dangling");
  fs::create_symlink(dir.file("a/b/t.vec"), "absolute");
  fs::create_symlink("loopb", "loopa");
  fs::create_symlink("loopa", "loopb");
  const struct {
    std::string path;
    std::string target;
  } rows[] = {
      {"a/b/t.vec", "a/b/t.vec"},
      {"missing.vec", "missing.vec"},
      {"outer", "a/b/t.vec"},
      {"a/b/dangling", "a/b/../b/new.vec"},
      {"absolute", dir.file("a/b/t.vec")},
      {"loopa", "loopa"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(finaltarget(row.path), row.target) << row.path;
  }
}

// A link whose target cannot be read for want of memory is no file of its
// own: taken for one, it would be replaced by the output instead of leading
// to it. The run hears of the fault.
TEST(FileKind, MemoryRunningOutIsNoAnswer) {
  ScratchWorkingFolder dir;
  fs::create_directory("d");
  writefile("t.vec", "old\n");
  fs::create_symlink("../t.vec", "d/l");
  EXPECT_THROW(
      {
        NoMemory none;
        finaltarget("d/l");
      },
      std::bad_alloc);
  EXPECT_EQ(finaltarget("d/l"), "d/../t.vec");
}

}  // namespace
