// How an output reaches its path. A temporary file renamed into place means a
// run that cannot write never leaves half a file where a good one stood; but
// a rename makes a new file, so it is used only where the new file cannot be
// told from the old one written afresh: a regular file of one name whose
// owner, group and rights the temporary file is given before any text goes
// into it, and which then holds the same extended attributes and file flags
// (and where the user may write the file at all). Everything else is written
// where it stands. Every output that is open is listed with the stop
// handler, which puts it back should the run be stopped.
#include "outputfile.h"

#include <algorithm>
#include <cerrno>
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
#include <sys/ioctl.h>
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

// Text mode: the programs' text files end their lines in CR LF here.
int openexisting(const std::string& path) {
  return _open(path.c_str(), _O_WRONLY | _O_TEXT | _O_NOINHERIT);
}

// A file the run makes may have to go again when the run is stopped; the
// stop handler then deletes it through its handle, which takes the right to
// delete it.
int createnew(const std::string& path, bool, bool& taken) {
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE | DELETE,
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
    DeleteFileA(path.c_str());
  }
  return descriptor;
}

std::FILE* streamof(int descriptor) { return _fdopen(descriptor, "w"); }
int descriptorof(std::FILE* file) { return _fileno(file); }
NativeFile nativeof(int descriptor) {
  return reinterpret_cast<NativeFile>(_get_osfhandle(descriptor));
}
void closedescriptor(int descriptor) { _close(descriptor); }
int64_t position(int descriptor) { return _lseeki64(descriptor, 0, SEEK_CUR); }
bool cutat(int descriptor, int64_t size) { return _chsize_s(descriptor, size) == 0; }

int openbinary(const std::string& path) { return _open(path.c_str(), _O_WRONLY | _O_BINARY); }

int64_t filetime(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                              time.dwLowDateTime);
}

bool readtimes(const std::string& path, int64_t times[4]) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  times[0] = filetime(data.ftLastAccessTime);
  times[2] = filetime(data.ftLastWriteTime);
  return true;
}

bool renamefile(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

#else

int openexisting(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

// A temporary file that is to become an existing file is made private, so
// that nobody may read it before it has the old file's rights; a new file
// gets the rights any new file gets. `taken` tells that a file stands there
// already.
int createnew(const std::string& path, bool existing, bool& taken) {
  int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                          existing ? 0600 : 0666);
  taken = descriptor < 0 && errno == EEXIST;
  return descriptor;
}

std::FILE* streamof(int descriptor) { return ::fdopen(descriptor, "w"); }
int descriptorof(std::FILE* file) { return ::fileno(file); }
NativeFile nativeof(int descriptor) { return descriptor; }
void closedescriptor(int descriptor) { ::close(descriptor); }
int64_t position(int descriptor) { return ::lseek(descriptor, 0, SEEK_CUR); }
bool cutat(int descriptor, int64_t size) { return ::ftruncate(descriptor, size) == 0; }

int openbinary(const std::string& path) { return openexisting(path); }

bool readtimes(const std::string& path, int64_t times[4]) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  times[0] = st.st_atim.tv_sec;
  times[1] = st.st_atim.tv_nsec;
  times[2] = st.st_mtim.tv_sec;
  times[3] = st.st_mtim.tv_nsec;
  return true;
}

bool renamefile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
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

#else

bool sameextras(int, int) { return true; }

#endif

#endif

// The whole of a file as it stands; false when it cannot be read.
bool readwhole(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
  bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

// Ends a text written over a file where it stands: what the old file held
// past the new text goes.
bool cuthere(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  int64_t end = position(descriptorof(file));
  return end >= 0 && cutat(descriptorof(file), end);
}

}  // namespace

OutputFile::~OutputFile() {
  if (way_ != Way::Closed) close(false);
}

bool OutputFile::open(const std::string& path, const std::vector<std::string>& others) {
  if (way_ != Way::Closed) close(false);
  // No file has an empty name; it would only give the temporary file one.
  if (path.empty()) return false;
#ifdef _WIN32
  // An existing file is written where it stands, so it keeps its access
  // list, attributes, streams and names, which a new file would not have.
  FileFacts facts = filefacts(path);
  if (facts.kind == FileKind::Missing) {
    const std::string target = finaltarget(path);
    return replace(target, others, -1) || create(target);
  }
  if (facts.kind != FileKind::Regular) return through(path);
  const std::string target = finaltarget(path);
  // A file with the read-only attribute is refused, also where the system
  // would let its user write it anyway.
  DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return false;
  }
  int descriptor = openexisting(target);
  return descriptor >= 0 && inplace(target, descriptor);
#else
  // What stands there is what the system reaches from the path as given: a
  // link to an open descriptor leads to a pipe or a file that need not have
  // a name any more.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      const std::string target = finaltarget(path);
      return replace(target, others, -1) || create(target);
    }
    // A link loop, a folder that may not be searched: opening tells.
    return through(path);
  }
  if (!S_ISREG(st.st_mode)) return through(path);
  const bool descriptor = throughdescriptor(path);
  const std::string target = descriptor ? path : finaltarget(path);
  // A file the user may not write is refused as it stands.
  int fd = openexisting(target);
  if (fd < 0) return false;
  struct stat now;
  if (!descriptor && st.st_nlink == 1 && ::fstat(fd, &now) == 0 && now.st_ino == st.st_ino &&
      now.st_dev == st.st_dev && replace(target, others, fd)) {
    closedescriptor(fd);
    return true;
  }
  return inplace(target, fd);
#endif
}

