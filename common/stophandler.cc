// The handler that puts the open outputs back when a run is stopped or
// crashes, and the guard that keeps it from finding an output half-way
// through a change. On a POSIX system it is a signal handler for every
// signal that would end the run: it may call only what a signal handler may
// call, and it ends the run by the same signal, so a shell and make see the
// status they always saw. On Windows it is a console control handler, which
// runs on a thread of its own beside the program, and the hooks of a crash
// and of abort(), which run on the program's own thread.
#include "stophandler.h"

#ifdef _WIN32
#include <windows.h>

#include <csignal>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// The open outputs, newest first; changed only under a StopGuard.
StopUndo* volatile listed = nullptr;

#ifdef _WIN32

CRITICAL_SECTION guard;
HANDLE mainthread = nullptr;
// How many StopGuards the program's own thread is inside; changed only
// while it holds `guard`.
int guarded = 0;
// The filter of a crash that was there before ours (the C runtime's).
LPTOP_LEVEL_EXCEPTION_FILTER hostfilter = nullptr;

// `held` tells that the program's own thread is held for good, so that
// nothing of its own uses the output's handle again.
void undo(const StopUndo& u, bool held) {
  if (u.kind == StopUndo::PutBack) {
    putback(u.file, u.at, u.bytes, u.size, u.end, u.times);
    return;
  }
  // The file goes when its last handle closes, which ending the process
  // does; it is made with the right to be deleted for this. Closed here,
  // the handle takes the file with it before the process is seen to end:
  // wine closes the handles of a process only after its end is seen, and
  // a file that stood a moment longer would be found by whoever waited.
  FILE_DISPOSITION_INFO info;
  info.DeleteFile = TRUE;
  if (SetFileInformationByHandle(u.file, FileDispositionInfo, &info, sizeof info) && held) {
    CloseHandle(u.file);
  }
}

// Ctrl-C, Ctrl-Break and a closed console. The program's own thread is
// held still first, so that no write of its own lands after the old text
// has gone back; the process then ends at once, as the system's own
// handler would end it, without running what the held thread might be
// inside of. Only calls on open handles are made here: a call that takes
// a name may need the heap, which the held thread may hold.
BOOL WINAPI onconsole(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  // Waits for an output that is changing state; never left again.
  EnterCriticalSection(&guard);
  // The thread is held only while an output is listed, which is never the
  // case once the run is ending: a thread that ends the process ends every
  // other thread first, and held after that (this one gone) it would never
  // end the process itself, which would then live on for ever.
  bool held = false;
  if (listed != nullptr && mainthread != nullptr &&
      SuspendThread(mainthread) != static_cast<DWORD>(-1)) {
    // Suspending is asynchronous; asking for the thread's context waits
    // until it is held.
    CONTEXT context;
    context.ContextFlags = CONTEXT_CONTROL;
    held = GetThreadContext(mainthread, &context) != 0;
  }
  for (StopUndo* u = listed; u != nullptr; u = u->next) undo(*u, held);
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

// A crash or an abort of the program's own thread puts the listed outputs
// back, through their handles only. A crash while an output changes state
// (inside a guard of this same thread, which lets it through) takes its
// course alone, as it does on other systems. The guard is never left
// again: the run is ending, and a Ctrl-C meanwhile must neither put the
// outputs back a second time nor end the run with its own status.
void putbackonthread() {
  EnterCriticalSection(&guard);
  if (guarded > 0) return;
  StopUndo* first = listed;
  listed = nullptr;
  // Nothing of the program's own runs after this; the thread is as good
  // as held.
  for (StopUndo* u = first; u != nullptr; u = u->next) undo(*u, true);
}

LONG WINAPI oncrash(EXCEPTION_POINTERS* info) {
  putbackonthread();
  return hostfilter != nullptr ? hostfilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

// abort() raises SIGABRT and, should the handler return, ends the process
// with status 3 in a way that lets the C runtime write out what its streams
// still hold, an output's among them, over the old text just put back. So
// the run ends here, at once, with the status abort() gives it.
extern "C" void onabort(int) {
  putbackonthread();
  TerminateProcess(GetCurrentProcess(), 3);
}

bool install() {
  InitializeCriticalSection(&guard);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainthread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(onconsole, TRUE);
  // A crash is handled on the thread that crashed, which after a stack
  // overflow has little stack left: this much is kept for the handler.
  ULONG reserve = 64 * 1024;
  SetThreadStackGuarantee(&reserve);
  hostfilter = SetUnhandledExceptionFilter(oncrash);
  // An abort the run was started with ignored stays ignored; a handler of
  // a host of the code stays.
  void (*host)(int) = std::signal(SIGABRT, onabort);
  if (host != SIG_DFL && host != SIG_ERR) std::signal(SIGABRT, host);
  return true;
}

#else

// Every signal whose default action ends the run and that a handler may
// catch, where the system has it; the real-time signals join them in
// eachstop(), since SIGRTMIN and SIGRTMAX need not be constants.
constexpr int STOPSIGNALS[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
#ifdef SIGPOLL
    // SIGIO where a system has both names; BSD's SIGIO alone is ignored by
    // default and stays out.
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
    SIGSYS,
};

template <typename Action>
void eachstop(Action action) {
  for (int signal : STOPSIGNALS) action(signal);
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) action(signal);
#endif
}

sigset_t stops;

// The stack the handler runs on, so that a run that overflowed its own
// stack can still put its outputs back: plain static memory, well above
// what the handler and the largest signal frame of a processor take.
alignas(16) char handlerstack[64 * 1024];

void usehandlerstack() {
  stack_t current;
  // A host of the code that gave the thread a stack of its own for its
  // handlers (a sanitizer) keeps it; it serves this handler too.
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t ours = {};
  ours.ss_sp = handlerstack;
  ours.ss_size = sizeof handlerstack;
  ::sigaltstack(&ours, nullptr);
}

extern "C" void onstop(int signal) {
  StopUndo* first = listed;
  listed = nullptr;
  for (StopUndo* u = first; u != nullptr; u = u->next) {
    if (u->kind == StopUndo::PutBack) {
      putback(u->file, u->at, u->bytes, u->size, u->end, u->times);
    } else {
      removemade(*u);
    }
  }
  // The run ends by the signal that stopped it, with a core where that
  // signal gives one: with its default action back, the signal is raised
  // again and let through. A crash of the program's own (a fault, abort())
  // ends the same way, with the crash's status.
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  ::raise(signal);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  ::sigprocmask(SIG_UNBLOCK, &one, nullptr);
}

bool install() {
  sigemptyset(&stops);
  eachstop([](int signal) { sigaddset(&stops, signal); });
  usehandlerstack();
  struct sigaction ours = {};
  ours.sa_handler = onstop;
  ours.sa_flags = SA_ONSTACK;
  // A second stop waits until the first has put everything back.
  ours.sa_mask = stops;
  eachstop([&ours](int signal) {
    struct sigaction old;
    // A signal the run was started with ignored (a background job, nohup)
    // stays ignored; one that already has a handler (a host of the code,
    // such as a fuzzer or a sanitizer) keeps it.
    if (::sigaction(signal, nullptr, &old) == 0 && (old.sa_flags & SA_SIGINFO) == 0 &&
        old.sa_handler == SIG_DFL) {
      ::sigaction(signal, &ours, nullptr);
    }
  });
  return true;
}

#endif

}  // namespace

