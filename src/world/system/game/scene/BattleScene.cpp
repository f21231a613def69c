/*
 * Runs the battle screen: it stacks the layers, hosts the battle object, scrolls the board and
 * carries a stage from its opening to its result. Events subscribed in onEnter() are passed to the
 * current battle or to the scene's own methods until leaveBattle() removes them. The start runs
 * from checkTotalRow() through firstMoveDone() and initBullet() to bulletInitOver(). The end runs
 * from setIsWin() or setIsFail() through afterFalls() to showResult(), held back while balls still
 * fall. Flags and the stage log are reached through state_, which points at the battle's state
 * while one is bound and at the scene's own copy after keepState(), so guards against repeats live
 * there.
 */
#include "world/system/game/scene/BattleScene.h"

#include <algorithm>
#include <cmath>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "config/desText.h"
#include "framwork/components/EventProtocol.h"
#include "framwork/mvc/uiBase.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "resList.h"
#include "world/protocol/protoData/StageLogMessages.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/effect/CharacterAnimate.h"
#include "world/system/game/effect/ComboHitPotAnimate.h"
#include "world/system/game/effect/ComboTextAnimate.h"
#include "world/system/game/effect/ComboWordAnimate.h"
#include "world/system/game/effect/PetAnimate.h"
#include "world/system/game/judge/JudgeManager.h"
#include "world/system/game/judge/PotScoreLogic.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/PropController.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/rules/walls.h"
#include "world/system/game/scene/BattleHud.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/game/scene/SceneTutorial.h"
#include "world/system/game/trigger/TriggerManager.h"
#include "world/utils/AudioUtil.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

// Marks the board's scroll, so that it can be stopped without ending other actions on the map
// layer, such as the delayed call of runFirstMoveDone().
constexpr int kScrollActionTag = 0x5C01;
// The music of each stage type, 1 to 5.
constexpr std::string_view kAudioTable[] = {
    g_name_music_background_normalmode, g_name_music_background_freemode, g_name_music_background_savemode,
    g_name_music_background_bossmode, g_name_music_background_endless};
// The cell grid of the hanging board: column 1's centre, row 1's centre line, and the two pitches.
constexpr double kFirstCellX = 17.5 + 47.5;
constexpr double kFirstRowY = 0;

// One entry with count 0 is made per listed item id. updateLogsvrStageLogInfo() counts against
// these entries and adds no new ones.
platform::Value buildBattleStatistics(int stageId) {
    platform::Value items = platform::Value::list();
    for (std::int64_t id : GAME_DATA_INFO.stageLogInfo_itemlist.value) {
        items.push(platform::Value::record({{"id", id}, {"num", 0}}));
    }
    return platform::Value::record({{"roleid", GAME_DATA_INFO.roleid_t.value},
                                    {"begintime_", serverTimeCount},
                                    {"stageid", stageId},
                                    {"lastball", 0},
                                    {"itemlist", items}});
}

}  // namespace

platform::RefPtr<BattleScene> BattleScene::create(int stageType, int stageId, MapData* mapData) {
    return platform::makeRef<BattleScene>(stageType, stageId, mapData);
}

// Covers a scene destroyed without an exit; after leaveBattle() there is no battle left and the
// call does nothing.
BattleScene::~BattleScene() {
    closeBattle();
}

BattleScene::BattleScene(int stageType, int stageId, MapData* mapData)
    : hero_(std::make_unique<CharacterAnimateModule>()),
      pet_(std::make_unique<PetAnimateModule>()),
      mapData_(mapData) {
    // The battle is looked up when the pet asks, not stored, because battles come and go during
    // the scene's life. Without one the stage counts as not won.
    pet_->stageWon = [this] {
        Battle* shown = battle();
        return shown != nullptr && shown->driver().judgeManager().isWin();
    };
    _view_moving = stageType == StageType::Endless;
    potLabels_.reserve(walls::kPots.size());  // the labels come with the first fall, in the middle of play
    _view = platform::Node::create();
    addChild(_view, 0);
    _bgView = platform::Node::create();
    _view->addChild(_bgView, -1);
    _boardPanel = platform::Node::create();
    _boardPanel->setContentSize({kBoardPanelWidth, kBoardPanelTop});
    _view->addChild(_boardPanel, 1);

    _bulletView = platform::Node::create();
    _boardPanel->addChild(_bulletView, kBulletLayerZ);
    _mapView = platform::Node::create();
    _boardPanel->addChild(_mapView, kMapLayerZ);
    _fireView = platform::Node::create();
    _boardPanel->addChild(_fireView, kFireLayerZ);
    _displayView = platform::Node::create();
    _boardPanel->addChild(_displayView, kDisplayLayerZ);

    // The wheel's node exists in the release type alone, and later code tests _boxView to tell
    // whether bubbles live on the wheel or on the hanging board.
    if (stageType == StageType::Release) {
        _boxView = platform::Node::create();
        _boxView->setPosition(kWheelCentre);
        _mapView->addChild(_boxView);
    } else {
        _mapView->setPosition(0, kBoardPanelTop - kBoardLayerDrop);
    }
    // Read after the layer has been placed: it is the height at which no rows are scrolled away,
    // and checkTotalRow() measures its targets from it.
    _topLine = _mapView->getPositionY();
    _bubbleposlogic.init(kFirstCellX, kFirstRowY, Ruler::getHhorizontalDistance(),
                         Ruler::getVerticalDistanceY());

    keptState_.cs_type = stageType;
    keptState_.cs_level = stageId;
    keptState_.stageLog = buildBattleStatistics(stageId);
    // These two ids are the ones whose given balls are counted; updateLogsvrStageLogInfo() and
    // spendGivenBall() ignore an id that has no entry here.
    keptState_.givenBalls = {{148, 0}, {145, 0}};
}

