/*
 * Predicts which bubble a shot would meet along the aiming line and turns it into a hint: a list
 * of bubbles, a sign that the next bullet fits, or nothing. run traces the line from the launcher,
 * scans the rows it crosses for the first bubble, and judges that one with getList or
 * getNextEnable. Both helpers read the map that run stores in mapdata_, and getList also skips
 * whatever is already in _checkedList, which is why run empties that set before and after its
 * work.
 */
#include "world/system/game/bullet/AssistantLogic.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "config/GameNumbers.h"
#include "game.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/BulletPosLogic.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/SegmentHitLogic.h"

namespace {

// Calls fn with the bubble of each of the cell's six neighbours that holds one, directions 0 to 5.
void forEachNeighbourBubble(MapData& map, const Bubble& bubble,
                            const std::function<void(const platform::RefPtr<Bubble>&)>& fn) {
    // In a staggered grid the neighbours' column offsets depend on how the row is shifted, so they
    // are looked up with the flag of this bubble's own row.
    const int flag = HexagonMapHelper::lineFlagOf(bubble._row, MapData::getRootLineFlag());
    for (int d = 0; d < 6; ++d) {
        const auto offset = HexagonMapHelper::getRelativeCoordinate(d, flag);
        if (auto n = map.getDataAt(bubble._row + offset->row, bubble._col + offset->col)) {
            fn(n);
        }
    }
}

}  // namespace

bool AssistantLogic::checkBallEliminate(const Bubble& ball1, const Bubble& ball2) {
    // Testing one colour against 0 is enough, as the two are already known to be equal. Two
    // colourless balls therefore never match.
    return ball1._color == ball2._color && ball1._color != 0 && ball1._type != BubbleType::FogBubble &&
           ball2._type != BubbleType::FogBubble;
}

std::vector<platform::RefPtr<Bubble>> AssistantLogic::getList(const platform::RefPtr<Bubble>& bubble) {
    std::vector<platform::RefPtr<Bubble>> group;
    if (!bubble || mapdata_ == nullptr) {
        return group;
    }
    // looked lasts for this call, while _checkedList carries over between calls, so a bubble
    // already grouped is not collected again.
    std::set<const Bubble*> looked{bubble.get()};
    const Bubble& start = *bubble;
    std::function<void(const platform::RefPtr<Bubble>&)> visit = [&](const platform::RefPtr<Bubble>& member) {
        group.push_back(member);
        _checkedList.insert(member.get());
        forEachNeighbourBubble(*mapdata_, *member, [&](const platform::RefPtr<Bubble>& n) {
            if (looked.count(n.get()) != 0 || _checkedList.count(n.get()) != 0 ||
                BulletPosLogic::isFlyingBat(n.get())) {
                return;
            }
            // Marked before the colour test, so a neighbour that does not match is tested only
            // once, however many members touch it. Marking before the recursion also keeps two
            // members from visiting each other endlessly.
            looked.insert(n.get());
            if (checkBallEliminate(start, *n)) {
                visit(n);
            }
        });
    };
    visit(bubble);
    return group;
}

bool AssistantLogic::getNextEnable(const Bubble& bubble) const {
    if (mapdata_ == nullptr) {
        return false;
    }
    bool enable = false;
    forEachNeighbourBubble(*mapdata_, bubble, [&](const platform::RefPtr<Bubble>& n) {
        enable = enable || checkBallEliminate(*n, bubble);
    });
    return enable;
}

AssistantLogic::Hint AssistantLogic::run(MapData* mapdata, const Bullet* currentBullet,
                                         const Bullet* nextBullet, double radians, const BattleView* scene) {
    Hint hint;
    // Stored before the null check, so a null map replaces the one from an earlier run, and
    // getList and getNextEnable then return early.
    mapdata_ = mapdata;
    if (scene == nullptr) {
        scene = runningBattleView();
    }
    if (mapdata == nullptr || scene == nullptr || currentBullet == nullptr || currentBullet->_color == 0) {
        return hint;
    }
    _checkedList.clear();

    // The bullet's own layer is preferred, with the scene's bullet layer as a substitute. The
    // launcher is converted to world space because the cell positions below are world positions
    // too.
    const platform::Node* layer = currentBullet->_view ? currentBullet->_view->getParent() : nullptr;
    if (layer == nullptr) {
        layer = scene->bulletLayer();
    }
    const platform::Vec2 launcher = layer->convertToWorldSpace(BattleGeometry::bulletBornPosition());
    SegmentHitLogic segment;
    segment.init(layer, launcher, launcher, radians, std::nullopt);
    segment.setHitDistance(kHitDistance, 0);
    const std::optional<platform::Vec2> wall = segment.caculateHitPos();
    const double pitch = Ruler::getHhorizontalDistance();

    platform::RefPtr<Bubble> met;
    // Rows are walked from the highest number down, which moves up the screen away from the
    // launcher, so the first bubble found is in the nearest occupied row. The condition on met
    // ends this loop once the inner one has found something.
    for (int row = mapdata->_total_row; row >= mapdata->_currentRow + 1 && !met; --row) {
        const platform::Vec2 first = BattleGeometry::cellWorldPosition(*scene, row, 1);
        // Rows above the point where the line meets the wall are out of reach. Without a wall
        // point, the scan ends by the range checks or when the rows run out.
        if (wall && first.y > wall->y) {
            break;
        }
        const auto range = segment.caculateRangeInRow(first.y);
        if (!range) {
            break;
        }
        const int columns = mapdata->getColumnNumAt(row);
        // Rounding inwards keeps only columns whose centres lie within the range. With a pitch of
        // 40, column 1 at x = 20 and a range of 90 to 150, the quotients 1.75 and 3.25 become 2
        // and 3, giving columns 3 and 4 with centres at 100 and 140.
        const int minCol = static_cast<int>(std::ceil((range->first - first.x) / pitch)) + 1;
        const int maxCol = static_cast<int>(std::floor((range->second - first.x) / pitch)) + 1;
        if (minCol > columns || maxCol < 1) {
            break;
        }
        // Both ends are clamped to the row's real columns. When several bubbles lie in the range,
        // the lowest column wins.
        for (int col = std::max(minCol, 1); col <= std::min(maxCol, columns); ++col) {
            auto bubble = mapdata->getDataAt(row, col);
            if (bubble && !BulletPosLogic::isFlyingBat(bubble.get())) {
                met = bubble;
                break;
            }
        }
    }
    if (!met) {
        return hint;
    }
    // These two types are hinted alone and whatever their colour, so this test must come before
    // the colour comparisons.
    if (met->_type == BubbleType::ClearRowBubble || met->_type == BubbleType::ScreamBubble) {
        hint.kind = Hint::Kind::List;
        hint.bubbles = {met};
    } else if (met->_color == currentBullet->_color) {
        auto group = getList(met);
        // The group includes the met bubble itself, so it takes at least one matching neighbour,
        // which makes three with the bullet. A fog bubble matches nothing, stays a group of one
        // and gives no hint.
        if (group.size() > 1) {
            hint.kind = Hint::Kind::List;
            hint.bubbles = std::move(group);
        }
    } else if (nextBullet != nullptr && met->_color == nextBullet->_color && met->_color != 0 &&
               getNextEnable(*met)) {
        // Reached only when the current bullet's colour differs from the met bubble's, but the
        // next one's equals it and a neighbour matches as well.
        hint.kind = Hint::Kind::Next;
    }
    // The set holds raw pointers, so it is emptied here to keep none beyond the run.
    _checkedList.clear();
    return hint;
}
