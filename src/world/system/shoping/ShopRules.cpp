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
    return fmt::format("{:.14g}", value);
}

std::int64_t discountPercent(double discount) {
    // Shown only, never charged: 0.57 reads 57 although its double product with 100 is 56.99999.
    return static_cast<std::int64_t>(std::floor(discount * 100 + 1e-9));
}

int energyOfferRow(std::int64_t energy) {
    const int n = energyOfferUnits(energy);
    return n > 0 ? 100 + n : 0;
}

int energyOfferUnits(std::int64_t energy) {
    if (energy >= max_spirit) {
        return 0;
    }
    return static_cast<int>(max_spirit - std::max<std::int64_t>(energy, 0));
}

int battleBundleRow(std::int64_t propType) {
    switch (propType) {
        case 145:
            return 201;
        case 146:
            return 204;
        case 147:
            return 207;
        case 167:
            return 601;
        case 168:
            return 604;
        case 169:
            return 607;
        default:
            return 0;
    }
}

int offerPackRow(std::int64_t propType, bool discounted) {
    switch (propType) {
        case 145:
            return 201;
        case 146:
            return 204;
        case 147:
            return 207;
        case 148:
            return 210;
        case 149:
            return 211;
        case 150:
            return 212;
        case 161:
            return discounted ? 0 : 213;
        case 164:
            return 610;
        case 165:
            return 611;
        case 166:
            return 612;
        case 167:
            return 601;
        case 168:
            return 604;
        case 169:
            return 607;
        case 2003:
            return 401;
        case 2004:
            return 402;
        case 2005:
            return 403;
        default:
            return 0;
    }
}

int offerRechargeRow(std::int64_t propType) {
    switch (propType) {
        case 145:
            return 12;
        case 146:
            return 13;
        case 147:
            return 14;
        case 148:
            return 10;
        case 149:
            return 11;
        default:
            return -1;
    }
}

std::string offerPicture(std::int64_t propType) {
    switch (propType) {
        case 2003:
            return "Shop/Image/Shop_pic_daojv_01.png";
        case 2004:
            return "Shop/Image/Shop_pic_daojv_00.png";
        case 2005:
            return "Shop/Image/Shop_pic_daojv_02.png";
        default:
            break;
    }
    if (g_mdata_Bubble != nullptr) {
        if (const auto row = g_mdata_Bubble->getById(static_cast<double>(propType))) {
            return row->getPicpath() + ".png";
        }
    }
    return {};
}

std::array<std::string, 3> countdownTexts(std::int64_t seconds) {
    const std::int64_t t = std::max<std::int64_t>(seconds, 0);
    const std::int64_t hours = t / 3600;
    const std::int64_t minutes = (t - hours * 3600) / 60;
    return {fmt::format("{:02d}", hours), fmt::format("{:02d}", minutes),
            fmt::format("{:02d}", t - hours * 3600 - minutes * 60)};
}

std::string energyCountdown(std::int64_t seconds, bool unlimited, bool full) {
    const auto parts = countdownTexts(seconds);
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
