/*
 * Works depth first: a call pushes the neighbours of its cell, then calls itself for them with the
 * weaker push. The board is the one bound by getInstance, and without it applyImpulseAt does
 * nothing. Sums in impulses_ build up over separate calls, while spread_ is emptied by each outer
 * call.
 */
#include "world/system/game/logic/ImpulseLogic.h"

#include <vector>

#include "world/system/game/logic/MapData.h"

ImpulseLogic& ImpulseLogic::getInstance(MapData& mapdata) {
    if (map_ == nullptr) {
        map_ = &mapdata;
    }
    return *this;
}

void ImpulseLogic::applyImpulseAt(int row, int col, std::optional<double> impulse, bool notFirst) {
    if (map_ == nullptr) {
        return;
    }
    if (!notFirst) {
        spread_.clear();
    }
    const double push = impulse.value_or(kDefaultImpulse);
    spread_.insert({row, col});
    const HexagonMapHelper& helper = map_->getHelper();
    std::vector<MapPos> reached;
    helper.forEachNeighboor(row, col, [&](int r, int c, int direction) {
        if (!helper.checkLegal(r, c)) {
            return;
        }
        const platform::Vec2 unit = HexagonMapHelper::directionScale[static_cast<std::size_t>(direction)];
        impulses_[{r, c}] += unit * static_cast<float>(push);
        reached.push_back({r, c});
    });
    const double next = push * kSpreadFactor;
    // With the default push, neighbours gather 10,000,000 and spread 2,000,000 each; the following
    // 400,000 is under the threshold, so the recursion ends there.
    if (next <= kSpreadThreshold) {
        return;
    }
    for (const MapPos& cell : reached) {
        // Checked per cell, since an earlier branch may have spread from it meanwhile.
        if (!spread_.contains(cell)) {
            applyImpulseAt(cell.row, cell.col, next, true);
        }
    }
}

platform::Vec2 ImpulseLogic::getImpulseAt(int row, int col) const {
    const auto it = impulses_.find({row, col});
    return it == impulses_.end() ? platform::Vec2{} : it->second;
}

void ImpulseLogic::clear() {
    map_ = nullptr;
    impulses_.clear();
    spread_.clear();
}
