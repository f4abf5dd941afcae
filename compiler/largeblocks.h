// Large blocks of memory straight from the system, for the record store.
#pragma once

#include <cstddef>

// The size of a huge page on x86-64 Linux. A block of a multiple of it is
// placed and advised so that the system can back it with huge pages.
constexpr size_t HUGEBLOCK = size_t{2} << 20;

// A block of size bytes (more than 0), aligned for any object. A block of a
// multiple of HUGEBLOCK bytes is, where the system offers it, aligned to
// HUGEBLOCK and backed by huge pages; elsewhere it is plain memory that
// behaves the same. Throws std::bad_alloc when there is no memory.
void* takeblock(size_t size);

// Gives back a block that takeblock(size) returned.
void giveblock(void* block, size_t size);
