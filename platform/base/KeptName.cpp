/*
 * Keeps one copy of each distinct name in a locked set, so equal names give the same pointer.
 */
#include "platform/base/KeptName.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace platform {

namespace {

// is_transparent, here and in std::equal_to<>, lets find take the view without building a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
        return std::hash<std::string_view>()(name);
    }
};

struct KeptNames {
    std::mutex mutex;
    std::unordered_set<std::string, NameHash, std::equal_to<>> names;
};

}  // namespace

const std::string* keptName(std::string_view name) {
    static const std::string none;
    if (name.empty()) {
        return &none;
    }
    // Never destroyed: sprites let go during the program's exit still read their names.
    static KeptNames* const kept = new KeptNames();
    std::lock_guard lock(kept->mutex);
    auto it = kept->names.find(name);
    if (it == kept->names.end()) {
        it = kept->names.emplace(name).first;
    }
    // A rehash moves no elements, so this address survives later insertions.
    return &*it;
}

}  // namespace platform
