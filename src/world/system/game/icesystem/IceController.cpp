/*
 * Freezes the listed bubbles at load, spreads the ice by at most one bubble per turn and plays the
 * ice animation group by group. initAllIce has to run first, since it binds the board and sets the
 * flags the other methods test. _aniList links the parts: loading and each spreading turn fill it
 * by column group, and update plays one group per frame and prunes it.
 */
#include "world/system/game/icesystem/IceController.h"

#include <set>

#include "config/GameNumbers.h"

namespace {

// Revolving bubbles, animals, their part cells, the ghost and the boss never freeze.
bool neverFreezes(const Bubble& bubble) {
    // A bat bubble is exempt only while _fly is set; otherwise it can freeze like its neighbours.
    return (bubble._type >= 12 && bubble._type <= 20) ||
           (bubble._type == BubbleType::BatBubble && bubble._fly) ||
           bubble._type == BubbleType::VineFillBubble;
}

}  // namespace

void IceController::initAllIce(MapData& mapData, const std::vector<MapProperty>& ice) {
    mapData_ = &mapData;
    _aniList.clear();
    // The counter starts past one full cycle of 180, so the first update plays group 201 % 180 =
    // 21.
    _aniUpdateCount = kStartFrames;
    _aniUpdateTime = 0;
    hasInit = true;
    _hasice = ice.empty() ? 0 : 1;
    for (const MapProperty& entry : ice) {
        // Listed cells count from 0 and board cells from 1, so entry (0, 0) is board cell (1, 1).
        // Cells without a bubble are skipped.
        if (platform::RefPtr<Bubble> bubble = mapData.getDataAt(entry.row + 1, entry.col + 1)) {
            bubble->initWithIce();
            _aniList[groupOf(bubble->_row, bubble->_col)].push_back(bubble);
        }
    }
    _isadd = 1;
    _uselava = 0;
}

void IceController::oneTurnToIce() {
    if (_hasice == 0 || _isadd == 0 || mapData_ == nullptr) {
        return;
    }
    // The lava flag cancels one spreading turn and is consumed here.
    if (_uselava == 1) {
        _uselava = 0;
        return;
    }
    MapData& board = *mapData_;
    // The groups are rebuilt from the board, which drops bubbles that have thawed or gone since
    // the last turn.
    _aniList.clear();
    std::vector<platform::RefPtr<Bubble>> frozen;
    for (int row = board._currentRow + 1; row <= board._total_row; ++row) {
        for (int col = 1; col <= board._total_col; ++col) {
            platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
            if (bubble && bubble->_isfreeze) {
                frozen.push_back(bubble);
                _aniList[groupOf(row, col)].push_back(bubble);
            }
        }
    }
    if (frozen.empty()) {
        return;
    }
    const HexagonMapHelper& helper = board.getHelper();
    std::vector<platform::RefPtr<Bubble>> candidates;
    std::set<const Bubble*> seen;
    for (const auto& bubble : frozen) {
        helper.forEachNeighboor(bubble->_row, bubble->_col, [&](int row, int col, int) {
            platform::RefPtr<Bubble> near = board.getDataAt(row, col);
            // Frozen bubbles start one row below _currentRow, so a neighbour can lie in that row
            // itself; it is ruled out here. The set insert comes last, so a bubble touching three
            // frozen ones is listed once and gets no extra chance.
            if (!near || row == board._currentRow || near->_isfreeze || neverFreezes(*near) ||
                !seen.insert(near.get()).second) {
                return;
            }
            candidates.push_back(near);
        });
    }
    if (candidates.empty()) {
        return;
    }
    // The list is not empty here, so the upper bound is at least 0; five candidates give the
    // bounds 0 and 4.
    const auto pick = board.random().nextInt(0, static_cast<std::int64_t>(candidates.size()) - 1);
    const platform::RefPtr<Bubble>& chosen = candidates[static_cast<std::size_t>(pick)];
    chosen->turnToIce();
    _aniList[groupOf(chosen->_row, chosen->_col)].push_back(chosen);
}

bool IceController::standsInItsCell(const Bubble& bubble) const {
    // Compares identity, so a bubble that has moved away or been replaced in its cell fails the
    // test.
    return mapData_ != nullptr && mapData_->getDataAt(bubble._row, bubble._col).get() == &bubble;
}

void IceController::update(double dt) {
    if (!hasInit || _hasice == 0) {
        return;
    }
    _aniUpdateTime += dt;
    // The timer is also cleared whenever group 0 comes up, so this restart takes effect when a
    // cycle of 180 frames lasts 8 seconds or more. The sweep then resumes at group 1.
    if (_aniUpdateTime >= kRestartSeconds) {
        _aniUpdateTime = 0;
        _aniUpdateCount = 0;
    }
    ++_aniUpdateCount;
    const int group = _aniUpdateCount % maxCount;
    if (group == 0) {
        _aniUpdateTime = 0;
    }
    auto it = _aniList.find(group);
    if (it == _aniList.end()) {
        return;
    }
    // Bubbles that thawed or left their cell are dropped from the group here, so they are not
    // tested again on the next sweep.
    std::vector<platform::RefPtr<Bubble>> kept;
    for (const auto& bubble : it->second) {
        if (bubble->_isfreeze && standsInItsCell(*bubble)) {
            bubble->playIceAni();
            kept.push_back(bubble);
        }
    }
    it->second = std::move(kept);
}
