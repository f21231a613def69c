/*
 * Moves the bubbles around a touching group of revolvers one place along the group's outline. A
 * trigger call traces that outline recursively into a ring, leaves out the off-board cells, and
 * works out who moves where and which cells end up empty before it writes to the board. Only then
 * does it move the bubbles and their views and report the emptied cells. Revolvers met during the
 * trace are flagged and kept in a list that outlives the call, so they refuse a turn of their own
 * until clear() resets them.
 */
#include "world/system/game/trigger/RevolveTrigger.h"

#include <algorithm>
#include <array>

#include "config/GameNumbers.h"
#include "platform/scene/Actions.h"
#include "world/system/game/bubble/RevolveBubble.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/trigger/BatTrigger.h"

namespace {

bool isRevolver(const platform::RefPtr<Bubble>& bubble) {
    return bubble && (bubble->_type == BubbleType::RevolveRight || bubble->_type == BubbleType::RevolveLeft);
}

// The six cells next to a cell in direction order, off-board ones included.
std::array<RevolveTrigger::Cell, 6> neighboursOf(MapData& mapdata, RevolveTrigger::Cell cell) {
    std::array<RevolveTrigger::Cell, 6> cells{};
    mapdata.getHelper().forEachNeighboor(cell.first, cell.second, [&](int row, int col, int direction) {
        if (direction >= 0 && direction < 6) {
            cells[static_cast<std::size_t>(direction)] = {row, col};
        }
    });
    return cells;
}

// Off-board and empty cells both come back as null, so the outline can run past the board's edge
// as if it were open space.
platform::RefPtr<Bubble> occupant(MapData& mapdata, RevolveTrigger::Cell cell) {
    return mapdata.isLegal(cell.first, cell.second) ? mapdata.getDataAt(cell.first, cell.second) : nullptr;
}

void playTurn(Bubble& revolver) {
    if (auto* kind = dynamic_cast<RevolveBubble*>(&revolver); kind != nullptr && kind->_defaultAni) {
        kind->playAni();
    }
}

}  // namespace

// The flags are reset before the list is emptied because the list is what tells which revolvers
// were flagged. A second call in a row finds it empty and does nothing, which matters as the class
// is entered under two types.
void RevolveTrigger::clear() {
    for (const auto& revolver : _spinedRevolveList) {
        if (auto* kind = dynamic_cast<RevolveBubble*>(revolver.get())) {
            kind->_isSpined = false;
        }
    }
    _spinedRevolveList.clear();
}

// Walks the other five neighbours of one revolver, starting after `entry`, and returns the last
// ring cell reached so that the caller can carry on from there. Example: with entry at direction 0
// and a second revolver at 2, the walk takes 1, enters the second revolver for its three outer
// cells and the shared cell 3, then resumes with 4 and 5, which makes eight ring cells.
RevolveTrigger::Cell RevolveTrigger::outline(MapData& mapdata, Turn& turn, Cell cell, Cell entry) {
    const std::array<Cell, 6> around = neighboursOf(mapdata, cell);
    const auto at = std::find(around.begin(), around.end(), entry);
    const int d = at == around.end() ? 0 : static_cast<int>(at - around.begin());
    Cell last = entry;
    Cell previous = entry;
    for (int step = 1; step <= 5; ++step) {
        const Cell x = around[static_cast<std::size_t>((d + step) % 6)];
        // After a recursion `last` can lie further round than the revolver just left. Neighbours
        // are passed over until the walk has reached that cell; in the example 3 is skipped and 4
        // is the next one examined.
        if (previous == last) {
            const platform::RefPtr<Bubble> held = occupant(mapdata, x);
            // Meeting a known revolver again closes this side of the outline, and it also keeps
            // the recursion finite.
            if (isRevolver(held) && turn.met.count(held.get()) != 0) {
                return last;
            }
            if (isRevolver(held)) {
                turn.met.insert(held.get());
                playTurn(*held);
                if (auto* kind = dynamic_cast<RevolveBubble*>(held.get())) {
                    kind->_isSpined = true;
                }
                _spinedRevolveList.push_back(held);
                last = outline(mapdata, turn, x, last);
            } else {
                // A cell touching two revolvers is met twice but may enter the ring once only, or
                // its bubble would get two destinations.
                if (turn.inRing.insert(x).second) {
                    turn.ring.push_back(x);
                }
                last = x;
            }
        }
        previous = x;
    }
    return last;
}

