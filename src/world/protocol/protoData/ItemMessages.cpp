/*
 * Builds the requests that buy or use up items and report energy, and reads the server's pushed
 * totals. Item counts arrive as a list and become an ItemStock, looked up by id; energy and money
 * are plain numbers. Each item push yields a fresh stock, so nothing of an earlier one is merged
 * in.
 */
#include "world/protocol/protoData/ItemMessages.h"

#include <algorithm>
#include <vector>

#include "config/gameConfig.h"

namespace protoData {

using platform::Value;

std::optional<std::uint32_t> energyOfferId(std::int64_t currentEnergy) {
    if (currentEnergy >= max_spirit) {
        return std::nullopt;
    }
    // Energy below 0 counts as 0, which keeps the offer id at or below 100 + max_spirit. Three
    // points missing give offer 103.
    const std::int64_t missing = max_spirit - std::max<std::int64_t>(currentEnergy, 0);
    return static_cast<std::uint32_t>(100 + missing);
}

OutgoingMessage buyItemReq(std::uint32_t offerId) {
    return {"gsBuyItem", Value::record({{"id", offerId}})};
}

std::optional<OutgoingMessage> deleteItemReq(std::uint64_t roleid, std::span<const Item> useCounts) {
    std::vector<Item> used;
    for (const Item& item : useCounts) {
        if (item.num > 0) {
            used.push_back(item);
        }
    }
    // With no item used there is nothing to report, so no message is built and the caller has to
    // handle the empty result.
    if (used.empty()) {
        return std::nullopt;
    }
    return OutgoingMessage{
        "gsDeleteItem", Value::record({{"roleid", roleIdText(roleid)}, {"itemlist", itemListRecord(used)}})};
}

OutgoingMessage notifyClientSpirit(std::uint64_t roleid, std::int64_t spirit) {
    return {"gsCommitSprite", Value::record({{"roleid", roleIdText(roleid)}, {"spirit", fitU32(spirit)}})};
}

std::uint32_t ItemStock::countOf(std::uint32_t id) const {
    const auto found = counts.find(id);
    return found == counts.end() ? 0u : found->second;
}

// Unlike countOf(), this separates a ticket item missing from the stock (nothing) from one listed
// with count 0.
std::optional<std::uint32_t> ItemStock::ticketCount() const {
    const auto found = counts.find(static_cast<std::uint32_t>(ticket_item_id));
    if (found == counts.end()) {
        return std::nullopt;
    }
    return found->second;
}

ItemStock readNotifyItemList(const gsproto::NotifyItemList& push) {
    ItemStock stock;
    for (const immortaldb::Item& item : push.itemlist().items()) {
        // Assignment, not addition: if an id is listed twice, with 2 and then 7, the count is 7.
        stock.counts[item.id()] = item.num();
    }
    return stock;
}

std::uint32_t readNotifySpirit(const gsproto::NotifySpirit& push) {
    return push.spirit();
}

std::uint32_t readNotifyMoney(const gsproto::NotifyMoney& push) {
    return push.money();
}

}  // namespace protoData
