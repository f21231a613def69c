#include "platform/base/BlockPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace platform;

struct Held {
    unsigned char* block;
    std::size_t size;
};

// Fills a block with a mark of its own, so a block handed out twice shows as a changed mark.
void mark(const Held& h, unsigned char value) {
    std::memset(h.block, value, h.size);
}

bool marked(const Held& h, unsigned char value) {
    for (std::size_t i = 0; i < h.size; ++i) {
        if (h.block[i] != value) {
            return false;
        }
    }
    return true;
}

// Blocks in use are never handed out again, across the reuse of free blocks, a size's blocks all let go
// (after which blocks are cut again from the first slab) and slabs filled past their end.
TEST(BlockPool, BlocksInUseAreNeverHandedOutAgain) {
    struct Case {
        std::size_t size;
        int count;      // blocks made at first
        int keepEvery;  // every n-th of them stays in use, the others are let go
        int madeAfter;  // blocks made after the letting go
    };
    const Case cases[] = {
        {24, 40, 3, 60},     // a few blocks: free ones reused, then new ones cut
        {56, 700, 5, 900},   // past a slab's end
        {512, 300, 0, 400},  // all let go: cutting starts again from the first slab
        {1, 10, 2, 10},      // the smallest size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<Held> held;
        for (int i = 0; i < c.count; ++i) {
            Held h{static_cast<unsigned char*>(blockpool::allocate(c.size)), c.size};
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(h.block) % alignof(std::max_align_t), 0u);
            held.push_back(h);
        }
        std::vector<Held> kept;
        for (int i = 0; i < c.count; ++i) {
            if (c.keepEvery != 0 && i % c.keepEvery == 0) {
                mark(held[i], 0xA5);
                kept.push_back(held[i]);
            } else {
                blockpool::release(held[i].block, c.size);
            }
        }
        std::vector<Held> made;
        for (int i = 0; i < c.madeAfter; ++i) {
            Held h{static_cast<unsigned char*>(blockpool::allocate(c.size)), c.size};
            mark(h, 0x3C);
            made.push_back(h);
        }
        for (const Held& h : kept) {
            EXPECT_TRUE(marked(h, 0xA5));
        }
        for (const Held& h : made) {
            EXPECT_TRUE(marked(h, 0x3C));
        }
        for (const Held& h : kept) {
            blockpool::release(h.block, c.size);
        }
        for (const Held& h : made) {
            blockpool::release(h.block, c.size);
        }
    }
}

// Blocks let go together come back in the order they were let go; once a size's blocks are all let go,
// new ones follow each other in memory.
TEST(BlockPool, ReusesBlocksInTheOrderTheyWereLetGo) {
    constexpr std::size_t kSize = 200;  // a size nothing else in the tests uses
    std::vector<void*> first;
    for (int i = 0; i < 8; ++i) {
        first.push_back(blockpool::allocate(kSize));
    }
    void* keep = first[0];
    for (int i = 1; i < 8; ++i) {
        blockpool::release(first[i], kSize);
    }
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(blockpool::allocate(kSize), first[i]) << i;
    }
    for (int i = 1; i < 8; ++i) {
        blockpool::release(first[i], kSize);
    }
    blockpool::release(keep, kSize);
    auto* a = static_cast<char*>(blockpool::allocate(kSize));
    auto* b = static_cast<char*>(blockpool::allocate(kSize));
    EXPECT_EQ(b - a, 208);  // the size rounded up to 16 bytes
    blockpool::release(a, kSize);
    blockpool::release(b, kSize);
}

}  // namespace
