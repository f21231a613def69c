/*
 * Runs the fire dragon from the shot that sets it off to its next perch or its exit. setOff takes
 * the dragon off the board and packs what the sequence needs into a shared Fire; makeFire, fire,
 * burn and dragonFly then follow one another through later(), which drops the rest once the board,
 * the scene or the generation has changed. A dragon that finds a new cell comes back as a fresh
 * bubble with its count carried over, so setting that one off starts the sequence again.
 * _isVisited is shared by all sequences of the trigger and reserves the cells dragons are flying
 * to.
 */
#include "world/system/game/trigger/FireDragonTrigger.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/scene/Actions.h"
#include "world/system/game/bubble/FireDragonBubble.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/MapData.h"

namespace {

constexpr const char* kArmature = "Element_Dragon_Animation";
constexpr int kDragonZ = 1006;
constexpr int kFlameZ = 1007;
// Offsets from where the picture stands, since BezierBy uses them; the dragon ends 1400 to the
// right and 400 up.
constexpr platform::BezierConfig kFlyOffPath{{600, 100}, {1000, 200}, {1400, 400}};

// Both ranges include their ends, so 130 and 151 burn while 131 to 150 do not. Another fire dragon
// burns too.
bool burnable(int id) {
    return (id >= 100 && id <= 130) || (id >= 151 && id <= 158) || id == BubbleId::FireGragonBubble;
}

platform::RefPtr<platform::Armature> dragonArmature() {
    return kindart::armature(kArmature);
}

void send(const RuleServices& services, std::string_view name) {
    services.dispatch(platform::Value::record({{"name", std::string(name)}}));
}

}  // namespace

// What one set-off dragon carries through its sequence.
struct FireDragonTrigger::Fire {
    // Asked again at every step, since the map may be gone by the time a delayed step runs.
    BoardHandle board;
    // The trigger's generation_ at the start. Once the two differ, this sequence counts as dead.
    std::uint64_t generation = 0;
    // A strong reference, because setOff clears the board cell and burn still needs the bubble.
    platform::RefPtr<Bubble> dragon;
    platform::WeakRef<BattleView> scene;
    platform::RefPtr<platform::Node> picture;
    platform::RefPtr<platform::Armature> dragonAni;
    // Where the dragon stood when it was set off. It stays the same through later hops, and the
    // exit flight starts from here.
    Cell cell;
    // How many times the dragon has been set off, this time included; dragonFly compares it with
    // kFires.
    int count = 0;
    BubbleList targets;
};

bool FireDragonTrigger::alive(const Fire& fire) const {
    return fire.generation == generation_ && fire.board.get() != nullptr && fire.scene.get() != nullptr;
}

void FireDragonTrigger::later(const std::shared_ptr<Fire>& fire, float delay, std::function<void()> step) {
    BattleView* scene = fire->scene.get();
    if (scene == nullptr) {
        return;
    }
    // The scene runs the action, so the wait does not depend on the picture, which may already
    // have been removed.
    scene->runAction(platform::Sequence::create(
        platform::DelayTime::create(delay),
        platform::CallFunc::create([this, token = lifeToken(), fire, step = std::move(step)] {
            // The token comes first because alive() reads a member of the trigger, which must
            // still exist for that.
            if (!token.expired() && alive(*fire)) {
                step();
            }
        })));
}

// ---- Setting off ----

TriggerType FireDragonTrigger::trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                                       platform::Ref* effectBubble) {
    // _hastrigger keeps a dragon from being set off twice, whichever of trigger and eliminate
    // comes first.
    const auto* effect = dynamic_cast<const Bubble*>(effectBubble);
    if (mapdata == nullptr || (effect != nullptr && effect->_isvine) || targetBubble->_isvine ||
        targetBubble->_isfreeze || targetBubble->_hastrigger) {
        return TriggerType::NONE;
    }
    setOff(*mapdata, targetBubble);
    return TriggerType::CHANGE_STATE;
}

// Unlike trigger, this does not ask about vine or ice: a dragon that is being eliminated goes off
// regardless.
TriggerType FireDragonTrigger::eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                                         platform::Ref*) {
    if (targetBubble->_hastrigger || mapdata == nullptr) {
        return TriggerType::NONE;
    }
    setOff(*mapdata, targetBubble);
    leaveVineCell(*targetBubble);
    return TriggerType::CHANGE_STATE;
}

