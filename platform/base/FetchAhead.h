#pragma once
// Asking for memory before it is used, for walks over many objects that lie apart on the heap: each one's
// fields would otherwise come from main memory in turn, the walk waiting on every one.
#include <cstddef>

namespace platform {

// Asks for the memory of the T at `object` (its sizeof(T) bytes) without waiting for it. The pointer may be
// of an object let go since: a prefetch reads nothing and cannot fault.
template <class T>
inline void fetchAhead(const T* object) {
    constexpr std::size_t kLine = 64;
    const auto* at = reinterpret_cast<const char*>(object);
    for (std::size_t offset = 0; offset < sizeof(T); offset += kLine) {
        __builtin_prefetch(at + offset);
    }
    __builtin_prefetch(at + sizeof(T) - 1);  // the last line, when the object starts inside one
}

}  // namespace platform
