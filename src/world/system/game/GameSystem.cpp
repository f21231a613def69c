#include "world/system/game/GameSystem.h"

#include <fmt/format.h>

#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "world/system/PlaceholderScene.h"
#include "world/system/game/Battle.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/game/scene/middleScene.h"

GameSystem::GameSystem() {
    init();
}

GameSystem::~GameSystem() {
    stop();
}

void GameSystem::run(const platform::Value& args) {
    stop();
    auto& director = platform::Director::instance();
    director.setDesignResolutionSize(g_game_resolutionSize.width, g_game_resolutionSize.height, 3);
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Game;
    // The restart road: the transit scene runs this system again with no arguments.
    if (args.at(0).asBool()) {
        scene_ = middleScene::create(static_cast<int>(args.at(1).asInt()), args.at(2));
        director.replaceScene(scene_);
        return;
    }
    const auto& row = g_gi != nullptr && g_gi->gameData ? g_gi->gameData->getSceneInfo() : std::nullopt;
    std::string error = "no stage was chosen";
    if (row) {
        SceneManager::loadBattleArmatures();
        battle_ = Battle::open(*row,
                               {*g_gi->gameData, g_gi->eventCenter, *g_gi->ruler, platform::Random::shared(),
                                g_gi->sceneManager.get()},
                               error);
    }
    shots_ = 0;
    shotInFlight_ = outcomeReported_ = playStarted_ = false;
    if (!battle_) {
        // The stage does not load: the player sees why, and the game goes on.
        platform::logf(platform::LogLevel::Error, "battle: {}", error);
        scene_ = makePlaceholderScene(std::string(g_name_system_game) + ": " + error);
        fw.sceneManager->display(scene_);
        return;
    }
    BattleScene& scene = battle_->scene();
    scene.setName("battle");
    scene_ = platform::RefPtr<platform::Scene>(&scene);
    frameHook_ = director.addFrameHook(platform::FramePhase::Animation, [this](float dt) {
        if (battle_) {
            battle_->update(dt);
            report();
        }
    });
    // The stage HUD over the scene: its background panel carries the scene's backdrop and its board panel
    // the scene's board layers, so the HUD's bars and slots stand above the board; its touch is the aim.
    NodePtr<GameMainUI> hud = GameMainUI::create(row->getId());
    hud->initPotText();
    scene._view->addChild(hud, 0);
    auto moveInto = [](const platform::RefPtr<platform::Node>& layer, platform::Node* holder, int z) {
        const platform::Vec2 at = holder->convertToNodeSpace(layer->convertToWorldSpace({0, 0}));
        platform::RefPtr<platform::Node> keep = layer;
        layer->removeFromParent(false);
        holder->addChild(layer, z);
        layer->setPosition(at);
    };
    moveInto(scene._bgView, hud->seekWidgetByName("02JM_BeiJingpanel"), -1);
    moveInto(scene._boardPanel, hud->getGameMapPanel(), 0);
    hud_ = hud;
    hudScreen_ = hud.get();
    listenToHud();
    hud->startMode();
    platform::logf(platform::LogLevel::Info, "battle: stage {} type {} opened", row->getId(), row->getType());
}

void GameSystem::listenToHud() {
    auto point = [](const platform::Value& event) {
        const platform::Value& at = event.get("position");
        return platform::Vec2{static_cast<float>(at.get("x").asNumber()),
                              static_cast<float>(at.get("y").asNumber())};
    };
    const platform::RefPtr<EventProtocol>& events = g_gi->eventCenter;
    hudHandles_.push_back(
        events->addEventListener(g_name_event_ui_startUIFinish, [this](const platform::Value&) {
            playStarted_ = true;
            // The first stages that teach aiming show the tap hint over the launcher until the first shot.
            const int stage = battle_ ? battle_->scene().stageId() : 0;
            if (hudScreen_ != nullptr && (stage == 1 || stage == 24)) {
                hudScreen_->addOneTeachAnimate();
            }
        }));
    hudHandles_.push_back(
        events->addEventListener(g_name_event_ui_startdrawline, [this, point](const platform::Value& e) {
            if (battle_ && playStarted_) {
                battle_->startAim(point(e));
            }
        }));
    hudHandles_.push_back(
        events->addEventListener(g_name_event_ui_moveddrawline, [this, point](const platform::Value& e) {
            if (battle_ && playStarted_) {
                battle_->moveAim(point(e));
            }
        }));
    hudHandles_.push_back(
        events->addEventListener(g_name_event_ui_endeddrawline, [this, point](const platform::Value& e) {
            if (battle_ && playStarted_ && battle_->endAim(point(e))) {
                ++shots_;
                shotInFlight_ = true;
                if (hudScreen_ != nullptr) {
                    hudScreen_->removeTeachAnimate();
                }
            }
        }));
}

void GameSystem::report() {
    const GameData& figures = *g_gi->gameData;
    if (shotInFlight_ && battle_->isSettled()) {
        shotInFlight_ = false;
        const Battle::ShotRecord& record = battle_->shotRecord();
        const std::string landing = record.landing
                                        ? fmt::format("({},{})", record.landing->row, record.landing->col)
                                        : std::string("-");
        platform::logf(platform::LogLevel::Info, "battle: shot {} landed {} score {} moves {} goal {}/{}",
                       shots_, landing, figures.getScore(), figures.getMoves(), figures.getProgress(),
                       figures.getTarget());
    }
    // The outcome counts once nothing falls any more: the last balls score in their pots first.
    if (!outcomeReported_ && (battle_->isWon() || battle_->isLost()) && battle_->fallingCount() == 0) {
        outcomeReported_ = true;
        platform::logf(platform::LogLevel::Info, "battle: stage {} {} after {} shots, score {}",
                       battle_->scene().stageId(), battle_->isWon() ? "won" : "lost", shots_,
                       figures.getScore());
        // The result screens send the stage log when they show; until they exist it goes with the outcome.
        const bool online = g_connetNetStatus;
        const StageLog log = battle_->scene().sendLogsvrStageLogInfo(battle_->isWon(), false);
        platform::logf(
            platform::LogLevel::Info,
            "battle: stage log stageid {} scores {} succ {} lastball {} begintime_ {} endtime_ {}: {}",
            log.stageid, log.scores, log.succ, log.lastball, log.begintime_, log.endtime_,
            online ? "sent" : "kept offline");
        if (hudScreen_ != nullptr) {
            hudScreen_->resultCallBack(battle_->isWon());
        }
    }
}

void GameSystem::stop() {
    auto& director = platform::Director::instance();
    if (frameHook_ != 0) {
        director.removeFrameHook(frameHook_);
        frameHook_ = 0;
    }
    if (g_gi != nullptr && g_gi->eventCenter) {
        for (const std::string& handle : hudHandles_) {
            g_gi->eventCenter->removeEventListener(handle);
        }
    }
    hudHandles_.clear();
    if (hud_) {
        hud_->removeFromParent(true);
        hud_.reset();
        hudScreen_ = nullptr;
    }
    if (battle_) {
        battle_->close();
        battle_.reset();
    }
    scene_.reset();
}
