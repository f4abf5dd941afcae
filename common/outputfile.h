// How the text of an output reaches the path the user named, for every
// output of both programs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "stophandler.h"

// One output on its way to its path. A new file, or a regular file of one
// name that a new file could stand in for unnoticed (the same owner, group,
// rights, extended attributes and file flags), is written to a temporary
// file beside it that takes its place only when complete. Every other file
// is written where it stands and stays what it is: a device, a pipe or what
// an open descriptor holds is written through, and a regular file (a file
// of several names, another user's file, one with attributes of its own,
// one whose folder takes no new file or whose name leaves no room for a
// temporary one) gets its old bytes and times back should the writing fail
// or the run be stopped. A new file that no temporary file can stand in for
// is made where it is named, and goes again should its writing fail.
class OutputFile {
 public:
  OutputFile() = default;
  // An output still open is abandoned: its path keeps what it held.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens the output at path for writing text. `others` names the files the
  // run reads or writes besides this one, which a temporary file must never
  // be. False when the output cannot be opened for writing (an empty name, a
  // read-only file, a folder, a missing folder); nothing at path has changed
  // then.
  bool open(const std::string& path, const std::vector<std::string>& others);

  // Where the text goes while the output is open.
  std::FILE* file() const { return file_; }

  // Ends the output; `whole` tells whether all of its text went to file().
  // True when the whole text stands at the path; otherwise what stood there
  // stands there again (a regular file with its old bytes and times).
  bool close(bool whole);

 private:
  enum class Way {
    Closed,
    Through,  // written where it stands; nothing to put back
    Replace,  // written to a temporary file that then takes the path
    Created,  // a new file written where it is named
    InPlace,  // a regular file written where it stands
  };

  // What a regular file written in place held, to be put back.
  struct OldFile {
    std::string bytes;
    bool kept = false;      // bytes holds the whole file
    int64_t times[4] = {};  // access and modification time, as the system keeps them
  };

  bool through(const std::string& path);
  bool replace(const std::string& target, const std::vector<std::string>& others, int old);
  bool create(const std::string& target);
  bool inplace(const std::string& target, int descriptor);
  bool copyover(const std::string& target, const std::string& from);
  void made(Way way, const std::string& target, int descriptor);
  void abandon(int descriptor);

  Way way_ = Way::Closed;
  std::FILE* file_ = nullptr;
  std::string path_;       // the file the text is for
  std::string temporary_;  // Replace: where the text is written first
  bool existing_ = false;  // Replace: a file stands at path_
  OldFile old_;            // InPlace
  StopUndo undo_;          // how a stopped run puts this output back
};
