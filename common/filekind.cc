// What stands at a path, asked of the system without opening it for reading
// or writing, so that asking never blocks on a pipe or disturbs a device.
#include "filekind.h"

#include "console.h"

#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <cerrno>
#endif

namespace {

#ifdef _WIN32

// A named pipe is a stream; opening it to ask would connect to its server.
bool pipename(const std::string& path) {
  const std::string prefix = "\\\\.\\pipe\\";
  if (path.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char ch = path[i] == '/' ? '\\' : path[i];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch != prefix[i]) return false;
  }
  return true;
}

FileFacts handlefacts(HANDLE handle) {
  DWORD type = GetFileType(handle);
  if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) return {FileKind::Stream, 0};
  BY_HANDLE_FILE_INFORMATION info;
  if (type != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
    return {FileKind::Other, 0};
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {FileKind::Other, 0};
  return {FileKind::Regular, info.nNumberOfLinks};
}

// Opens what the path reaches only to ask about it: no access asked for
// first, read access for a device that wants one (CON).
HANDLE openforfacts(const std::string& path) {
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE handle = CreateFileA(path.c_str(), 0, share, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) return handle;
  DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return handle;
  return CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

#else

// A link that the process file system holds leads to what a process has
// open (a pipe, a file since renamed or removed), not to a name.
bool processlink(const std::filesystem::path& link) {
#ifdef __linux__
  constexpr long PROCFS_MAGIC = 0x9fa0;
  std::filesystem::path folder = link.parent_path();
  struct statfs info;
  return ::statfs(folder.empty() ? "." : folder.c_str(), &info) == 0 &&
         static_cast<long>(info.f_type) == PROCFS_MAGIC;
#else
  (void)link;
  return false;
#endif
}

// Follows each symbolic link at the end of path to the path it finally
// reaches; where `descriptor` is given, tells whether one of the links was a
// process link, where following stops.
std::string followlinks(const std::string& path, bool* descriptor) {
  namespace fs = std::filesystem;
  // The links in a row the system follows when it opens a path (Linux's
  // MAXSYMLINKS); one more, and the path is refused as a loop.
  constexpr int MAXLINKS = 40;
  try {
    fs::path at(path);
    for (int hop = 0;; ++hop) {
      std::error_code ec;
      if (!fs::is_symlink(fs::symlink_status(at, ec)) || ec) return at.string();
      if (descriptor != nullptr && processlink(at)) {
        *descriptor = true;
        return at.string();
      }
      if (hop == MAXLINKS) break;
      fs::path next = fs::read_symlink(at, ec);
      if (ec) return at.string();
      // A relative target counts from the link's folder; the folder part is
      // kept as written, so the system resolves it as it resolves the link.
      at = next.is_absolute() ? next : at.parent_path() / next;
    }
  } catch (const std::bad_alloc&) {
    // Memory running out says nothing of the name: taken for "no link", it
    // would have the link replaced by a file.
    throw;
  } catch (const std::exception&) {
    // A name that is no path on this system is no link either.
  }
  return path;
}

#endif

}  // namespace

FileFacts filefacts(const std::string& path) {
#ifdef _WIN32
  if (pipename(path)) return {FileKind::Stream, 0};
  HANDLE handle = openforfacts(path);
  if (handle != INVALID_HANDLE_VALUE) {
    FileFacts facts = handlefacts(handle);
    CloseHandle(handle);
    return facts;
  }
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {FileKind::Missing, 0};
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {FileKind::Other, 0};
  return {FileKind::Regular, 1};
#else
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    // A name that leads nowhere, a link to nothing among them, is missing;
    // a link loop or a folder that may not be searched is something else.
    return errno == ENOENT || errno == ENOTDIR ? FileFacts{FileKind::Missing, 0}
                                                : FileFacts{FileKind::Other, 0};
  }
  if (S_ISREG(st.st_mode)) return {FileKind::Regular, static_cast<uintmax_t>(st.st_nlink)};
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return {FileKind::Stream, 0};
  return {FileKind::Other, 0};
#endif
}

std::string finaltarget(const std::string& path) {
#ifdef _WIN32
  // The system follows every link of the path when it opens the file, and
  // gives the final path of what it opened.
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return path;
  }
  HANDLE handle = openforfacts(path);
  if (handle == INVALID_HANDLE_VALUE) return path;
  std::string target(MAX_PATH, '\0');
  for (;;) {
    DWORD n = GetFinalPathNameByHandleA(handle, &target[0], static_cast<DWORD>(target.size()),
                                        FILE_NAME_NORMALIZED);
    if (n == 0) {
      target = path;
      break;
    }
    if (n < target.size()) {
      target.resize(n);
      break;
    }
    target.resize(n + 1);
  }
  CloseHandle(handle);
  // The final path comes in the long form: "\\?\C:\..." or "\\?\UNC\host\...".
  if (target.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\\\" + target.substr(8);
  if (target.compare(0, 4, "\\\\?\\") == 0) return target.substr(4);
  return target;
#else
  return followlinks(path, nullptr);
#endif
}

bool throughdescriptor(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  bool descriptor = false;
  followlinks(path, &descriptor);
  return descriptor;
#endif
}

int owndescriptor(const std::string& path) {
#ifdef __linux__
  namespace fs = std::filesystem;
  bool descriptor = false;
  const fs::path link(followlinks(path, &descriptor));
  if (!descriptor) return -1;
  try {
    // The folder of a process's descriptors is /proc/PID/fd, or
    // /proc/PID/task/TID/fd for one of its threads; /proc/self and
    // /proc/thread-self are links to those of the process that asks.
    std::error_code ec;
    const fs::path folder = fs::canonical(link.parent_path(), ec);
    if (ec || folder.filename() != "fd") return -1;
    fs::path owner = folder.parent_path();
    if (owner.parent_path().filename() == "task") owner = owner.parent_path().parent_path();
    if (owner.filename().string() != std::to_string(::getpid())) return -1;
    const std::string number = link.filename().string();
    if (number.empty() || number.size() > 9) return -1;
    int fd = 0;
    for (char ch : number) {
      if (ch < '0' || ch > '9') return -1;
      fd = fd * 10 + (ch - '0');
    }
    return fd;
  } catch (const std::bad_alloc&) {
    // Memory running out says nothing of the name: taken for "no
    // descriptor", it would have the descriptor's file opened afresh.
    throw;
  } catch (const std::exception&) {
    return -1;
  }
#else
  (void)path;
  return -1;
#endif
}

std::FILE* openinput(const std::string& path, const char* mode) {
  try {
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(path), ec)) return nullptr;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // A name the platform cannot even express as a path is left to fopen.
  }
  if (startedwithout(owndescriptor(path))) return nullptr;
  return std::fopen(path.c_str(), mode);
}

bool isstream(const std::string& path) { return filefacts(path).kind == FileKind::Stream; }
