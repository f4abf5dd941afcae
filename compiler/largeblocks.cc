// Where the record store's large blocks come from. On Linux a large block is
// mapped on a 2 MiB boundary and advised for huge pages: the first write to
// a fresh 4 KiB page costs a trap into the system, and on a virtual machine
// that trap is dear, so a big script's records would spend more time on
// faults than on compiling. With huge pages the same records take a few
// faults instead of hundreds. Elsewhere (Windows, or a system without the
// advice) the block is plain memory and only takes more faults. Small
// blocks are plain memory everywhere: a huge page costs a small script more
// than the few pages it touches.
#include "largeblocks.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#define BFM_HUGEBLOCKS 1
#endif

// Under the leak checker of the sanitizer builds.
#if defined(__SANITIZE_ADDRESS__)
#define BFM_LEAKCHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BFM_LEAKCHECK 1
#endif
#endif
#if defined(BFM_HUGEBLOCKS) && defined(BFM_LEAKCHECK)
#include <sanitizer/lsan_interface.h>
#endif

#if defined(BFM_HUGEBLOCKS)

namespace {

bool huge(size_t size) { return size % HUGEBLOCK == 0; }

}  // namespace

void* takeblock(size_t size) {
  if (!huge(size)) return ::operator new(size);
  if (size > SIZE_MAX - HUGEBLOCK) throw std::bad_alloc();
  // One huge page more than asked, so that an aligned block lies inside
  // the mapping; what lies before and after it goes back at once.
  size_t span = size + HUGEBLOCK;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  char* start = static_cast<char*>(mapped);
  size_t before = (HUGEBLOCK - reinterpret_cast<uintptr_t>(start) % HUGEBLOCK) % HUGEBLOCK;
  char* block = start + before;
  if (before > 0) munmap(start, before);
  munmap(block + size, span - before - size);
#if defined(MADV_HUGEPAGE)
  // Advice only: where it is refused the block has ordinary pages.
  madvise(block, size, MADV_HUGEPAGE);
#endif
#if defined(BFM_LEAKCHECK)
  // The leak checker looks for pointers in the heap, the stacks and static
  // data, not in mapped memory: without this, a name a symbol entry in the
  // block holds on the heap would count as lost.
  __lsan_register_root_region(block, size);
#endif
  return block;
}

void giveblock(void* block, size_t size) {
  if (huge(size)) {
#if defined(BFM_LEAKCHECK)
    __lsan_unregister_root_region(block, size);
#endif
    munmap(block, size);
  } else {
    ::operator delete(block);
  }
}

#else

void* takeblock(size_t size) { return ::operator new(size); }

void giveblock(void* block, size_t) { ::operator delete(block); }

#endif