BattleScene& Battle::scene() const {
    // Every scene a battle is shown in is a battle scene.
    return static_cast<BattleScene&>(host());
}

void BattleScene::bindBattle(MapData* board, std::weak_ptr<Battle> battle, BattleState& battleState) {
    mapData_ = board;
    battleLink_ = std::move(battle);
    // The state gathered so far is copied into the battle's state before the pointer moves, so the
    // type, level and stage log filled in by the constructor carry over.
    battleState = *state_;
    state_ = &battleState;
}

void BattleScene::keepState(const BattleState& battleState) {
    // Acts only while the scene still uses this very state. It is copied back before the pointer
    // is turned to the scene's copy, so the outcome stays readable once the battle's state is
    // gone; a call for a state the scene no longer uses changes nothing.
    if (state_ == &battleState) {
        keptState_ = battleState;
        state_ = &keptState_;
    }
}

bool BattleScene::openBattle(const mdata::c_stage& row, const Battle::Setup& setup, std::string& error) {
    // The previous battle is closed before the new one is built, so a failed build leaves the
    // scene with no battle rather than the old one.
    closeBattle();
    battle_ = Battle::build(*this, row, setup, error);
    if (!battle_) {
        return false;
    }
    // Updates start once the battle exists; closeBattle() stops them again.
    scheduleUpdate(1);
    playBackgroundMusic();
    // The curtain that closed over the last screen opens over this one.
    if (g_gi != nullptr && g_gi->uiUtil) {
        g_gi->uiUtil->addTransitingUI(1, {}, {}, this);
    }
    return true;
}

void BattleScene::playBackgroundMusic() {
    // Stage types count from 1 and the table from 0, so type 1 plays entry 0. A type outside the
    // table starts no music.
    if (stageType() >= 1 && stageType() <= static_cast<int>(std::size(kAudioTable))) {
        platform::audio::AudioEngine::instance().playMusic(std::string(kAudioTable[stageType() - 1]), true);
    }
}

void BattleScene::closeBattle() {
    // Leaving the scene, destroying it and opening another battle all come through here, so a
    // second call must find nothing to do.
    if (!battle_) {
        return;
    }
    unscheduleUpdate();
    // The battle is let go of before it is destroyed, so nothing it calls while closing finds it.
    std::unique_ptr<Battle> battle = std::move(battle_);
    battle->close();
    AudioUtil.clear();
    PropController().submitUsedProp();
}

void BattleScene::update(float dt) {
    if (battle_) {
        battle_->update(dt);
    }
}

void BattleScene::listen(std::string_view name,
                         std::function<void(BattleScene&, const platform::Value&)> handler) {
    if (g_gi == nullptr || !g_gi->eventCenter) {
        return;
    }
    // The listener may outlive the scene inside the event centre, so it holds a weak reference and
    // does nothing once the scene is gone. The handle is stored for leaveBattle() to remove.
    platform::WeakRef<BattleScene> self(this);
    _event_handler.push_back(g_gi->eventCenter->addEventListener(
        name, [self, handler = std::move(handler)](const platform::Value& event) {
            if (BattleScene* scene = self.get()) {
                handler(*scene, event);
            }
        }));
}

void BattleScene::onEnter() {
    platform::Scene::onEnter();
    // Handles still present mean the scene is entered again without having left its battle.
    // Subscribing a second time would have each event handled twice.
    if (!_event_handler.empty()) {
        return;
    }
    // The aiming events of the HUD, in board-panel coordinates.
    const auto position = [](const platform::Value& event) {
        const platform::Value& at = event.get("position");
        return platform::Vec2{static_cast<float>(at.get("x").asNumber()),
                              static_cast<float>(at.get("y").asNumber())};
    };
    listen(g_name_event_ui_startdrawline, [position](BattleScene& scene, const platform::Value& event) {
        if (Battle* battle = scene.battle()) {
            battle->startAim(position(event));
        }
    });
    listen(g_name_event_ui_moveddrawline, [position](BattleScene& scene, const platform::Value& event) {
        if (Battle* battle = scene.battle()) {
            battle->moveAim(position(event));
        }
    });
    listen(g_name_event_ui_endeddrawline, [position](BattleScene& scene, const platform::Value& event) {
        if (Battle* battle = scene.battle()) {
            battle->endAim(position(event));
        }
    });
    listen(g_name_event_ui_checktotalrow,
           [](BattleScene& scene, const platform::Value& event) { scene.moveTotalRow(event); });
    listen(g_name_event_scene_pause, [](BattleScene& scene, const platform::Value&) { scene.pauseBattle(); });
    listen(g_name_event_scene_resume,
           [](BattleScene& scene, const platform::Value&) { scene.resumeBattle(); });
    // The HUD's opening reports its end here, and initBullet() then starts the launcher;
    // firstMoveDone() dispatches the same event itself when there is no HUD start.
    listen(g_name_event_ui_startUIFinish,
           [](BattleScene& scene, const platform::Value&) { scene.initBullet(); });
    listen(g_name_event_ui_addSceneEffect,
           [](BattleScene& scene, const platform::Value& event) { scene.addEffect(event); });
    listen(g_name_event_scene_batfly,
           [](BattleScene& scene, const platform::Value& event) { scene.BatFly(event); });
    listen(g_name_event_controller_bullet_init,
           [](BattleScene& scene, const platform::Value&) { scene.bulletInitOver(); });
    listen(g_name_event_scene_updateLogsvrStageLogInfo, [](BattleScene& scene, const platform::Value& event) {
        scene.updateLogsvrStageLogInfo(static_cast<int>(event.get("randomPropId").asInt()),
                                       static_cast<int>(event.get("idProp").asInt()));
    });
    listen(g_name_event_scene_sendLogsvrStageLogInfo, [](BattleScene& scene, const platform::Value& event) {
        scene.sendLogsvrStageLogInfo(event.get("isWin").asBool(), event.get("isClosed").asBool());
    });
    listenOwnEvents();
}

