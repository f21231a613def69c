/*
 * Re-hangs bats that lose their hold and sends them away at a win. The main path is drop: it sorts
 * out the bats that may not fly, selectDestination picks a cell, and fly writes the bat into that
 * cell at once while its picture follows. The picture moves by a curved action or, on the release
 * board, frame by frame in update; arrive ends both kinds of flight. The listener that fly
 * registers calls reFindPos, which feeds a displaced bat back into drop. Bats dropped one after
 * another share the candidate cells until clear, and _isPassed stops new flights once pass has
 * run.
 */
#include "world/system/game/trigger/BatTrigger.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/base/Random.h"
#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/system/game/bubble/BatBubble.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Ruler.h"

namespace {

// The test is a range over the enum with both ends included, so a kind inserted between Ghost and
// FillBubble would join the group without a change here.
bool keepsBatsAway(const Bubble& bubble) {
    return bubble._type >= BubbleType::Ghost && bubble._type <= BubbleType::FillBubble;
}

// An empty cell and a bubble in another state, such as fall or disappear, both count as not in
// place: such a bubble neither blocks a cell nor offers a hold.
bool inPlace(const platform::RefPtr<Bubble>& bubble) {
    return bubble && bubble->_state == Bubble::State::normal;
}

// The prefix "02_BatFly_" and a colour word X give the movement name "02_BatFly_X_Animation".
std::string movementOf(const Bubble& bat, const char* prefix) {
    return std::string(prefix) + std::string(kindart::colourWord(bat._color, BatBubble::_colorName)) +
           "_Animation";
}

platform::Armature* armatureOf(Bubble& bat) {
    auto* kind = dynamic_cast<BatBubble*>(&bat);
    return kind != nullptr ? kind->_initAnim.get() : nullptr;
}

// The shared generator stands in when there is no board, which pass allows.
platform::Random& randomOf(const MapData* mapdata) {
    return mapdata != nullptr ? mapdata->random() : platform::Random::shared();
}

}  // namespace

// ---- Places ----

bool BatTrigger::isHangPlace(MapData& mapdata, const Band& band, Cell cell) const {
    if (cell.first == 1 || inPlace(mapdata.getDataAt(cell.first, cell.second))) {
        return false;
    }
    bool hangs = false;
    bool kept = false;
    mapdata.getHelper().forEachNeighboor(cell.first, cell.second, [&](int row, int col, int) {
        // The callback cannot end the loop, so once kept is set the remaining neighbours are just
        // skipped.
        if (kept || !mapdata.isLegal(row, col) || !band.holds(row)) {
            return;
        }
        const platform::RefPtr<Bubble> near = mapdata.getDataAt(row, col);
        if (!inPlace(near)) {
            return;
        }
        // One such neighbour rules the cell out, however many others would give a hold.
        if (keepsBatsAway(*near)) {
            kept = true;
            return;
        }
        hangs = true;
    });
    return hangs && !kept;
}

// The counterpart of isHangPlace: the cell qualifies because of a neighbour that keeps bats away.
// walk uses it only for the fallback.
bool BatTrigger::isBossSide(MapData& mapdata, const Band& band, Cell cell) const {
    if (cell.first == 1 || inPlace(mapdata.getDataAt(cell.first, cell.second))) {
        return false;
    }
    bool side = false;
    mapdata.getHelper().forEachNeighboor(cell.first, cell.second, [&](int row, int col, int) {
        if (mapdata.isLegal(row, col) && band.holds(row)) {
            const platform::RefPtr<Bubble> near = mapdata.getDataAt(row, col);
            side |= inPlace(near) && keepsBatsAway(*near);
        }
    });
    return side;
}

// Scans upwards from the trimmed last row, so the first bubble in place decides the result.
int BatTrigger::checkCurrrentRow(MapData& mapdata) const {
    mapdata.checkTotalRow();
    for (int row = mapdata._total_row; row >= 1; --row) {
        for (int col = 1; col <= mapdata._total_col; ++col) {
            if (inPlace(mapdata.getDataAt(row, col))) {
                return row;
            }
        }
    }
    return 0;
}

// ---- Choosing the destination ----

