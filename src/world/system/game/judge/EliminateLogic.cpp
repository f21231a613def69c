/*
 * Applies the elimination rule that belongs to a landed shot's type. Both eliminate overloads go
 * through run, which empties the two shared result fields and picks a rule; the overloads then
 * hand the outcome out and empty the fields again. The plain and rainbow rules gather bubbles by
 * walking from neighbour to neighbour and finish in ExacuteEliminateAction, which marks and
 * reports them. The lava rule instead swaps picked bubbles for new lava itself and sends its
 * outcome as a drop report, so it never fills the result fields. A board must be bound first,
 * since run does nothing without one.
 */
#include "world/system/game/judge/EliminateLogic.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/BlockPool.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/logic/MapData.h"

namespace {

using platform::RefPtr;
// The rules' working sets take their entries from the block pool: a rule runs at every landing.
using BubbleSet = std::unordered_set<const Bubble*, std::hash<const Bubble*>, std::equal_to<const Bubble*>,
                                     platform::BlockPoolAllocator<const Bubble*>>;

bool contains(const BubbleSet& set, const Bubble* bubble) {
    return set.count(bubble) > 0;
}

// A bubble that does not join groups: frozen, or bound in a vine.
bool isHeld(const Bubble& bubble) {
    // Both group searches drop such a bubble before queueing it, so a group neither takes it in
    // nor spreads through it.
    return bubble._isfreeze || bubble._isvine;
}

// The lava rule sorts each ring into these groups and picks from Other first, then Booster, then
// Plain. A picked Booster joins the drop list unchanged, while picks of the other two groups go
// through the replacement loop.
enum class LavaGroup { Plain, Booster, Other };

LavaGroup lavaGroupOf(const Bubble& bubble) {
    if (bubble._type == BubbleType::NormalBubble) {
        return LavaGroup::Plain;
    }
    if (bubble._type == BubbleType::ClearRowBubble || bubble._type == BubbleType::ScreamBubble ||
        bubble._type == BubbleType::AddBubble) {
        return LavaGroup::Booster;
    }
    return LavaGroup::Other;
}

// Lava spreads over every kind but the revolving, animal, ghost, boss and prop kinds (12 to 26).
bool lavaMayPick(const Bubble& bubble) {
    return bubble._type < 12 || bubble._type > 26;
}

}  // namespace

std::array<RefPtr<Bubble>, 6> EliminateLogic::neighbours(const Bubble& bubble) const {
    std::array<RefPtr<Bubble>, 6> result;
    // In a hexagon grid the column offsets towards the rows above and below depend on whether the
    // row is shifted, so the flag has to come from this bubble's own row.
    const int flag = HexagonMapHelper::lineFlagOf(bubble._row, MapData::getRootLineFlag());
    for (int direction = 0; direction < 6; ++direction) {
        const auto step = HexagonMapHelper::getRelativeCoordinate(direction, flag);
        result[static_cast<std::size_t>(direction)] =
            mapdata_->getDataAt(bubble._row + step->row, bubble._col + step->col);
    }
    return result;
}

EliminateLogic::Result EliminateLogic::eliminate(const RefPtr<Bubble>& shooter_ball) {
    run(shooter_ball);
    // Moving hands over the storage without copying; the two clears after it are needed because a
    // moved-from container has no guaranteed content.
    Result result{std::move(eliminateBalls), std::move(checkedEliminateBalls)};
    eliminateBalls.clear();
    checkedEliminateBalls.clear();
    return result;
}

void EliminateLogic::eliminate(const RefPtr<Bubble>& shooter_ball, BubbleList& group) {
    run(shooter_ball);
    // Copied rather than moved, so the field keeps its room. What is already in the group stays in
    // front, and no check is made for bubbles it holds twice.
    group.insert(group.end(), eliminateBalls.begin(), eliminateBalls.end());
    eliminateBalls.clear();
    checkedEliminateBalls.clear();
}

