// The operator new of the common tests: malloc, unless a NoMemory lives.
#include "nomemory.h"

#include <cstdlib>
#include <new>

namespace {

bool refusing = false;

}  // namespace

NoMemory::NoMemory() { refusing = true; }
NoMemory::~NoMemory() { refusing = false; }

void* operator new(std::size_t size) {
  void* block = refusing ? nullptr : std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
