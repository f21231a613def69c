/*
 * Picks the cell a shot settles in by ranking the six directions around the touched bubble against
 * the shot's angle. getBulletPos asks getNearestDirection again and again, adding each refused
 * direction to an exclusion list, until a cell is legal and free or no direction is left.
 */
#include "world/system/game/logic/BulletPosLogic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "config/GameNumbers.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/system/game/logic/MapData.h"

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

bool BulletPosLogic::isFlyingBat(const Bubble* bubble) {
    return bubble != nullptr && bubble->_type == BubbleType::BatBubble && bubble->_fly;
}

// The pointer returned by getDataAt is a temporary that lives until the whole expression ends, so
// the raw pointer stays valid during the test.
bool BulletPosLogic::checkBatAt(int row, int col) const {
    return _mapdata != nullptr && isFlyingBat(_mapdata->getDataAt(row, col).get());
}

std::optional<int> BulletPosLogic::getNearestDirection(double radian, std::span<const int> exceptList) {
    std::optional<int> best;
    double bestDiff = 0;
    for (int direction = 0; direction < static_cast<int>(kStandardAngle.size()); ++direction) {
        if (std::find(exceptList.begin(), exceptList.end(), direction) != exceptList.end()) {
            continue;
        }
        const double diff = std::abs(
            BattleGeometry::normalizedRadian(radian - kStandardAngle[static_cast<std::size_t>(direction)]));
        // Directions run upwards, so accepting a tie lets the later one win: at -π/2, directions 3
        // and 4 are both π/6 away and 4 is returned.
        if (!best || diff <= bestDiff + kTieTolerance) {
            best = direction;
            bestDiff = diff;
        }
    }
    return best;
}

std::optional<MapPos> BulletPosLogic::getBulletPos(platform::Vec2 bubblepos, platform::Vec2 bulletpos,
                                                   int row, int col, double mapRotation, int type) const {
    // This type takes the touched cell itself and needs no board, hence the test before the null
    // check.
    if (type == BubbleType::VineFillBubble) {
        return MapPos{row, col};
    }
    if (_mapdata == nullptr) {
        return std::nullopt;
    }
    // Adding the rotation brings the screen angle back into the board's frame: on a board turned
    // 60 degrees clockwise, the right-hand neighbour appears at -60 degrees, and -60 + 60 gives
    // its standard angle 0.
    const double angle =
        BattleGeometry::normalizedRadian(std::atan2(static_cast<double>(bulletpos.y) - bubblepos.y,
                                                    static_cast<double>(bulletpos.x) - bubblepos.x) +
                                         mapRotation * kPi / 180);
    const HexagonMapHelper& helper = _mapdata->getHelper();
    const int flag = HexagonMapHelper::lineFlagOf(row, MapData::getRootLineFlag());
    std::vector<int> excluded;
    while (const auto direction = getNearestDirection(angle, excluded)) {
        const auto offset = HexagonMapHelper::getRelativeCoordinate(*direction, flag);
        const MapPos cell{row + offset->row, col + offset->col};
        if (helper.checkLegal(cell.row, cell.col)) {
            const platform::RefPtr<Bubble> there = _mapdata->getDataAt(cell.row, cell.col);
            // A cell counts as free when it is empty, holds a vine fill or is only reserved by a
            // bat still flying.
            if (!there || there->_type == BubbleType::VineFillBubble || isFlyingBat(there.get())) {
                return cell;
            }
        }
        excluded.push_back(*direction);
    }
    return std::nullopt;
}
