// What the recharge screen's lists show: the top-up rows in order with the bought starter pack left
// out, the badges, the price texts and the gift packs' prices in leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/mdata/mdataTables.h"
#include "world/system/shoping/ShopListRules.h"

namespace {

// A recharge table of the given rows: {id, type, order, limit}.
struct Row {
    int id, type, order, limit;
};
// Builds the table text from the four fields the list rules are tested on. The other columns get
// the same values in every row, apart from the product code made from the id.
std::string rechargeJson(const std::vector<Row>& rows) {
    std::string text = "[";
    for (const Row& r : rows) {
        // Longer than the opening bracket means a row is already written, so a comma is due.
        if (text.size() > 1) {
            text += ",";
        }
        text += "{\"productCode\": \"p" + std::to_string(r.id) + "\", \"usd\": 0.99, \"power\": 0, " +
                "\"unlimitedtime\": 0, \"itempic\": \"\", \"order\": " + std::to_string(r.order) +
                ", \"item\": 2001, \"limit\": " + std::to_string(r.limit) +
                ", \"unlimitedlife\": 0, \"type\": " + std::to_string(r.type) +
                ", \"id\": " + std::to_string(r.id) + ", \"present\": 0, \"quantity\": 60}";
    }
    return text + "]";
}

// The order numbers are followed from 1 without gaps: with orders 1, 2 and 4 the list ends after
// the second row, and without an order 1 it is empty. A purchase hides a row just for the starter
// pack, id 1, and needs a count above 0.
TEST(ShopListRulesTest, TheTopUpListRunsByOrderAndDropsOnlyTheBoughtStarterPack) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<ChargeEntry> bought;
        std::vector<int> listed;
    };
    // Row 10 shares order 1 with row 1 but is of type 2, so it shows that the type is checked.
    // Rows 1 and 3 both have limit 1, which shows that the limit alone does not hide a bought row.
    const std::vector<Row> usual = {{1, 1, 1, 1}, {2, 1, 2, 0}, {3, 1, 3, 1}, {10, 2, 1, 0}};
    const Case cases[] = {
        {"nothing bought: every type-1 row by order", usual, {}, {1, 2, 3}},
        {"the starter pack bought", usual, {{1, 1}}, {2, 3}},
        {"a starter pack entry with count 0 is no purchase", usual, {{1, 0}}, {1, 2, 3}},
        {"another once-only pack bought stays listed", usual, {{3, 2}}, {1, 2, 3}},
        {"the list stops at the first missing order", {{1, 1, 1, 1}, {2, 1, 2, 0}, {4, 1, 4, 0}}, {}, {1, 2}},
        {"no row of order 1: nothing", {{2, 1, 2, 0}, {3, 1, 3, 0}}, {}, {}},
        {"rows listed by order, not by id", {{7, 1, 2, 0}, {5, 1, 1, 0}}, {}, {5, 7}},
    };
    for (const Case& c : cases) {
        const mdata::c_rechargeContainer table("c_recharge.json", rechargeJson(c.rows));
        EXPECT_EQ(shopList::topUpRows(table, c.bought), c.listed) << c.what;
    }
}

// Ids next to the badged ones are included to show that a badge belongs to a single id, not to a
// range.
TEST(ShopListRulesTest, BadgesPricesAndPackPrices) {
    const std::pair<int, shopList::Badge> badges[] = {{1, shopList::Badge::None},
                                                      {2, shopList::Badge::Popular},
                                                      {3, shopList::Badge::None},
                                                      {5, shopList::Badge::BestValue},
                                                      {9, shopList::Badge::None}};
    for (const auto& [id, badge] : badges) {
        EXPECT_EQ(shopList::badgeOf(id), badge) << id;
    }
    const std::pair<double, const char*> prices[] = {
        {4.99, "$4.99"}, {10, "$10"}, {0.99, "$0.99"}, {99.99, "$99.99"}};
    for (const auto& [usd, text] : prices) {
        EXPECT_EQ(shopList::priceLabel(usd), text) << usd;
    }
    struct Pack {
        double gold, discount;
        std::int64_t price;
    };
    // Prices in leaves are rounded down. 100 x 0.57 comes out just under 57 in floating point and
    // so gives 56, while 300 x 0.8 gives exactly 240.
    for (const Pack& p : {Pack{100, 0.57, 56}, Pack{300, 0.8, 240}, Pack{600, 0.7, 420}, Pack{99, 1, 99}}) {
        EXPECT_EQ(shopList::giftPrice(p.gold, p.discount), p.price) << p.gold << " x " << p.discount;
    }
}

}  // namespace
