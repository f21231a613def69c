#pragma once
// What every builder and reader of the game's messages shares: the request a builder hands to the network
// client (its registry key and plain field record), role ids as decimal text, the head-icon rule, and the
// item and friend records that many messages embed.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common.pb.h"
#include "immortaldb.pb.h"
#include "platform/base/Value.h"

namespace protoData {

// One request ready for the network client: send it under the registry entry named `key` with `fields`
// (a record that gives every field of the request class, optional ones included).
struct OutgoingMessage {
    std::string_view key;
    platform::Value fields;
};

// A role id as it travels in string `roleid` fields: plain decimal text.
std::string roleIdText(std::uint64_t roleid);
// A received role id read as a number: decimal digits only (leading zeros allowed, no sign or blanks);
// nothing for an empty text, any other character or a value beyond 64 bits.
std::optional<std::uint64_t> parseRoleId(std::string_view text);
// The number of a received role id, 0 when the text is not one.
std::uint64_t roleIdOf(std::string_view text);
// True when the received role id names `roleid`, compared as numbers ("0042" names 42).
bool isRole(std::string_view text, std::uint64_t roleid);

// Head icons count from 1: a received value below 1 reads as 1.
constexpr std::uint32_t headIconOf(std::int64_t iconid) {
    return iconid < 1 ? 1u
                      : static_cast<std::uint32_t>(
                            std::min<std::int64_t>(iconid, std::numeric_limits<std::uint32_t>::max()));
}

// A count of the caller's own (a signed store value) fitted into a uint32 field: negatives become 0.
constexpr std::uint32_t fitU32(std::int64_t n) {
    return n < 0 ? 0u
                 : static_cast<std::uint32_t>(
                       std::min<std::int64_t>(n, std::numeric_limits<std::uint32_t>::max()));
}
constexpr std::uint64_t fitU64(std::int64_t n) {
    return n < 0 ? 0u : static_cast<std::uint64_t>(n);
}

// One item and its count, as `Item` of the player records carries it (item or prop number, count).
struct Item {
    std::uint32_t id = 0;
    std::uint32_t num = 0;
    bool operator==(const Item&) const = default;
};

std::vector<Item> readItems(const google::protobuf::RepeatedPtrField<immortaldb::Item>& items);
std::vector<Item> readItems(const immortaldb::ItemList& list);
// The `ItemList` record {items = [{id, num}, ...]} of a request.
platform::Value itemListRecord(std::span<const Item> items);

// Another player as `FriendCliInfo` carries them: `level` is the stage reached, `score` the star total
// (or the score shown, in rankings); `iconid` already follows the head-icon rule.
struct FriendInfo {
    std::uint64_t roleid = 0;  // 0 when the received text is not a number
    std::string name{};
    std::uint32_t level = 0;
    std::uint32_t score = 0;
    std::string account{};
    std::uint32_t iconid = 1;
    bool operator==(const FriendInfo&) const = default;
};

FriendInfo readFriendInfo(const PbCommon::FriendCliInfo& info);
// The first `limit` players of a list, in list order (every one without a limit).
std::vector<FriendInfo> readFriendInfos(
    const google::protobuf::RepeatedPtrField<PbCommon::FriendCliInfo>& list,
    std::size_t limit = std::numeric_limits<std::size_t>::max());

// Paged replies end with the page whose `finish` is 1; 0, an absent field and any other value mean that
// more pages follow.
constexpr bool isLastPage(std::uint32_t finish) {
    return finish == 1;
}

}  // namespace protoData