void BattleScene::onExit() {
    // The battle is let go of while the scene is still entered, before the base class does its own
    // exit work.
    leaveBattle();
    platform::Scene::onExit();
}

void BattleScene::initHudEffects(const BattleHud& hud, const std::string& uiHeader) {
    // The three combo displays are created together on the first call and kept, so a later HUD
    // just binds them anew through init(). leaveBattle() tests this one pointer for all three.
    if (!comboHitPot_) {
        comboHitPot_ = std::make_unique<ComboHitPotAnimate>();
        comboWord_ = std::make_unique<ComboWordAnimate>();
        comboText_ = std::make_unique<ComboTextAnimate>();
        // No counters in endless mode.
        comboText_->countersShown = [] {
            // Evaluated whenever the counters ask, so it follows the scene manager's current type.
            // Without a scene manager the counters are shown.
            return !(g_gi != nullptr && g_gi->sceneManager &&
                     g_gi->sceneManager->sceneType == StageType::Endless);
        };
    }
    hero_->init(hud.heroPanel());
    pet_->init(hud.hudScreen().seekWidgetByName(uiHeader + "ChongWupanel"));
    comboHitPot_->init(hud.hudScreen(), uiHeader);
    comboWord_->init();
    comboText_->init();
}

void BattleScene::leaveBattle() {
    // The companions let go of the battle when it is left, not again at a later exit of its emptied scene
    // (by then the next battle's HUD may have bound them).
    if (battle_) {
        hero_->clear();
        pet_->clear();
    }
    stopLoopEffect();
    if (comboHitPot_) {
        comboHitPot_->clear();
        comboHitPot_->unlisten();
        comboWord_->unlisten();
        comboText_->unlisten();
    }
    unscheduleUpdate();
    // Listeners go before the battle is closed, so an event sent during closing no longer reaches
    // this scene. Clearing the list also lets a later onEnter() subscribe again.
    if (g_gi != nullptr && g_gi->eventCenter) {
        for (const std::string& handle : _event_handler) {
            g_gi->eventCenter->removeEventListener(handle);
        }
    }
    _event_handler.clear();
    guide_.reset();
    // The aiming line is reached through the battle, so it has to be removed before closeBattle()
    // lets the battle go.
    removeSubline();
    closeBattle();
}

// Chooses the layer by the object's name. Bubbles go to the board or wheel, spiders and bullets to
// the bullet layer, and a fire bullet to the fire layer except in the release type. An object with
// another name, or without a view, is left where it is.
void BattleScene::display(Atom& object, platform::Vec2) {
    if (!object._view) {
        return;
    }
    platform::Node* layer = nullptr;
    if (object._name == g_name_atom_bubble) {
        displayBubbleView(object._view);
        return;
    }
    if (object._name == g_name_atom_bullet) {
        const auto* bullet = dynamic_cast<const Bullet*>(&object);
        const bool fireLayer =
            stageType() != StageType::Release && bullet != nullptr && bullet->_type == BubbleType::FireBubble;
        layer = fireLayer ? _fireView.get() : _bulletView.get();
    } else if (object._name == g_name_atom_spider) {
        layer = _bulletView.get();
    }
    if (layer != nullptr) {
        // Passing false detaches the view without cleanup, so actions running on it go on under
        // the new parent.
        object._view->removeFromParent(false);
        layer->addChild(object._view, object._view->getLocalZOrder());
    }
}

void BattleScene::displayBubbleView(const platform::RefPtr<platform::Node>& view) {
    if (!view) {
        return;
    }
    // On the wheel the bubble must hang from the rotating node, since getBubblePositionAt() gives
    // positions in that node's frame there.
    platform::Node* layer = _boxView ? _boxView.get() : _mapView.get();
    view->removeFromParent(false);
    layer->addChild(view, view->getLocalZOrder());
}

platform::Node* BattleScene::getLayer(int layerId) const {
    switch (layerId) {
        case SceneLayerIdTable::SCENE:
            return const_cast<BattleScene*>(this);
        case SceneLayerIdTable::BACKGROUND:
            return _bgView.get();
        case SceneLayerIdTable::MAP_LAYER:
            return _mapView.get();
        case SceneLayerIdTable::BULLET_LAYER:
            return _bulletView.get();
        case SceneLayerIdTable::DISPLAY_LAYER:
            return _displayView.get();
        default:
            return nullptr;
    }
}

void BattleScene::addEffect(const platform::Value& event) {
    // This reference keeps the node alive between its old parent and its new one. The cast gives
    // null when the event carries something other than a node, and the effect is then dropped.
    platform::RefPtr<platform::Node> node(dynamic_cast<platform::Node*>(event.get("node").asHandle().get()));
    platform::Node* layer = getLayer(static_cast<int>(event.get("layerId").asInt()));
    if (!node || layer == nullptr) {
        return;
    }
    node->removeFromParent(false);
    layer->addChild(node, static_cast<int>(event.get("zOrder").asInt()));
}

