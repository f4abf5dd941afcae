// How an output reaches its path. A temporary file renamed into place means a
// run that cannot write never leaves half a file where a good one stood; but
// a rename makes a new file, so it is used only where the new file cannot be
// told from the old one written afresh: a regular file of one name whose
// owner, group and rights the temporary file is given before any text goes
// into it, and which then holds the same extended attributes and file flags
// (and where the user may write the file at all). Everything else is written
// where it stands. Every output that is open is listed with the stop
// handler, which puts it back should the run be stopped.
//
// Off Windows, the folder an output is opened in is held open, and every
// later step (the temporary file, the rename, a removal) is taken in it by
// name, so that a folder link changed meanwhile leads nothing elsewhere.
#include "outputfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <linux/kcmp.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#endif
#endif

#include "filekind.h"
#include "samefile.h"

namespace {

// Names a temporary file may try: path ".tmp", then ".tmp1" to ".tmp99".
constexpr int MAXTEMPORARY = 100;

std::string candidate(const std::string& path, int i) {
  return path + ".tmp" + (i == 0 ? std::string() : std::to_string(i));
}

// True when a temporary name is one of the run's other files: one it reads,
// or one it has still to write.
bool othersname(const std::string& name, const std::vector<std::string>& others) {
  for (const std::string& other : others) {
    if (samefile(name, other)) return true;
  }
  return false;
}

#ifdef _WIN32

// On Windows a file is named by its whole path; there is no folder to hold.
int openfolder(const std::string& target, std::string& name) {
  name = target;
  return -1;
}

// Text mode: the programs' text files end their lines in CR LF here.
int openexisting(int, const std::string& name) {
  return _open(name.c_str(), _O_WRONLY | _O_TEXT | _O_NOINHERIT);
}

int openreading(int, const std::string& name) {
  return _open(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

// A file the run makes may have to go again when the run is stopped; the
// stop handler then deletes it through its handle, which takes the right to
// delete it.
int createnew(int, const std::string& name, bool, bool& taken) {
  HANDLE handle = CreateFileA(name.c_str(), GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    return -1;
  }
  int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
  if (descriptor < 0) {
    CloseHandle(handle);
    DeleteFileA(name.c_str());
  }
  return descriptor;
}

std::FILE* streamof(int descriptor) { return _fdopen(descriptor, "w"); }
int copyof(int descriptor) { return _dup(descriptor); }
NativeFile nativeof(int descriptor) {
  return reinterpret_cast<NativeFile>(_get_osfhandle(descriptor));
}
void closedescriptor(int descriptor) { _close(descriptor); }
int64_t position(int descriptor) { return _lseeki64(descriptor, 0, SEEK_CUR); }
bool cutat(int descriptor, int64_t size) { return _chsize_s(descriptor, size) == 0; }
int64_t lengthof(int descriptor) { return _filelengthi64(descriptor); }

int readpart(int descriptor, char* block, size_t size) {
  return _read(descriptor, block, static_cast<unsigned>(size));
}
bool seekto(int descriptor, int64_t at) { return _lseeki64(descriptor, at, SEEK_SET) == at; }

int64_t filetime(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                              time.dwLowDateTime);
}

bool readtimes(int, const std::string& name, int64_t times[4]) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data)) return false;
  times[0] = filetime(data.ftLastAccessTime);
  times[2] = filetime(data.ftLastWriteTime);
  return true;
}

