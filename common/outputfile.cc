// How an output reaches its path. A temporary file renamed into place means a
// run that cannot write never leaves half a file where a good one stood; but
// a rename makes a new file, so it is used only where the new file cannot be
// told from the old one written afresh: a regular file of one name, with no
// extended attributes, whose owner, group and rights the temporary file is
// given before any text goes into it (and where the user may write the file
// at all). Everything else is written where it stands.
#include "outputfile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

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
#include <sys/xattr.h>
#endif
#endif

#include "filekind.h"
#include "samefile.h"

namespace {

// Names a temporary file may try: path ".tmp", then ".tmp1" to ".tmp99".
constexpr int MAXTEMPORARY = 100;

// The temporary file beside path: the first candidate that is no file yet
// (so nothing that happens to stand there is replaced, and no link is
// followed) and none of the run's other files; empty when every candidate is
// taken.
std::string temporaryname(const std::string& path, const std::vector<std::string>& others) {
  namespace fs = std::filesystem;
  for (int i = 0; i < MAXTEMPORARY; ++i) {
    std::string name = path + ".tmp" + (i == 0 ? std::string() : std::to_string(i));
    std::error_code ec;
    fs::file_status status = fs::symlink_status(fs::path(name), ec);
    if (fs::exists(status) || samefile(name, path)) continue;
    bool taken = false;
    for (const std::string& other : others) taken = taken || samefile(name, other);
    if (!taken) return name;
  }
  return std::string();
}

#ifdef _WIN32

// Text mode: the programs' text files end their lines in CR LF here.
int openexisting(const std::string& path) {
  return _open(path.c_str(), _O_WRONLY | _O_TEXT | _O_NOINHERIT);
}

int createnew(const std::string& path, bool) {
  return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
}

std::FILE* streamof(int descriptor) { return _fdopen(descriptor, "w"); }
int descriptorof(std::FILE* file) { return _fileno(file); }
void closedescriptor(int descriptor) { _close(descriptor); }
int64_t position(int descriptor) { return _lseeki64(descriptor, 0, SEEK_CUR); }
bool cutat(int descriptor, int64_t size) { return _chsize_s(descriptor, size) == 0; }

bool writeall(int descriptor, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t part = std::min<size_t>(bytes.size() - done, 1u << 30);
    int n = _write(descriptor, bytes.data() + done, static_cast<unsigned>(part));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

int openbinary(const std::string& path) { return _open(path.c_str(), _O_WRONLY | _O_BINARY); }

int64_t filetime(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                              time.dwLowDateTime);
}

FILETIME filetime(int64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) & 0xFFFFFFFFu);
  time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
  return time;
}

bool readtimes(const std::string& path, int64_t times[4]) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  times[0] = filetime(data.ftLastAccessTime);
  times[2] = filetime(data.ftLastWriteTime);
  return true;
}

void settimes(const std::string& path, const int64_t times[4]) {
  HANDLE handle = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  FILETIME accessed = filetime(times[0]);
  FILETIME modified = filetime(times[2]);
  SetFileTime(handle, nullptr, &accessed, &modified);
  CloseHandle(handle);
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
// gets the rights any new file gets.
int createnew(const std::string& path, bool existing) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                existing ? 0600 : 0666);
}

std::FILE* streamof(int descriptor) { return ::fdopen(descriptor, "w"); }
int descriptorof(std::FILE* file) { return ::fileno(file); }
void closedescriptor(int descriptor) { ::close(descriptor); }
int64_t position(int descriptor) { return ::lseek(descriptor, 0, SEEK_CUR); }
bool cutat(int descriptor, int64_t size) { return ::ftruncate(descriptor, size) == 0; }

bool writeall(int descriptor, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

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

void settimes(const std::string& path, const int64_t times[4]) {
  struct timespec stamps[2];
  stamps[0].tv_sec = static_cast<time_t>(times[0]);
  stamps[0].tv_nsec = static_cast<long>(times[1]);
  stamps[1].tv_sec = static_cast<time_t>(times[2]);
  stamps[1].tv_nsec = static_cast<long>(times[3]);
  ::utimensat(AT_FDCWD, path.c_str(), stamps, 0);
}

bool renamefile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// Extended attributes (an access list among them) stay with the file they
// belong to; a new file would not have them.
bool extendedattributes(const std::string& path) {
#ifdef __linux__
  return ::listxattr(path.c_str(), nullptr, 0) > 0;
#else
  (void)path;
  return false;
#endif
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
#ifdef _WIN32
  // An existing file is written where it stands, so it keeps its access
  // list, attributes, streams and names, which a new file would not have.
  FileFacts facts = filefacts(path);
  if (facts.kind == FileKind::Missing) {
    return replace(finaltarget(path), false, others) == Made::Done;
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
      return replace(finaltarget(path), false, others) == Made::Done;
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
      now.st_dev == st.st_dev && !extendedattributes(target)) {
    Made made = replace(target, true, others);
    if (made != Made::Refused) {
      closedescriptor(fd);
      return made == Made::Done;
    }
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

OutputFile::Made OutputFile::replace(const std::string& target, bool existing,
                                     const std::vector<std::string>& others) {
  const std::string temporary = temporaryname(target, others);
  if (temporary.empty()) return Made::Failed;
  int fd = createnew(temporary, existing);
  if (fd < 0) return errno == EACCES || errno == EPERM ? Made::Refused : Made::Failed;
#ifndef _WIN32
  if (existing) {
    struct stat old;
    if (::stat(target.c_str(), &old) != 0 || !takeover(fd, old)) {
      closedescriptor(fd);
      std::remove(temporary.c_str());
      return Made::Refused;
    }
  }
#endif
  file_ = streamof(fd);
  if (file_ == nullptr) {
    closedescriptor(fd);
    std::remove(temporary.c_str());
    return Made::Failed;
  }
  way_ = Way::Replace;
  path_ = target;
  temporary_ = temporary;
  existing_ = existing;
  return Made::Done;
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
  return true;
}

bool OutputFile::close(bool whole) {
  if (way_ == Way::Closed) return false;
  std::FILE* file = file_;
  const Way way = way_;
  file_ = nullptr;
  way_ = Way::Closed;
  bool ok = whole && std::fflush(file) == 0 && std::ferror(file) == 0;
  switch (way) {
    case Way::Closed:
      break;
    case Way::Through:
      return std::fclose(file) == 0 && ok;
    case Way::InPlace: {
      ok = ok && cuthere(file);
      ok = std::fclose(file) == 0 && ok;
      if (!ok && old_.kept) {
        // The old bytes go back over what was written, and the file gets
        // its old time, so nothing that goes by the time takes it for new.
        int fd = openbinary(path_);
        if (fd >= 0) {
          if (writeall(fd, old_.bytes)) cutat(fd, static_cast<int64_t>(old_.bytes.size()));
          closedescriptor(fd);
        }
        settimes(path_, old_.times);
      }
      old_ = OldFile();
      return ok;
    }
    case Way::Replace: {
      ok = std::fclose(file) == 0 && ok;
      if (ok && renamefile(temporary_, path_)) return true;
      // A file may refuse to be replaced and still take new text (a file
      // mounted over another, as a container mounts one).
      if (ok && existing_) ok = copyover(path_, temporary_);
      else ok = false;
      std::remove(temporary_.c_str());
      return ok;
    }
  }
  return false;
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