void BattleScene::BatFly(const platform::Value& event) {
    const platform::Value& from = event.get("srcPos");
    const platform::Value& to = event.get("dstPos");
    if (!from.isRecord() || !to.isRecord()) {
        return;
    }
    const auto point = [](const platform::Value& p) {
        return platform::Vec2{static_cast<float>(p.get("x").asNumber()),
                              static_cast<float>(p.get("y").asNumber())};
    };
    const platform::Vec2 src = point(from);
    const platform::Vec2 dst = point(to);
    auto node = platform::Node::create();
    node->setName(kBatFlyName);
    node->setPosition(src);
    platform::RefPtr<platform::Armature> bat = kindart::armature(kBatArmature);
    bat->setVisible(true);
    node->addChild(bat);
    kindart::play(bat.get(), kBatFlyMovement);
    _mapView->addChild(node, kBatFlyZ);
    // A quarter of the way across, a dip of 350 to 650 below the start, and 2 to 3 s.
    const float d = (dst.x - src.x) / 4;
    const auto s = static_cast<float>(10 * flightRandom_.nextInt(35, 65));
    const float duration = 0.1f * static_cast<float>(flightRandom_.nextInt(20, 30));
    // From (100, 800) to (500, 1200) with s 400, d is 100 and the control points are (200, 400)
    // and (300, 1000): the bat first dives below its start, then rises to the target.
    const platform::BezierConfig curve{{src.x + d, src.y - s}, {src.x + 2 * d, dst.y - s / 2}, dst};
    platform::WeakRef<platform::Armature> flying(bat.get());
    node->runAction(platform::Sequence::create(platform::BezierTo::create(duration, curve),
                                               platform::CallFunc::create([flying] {
                                                   // Stopped and back to the pool it came from.
                                                   if (platform::Armature* armature = flying.get()) {
                                                       // The armature goes back to the pool before
                                                       // RemoveSelf takes away the node that holds it; the
                                                       // weak reference covers an armature already gone.
                                                       platform::ArmaturePool::instance().put(armature);
                                                   }
                                               }),
                                               platform::RemoveSelf::create()));
    ++batFlights;
    platform::logf(platform::LogLevel::Debug,
                   "battle: an empty bat flies off from ({:.0f},{:.0f}) to ({:.0f},{:.0f}) in {:.1f} s",
                   src.x, src.y, dst.x, dst.y, duration);
}

void BattleScene::initPosLogic() {
    if (stageType() == StageType::Release && mapData_ != nullptr) {
        // The wheel's grid is laid out from its middle cell: 9 rows give row 5. This needs the
        // board's size, so it must run before positions are asked of a release stage.
        releasePosLogic_.init((mapData_->_total_row + 1) / 2, (mapData_->_total_col + 1) / 2,
                              Ruler::getHhorizontalDistance(), Ruler::getVerticalDistanceY(),
                              MapData::getRootLineFlag());
    }
}

// The result is in the frame of the node that holds the bubbles, the wheel in the release type and
// the map layer otherwise, not in world coordinates.
platform::Vec2 BattleScene::getBubblePositionAt(int row, int col) const {
    if (stageType() == StageType::Release) {
        return releasePosLogic_.getBubblePos(row, col);
    }
    return _bubbleposlogic.getBubblePos(HexagonMapHelper::lineFlagOf(row, MapData::getRootLineFlag()), row,
                                        col);
}

MapPos BattleScene::getMapPosAt(platform::Vec2 worldPoint) const {
    if (_boxView) {
        // Converting into the wheel's own space takes its present rotation into account, so the
        // same screen point can name different cells as it turns. The map layer below does the
        // same for the scroll.
        const platform::Vec2 p = _boxView->convertToNodeSpace(worldPoint);
        return releasePosLogic_.getMapPos(p.x, p.y);
    }
    const platform::Vec2 p = _mapView->convertToNodeSpace(worldPoint);
    return _bubbleposlogic.getMapPos(p.x, p.y);
}

float BattleScene::getMapViewRotation() const {
    return _boxView ? _boxView->getRotation() : 0.0f;
}

// Brings the lowest rows into view after the row count has changed. Code 0 is the opening, which
// also sets off the start of play. While paused nothing happens; resumeBattle() runs the check
// again when the last pause ends.
void BattleScene::checkTotalRow(int code) {
    if (state_->pauseCount > 0 || mapData_ == nullptr) {
        return;
    }
    if (stageType() == StageType::Release) {
        // The wheel never scrolls; the HUD starts half a second after entry.
        if (code == 0) {
            runFirstMoveDone(0.5f);
        }
        return;
    }
    const int rows = mapData_->checkTotalRow();
    const int hidden = rows - mapData_->_display_row;
    const int shown = mapData_->_currentRow;
    const float pitch = static_cast<float>(Ruler::getVerticalDistanceY());
    // At the opening the scroll takes a tenth of a second per row.
    const float opening =
        code == 0 ? std::max(0.0f, kOpeningRowSeconds * static_cast<float>(hidden - shown)) : 0;
    if (code == 0) {
        // Called whether or not a scroll follows, since a board that fits the screen must start
        // play too.
        runFirstMoveDone(opening + kFirstMoveWait);
    }
    const float duration = code == 0 ? opening : kScrollDuration;
    if (hidden > 0 && hidden != shown) {
        // Recorded before the scroll ends, so another check with the same row count sees no
        // difference and does not restart the movement.
        mapData_->_currentRow = hidden;
        // The layer rises by the hidden rows less half a pitch. With 20 rows, 12 displayed and a
        // pitch of 80, 8 rows are hidden and the target is _topLine + 600.
        scrollTo(_topLine + pitch * static_cast<float>(hidden) - pitch / 2, duration);
    } else if (hidden <= 0 && shown != 0) {
        // The board fits again, so it returns to its unscrolled height.
        mapData_->_currentRow = 0;
        scrollTo(_topLine, duration);
    }
}