void EliminateLogic::run(const RefPtr<Bubble>& shooter_ball) {
    eliminateBalls.clear();
    checkedEliminateBalls.clear();
    if (mapdata_ != nullptr && shooter_ball) {
        switch (shooter_ball->_type) {
            case BubbleType::NormalBubble:
                normalEliminate(shooter_ball);
                break;
            case BubbleType::RainbowBubble:
                rainbowEliminate(shooter_ball);
                break;
            case BubbleType::FireBubble:
                fireEliminate(shooter_ball);
                break;
            case BubbleType::LavaBubble:
                lavaEliminate(shooter_ball);
                break;
            default:
                break;
        }
    }
}

bool EliminateLogic::checkBallEliminate(const Bubble& ball1, const Bubble& ball2) {
    // The test is not symmetric: only ball2 is checked for flying, so the shot goes first and the
    // board bubble second. Colour 0 matches nothing, not even another 0.
    return ball1._color == ball2._color && ball1._color != 0 && ball1._type != BubbleType::FogBubble &&
           ball2._type != BubbleType::FogBubble && !ball2._fly;
}

void EliminateLogic::ExacuteEliminateAction() {
    if (eliminateBalls.empty()) {
        return;
    }
    for (const auto& bubble : eliminateBalls) {
        // The whole list is marked before the report goes out, so a listener finds each member
        // already in its final state.
        bubble->_state = Bubble::State::disappear;
    }
    // The listeners run inside the report and may land another shot through this rule; the result of
    // this call stays what it reported.
    // The lists are set aside while it runs (a nested shot works on the emptied fields) and come back
    // whole, with their room.
    BubbleList list;
    list.swap(eliminateBalls);
    std::unordered_set<const Bubble*> lookup;
    lookup.swap(checkedEliminateBalls);
    services_.reportEliminate(nullptr, list);
    // Whatever a nested shot left in the fields moves into the locals here and is dropped with
    // them.
    eliminateBalls.swap(list);
    checkedEliminateBalls.swap(lookup);
}

void EliminateLogic::append(const RefPtr<Bubble>& bubble) {
    // The set decides whether a bubble is new, so the list keeps the order of finding without
    // duplicates. The two fields must change together.
    if (checkedEliminateBalls.insert(bubble.get()).second) {
        eliminateBalls.push_back(bubble);
    }
}

void EliminateLogic::normalEliminate(const RefPtr<Bubble>& target_ball) {
    // The shot itself counts towards the three: touching a chain of two of its colour makes 3 and
    // the group goes, touching a single one makes 2 and everything stays.
    eliminateBalls = {target_ball};
    checkedEliminateBalls = {target_ball.get()};
    BubbleSet visited{target_ball.get()};
    // The list grows while it is walked: a breadth-first search from the shot.
    for (std::size_t i = 0; i < eliminateBalls.size(); ++i) {
        // A copy, not a reference: append may grow the list during the inner loop and move its
        // storage.
        const RefPtr<Bubble> member = eliminateBalls[i];
        for (const auto& neighbour : neighbours(*member)) {
            if (!neighbour || contains(visited, neighbour.get()) || isHeld(*neighbour)) {
                continue;
            }
            // Marked before the colour test, so a bubble of another colour that borders several
            // members is also examined only once.
            visited.insert(neighbour.get());
            if (checkBallEliminate(*target_ball, *neighbour)) {
                append(neighbour);
            }
        }
    }
    if (eliminateBalls.size() >= 3) {
        ExacuteEliminateAction();
        return;
    }
    // A group that is too small must not show up as a result, and the shot returns to the normal
    // state.
    eliminateBalls.clear();
    checkedEliminateBalls.clear();
    target_ball->_state = Bubble::State::normal;
}

