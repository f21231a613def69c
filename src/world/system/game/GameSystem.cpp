#include "world/system/game/GameSystem.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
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

namespace {

// The launcher's aim from a world point: radians from the horizontal, 0 when the point is not above
// the launcher.
double aimRadian(const BulletControllerModule& launcher, const BattleScene& scene,
                 platform::Vec2 worldPoint) {
    const platform::Vec2 at = scene._bulletView->convertToNodeSpace(worldPoint);
    const platform::Vec2 d = at - launcher._currentPos;
    return d.y <= 0 ? 0.0 : std::atan2(d.y, d.x);
}

}  // namespace

GameSystem::GameSystem() {
    init();
}

GameSystem::~GameSystem() {
    stop();
}

void GameSystem::run(const platform::Value&) {
    stop();
    auto& director = platform::Director::instance();
    director.setDesignResolutionSize(g_game_resolutionSize.width, g_game_resolutionSize.height, 3);
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Game;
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
    touches_->onTouchBegan = [this](platform::Touch& t, platform::TouchEvent&) {
        aimAt(t.getLocation());
        return true;
    };
    touches_->onTouchMoved = [this](platform::Touch& t, platform::TouchEvent&) { aimAt(t.getLocation()); };
    touches_->onTouchEnded = [this](platform::Touch& t, platform::TouchEvent&) { fireAt(t.getLocation()); };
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
        platform::logf(platform::LogLevel::Info, "battle: shot {} landed {} score {} moves {}", shots_,
                       landing, figures.getScore(), figures.getMoves());
    }
    if (!outcomeReported_ && (battle_->isWon() || battle_->isLost())) {
        outcomeReported_ = true;
        platform::logf(platform::LogLevel::Info, "battle: stage {} {} after {} shots, score {}",
                       battle_->scene().stageId(), battle_->isWon() ? "won" : "lost", shots_,
                       figures.getScore());
    }
}

void GameSystem::aimAt(platform::Vec2) {
    // The aiming line follows the held touch; the launcher only turns on release.
}

void GameSystem::fireAt(platform::Vec2 worldPoint) {
    if (!battle_ || !battle_->canFire()) {
        return;
    }
    const double radian = aimRadian(battle_->launcher(), battle_->scene(), worldPoint);
    const double minRadian = kMinAimDegrees * std::numbers::pi / 180;
    if (radian < minRadian || radian > std::numbers::pi - minRadian) {
        return;
    }
    if (battle_->fire(radian)) {
        ++shots_;
        shotInFlight_ = true;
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
