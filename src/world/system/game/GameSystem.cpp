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
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "world/system/PlaceholderScene.h"
#include "world/system/game/Battle.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/game/scene/middleScene.h"
#include "world/system/login/StageSy/StageBattleReturn.h"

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
    shotInFlight_ = outcomeReported_ = false;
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
    touches_ = platform::TouchListener::create();
    // The touch in the board panel's coordinates, where the aim is worked out.
    auto panel = [this](const platform::Touch& t) {
        return battle_->scene()._boardPanel->convertToNodeSpace(t.getLocation());
    };
    touches_->onTouchBegan = [this, panel](platform::Touch& t, platform::TouchEvent&) {
        if (battle_) {
            battle_->startAim(panel(t));
        }
        return true;
    };
    touches_->onTouchMoved = [this, panel](platform::Touch& t, platform::TouchEvent&) {
        if (battle_) {
            battle_->moveAim(panel(t));
        }
    };
    auto release = [this, panel](platform::Touch& t, platform::TouchEvent&) {
        if (battle_ && battle_->endAim(panel(t))) {
            ++shots_;
            shotInFlight_ = true;
        }
    };
    touches_->onTouchEnded = release;
    touches_->onTouchCancelled = [this](platform::Touch&, platform::TouchEvent&) {
        if (battle_) {
            battle_->scene().removeSubline();
        }
    };
    director.input().addTouchListener(touches_, &scene);
    platform::logf(platform::LogLevel::Info, "battle: stage {} type {} opened", row->getId(), row->getType());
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
        // The result screens will lead back to the map; until they exist the battle's end does.
        stageBattleReturn::finishBattle(battle_->scene().stageId(), figures.getScore(), battle_->isWon());
    }
}

void GameSystem::stop() {
    auto& director = platform::Director::instance();
    if (frameHook_ != 0) {
        director.removeFrameHook(frameHook_);
        frameHook_ = 0;
    }
    if (touches_) {
        director.input().removeListener(touches_.get());
        touches_.reset();
    }
    if (battle_) {
        battle_->close();
        battle_.reset();
    }
    scene_.reset();
}
