/*
 * Decides which recharge rows to list from the table and the bought entries, and how they are
 * badged and priced. topUpRows relies on getChargeList to spot a bought starter pack; the badge
 * and price helpers stand alone.
 */
#include "world/system/shoping/ShopListRules.h"

#include <cmath>

#include "config/desText.h"
#include "world/mdata/mdataTables.h"
#include "world/system/shoping/RechargeCenter.h"

namespace shopList {

ChargeEntry getChargeList(const std::vector<ChargeEntry>& bought, std::int64_t rechargeId) {
    for (const ChargeEntry& entry : bought) {
        if (entry.chargeid == rechargeId && entry.chargenum > 0) {
            return entry;
        }
    }
    return {};
}

std::vector<int> topUpRows(const mdata::c_rechargeContainer& table, const std::vector<ChargeEntry>& bought) {
    // Counts the whole table, whatever the row types, as an upper bound for the orders tried
    // below, so the loop ends even if it meets no gap.
    std::size_t rows = 0;
    for (auto next = table.iterator(); next();) {
        ++rows;
    }
    std::vector<int> ids;
    for (std::size_t order = 1; order <= rows; ++order) {
        const auto row = table.getByTypeAndOrder(kTopUpType, static_cast<std::int64_t>(order));
        if (!row) {
            // With orders 1, 2 and 4 present, only the first two are listed.
            break;
        }
        const int id = row->getId();
        if (id == kStarterPackId && getChargeList(bought, id).chargenum > 0) {
            continue;
        }
        ids.push_back(id);
    }
    return ids;
}

Badge badgeOf(int rechargeId) {
    // The cases are recharge ids, not list positions, so hiding the starter pack does not shift
    // the badges.
    switch (rechargeId) {
        case 2:
            return Badge::Popular;
        case 5:
            return Badge::BestValue;
        default:
            return Badge::None;
    }
}

std::string priceLabel(double usd) {
    std::string label(descriptionText.getTextById(15));
    label += shortestPriceText(usd);
    return label;
}

std::int64_t giftPrice(double gold, double discount) {
    // 99 leaves at a discount of 0.5 make 49.5, which is charged as 49.
    return static_cast<std::int64_t>(std::floor(gold * discount));
}

}  // namespace shopList
