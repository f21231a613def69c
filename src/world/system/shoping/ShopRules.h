#pragma once
// The shop's rules without a screen: the price of a purchase row, the numbers as the labels write them,
// the energy offer for an energy level, the rows a prop is sold under, the countdown split and the
// purchase analytics lines. The pop-ups and their tests share them, so a price shown is the price
// checked and the price the server charges.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace shopRules {

// The leaves a row of c_purchase costs: floor(gold x discount). The server charges the same.
std::int64_t leafPrice(double gold, double discount);
// The price of purchase row `row`; none when the table lacks it.
std::optional<std::int64_t> rowPrice(int row);
// A number as a label shows it: shortest decimal form, at most 14 significant digits (0.99, 5, 80).
std::string shortNumber(double value);
// The discount a label shows: floor(discount x 100) for the offers, discount x 100 in shortest form for
// the in-battle bundles.
std::int64_t discountPercent(double discount);

// The energy offer for `energy` units held: row 100 + n with n = max_spirit - energy; 0 when full.
int energyOfferRow(std::int64_t energy);
// The units that offer holds (0 when full).
int energyOfferUnits(std::int64_t energy);

// The first of the three in-battle bundle rows of a HUD prop (145-147, 167-169); 0 for other props.
int battleBundleRow(std::int64_t propType);
// The pack an offer sells for an item: props and gift packs; 0 for items without an offer. The
// discounted offer (`discounted`) has no pack for prop 161.
int offerPackRow(std::int64_t propType, bool discounted);
// The real-money pack (c_recharge) of props 145 to 149; -1 for every other item.
int offerRechargeRow(std::int64_t propType);
// The picture of an offered item: a gift pack's own picture, else the prop's bubble-table picture.
std::string offerPicture(std::int64_t propType);

// Hours, minutes and seconds of a countdown, each "%02d".
std::array<std::string, 3> countdownTexts(std::int64_t seconds);
// The energy pop-up's countdown: "MM : SS" to the next unit, or "HH : MM" of unlimited energy.
std::string energyCountdown(std::int64_t seconds, bool unlimited, bool full);

// Logs one purchase made with leaves (item label, count 1, price) as the analytics line of the game.
void reportPurchase(const std::string& label, std::int64_t price, bool used);

}  // namespace shopRules
