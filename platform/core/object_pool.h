// Object pools: where scene objects and components live in memory.
//
// The frame walks its objects kind by kind: every Update of one component class, then the colliders
// a query reads, each through its object's transform. Made one by one on the general heap,
// consecutive objects of a kind lie a kilobyte or more apart, between the other kinds and every
// string and list made with them; past what the caches hold, each one the frame touches is a miss
// the processor cannot see coming. So Object (the base of GameObject and Component) takes its
// memory from here: one pool per size, in 16-byte steps, each handing out slots of slabs it fills
// in order (slabs start on a cache line, so a class aligned to one keeps it). Objects of one class
// made one after the other then sit side by side in the order the engine's lists walk them, and
// what the frame reads streams through memory.
//
// A freed slot is the pool's next one to give (last freed, first given); slabs stay with their pool
// for the run and are used again by the next objects of that size. Objects over 1 KiB and ones
// aligned to more than a cache line come from the general heap. Objects are made and freed on the
// main thread only (the frame loop's rule for every object); the pools take no lock.
//
// Builds with the address sanitizer use the general heap throughout, so that it still sees a use
// after free.
#pragma once

#include <cstddef>
#include <new>

namespace fh {

/// `size` bytes aligned for any ordinary object, from the pool of that size.
void* PoolAllocate(std::size_t size);
/// Gives back what PoolAllocate(size) returned, with the same size.
void PoolFree(void* p, std::size_t size) noexcept;
/// The same for an over-aligned class: pooled up to a cache line's alignment.
void* PoolAllocate(std::size_t size, std::align_val_t align);
void PoolFree(void* p, std::size_t size, std::align_val_t align) noexcept;

/// The pool's figures for one size, for tests and benchmarks.
struct PoolStats {
  std::size_t slotSize = 0;  ///< bytes a slot takes (0: the size is not pooled)
  std::size_t slabs = 0;
  std::size_t inUse = 0;  ///< slots handed out and not given back
};
PoolStats PoolStatsFor(std::size_t size);

}  // namespace fh
