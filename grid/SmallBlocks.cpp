/*
 * Blocks come in eight size classes, 16 bytes apart up to 128 bytes. Each class has a free list of
 * released blocks and a slab it is carving. Allocate pops the free list, otherwise it carves from
 * the slab, opening a new 64 KiB slab when the rest is too small. Release pushes the block back
 * onto its class's list. Callers must pass the same size to both calls, because the class is
 * chosen from the size alone.
 */
#include "grid/SmallBlocks.h"

#include <new>
#include <vector>

namespace yl::smallblocks {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 8;  // blocks of 16, 32, ... 128 bytes
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  FreeBlock* freeLists[kClasses] = {};
  char* slabCursor[kClasses] = {};
  std::size_t slabLeft[kClasses] = {};
  std::vector<void*> slabs;  // kept reachable; slabs live as long as the process
};

Pools& ThePools() {
  static Pools* pools = new Pools;  // never destroyed: blocks may be released during exit
  return *pools;
}

// Example: sizes 1 to 16 give 0, 17 gives 1, 128 gives 7, and 129 gives 8, which goes to operator
// new.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (!kPooled || size == 0 || c >= kClasses) return ::operator new(size);
  Pools& p = ThePools();
  if (FreeBlock* block = p.freeLists[c]) {
    p.freeLists[c] = block->next;
    return block;
  }
  const std::size_t blockBytes = (c + 1) * kGranule;
  // The leftover tail of the old slab is never used.
  if (p.slabLeft[c] < blockBytes) {
    p.slabCursor[c] = static_cast<char*>(::operator new(kSlabBytes));
    p.slabs.push_back(p.slabCursor[c]);
    p.slabLeft[c] = kSlabBytes;
  }
  void* block = p.slabCursor[c];
  p.slabCursor[c] += blockBytes;
  p.slabLeft[c] -= blockBytes;
  return block;
}

void Release(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(size);
  if (!kPooled || size == 0 || c >= kClasses) {
    ::operator delete(block);
    return;
  }
  Pools& p = ThePools();
  auto* freed = static_cast<FreeBlock*>(block);
  // The freed block's first bytes hold the list link, which is why every class is at least
  // pointer-sized.
  freed->next = p.freeLists[c];
  p.freeLists[c] = freed;
}

}  // namespace yl::smallblocks
