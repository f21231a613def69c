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
// A size's blocks are cut from slabs of this many, taken from the heap at once and never given back.
constexpr std::size_t kBlocksPerSlab = 256;

struct FreeBlock {
    FreeBlock* next;
};

// A slab's header; its blocks follow, aligned like the blocks themselves.
struct alignas(kGranule) Slab {
    Slab* next;
};

// One size's blocks. A block let go joins the end of the free queue and is handed out after those let go
// before it, so objects made and let go together get their blocks back in the order they were made. When
// the last block of a size in use is let go, the free queue is forgotten and blocks are cut again from
// the first slab on, in address order: a scene made after the last one's objects are all gone (10,000
// nodes' actions) lies in memory as compactly as the first did. Handed out one by one from the free
// blocks of single heap allocations, such a scene's actions were scattered, and stepping them a frame
// took about 2.5x as long.
struct SizeClass {
    FreeBlock* head = nullptr;
    FreeBlock* tail = nullptr;
    Slab* first = nullptr;  // every slab, in the order they were taken
    Slab* last = nullptr;
    Slab* current = nullptr;  // the slab being cut; null before the first cut after a reset
    char* next = nullptr;     // its next uncut block
    char* end = nullptr;
    std::size_t capacity = 0;  // blocks in all slabs
    std::size_t live = 0;      // blocks handed out and not given back
};

struct Lists {
    std::mutex mutex;
    std::array<SizeClass, kClasses> classes{};
};

// Never destroyed: objects let go during the program's exit still find their list.
Lists& lists() {
    static Lists* const pool = new Lists();
    return *pool;
}

std::size_t classOf(std::size_t size) {
    return (size == 0 ? 0 : (size - 1) / kGranule);
}

std::size_t blockSize(std::size_t c) {
    return (c + 1) * kGranule;
}

void addSlab(SizeClass& k, std::size_t c) {
    auto* slab = static_cast<Slab*>(::operator new(sizeof(Slab) + blockSize(c) * kBlocksPerSlab));
    slab->next = nullptr;
    if (k.last != nullptr) {
        k.last->next = slab;
    } else {
        k.first = slab;
    }
    k.last = slab;
    k.capacity += kBlocksPerSlab;
}

void startCutting(SizeClass& k, std::size_t c, Slab* slab) {
    k.current = slab;
    k.next = reinterpret_cast<char*>(slab + 1);
    k.end = k.next + blockSize(c) * kBlocksPerSlab;
}

// A block not in use and not in the free queue, cut from the slabs in order.
void* cut(SizeClass& k, std::size_t c) {
    if (k.next == k.end) {
        Slab* following = k.current != nullptr ? k.current->next : k.first;
        if (following == nullptr) {
            addSlab(k, c);
            following = k.last;
        }
        startCutting(k, c, following);
    }
    void* block = k.next;
    k.next += blockSize(c);
    return block;
}

}  // namespace

void* allocate(std::size_t size) {
    if (size > kLargest) {
        return ::operator new(size);
    }
    const std::size_t c = classOf(size);
    Lists& pool = lists();
    std::lock_guard lock(pool.mutex);
    SizeClass& k = pool.classes[c];
    ++k.live;
    if (FreeBlock* block = k.head) {
        k.head = block->next;
        if (k.head == nullptr) {
            k.tail = nullptr;
        }
        return block;
    }
    return cut(k, c);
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
    SizeClass& k = pool.classes[c];
    if (--k.live == 0) {
        k = SizeClass{nullptr, nullptr, k.first, k.last, nullptr, nullptr, nullptr, k.capacity, 0};
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = nullptr;
    if (k.tail != nullptr) {
        k.tail->next = free;
    } else {
        k.head = free;
    }
    k.tail = free;
}

void reserveEach(std::size_t count) {
    Lists& pool = lists();
    std::lock_guard lock(pool.mutex);
    for (std::size_t c = 0; c < kClasses; ++c) {
        SizeClass& k = pool.classes[c];
        while (k.capacity - k.live < count) {
            addSlab(k, c);
        }
    }
}

}  // namespace platform::blockpool
