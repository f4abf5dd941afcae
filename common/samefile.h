// Whether two names reach one file on disk, whatever their spelling. Both
// programs use it to keep an output from being written over an input.
#pragma once

#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "filekind.h"

namespace samefile_detail {

// The name as an absolute path with "." and ".." folded and the symbolic
// links of its existing part followed, so that two names of a file that does
// not exist yet still compare equal. A link at the end of the name leads to
// the name it holds, also where nothing stands there yet: writing the link
// makes that file.
inline std::filesystem::path resolved(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string followed = finaltarget(name);
  fs::path path = fs::absolute(fs::path(followed), ec);
  if (ec) return fs::path(followed).lexically_normal();
  fs::path canonical = fs::weakly_canonical(path, ec);
  if (ec) return path.lexically_normal();
  return canonical.lexically_normal();
}

inline bool samespelling(const std::filesystem::path& a, const std::filesystem::path& b) {
#ifdef _WIN32
  // Windows file names are case-free.
  std::wstring x = a.wstring();
  std::wstring y = b.wstring();
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    wchar_t p = x[i] >= L'A' && x[i] <= L'Z' ? static_cast<wchar_t>(x[i] - L'A' + L'a') : x[i];
    wchar_t q = y[i] >= L'A' && y[i] <= L'Z' ? static_cast<wchar_t>(y[i] - L'A' + L'a') : y[i];
    if (p != q) return false;
  }
  return true;
#else
  return a == b;
#endif
}

}  // namespace samefile_detail

// True when a and b name the same file. Two names of existing files are
// compared as files on disk, so a second spelling, a hard link or a symbolic
// link counts; otherwise their resolved paths are compared.
inline bool samefile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  if (a == b) return true;
  try {
    std::error_code ec;
    bool aexists = fs::exists(fs::path(a), ec) && !ec;
    bool bexists = fs::exists(fs::path(b), ec) && !ec;
    if (aexists && bexists) {
      bool same = fs::equivalent(fs::path(a), fs::path(b), ec);
      return !ec && same;
    }
    return samefile_detail::samespelling(samefile_detail::resolved(a), samefile_detail::resolved(b));
  } catch (const std::bad_alloc&) {
    // Memory running out says nothing of the names: taken for "not the same
    // file", it would let an output be written over an input.
    throw;
  } catch (const std::exception&) {
    // A name the platform cannot express as a path (on Windows, bytes that
    // are no text in the code page) matches only its own spelling.
    return false;
  }
}

// True when writing output would overwrite input: both name one file, and it
// keeps what it is given. A character device or a pipe keeps nothing, so
// naming one twice loses nothing.
inline bool overwrites(const std::string& output, const std::string& input) {
  return samefile(output, input) && !isstream(output);
}