void FireDragonTrigger::setOff(MapData& mapdata, const platform::RefPtr<Bubble>& dragon) {
    // _isfire also keeps other dragons from choosing this one as a target.
    dragon->_isfire = true;
    dragon->_hastrigger = true;
    // The cell is cleared only if it still holds this dragon, so a bubble that has taken its place
    // stays.
    if (mapdata.getDataAt(dragon->_row, dragon->_col) == dragon) {
        mapdata.setDataAt(dragon->_row, dragon->_col, nullptr);
    }
    auto* kind = dynamic_cast<FireGragonBubble*>(dragon.get());
    int count = 1;
    if (kind != nullptr) {
        // A hung dragon arrives with the count of the flight that brought it, so one hung with 1
        // burns here as number 2. A bubble of another class counts as 1.
        count = ++kind->_counter;
    }
    if (dragon->_view) {
        dragon->_view->setVisible(false);
    }
    auto fire = std::make_shared<Fire>();
    // All fields are filled before makeFire, whose delayed steps depend on the board, scene and
    // generation set here.
    fire->board = &mapdata;
    fire->generation = generation_;
    fire->dragon = dragon;
    fire->scene = dragon->_scene;
    fire->cell = {dragon->_row, dragon->_col};
    fire->count = count;
    makeFire(fire);
}

// ---- The sequence ----

void FireDragonTrigger::makeFire(const std::shared_ptr<Fire>& fire) {
    services().dispatch(
        platform::Value::record({{"name", g_name_event_controller_changeCombol}, {"combo", 1}}));
    fire->picture = platform::Node::create();
    fire->dragonAni = dragonArmature();
    fire->picture->addChild(fire->dragonAni);
    kindart::play(fire->dragonAni.get(), "Dragon_MakeFire_Ani", true);
    // Every Complete starts the flying movement, so the dragon goes from breathing fire to flying
    // without a timer.
    if (!fire->dragonAni->isEmpty()) {
        fire->dragonAni->getAnimation()->setMovementEventCallFunc(
            [](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
                if (type == platform::MovementEventType::Complete) {
                    armature->getAnimation()->play("Dragon_Fly_Ani");
                }
            });
    }
    platform::RefPtr<platform::Armature> cloud = dragonArmature();
    fire->picture->addChild(cloud);
    kindart::playThenRemove(*cloud, *cloud, "Dragon_Cloud_Ani");
    // Added to the layer before it is placed, because positionIn works in the parent's
    // coordinates.
    kindart::addSceneEffect(fire->picture, kDragonZ, SceneLayerID.DISPLAY_LAYER);
    fire->picture->setPosition(kindart::positionIn(fire->picture->getParent(), *fire->dragon));
    later(fire, kFireDelay, [this, fire] { this->fire(fire); });
}

void FireDragonTrigger::fire(const std::shared_ptr<Fire>& fire) {
    // Used without a test because later() has checked alive() just before this step; burn relies
    // on the same.
    MapData& mapdata = *fire->board.get();
    fire->targets = getChooseBubble(mapdata, *fire->dragon);
    // Gives up the reservation findNewHang made when a dragon flew here. For a dragon that did not
    // arrive that way there is nothing to erase.
    _isVisited.erase(fire->cell);
    const platform::Vec2 from = fire->picture->getPosition();
    for (const auto& target : fire->targets) {
        // Marked as soon as it is chosen, so a second dragon firing before the burn picks other
        // targets.
        target->_isfire = true;
        auto flame = platform::Node::create();
        platform::RefPtr<platform::Armature> flameAni = dragonArmature();
        platform::RefPtr<platform::Armature> burst = dragonArmature();
        flame->addChild(flameAni);
        flame->addChild(burst);
        burst->setVisible(false);
        kindart::addSceneEffect(flame, kFlameZ, SceneLayerID.DISPLAY_LAYER);
        flame->setPosition(from);
        const platform::Vec2 to = kindart::positionIn(flame->getParent(), *target);
        // The flame picture points up when unrotated: a target straight above gives 90 degrees and
        // rotation 0, one straight to the right gives 0 degrees and rotation 90.
        const double angle = std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
        flameAni->setRotation(static_cast<float>(-(angle - 90)));
        kindart::play(flameAni.get(), "Dragon_Fire_Ani");
        flame->runAction(platform::Sequence::create(
            platform::MoveTo::create(kFlameTravel, to), platform::CallFunc::create([flame, flameAni, burst] {
                flameAni->setVisible(false);
                kindart::playThenRemove(*flame, *burst, "Dragon_Trigger_Ani", 0);
            })));
    }
    // One timer serves all flames, so the bubbles burn together, even when there are no targets at
    // all.
    later(fire, kBurnDelay, [this, fire] { burn(fire); });
}

