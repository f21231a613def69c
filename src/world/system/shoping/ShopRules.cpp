/*
 * Answers the shop's questions about prices, offers and countdowns from the data tables and one
 * fixed list, keeping no state of its own. An energy level or a prop is first turned into a
 * purchase row, and rowPrice then tells what that row costs. A missing row or item shows in the
 * result, as nullopt, 0, -1 or an empty string, so a caller must test it before selling.
 */
#include "world/system/shoping/ShopRules.h"

#include <fmt/format.h>
#include <cmath>

#include "config/gameConfig.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"

namespace shopRules {

std::int64_t leafPrice(double gold, double discount) {
    // The product in double precision, the fraction dropped: 100 x 0.57 costs 56, as the packs show it.
    return static_cast<std::int64_t>(std::floor(gold * discount));
}

std::optional<std::int64_t> rowPrice(int row) {
    if (g_mdata_c_purchase == nullptr) {
        return std::nullopt;
    }
    const auto found = g_mdata_c_purchase->getById(row);
    if (!found) {
        return std::nullopt;
    }
    return leafPrice(found->getGold(), found->getDiscount());
}

std::string shortNumber(double value) {
    // Fourteen digits hide the noise of binary fractions: 0.1 + 0.2 is written 0.3, and 5.0 is
    // written 5.
    return fmt::format("{:.14g}", value);
}

std::int64_t discountPercent(double discount) {
    // Shown only, never charged: 0.57 reads 57 although its double product with 100 is 56.99999.
    return static_cast<std::int64_t>(std::floor(discount * 100 + 1e-9));
}

// The row number encodes the units: three units short of max_spirit gives n = 3 and row 103. A
// full level gives 0, which stands for no offer.
int energyOfferRow(std::int64_t energy) {
    const int n = energyOfferUnits(energy);
    return n > 0 ? 100 + n : 0;
}

int energyOfferUnits(std::int64_t energy) {
    if (energy >= max_spirit) {
        return 0;
    }
    // Energy below zero counts as zero, so the offer never holds more than max_spirit units.
    return static_cast<int>(max_spirit - std::max<std::int64_t>(energy, 0));
}

namespace {

// The rows a prop or gift pack is sold under, one line an item: its offer pack, whether that pack is also
// its in-battle bundle (the HUD props), whether only the full-price offer sells it, its real-money pack
// (-1: none) and a gift pack's own picture (none: the bubble table's).
struct OfferRows {
    std::int64_t prop;
    int pack;
    bool inBattle;
    bool fullPriceOnly;
    int recharge;
    const char* picture;
};

constexpr OfferRows kOfferRows[] = {
    {145, 201, true, false, 12, nullptr},
    {146, 204, true, false, 13, nullptr},
    {147, 207, true, false, 14, nullptr},
    {148, 210, false, false, 10, nullptr},
    {149, 211, false, false, 11, nullptr},
    {150, 212, false, false, -1, nullptr},
    {161, 213, false, true, -1, nullptr},
    {164, 610, false, false, -1, nullptr},
    {165, 611, false, false, -1, nullptr},
    {166, 612, false, false, -1, nullptr},
    {167, 601, true, false, -1, nullptr},
    {168, 604, true, false, -1, nullptr},
    {169, 607, true, false, -1, nullptr},
    {2003, 401, false, false, -1, "Shop/Image/Shop_pic_daojv_01.png"},
    {2004, 402, false, false, -1, "Shop/Image/Shop_pic_daojv_00.png"},
    {2005, 403, false, false, -1, "Shop/Image/Shop_pic_daojv_02.png"},
};

// Null for an item outside the list, which the lookups below must test before they read a row.
const OfferRows* offerRowsOf(std::int64_t propType) {
    for (const OfferRows& rows : kOfferRows) {
        if (rows.prop == propType) {
            return &rows;
        }
    }
    return nullptr;
}

}  // namespace

int battleBundleRow(std::int64_t propType) {
    const OfferRows* rows = offerRowsOf(propType);
    return rows != nullptr && rows->inBattle ? rows->pack : 0;
}

int offerPackRow(std::int64_t propType, bool discounted) {
    const OfferRows* rows = offerRowsOf(propType);
    // Prop 161 gives pack 213 at full price but 0 when discounted is true.
    if (rows == nullptr || (discounted && rows->fullPriceOnly)) {
        return 0;
    }
    return rows->pack;
}

int offerRechargeRow(std::int64_t propType) {
    const OfferRows* rows = offerRowsOf(propType);
    return rows != nullptr ? rows->recharge : -1;
}

std::string offerPicture(std::int64_t propType) {
    if (const OfferRows* rows = offerRowsOf(propType); rows != nullptr && rows->picture != nullptr) {
        return rows->picture;
    }
    if (g_mdata_Bubble != nullptr) {
        if (const auto row = g_mdata_Bubble->getById(static_cast<double>(propType))) {
            // The table's path has no extension, so it is added here.
            return row->getPicpath() + ".png";
        }
    }
    return {};
}

// Each part is what the larger ones leave: 3725 seconds give 01, 02 and 05. Negative time counts
// as zero, and hours are not wrapped at a day, so 90000 seconds give 25 hours.
std::array<std::string, 3> countdownTexts(std::int64_t seconds) {
    const std::int64_t t = std::max<std::int64_t>(seconds, 0);
    const std::int64_t hours = t / 3600;
    const std::int64_t minutes = (t - hours * 3600) / 60;
    return {fmt::format("{:02d}", hours), fmt::format("{:02d}", minutes),
            fmt::format("{:02d}", t - hours * 3600 - minutes * 60)};
}

std::string energyCountdown(std::int64_t seconds, bool unlimited, bool full) {
    const auto parts = countdownTexts(seconds);
    // Unlimited wins over full. With 3725 seconds it reads 01 : 02 (hours and minutes), while the
    // plain countdown reads 02 : 05 and drops the hour.
    if (unlimited) {
        return parts[0] + " : " + parts[1];
    }
    if (full) {
        return "00 : 00";
    }
    return parts[1] + " : " + parts[2];
}

void reportPurchase(const std::string& label, std::int64_t price, bool used) {
    platform::logf(platform::LogLevel::Info, "analytics: purchase {} x1 for {} leaves", label, price);
    if (used) {
        platform::logf(platform::LogLevel::Info, "analytics: use {} x1", label);
    }
}

}  // namespace shopRules
