/*
 * Runs a battle against a chain of sleeping bosses, woken one at a time from the back of a list
 * gathered when the board is placed. The first bullet load starts the first passage, and each
 * event for a beaten boss starts the next one. While more bosses remain, the beaten one's glass
 * breaks and, after a delay, it leaves the list and its successor wakes. For the last boss a star
 * trail flies to the goal counter instead. A flag set between bosses keeps repeated events from
 * counting a boss twice.
 */
#include "world/system/game/scene/DefeatModeScene.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "resList.h"
#include "world/system/GameEvents.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/SceneEffect.h"
#include "world/utils/AudioUtil.h"
#include "world/utils/StarTrail.h"

namespace {

// Seconds an armature or its holder stays on screen after its movement has ended.
constexpr float kGlassRemoveDelay = 0.05f;
constexpr float kCountRemoveDelay = 0.1f;

// Plays the movement once and runs fn when it completes, or at once when the armature has nothing to
// play under that name.
void playThen(platform::Armature& armature, const std::string& movement, std::function<void()> fn) {
    // The handler is set before play so that the end of the movement can't be missed. If nothing
    // starts playing, the handler is taken off again and fn is called directly, so the caller's
    // cleanup still happens and can't be triggered a second time by a later movement.
    if (!armature.isEmpty()) {
        armature.getAnimation()->setMovementEventCallFunc(
            [fn](platform::Armature*, platform::MovementEventType type, const std::string&) {
                if (type == platform::MovementEventType::Complete) {
                    fn();
                }
            });
        armature.getAnimation()->play(movement, -1, 0);
        if (armature.getAnimation()->isPlaying()) {
            return;
        }
        armature.getAnimation()->setMovementEventCallFunc({});
    }
    fn();
}

}  // namespace

platform::RefPtr<DefeatModeScene> DefeatModeScene::create(int stageId, MapData* mapData) {
    return platform::makeRef<DefeatModeScene>(stageId, mapData);
}

DefeatModeScene::DefeatModeScene(int stageId, MapData* mapData)
    : BattleScene(StageType::Defeat, stageId, mapData) {
    _roof = Roof::hangIn(*_mapView);
}

void DefeatModeScene::onBoardPlaced() {
    // Drops the bosses of an earlier board, so placing a board again starts a fresh list.
    _morgana.clear();
    MapData* board = getMapData();
    if (board == nullptr) {
        return;
    }
    Morgana::initColorTable(*board);
    std::vector<platform::RefPtr<Bubble>> bosses;
    // Scans row by row from the top, so the last boss found, in the highest row number and then
    // the highest column, fights first. With bosses at (2, 3), (5, 1) and (5, 6), the order of
    // waking is (5, 6), (5, 1), (2, 3).
    for (int row = 1; row <= board->_total_row; ++row) {
        for (int col = 1; col <= board->_total_col; ++col) {
            platform::RefPtr<Bubble> bubble = board->getDataAt(row, col);
            auto* boss = dynamic_cast<Morgana*>(bubble.get());
            // The id is tested as well as the type, so a boss object that isn't in its sleeping
            // form is left out.
            if (boss != nullptr && boss->_id == BubbleId::SleepingMorgana) {
                bosses.push_back(bubble);
                _morgana.emplace_back(boss);
            }
        }
    }
    _currentMorgana = _morgana.empty() ? platform::WeakRef<Morgana>() : _morgana.back();
    Morgana::relateBosses(*board, bosses);
}

// Starts the first passage once, however often bullets are loaded. Without a battle the flag stays
// unset, so a later call can still start it.
void DefeatModeScene::initBullet() {
    BattleScene::initBullet();
    if (passageStarted_ || battle() == nullptr) {
        return;
    }
    passageStarted_ = true;
    isFirst = true;
    // No start position is passed because no boss has been beaten yet; moveAni then skips the
    // glass and leaves the list as it is.
    moveAni(std::nullopt);
}

void DefeatModeScene::listenOwnEvents() {
    listen(g_name_event_controller_createNextMorgana, [](BattleScene& scene, const platform::Value& event) {
        static_cast<DefeatModeScene&>(scene).createNextMorgana(event);
    });
}

void DefeatModeScene::createMorgana(Morgana& boss) {
    AudioUtil.playEffect(g_name_music_mode_boss_fly);
    boss.wake();
    // From here createNextMorgana accepts an event again, now for this boss.
    betweenBosses_ = false;
    wokenOrder.push_back({boss._row, boss._col});
    platform::logf(platform::LogLevel::Debug, "battle: stage {} boss at ({}, {}) wakes in colour {}",
                   stageId(), boss._row, boss._col, boss._color);
    if (Battle* owner = battle()) {
        owner->driver().checkBubbleCount(true);
    }
}

void DefeatModeScene::createNextMorgana(const platform::Value& event) {
    Battle* owner = battle();
    Morgana* beaten = _morgana.empty() ? nullptr : _morgana.back().get();
    // The flag stays set from the moment a boss is beaten until the next one wakes, so a second
    // event in that time neither adds progress nor skips a boss.
    if (owner == nullptr || beaten == nullptr || betweenBosses_) {
        return;
    }
    // Set before the progress change and the drop event below, so an event they might raise in
    // turn is already turned away.
    betweenBosses_ = true;
    const platform::Value& at = event.get("startpos");
    const platform::Vec2 startpos{static_cast<float>(at.get("x").asNumber()),
                                  static_cast<float>(at.get("y").asNumber())};
    if (g_gi != nullptr && g_gi->gameData) {
        g_gi->gameData->chgProgress(1);
    }
    // An air bubble is created in the beaten boss's cell and then announced as dropped, if the
    // driver returned one.
    if (platform::RefPtr<Bubble> air =
            owner->driver().createBubbleAt(beaten->_row, beaten->_col, BubbleId::AirBubble)) {
        gameEvents::dispatch(platform::Value::record(
            {{"name", g_name_event_controller_bubbleDrop}, {"dropList", RuleServices::listOf({air})}}));
    }
    // The beaten boss is still in the list here, so a size of 1 means that none is left to wake.
    if (_morgana.size() > 1) {
        moveAni(startpos);
    } else {
        flyAni(startpos);
    }
}

