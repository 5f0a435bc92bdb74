// engine/core/BlockPool.h
#pragma once

#include <cstddef>

namespace engine {

// Memory for what the engine makes and frees by the thousand: game objects, components and
// the trackers their handles share (see Object). Each thread keeps the free blocks of each
// size (16-byte steps up to MaxBlock) apart, so a template copied right after thousands of
// objects were freed takes each block off a queue instead of searching a heap full of freed
// memory. Blocks are carved from slabs that are kept for the life of the process. A block
// freed on another thread than the one that made it (a handle dropped by a worker's
// callback) simply joins that thread's queues. Larger sizes go to the general heap.
namespace BlockPool {

inline constexpr std::size_t MaxBlock = 512;

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;

} // namespace BlockPool

} // namespace engine