void BatTrigger::walk(MapData& mapdata, Search& search, Cell cell) {
    // Depth-first walk through empty cells of the band. Cells are marked when entered, so the
    // recursion ends.
    search.visited.insert(cell);
    std::vector<Cell> next;
    mapdata.getHelper().forEachNeighboor(cell.first, cell.second, [&](int row, int col, int) {
        if (mapdata.isLegal(row, col) && !mapdata.getDataAt(row, col) &&
            search.visited.count({row, col}) == 0 && search.band.holds(row)) {
            next.emplace_back(row, col);
        }
    });
    for (const Cell& near : next) {
        if (isBossSide(mapdata, search.band, near)) {
            // Each match overwrites the one before, so the last one met stands.
            search.fallback = near;
        }
        if (isHangPlace(mapdata, search.band, near)) {
            search.selected = near;
            // A draw of 1 to 30 stops the whole search here. Otherwise the walk goes on, and a
            // later hang place replaces this one, so a place once found is never lost.
            if (randomOf(&mapdata).nextInt(1, 100) <= kStopChance) {
                search.ended = true;
                return;
            }
        }
        // Checked again because the branch of an earlier neighbour may have reached this cell
        // since the list was made.
        if (search.visited.count(near) == 0) {
            walk(mapdata, search, near);
            if (search.ended) {
                return;
            }
        }
    }
}

std::optional<BatTrigger::Cell> BatTrigger::fullSearch(MapData& mapdata, Band& band, const Bubble& bat,
                                                       std::optional<Cell>& fallback) {
    const int lowest = checkCurrrentRow(mapdata);
    // With the lowest bubble in row 12, 10 displayed rows and _currentRow 15, the band starts at
    // row 12 - 10 + 1 = 3. With no bubble at all, lowest is 0 and the start is held at 1.
    band.minRow =
        lowest < mapdata._currentRow ? std::max(lowest - mapdata._display_row + 1, 1) : mapdata._currentRow;
    // Kept for later drops, which may take a listed candidate without running this search and
    // still need the same band.
    _minRow = band.minRow;
    Search search;
    search.band = band;
    // The walk starts one row below the trimmed board, in the bat's column, and works its way up
    // through the gaps.
    walk(mapdata, search, {mapdata._total_row + 1, bat._col});
    fallback = search.fallback;
    return search.selected;
}

std::optional<BatTrigger::Cell> BatTrigger::selectDestination(MapData& mapdata, Band& band,
                                                              const Bubble& bat) {
    std::optional<Cell> fallback;
    // Each attempt either removes a candidate or runs a full search, which only yields empty cells.
    for (;;) {
        std::optional<Cell> cell;
        if (_preHangPosList.empty()) {
            cell = fullSearch(mapdata, band, bat, fallback);
        } else {
            // The draw counts from 1: with three candidates it gives 1 to 3, hence index 0 to 2.
            const auto pick = static_cast<std::size_t>(
                randomOf(&mapdata).nextInt(1, static_cast<std::int64_t>(_preHangPosList.size())) - 1);
            cell = _preHangPosList[pick];
            // The last entry fills the gap, as order does not matter. List and hash must lose the
            // cell together, or it could not be listed again.
            _preHangPosList[pick] = _preHangPosList.back();
            _preHangPosList.pop_back();
            _preHash.erase(*cell);
        }
        if (!cell) {
            // Reached without a cell only after a full search, so the fallback never displaces a
            // hang place.
            cell = fallback;
        }
        if (!cell) {
            return std::nullopt;
        }
        // The hang places around the chosen cell become candidates for the next bats, which spares
        // them a full search and tends to keep bats together.
        mapdata.getHelper().forEachNeighboor(cell->first, cell->second, [&](int row, int col, int) {
            if (mapdata.isLegal(row, col) && band.holds(row) && _preHash.count({row, col}) == 0 &&
                isHangPlace(mapdata, band, {row, col})) {
                _preHangPosList.emplace_back(row, col);
                _preHash.insert({row, col});
            }
        });
        // A listed candidate may have been filled since it was gathered; then the next attempt
        // begins.
        if (!mapdata.getDataAt(cell->first, cell->second)) {
            return cell;
        }
    }
}

// ---- Flights ----

void BatTrigger::forget(const platform::RefPtr<Bubble>& bat, Cell cell) {
    // The entry goes only if it is this bat's own, since another bat may be flying to the same
    // cell by now.
    if (const auto it = _bubbleToDes.find(cell); it != _bubbleToDes.end() && it->second == bat) {
        _bubbleToDes.erase(it);
    }
    _needMoveBubbles.erase(bat.get());
}

