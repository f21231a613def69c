#pragma once
// The player's stock on the game server: buying offers with leaves, reporting used items and the
// energy count, and the item, energy and leaves pushes that replace the client's values.
#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "gs.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// Offers of the purchase table that the client names by rule.
inline constexpr std::uint32_t continueOfferSmall = 301;  // the continue offers after a lost stage
inline constexpr std::uint32_t continueOfferLarge = 303;
inline constexpr std::uint32_t endlessTicketOffer = 701;
// The energy offer that fills energy up to the maximum: 100 plus the units missing (101 to 105);
// nothing when energy is already full.
std::optional<std::uint32_t> energyOfferId(std::int64_t currentEnergy);

// gsBuyItem (BuyItemReq): `offerId` is a row of the purchase table.
OutgoingMessage buyItemReq(std::uint32_t offerId);

// gsDeleteItem (DeleteItemReq): every item whose use count is above 0, in the given order, with its
// whole count (counts stay as they are until the item-list push clears them); nothing when no count is
// above 0, since the request is never sent empty.
std::optional<OutgoingMessage> deleteItemReq(std::uint64_t roleid, std::span<const Item> useCounts);

// gsCommitSprite (NotifyClientSpirit): the energy after a change made on the client, never below 0.
OutgoingMessage notifyClientSpirit(std::uint64_t roleid, std::int64_t spirit);

// gsNotifyItemList_R (NotifyItemList): the player's whole stock after a change.
struct ItemStock {
    std::map<std::uint32_t, std::uint32_t> counts;  // by item number; an item listed twice keeps the last

    // The count of an item the client counts: its listed number, 0 when not listed.
    std::uint32_t countOf(std::uint32_t id) const;
    // The endless tickets held, only when the push lists the ticket item.
    std::optional<std::uint32_t> ticketCount() const;
};
ItemStock readNotifyItemList(const gsproto::NotifyItemList& push);

// gsNotifySpirit_R (NotifySpirit) and gsNotifyMoney_R (NotifyMoney): the new energy and leaves.
std::uint32_t readNotifySpirit(const gsproto::NotifySpirit& push);
std::uint32_t readNotifyMoney(const gsproto::NotifyMoney& push);

}  // namespace protoData