void FireDragonTrigger::burn(const std::shared_ptr<Fire>& fire) {
    MapData& mapdata = *fire->board.get();
    BubbleList list;
    for (const auto& target : fire->targets) {
        // Burned where it stands now: a target turned to another cell meanwhile still burns, one that has
        // left the board (or is leaving) is spared, and a bubble that took its old cell is not touched.
        if (mapdata.getDataAt(target->_row, target->_col) == target &&
            target->_state != Bubble::State::disappear && target->_state != Bubble::State::fall) {
            list.push_back(target);
        }
    }
    // The dragon has already left its cell, so it would fail the test above and is added by hand.
    // The list is therefore never empty.
    list.push_back(fire->dragon);
    // The fog check receives the list before the elimination is reported, and the dropping is
    // asked for last, once the burned bubbles are known.
    services().dispatch(platform::Value::record(
        {{"name", g_name_event_controller_checkFog}, {"list", RuleServices::listOf(list)}}));
    services().reportEliminate(fire->dragon.get(), list);
    send(services(), g_name_event_controller_do_eliminate_and_drop);
    later(fire, kFlyDelay, [this, fire] { dragonFly(fire, fire->cell); });
}

// Chooses between another perch and the exit. It calls itself again with the failed cell as its
// start when a perch is lost during the flight.
void FireDragonTrigger::dragonFly(const std::shared_ptr<Fire>& fire, Cell from) {
    send(services(), g_name_event_controller_judgeStep);
    send(services(), g_name_event_ui_checktotalrow);
    // The events above run other code straight from here, so the board or scene may have gone
    // before the next line uses them.
    if (!alive(*fire)) {
        return;
    }
    MapData& mapdata = *fire->board.get();
    std::optional<Cell> cell;
    // Without a cell the dragon leaves: when it has burned kFires times, when the battle is won,
    // or when findNewHang finds nothing.
    if (fire->count < kFires && !services().isWon()) {
        cell = findNewHang(mapdata, from);
    }
    BattleView* scene = fire->scene.get();
    if (!cell || scene == nullptr) {
        platform::Node* layer = fire->picture->getParent();
        // The exit starts from the dragon's original cell, converted from the board layer through
        // world coordinates into the picture's layer. Without a scene or a layer, the picture
        // stays where it is.
        const platform::Vec2 start =
            scene != nullptr && layer != nullptr
                ? layer->convertToNodeSpace(
                      scene->boardLayer() != nullptr
                          ? scene->boardLayer()->convertToWorldSpace(
                                scene->getBubblePositionAt(fire->cell.first, fire->cell.second))
                          : scene->getBubblePositionAt(fire->cell.first, fire->cell.second))
                : fire->picture->getPosition();
        fire->picture->setPosition(start);
        fire->picture->runAction(platform::Sequence::create(platform::BezierBy::create(kFlyOff, kFlyOffPath),
                                                            platform::RemoveSelf::create()));
        send(services(), g_name_event_ui_checktotalrow);
        return;
    }
    platform::Node* layer = fire->picture->getParent();
    platform::Vec2 to = scene->getBubblePositionAt(cell->first, cell->second);
    if (layer != nullptr && scene->boardLayer() != nullptr) {
        to = layer->convertToNodeSpace(scene->boardLayer()->convertToWorldSpace(to));
    }
    // Both actions last kHangTravel, the same time as the delay below, so the landing check comes
    // as the dragon arrives.
    fire->picture->runAction(platform::Spawn::create(platform::MoveTo::create(kHangTravel, to),
                                                     platform::ScaleTo::create(kHangTravel, kHangScale)));
    const Cell target = *cell;
    later(fire, kHangTravel, [this, fire, target] {
        MapData& board = *fire->board.get();
        // The board can change during the flight, so the cell may have been filled or have lost
        // its last neighbour. The dragon then looks for another one.
        if (!isHangPos(board, target)) {
            dragonFly(fire, target);
            return;
        }
        fire->picture->removeFromParent();
        platform::RefPtr<Bubble> hung =
            services().createBubbleAt(target.first, target.second, BubbleId::FireGragonBubble);
        if (auto* dragon = dynamic_cast<FireGragonBubble*>(hung.get())) {
            // Carrying the count over is what limits the hops; a fresh bubble with its own count
            // would start anew.
            dragon->_counter = fire->count;
            kindart::play(dragon->_ani.get(), "Dragon_Normal_Ani");
            if (fire->count == 2 && dragon->_ani) {
                dragon->_ani->setOpacity(kSecondHangOpacity);
            }
        }
        send(services(), g_name_event_ui_checktotalrow);
    });
}

// ---- Choices ----