void BattleScene::runFirstMoveDone(float delay) {
    platform::WeakRef<BattleScene> self(this);
    // Runs on the map layer without the scroll's tag, so a scroll started or stopped meanwhile
    // does not cancel the start of play.
    _mapView->runAction(
        platform::Sequence::create(platform::DelayTime::create(delay), platform::CallFunc::create([self] {
                                       if (BattleScene* scene = self.get()) {
                                           scene->firstMoveDone();
                                       }
                                   })));
}

void BattleScene::firstMoveDone() {
    platform::logf(platform::LogLevel::Debug, "battle: stage {} start: the opening scroll is done",
                   stageId());
    if (Battle* owner = battle()) {
        // The walls are switched on once the opening is over and before the launcher can fire.
        owner->enableWalls();
    }
    // The HUD's start (banner, teaching panel) ends with g_name_event_ui_startUIFinish; without the HUD it
    // is announced at once.
    if (startHud) {
        startHud();
    } else if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_ui_startUIFinish)}}));
    } else {
        initBullet();
    }
}

void BattleScene::initBullet() {
    Battle* owner = battle();
    // The finish event may come again, but the launcher must start once per battle; the flag sits
    // in the battle's state, so a new battle begins with its own.
    if (owner == nullptr || state_->launcherStarted) {
        return;
    }
    state_->launcherStarted = true;
    // The settings button stays off on a guide level whose lesson is still to come.
    if (sceneTutorial::lessonDue(stageId())) {
        if (BattleHud* shown = hud()) {
            shown->disableHudPauseButton();
        }
    }
    platform::logf(platform::LogLevel::Debug, "battle: stage {} start: the launcher starts", stageId());
    owner->startLauncher();
    if (const MapData* board = getMapData()) {
        // Added to what the count already holds, and before initDebugText(), which prints the sum.
        state_->bubblesAndShots += board->_bullet_count;
    }
    if (g_show_debug_text) {
        initDebugText();
    }
}

void BattleScene::initDebugText() {
    const float x = platform::Director::instance().getVisibleSize().width - 20;
    const GameData* figures = g_gi != nullptr && g_gi->gameData ? g_gi->gameData.get() : nullptr;
    const auto label = [&](const char* name, int textId, float y, std::int64_t value) {
        auto text = platform::Label::createWithSystemFont("", "Arial", 32);
        text->setName(name);
        // Anchored at the right edge, so a growing number extends to the left and stays on the
        // screen.
        text->setAnchorPoint({1, 0.5f});
        text->setAlignment(platform::TextHAlignment::Right);
        text->setTextColor({0, 0, 255, 255});
        text->setPosition(x, y);
        text->setString(std::string(descriptionText.getTextById(textId)) + std::to_string(value));
        addChild(text, kDebugTextZ);
    };
    label(kDebugClearName, 6, 80, figures != nullptr ? figures->getTotalEliminateCount() : 0);
    label(kDebugDropName, 7, 40, figures != nullptr ? figures->getTotalDropCount() : 0);
    label(kDebugSumName, 8, 120, state_->bubblesAndShots);
    const auto follow = [](const char* name, int textId) {
        return [name, textId](BattleScene& scene, const platform::Value& event) {
            // Looked up by name at each event, so a label that has been removed is passed over.
            if (auto* text = dynamic_cast<platform::Label*>(scene.getChildByName(name))) {
                text->setString(std::string(descriptionText.getTextById(textId)) +
                                std::to_string(event.get("value").asInt()));
            }
        };
    };
    listen(g_name_event_data_totalElimateCount, follow(kDebugClearName, 6));
    listen(g_name_event_data_totalDropCount, follow(kDebugDropName, 7));
}

// The HUD must be a direct child of _view to be found. Null means that none is attached, as in
// runs without a HUD, so callers test the result.
BattleHud* BattleScene::hud() const {
    if (!_view) {
        return nullptr;
    }
    for (const auto& child : _view->getChildren()) {
        if (auto* shown = dynamic_cast<BattleHud*>(child.get())) {
            return shown;
        }
    }
    return nullptr;
}

platform::Node* BattleScene::hudLauncherPanel() const {
    const BattleHud* shown = hud();
    return shown != nullptr ? shown->launcherPanel() : nullptr;
}

// Buttons and launcher are switched as a pair: with the buttons alone held, a shot could still be
// fired during the opening. Each call with true needs a later call with false.
void BattleScene::holdForOpening(bool held) {
    if (BattleHud* shown = hud()) {
        if (held) {
            shown->disableHudButtons();
        } else {
            shown->enableHudButtons();
        }
    }
    if (Battle* owner = battle()) {
        if (held) {
            owner->launcher().disableShoot();
        } else {
            owner->launcher().enableShoot();
        }
    }
}

void BattleScene::bulletInitOver() {
    platform::logf(platform::LogLevel::Debug, "battle: stage {} start: the first bullets are loaded",
                   stageId());
    state_->firstBulletsLoaded = true;
    if (std::find(std::begin(kTeachStages), std::end(kTeachStages), stageId()) != std::end(kTeachStages)) {
        _addOneTeach = true;
    }
    // A guided stage's lesson, once per save: its entry is marked and saved before it starts. A scene
    // without the stage HUD (headless runs) has no one to teach.
    if (sceneTutorial::lessonDue(stageId()) && hud() != nullptr) {
        // The scene owns the running lesson, and leaveBattle() drops it. startLesson() is handed
        // this scene, so the lesson must not outlast it.
        guide_ = sceneTutorial::startLesson(stageId(), *this);
    }
    sceneTutorial::giveStageGift(*this);
}

