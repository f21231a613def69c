#include "platform/base/BlockPool.h"

#include <array>
#include <cstdlib>
#include <mutex>

namespace platform::blockpool {

namespace {

// Sizes are rounded up to 16 bytes; up to 512 bytes come from the lists.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kClasses = kLargest / kGranule;

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> counts{};
};

// Never destroyed: objects let go during the program's exit still find their list.
Lists& lists() {
    static Lists* const pool = new Lists();
    return *pool;
}

std::size_t classOf(std::size_t size) {
    return (size == 0 ? 0 : (size - 1) / kGranule);
}

}  // namespace

void* allocate(std::size_t size) {
    if (size > kLargest) {
        return ::operator new(size);
    }
    const std::size_t c = classOf(size);
    Lists& pool = lists();
    {
        std::lock_guard lock(pool.mutex);
        if (FreeBlock* block = pool.heads[c]) {
            pool.heads[c] = block->next;
            --pool.counts[c];
            return block;
        }
    }
    return ::operator new((c + 1) * kGranule);
}

void release(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = classOf(size);
    Lists& pool = lists();
    std::lock_guard lock(pool.mutex);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = pool.heads[c];
    pool.heads[c] = free;
    ++pool.counts[c];
}

void reserveEach(std::size_t count) {
    Lists& pool = lists();
    std::lock_guard lock(pool.mutex);
    for (std::size_t c = 0; c < kClasses; ++c) {
        for (; pool.counts[c] < count; ++pool.counts[c]) {
            auto* free = static_cast<FreeBlock*>(::operator new((c + 1) * kGranule));
            free->next = pool.heads[c];
            pool.heads[c] = free;
        }
    }
}

}  // namespace platform::blockpool
