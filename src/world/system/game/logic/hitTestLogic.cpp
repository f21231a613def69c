/*
 * Answers where one step of a shot, from a last to a current position, meets a bubble or leaves
 * the board, and which cell it would settle in. caculateHitPoint and collectHits each build a
 * segment, gather bubbles, sort them by distance and test them in that order; isHitLimitRow covers
 * the top edge and the launcher's height, and getBulletPos turns a contact into a cell. init must
 * run first. The two gathering calls share the scratch list candidates_, so they must not overlap
 * on one object.
 */
#include "world/system/game/logic/hitTestLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "config/GameNumbers.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/SegmentHitLogic.h"

namespace {

double squaredDistance(platform::Vec2 p, platform::Vec2 q) {
    const double dx = static_cast<double>(p.x) - q.x;
    const double dy = static_cast<double>(p.y) - q.y;
    return dx * dx + dy * dy;
}

// A stable insertion sort by distance: the lists are short, and it needs no working memory.
template <typename Candidate>
void sortByDistance(std::vector<Candidate>& list) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        // The strict comparison leaves equal distances in the order they were gathered.
        for (std::size_t j = i; j > 0 && list[j].tempDist < list[j - 1].tempDist; --j) {
            std::swap(list[j], list[j - 1]);
        }
    }
}

}  // namespace

void hitTestLogic::init(MapData* mapdata, BattleView* scene) {
    _mapdata = mapdata;
    _scene = scene;
    _bulletPosLogic.init(mapdata);
    bottom = 0;
    if (scene != nullptr) {
        const platform::Vec2 world = BattleGeometry::launcherWorldPosition(*scene);
        // Kept in board-layer coordinates, because isHitLimitRow compares it with an end point in
        // that layer. It is read once, so init has to run again if the launcher moves relative to
        // the board layer.
        bottom = scene->boardLayer()->convertToNodeSpace(world).y;
    }
}

// Dereferences the scene without a test, so each caller has to check _scene first, as the public
// queries below do.
platform::Vec2 hitTestLogic::worldPositionAt(int row, int col) const {
    return BattleGeometry::cellWorldPosition(*_scene.get(), row, col);
}

hitTestLogic::HitResult hitTestLogic::caculateHitPoint(
    const StepArgs& args, const platform::Node* parent,
    const std::vector<platform::RefPtr<Bubble>>* candidates) const {
    HitResult result;
    if (_mapdata == nullptr || _scene.get() == nullptr) {
        return result;
    }
    SegmentHitLogic segment;
    segment.init(parent, args._lastPos, args._currentPos, args._lastRadian, args._currentRadian);
    segment.setHitDistance(kHitDistance, std::sqrt(squaredDistance(args._lastPos, args._currentPos)));
    std::vector<Candidate>& list = candidates_;
    gatherCandidates(args, segment, candidates);
    sortByDistance(list);
    for (const Candidate& candidate : list) {
        const auto hit = segment.HitTestExactly(candidate.tempPos);
        if (!hit) {
            continue;
        }
        result = {hit->lineIndex, candidate.bubble, hit->contact, hit->visualContact};
        if (hit->lineIndex == 2 && segment.hitPos) {
            // Beyond the wall the order is the distance from the wall point.
            for (Candidate& c : list) {
                c.tempDist = squaredDistance(c.tempPos, *segment.hitPos);
            }
            // After the bend, distance from the step's start no longer follows the order of
            // travel, so the nearest bubble is picked again from the wall point; lineIndex stays
            // 2. The sort reorders the list the outer loop is walking, so the break that follows
            // must stay.
            sortByDistance(list);
            for (const Candidate& again : list) {
                if (const auto beyond = segment.HitTestExactly(again.tempPos)) {
                    result.bubble = again.bubble;
                    result.contact = beyond->contact;
                    result.visualContact = beyond->visualContact;
                    break;
                }
            }
        }
        break;
    }
    list.clear();  // the bubbles are not held past the call
    return result;
}

void hitTestLogic::gatherCandidates(const StepArgs& args, SegmentHitLogic& segment,
                                    const std::vector<platform::RefPtr<Bubble>>* candidates) const {
    // The list is kept from call to call, so a bullet's flight does not allocate each frame.
    std::vector<Candidate>& list = candidates_;
    list.clear();
    auto consider = [&](const platform::RefPtr<Bubble>& bubble, bool bandTest) {
        if (!bubble || BulletPosLogic::isFlyingBat(bubble.get())) {
            return;
        }
        const platform::Vec2 centre = worldPositionAt(bubble->_row, bubble->_col);
        // Only bubbles found by scanning rows pass through this filter; a list handed in by the
        // caller is tested whole, apart from null entries and flying bats.
        if (bandTest && !segment.caculateInArea(centre)) {
            return;
        }
        list.push_back({bubble, centre, squaredDistance(centre, args._lastPos)});
    };
    if (candidates != nullptr) {
        for (const auto& bubble : *candidates) {
            consider(bubble, false);
        }
    } else {
        const int lastRow = _scene.get()->getMapPosAt(args._lastPos).row;
        const int currentRow = _scene.get()->getMapPosAt(args._currentPos).row;
        const int n = std::abs(currentRow - lastRow);
        const bool up = currentRow > lastRow;
        // Going from row 5 to 7 scans rows 5 to 9, going from 7 to 5 scans 8 down to 4, and a step
        // within row 5 scans 6 down to 4. The extra rows take in bubbles that the step can touch
        // without entering their row.
        const int first = up ? lastRow : lastRow + 1;
        const int last = up ? lastRow + n + 2 : lastRow - n - 1;
        const int step = up ? 1 : -1;
        for (int r = first; up ? r <= last : r >= last; r += step) {
            for (int c = 1; c <= _mapdata->_total_col; ++c) {
                consider(_mapdata->getDataAt(r, c), true);
            }
        }
    }
}

