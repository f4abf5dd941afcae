// The console sink both programs print through: a line comes out whole on a
// stream and in a capture alike, on either side of the room a line is
// first formatted in; a stream that refuses it is remembered by its first
// reason; and the standard descriptors a run starts without keep their
// numbers from the files it opens.
#include "console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

#ifdef __GLIBC__
constexpr int TAKES = -1;  // a Sink's error while it takes every write

// What a stream of failingwrite hands its writes to.
struct Sink {
  int error = TAKES;  // else the errno every write is refused with (0: none set)
  std::string text;   // what went through
  int writes = 0;     // writes handed on
};

// A stream that hands its writes to `sink`, which takes or refuses them as
// its error says, like a full disk or a pipe whose reader has gone.
std::FILE* failingwrite(Sink& sink) {
  cookie_io_functions_t io{};
  io.write = [](void* cookie, const char* data, size_t size) -> ssize_t {
    Sink& s = *static_cast<Sink*>(cookie);
    ++s.writes;
    if (s.error == TAKES) {
      s.text.append(data, size);
      return static_cast<ssize_t>(size);
    }
    if (s.error != 0) errno = s.error;
    return -1;
  };
  return fopencookie(&sink, "w", io);
}

TEST(Console, RemembersTheFirstWriteThatFailed) {
  const struct {
    const char* name;
    bool buffered;  // else every line is handed on at once
    int first;      // the sink's error while the first line is printed
    int second;     // ... while the second is, and at the flush
    int before;     // failure() after both lines, before the flush
    int after;      // failure() after the flush
  } rows[] = {
      {"a stream that takes everything", true, TAKES, TAKES, 0, 0},
      {"a line refused at once, and the next for another reason", false, ENOSPC, EBADF, ENOSPC,
       ENOSPC},
      // Lines wait in the buffer as before: the refusal is met only at the
      // end, by the flush.
      {"a buffered stream refused only at the end", true, EPIPE, EPIPE, 0, EPIPE},
      {"a refusal that sets no errno, after a call that left one", false, 0, 0, EIO, EIO},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Sink sink;
    std::FILE* f = failingwrite(sink);
    ASSERT_NE(f, nullptr);
    if (!row.buffered) std::setvbuf(f, nullptr, _IONBF, 0);
    Console console(f);
    errno = ENOENT;
    sink.error = row.first;
    console.printf("line %d\n", 1);
    sink.error = row.second;
    console.printf("line %d\n", 2);
    EXPECT_EQ(console.failure(), row.before);
    if (row.buffered) {
      EXPECT_EQ(sink.writes, 0);
    }
    EXPECT_EQ(console.flush(), row.after == 0);
    EXPECT_EQ(console.failure(), row.after);
    if (row.after == 0) {
      EXPECT_EQ(sink.text, "line 1\nline 2\n");
    }
    std::fclose(f);
  }
  // A capture cannot fail.
  Console captured = Console::capturing();
  captured.printf("line %d\n", 1);
  EXPECT_TRUE(captured.flush());
  EXPECT_EQ(captured.failure(), 0);
}
#endif

#ifndef _WIN32
constexpr int STANDARD = 3;  // descriptors 0, 1 and 2

// In a child: gives 0, 1 and 2 one file of its own, closes those `closed`
// names, holds their places with `null` as the null device, and exits
// with a bit set for each descriptor that did not turn out right: a closed
// one must be open again and refuse its own use (a read of 0, a write to 1
// or 2) with EBADF, as when it was closed; an open one must be left alone.
void holdplaces(const std::string& own, const bool (&closed)[STANDARD], const char* null) {
  int file = ::open(own.c_str(), O_RDWR);
  for (int fd = 0; fd < STANDARD; ++fd) ::dup2(file, fd);
  ::close(file);
  struct stat before;
  ::fstat(0, &before);
  for (int fd = 0; fd < STANDARD; ++fd) {
    if (closed[fd]) ::close(fd);
  }
  int status = null != nullptr ? occupyclosedstandard(null) : occupyclosedstandard();
  int wrong = status != 0 ? 1 << STANDARD : 0;
  for (int fd = 0; fd < STANDARD; ++fd) {
    struct stat now;
    bool right = false;
    if (::fstat(fd, &now) != 0) {
      right = false;
    } else if (!closed[fd]) {
      right = now.st_dev == before.st_dev && now.st_ino == before.st_ino;
    } else {
      char byte = 'x';
      ssize_t used = fd == 0 ? ::read(fd, &byte, 1) : ::write(fd, &byte, 1);
      right = used == -1 && errno == EBADF;
    }
    if (!right) wrong |= 1 << fd;
  }
  std::_Exit(wrong);
}

TEST(Console, ClosedStandardDescriptorsKeepTheirPlaces) {
  Scratch dir;
  const std::string own = dir.write("own", "");
  const std::string missing = dir.file("none");
  const struct {
    const char* name;
    bool closed[STANDARD];
    const char* null;  // the null device to hold the places with; null: the system's
  } rows[] = {
      {"the console closed", {false, true, false}, nullptr},
      {"all three closed", {true, true, true}, nullptr},
      {"input and error closed, the console open between them", {true, false, true}, nullptr},
      {"none closed", {false, false, false}, nullptr},
      {"all three closed and no null device: ends of pipes hold them", {true, true, true},
       missing.c_str()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EXIT(holdplaces(own, row.closed, row.null), ::testing::ExitedWithCode(0), "");
  }
}
#endif

}  // namespace