void DefeatModeScene::moveAni(std::optional<platform::Vec2> startpos) {
    AudioUtil.playEffect(g_name_music_mode_boss_fly);
    // Holds just for a passage after a beaten boss. The glass animation is placed first, using the
    // boss's colour name, and then the boss breaks its own glass.
    if (!isFirst && startpos && !_morgana.empty()) {
        if (Morgana* beaten = _morgana.back().get()) {
            glassBreakAni(*startpos, *beaten);
            beaten->breakGlass();
        }
    }
    // The delayed step may outlive the scene, so it holds a weak reference and checks the scene,
    // battle and list again when it runs.
    platform::WeakRef<DefeatModeScene> self(this);
    _view->runAction(platform::Sequence::create(
        platform::DelayTime::create(kWakeDelay), platform::CallFunc::create([self] {
            DefeatModeScene* scene = self.get();
            if (scene == nullptr || scene->battle() == nullptr || scene->_morgana.empty()) {
                return;
            }
            // The first passage wakes the back of the list without removing anything. Later ones
            // first remove the beaten boss: with A, B, C in the list, C wakes first, then C is
            // popped and B wakes.
            if (scene->isFirst) {
                scene->isFirst = false;
            } else {
                scene->_morgana.pop_back();
                if (scene->_morgana.empty()) {
                    return;
                }
            }
            scene->_currentMorgana = scene->_morgana.back();
            Morgana* boss = scene->_currentMorgana.get();
            const MapData* board = scene->getMapData();
            // A boss that no longer stands in its cell (the board was cleared) is not woken.
            if (boss == nullptr || board == nullptr || !boss->standsOn(*board)) {
                return;
            }
            scene->createMorgana(*boss);
        })));
}

void DefeatModeScene::glassBreakAni(platform::Vec2 startpos, const Morgana& beaten) {
    auto armature = platform::ArmaturePool::instance().get(Morgana::kArmature);
    const float visibleWidth = platform::Director::instance().getVisibleSize().width;
    // Shifts x by half the difference between the resolution width and the visible width: a
    // visible width 120 units larger moves the armature 60 to the left.
    armature->setPosition(startpos.x + (g_resolutionSize.width - visibleWidth) / 2, startpos.y);
    sceneEffect::add(armature, kGlassBreakZ, SceneLayerID.DISPLAY_LAYER);
    // The handler is stored in the armature's own animation, so a counted reference here would
    // make the armature keep itself alive.
    platform::WeakRef<platform::Armature> held(armature.get());
    playThen(*armature, "Mode_Boss_" + beaten._colorName + "_Fly_Animation", [held] {
        if (platform::Armature* played = held.get()) {
            played->getAnimation()->stop();
            played->runAction(platform::Sequence::create(platform::DelayTime::create(kGlassRemoveDelay),
                                                         platform::RemoveSelf::create()));
        }
    });
}

void DefeatModeScene::flyAni(platform::Vec2 startpos) {
    Morgana* beaten = _morgana.empty() ? nullptr : _morgana.back().get();
    // Copied now because the count animation starts after the trail's flight, when the boss may no
    // longer exist.
    const std::string colourName = beaten != nullptr ? beaten->_colorName : std::string();
    auto node = platform::Node::create();
    sceneEffect::add(node, kFlyZ, SceneLayerID.SCENE);
    node->setPosition(startpos);
    platform::Vec2 end =
        g_gi != nullptr && g_gi->ruler ? g_gi->ruler->getTargetDisplayPosition() : platform::Vec2{};
    if (end.x == 0 && end.y == 0) {
        end = kDefaultGoalPosition;
    }
    const double dx = end.x - startpos.x;
    const double dy = end.y - startpos.y;
    const auto distance = static_cast<float>(std::hypot(dx, dy));
    // Turns the node so that a trail along its own x axis points at the goal; the angle is negated
    // for the node's direction of rotation. With dx 300 and dy 400 the distance is 500 and the
    // rotation about -53 degrees.
    node->setRotation(static_cast<float>(-std::atan2(dy, dx) * 180 / std::numbers::pi));
    if (beaten != nullptr) {
        beaten->breakGlass();
    }

    starTrail::fly(*node, kStarCount, distance, [end, colourName](platform::Node& at) {
        // The node was tilted for the flight and stood at the start, so it is set upright and
        // moved to the goal before the count armature is hung in it.
        at.setRotation(0);
        at.setPosition(end);
        auto count = platform::ArmaturePool::instance().get(Morgana::kArmature);
        count->setScale(kCountScale);
        at.addChild(count);
        platform::WeakRef<platform::Node> holder(&at);
        playThen(*count, "Mode_Boss_" + colourName + "_Count_Animation", [holder] {
            if (platform::Node* done = holder.get()) {
                // Removing the holder takes the count armature with it.
                done->runAction(platform::Sequence::create(platform::DelayTime::create(kCountRemoveDelay),
                                                           platform::RemoveSelf::create()));
            }
        });
    });
}
