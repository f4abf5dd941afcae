// What stands at a path an output is written to, and where its symbolic
// links lead. How an output reaches its path depends on it: only a regular
// file can be replaced by a new one; a device or a pipe can only be written
// through, and naming one twice loses nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

enum class FileKind {
  Missing,  // nothing stands there yet
  Regular,  // a regular file
  Stream,   // a character device or a pipe: it passes on what it receives
  Other,    // anything else: a folder, a block device, a socket, a link loop
};

struct FileFacts {
  FileKind kind;
  uintmax_t links;  // names of a regular file (hard links); 0 for the rest
};

// What the path reaches, its symbolic links followed.
FileFacts filefacts(const std::string& path);

// The path of the file that path finally reaches: each symbolic link at the
// end of the path is followed, also one whose target does not exist yet. A
// path that is no link comes back unchanged, and so does a chain of links
// that never ends.
std::string finaltarget(const std::string& path);

// True when a symbolic link on the way from path to what it reaches belongs
// to the system's table of what a process holds open (/dev/fd/N,
// /proc/self/fd/N, /dev/stdout): it leads to the open file itself, a pipe
// or a file whose name may since have changed, so its target is no name to
// write to.
bool throughdescriptor(const std::string& path);

// The number of the run's own open descriptor that the path leads to
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N, or a link to one of them), or
// -1 when it leads to none: what such a name reaches is to be written
// through the descriptor itself, at its offset and in its mode, as the
// shell's own redirection to it would be.
int owndescriptor(const std::string& path);

// Opens an input for reading in the given mode; null when the path names no
// file to read: nothing stands there, a folder (which some systems open as
// a file that reads nothing), or a standard descriptor the run was started
// without (/dev/stdin after <&-), whose place holder is no file of the
// caller's.
std::FILE* openinput(const std::string& path, const char* mode);

// True when the path reaches a character device or a pipe.
bool isstream(const std::string& path);