void BattleScene::moveTotalRow(const platform::Value&) {
    if (Battle* shown = battle()) {
        // Pending triggers are cleared before the rows are checked and the board may begin to
        // move.
        shown->driver().triggerManager().clear();
    }
    checkTotalRow(kRowCheckNone);
}

void BattleScene::stopBoardScroll() {
    _mapView->stopActionByTag(kScrollActionTag);
}

void BattleScene::scrollTo(float y, float duration) {
    _mapView->stopActionByTag(kScrollActionTag);
    // Set at once, so the board counts as moving during the delay before the scroll too; the
    // sequence's last step clears it.
    _view_moving = true;
    platform::WeakRef<BattleScene> self(this);
    auto scroll = platform::Sequence::create(
        platform::DelayTime::create(kScrollDelay),
        platform::MoveTo::create(duration, {_mapView->getPositionX(), y}), platform::CallFunc::create([self] {
            if (BattleScene* scene = self.get()) {
                scene->_view_moving = false;
            }
        }));
    // The tag goes on the whole sequence, so stopping it also cancels a scroll still in its delay.
    scroll->setTag(kScrollActionTag);
    _mapView->runAction(scroll);
}

void BattleScene::logOutcome(const std::string& step) {
    state_->outcomeTimeline.push_back(step);
    platform::logf(platform::LogLevel::Debug, "battle: stage {} outcome: {}", stageId(), step);
}

void BattleScene::setIsWin(bool win, bool allFallen) {
    // A call with win false changes nothing, and a second win is ignored, so sounds and the flash
    // are not repeated.
    if (!win || state_->won) {
        return;
    }
    state_->won = true;
    // With allFallen true the volley counts as already done, and afterFalls() goes straight to the
    // success. With false the first fall-free check starts the volley and a later one shows the
    // success.
    state_->volleyStarted = allFallen;
    if (BattleHud* shown = hud()) {
        shown->disableHudButtons();
    }
    removeSubline();
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_mode_common_pass));
    hero_->winAni(true);
    if (!_isPlayFinal) {
        _isPlayFinal = true;
        // The top-clear flash at the middle cell of row 1, when its armature has been shipped.
        const MapData* board = getMapData();
        // The middle column counts from 1: 11 columns give 6. Without a board column 1 is taken.
        const int middle = board != nullptr ? (board->getTotalCol() + 1) / 2 : 1;
        // A teaching panel's file of the same armature name replaces (and on leaving removes) the
        // battle's: the battle's own file is read again so the flash is its ring and line.
        platform::ArmatureDataManager& armatures = platform::ArmatureDataManager::instance();
        armatures.removeArmatureFileInfo(kTopClearFile);
        armatures.addArmatureFileInfo(kTopClearFile);
        if (armatures.findDefinition(kTopClearArmature)) {
            for (const char* movement : {"Mode_TopClear_Point_Animation", "Mode_TopClear_Line_Animation"}) {
                auto flash = platform::Armature::create(kTopClearArmature);
                flash->setPosition(getBubblePositionAt(1, middle));
                _mapView->addChild(flash, kTopClearZ);
                // The handler is set before play() so that the end is caught; each of the two
                // flashes then removes itself.
                flash->getAnimation()->setMovementEventCallFunc(
                    [](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
                        if (type == platform::MovementEventType::Complete) {
                            armature->removeFromParent();
                        }
                    });
                flash->getAnimation()->play(movement);
            }
        }
        topClearColumn = middle;
    }
    logOutcome("win");
}

void BattleScene::setIsFail() {
    if (state_->failed) {
        return;
    }
    state_->failed = true;
    platform::audio::AudioEngine::instance().stopMusic();
    if (BattleHud* shown = hud()) {
        shown->disableHudPauseButton();
    }
    logOutcome("fail");
    // What still falls: the battle's falling balls, or without a battle the last frame's count.
    const Battle* owner = battle();
    // With balls in the air the fail display waits, so they can still land; afterFalls() shows it
    // once the count reaches 0.
    if ((owner != nullptr ? owner->fallingCount() : state_->lastFallingCount) == 0) {
        failEffect();
    }
}

// Called on each update that finds nothing falling, so it must bear repeating: volleyStarted moves
// a win on by one step, and successShown and failShown let their displays run once. A win is
// tested first and so takes precedence over a fail.
void BattleScene::afterFalls() {
    if (state_->won) {
        if (!state_->volleyStarted) {
            state_->volleyStarted = true;
            platform::audio::AudioEngine::instance().stopMusic();
            // The effect loops until stopLoopEffect() ends it, either when the success wait is
            // over or when the battle is left, so its id must be kept.
            _loopEffect = platform::audio::AudioEngine::instance().playEffect(
                std::string(g_name_music_affair_game_bonus), true);
            removeSubline();
            // From here the battle has the launcher throw its remaining bullets; the success follows once
            // they have landed and nothing falls any more.
            logOutcome("volley");
        } else {
            passEffect();
        }
    } else if (state_->failed) {
        failEffect();
    }
}

void BattleScene::passEffect() {
    if (state_->successShown) {
        return;
    }
    removeSubline();
    state_->successShown = true;
    showSuccess();
}

void BattleScene::showSuccess() {
    logOutcome("success");
    // The log is sent before the wait, so leaving the scene during the wait does not lose a won
    // stage.
    sendLogsvrStageLogInfo(true, false);
    platform::WeakRef<BattleScene> self(this);
    _view->runAction(platform::Sequence::create(
        platform::DelayTime::create(kSuccessWait), platform::CallFunc::create([self] {
            BattleScene* scene = self.get();
            if (scene == nullptr) {
                return;
            }
            scene->stopLoopEffect();
            platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_affair_game_win));
            scene->showResult(true);
        })));
}