bool OutputFile::through(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) return false;
  way_ = Way::Through;
  path_ = path;
  return true;
}

// The first free temporary name that is none of the run's other files takes
// the text; a name that another run takes first is passed over. False when
// there is none (every name taken, or the name too long to carry one), the
// folder takes no new file, or the temporary file would differ from the old
// file `old` (a descriptor, or -1 for a new file).
bool OutputFile::replace(const std::string& target, const std::vector<std::string>& others,
                         int old) {
  for (int i = 0; i < MAXTEMPORARY; ++i) {
    const std::string name = candidate(target, i);
    if (othersname(name, others)) continue;
    int fd;
    {
      // The temporary file is listed as soon as it stands, so that a stop
      // never leaves it behind.
      StopGuard guard;
      bool taken = false;
      fd = createnew(name, old >= 0, taken);
      if (fd < 0) {
        if (taken) continue;
        return false;
      }
      temporary_ = name;
      existing_ = old >= 0;
      made(Way::Replace, target, fd);
    }
#ifndef _WIN32
    struct stat st;
    if (old >= 0 && (::fstat(old, &st) != 0 || !takeover(fd, st) || !sameextras(fd, old))) {
      abandon(fd);
      return false;
    }
#endif
    file_ = streamof(fd);
    if (file_ == nullptr) {
      abandon(fd);
      return false;
    }
    return true;
  }
  return false;
}

// A new file made where it is named, for a name no temporary file can
// stand in for.
bool OutputFile::create(const std::string& target) {
  int fd;
  {
    StopGuard guard;
    bool taken = false;
    fd = createnew(target, false, taken);
    if (fd < 0) return false;
    made(Way::Created, target, fd);
  }
  file_ = streamof(fd);
  if (file_ == nullptr) {
    abandon(fd);
    return false;
  }
  return true;
}

// A file the run has just made at the descriptor, listed to go should the
// run be stopped; called under a StopGuard.
void OutputFile::made(Way way, const std::string& target, int descriptor) {
  way_ = way;
  path_ = target;
  undo_ = StopUndo();
  undo_.kind = StopUndo::Remove;
  undo_.file = nativeof(descriptor);
  undo_.name = way == Way::Replace ? temporary_.c_str() : path_.c_str();
  liststop(&undo_);
}

// Gives up a file the run made before any text went into it.
void OutputFile::abandon(int descriptor) {
  StopGuard guard;
  unliststop(&undo_);
  closedescriptor(descriptor);
  std::remove(undo_.name);
  way_ = Way::Closed;
}

bool OutputFile::inplace(const std::string& target, int descriptor) {
  old_ = OldFile();
  old_.kept = readtimes(target, old_.times) && readwhole(target, old_.bytes);
  file_ = streamof(descriptor);
  if (file_ == nullptr) {
    closedescriptor(descriptor);
    return false;
  }
  way_ = Way::InPlace;
  path_ = target;
  if (old_.kept) {
    StopGuard guard;
    undo_ = StopUndo();
    undo_.kind = StopUndo::PutBack;
    undo_.file = nativeof(descriptor);
    undo_.bytes = old_.bytes.data();
    undo_.size = old_.bytes.size();
    undo_.times = old_.times;
    liststop(&undo_);
  }
  return true;
}

bool OutputFile::close(bool whole) {
  if (way_ == Way::Closed) return false;
  std::FILE* file = file_;
  const Way way = way_;
  file_ = nullptr;
  way_ = Way::Closed;
  if (way == Way::Through) {
    // Nothing to put back, and a pipe may hold the closing up for as long
    // as its reader likes: a stop must get through meanwhile.
    bool ok = whole && std::fflush(file) == 0 && std::ferror(file) == 0;
    return std::fclose(file) == 0 && ok;
  }
  // From here the output is either whole at its path or as it was; a stop
  // waits until it is one or the other.
  StopGuard guard;
  bool ok = whole && std::fflush(file) == 0 && std::ferror(file) == 0;
  switch (way) {
    case Way::Closed:
    case Way::Through:
      break;
    case Way::InPlace: {
      ok = ok && cuthere(file);
      ok = std::fclose(file) == 0 && ok;
      if (!ok && old_.kept) {
        // The old bytes go back over what was written, and the file gets
        // its old times, so nothing that goes by the time takes it for new.
        int fd = openbinary(path_);
        if (fd >= 0) {
          putback(nativeof(fd), old_.bytes.data(), old_.bytes.size(), old_.times);
          closedescriptor(fd);
        }
      }
      break;
    }
    case Way::Created:
      ok = std::fclose(file) == 0 && ok;
      if (!ok) std::remove(path_.c_str());
      break;
    case Way::Replace:
      ok = std::fclose(file) == 0 && ok;
      if (ok && renamefile(temporary_, path_)) break;
      // A file may refuse to be replaced and still take new text (a file
      // mounted over another, as a container mounts one).
      if (ok && existing_) {
        ok = copyover(path_, temporary_);
      } else {
        ok = false;
      }
      std::remove(temporary_.c_str());
      break;
  }
  // An output that was never listed (written through, or in place with no
  // old text to put back) is not found there.
  unliststop(&undo_);
  old_ = OldFile();
  return ok;
}

bool OutputFile::copyover(const std::string& target, const std::string& from) {
  std::string text;
  if (!readwhole(from, text)) return false;
  int fd = openexisting(target);
  if (fd < 0) return false;
  OutputFile again;
  if (!again.inplace(target, fd)) return false;
  bool whole = std::fwrite(text.data(), 1, text.size(), again.file()) == text.size();
  return again.close(whole);
}
