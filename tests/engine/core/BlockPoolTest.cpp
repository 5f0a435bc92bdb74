#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"

using namespace engine;

namespace {

struct Block {
    unsigned char* at;
    std::size_t size;
};

// Each block filled with a byte of its own, so a block handed out twice or overlapping
// another shows as a wrong byte.
void Fill(const Block& b, unsigned char mark) {
    std::memset(b.at, mark, b.size);
}
bool Holds(const Block& b, unsigned char mark) {
    return std::all_of(b.at, b.at + b.size, [&](unsigned char c) { return c == mark; });
}

TEST(BlockPool, BlocksAreAlignedDistinctAndTakenBackBySize) {
    const std::size_t sizes[] = {
        1, 8, 16, 17, 100, 208, 224, BlockPool::MaxBlock, BlockPool::MaxBlock + 1, 4096};
    std::vector<Block> blocks;
    for (int round = 0; round < 40; ++round)
        for (std::size_t size : sizes)
            blocks.push_back({static_cast<unsigned char*>(BlockPool::Allocate(size)), size});
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].at) % alignof(std::max_align_t), 0u)
            << blocks[i].size;
        Fill(blocks[i], static_cast<unsigned char>(i));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        ASSERT_TRUE(Holds(blocks[i], static_cast<unsigned char>(i))) << blocks[i].size;

    // Freed blocks come back for the same size, none of them twice.
    std::vector<unsigned char*> freed;
    for (const Block& b : blocks)
        if (b.size == 208) freed.push_back(b.at);
    for (unsigned char* p : freed) BlockPool::Free(p, 208);
    std::vector<unsigned char*> again;
    for (std::size_t i = 0; i < freed.size(); ++i)
        again.push_back(static_cast<unsigned char*>(BlockPool::Allocate(200)));
    std::sort(freed.begin(), freed.end());
    std::vector<unsigned char*> sorted = again;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, freed);

    for (unsigned char* p : again) BlockPool::Free(p, 200);
    for (const Block& b : blocks)
        if (b.size != 208) BlockPool::Free(b.at, b.size);
}

// Objects live on the main thread, but one freed elsewhere must not corrupt the pool: its block
// joins the freeing thread's lists.
TEST(BlockPool, ABlockMayBeFreedOnAnotherThread) {
    std::vector<void*> made;
    for (int i = 0; i < 1000; ++i) made.push_back(BlockPool::Allocate(96));
    std::thread([&] {
        for (void* p : made) BlockPool::Free(p, 96);
        void* reused = BlockPool::Allocate(96);
        EXPECT_NE(std::find(made.begin(), made.end(), reused), made.end());
        BlockPool::Free(reused, 96);
    }).join();
    void* mine = BlockPool::Allocate(96);
    EXPECT_EQ(std::find(made.begin(), made.end(), mine), made.end())
        << "the other thread's free blocks are its own";
    BlockPool::Free(mine, 96);
}

} // namespace
