// The one sink for console output of both programs: stdout in the programs,
// a string in tests. A console that cannot be written is remembered, so the
// run can end saying so instead of passing for a good one.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

#if defined(__GNUC__) || defined(__clang__)
#define CONSOLE_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define CONSOLE_PRINTF(fmt, args)
#endif

class Console {
 public:
  // Writes to the stream given (stdout by default).
  explicit Console(std::FILE* stream = stdout) : stream_(stream) {}
  // A console that keeps everything in text() instead of writing it out.
  static Console capturing() { return Console(nullptr); }

  void printf(const char* format, ...) CONSOLE_PRINTF(2, 3);
  // The same with the arguments already gathered, for report helpers that
  // take a format of their own.
  void vprintf(const char* format, va_list args);
  void write(const char* data, std::size_t size);
  void write(const std::string& s) { write(s.data(), s.size()); }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

  // Hands on what the stream still holds, at the end of a run. False when
  // any write to it failed, this one or an earlier; failure() tells why.
  bool flush();
  // The errno of the first write that failed; 0 while none has.
  int failure() const { return failure_; }

  // While an output shares the console's file, the stream is handed only
  // whole lines, a batch at a time, each written out with no stop between:
  // a run stopped or failing part way leaves whole lines of both there.
  // Turning it off hands on what is left.
  void wholelines(bool on);

 private:
  void failed();
  void handon(std::size_t size);

  std::FILE* stream_;
  std::string text_;
  int failure_ = 0;
  bool wholelines_ = false;
  std::string pending_;  // with wholelines: what the stream has still to get
};

// Gives each of the standard descriptors 0, 1 and 2 that the caller left
// closed something to hold its place, so that no file the run opens takes
// its number; using it then fails with EBADF as the closed descriptor would
// have. Called first thing in each program; `null` is the null device,
// named by tests that want it missing. Returns 0, or the errno when no
// place holder could be had.
int occupyclosedstandard(const char* null = "/dev/null");

// True when the run was started without the standard descriptor (0, 1 or
// 2): what holds its place is no file of the caller's, so no name that
// leads to it names a file.
bool startedwithout(int descriptor);
