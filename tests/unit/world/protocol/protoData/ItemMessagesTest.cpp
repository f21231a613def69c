/*
 * Checks the item, energy and money messages: what the requests carry, when a used-items report is
 * left out, which energy offer fits, and how the pushes read back. Item pushes are read into an
 * ItemStock, which is then asked for single counts.
 */
#include "world/protocol/protoData/ItemMessages.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/world/protocol/protoData/MessageCheck.h"

using namespace protoData;
using platform::Value;

namespace {

Value item(int id, int num) {
    return Value::record({{"id", id}, {"num", num}});
}

}  // namespace

TEST(ItemMessagesTest, RequestsCarryEveryField) {
    // Item 146 with count 0 must disappear from the message. The ids are unsorted, so the expected
    // list 145, 2002, 100 also shows that the given order is kept.
    const std::vector<Item> used = {{145, 2}, {146, 0}, {2002, 1}, {100, 5}};
    protoDataTest::expectBuilt({
        {"an offer of the purchase table", buyItemReq(203), "gsBuyItem", Value::record({{"id", 203}})},
        {"used items: only counts above 0, in order", *deleteItemReq(42, used), "gsDeleteItem",
         Value::record({{"roleid", "42"},
                        {"itemlist", Value::record({{"items", Value::list({item(145, 2), item(2002, 1),
                                                                           item(100, 5)})}})}})},
        {"energy after a change", notifyClientSpirit(42, 3), "gsCommitSprite",
         Value::record({{"roleid", "42"}, {"spirit", 3}})},
        {"energy never below 0", notifyClientSpirit(42, -2), "gsCommitSprite",
         Value::record({{"roleid", "42"}, {"spirit", 0}})},
    });
}

// A list with nothing but zero counts is treated like an empty one: no message is built, instead
// of one with an empty item list.
TEST(ItemMessagesTest, UsedItemsAreNeverReportedEmpty) {
    EXPECT_FALSE(deleteItemReq(42, {}));
    const std::vector<Item> unused = {{145, 0}, {146, 0}};
    EXPECT_FALSE(deleteItemReq(42, unused));
}

TEST(ItemMessagesTest, TheEnergyOfferFillsUpToTheMaximum) {
    struct Case {
        std::int64_t energy;
        std::optional<std::uint32_t> offer;
    };
    // From 0 to 4 the offer is 105 minus the energy, so 3 gives 102. A negative energy counts as
    // 0, and from 5 upwards there is nothing to fill, hence no offer.
    for (const Case& c :
         std::vector<Case>{{0, 105}, {-1, 105}, {3, 102}, {4, 101}, {5, std::nullopt}, {9, std::nullopt}}) {
        EXPECT_EQ(energyOfferId(c.energy), c.offer) << c.energy;
    }
}

TEST(ItemMessagesTest, TheItemListPushGivesEveryCountedItemItsNumber) {
    gsproto::NotifyItemList push;
    // Item 147 comes twice with different numbers, 1 and then 4, to tell keeping the last number
    // apart from adding up to 5 or keeping the first.
    for (const auto& [id, num] : std::vector<std::pair<int, int>>{{145, 3}, {2002, 1}, {147, 1}, {147, 4}}) {
        auto* i = push.mutable_itemlist()->add_items();
        i->set_id(static_cast<std::uint32_t>(id));
        i->set_num(static_cast<std::uint32_t>(num));
    }
    const ItemStock stock = readNotifyItemList(push);
    EXPECT_EQ(stock.countOf(145), 3u);
    EXPECT_EQ(stock.countOf(2002), 1u);
    EXPECT_EQ(stock.countOf(147), 4u) << "an item listed twice keeps the last number";
    EXPECT_EQ(stock.countOf(146), 0u) << "an item left out counts 0";
    // countOf answers 0 for an unlisted item, but ticketCount answers with no value, so a caller
    // can tell "not mentioned" from "none left".
    EXPECT_FALSE(stock.ticketCount()) << "no ticket listed: the ticket count stays";

    // Item 2006 is the one ticketCount looks for. The push is read again because stock was read
    // before the ticket was added.
    auto* ticket = push.mutable_itemlist()->add_items();
    ticket->set_id(2006);
    ticket->set_num(2);
    EXPECT_EQ(readNotifyItemList(push).ticketCount(), 2u);
}

TEST(ItemMessagesTest, EnergyAndLeavesPushesGiveTheirValues) {
    gsproto::NotifySpirit spirit;
    spirit.set_spirit(4);
    gsproto::NotifyMoney money;
    money.set_money(1200);
    EXPECT_EQ(readNotifySpirit(spirit), 4u);
    EXPECT_EQ(readNotifyMoney(money), 1200u);
    EXPECT_EQ(readNotifyMoney(gsproto::NotifyMoney()), 0u);
}
