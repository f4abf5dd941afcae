// How an output reaches its path. A new file, or a regular file with one
// name, is written to a temporary file beside it and renamed into place only
// when complete, so a run that cannot write never leaves a half-written file
// where a good one stood. The rename would turn a device, a pipe or a link
// into a regular file and part a file from its other names, so all of those
// are written where they stand, and so is a file whose folder refuses the
// temporary file; a regular file written in place gets its old text back
// when the writing fails.
#include "outputfile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "filekind.h"
#include "samefile.h"

namespace {

// Names a temporary file may try: path ".tmp", then ".tmp1" to ".tmp99".
constexpr int MAXTEMPORARY = 100;

// True when name is a file the run must not write through: a script it read
// or one of its outputs.
bool reserved(const Compiler& c, const std::string& name) {
  for (const std::string& script : c.filenames) {
    if (samefile(name, script)) return true;
  }
  if (samefile(name, c.filename_out)) return true;
  return c.print_cheader == 1 && samefile(name, c.filename_chead);
}

// The temporary file beside path: the first candidate that is no file yet
// (so nothing that happens to stand there is replaced, and no link is
// followed) and is not reserved; empty when every candidate is taken.
std::string temporaryname(const Compiler& c, const std::string& path) {
  namespace fs = std::filesystem;
  for (int i = 0; i < MAXTEMPORARY; ++i) {
    std::string name = path + ".tmp" + (i == 0 ? std::string() : std::to_string(i));
    std::error_code ec;
    fs::file_status status = fs::symlink_status(fs::path(name), ec);
    if (fs::exists(status) || samefile(name, path) || reserved(c, name)) continue;
    return name;
  }
  return std::string();
}

enum class Replaced {
  Done,
  Failed,   // the target is as it was
  Refused,  // as Failed, but only because the folder would not have it
};

// Writes path through a temporary file beside it.
Replaced replacefile(const Compiler& c, const std::string& path, const OutputText& write) {
  namespace fs = std::filesystem;
  const std::string temporary = temporaryname(c, path);
  if (temporary.empty()) return Replaced::Failed;
  std::FILE* file = std::fopen(temporary.c_str(), "w");
  if (file == nullptr) {
    return errno == EACCES || errno == EPERM ? Replaced::Refused : Replaced::Failed;
  }
  bool ok = write(file);
  ok = std::fclose(file) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(temporary, path, ec);
  if (ok && !ec) return Replaced::Done;
  std::error_code ignored;
  fs::remove(temporary, ignored);
  // A folder may take a new file and still refuse to let it replace one of
  // another owner's (a shared folder that keeps each user's files).
  bool refused = ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted;
  return ok && refused ? Replaced::Refused : Replaced::Failed;
}

// Writes the file where it stands, through every name it has.
bool writethrough(const std::string& path, const OutputText& write) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  bool ok = write(file);
  return std::fclose(file) == 0 && ok;
}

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

// Writes a regular file where it stands; should the writing fail part way,
// the file gets back what it held (a file that did not even open is given
// its own bytes again, which changes nothing).
bool rewritefile(const std::string& path, const OutputText& write) {
  std::string before;
  bool kept = readwhole(path, before);
  if (writethrough(path, write)) return true;
  if (kept) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
      std::fwrite(before.data(), 1, before.size(), file);
      std::fclose(file);
    }
  }
  return false;
}

}  // namespace

bool writeoutput(const Compiler& c, const std::string& path, const OutputText& write) {
  const std::string target = finaltarget(path);
  const FileFacts facts = filefacts(target);
  if (facts.kind == FileKind::Missing || (facts.kind == FileKind::Regular && facts.links == 1)) {
    Replaced replaced = replacefile(c, target, write);
    if (replaced == Replaced::Done) return true;
    if (replaced == Replaced::Failed || facts.kind == FileKind::Missing) return false;
  }
  if (facts.kind == FileKind::Regular) return rewritefile(target, write);
  return writethrough(target, write);
}
