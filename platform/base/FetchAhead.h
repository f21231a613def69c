#pragma once
// Asking for memory before it is used, for walks over many objects that lie apart on the heap: each one's
// fields would otherwise come from main memory in turn, the walk waiting on every one.
#include <cstddef>

namespace platform {

// Asks for the `bytes` bytes of memory at `at` without waiting for them. The memory may have been let go
// since: a prefetch reads nothing and cannot fault.
inline void fetchAhead(const void* at, std::size_t bytes) {
    if (bytes == 0) {
        return;
    }
    constexpr std::size_t kLine = 64;
    const auto* from = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < bytes; offset += kLine) {
        __builtin_prefetch(from + offset);
    }
    __builtin_prefetch(from + bytes - 1);  // the last line, when the memory starts inside one
}

// The same for the T at `object`, its sizeof(T) bytes.
template <class T>
inline void fetchAhead(const T* object) {
    fetchAhead(static_cast<const void*>(object), sizeof(T));
}

}  // namespace platform