bool renamein(int, const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void removemade(const StopUndo& undo) { std::remove(undo.name); }

#else

// Opens the folder of target, a path whose links are followed, and gives
// target's name in it; -1 when target names no file in a folder.
int openfolder(const std::string& target, std::string& name) {
  namespace fs = std::filesystem;
  fs::path path(target);
  name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return -1;
  std::string folder = path.parent_path().string();
  if (folder.empty()) folder = ".";
  int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_PATH
  // A folder the user may search and write but not list still takes files.
  if (descriptor < 0 && errno == EACCES) {
    descriptor = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
#endif
  return descriptor;
}

int openexisting(int folder, const std::string& name) {
  return ::openat(folder, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

int openreading(int folder, const std::string& name) {
  return ::openat(folder, name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

// A temporary file that is to become an existing file is made private, so
// that nobody may read it before it has the old file's rights; a new file
// gets the rights any new file gets. It is opened for reading too, for a
// file that takes its text by a copy. `taken` tells that a file stands
// there already.
int createnew(int folder, const std::string& name, bool existing, bool& taken) {
  int descriptor = ::openat(folder, name.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                            existing ? 0600 : 0666);
  taken = descriptor < 0 && errno == EEXIST;
  return descriptor;
}

std::FILE* streamof(int descriptor) { return ::fdopen(descriptor, "w"); }
int copyof(int descriptor) { return ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0); }
NativeFile nativeof(int descriptor) { return descriptor; }
void closedescriptor(int descriptor) { ::close(descriptor); }
int64_t position(int descriptor) { return ::lseek(descriptor, 0, SEEK_CUR); }
bool cutat(int descriptor, int64_t size) { return ::ftruncate(descriptor, size) == 0; }
int64_t lengthof(int descriptor) {
  struct stat st;
  return ::fstat(descriptor, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

int readpart(int descriptor, char* block, size_t size) {
  ssize_t n;
  do {
    n = ::read(descriptor, block, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<int>(n);
}
bool seekto(int descriptor, int64_t at) { return ::lseek(descriptor, at, SEEK_SET) == at; }

bool readtimes(int descriptor, const std::string&, int64_t times[4]) {
  struct stat st;
  if (::fstat(descriptor, &st) != 0) return false;
  times[0] = st.st_atim.tv_sec;
  times[1] = st.st_atim.tv_nsec;
  times[2] = st.st_mtim.tv_sec;
  times[3] = st.st_mtim.tv_nsec;
  return true;
}

// Only a file's owner (or the superuser) may give it chosen times.
bool settimes(int descriptor) {
  struct stat st;
  const uid_t user = ::geteuid();
  return ::fstat(descriptor, &st) == 0 && (user == 0 || user == st.st_uid);
}

bool renamein(int folder, const std::string& from, const std::string& to) {
  return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

// True when the name in the folder still leads to the open file: a rename
// moves only a file the run made.
bool stillnames(int folder, const std::string& name, int descriptor) {
  struct stat named;
  struct stat made;
  return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(descriptor, &made) == 0 && named.st_dev == made.st_dev &&
         named.st_ino == made.st_ino;
}

// The superuser may write any file; a file with no write right for anyone
// is still refused, as it is refused to every other user.
bool readonly(int descriptor) {
  struct stat st;
  return ::geteuid() == 0 && ::fstat(descriptor, &st) == 0 && (st.st_mode & 0222) == 0;
}

// A descriptor that shares standard output's open file: the console then
// carries the output too, so that the lines of the two stay whole and in
// the order they were written.
bool sharesconsole(int number) {
  if (number == STDOUT_FILENO) return true;
#if defined(__linux__) && defined(SYS_kcmp)
  const long same = ::syscall(SYS_kcmp, ::getpid(), ::getpid(), KCMP_FILE, STDOUT_FILENO, number);
  if (same >= 0) return same == 0;
#endif
  // Where the system will not compare open files: the same file at the
  // same offset with the same flags.
  struct stat a;
  struct stat b;
  return ::fstat(STDOUT_FILENO, &a) == 0 && ::fstat(number, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino && ::fcntl(STDOUT_FILENO, F_GETFL) == ::fcntl(number, F_GETFL) &&
         ::lseek(STDOUT_FILENO, 0, SEEK_CUR) == ::lseek(number, 0, SEEK_CUR);
}

// Gives the temporary file the owner, group and rights of the file it is to
// replace, and checks that it has them: a system may refuse, or quietly drop
// a right (a set-group-ID bit for a group the user is not in).
bool takeover(int descriptor, const struct stat& old) {
  struct stat now;
  if (::fstat(descriptor, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  // Giving a file away clears its set-ID bits, so the rights come after.
  if (::fchmod(descriptor, old.st_mode & 07777) != 0) return false;
  return ::fstat(descriptor, &now) == 0 && now.st_uid == old.st_uid &&
         now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777);
}

#ifdef __linux__

using Attributes = std::vector<std::pair<std::string, std::string>>;

// A file's extended attributes that the user may see (an access list and a
// security label among them), by name and value in name order; false when
// they cannot be read whole.
bool attributesof(int descriptor, Attributes& attributes) {
  ssize_t size = ::flistxattr(descriptor, nullptr, 0);
  // A file system that keeps no attributes gives every file none.
  if (size < 0) return errno == ENOTSUP;
  std::string names(static_cast<size_t>(size), '\0');
  size = ::flistxattr(descriptor, &names[0], names.size());
  if (size < 0) return false;
  names.resize(static_cast<size_t>(size));
  for (size_t at = 0; at < names.size();) {
    std::string name(names.c_str() + at);
    at += name.size() + 1;
    ssize_t length = ::fgetxattr(descriptor, name.c_str(), nullptr, 0);
    if (length < 0) return false;
    std::string value(static_cast<size_t>(length), '\0');
    length = ::fgetxattr(descriptor, name.c_str(), &value[0], value.size());
    if (length < 0) return false;
    value.resize(static_cast<size_t>(length));
    attributes.emplace_back(std::move(name), std::move(value));
  }
  std::sort(attributes.begin(), attributes.end());
  return true;
}

// The file flags a user sets (chattr) and a new file may take from its
// folder; those the file system keeps for itself (how the file is laid out
// on disk) are no part of the file.
constexpr int USERFLAGS = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL |
                          FS_IMMUTABLE_FL | FS_APPEND_FL | FS_NODUMP_FL | FS_NOATIME_FL |
                          FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_DIRSYNC_FL |
                          FS_TOPDIR_FL | FS_NOCOW_FL | FS_DAX_FL | FS_PROJINHERIT_FL;

// The flags of a file; none where the file system has none.
int flagsof(int descriptor) {
  int flags = 0;
  if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) != 0) return 0;
  return flags & USERFLAGS;
}

// True when the temporary file holds what the old file holds besides its
// text: the same extended attributes and the same file flags.
bool sameextras(int temporary, int old) {
  Attributes mine;
  Attributes theirs;
  return attributesof(temporary, mine) && attributesof(old, theirs) && mine == theirs &&
         flagsof(temporary) == flagsof(old);
}

// A folder that lets a file be made but never renamed or removed (chattr
// +a) would keep every temporary file made in it.
bool appendonly(int folder) { return (flagsof(folder) & FS_APPEND_FL) != 0; }

#else

bool sameextras(int, int) { return true; }
bool appendonly(int) { return false; }

#endif

#endif

// What a file holds from `at` to its end, read through a descriptor of its
// own; false when it cannot be read.
bool readfrom(int descriptor, int64_t at, std::string& text) {
  if (!seekto(descriptor, at)) return false;
  char block[65536];
  int n;
  while ((n = readpart(descriptor, block, sizeof block)) > 0) {
    text.append(block, static_cast<size_t>(n));
  }
  return n == 0;
}

// Writes the whole text at the descriptor's offset.
bool writeall(int descriptor, const char* text, size_t size) {
  size_t done = 0;
  while (done < size) {
#ifdef _WIN32
    const size_t part = std::min<size_t>(size - done, 1u << 30);
    int n = _write(descriptor, text + done, static_cast<unsigned>(part));
#else
    ssize_t n = ::write(descriptor, text + done, size - done);
    if (n < 0 && errno == EINTR) continue;
#endif
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Flushes and closes a stream of the output. True when all of it was
// written.
bool endstream(std::FILE* file, bool ok) {
  if (file == nullptr) return false;
  ok = ok && std::fflush(file) == 0 && std::ferror(file) == 0;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

OutputFile::~OutputFile() {
  if (way_ != Way::Closed) {
    close(false);
  } else {
    // An open that memory running out cut short may have left its folder.
    release();
  }
}

bool OutputFile::open(const std::string& path, const std::vector<std::string>& others,
                      Console& console) {
  if (way_ != Way::Closed) close(false);
  outofmemory_ = false;
  // No file has an empty name; it would only give the temporary file one.
  if (path.empty()) return false;
#ifdef _WIN32
  // No output shares the console here: no name leads to its descriptor.
  (void)console;
  // An existing file is written where it stands, so it keeps its access
  // list, attributes, streams and names, which a new file would not have.
  FileFacts facts = filefacts(path);
  if (facts.kind == FileKind::Missing) return fresh(finaltarget(path), others);
  if (facts.kind != FileKind::Regular) return through(path);
  path_ = finaltarget(path);
  name_ = path_;
  // A file with the read-only attribute is refused, also where the system
  // would let its user write it anyway.
  DWORD attributes = GetFileAttributesA(path_.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return false;
  }
  int fd = openexisting(folder_, name_);
  return fd >= 0 && inplace(fd, openreading(folder_, name_));
#else
  // A standard descriptor the run was started without names no file: what
  // holds its place is the run's, not the caller's.
  const int number = owndescriptor(path);
  if (number >= 0) return !startedwithout(number) && throughown(number, console);
  // What stands there is what the system reaches from the path as given.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return fresh(finaltarget(path), others);
    // A link loop, a folder that may not be searched: opening tells.
    return through(path);
  }
  if (!S_ISREG(st.st_mode)) return through(path);
  // Another process's descriptor leads to a file whose name may since have
  // changed: it is written where it stands, by the link itself.
  if (throughdescriptor(path)) {
    path_ = path;
    name_ = path;
    int fd = openexisting(AT_FDCWD, path);
    if (fd < 0) return false;
    if (readonly(fd)) {
      closedescriptor(fd);
      return false;
    }
    return inplace(fd, openreading(AT_FDCWD, path));
  }
  return existing(path, finaltarget(path), others);
#endif
}

bool OutputFile::through(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) return false;
  way_ = Way::Through;
  path_ = path;
  return true;
}

// A new file: through a temporary file where one can stand in for it, else
// made where it is named.
bool OutputFile::fresh(const std::string& target, const std::vector<std::string>& others) {
  path_ = target;
  folder_ = openfolder(target, name_);
#ifndef _WIN32
  if (folder_ < 0) return false;
  // A folder that lets no file go would keep the file of a run that does
  // not complete, so none is made there until its text is whole.
  if (appendonly(folder_)) return later();
#endif
  if (replace(others, -1)) return true;
  if (create()) return true;
  release();
  return false;
}

#ifndef _WIN32

// An existing regular file, reached at target by the path as given.
bool OutputFile::existing(const std::string& path, const std::string& target,
                          const std::vector<std::string>& others) {
  path_ = target;
  folder_ = openfolder(target, name_);
  if (folder_ < 0) return false;
  // A file the user may not write is refused as it stands.
  int fd = openexisting(folder_, name_);
  if (fd < 0 || readonly(fd)) {
    if (fd >= 0) closedescriptor(fd);
    release();
    return false;
  }
  struct stat st;
  struct stat now;
  if (::stat(path.c_str(), &st) == 0 && ::fstat(fd, &now) == 0 && now.st_ino == st.st_ino &&
      now.st_dev == st.st_dev && now.st_nlink == 1 && !appendonly(folder_) &&
      replace(others, fd)) {
    closedescriptor(fd);
    return true;
  }
  return inplace(fd, openreading(folder_, name_));
}

// A new file in a folder that lets no file go: its text is held, and the
// file made when the text is whole. That it can be made there is asked
// now, so that a name that cannot be written is refused at once.
bool OutputFile::later() {
  struct stat st;
  if (::faccessat(folder_, ".", W_OK | X_OK, AT_EACCESS) != 0 ||
      ::fstatat(folder_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    release();
    return false;
  }
  way_ = Way::Created;
  return hold();
}

// One of the run's own descriptors: written through at its offset and in
// its mode, as the shell's own redirection to it would be. The console's
// own goes through the console: the output is console text there, never
// taken back. A regular file behind an appending descriptor gets the text
// at its end in one write once it is whole, and is never cut, since others
// may append to it too; any other regular file gets back what it held from
// the offset on should the output fail or the run be stopped, and one held
// from its start ends where the output ends.
bool OutputFile::throughown(int number, Console& console) {
  const int flags = ::fcntl(number, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return false;
  path_ = "/proc/self/fd/" + std::to_string(number);
  name_ = path_;
#ifdef __linux__
  if (sharesconsole(number)) {
    console_ = &console;
    // Without a buffer of its own, so that the output's text takes its
    // place among the console's lines as it is written.
    file_ = ::fopencookie(this, "w", {nullptr, take, nullptr, nullptr});
    if (file_ == nullptr) {
      console_ = nullptr;
      return false;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
    console.wholelines(true);
    way_ = Way::Through;
    return true;
  }
#else
  // Only Linux names the run's own descriptors (owndescriptor).
  (void)console;
#endif
  const int fd = copyof(number);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    descriptor_ = fd;
    way_ = Way::Through;
    return stream();
  }
  const int64_t at = position(fd);
  const bool append = (flags & O_APPEND) != 0;
  // The file is read through a descriptor of its own, which may be opened
  // by the descriptor's link whatever the file's name now is.
  int reading = -1;
  if (!append && at >= 0) {
    reading = ::open(path_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    struct stat seen;
    if (reading >= 0 && (::fstat(reading, &seen) != 0 || seen.st_dev != st.st_dev ||
                         seen.st_ino != st.st_ino)) {
      closedescriptor(reading);
      reading = -1;
    }
  }
  return inplace(fd, reading, at, !append && at == 0, append);
}

#endif

// The first free temporary name that is none of the run's other files takes
// the text; a name that another run takes first is passed over. False when
// there is none (every name taken, or the name too long to carry one), the
// folder takes no new file, or the temporary file would differ from the old
// file `old` (a descriptor, or -1 for a new file).
bool OutputFile::replace(const std::vector<std::string>& others, int old) {
  for (int i = 0; i < MAXTEMPORARY; ++i) {
    if (othersname(candidate(path_, i), others)) continue;
    {
      // The temporary file is listed as soon as it stands, so that a stop
      // never leaves it behind.
      StopGuard guard;
      temporary_ = candidate(name_, i);
      bool taken = false;
      int fd = createnew(folder_, temporary_, old >= 0, taken);
      if (fd < 0) {
        if (taken) continue;
        return false;
      }
      existing_ = old >= 0;
      way_ = Way::Replace;
      made(temporary_, fd);
    }
#ifndef _WIN32
    struct stat st;
    if (old >= 0 && (::fstat(old, &st) != 0 || !takeover(descriptor_, st) ||
                     !sameextras(descriptor_, old))) {
      abandon();
      return false;
    }
#endif
    if (!stream()) {
      abandon();
      return false;
    }
    return true;
  }
  return false;
}

// A new file made where it is named, for a name no temporary file can
// stand in for.
bool OutputFile::create() {
  {
    StopGuard guard;
    bool taken = false;
    int fd = createnew(folder_, name_, false, taken);
    if (fd < 0) return false;
    way_ = Way::Created;
    made(name_, fd);
  }
  if (!stream()) {
    abandon();
    return false;
  }
  return true;
}

// A file the run has just made at the descriptor, listed to go should the
// run be stopped; called under a StopGuard.
void OutputFile::made(const std::string& name, int descriptor) {
  descriptor_ = descriptor;
  undo_ = StopUndo();
  undo_.kind = StopUndo::Remove;
  undo_.file = nativeof(descriptor);
  undo_.folder = folder_;
  undo_.name = name.c_str();
  liststop(&undo_);
}

// Gives up a file the run made before any text went into it.
void OutputFile::abandon() {
  StopGuard guard;
  unliststop(&undo_);
  removemade(undo_);
  closedescriptor(descriptor_);
  descriptor_ = -1;
  way_ = Way::Closed;
}

// The stream the text goes through: one of a copy of the output's
// descriptor, which stays the run's for putting it back.
bool OutputFile::stream() {
  int copy = copyof(descriptor_);
  if (copy < 0) return false;
  file_ = streamof(copy);
  if (file_ == nullptr) {
    closedescriptor(copy);
    return false;
  }
  return true;
}

// A regular file written where it stands, from `at` on, with `reading` (-1
// for none) a descriptor of its own to read what it holds; the reading
// descriptor is closed here. `cut`: the file ends where the new text ends.
// `append`: the text goes after all the file holds, where others may be
// appending too, so it is held and appended whole, never cut or put back.
bool OutputFile::inplace(int descriptor, int reading, int64_t at, bool cut, bool append) {
  way_ = Way::InPlace;
  descriptor_ = descriptor;
  old_ = OldFile();
  old_.at = at;
  old_.end = lengthof(descriptor);
  old_.cut = cut && !append;
  bool read = false;
  if (reading >= 0) {
    try {
      read = !append && old_.end >= 0 && (at >= old_.end || readfrom(reading, at, old_.bytes));
    } catch (const std::exception&) {
      closedescriptor(reading);
      throw;
    }
    closedescriptor(reading);
  }
  if (append) return hold();
  old_.kept = read && readtimes(descriptor, name_, old_.times);
#ifndef _WIN32
  // A file that could not be given back its bytes and times is left as it
  // was by a failed or stopped run only if nothing reaches it before the
  // text is whole.
  if (!(old_.kept && settimes(descriptor))) return hold();
#endif
  if (!stream()) {
    close(false);
    return false;
  }
  if (old_.kept) {
    StopGuard guard;
    undo_ = StopUndo();
    undo_.kind = StopUndo::PutBack;
    undo_.file = nativeof(descriptor);
    undo_.bytes = old_.bytes.data();
    undo_.size = old_.bytes.size();
    undo_.at = old_.at;
    undo_.end = old_.end;
    undo_.times = old_.times;
    liststop(&undo_);
  }
  return true;
}

// The text goes to memory until it is whole; nothing is listed to be put
// back, since nothing reaches the file before then. Memory running out
// here is memory running out.
bool OutputFile::hold() {
#ifdef __linux__
  errno = 0;
  held_ = true;
  file_ = ::fopencookie(this, "w", {nullptr, take, nullptr, nullptr});
  if (file_ != nullptr) return true;
  held_ = false;
  const bool nomemory = errno == ENOMEM;
  close(false);
  if (nomemory) throw std::bad_alloc();
  return false;
#else
  // Only where files' times may be out of reach, descriptors are named and
  // folders can be append-only, which is Linux, is any text held.
  close(false);
  return false;
#endif
}

#ifdef __linux__

// Where the output's own stream puts its text: into memory while it is
// held, or through the console for an output on the console's own
// descriptor, so that a write that fails there is the console's, with its
// reason. Memory running out is kept, and fails the write: the stream then
// has its error flag set, as for any write that failed. A cookie's write
// returns 0, never less, for a failure.
ssize_t OutputFile::take(void* output, const char* data, size_t size) {
  OutputFile& self = *static_cast<OutputFile*>(output);
  try {
    if (self.held_) {
      self.heldtext_.append(data, size);
    } else {
      self.console_->write(data, size);
    }
  } catch (const std::bad_alloc&) {
    self.outofmemory_ = true;
    return 0;
  }
  return self.held_ || self.console_->failure() == 0 ? static_cast<ssize_t>(size) : 0;
}

#endif

// Hands the held text on in one write, once it is whole: where the file
// stands (at the descriptor's offset, or at its end for an appending one),
// or into a new file made now. `touched` tells whether the write began.
bool OutputFile::deliver(std::FILE* file, Way way, bool ok, bool& touched) {
  // The held stream's last text goes to memory too, and may find none.
  ok = ok && std::fflush(file) == 0 && std::ferror(file) == 0;
  std::fclose(file);
  held_ = false;
  ok = ok && !outofmemory_;
  if (ok && way == Way::Created) {
    bool taken = false;
    const int fd = createnew(folder_, name_, false, taken);
    ok = fd >= 0;
    if (ok) made(name_, fd);
  }
  if (ok) {
    touched = true;
    ok = writeall(descriptor_, heldtext_.data(), heldtext_.size());
  }
  std::string().swap(heldtext_);
  return ok;
}

// Ends a file written where it stands, under a StopGuard.
bool OutputFile::endinplace(bool ok, bool touched) {
  // What the old file held past the new text goes.
  if (ok && old_.cut) {
    const int64_t end = position(descriptor_);
    ok = end >= 0 && cutat(descriptor_, end);
  }
  // The old bytes go back over what was written, and the file gets its old
  // times, so nothing that goes by the time takes it for new.
  if (!ok && touched && old_.kept) {
    putback(nativeof(descriptor_), old_.at, old_.bytes.data(), old_.bytes.size(), old_.end,
            old_.times);
  }
  return ok;
}

bool OutputFile::close(bool whole) {
  if (way_ == Way::Closed) return false;
  std::FILE* file = file_;
  const Way way = way_;
  file_ = nullptr;
  way_ = Way::Closed;
  if (way == Way::Through) {
    // Nothing to put back, and a pipe may hold the closing up for as long
    // as its reader likes: a stop must get through meanwhile. Through the
    // console, the output is whole once the console has handed it on.
    bool ok = endstream(file, whole);
    if (console_ != nullptr) {
      console_->wholelines(false);
      ok = console_->flush() && ok;
    }
    if (descriptor_ >= 0) closedescriptor(descriptor_);
    descriptor_ = -1;
    console_ = nullptr;
    return ok;
  }
  // From here the output is either whole at its path or as it was; a stop
  // waits until it is one or the other.
  StopGuard guard;
  // Until held text is handed on, nothing has reached the file.
  bool touched = file != nullptr && !held_;
  bool ok = held_ ? deliver(file, way, whole, touched) : endstream(file, whole);
  switch (way) {
    case Way::Closed:
    case Way::Through:
      break;
    case Way::InPlace:
      ok = endinplace(ok, touched);
      break;
    case Way::Created:
      if (!ok && touched) removemade(undo_);
      break;
    case Way::Replace: {
#ifdef _WIN32
      // Windows may refuse to rename a file while a handle of it is open,
      // so the run's own goes first, as the stream's did; from here the
      // temporary file is found by its name.
      closedescriptor(descriptor_);
      descriptor_ = -1;
      const bool renamed = ok && renamein(folder_, temporary_, name_);
#else
      const bool renamed = ok && stillnames(folder_, temporary_, descriptor_) &&
                           renamein(folder_, temporary_, name_);
#endif
      if (renamed) break;
      // A file may refuse to be replaced and still take new text (a file
      // mounted over another, as a container mounts one).
      ok = ok && existing_ && copyover();
      removemade(undo_);
      break;
    }
  }
  // An output that was never listed (in place with no old text to put
  // back, or held until whole) is not found there.
  unliststop(&undo_);
  if (descriptor_ >= 0) closedescriptor(descriptor_);
  descriptor_ = -1;
  old_ = OldFile();
  release();
  return ok;
}

void OutputFile::release() {
#ifndef _WIN32
  if (folder_ >= 0) closedescriptor(folder_);
#endif
  folder_ = -1;
  console_ = nullptr;
}

// The temporary file's text, copied over the file it could not replace;
// only an existing file is replaced, which happens off Windows only. It
// runs while the output closes, which must end whatever happens, so memory
// running out here is a copy that failed.
bool OutputFile::copyover() {
#ifdef _WIN32
  return false;
#else
  try {
    std::string text;
    if (!readfrom(descriptor_, 0, text)) return false;
    int fd = openexisting(folder_, name_);
    if (fd < 0) return false;
    OutputFile again;
    again.path_ = path_;
    again.name_ = name_;
    if (!again.inplace(fd, openreading(folder_, name_))) return false;
    bool whole = std::fwrite(text.data(), 1, text.size(), again.file()) == text.size();
    return again.close(whole);
  } catch (const std::bad_alloc&) {
    return false;
  }
#endif
}