void EliminateLogic::rainbowEliminate(const RefPtr<Bubble>& target_ball) {
    eliminateBalls = {target_ball};
    checkedEliminateBalls = {target_ball.get()};
    // A rainbow that is already falling leaves the falling bubbles first, because from here on it
    // is eliminated instead.
    if (target_ball->_state == Bubble::State::fall) {
        services_.removeFallingBubble(*target_ball);
    }
    // Bound in a vine, the rainbow eliminates only itself and its neighbours are not looked at.
    if (target_ball->_isvine) {
        ExacuteEliminateAction();
        return;
    }

    // The neighbours are sorted completely before any group grows. Other kinds than those tested
    // below are neither eliminated directly nor used as the start of a group.
    BubbleList candidates;
    BubbleSet taken;
    for (const auto& neighbour : neighbours(*target_ball)) {
        if (!neighbour || isHeld(*neighbour) || contains(taken, neighbour.get())) {
            continue;
        }
        const int type = neighbour->_type;
        if (type == BubbleType::FillBubble) {
            // A part cell of an awake boss lends the boss's colour to the rainbow; the boss's own rule then
            // compares it with the boss.
            const RefPtr<Bubble> boss = neighbour->_father.lock();
            if (!boss || boss->_color == kRandomColor) {
                continue;
            }
            // With two awake bosses beside the rainbow, the later one in direction order decides
            // the final colour.
            target_ball->_color = boss->_color;
            taken.insert(neighbour.get());
            // Marking the boss and all its part cells makes a second touching cell of the same
            // boss be skipped.
            taken.insert(boss.get());
            for (const auto& son : boss->_sons) {
                taken.insert(son.get());
            }
            continue;
        }
        if (type == BubbleType::NormalBubble || type == BubbleType::BatBubble ||
            type == BubbleType::ColorChangeBubble || type == BubbleType::Morgana) {
            taken.insert(neighbour.get());
            candidates.push_back(neighbour);
        }
    }

    // Shared by all candidates so that no area is walked twice. If A and B touch and have one
    // colour, A's group takes B and everything connected; B's own search then reaches only A,
    // which append ignores as already listed.
    BubbleSet found;
    for (const auto& candidate : candidates) {
        append(candidate);
        // These candidates leave alone, without taking bubbles of their colour along. For the
        // others there is no minimum size: a candidate without a match still goes.
        if (candidate->_type == BubbleType::Morgana || candidate->_fly || candidate->_color == 0) {
            continue;
        }
        BubbleList group{candidate};
        BubbleSet inGroup{candidate.get()};
        for (std::size_t i = 0; i < group.size(); ++i) {
            const RefPtr<Bubble> member = group[i];
            for (const auto& neighbour : neighbours(*member)) {
                if (!neighbour || contains(found, neighbour.get()) || contains(inGroup, neighbour.get()) ||
                    neighbour->_color != candidate->_color || neighbour->_type == BubbleType::FogBubble ||
                    isHeld(*neighbour) || neighbour->_iscore) {
                    continue;
                }
                inGroup.insert(neighbour.get());
                found.insert(neighbour.get());
                group.push_back(neighbour);
            }
        }
        // Starts at 1 because the candidate at index 0 was appended before the search.
        for (std::size_t i = 1; i < group.size(); ++i) {
            append(group[i]);
        }
    }
    ExacuteEliminateAction();
}

BubbleList EliminateLogic::drawFrom(BubbleList& group, int n) const {
    BubbleList picked;
    auto remaining = static_cast<std::int64_t>(group.size());
    // Each pick is swapped to the end of the part still open, so it cannot be drawn again. From
    // [a, b, c] with n = 2, drawing 1 takes a and leaves [c, b]; drawing 2 then takes b, and the
    // group is cut to [c].
    for (int i = 0; i < n && remaining > 0; ++i) {
        const std::int64_t index = mapdata_->random().nextInt(1, remaining);
        picked.push_back(group[static_cast<std::size_t>(index - 1)]);
        std::swap(group[static_cast<std::size_t>(index - 1)], group[static_cast<std::size_t>(remaining - 1)]);
        --remaining;
    }
    group.resize(static_cast<std::size_t>(remaining));
    return picked;
}

