#pragma once
// Memory for small objects made and let go again and again while the game runs (actions and their
// lists): blocks of a few sizes, kept in free lists once let go and handed out again, so that making
// one after the first of its kind allocates nothing. Each size's blocks are cut from slabs of 256, which
// only grow to hold the most blocks of the size alive at once; larger requests go to the heap. Blocks
// let go are handed out again in the order they were let go, and once all of a size are let go, in
// address order from the first slab. Safe to use from any thread.
#include <cstddef>
#include <new>

namespace platform {

namespace blockpool {

// A block of at least `size` bytes, aligned for any ordinary type.
void* allocate(std::size_t size);
// Gives back a block from allocate() of the same size.
void release(void* block, std::size_t size) noexcept;
// Fills every size's free list to at least `count` blocks, so the next `count` of each size made allocate
// nothing (a scene about to run makes its first objects of each kind without going to the heap).
void reserveEach(std::size_t count);

}  // namespace blockpool

// A base for kinds made and let go all through play: their objects' memory comes from the pool. Through a
// virtual destructor the sized delete gets the size of the object's own kind, so kinds built on a pooled
// one are pooled too.
struct PooledMemory {
    static void* operator new(std::size_t size) { return blockpool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { blockpool::release(block, size); }
};

// A standard allocator over the pool, for the working lists of pooled objects.
template <typename T>
class BlockPoolAllocator {
  public:
    using value_type = T;

    BlockPoolAllocator() noexcept = default;
    template <typename U>
    BlockPoolAllocator(const BlockPoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(blockpool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { blockpool::release(p, n * sizeof(T)); }

    template <typename U>
    friend bool operator==(const BlockPoolAllocator&, const BlockPoolAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace platform