void BatTrigger::arrive(Bubble& bat) {
    bat._fly = false;
    if (const auto it = _bubbleToDes.find({bat._row, bat._col});
        it != _bubbleToDes.end() && it->second == &bat) {
        _bubbleToDes.erase(it);
    }
    if (platform::Armature* armature = armatureOf(bat)) {
        armature->getAnimation()->stop();
        kindart::play(armature, movementOf(bat, "02_BatNormal_"));
    }
}

void BatTrigger::fly(MapData& mapdata, const platform::RefPtr<Bubble>& bat, Cell destination) {
    _bubbleToDes[destination] = bat;
    BattleView* scene = bat->_scene.get();
    bat->resetAssistant();
    if (platform::Armature* armature = armatureOf(*bat)) {
        armature->getAnimation()->stop();
        kindart::play(armature, movementOf(*bat, "02_BatFly_"));
    }
    if (bat->_view) {
        bat->_view->stopAllActions();
    }
    bat->_row = destination.first;
    bat->_col = destination.second;
    // The state must be normal again, or inPlace would not count the bat as holding its new cell.
    bat->changeState(Bubble::State::normal);
    mapdata.setDataAt(destination.first, destination.second, bat);
    bat->_fly = true;
    mapdata.registListener(
        destination.first, destination.second,
        [this](int row, int col, const platform::RefPtr<Bubble>& data) { reFindPos(row, col, data); });
    if (scene != nullptr && scene->stageType() == StageType::Release) {
        // No action is started here; update moves the picture and calls arrive.
        _needMoveBubbles[bat.get()] = bat;
        return;
    }
    if (!bat->_view) {
        arrive(*bat);
        return;
    }
    platform::Random& random = randomOf(&mapdata);
    const platform::Vec2 start = bat->_view->getPosition();
    const platform::Vec2 end =
        scene != nullptr ? scene->getBubblePositionAt(destination.first, destination.second) : start;
    const float side = random.nextInt(0, 1) == 1 ? -kFlightReach : kFlightReach;
    const auto dip = static_cast<float>(kFlightDipRows * Ruler::getVerticalDistanceY());
    // From (300, 600) to (500, 800) the first control point has x 100 or 500 and lies four rows
    // below the start; the second is the midpoint (400, 700).
    const platform::Vec2 control1{start.x + side, start.y - dip};
    const platform::Vec2 control2{(start.x + end.x) / 2, (start.y + end.y) / 2};
    // Gives 1.0 to 2.0 seconds in steps of a tenth.
    const float duration = static_cast<float>(random.nextInt(10, 20)) * 0.1f;
    // The callback's copy keeps the bubble alive until the flight ends, while the life token
    // guards this object.
    platform::RefPtr<Bubble> held = bat;
    bat->_view->runAction(
        platform::Sequence::create(platform::BezierTo::create(duration, {control1, control2, end}),
                                   platform::CallFunc::create([this, alive = lifeToken(), held] {
                                       if (!alive.expired()) {
                                           arrive(*held);
                                       }
                                   })));
}

TriggerType BatTrigger::drop(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                             std::optional<platform::Vec2>) {
    Bubble& bat = *targetBubble;
    if (bat._isvine) {
        return TriggerType::NONE;
    }
    if (bat._isfreeze) {
        bat.breakIce();
        if (auto* kind = dynamic_cast<BatBubble*>(&bat)) {
            kind->isiceeliminate = true;
        }
        bat._eliminate();
        return TriggerType::NONE;
    }
    if (!_mapData) {
        _mapData = mapdata;
    }
    MapData* board = _mapData.get();
    // The old flight must be struck off while _row and _col still name its cell; fly overwrites
    // them.
    forget(targetBubble, {bat._row, bat._col});
    if (board == nullptr) {
        return TriggerType::NONE;
    }
    Band band{_minRow.value_or(board->_currentRow), board->_total_row + 1};
    if (services().isWon()) {
        pass(board, targetBubble);
        return TriggerType::NONE;
    }
    if (_isPassed) {
        return TriggerType::NONE;
    }
    services().playEffect(g_name_music_element_batflapping_fly);
    const std::optional<Cell> destination = selectDestination(*board, band, bat);
    if (!destination) {
        pass(board, targetBubble);
        // pass has set the flag, but the stage is not won, so it is taken back to let the next
        // bats re-hang.
        _isPassed = false;
        return TriggerType::NONE;
    }
    fly(*board, targetBubble, *destination);
    return TriggerType::CHANGE_POSITION;
}