BubbleList FireDragonTrigger::getChooseBubble(MapData& mapdata, const Bubble& dragon) {
    const BattleView* scene = dragon._scene.get();
    // A dragon without a scene follows the Classic rules.
    const int stageType = scene != nullptr ? scene->stageType() : StageType::Classic;
    // Release searches the whole board, the other types only from the window's top: with
    // _currentRow 6 they start at row 7.
    const int first = stageType == StageType::Release ? 1 : mapdata._currentRow + 1;
    BubbleList found;
    for (int row = first; row <= mapdata._total_row; ++row) {
        for (int col = 1; col <= mapdata._total_col; ++col) {
            platform::RefPtr<Bubble> bubble = mapdata.getDataAt(row, col);
            // Leaves out bubbles already marked by a dragon, those on their way out, bats in
            // flight, ids that do not burn and the dragon's own cell.
            if (!bubble || bubble->_isfire || bubble->_state == Bubble::State::disappear ||
                bubble->_state == Bubble::State::fall ||
                (bubble->_type == BubbleType::BatBubble && bubble->_fly) || !burnable(bubble->_id) ||
                (row == dragon._row && col == dragon._col)) {
                continue;
            }
            if (stageType == StageType::Release) {
                // In Release a bubble touching a ghost is spared, so the fire does not take away
                // what surrounds the ghost.
                bool nearGhost = false;
                mapdata.getHelper().forEachNeighboor(row, col, [&](int r, int c, int) {
                    const platform::RefPtr<Bubble> near =
                        mapdata.isLegal(r, c) ? mapdata.getDataAt(r, c) : nullptr;
                    nearGhost |= near && near->_type == BubbleType::Ghost;
                });
                if (nearGhost) {
                    continue;
                }
            } else if (stageType == StageType::Classic && row == 1) {
                // Row 1 is spared in Classic only; in Release it can burn unless a ghost is next
                // to it.
                continue;
            }
            found.push_back(bubble);
        }
    }
    // With few enough candidates all of them burn and no random number is drawn.
    if (found.size() <= static_cast<std::size_t>(kFlames)) {
        return found;
    }
    BubbleList chosen;
    std::set<const Bubble*> taken;
    // Repeats a draw that hits a bubble already taken. It ends because found holds more than
    // kFlames bubbles, so an untaken one is left until the list is full.
    while (chosen.size() < static_cast<std::size_t>(kFlames)) {
        // Drawn from 1 to the size and lowered by one: with 20 candidates, 1 to 20 becomes index 0
        // to 19.
        const auto pick = static_cast<std::size_t>(
            mapdata.random().nextInt(1, static_cast<std::int64_t>(found.size())) - 1);
        if (taken.insert(found[pick].get()).second) {
            chosen.push_back(found[pick]);
        }
    }
    return chosen;
}

// A cell can be hung in when it is legal, empty and has at least one bubble beside it. Used both
// to choose a cell and to check it again on landing.
bool FireDragonTrigger::isHangPos(MapData& mapdata, Cell cell) const {
    if (!mapdata.isLegal(cell.first, cell.second) || mapdata.getDataAt(cell.first, cell.second)) {
        return false;
    }
    bool hangs = false;
    mapdata.getHelper().forEachNeighboor(cell.first, cell.second, [&](int row, int col, int) {
        hangs |= mapdata.isLegal(row, col) && mapdata.getDataAt(row, col);
    });
    return hangs;
}

std::optional<FireDragonTrigger::Cell> FireDragonTrigger::findNewHang(MapData& mapdata, Cell old) {
    // Drawing cells of the range until one qualifies picks uniformly among the qualifying cells; listing
    // them first does the same and also ends when none qualifies.
    std::vector<Cell> cells;
    // Starts at row 2 at the earliest, so a dragon never hangs in row 1: _currentRow 0 gives 2,
    // _currentRow 5 gives 6. The end is one row below the last.
    for (int row = std::max(mapdata._currentRow + 1, 2); row <= mapdata._total_row + 1; ++row) {
        for (int col = 1; col <= mapdata._total_col; ++col) {
            const Cell cell{row, col};
            // Skips the cell the dragon comes from and those reserved for other dragons, so two in
            // flight do not head for the same place.
            if (cell == old || _isVisited.count(cell) != 0 || !isHangPos(mapdata, cell)) {
                continue;
            }
            bool nearGhost = false;
            mapdata.getHelper().forEachNeighboor(row, col, [&](int r, int c, int) {
                const platform::RefPtr<Bubble> near =
                    mapdata.isLegal(r, c) ? mapdata.getDataAt(r, c) : nullptr;
                nearGhost |= near && near->_type == BubbleType::Ghost;
            });
            if (!nearGhost) {
                cells.push_back(cell);
            }
        }
    }
    if (cells.empty()) {
        return std::nullopt;
    }
    const Cell cell = cells[static_cast<std::size_t>(
        mapdata.random().nextInt(1, static_cast<std::int64_t>(cells.size())) - 1)];
    // Reserved from now on; fire() releases the cell when the dragon hung there is set off.
    _isVisited.insert(cell);
    return cell;
}
