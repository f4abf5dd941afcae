// Formats console lines and hands them to the stream or the capture buffer,
// remembers the first write that failed, and holds the places of the
// standard descriptors a run was started without.
#include "console.h"

#include "stophandler.h"

#include <cerrno>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

void Console::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
}

void Console::vprintf(const char* format, va_list args) {
  // Most lines fit the small buffer; a longer one is formatted again at its
  // full size, so no line is ever cut.
  char small[256];
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (size <= 0) return;
  std::size_t length = static_cast<std::size_t>(size);
  if (length < sizeof small) {
    write(small, length);
    return;
  }
  std::vector<char> buffer(length + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  write(buffer.data(), length);
}

namespace {

// How much text the console gathers in whole lines before it hands them on.
constexpr std::size_t BATCH = 65536;

}  // namespace

void Console::write(const char* data, std::size_t size) {
  if (stream_ != nullptr && wholelines_) {
    pending_.append(data, size);
    if (pending_.size() >= BATCH) {
      // Up to the last line end; rfind's npos + 1 is 0, nothing at all.
      handon(pending_.rfind('\n') + 1);
    }
  } else if (stream_ != nullptr) {
    // A reason left over from an earlier call must not pass for this one's.
    errno = 0;
    // A stream without a buffer counts the text as written even when the
    // write failed; only its error flag tells.
    if (std::fwrite(data, 1, size, stream_) != size || std::ferror(stream_) != 0) failed();
  } else {
    text_.append(data, size);
  }
}

bool Console::flush() {
  if (stream_ != nullptr) {
    handon(pending_.size());
    errno = 0;
    if (std::fflush(stream_) != 0) failed();
  }
  return failure_ == 0;
}

void Console::wholelines(bool on) {
  if (stream_ == nullptr || on == wholelines_) return;
  // What the stream holds already goes first, in its place.
  errno = 0;
  if (std::fflush(stream_) != 0) failed();
  if (!on) handon(pending_.size());
  wholelines_ = on;
}

void Console::handon(std::size_t size) {
  if (size == 0) return;
  {
    // A stop waits until the batch is in the file, to its last line end.
    StopGuard guard;
    errno = 0;
    if (std::fwrite(pending_.data(), 1, size, stream_) != size || std::fflush(stream_) != 0 ||
        std::ferror(stream_) != 0) {
      failed();
    }
  }
  pending_.erase(0, size);
}

void Console::failed() {
  // The first reason is the one to give: the writes after it fail for the
  // same cause, or only because it came first. A failure that left no
  // errno still counts.
  if (failure_ != 0) return;
  failure_ = errno != 0 ? errno : EIO;
#ifdef _WIN32
  // Windows' C library calls a write to a pipe whose reader has gone an
  // invalid argument; it is a broken pipe there as anywhere.
  const unsigned long system = _doserrno;
  if (failure_ == EINVAL && (system == ERROR_NO_DATA || system == ERROR_PIPE_NOT_CONNECTED)) {
    failure_ = EPIPE;
  }
#endif
}

namespace {

// The standard descriptors the run was started without, a bit each.
unsigned closedatstart = 0;

}  // namespace

bool startedwithout(int descriptor) {
  return descriptor >= 0 && descriptor <= 2 && (closedatstart >> descriptor & 1u) != 0;
}

int occupyclosedstandard(const char* null) {
#ifndef _WIN32
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closedatstart |= 1u << fd;
    // The holder is open the other way from the descriptor's own use
    // (standard input is only read, output and error only written), so
    // using it fails with EBADF as the closed descriptor did. Those below
    // are open by now, so a new descriptor takes this number.
    const bool input = fd == 0;
    int holder = ::open(null, (input ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    if (holder < 0) {
      // Where no null device can be opened, the end of a pipe that goes
      // the other way holds the place just as well.
      int ends[2];
      if (::pipe(ends) != 0) return errno;
      holder = ends[input ? 1 : 0];
      ::close(ends[input ? 0 : 1]);
    }
    if (holder != fd) {
      if (::dup2(holder, fd) != fd) return errno;
      ::close(holder);
    }
  }
#else
  // Windows' C library holds the numbers of a program's standard
  // descriptors whether or not they have a handle, so no file takes them.
  (void)null;
#endif
  return 0;
}