void BattleScene::failEffect() {
    // Both setIsFail() and afterFalls() lead here, so failShown keeps the sound and the result
    // single. The test of failed keeps the display away after continueGame() has taken the fail
    // back.
    if (state_->failShown || !state_->failed) {
        return;
    }
    removeSubline();
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_affair_game_lost));
    state_->failShown = true;
    hero_->failAni();
    showResult(false);
}

void BattleScene::showResult(bool win) {
    logOutcome(win ? "result won" : "result lost");
    if (win && comboHitPot_) {
        comboHitPot_->hide();
    }
    // A set callback takes over the whole result, including the log of a lost stage, which is sent
    // below only when there is none.
    if (resultCallBack) {
        resultCallBack(win);
        return;
    }
    // Without the result screens (a scene run alone, as by the stage tools): a line of text over the
    // playfield says how the stage ended, and the fail result sends the stage log as the fail screen does.
    if (!resultLabel_) {
        // Created once and reused; continueGame() hides it, and a later result sets its text and
        // shows it again.
        resultLabel_ = platform::Label::createWithSystemFont("", "DejaVu Sans", 72);
        resultLabel_->setName(kResultLabelName);
        resultLabel_->setPosition(kBoardPanelWidth / 2, 1200);
        _boardPanel->addChild(resultLabel_, kDisplayLayerZ + 2);
    }
    static_cast<platform::Label&>(*resultLabel_).setString(win ? "Stage clear" : "Out of moves");
    resultLabel_->setVisible(true);
    if (!win) {
        sendLogsvrStageLogInfo(false, false);
    }
}

void BattleScene::continueGame(int moves) {
    // Both flags are reset, since setIsFail() tests the first and failEffect() the second; leaving
    // either set would keep a second fail from being shown.
    state_->failed = false;
    state_->failShown = false;
    if (resultLabel_) {
        resultLabel_->setVisible(false);
    }
    if (g_gi != nullptr && g_gi->gameData) {
        g_gi->gameData->chgMoves(moves);
    }
    // setIsFail() stopped the music, so play goes on with it started afresh.
    playBackgroundMusic();
    hero_->resetNormalAni();
    logOutcome("continue");
}

void BattleScene::stopLoopEffect() {
    if (_loopEffect != kNoEffect) {
        platform::audio::AudioEngine::instance().stopEffect(_loopEffect);
        // The id is reset so that a second call does not stop it again, which matters because both
        // the success display and leaveBattle() call this.
        _loopEffect = kNoEffect;
    }
}

std::optional<int> BattleScene::isUseProp(int propId) const {
    if (g_gi == nullptr || !g_gi->gameData) {
        return std::nullopt;
    }
    return g_gi->gameData->getLastingProp(propId);
}

void BattleScene::updateLogsvrStageLogInfo(int randomPropId, int idProp) {
    platform::Value items = state_->stageLog.get("itemlist");
    for (std::size_t i = 0; i < items.size(); ++i) {
        platform::Value item = items.at(i);
        if (item.get("id").asInt() != randomPropId) {
            continue;
        }
        item.set("num", item.get("num").asInt() + 1);
        // Looked up with find() so that an id without an entry is not added. The ball is counted
        // inside the loop, so nothing is booked when randomPropId is not in the item list.
        if (const auto given = state_->givenBalls.find(idProp); given != state_->givenBalls.end()) {
            ++given->second;
        }
    }
}

// Fills a log from the kept figures, then sends it when online or hands it to the user data when
// offline. Without the global game object the filled log is just returned, and the state does not
// record it as sent.
StageLog BattleScene::sendLogsvrStageLogInfo(bool isWin, bool isClosed) {
    const GameData* figures = g_gi != nullptr && g_gi->gameData ? g_gi->gameData.get() : nullptr;
    // The moves left are written into the kept log before it is read below. When the stage was not
    // closed, lastball keeps the value already stored, 0 from the start.
    if (isClosed && figures != nullptr) {
        state_->stageLog.set("lastball", figures->getMoves());
        if (Battle* owner = battle()) {
            owner->driver().bookLavaBall();
        }
    }
    StageLog log;
    log.roleid = std::to_string(state_->stageLog.get("roleid").asInt());
    log.stageid = state_->stageLog.get("stageid").asInt();
    log.begintime_ = state_->stageLog.get("begintime_").asInt();
    log.lastball = state_->stageLog.get("lastball").asInt();
    log.succ = isWin ? 1 : 0;
    log.scores = figures != nullptr ? figures->getScore() : 0;
    log.endtime_ = serverTimeCount;
    const platform::Value& items = state_->stageLog.get("itemlist");
    for (std::size_t i = 0; i < items.size(); ++i) {
        log.itemlist.push_back({items.at(i).get("id").asInt(), items.at(i).get("num").asInt()});
    }
    if (g_gi == nullptr) {
        return log;
    }
    state_->sentStageLog = log;
    state_->stageLogSentOnline = g_connetNetStatus;
    if (g_connetNetStatus) {
        const protoData::OutgoingMessage message =
            protoData::stageLogInfo(static_cast<std::uint64_t>(GAME_DATA_INFO.roleid_t.value), log);
        g_gi->sendRequest(message.key, message.fields);
    } else if (g_gi->_ud) {
        g_gi->_ud->setStageLogInfo(log);
    }
    return log;
}

