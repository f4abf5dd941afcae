// How the text of an output reaches the path the user named, for every
// output of both programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console.h"
#include "stophandler.h"

// One output on its way to its path. A new file, or a regular file of one
// name that a new file could stand in for unnoticed (the same owner, group,
// rights, extended attributes and file flags), is written to a temporary
// file beside it that takes its place only when complete. Every other file
// is written where it stands and stays what it is: a device or a pipe is
// written through, one of the run's own descriptors is written through at
// its offset and in its mode (the console's own through the console), and
// a regular file (a file of several names, another user's file, one with
// attributes of its own, one whose folder takes no new file or lets none
// go, or whose name leaves no room for a temporary one) gets its old bytes
// and times back should the writing fail or the run be stopped. A new file
// that no temporary file can stand in for is made where it is named, and
// goes again should its writing fail.
//
// Where nothing could be put back, the text is held in memory until it is
// whole and only then handed on in one write: to a file whose times could
// not be given back, to a file behind an appending descriptor (never cut,
// since others may append to it too), and to a new file in a folder that
// lets no file go, which is made only then. A run that does not complete
// such an output leaves its file untouched, or never makes it.
//
// Every step after the open is taken in the folder the output was opened
// in, whatever happens to the path meanwhile.
class OutputFile {
 public:
  OutputFile() = default;
  // An output still open is abandoned: its path keeps what it held.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens the output at path for writing text. `others` names the files the
  // run reads or writes besides this one, which a temporary file must never
  // be; `console` is the run's console, through which an output on the
  // console's own descriptor goes. False when the output cannot be opened
  // for writing (an empty name, a read-only file, a folder, a missing
  // folder, a descriptor not open for writing, a standard descriptor the run
  // was started without); nothing at path has changed then.
  bool open(const std::string& path, const std::vector<std::string>& others, Console& console);

  // Where the text goes while the output is open.
  std::FILE* file() const { return file_; }

  // Ends the output; `whole` tells whether all of its text went to file().
  // True when the whole text stands at the path; otherwise what stood there
  // stands there again (a regular file with its old bytes and times).
  bool close(bool whole);

  // True when memory ran out while the text was held, or while it went
  // through the console: the output failed for that, not for its file.
  bool outofmemory() const { return outofmemory_; }

 private:
  enum class Way {
    Closed,
    Through,  // a device, a pipe or another process's file: nothing to put back
    Replace,  // written to a temporary file that then takes the path
    Created,  // a new file written where it is named (held: made when whole)
    InPlace,  // a regular file written where it stands
  };

  // What a regular file written where it stands held, to be put back.
  struct OldFile {
    std::string bytes;      // what stood from `at` to the old end
    bool kept = false;      // bytes and times are known
    int64_t at = 0;         // where the new text begins
    int64_t end = 0;        // the old length
    int64_t times[4] = {};  // access and modification time, as the system keeps them
    bool cut = false;       // the file ends where the new text ends
  };

  bool throughown(int number, Console& console);
  bool through(const std::string& path);
  bool fresh(const std::string& target, const std::vector<std::string>& others);
  bool existing(const std::string& path, const std::string& target,
                const std::vector<std::string>& others);
  bool replace(const std::vector<std::string>& others, int old);
  bool create();
  bool inplace(int descriptor, int reading, int64_t at = 0, bool cut = true,
               bool append = false);
  bool later();
  bool hold();
#ifdef __linux__
  static ssize_t take(void* output, const char* data, size_t size);
#endif
  bool deliver(std::FILE* file, Way way, bool ok, bool& touched);
  bool stream();
  void made(const std::string& name, int descriptor);
  void abandon();
  bool endinplace(bool ok, bool touched);
  bool copyover();
  void release();

  Way way_ = Way::Closed;
  std::FILE* file_ = nullptr;
  int descriptor_ = -1;     // the file the text is for (Replace: the temporary), the run's own
  Console* console_ = nullptr;  // the console, whose descriptor the output shares
  int folder_ = -1;         // the folder the file was opened in (off Windows)
  std::string path_;        // the output's path, its links followed
  std::string name_;        // its name in folder_ (on Windows the whole path)
  std::string temporary_;   // Replace: the temporary's name in folder_
  bool existing_ = false;   // Replace: a file stands at name_
  OldFile old_;             // InPlace
  bool held_ = false;       // file_ holds the text in heldtext_ until it is whole
  std::string heldtext_;
  bool outofmemory_ = false;  // memory ran out while the text was held
  StopUndo undo_;           // how a stopped run puts this output back
};