// Unlike caculateHitPoint, it carries on after the first hit and returns every bubble that passes
// HitTest, nearest to the step's start first, without contact points.
std::vector<platform::RefPtr<Bubble>> hitTestLogic::collectHits(const StepArgs& args,
                                                                const platform::Node* parent) const {
    std::vector<platform::RefPtr<Bubble>> hits;
    if (_mapdata == nullptr || _scene.get() == nullptr) {
        return hits;
    }
    SegmentHitLogic segment;
    segment.init(parent, args._lastPos, args._currentPos, args._lastRadian, args._currentRadian);
    segment.setHitDistance(kHitDistance, std::sqrt(squaredDistance(args._lastPos, args._currentPos)));
    gatherCandidates(args, segment, nullptr);
    sortByDistance(candidates_);
    for (const Candidate& candidate : candidates_) {
        if (segment.HitTest(candidate.tempPos)) {
            hits.push_back(candidate.bubble);
        }
    }
    candidates_.clear();
    return hits;
}

hitTestLogic::LimitResult hitTestLogic::isHitLimitRow(const StepArgs& args,
                                                      const platform::Node* parent) const {
    LimitResult result;
    if (_mapdata == nullptr || _scene.get() == nullptr) {
        return result;
    }
    // Heights are compared in the board layer itself, never in the turning wheel.
    const platform::Node* board = _scene.get()->boardLayer();
    const platform::Vec2 end = board->convertToNodeSpace(args._currentPos);
    // Height 0 in the board layer is the top edge, and an end point exactly on it counts as
    // reached. Release stages skip this branch, so there only a fall below the launcher can be
    // reported.
    if (_scene.get()->stageType() != StageType::Release && end.y >= 0) {
        SegmentHitLogic segment;
        segment.init(parent, args._lastPos, args._currentPos, args._lastRadian, args._currentRadian);
        const double rowY = board->convertToWorldSpace({0, 0}).y;
        const auto& lines = segment.lines();
        auto crossing = [&](const HitLine& line) -> std::optional<double> {
            const auto x = SegmentHitLogic::getX(line, rowY);
            if (!x) {
                return std::nullopt;
            }
            return static_cast<double>(
                board->convertToNodeSpace({static_cast<float>(*x), static_cast<float>(rowY)}).x);
        };
        std::optional<double> x = crossing(lines.front());
        const double right = kBoardLeftEdge + Ruler::getHhorizontalDistance() * _mapdata->_total_col;
        // The leg after the rebound is used when the first leg has no crossing or one off the
        // board. If that gives none either, the x of the end point stands in.
        if ((!x || *x < kBoardLeftEdge || *x > right) && lines.size() > 1) {
            x = crossing(lines[1]);
        }
        const double at = x.value_or(board->convertToNodeSpace(args._currentPos).x);
        // A crossing outside the board still lands in its first or last cell of row 1.
        const int columns = std::max(1, _mapdata->getColumnNumAt(1));
        // Rounding up gives a column counted from 1: an offset of 2.3 divisors lands in column 3,
        // while 0 or less is raised to column 1.
        const int col = std::clamp(static_cast<int>(std::ceil(at / kTopRowDivisor)), 1, columns);
        result.reachedTop = true;
        result.cell = MapPos{1, col};
        result.position = worldPositionAt(1, col);
        return result;
    }
    // The comparison is strict, so a point level with the launcher has not fallen below it.
    if (end.y < bottom) {
        result.fellBelow = true;
    }
    return result;
}

std::optional<hitTestLogic::Landing> hitTestLogic::getBulletPos(const Bubble& bubble,
                                                                platform::Vec2 bulletPos) const {
    if (_scene.get() == nullptr) {
        return std::nullopt;
    }
    // The lookup takes the bubble's centre and the contact as world positions, together with the
    // map view's rotation and the bubble's type. Finding no cell gives an empty result, and
    // testDot then shows no marker.
    const auto cell =
        _bulletPosLogic.getBulletPos(worldPositionAt(bubble._row, bubble._col), bulletPos, bubble._row,
                                     bubble._col, _scene.get()->getMapViewRotation(), bubble._type);
    if (!cell) {
        return std::nullopt;
    }
    return Landing{*cell, worldPositionAt(cell->row, cell->col)};
}
