#include "resList.h"

#include <algorithm>
#include <utility>

namespace {

#define RESLIST_ENTRY(name, path) std::pair<std::string_view, std::string_view>{#name, path},
constexpr std::array kEntries = {RESLIST_LAYOUTS(RESLIST_ENTRY) RESLIST_ANIMATIONS(RESLIST_ENTRY)
                                     RESLIST_EFFECTS(RESLIST_ENTRY) RESLIST_MUSIC(RESLIST_ENTRY)};
#undef RESLIST_ENTRY

}  // namespace

std::optional<std::string_view> resListValue(std::string_view constantName) {
    const auto* it = std::find_if(kEntries.begin(), kEntries.end(),
                                  [&](const auto& entry) { return entry.first == constantName; });
    if (it == kEntries.end()) {
        return std::nullopt;
    }
    return it->second;
}
