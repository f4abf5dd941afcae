// A scratch folder for the tests that need files, and the small helpers that
// write a file and read one back. Each object makes a folder of its own,
// under a name no other object and no other test process holds (ctest runs
// tests side by side), and removes it with everything in it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

inline void writefile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