void BattleScene::showPlayfieldArt(const std::string& backdrop) {
    const platform::Vec2 centre{kBoardPanelWidth / 2, 960};
    const std::string back =
        backdrop.empty() ? std::string("Battle/Image/Battle_pic_beijing_01.png") : backdrop;
    for (const std::string& file : {back, std::string("Battle/Image/Battle_pic_frame.png")}) {
        // Only the board panel's width shows, so the picture is cut to it; and it is drawn in two halves,
        // since the software renderer of the off-screen shots fails on a single quad of this size.
        const platform::Size size = platform::Sprite::create(file)->getContentSize();
        const float width = std::min(size.width, kBoardPanelWidth);
        const float half = size.height / 2;
        for (int part = 0; part < 2; ++part) {
            auto picture = platform::Sprite::create(file);
            if (size.width > 0 && size.height > 0) {
                // The cut is centred: a picture 1400 wide over a panel 1080 wide is taken from x
                // 160. Part 0 is the upper half, since texture rows count from the top; for a
                // height of 1920 the halves are centred at 1440 and 480. An empty size sets no
                // rectangle.
                picture->setTextureRect({(size.width - width) / 2, part * half, width, half});
            }
            picture->setPosition(centre.x, centre.y + (part == 0 ? half / 2 : -half / 2));
            _bgView->addChild(picture);
        }
    }
    const platform::Vec2 launcher = g_gi != nullptr && g_gi->ruler
                                        ? g_gi->ruler->getCurrentBulletBornPosition()
                                        : platform::Vec2{534, 621};
    auto base = platform::Sprite::create("Battle/Image/Battle_pic_launcher.png");
    base->setPosition(launcher.x, launcher.y - 24);
    _bulletView->addChild(base, -2);
    // The outer pots share one picture, and so do the two beside the middle.
    constexpr int kPotPicture[] = {1, 2, 3, 2, 1};
    for (std::size_t i = 0; i < walls::kPots.size(); ++i) {
        auto pot = platform::Sprite::create("Battle/Image/Battle_pic_pot_" + std::to_string(kPotPicture[i]) +
                                            ".png");
        // The scale treats 200 as the picture's full width, so the pot 222 wide is drawn at 1.11
        // and the one 190 wide at 0.95. Position and width come from the same table as the physics
        // walls, which keeps the two aligned.
        pot->setScale(walls::kPots[i].width / 200);
        pot->setPosition(walls::kPots[i].centre);
        _boardPanel->addChild(pot, kBulletLayerZ - 1);
    }
}

void BattleScene::showPotText(const std::array<int, 5>& values, int multiplier) {
    if (potLabels_.empty()) {
        for (const walls::Pot& pot : walls::kPots) {
            auto label = platform::Label::createWithSystemFont("", "DejaVu Sans", 44);
            label->setPosition(pot.centre.x, pot.centre.y + kPotTextAbove);
            _boardPanel->addChild(label, kDisplayLayerZ + 1);
            potLabels_.push_back(label);
        }
    }
    potTextShown_ = true;
    // The texts are rewritten when the multiplier changes, not when the values do, so the values
    // must stay the same while this scene shows them.
    if (multiplier == potMultiplier_) {
        for (const auto& label : potLabels_) {
            label->setVisible(true);
        }
        return;
    }
    potMultiplier_ = multiplier;
    for (std::size_t i = 0; i < potLabels_.size(); ++i) {
        auto* label = static_cast<platform::Label*>(potLabels_[i].get());
        // A pot worth 200 reads 400 at multiplier 2.
        label->setString(std::to_string(values[i] * multiplier));
        label->setVisible(true);
    }
}

void BattleScene::hidePotText() {
    potTextShown_ = false;
    for (const auto& label : potLabels_) {
        label->setVisible(false);
    }
}

void BattleScene::updateDropBubble(int falling, int combo, const std::array<int, 5>& values) {
    const int multiplier = combo >= PotScoreLogic::kComboBonusFrom ? 2 : 1;
    // Shown when the first ball falls and again when the combo crosses the bonus mark in mid-fall;
    // on other updates the labels are left alone.
    if (falling > 0 && (!potTextShown_ || multiplier != potMultiplier_)) {
        // Hidden once, on the change from falling to none, which is why the previous count is
        // compared before it is overwritten below.
        showPotText(values, multiplier);
    } else if (falling == 0 && state_->lastFallingCount > 0) {
        hidePotText();
    }
    state_->lastFallingCount = falling;
    // Tested on the present count rather than on the change, because a win or fail can be declared
    // when nothing was falling.
    if (falling == 0) {
        afterFalls();
    }
}

Subline* BattleScene::aimingLine() const {
    const Battle* shown = battle();
    return shown != nullptr ? shown->aimingLine() : nullptr;
}

void BattleScene::removeSubline() {
    if (Battle* shown = battle()) {
        shown->removeAimingLine();
    }
}

void BattleScene::resumeBattle() {
    // Pauses nest: after two pauses the first resume just lowers the count, and the second runs
    // the row check that was skipped meanwhile. A resume without a pause is ignored, so the count
    // never drops below 0.
    if (state_->pauseCount > 0) {
        --state_->pauseCount;
        if (state_->pauseCount == 0) {
            checkTotalRow(kRowCheckResume);
        }
    }
}

// An id without an entry counts as 0, and find() keeps the question from adding one.
int BattleScene::givenBalls(int id) const {
    const auto given = state_->givenBalls.find(id);
    return given != state_->givenBalls.end() ? given->second : 0;
}

void BattleScene::spendGivenBall(int id) {
    if (const auto given = state_->givenBalls.find(id);
        given != state_->givenBalls.end() && given->second > 0) {
        --given->second;
    }
}
