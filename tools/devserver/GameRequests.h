#pragma once
// Small helpers the game server's request files share: role ids written as text, goods as item lists.
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "immortaldb.pb.h"
#include "tools/devserver/Store.h"
#include "tools/devserver/Tables.h"

namespace devserver {

inline std::optional<RoleId> roleIdOf(std::string_view text) {
    RoleId id = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || ptr != text.data() + text.size() || id == 0) {
        return std::nullopt;
    }
    return id;
}

inline void fillItems(const std::vector<Goods>& goods,
                      google::protobuf::RepeatedPtrField<immortaldb::Item>& out) {
    for (const Goods& g : goods) {
        auto* item = out.Add();
        item->set_id(g.item);
        item->set_num(g.count);
    }
}

}  // namespace devserver