void EliminateLogic::lavaEliminate(const RefPtr<Bubble>& target_ball) {
    BubbleList pickList;
    BubbleList triggerList;
    if (target_ball->_isvine) {
        pickList.push_back(target_ball);
    } else {
        // Cells are remembered by row and column. The shot's own cell is in from the start, so the
        // lava never picks the shot itself here.
        std::set<std::pair<int, int>> seen{{target_ball->_row, target_ball->_col}};
        int need = kLavaPicks;
        BubbleList ring{target_ball};
        bool done = false;
        // Each turn looks one ring further out. Empty cells and kinds the lava may not pick never
        // enter a ring, so the spread does not pass through them. When a ring comes out empty the
        // search ends with fewer than kLavaPicks picks.
        while (!done) {
            BubbleList plain;
            BubbleList boosters;
            BubbleList others;
            BubbleList nextRing;
            for (const auto& member : ring) {
                for (const auto& neighbour : neighbours(*member)) {
                    if (!neighbour || !lavaMayPick(*neighbour) ||
                        !seen.insert({neighbour->_row, neighbour->_col}).second) {
                        continue;
                    }
                    nextRing.push_back(neighbour);
                    switch (lavaGroupOf(*neighbour)) {
                        case LavaGroup::Plain:
                            plain.push_back(neighbour);
                            break;
                        case LavaGroup::Booster:
                            boosters.push_back(neighbour);
                            break;
                        case LavaGroup::Other:
                            others.push_back(neighbour);
                            break;
                    }
                }
            }
            if (nextRing.empty()) {
                break;
            }
            // Each group in turn fills what is still needed by random draws; a group that cannot fill it
            // gives all it has, in the order they were found, without drawing.
            const auto take = [&](BubbleList& group, BubbleList& into) {
                const int count = static_cast<int>(group.size());
                if (count >= need) {
                    const BubbleList picked = drawFrom(group, need);
                    into.insert(into.end(), picked.begin(), picked.end());
                    return true;
                }
                into.insert(into.end(), group.begin(), group.end());
                need -= count;
                return false;
            };
            // The first group that fills the need stops the chain. With 1 other, 1 booster and 4
            // plain in the first ring, need goes from 3 to 2 to 1, and one plain bubble is drawn.
            // A group that falls short is smaller than need, so need stays at least 1 for the next
            // ring.
            done = take(others, pickList) || take(boosters, triggerList) || take(plain, pickList);
            ring = std::move(nextRing);
        }
    }

    // Checked before the loop below replaces or drops the picks.
    if (std::any_of(pickList.begin(), pickList.end(), [](const auto& b) { return b->_isfreeze; })) {
        services_.setLavaIce();
    }

    // The shot's own id serves when the table is not loaded or has no row for its type and colour.
    int lavaId = target_ball->_id;
    if (g_mdata_Bubble != nullptr) {
        if (const auto row = g_mdata_Bubble->getByTypeAndColor(target_ball->_type, target_ball->_color)) {
            lavaId = row->getId();
        }
    }

    BubbleList dropList{target_ball};
    for (const auto& picked : pickList) {
        if (picked->_iscore) {
            // A bubble with _iscore set is reported as eliminated on its own, with the shot as the
            // current target, before lava is created in its cell.
            services_.reportEliminate(target_ball.get(), {picked});
            if (auto lava = services_.createBubbleAt(picked->_row, picked->_col, lavaId)) {
                dropList.push_back(lava);
            }
        } else if (picked->_isvine) {
            // A filler bound into the vine takes over the cell, while the picked bubble gets an
            // ice picture and drops by itself. No lava is made here.
            if (auto cell = services_.createBubbleAt(picked->_row, picked->_col, BubbleId::VineFillBubble)) {
                services_.turnToAVine(*cell);
            }
            if (picked->_view) {
                auto ice = platform::ArmaturePool::instance().get("Item_IceBall_Animation");
                picked->_view->addChild(ice);
                if (ice->getAnimation() != nullptr) {
                    ice->getAnimation()->play("Item_IceBall_Frozen_Animation");
                }
            }
            picked->drop(std::nullopt);
        } else {
            // The old picture leaves the scene before the lava bubble is created for the same
            // cell.
            if (picked->_view) {
                picked->_view->removeFromParent();
            }
            if (auto lava = services_.createBubbleAt(picked->_row, picked->_col, lavaId)) {
                dropList.push_back(lava);
            }
        }
    }
    // Boosters are passed on as they are, behind the shot and the new lava, and are not replaced.
    dropList.insert(dropList.end(), triggerList.begin(), triggerList.end());

    services_.playEffect(g_name_music_item_frozen);
    services_.reportDrop(target_ball.get(), dropList);
}

// Adds nothing, so the result stays as empty as run left it.
void EliminateLogic::fireEliminate(const RefPtr<Bubble>&) {}
