// The vector file and the C header, and the check that neither overwrites a
// script the run read or the other output.
#include "output.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <vector>

#include "hexdigits.h"
#include "outputfile.h"
#include "samefile.h"
#include "symbols.h"

namespace {

constexpr int32_t compiler_version = 23;
constexpr int32_t vectors_version = 22;

// The single body word of a vector file from a run that counted errors.
constexpr uint32_t ERRORWORD = 255;

// Writes an output through the shared writer, which must never make its
// temporary file of a script the run read or of the other output; false when
// the output could not be written whole.
bool writeoutput(const Compiler& c, const std::string& path,
                 const std::function<bool(std::FILE*)>& write) {
  std::vector<std::string> others = c.filenames;
  others.push_back(c.filename_out);
  if (c.print_cheader == 1) others.push_back(c.filename_chead);
  OutputFile output;
  if (!output.open(path, others, c.out)) return false;
  const bool written = output.close(write(output.file()));
  // Text held in memory that memory could not hold is memory running out,
  // not a file that could not be written; the file is untouched.
  if (output.outofmemory()) throw std::bad_alloc();
  return written;
}

int32_t labelvalue(Compiler& c, const std::string& name, bool& found) {
  int index = findglobalconstant(c, name);
  found = index > 0;
  return found ? c.globalconstants.entries[static_cast<size_t>(index)].symvalue : 0;
}

// Takes the lines of the vector file a word at a time and hands them to the
// file in blocks, so that writing a large vector file needs no memory of its
// size.
class VectorLines {
 public:
  explicit VectorLines(std::FILE* file) : file_(file), block_(BLOCK) {}

  void word(uint32_t value) {
    if (used_ + VECTORLINE > BLOCK) flush();
    putword(&block_[used_], value);
    used_ += VECTORLINE;
  }

  // Writes what is left; true when every block was written whole.
  bool finish() {
    flush();
    return ok_;
  }

 private:
  static constexpr size_t BLOCK = VECTORLINE * 4096;

  void flush() {
    ok_ = ok_ && std::fwrite(block_.data(), 1, used_, file_) == used_;
    used_ = 0;
  }

  std::FILE* file_;
  std::vector<char> block_;
  size_t used_ = 0;
  bool ok_ = true;
};

}  // namespace

void putword(char* at, uint32_t word) {
  // A vector file holds a line for every word a script emits, so the digits
  // come from a table of byte values, two at a time.
  at = lowerhexpairs.put(at, word >> 24);
  at = lowerhexpairs.put(at, word >> 16);
  at = lowerhexpairs.put(at, word >> 8);
  at = lowerhexpairs.put(at, word);
  *at = '\n';
}

void writevectors(Compiler& c, const std::string& filename) {
  c.out.printf("  Writing Vectors %s\n", filename.c_str());
  bool found = false;
  int32_t entry = labelvalue(c, "__call_MAIN", found);
  if (!found) {
    // No line end: the next console output goes on in the same line.
    c.out.printf("ERROR: cannot find main");
    ++c.ERRCNT;
  }
  int32_t table = labelvalue(c, "__label_NULL_FILENAMES", found);
  if (c.ERRCNT > 0) entry = 0;

  bool errorbody = c.ERRCNT != 0;
  uint32_t checksum = 0;
  bool written = writeoutput(c, filename, [&](std::FILE* file) {
    VectorLines lines(file);
    lines.word(static_cast<uint32_t>(vectors_version) * 65536u +
               static_cast<uint32_t>(compiler_version));
    lines.word(static_cast<uint32_t>(entry));
    lines.word(static_cast<uint32_t>(table));
    lines.word(static_cast<uint32_t>(c.NextGlobalvariables));
    lines.word(static_cast<uint32_t>(c.NVECTS));
    if (errorbody) {
      lines.word(ERRORWORD);
    } else {
      for (const commandrecord& r : c.commands) {
        for (int w = 0; w < r.LEN; ++w) {
          uint32_t word = static_cast<uint32_t>(vectword(r, w));
          lines.word(word);
          checksum += word;
        }
      }
    }
    return lines.finish();
  });
  if (!written) {
    c.out.printf("ERROR: Cannot write vector file %s\n", filename.c_str());
    ++c.ERRCNT;
    return;
  }
  if (!errorbody) {
    c.out.printf("   Commands Generated %d\n", c.NCMDS);
    c.out.printf("   Vectors Generated %d\n", c.NVECTS);
    c.out.printf("   Vector CheckSum %08x\n", static_cast<unsigned>(checksum));
  }
}

void writecheader(Compiler& c, const std::string& filename) {
  c.out.printf("  Writing C Header File %s\n", filename.c_str());
  std::string text;
  for (int i = 1; i <= c.globalconstants.count; ++i) {
    const symbolentry& e = c.globalconstants.entries[static_cast<size_t>(i)];
    if (!addresslabel(e.symname)) continue;
    char value[16];
    std::snprintf(value, sizeof value, "0x%08x\n", static_cast<unsigned>(e.symvalue));
    text += "#define " + e.symname + " " + value;
  }
  auto write = [&text](std::FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  };
  if (!writeoutput(c, filename, write)) {
    c.out.printf("ERROR: Cannot write C header file %s\n", filename.c_str());
    ++c.ERRCNT;
  }
}

int checkoutputs(Compiler& c) {
  int clear = 1;
  auto script = [&c](const std::string& output) -> const std::string* {
    for (const std::string& name : c.filenames) {
      if (overwrites(output, name)) return &name;
    }
    return nullptr;
  };
  if (const std::string* name = script(c.filename_out)) {
    c.out.printf("ERROR: Vector file %s is the script file %s\n", c.filename_out.c_str(),
                 name->c_str());
    ++c.ERRCNT;
    clear = 0;
  }
  if (c.print_cheader != 1) return clear;
  if (const std::string* name = script(c.filename_chead)) {
    c.out.printf("ERROR: C header file %s is the script file %s\n", c.filename_chead.c_str(),
                 name->c_str());
    ++c.ERRCNT;
    clear = 0;
  } else if (overwrites(c.filename_chead, c.filename_out)) {
    c.out.printf("ERROR: C header file %s is the vector file %s\n", c.filename_chead.c_str(),
                 c.filename_out.c_str());
    ++c.ERRCNT;
    clear = 0;
  }
  return clear;
}
