/*
 * Turns the x of a falling ball into a pot number and a score, and books both the points and the
 * dropped ball in the game figures. The edges set through setLimitPointAt decide the pot.
 */
#include "world/system/game/judge/PotScoreLogic.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"

namespace {
// Products that should be whole but carry a floating-point residue still round to that whole number.
constexpr double kRoundingSlack = 1e-9;
}  // namespace

PotScoreLogic::PotScoreLogic(GameData& gameData)
    : _scoreTable{Ruler::getMinPotScore(), Ruler::getMidPotScore(), Ruler::getMaxPotScore(),
                  Ruler::getMidPotScore(), Ruler::getMinPotScore()},
      gameData_(gameData) {}

void PotScoreLogic::setLimitPointAt(int idx, double x) {
    // Edges must arrive without gaps: with four stored, index 5 appends and index 6 is logged and
    // ignored.
    if (idx < 1 || idx > static_cast<int>(limitPoint.size()) + 1) {
        platform::logf(platform::LogLevel::Error, "pot edge {} is outside pots 1 to {}", idx,
                       limitPoint.size() + 1);
        return;
    }
    if (idx == static_cast<int>(limitPoint.size()) + 1) {
        limitPoint.push_back(x);
    } else {
        limitPoint[static_cast<std::size_t>(idx - 1)] = x;
    }
}

PotScoreLogic::PotScore PotScoreLogic::setPotScore(double x) {
    const int limits = static_cast<int>(limitPoint.size());
    int pot = 1;
    for (int i = 1; i <= limits; ++i) {
        // The last edge left of x decides: x = 500 lies past 222 and 437, giving pot 3. A ball
        // exactly on an edge stays in the pot to its left.
        if (limitPoint[static_cast<std::size_t>(i - 1)] < x) {
            pot = i + 1;
        }
    }
    // A ball beyond the last edge counts for the last pot; the lower bound keeps the table index
    // valid when there are no edges.
    pot = std::min({pot, limits, static_cast<int>(_scoreTable.size())});
    pot = std::max(pot, 1);

    const int factor = gameData_.getCombol() >= kComboBonusFrom ? 2 : 1;
    const double raw = static_cast<double>(_scoreTable[static_cast<std::size_t>(pot - 1)]) * factor *
                       gameData_._timesForScore;
    // Fractions round up; without the slack a product of 220.00000000000003 would pay 221.
    const int score = static_cast<int>(std::ceil(raw - kRoundingSlack));
    gameData_.chgScore(score);
    gameData_.chgTotalDropCount(1);
    return {pot, score};
}
