// The console sink both programs print through: a line comes out whole on a
// stream and in a capture alike, on either side of the room a line is
// first formatted in.
#include "console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scratch.h"

namespace {

TEST(Console, LinesEitherSideOfTheFirstRoomComeOutWhole) {
  // A line is formatted in 256 bytes first and formatted again at its full
  // size when it does not fit there with its NUL; the number after the text
  // is read from the arguments a second time then.
  const struct {
    const char* name;
    size_t length;  // of the line, its line end included
  } rows[] = {
      {"the longest line the first room holds", 255},
      {"the shortest line formatted again", 256},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string text(row.length - 2, 'x');
    const std::string line = text + "7\n";

    Console captured = Console::capturing();
    captured.printf("%s%d\n", text.c_str(), 7);
    EXPECT_EQ(captured.text(), line);

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    Console stream(f);
    stream.printf("%s%d\n", text.c_str(), 7);
    EXPECT_EQ(drain(f), line);
    std::fclose(f);
  }
}

}  // namespace