void BatTrigger::reFindPos(int row, int col, const platform::RefPtr<Bubble>& data) {
    if (_isPassed) {
        return;
    }
    const auto it = _bubbleToDes.find({row, col});
    // A copy, not a reference: drop erases the map entry and the bat must outlive that.
    const platform::RefPtr<Bubble> bat = it != _bubbleToDes.end() ? it->second : nullptr;
    if (bat && data && data != bat) {
        drop(_mapData.get(), bat, std::nullopt);
        return;
    }
    // The bat's own arrival in the board data is no conflict, so its flight stays listed.
    if (bat && bat == data && bat->_fly) {
        return;
    }
    // The cell was emptied, or its bat has landed: the flight is over and nothing is re-planned.
    if (bat) {
        _bubbleToDes.erase(it);
        _needMoveBubbles.erase(bat.get());
    }
}

void BatTrigger::registerEventAgain(const platform::RefPtr<Bubble>& bat, MapData* mapdata) {
    drop(_mapData ? _mapData.get() : mapdata, bat, std::nullopt);
}

// ---- The win ----

TriggerType BatTrigger::pass(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble) {
    _needMoveBubbles.clear();
    _bubbleToDes.clear();
    _isPassed = true;
    if (removedBubbles.count(targetBubble.get()) != 0) {
        return TriggerType::NONE;
    }
    // Holding the bubble keeps its address from being reused, so the pointer stays a valid mark
    // for "already sent off" until exitSceneClear.
    removedBubbles[targetBubble.get()] = targetBubble;
    Bubble& bat = *targetBubble;
    bat._fly = false;
    bat.resetAssistant();
    if (auto* kind = dynamic_cast<BatBubble*>(&bat); kind != nullptr && kind->_initAnim) {
        kind->_initAnim->getAnimation()->stop();
        kind->_initAnim->removeFromParent();
    }
    if (bat._view) {
        bat._view->stopAllActions();
    }
    const BattleView* scene = bat._scene.get();
    const platform::Vec2 src = kindart::positionIn(scene != nullptr ? scene->boardLayer() : nullptr, bat);
    const platform::Vec2 dst{src.x + kFlyOff.x, src.y + kFlyOff.y};
    services().dispatch(
        platform::Value::record({{"name", g_name_event_scene_batfly},
                                 {"srcPos", platform::Value::record({{"x", src.x}, {"y", src.y}})},
                                 {"dstPos", platform::Value::record({{"x", dst.x}, {"y", dst.y}})}}));
    platform::Random& random = randomOf(mapdata);
    // The impulse is -100 to 99 sideways and -200 to -20 vertically.
    const auto x = static_cast<float>(100 - random.nextInt(1, 200));
    const auto y = static_cast<float>(-random.nextInt(20, 200));
    bat.drop(platform::Vec2{x, y});
    return TriggerType::PASS_DROP;
}

// ---- Gliding on the release board ----

void BatTrigger::update(float dt) {
    if (_needMoveBubbles.empty()) {
        return;
    }
    const float step = kGlideSpeed * dt;
    // Moves one axis and stops at the target, so a long frame cannot overshoot. At 60 frames per
    // second a step is 5 pixels.
    auto approach = [step](float from, float to) {
        return from < to ? std::min(from + step, to) : std::max(from - step, to);
    };
    // Iterates over a copy, because the loop and arrive change the maps; the copy also keeps each
    // bat alive.
    const auto moving = _needMoveBubbles;
    for (const auto& [key, bat] : moving) {
        // The bat was eliminated or fell on the way, so it is no longer carried.
        if (bat->_state != Bubble::State::normal) {
            _needMoveBubbles.erase(key);
            _bubbleToDes.erase({bat->_row, bat->_col});
            continue;
        }
        const BattleView* scene = bat->_scene.get();
        if (scene == nullptr || !bat->_view) {
            continue;
        }
        // Read anew each frame, so the glide follows the cell's current position.
        const platform::Vec2 target = scene->getBubblePositionAt(bat->_row, bat->_col);
        const platform::Vec2 at = bat->_view->getPosition();
        if (std::abs(at.x - target.x) < kSnap && std::abs(at.y - target.y) < kSnap) {
            bat->_view->setPosition(target);
            _needMoveBubbles.erase(key);
            arrive(*bat);
            continue;
        }
        bat->_view->setPosition(approach(at.x, target.x), approach(at.y, target.y));
    }
}

void BatTrigger::exitSceneClear() {
    _mapData = nullptr;
    _bubbleToDes.clear();
    _needMoveBubbles.clear();
    // Without this, bats of the next board would not re-hang after a win.
    _isPassed = false;
    removedBubbles.clear();
}
