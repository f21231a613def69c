/*
 * Converts the pieces that many messages share: role ids between number and text, and item and
 * friend records from protobuf to plain structs. parseRoleId holds the rule for valid ids;
 * roleIdOf and isRole build on it, and readFriendInfo uses roleIdOf.
 */
#include "world/protocol/protoData/MessageBasics.h"

#include <charconv>

namespace protoData {

std::string roleIdText(std::uint64_t roleid) {
    return std::to_string(roleid);
}

std::optional<std::uint64_t> parseRoleId(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars would accept neither a sign nor blanks here, but it stops at the first non-digit, so the
    // whole text must be used up.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Both checks are needed: 18446744073709551616 fails with an out-of-range error, while "12a"
    // parses as 12 but stops before the end.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The result 0 is ambiguous: both "0" and "abc" give it. Use parseRoleId where the difference
// matters.
std::uint64_t roleIdOf(std::string_view text) {
    return parseRoleId(text).value_or(0);
}

// Compares the parsed value rather than roleIdOf, so that unreadable text does not match role 0.
bool isRole(std::string_view text, std::uint64_t roleid) {
    const auto parsed = parseRoleId(text);
    return parsed && *parsed == roleid;
}

std::vector<Item> readItems(const google::protobuf::RepeatedPtrField<immortaldb::Item>& items) {
    std::vector<Item> out;
    out.reserve(static_cast<std::size_t>(items.size()));
    for (const immortaldb::Item& item : items) {
        out.push_back({item.id(), item.num()});
    }
    return out;
}

std::vector<Item> readItems(const immortaldb::ItemList& list) {
    return readItems(list.items());
}

// An empty span still gives a record, with an empty items list.
platform::Value itemListRecord(std::span<const Item> items) {
    platform::ValueList records;
    records.reserve(items.size());
    for (const Item& item : items) {
        records.push_back(platform::Value::record({{"id", item.id}, {"num", item.num}}));
    }
    return platform::Value::record({{"items", platform::Value(std::move(records))}});
}

FriendInfo readFriendInfo(const PbCommon::FriendCliInfo& info) {
    return {roleIdOf(info.roleid()),  info.name(), info.level(), info.score(), info.account(),
            headIconOf(info.iconid())};
}

std::vector<FriendInfo> readFriendInfos(
    const google::protobuf::RepeatedPtrField<PbCommon::FriendCliInfo>& list, std::size_t limit) {
    std::vector<FriendInfo> out;
    for (const PbCommon::FriendCliInfo& info : list) {
        // Tested before the append, so a limit of 0 gives an empty list.
        if (out.size() >= limit) {
            break;
        }
        out.push_back(readFriendInfo(info));
    }
    return out;
}

}  // namespace protoData
