// What both harnesses share: a scratch folder of their own that each run
// starts afresh in, the fence that keeps a run's file opens inside it, and
// the checks that a run left no open file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz {

// Creates the scratch folder once per process; returns its absolute path.
const std::string& scratch();

// Empties the scratch folder, so each run starts with nothing left over.
void resetscratch();

// Writes a file into the scratch folder.
void writefile(const std::string& name, const uint8_t* data, size_t size);

// Reads a file of the scratch folder; false when it does not exist.
bool readfile(const std::string& name, std::string& text);

// True when the scratch folder holds an entry of that name.
bool exists(const std::string& name);

// While a fence is up, the programs may open only plain names of the scratch
// folder (or the scratch path, "/" and a plain name); anything else fails as
// a missing file, so a script cannot reach /dev/stdin, /dev/zero or the
// files of the machine. The scratch folder is the working folder meanwhile.
class Fence {
 public:
  Fence();
  ~Fence();
  Fence(const Fence&) = delete;
  Fence& operator=(const Fence&) = delete;

 private:
  std::filesystem::path home_;
};

// The number of open file descriptors of the process.
int openfiles();

// Reports a broken expectation about a run and stops the fuzzer on it.
[[noreturn]] void fail(const std::string& what, const std::string& detail);

}  // namespace fuzz
