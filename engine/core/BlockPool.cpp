#include "engine/core/BlockPool.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace engine::BlockPool {

namespace {

constexpr std::size_t Step = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t Classes = MaxBlock / Step;
constexpr std::size_t SlabBytes = std::size_t(64) << 10;
constexpr std::size_t CacheLine = 64;
// How many pops ahead a free block is fetched into the cache.
constexpr std::size_t FetchAhead = 4;

static_assert(MaxBlock % Step == 0);

// A slab's first step holds the link to the slab made before it, so every slab stays
// reachable from one place (leak checkers see the pool's memory as held, not lost).
struct SlabHeader {
    SlabHeader* previous;
};

static_assert(sizeof(SlabHeader) <= Step);

std::atomic<SlabHeader*> slabs{nullptr};

// The free blocks of one size, taken back oldest first: a world frees its objects in the
// order it made them, so the next burst of copies walks the memory in that order again and
// the processor fetches ahead by itself, as it does for a fresh heap. An array rather than
// a list threaded through the blocks, so nothing waits on a block to find the next one.
struct FreeQueue {
    void** blocks = nullptr;
    std::size_t first = 0; // the oldest block still free
    std::size_t count = 0; // one past the newest
    std::size_t capacity = 0;
};

// Plain pointers only: nothing to destroy when a thread ends, so blocks freed during the
// main thread's static destruction still find their lists.
struct ThreadLists {
    std::array<FreeQueue, Classes> free{};
    unsigned char* carve = nullptr;
    std::size_t carveLeft = 0;
};

constinit thread_local ThreadLists lists;

constexpr std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / Step;
}

constexpr std::size_t BytesOf(std::size_t index) {
    return (index + 1) * Step;
}

unsigned char* NewSlab() {
    auto* slab = static_cast<SlabHeader*>(::operator new(SlabBytes));
    slab->previous = slabs.load(std::memory_order_relaxed);
    while (!slabs.compare_exchange_weak(slab->previous, slab, std::memory_order_release,
                                        std::memory_order_relaxed)) {
    }
    return reinterpret_cast<unsigned char*>(slab) + Step;
}

// The rest of the old slab is left: at most one block's worth in 64 KiB.
void* Carve(std::size_t bytes) {
    if (lists.carveLeft < bytes) {
        lists.carve = NewSlab();
        lists.carveLeft = SlabBytes - Step;
    }
    void* block = lists.carve;
    lists.carve += bytes;
    lists.carveLeft -= bytes;
    return block;
}

void Fetch(const void* block, std::size_t bytes) {
    const auto* line = static_cast<const char*>(block);
    for (std::size_t offset = 0; offset < bytes; offset += CacheLine)
        __builtin_prefetch(line + offset, 1);
}

// Room for one more at the back: the taken front is reclaimed when it is at least half the
// array (so each move is paid for by as many frees), else the array doubles. False when
// there is no memory for a longer array; the caller then leaves the block unused.
bool MakeRoom(FreeQueue& queue) {
    if (queue.first > 0 && queue.first >= queue.capacity / 2) {
        queue.count -= queue.first;
        std::memmove(queue.blocks, queue.blocks + queue.first, queue.count * sizeof(void*));
        queue.first = 0;
        return true;
    }
    const std::size_t capacity = queue.capacity ? queue.capacity * 2 : 256;
    void* grown = std::realloc(queue.blocks, capacity * sizeof(void*));
    if (!grown) return false;
    queue.blocks = static_cast<void**>(grown);
    queue.capacity = capacity;
    return true;
}

} // namespace

void* Allocate(std::size_t size) {
    if (size > MaxBlock) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    FreeQueue& queue = lists.free[index];
    if (queue.first == queue.count) return Carve(BytesOf(index));
    void* block = queue.blocks[queue.first++];
    if (queue.first == queue.count)
        queue.first = queue.count = 0;
    else if (queue.count - queue.first > FetchAhead)
        Fetch(queue.blocks[queue.first + FetchAhead], BytesOf(index));
    return block;
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > MaxBlock) {
        ::operator delete(block, size);
        return;
    }
    FreeQueue& queue = lists.free[ClassOf(size)];
    if (queue.count == queue.capacity && !MakeRoom(queue)) return;
    queue.blocks[queue.count++] = block;
}

} // namespace engine::BlockPool