// Every signal that ends a run waits while an output changes state, the
// faults among them: a fault of the program's own inside such a short
// moment (a SIGSEGV, SIGBUS, SIGFPE or SIGILL that the system cannot hold
// back) takes its default action at once, with no output put back.
StopGuard::StopGuard() {
  static const bool installed = install();
  (void)installed;
#ifdef _WIN32
  EnterCriticalSection(&guard);
  ++guarded;
#else
  ::sigprocmask(SIG_BLOCK, &stops, &saved_);
#endif
}

StopGuard::~StopGuard() {
#ifdef _WIN32
  --guarded;
  LeaveCriticalSection(&guard);
#else
  ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
#endif
}

void liststop(StopUndo* undo) {
  undo->next = listed;
  listed = undo;
}

void unliststop(StopUndo* undo) {
  StopUndo* volatile* at = &listed;
  while (*at != nullptr && *at != undo) at = &(*at)->next;
  if (*at == undo) *at = undo->next;
}

#ifdef _WIN32

namespace {

bool seek(NativeFile file, int64_t at) {
  LARGE_INTEGER to;
  to.QuadPart = at;
  return SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

bool putback(NativeFile file, int64_t at, const char* bytes, size_t size, int64_t end,
             const int64_t* times) {
  bool ok = seek(file, at);
  size_t done = 0;
  while (ok && done < size) {
    DWORD part = static_cast<DWORD>(size - done < (1u << 30) ? size - done : (1u << 30));
    DWORD written = 0;
    ok = WriteFile(file, bytes + done, part, &written, nullptr) != 0 && written > 0;
    done += written;
  }
  ok = ok && seek(file, end) && SetEndOfFile(file) != 0;
  ok = seek(file, at) && ok;
  if (times != nullptr) {
    FILETIME accessed;
    accessed.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(times[0]) & 0xFFFFFFFFu);
    accessed.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(times[0]) >> 32);
    FILETIME modified;
    modified.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(times[2]) & 0xFFFFFFFFu);
    modified.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(times[2]) >> 32);
    ok = SetFileTime(file, nullptr, &accessed, &modified) != 0 && ok;
  }
  return ok;
}

#else

bool putback(NativeFile file, int64_t at, const char* bytes, size_t size, int64_t end,
             const int64_t* times) {
  bool ok = ::lseek(file, static_cast<off_t>(at), SEEK_SET) == static_cast<off_t>(at);
  size_t done = 0;
  while (ok && done < size) {
    ssize_t n = ::write(file, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::ftruncate(file, static_cast<off_t>(end)) == 0;
  // What shares the descriptor (a shell that handed it over) goes on from
  // where the output began.
  ok = ::lseek(file, static_cast<off_t>(at), SEEK_SET) == static_cast<off_t>(at) && ok;
  if (times != nullptr) {
    struct timespec stamps[2];
    stamps[0].tv_sec = static_cast<time_t>(times[0]);
    stamps[0].tv_nsec = static_cast<long>(times[1]);
    stamps[1].tv_sec = static_cast<time_t>(times[2]);
    stamps[1].tv_nsec = static_cast<long>(times[3]);
    ok = ::futimens(file, stamps) == 0 && ok;
  }
  return ok;
}

bool removemade(const StopUndo& undo) {
  struct stat made;
  struct stat named;
  if (::fstat(undo.file, &made) != 0 ||
      ::fstatat(undo.folder, undo.name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      named.st_dev != made.st_dev || named.st_ino != made.st_ino) {
    return false;
  }
  if (::unlinkat(undo.folder, undo.name, 0) == 0) return true;
  return ::ftruncate(undo.file, 0) == 0;
}

#endif
