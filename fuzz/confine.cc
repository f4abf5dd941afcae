// The scratch folder and the fence of the fuzz harnesses (Linux only: it
// wraps the C library's fopen and open at link time).
#include "confine.h"

#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

extern "C" std::FILE* __real_fopen(const char* path, const char* mode);
extern "C" int __real_open(const char* path, int flags, ...);

namespace fuzz {
namespace {

bool fenced = false;

void removescratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch(), ignored);
}

// A plain name: no folder part, so it can only be an entry of the working
// folder.
bool plainname(const char* name) {
  return name[0] != '\0' && std::strchr(name, '/') == nullptr;
}

bool allowed(const char* path) {
  const std::string& dir = scratch();
  if (std::strncmp(path, dir.c_str(), dir.size()) == 0 && path[dir.size()] == '/') {
    return plainname(path + dir.size() + 1);
  }
  return plainname(path);
}

}  // namespace

const std::string& scratch() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    fs::path path = fs::temp_directory_path() / ("bfm_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(path);
    return path.string();
  }();
  static const bool registered = std::atexit(removescratch) == 0;
  (void)registered;
  return dir;
}

void resetscratch() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec)) {
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

void writefile(const std::string& name, const uint8_t* data, size_t size) {
  std::FILE* f = __real_fopen((scratch() + "/" + name).c_str(), "wb");
  if (f == nullptr) fail("cannot create input file", name);
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

bool readfile(const std::string& name, std::string& text) {
  text.clear();
  std::FILE* f = __real_fopen((scratch() + "/" + name).c_str(), "rb");
  if (f == nullptr) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return true;
}

bool exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(scratch()) / name, ec);
}

// The run works in the scratch folder; libFuzzer's own files (its logs and
// findings) stay in the folder it was started in.
Fence::Fence() {
  std::error_code ec;
  home_ = std::filesystem::current_path(ec);
  std::filesystem::current_path(scratch());
  fenced = true;
}

Fence::~Fence() {
  fenced = false;
  std::error_code ec;
  std::filesystem::current_path(home_, ec);
}

int openfiles() {
  int count = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    ++count;
  }
  return count;
}

void fail(const std::string& what, const std::string& detail) {
  std::fprintf(stderr, "\n==== fuzz check failed: %s\n%s\n", what.c_str(), detail.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz

// Every fopen of the harness binary comes here; libFuzzer's own file work
// happens outside a run and passes straight through.
extern "C" std::FILE* __wrap_fopen(const char* path, const char* mode) {
  if (fuzz::fenced && !fuzz::allowed(path)) {
    errno = ENOENT;
    return nullptr;
  }
  return __real_fopen(path, mode);
}

// The outputs are opened below fopen; a new file's rights come as a third
// argument.
extern "C" int __wrap_open(const char* path, int flags, ...) {
  if (fuzz::fenced && !fuzz::allowed(path)) {
    errno = ENOENT;
    return -1;
  }
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  return __real_open(path, flags, mode);
}
