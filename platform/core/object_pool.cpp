// Object pools: slabs per 16-byte size class, filled in order, with a free list of given-back slots.
#include "platform/core/object_pool.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FH_POOLS_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FH_POOLS_OFF 1
#endif
#endif

namespace fh {

namespace {

constexpr std::size_t kStep = 16;       // slot sizes are multiples of this
constexpr std::size_t kLargest = 1024;  // larger objects come from the general heap
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::align_val_t kSlabAlign{64};  // slots of a multiple of 64 bytes start on a cache line

struct FreeSlot {
  FreeSlot* next;
};

struct Pool {
  std::vector<void*> slabs;
  FreeSlot* freed = nullptr;
  char* next = nullptr;  // the first slot of the newest slab never handed out
  char* end = nullptr;
  std::size_t inUse = 0;

  void* Take(std::size_t slot) {
    ++inUse;
    if (freed) {
      void* p = freed;
      freed = freed->next;
      return p;
    }
    if (next == nullptr || std::size_t(end - next) < slot) {
      // A slab whose size is not a multiple of the slot's leaves its last bytes unused.
      next = static_cast<char*>(::operator new(kSlabBytes, kSlabAlign));
      end = next + kSlabBytes;
      slabs.push_back(next);
    }
    void* p = next;
    next += slot;
    return p;
  }

  void Give(void* p) noexcept {
    --inUse;
    freed = new (p) FreeSlot{freed};
  }
};

// Never destroyed: objects may be freed while statics are being torn down.
std::array<Pool, kLargest / kStep>& Pools() {
  static auto* pools = new std::array<Pool, kLargest / kStep>();
  return *pools;
}

constexpr std::size_t SlotSize(std::size_t size) { return (size + kStep - 1) / kStep * kStep; }

bool Pooled(std::size_t size) {
#ifdef FH_POOLS_OFF
  (void)size;
  return false;
#else
  return size > 0 && size <= kLargest;
#endif
}

}  // namespace

void* PoolAllocate(std::size_t size) {
  if (!Pooled(size)) return ::operator new(size);
  const std::size_t slot = SlotSize(size);
  return Pools()[slot / kStep - 1].Take(slot);
}

void PoolFree(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!Pooled(size)) {
    ::operator delete(p);  // the unsized form: sized deallocation is not on in every compiler
    return;
  }
  Pools()[SlotSize(size) / kStep - 1].Give(p);
}

// A slot of a pool is aligned to `align` when its size is a multiple of it: slabs start on a line.
static bool PooledAligned(std::size_t size, std::align_val_t align) {
  const std::size_t a = std::size_t(align);
  return a <= std::size_t(kSlabAlign) && Pooled(size) && SlotSize(size) % a == 0;
}

void* PoolAllocate(std::size_t size, std::align_val_t align) {
  if (!PooledAligned(size, align)) return ::operator new(size, align);
  return PoolAllocate(size);
}

void PoolFree(void* p, std::size_t size, std::align_val_t align) noexcept {
  if (!p) return;
  if (!PooledAligned(size, align)) {
    ::operator delete(p, align);
    return;
  }
  PoolFree(p, size);
}

PoolStats PoolStatsFor(std::size_t size) {
  if (!Pooled(size)) return {};
  const std::size_t slot = SlotSize(size);
  const Pool& pool = Pools()[slot / kStep - 1];
  return {.slotSize = slot, .slabs = pool.slabs.size(), .inUse = pool.inUse};
}

}  // namespace fh
