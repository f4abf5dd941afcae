// What the tests of both programs share: a scratch folder for the tests that
// need files, the small helpers that write a file and read one back, and the
// text helpers and streams of the tests that read what a program wrote. Each
// Scratch object makes a folder of its own, under a name no other object and
// no other test process holds (ctest runs tests side by side), and removes it
// with everything in it.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

inline void writefile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything the file received, read back from the start.
inline std::string drain(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int ch = std::getc(file); ch != EOF; ch = std::getc(file)) text.push_back(static_cast<char>(ch));
  return text;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> splitlines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// `text` written `times` times over.
inline std::string repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

#ifdef __GLIBC__
// A stream that hands out `text` and then fails, like a file on a disk that
// goes away part way through; closing it frees what it holds.
inline std::FILE* failingread(const std::string& text) {
  struct Source {
    std::string text;
    size_t at = 0;
  };
  cookie_io_functions_t io{};
  io.read = [](void* cookie, char* buffer, size_t size) -> ssize_t {
    Source& source = *static_cast<Source*>(cookie);
    if (source.at == source.text.size()) {
      errno = EIO;
      return -1;
    }
    size_t n = std::min(size, source.text.size() - source.at);
    source.text.copy(buffer, n, source.at);
    source.at += n;
    return static_cast<ssize_t>(n);
  };
  io.close = [](void* cookie) -> int {
    delete static_cast<Source*>(cookie);
    return 0;
  };
  Source* source = new Source{text, 0};
  std::FILE* file = fopencookie(source, "r", io);
  if (file == nullptr) delete source;
  return file;
}
#endif

class Scratch {
 public:
  Scratch() : path_(makefolder()) {}
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of a file in the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes a file in the folder and returns its path.
  std::string write(const std::string& name, const std::string& text) const {
    std::string path = file(name);
    writefile(path, text);
    return path;
  }

 private:
  // Creating the folder is what claims its name: a name that exists already,
  // made by this process or another, is passed over for the next one.
  static std::filesystem::path makefolder() {
    static std::mt19937_64 engine(std::random_device{}() ^
                                  static_cast<uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
      std::filesystem::path path = base / ("bfm_test_" + std::to_string(engine()));
      if (std::filesystem::create_directory(path)) return path;
    }
  }

  std::filesystem::path path_;
};

// A scratch folder that is the working folder while the object lives; the
// working folder before it is restored before the folder is removed.
class ScratchWorkingFolder : public Scratch {
 public:
  ScratchWorkingFolder() : home_(std::filesystem::current_path()) {
    std::filesystem::current_path(path());
  }
  ~ScratchWorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(home_, ignored);
  }

 private:
  std::filesystem::path home_;
};
