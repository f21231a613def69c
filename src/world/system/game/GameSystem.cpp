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
#include "world/mdata/mdataManager.h"
#include "world/system/PlaceholderScene.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/endlessModeUI.h"
#include "world/system/game/logic/BattleRunArgs.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/EndlessModeScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/game/scene/middleScene.h"
#include "world/utils/userDefaultData.h"

GameSystem::GameSystem() {
    init();
}

GameSystem::~GameSystem() {
    stop();
}

platform::Value GameSystem::startArgs(std::int64_t stage) {
    return battleRunArgs(stage);
}

void GameSystem::run(const platform::Value& args) {
    stop();
    auto& director = platform::Director::instance();
    director.setDesignResolutionSize(g_game_resolutionSize.width, g_game_resolutionSize.height, 3);
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Game;
    // The restart road: the transit scene runs this system again with the stage it restarts.
    if (args.at(0).asBool()) {
        scene_ = middleScene::create(static_cast<int>(args.at(1).asInt()), args.at(2));
        fw.sceneManager->display(scene_);
        return;
    }
    // The level guides' flags as saved: the launcher and the scene read them as the battle starts.
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->getGuideInBattle();
    }
    const std::optional<mdata::c_stage> row = args.size() >= 2 && g_mdata_c_stage != nullptr
                                                  ? g_mdata_c_stage->getById(args.at(1).asInt())
                                                  : std::nullopt;
    std::string error = "no stage was chosen";
    platform::RefPtr<BattleScene> scene;
    if (row && g_gi != nullptr && g_gi->sceneManager) {
        scene = g_gi->sceneManager->runGameScene(*row, &error);
    }
    shots_ = 0;
    shotInFlight_ = outcomeReported_ = stageLogReported_ = false;
    if (!scene) {
        // The stage does not load: the player sees why, and the game goes on.
        platform::logf(platform::LogLevel::Error, "battle: {}", error);
        scene_ = makePlaceholderScene(std::string(g_name_system_game) + ": " + error);
        fw.sceneManager->display(scene_);
        return;
    }
    scene->setName("battle");
    scene_ = scene;
    battleScene_ = platform::WeakRef<BattleScene>(scene.get());
    frameHook_ = director.addFrameHook(platform::FramePhase::Animation, [this](float) {
        if (battle() != nullptr) {
            report();
        }
    });
    showHud(*scene, row->getId());
    platform::logf(platform::LogLevel::Info, "battle: stage {} type {} opened", row->getId(), row->getType());
}

void GameSystem::showHud(BattleScene& scene, int stageId) {
    // The stage HUD over the scene: its background panel carries the scene's backdrop and its board panel
    // the scene's board layers, so the HUD's bars and slots stand above the board. Its touch is the aim:
    // the scene listens to its aiming events.
    auto* endless = dynamic_cast<EndlessModeScene*>(&scene);
    platform::RefPtr<platform::Node> node;
    GameMainUI* hud = nullptr;
    if (endless != nullptr) {
        NodePtr<endlessModeUI> screen = endlessModeUI::create();
        hud = screen.get();
        node = screen;
    } else {
        NodePtr<GameMainUI> screen = GameMainUI::create(stageId);
        hud = screen.get();
        node = screen;
    }
    hud->initPotText();
    scene._view->addChild(node, 0);
    auto moveInto = [](const platform::RefPtr<platform::Node>& layer, platform::Node* holder, int z) {
        const platform::Vec2 at = holder->convertToNodeSpace(layer->convertToWorldSpace({0, 0}));
        platform::RefPtr<platform::Node> keep = layer;
        layer->removeFromParent(false);
        holder->addChild(layer, z);
        layer->setPosition(at);
    };
    moveInto(scene._bgView,
             hud->seekWidgetByName(endless != nullptr ? "02QSJM_BeiJingpanel" : "02JM_BeiJingpanel"), -1);
    moveInto(scene._boardPanel, hud->getGameMapPanel(), 0);
    scene.initHudEffects(*hud, endless != nullptr ? "02QSJM_" : "02JM_");
    hud_ = node;
    hudScreen_ = hud;
    // The HUD lives while this system keeps it (hudScreen_ is cleared at stop); the scene may outlive it.
    scene.startHud = [this] {
        if (hudScreen_ != nullptr) {
            hudScreen_->startMode();
        }
    };
    // The HUD hands the result to its result frame, whose panels send the fail's stage log and lead back
    // to the stage map.
    scene.resultCallBack = [this](bool win) {
        if (hudScreen_ != nullptr) {
            hudScreen_->resultCallBack(win);
        }
    };
    if (endless != nullptr) {
        wireEndlessHud(*endless);
    }
    // The first stages that teach aiming show the tap hint over the launcher until the first shot.
    hudHandles_.push_back(g_gi->eventCenter->addEventListener(
        g_name_event_ui_startUIFinish, [this, stageId](const platform::Value&) {
            if (hudScreen_ != nullptr && (stageId == 1 || stageId == 24)) {
                hudScreen_->addOneTeachAnimate();
            }
        }));
}