TriggerType RevolveTrigger::trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                                    platform::Ref*) {
    auto* revolver = dynamic_cast<RevolveBubble*>(targetBubble.get());
    if (mapdata == nullptr || revolver == nullptr || revolver->_isSpined) {
        return TriggerType::NONE;
    }
    // Runs before the check for an enclosed revolver, so the animation can play even when the
    // answer is NONE.
    playTurn(*revolver);
    const Cell home{revolver->_row, revolver->_col};
    const std::array<Cell, 6> around = neighboursOf(*mapdata, home);
    const auto start = std::find_if(around.begin(), around.end(),
                                    [&](const Cell& cell) { return !isRevolver(occupant(*mapdata, cell)); });
    if (start == around.end()) {
        return TriggerType::NONE;
    }
    Turn turn;
    turn.ring.push_back(*start);
    turn.inRing.insert(*start);
    // Without this the walk around a neighbouring revolver would enter the starting one again.
    turn.met.insert(revolver);
    outline(*mapdata, turn, home, *start);
    // The revolver that was set off decides the direction for the whole cluster, whatever the
    // types of the others.
    if (revolver->_type == BubbleType::RevolveLeft) {
        std::reverse(turn.ring.begin(), turn.ring.end());
    }
    // Positions off the board take no part: a bubble turned into one would leave the board.
    std::vector<Cell> ring;
    std::copy_if(turn.ring.begin(), turn.ring.end(), std::back_inserter(ring),
                 [&](const Cell& cell) { return mapdata->isLegal(cell.first, cell.second); });
    const std::size_t n = ring.size();
    if (n == 0) {
        return TriggerType::CHANGE_POSITION;
    }

    // All movers are read before the first write. The bubble at ring[i - 1] goes to ring[i], so
    // with n = 6 ring[0] receives the one from ring[5]; adding n keeps the unsigned index from
    // wrapping at i = 0.
    std::vector<platform::RefPtr<Bubble>> movers(n);
    std::vector<Cell> emptied;
    for (std::size_t i = 0; i < n; ++i) {
        movers[i] = occupant(*mapdata, ring[(i + n - 1) % n]);
    }
    for (std::size_t k = n; k-- > 0;) {
        // The cell ring[k] keeps nothing when its predecessor is empty.
        const Cell cell = ring[k];
        const Cell before = ring[(k + n - 1) % n];
        if (occupant(*mapdata, cell) && !occupant(*mapdata, before)) {
            emptied.push_back(cell);
        }
    }

    BattleView* scene = revolver->_scene.get();
    for (std::size_t i = 0; i < n; ++i) {
        const platform::RefPtr<Bubble>& mover = movers[i];
        if (!mover || mover->_state != Bubble::State::normal) {
            continue;
        }
        const Cell from{mover->_row, mover->_col};
        const Cell to = ring[i];
        // A flying bubble gives up its old cell but is not put into the new one, so the new cell
        // counts as emptied too.
        if (mover->_fly) {
            if (occupant(*mapdata, from) == mover) {
                mapdata->setDataAt(from.first, from.second, nullptr);
            }
            if (bat_ != nullptr) {
                bat_->registerEventAgain(mover, mapdata);
            }
            emptied.push_back(to);
            continue;
        }
        mover->_row = to.first;
        mover->_col = to.second;
        // The old cell is cleared only while it still holds this bubble. At i = 1 ring[0] may
        // already hold the bubble from the ring's end, which clearing would remove.
        if (occupant(*mapdata, from) == mover) {
            mapdata->setDataAt(from.first, from.second, nullptr);
        }
        mapdata->setDataAt(to.first, to.second, mover);
        if (mover->_view && scene != nullptr) {
            const platform::Vec2 offset = scene->getBubblePositionAt(to.first, to.second) -
                                          scene->getBubblePositionAt(from.first, from.second);
            mover->_view->runAction(platform::MoveBy::create(kMoveTime, offset));
            if (!mover->_view->isVisible() && mover->_ispauseani && !mover->isForcePauseAni()) {
                mover->_view->setVisible(true);
                mover->resumeAni();
            }
        }
    }

    BubbleList records;
    // The records only carry positions to the report and are not placed on the board.
    for (const Cell& cell : emptied) {
        platform::RefPtr<Bubble> record = Bubble::create(0, 0);
        record->_row = cell.first;
        record->_col = cell.second;
        records.push_back(record);
    }
    if (!records.empty()) {
        services().reportDrop(nullptr, records);
    }
    return TriggerType::CHANGE_POSITION;
}
