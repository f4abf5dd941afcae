// What a run stopped from outside (Ctrl-C, kill, a closed terminal or
// console, a reader of its console that went away, a file size or CPU time
// limit, any signal whose default ends a run) or ended by a crash or an
// abort of its own puts back before it ends: every output still open is
// left as it was before the run.
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef _WIN32
#include <signal.h>
#endif

#ifdef _WIN32
using NativeFile = void*;  // a file's HANDLE
#else
using NativeFile = int;    // a file descriptor
#endif

// What putting one open output back takes. It is read by the stop handler,
// so it is filled before it is listed and left alone while it is listed.
struct StopUndo {
  enum Kind {
    Remove,   // a file the run made: it goes
    PutBack,  // a file written where it stands: it gets back `bytes` and `times`
  };
  Kind kind = Remove;
  NativeFile file{};           // the output's own open file
  int folder = -1;             // Remove: the folder it was made in, off Windows
  const char* name = nullptr;  // Remove: its name there (a whole path on Windows)
  const char* bytes = nullptr;  // PutBack: what stood from `at` on
  size_t size = 0;
  int64_t at = 0;   // PutBack: where the new text began
  int64_t end = 0;  // PutBack: the old length
  const int64_t* times = nullptr;  // PutBack: as readtimes gives them; none when null
  StopUndo* next = nullptr;
};

// Holds off every stop while an output changes state (is made, listed,
// renamed, closed), so that a stop never finds it half-way: a stop that
// comes meanwhile takes effect when the last guard ends. The first guard
// of a run sets up the handlers; a signal the run was started with ignored
// stays ignored, and one a host of the code handles keeps its handler.
class StopGuard {
 public:
  StopGuard();
  ~StopGuard();
  StopGuard(const StopGuard&) = delete;
  StopGuard& operator=(const StopGuard&) = delete;

 private:
#ifndef _WIN32
  sigset_t saved_;  // the signal mask to go back to
#endif
};

// Lists and unlists an open output; called under a StopGuard. Unlisting
// one that is not listed does nothing.
void liststop(StopUndo* undo);
void unliststop(StopUndo* undo);

// Writes `size` bytes of `bytes` over the file at `at`, makes it `end`
// bytes long again, sets its offset back to `at` and gives it `times` (when
// given). It calls only what a signal handler may call, so the stop handler
// and a failed write share it.
bool putback(NativeFile file, int64_t at, const char* bytes, size_t size, int64_t end,
             const int64_t* times);

#ifndef _WIN32
// Removes a file the run made (a Remove entry), but only while its name in
// its folder still leads to that very file: whatever stands there else is
// not the run's. A folder that lets no file go (append-only) keeps it, so
// it is emptied instead. True when none of the run's text is left there.
// Only what a signal handler may call is called.
bool removemade(const StopUndo& undo);
#endif