void GameSystem::wireEndlessHud(EndlessModeScene& scene) {
    // The endless scene owns the run's figures and sequence; the endless HUD shows them and answers.
    const auto endlessHud = [this] { return dynamic_cast<endlessModeUI*>(hudScreen_); };
    scene.hud.startMode = [endlessHud](std::function<void()> started) {
        if (endlessModeUI* shown = endlessHud()) {
            shown->startMode(std::move(started));
        } else if (started) {
            started();
        }
    };
    scene.hud.restartMode = [endlessHud](int stage, std::function<void()> done) {
        if (endlessModeUI* shown = endlessHud()) {
            shown->restartMode(stage, std::move(done));
        } else if (done) {
            done();
        }
    };
    scene.hud.continueMode = [this] {
        if (hudScreen_ != nullptr) {
            hudScreen_->continueMode();
        }
    };
    scene.hud.setButtonsEnabled = [this](bool enabled) {
        if (hudScreen_ == nullptr) {
            return;
        }
        if (enabled) {
            hudScreen_->enableAllButton();
        } else {
            hudScreen_->disableAllButton();
        }
    };
    scene.hud.bonusStage = [endlessHud](bool running) {
        if (endlessModeUI* shown = endlessHud()) {
            shown->setBonusStage(running);
        }
    };
}

Battle* GameSystem::battle() const {
    const BattleScene* scene = battleScene_.get();
    return scene != nullptr ? scene->battle() : nullptr;
}

void GameSystem::report() {
    Battle& battle = *this->battle();
    const GameData& figures = *g_gi->gameData;
    // A shot is in flight from the frame the battle stops being settled (the HUD's release fired it).
    if (!shotInFlight_ && !battle.isSettled()) {
        shotInFlight_ = true;
        ++shots_;
        if (hudScreen_ != nullptr) {
            hudScreen_->removeTeachAnimate();
        }
    }
    if (shotInFlight_ && battle.isSettled()) {
        shotInFlight_ = false;
        const Battle::ShotRecord& record = battle.shotRecord();
        const std::string landing = record.landing
                                        ? fmt::format("({},{})", record.landing->row, record.landing->col)
                                        : std::string("-");
        platform::logf(platform::LogLevel::Info, "battle: shot {} landed {} score {} moves {} goal {}/{}",
                       shots_, landing, figures.getScore(), figures.getMoves(), figures.getProgress(),
                       figures.getTarget());
    }
    // Shots bought after a loss undo its outcome: the battle goes on and its next outcome counts again.
    if (outcomeReported_ && !battle.isWon() && !battle.isLost()) {
        outcomeReported_ = false;
        platform::logf(platform::LogLevel::Info, "battle: stage {} goes on after {} shots",
                       battle.scene().stageId(), shots_);
    }
    // The outcome counts once nothing falls any more: the last balls score in their pots first.
    if (!outcomeReported_ && (battle.isWon() || battle.isLost()) && battle.fallingCount() == 0) {
        outcomeReported_ = true;
        platform::logf(platform::LogLevel::Info, "battle: stage {} {} after {} shots, score {}",
                       battle.scene().stageId(), battle.isWon() ? "won" : "lost", shots_, figures.getScore());
    }
    // The scene sends the stage log at the start of the success sequence or when the fail result shows.
    const BattleScene& scene = battle.scene();
    if (outcomeReported_ && !stageLogReported_ && scene.state().sentStageLog) {
        stageLogReported_ = true;
        const StageLog& log = *scene.state().sentStageLog;
        platform::logf(
            platform::LogLevel::Info,
            "battle: stage log stageid {} scores {} succ {} lastball {} begintime_ {} endtime_ {}: {}",
            log.stageid, log.scores, log.succ, log.lastball, log.begintime_, log.endtime_,
            scene.state().stageLogSentOnline ? "sent" : "kept offline");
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
    // The battle is left now, before the next system sets anything up for its own (a restart's free props,
    // the next stage); the scene stays, empty, until the next system's scene replaces it.
    if (BattleScene* scene = battleScene_.get()) {
        scene->leaveBattle();
        if (g_gi != nullptr && g_gi->sceneManager) {
            g_gi->sceneManager->stop();
        }
    }
    battleScene_ = {};
    scene_.reset();
}
