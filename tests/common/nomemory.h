// Memory that runs out on demand, for the tests of what a run does when an
// allocation fails: the tests' program takes its memory from an operator new
// of its own, which refuses every request while a NoMemory lives.
#pragma once

class NoMemory {
 public:
  NoMemory();
  ~NoMemory();
  NoMemory(const NoMemory&) = delete;
  NoMemory& operator=(const NoMemory&) = delete;
};
