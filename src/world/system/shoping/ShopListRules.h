#pragma once
// What the recharge screen's lists show, apart from any widget: the top-up rows in list order with the
// bought once-only starter pack left out, the badge of a row, the price texts of the rows and the
// price of a gift pack in leaves.
#include <cstdint>
#include <string>
#include <vector>

#include "world/utils/GameDataRows.h"

namespace mdata {
class c_rechargeContainer;
}  // namespace mdata

namespace shopList {

// The recharge id that leaves the top-up list once bought.
inline constexpr int kStarterPackId = 1;
// Recharge rows of this type are listed on the top-up tab.
inline constexpr int kTopUpType = 1;
// The purchase-table ids of the three gift packs are this plus 1, 2 and 3.
inline constexpr int kGiftPackBase = 400;
inline constexpr int kGiftPackCount = 3;

enum class Badge { None, Popular, BestValue };

// The first bought entry of the id with a count above 0; {0, 0} when there is none.
ChargeEntry getChargeList(const std::vector<ChargeEntry>& bought, std::int64_t rechargeId);

// The top-up rows' recharge ids in list order: type-1 rows of order 1, 2, ... up to the first order
// without a row, without the starter pack once it was bought.
std::vector<int> topUpRows(const mdata::c_rechargeContainer& table, const std::vector<ChargeEntry>& bought);

Badge badgeOf(int rechargeId);

// "$" and the price in shortest form: 4.99 gives "$4.99", 10 gives "$10".
std::string priceLabel(double usd);

// A gift pack's price in leaves: gold × discount in double precision, the fraction dropped.
std::int64_t giftPrice(double gold, double discount);

}  // namespace shopList
