// A battle on shipped stages, opened and closed headless: what it leaves behind once it is gone.
#include "world/system/game/rules/Battle.h"

#include "platform/input/InputDispatcher.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/scene/middleScene.h"
#include "world/system/login/StageSy/StageSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"
#include "game.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/gmuiExitUI.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr float kDt = 1.0f / 60;

// Every event that a battle's parts listen to.
constexpr std::string_view kBattleEvents[] = {g_name_event_data_progress,
                                              g_name_event_scene_pause,
                                              g_name_event_scene_resume,
                                              g_name_event_controller_bullet_init,
                                              g_name_event_scene_sendLogsvrStageLogInfo,
                                              g_name_event_bulletController_exchangeBullet,
                                              g_name_event_bulletController_removeBullet,
                                              g_name_event_bulletController_setAssistantPause,
                                              g_name_event_bulletController_setAssistantResume,
                                              g_name_event_controller_bubbleDrop,
                                              g_name_event_controller_bubbleEliminate,
                                              g_name_event_controller_createNextMorgana,
                                              g_name_event_controller_subAnAnimal,
                                              g_name_event_controller_bulletContact,
                                              g_name_event_controller_changeCombol,
                                              g_name_event_controller_checkFog,
                                              g_name_event_controller_do_drop,
                                              g_name_event_controller_do_eliminate_and_drop,
                                              g_name_event_controller_fireBulletTrigger,
                                              g_name_event_controller_judgeStep,
                                              g_name_event_data_drop,
                                              g_name_event_data_moves,
                                              g_name_event_scene_drop_bubble,
                                              g_name_event_ui_addSceneEffect,
                                              g_name_event_ui_checktotalrow,
                                              g_name_event_ui_exchangeBall,
                                              g_name_event_ui_startUIFinish,
                                              g_name_event_ui_startdrawline,
                                              g_name_event_ui_moveddrawline,
                                              g_name_event_ui_endeddrawline,
                                              g_name_event_scene_updateLogsvrStageLogInfo};

class BattleTest : public ShippedBattleFixture {
  protected:
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        platform::Random::shared().setSeed(3);
    }

    // The director's scheduled updates and timers on an empty scene, before any battle.
    struct Counts {
        std::size_t updates = 0;
        std::size_t timers = 0;
    };
    static Counts settledCounts() {
        platform::Director& director = platform::Director::instance();
        director.replaceScene(platform::Scene::create());
        director.stepFrame(kDt);
        return {director.scheduler().updateCount(), director.scheduler().timerCount()};
    }
    // The next screen takes the last battle's scene off the director and a few frames run what was due;
    // then no battle's scene, listener, scheduled update, timer or action may be left.
    template <class SceneType>
    void expectNothingLeft(const std::vector<platform::WeakRef<SceneType>>& scenes, const Counts& before) {
        platform::Director& director = platform::Director::instance();
        director.replaceScene(platform::Scene::create());
        for (int f = 0; f < 120; ++f) {
            director.stepFrame(kDt);
        }
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            EXPECT_TRUE(scenes[i].expired()) << "the scene of battle " << i << " is still alive";
        }
        for (const std::string_view name : kBattleEvents) {
            EXPECT_FALSE(g_.eventCenter->hasEventListener(name)) << name << " still has a listener";
        }
        EXPECT_EQ(director.scheduler().updateCount(), before.updates);
        EXPECT_EQ(director.scheduler().timerCount(), before.timers);
        EXPECT_EQ(director.actionManager().totalActions(), 0u);
    }
};

TEST_F(BattleTest, AThousandBattlesOpenedAndClosedLeaveNothingBehind) {
    const Counts before = settledCounts();

    // A classic, a release, a save and a defeat stage in turn. Some battles close at once, some while the
    // launcher comes out, some with a shot in flight or bubbles falling or a boss about to wake, so that
    // timed steps, bodies and bullets are pending when they go.
    struct Case {
        int stage;
        int framesBeforeFire;
        int framesAfterFire;
    };
    const std::vector<Case> cases{{1, 0, 0},    {5, 12, 0},    {10, 200, 30},
                                  {1, 200, 90}, {5, 200, 240}, {15, 120, 30}};
    std::vector<platform::WeakRef<BattleScene>> scenes;
    for (int i = 0; i < 1000; ++i) {
        const Case& c = cases[static_cast<std::size_t>(i) % cases.size()];
        std::unique_ptr<Battle> battle = open(c.stage);
        ASSERT_TRUE(battle);
        ASSERT_EQ(Battle::liveCount(), 1);
        scenes.emplace_back(&battle->scene());
        for (int f = 0; f < c.framesBeforeFire; ++f) {
            frame(*battle);
        }
        if (c.framesAfterFire > 0) {
            ASSERT_TRUE(battle->fire(std::numbers::pi / 2 + 0.1 * (i % 7 - 3))) << "stage " << c.stage;
            for (int f = 0; f < c.framesAfterFire; ++f) {
                frame(*battle);
            }
        }
        std::vector<platform::WeakRef<platform::PhysicsBody>> bodies;
        for (const auto& body : battle->world().getAllBodies()) {
            bodies.emplace_back(body.get());
        }
        battle.reset();
        for (const auto& body : bodies) {
            EXPECT_TRUE(body.expired())
                << "battle " << i << " on stage " << c.stage << " kept a physics body";
        }
    }
    EXPECT_EQ(Battle::liveCount(), 0);

    expectNothingLeft(scenes, before);
}

TEST_F(BattleTest, APausedBattleStandsStillAndGoesOnWhereItStoodOnResume) {
    std::unique_ptr<Battle> battle = open(1);
    ASSERT_TRUE(battle);
    for (int f = 0; f < 300 && !battle->canFire(); ++f) {
        frame(*battle);
    }
    ASSERT_TRUE(battle->fire(std::numbers::pi / 2));
    frame(*battle);
    ASSERT_EQ(battle->launcher()._runningBullet.size(), 1u);
    const platform::RefPtr<Bullet> bullet = battle->launcher()._runningBullet.snapshot().front();
    const platform::Vec2 before = bullet->_currentPos;

    // Two dialogs hold the battle; it goes on only when both have let go.
    g_.eventCenter->dispatchEvent(platform::Value::record({{"name", std::string(g_name_event_scene_pause)}}));
    battle->scene().pauseBattle();
    for (int f = 0; f < 30; ++f) {
        frame(*battle);
    }
    EXPECT_EQ(bullet->_currentPos, before) << "no flight while paused";
    EXPECT_EQ(battle->launcher()._runningBullet.size(), 1u);

    g_.eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_scene_resume)}}));
    frame(*battle);
    EXPECT_EQ(bullet->_currentPos, before) << "one pause is still in force";
    battle->scene().resumeBattle();
    frame(*battle);
    EXPECT_GT(bullet->_currentPos.y, before.y) << "the flight goes on upwards";
    for (int f = 0; f < 600 && !battle->isSettled(); ++f) {
        frame(*battle);
    }
    EXPECT_TRUE(battle->isSettled());
    EXPECT_TRUE(battle->shotRecord().landing.has_value()) << "the shot landed";
}

// The battle owns what it has come to and its scene shows it: the stage log the scene made takes its place
// in the battle, a hold or a fail set through the scene is the battle's, and once the battle is gone the
// scene still shows its last state (a scene pointing at the gone battle's state would read freed memory
// here).
TEST_F(BattleTest, TheSceneShowsTheBattlesStateAndKeepsTheLastOneWhenTheBattleGoes) {
    std::unique_ptr<Battle> battle = open(17);
    ASSERT_TRUE(battle);
    const platform::RefPtr<BattleScene> scene(&battle->scene());
    EXPECT_EQ(&scene->state(), &battle->state());
    EXPECT_EQ(battle->state().stageLog.get("stageid").asInt(), 17);

    scene->pauseBattle();
    EXPECT_TRUE(battle->state().paused());
    scene->resumeBattle();
    EXPECT_FALSE(battle->state().paused());
    scene->setIsFail();
    EXPECT_TRUE(battle->isLost());
    battle->state().stageLog.set("lastball", 7);

    battle.reset();
    EXPECT_TRUE(scene->isFailed());
    EXPECT_FALSE(scene->paused());
    EXPECT_EQ(scene->battleStatistics().get("lastball").asInt(), 7);
    EXPECT_EQ(scene->battleStatistics().get("stageid").asInt(), 17);
}

// Shots bought after the moves ran out continue the same battle: the fail state goes, the launcher loads
// again and fires onto the same board.
TEST_F(BattleTest, ShotsBoughtAfterALossContinueTheSameBattle) {
    std::unique_ptr<Battle> battle = open(17);
    ASSERT_TRUE(battle);
    for (int f = 0; f < 300 && !battle->canFire(); ++f) {
        frame(*battle);
    }
    // Every shot straight at the right wall, until the moves run out.
    for (int shot = 0; shot < 20 && !battle->isLost(); ++shot) {
        for (int f = 0; f < 600 && !battle->canFire() && !battle->isLost(); ++f) {
            frame(*battle);
        }
        if (battle->canFire()) {
            battle->fire(0.2);
        }
        for (int f = 0; f < 600 && !battle->isSettled(); ++f) {
            frame(*battle);
        }
    }
    ASSERT_TRUE(battle->isLost());
    EXPECT_FALSE(battle->canFire());
    const MapData* board = &battle->board();

    g_.sceneManager->continueGame(5);
    for (int f = 0; f < 120 && !battle->canFire(); ++f) {
        frame(*battle);
    }
    EXPECT_FALSE(battle->isLost());
    EXPECT_EQ(g_.gameData->getMoves(), 5);
    ASSERT_TRUE(battle->canFire()) << "the launcher loads again";
    EXPECT_EQ(&battle->board(), board);
    ASSERT_TRUE(battle->fire(0.2));
    for (int f = 0; f < 600 && !battle->isSettled(); ++f) {
        frame(*battle);
    }
    EXPECT_TRUE(battle->shotRecord().landing.has_value()) << "the bought shot landed";
    EXPECT_EQ(g_.gameData->getMoves(), 4);
}

// The player's aim from touches in the board panel: where a touch starts and ends decides whether a line
// shows and whether the release fires; the line is gone after every release.
TEST_F(BattleTest, AnAimFiresOnlyFromTheBandAboveTheLauncherAndNeverWhilePaused) {
    struct Case {
        const char* what;
        platform::Vec2 start, end;
        bool paused;
        bool line;   // an aiming line shows after the start
        bool fires;  // the release fires
    };
    const Case cases[] = {
        {"up and left from above the launcher", {534, 800}, {420, 1200}, false, true, true},
        {"straight up", {534, 900}, {534, 1500}, false, true, true},
        {"below the prop bar", {534, 150}, {420, 1200}, false, false, false},
        {"above the top limit", {534, 1800}, {420, 1200}, false, false, false},
        {"started below the launcher", {700, 600}, {420, 1200}, false, true, false},
        {"released while paused", {534, 800}, {420, 1200}, true, true, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Battle> battle = open(1);
        ASSERT_TRUE(battle);
        for (int f = 0; f < 300 && !battle->canFire(); ++f) {
            frame(*battle);
        }
        ASSERT_TRUE(battle->canFire()) << c.what;
        if (c.paused) {
            battle->scene().pauseBattle();
        }
        battle->startAim(c.start);
        EXPECT_EQ(battle->aimingLine() != nullptr, c.line) << c.what;
        battle->moveAim(c.end);
        EXPECT_EQ(battle->endAim(c.end), c.fires) << c.what;
        EXPECT_EQ(battle->launcher()._runningBullet.size(), c.fires ? 1u : 0u) << c.what;
        EXPECT_EQ(battle->aimingLine(), nullptr) << c.what << ": the line is removed";
        battle->close();
    }
}

// The aiming line goes with the win declared on the scene, and a second declaration finds none; the turn
// driver's close has a line shown meanwhile work its result out again.
TEST_F(BattleTest, TheWinRemovesTheAimingLineAndAShotsCloseRefreshesIt) {
    std::unique_ptr<Battle> battle = open(1);
    ASSERT_TRUE(battle);
    for (int f = 0; f < 300 && !battle->canFire(); ++f) {
        frame(*battle);
    }
    ASSERT_TRUE(battle->canFire());
    battle->startAim({534, 800});
    Subline* line = battle->aimingLine();
    ASSERT_NE(line, nullptr);
    line->_hitdex = 4;
    line->_isNotLegal = true;
    battle->driver().stepIdle();
    EXPECT_FALSE(line->_hitdex.has_value()) << "the board may have changed under the cached contact";
    EXPECT_FALSE(line->_isNotLegal);

    platform::RefPtr<platform::Node> view = line->getView();
    ASSERT_NE(view, nullptr);
    battle->scene().setIsWin(true, false);
    EXPECT_EQ(battle->aimingLine(), nullptr);
    EXPECT_EQ(view->getParent(), nullptr);
    battle->scene().setIsWin(true, false);
    EXPECT_EQ(battle->aimingLine(), nullptr);
    battle->close();
}

// Fifty battles run by the battle system, each built and owned by its scene, and left through the system's
// stop followed by the next system's scene (a system switch, which is where the back key leads too) at every
// moment: before the scene has entered, while the launcher comes out, with the aiming line held, with a shot
// in flight, with bubbles falling. Nothing of them stays: no battle, scene, listener, timed step, action or
// physics body.
TEST_F(BattleTest, FiftyBattlesOfTheSystemLeftMidFlightLeaveNothingBehind) {
    platform::Director& director = platform::Director::instance();
    const Counts before = settledCounts();
    struct Moment {
        const char* what;
        int framesBeforeAim;
        bool release;
        int framesAfter;
    };
    const Moment moments[] = {{"before the scene entered", 0, false, 0},
                              {"while the launcher comes out", 12, false, 0},
                              {"aiming", 200, false, 5},
                              {"a shot in flight", 200, true, 10},
                              {"bubbles falling", 200, true, 90}};
    GameSystem system;
    std::vector<platform::WeakRef<platform::Scene>> scenes;
    for (int i = 0; i < 50; ++i) {
        const Moment& m = moments[static_cast<std::size_t>(i) % std::size(moments)];
        system.run(GameSystem::startArgs(1));
        ASSERT_NE(system.battle(), nullptr) << m.what;
        ASSERT_EQ(Battle::liveCount(), 1);
        BattleScene& scene = system.battle()->scene();
        EXPECT_EQ(g_.sceneManager->getCurrentScene(), &scene);
        scenes.emplace_back(&scene);
        std::vector<platform::WeakRef<platform::PhysicsBody>> bodies;
        for (int f = 0; f < m.framesBeforeAim; ++f) {
            director.stepFrame(kDt);
        }
        if (m.framesAfter > 0) {
            // Stage 1 opens with its teaching panel after the start banner; the back key starts play.
            director.input().queueKeyPressed(platform::KeyCode::Back);
            director.input().queueKeyReleased(platform::KeyCode::Back);
            // The launcher comes out once play has started.
            for (int f = 0; f < 60; ++f) {
                director.stepFrame(kDt);
            }
            director.input().queueTouchBegan(0, {534, 800});
            director.input().queueTouchMoved(0, {420, 1200});
            if (m.release) {
                director.input().queueTouchEnded(0, {420, 1200});
            }
            for (int f = 0; f < m.framesAfter; ++f) {
                director.stepFrame(kDt);
            }
            if (m.release) {
                EXPECT_EQ(g_.gameData->getMoves(), 7) << m.what << ": the release fired";
            }
        }
        for (const auto& body : system.battle()->world().getAllBodies()) {
            bodies.emplace_back(body.get());
        }
        system.stop();
        EXPECT_EQ(system.battle(), nullptr);
        EXPECT_EQ(Battle::liveCount(), 0) << m.what;
        for (const auto& body : bodies) {
            EXPECT_TRUE(body.expired()) << m.what << ": a physics body was kept";
        }
        // The next system's scene replaces the battle's.
        director.replaceScene(platform::Scene::create());
        director.stepFrame(kDt);
        director.input().queueTouchCancelled(0);
    }
    expectNothingLeft(scenes, before);
}

// The node under `root` with that tag, at any depth.
platform::Node* findTagged(platform::Node* root, int tag) {
    if (root == nullptr) {
        return nullptr;
    }
    for (const auto& child : root->getChildren()) {
        if (child->getTag() == tag) {
            return child.get();
        }
        if (platform::Node* found = findTagged(child.get(), tag)) {
            return found;
        }
    }
    return nullptr;
}

// Twenty battles of stage 1 left in play through the exit dialog, by give-up and replay in turn: each
// stops the battle system and opens the stage map, and nothing of the battles stays behind.
TEST_F(BattleTest, BattlesLeftThroughTheExitDialogLeaveNothingBehind) {
    platform::Director& director = platform::Director::instance();
    if (!fw.sceneManager) {
        fw.sceneManager = std::make_shared<sceneManager>();
    }
    const Counts before = settledCounts();
    g_.system.emplace(std::string(g_name_system_game), std::make_unique<GameSystem>());
    g_.system.emplace(std::string(g_name_system_stageSystem), std::make_unique<StageSystem>());
    auto& system = static_cast<GameSystem&>(*g_.getSystem(g_name_system_game));
    std::vector<platform::WeakRef<platform::Scene>> scenes;
    auto pressBack = [&] {
        director.input().queueKeyPressed(platform::KeyCode::Back);
        director.input().queueKeyReleased(platform::KeyCode::Back);
        director.stepFrame(kDt);
        director.stepFrame(kDt);
    };
    for (int i = 0; i < 20; ++i) {
        const bool giveUp = i % 2 == 0;
        g_.runSystem(g_name_system_game, GameSystem::startArgs(1));
        ASSERT_NE(system.battle(), nullptr);
        scenes.emplace_back(director.getRunningScene());
        // The banner, then the teaching panel: the back key starts play.
        for (int f = 0; f < 150; ++f) {
            director.stepFrame(kDt);
        }
        pressBack();
        pressBack();
        auto* dialog =
            dynamic_cast<gmuiExitUI*>(findTagged(director.getRunningScene(), GameMainUI::kExitDialogTag));
        ASSERT_NE(dialog, nullptr) << i;
        EXPECT_GT(system.battle()->scene().state().pauseCount, 0) << "the dialog holds the battle";
        platform::ui::Widget* button =
            dialog->seekWidgetByName(giveUp ? "02TCYX_JieSuYouXibutton" : "02TCYX_JiXiYouXibutton");
        const platform::Vec2 at = button->convertToWorldSpace(
            {button->getContentSize().width / 2, button->getContentSize().height / 2});
        director.input().queueTouchBegan(3, at);
        director.input().queueTouchEnded(3, at);
        director.stepFrame(kDt);
        director.stepFrame(kDt);
        EXPECT_EQ(system.battle(), nullptr) << i;
        EXPECT_EQ(Battle::liveCount(), 0) << i;
        EXPECT_EQ(g_._last_run_system, g_name_system_stageSystem) << i;
    }
    g_.getSystem(g_name_system_stageSystem)->stop();
    expectNothingLeft(scenes, before);
    g_.system.clear();
}

// The restart after a rewarded video: the transit scene stands 0.1 s, marks a free play with the video's
// prop, and the battle system runs the stage again with the prop still set when the battle opens.
TEST_F(BattleTest, TheRestartTransitRunsTheStageAgainAsAFreePlayWithItsProps) {
    platform::Director& director = platform::Director::instance();
    // The transit runs the system through the game object, as the game does.
    g_.system.emplace(std::string(g_name_system_game), std::make_unique<GameSystem>());
    auto& system = static_cast<GameSystem&>(*g_.getSystem(g_name_system_game));
    struct Case {
        int prop;
        bool appliedBeforePlay;
    };
    for (const Case c : {Case{149, true}, Case{148, false}, Case{145, false}}) {
        g_.gameData->reset();
        const platform::Value order = platform::Value::record(
            {{"stageid", 5},
             {"propList", platform::Value::list({platform::Value::record({{"propType", c.prop}})})}});
        system.run(platform::Value::list({true, 0, order}));
        EXPECT_NE(dynamic_cast<middleScene*>(director.getNextScene() ? director.getNextScene()
                                                                     : director.getRunningScene()),
                  nullptr);
        EXPECT_EQ(system.battle(), nullptr) << "no battle before the transit's delay";
        for (int f = 0; f < 8 && system.battle() == nullptr; ++f) {
            director.stepFrame(kDt);
        }
        ASSERT_NE(system.battle(), nullptr) << c.prop;
        EXPECT_EQ(system.battle()->scene().stageId(), 5);
        EXPECT_EQ(GAME_DATA_INFO.curSelStage_t.value, 5);
        EXPECT_EQ(g_.gameData->getIsUsedProp(), c.appliedBeforePlay) << c.prop;
        EXPECT_EQ(g_.gameData->isFreeProp(c.prop), !c.appliedBeforePlay) << c.prop << ": spent when applied";
        const std::vector<int> chosen = c.appliedBeforePlay ? std::vector<int>{c.prop} : std::vector<int>{};
        EXPECT_EQ(g_.gameData->getPropList(), chosen) << c.prop;
        system.stop();
    }
    EXPECT_EQ(Battle::liveCount(), 0);
    g_.system.clear();
}

// The stage is the run's argument: the map's selection and a stage row left in the figures do not steer
// which stage plays, on a start and on the restart that the transit runs; a run without a stage plays none.
TEST_F(BattleTest, ABattlePlaysTheStageItWasRunForWhateverTheSelectionSays) {
    platform::Director& director = platform::Director::instance();
    g_.system.emplace(std::string(g_name_system_game), std::make_unique<GameSystem>());
    auto& system = static_cast<GameSystem&>(*g_.getSystem(g_name_system_game));
    // What an earlier screen left behind: another stage selected, another stage's row in the figures.
    const auto leaveOtherStage = [&] {
        GAME_DATA_INFO.curSelStage_t.value = 9;
        g_.gameData->setSceneInfo(g_mdata_c_stage->getById(9));
    };
    struct Case {
        const char* what;
        platform::Value args;
        int type;   // 0: no battle
        int level;  // the scene's stage; the endless scene counts its run's stages from 0
    };
    const Case cases[] = {
        {"a classic stage", GameSystem::startArgs(2), 1, 2},
        {"a release stage", GameSystem::startArgs(5), 2, 5},
        {"the endless run", GameSystem::startArgs(10001), 5, 0},
        {"no stage", platform::Value::list(), 0, 0},
        {"a stage the table lacks", GameSystem::startArgs(9999), 0, 0},
    };
    for (const Case& c : cases) {
        leaveOtherStage();
        system.run(c.args);
        if (c.type == 0) {
            EXPECT_EQ(system.battle(), nullptr) << c.what;
            continue;
        }
        ASSERT_NE(system.battle(), nullptr) << c.what;
        EXPECT_EQ(system.battle()->scene().stageType(), c.type) << c.what;
        EXPECT_EQ(system.battle()->scene().stageId(), c.level) << c.what;
        EXPECT_EQ(g_.sceneManager->currentStage, c.level) << c.what;
        EXPECT_EQ(g_.sceneManager->sceneType, c.type) << c.what;
        system.stop();
    }

    // The restart replays the stage it was given, though the selection moves during the transit's delay.
    system.run(GameSystem::startArgs(5));
    ASSERT_NE(system.battle(), nullptr);
    const platform::Value order =
        platform::Value::record({{"stageid", 5}, {"propList", platform::Value::list()}});
    system.run(platform::Value::list({true, 0, order}));
    leaveOtherStage();
    for (int f = 0; f < 8 && system.battle() == nullptr; ++f) {
        director.stepFrame(kDt);
    }
    ASSERT_NE(system.battle(), nullptr);
    EXPECT_EQ(system.battle()->scene().stageId(), 5);
    EXPECT_EQ(g_.sceneManager->currentStage, 5);
    system.stop();
    EXPECT_EQ(Battle::liveCount(), 0);
    g_.system.clear();
}

// The battle and the transit are shown through the framework's scene manager, which then names the scene
// that runs: the battle's scene during a battle, the transit during the restart's delay and the battle's
// again after it. The battle plays in its scene's physics world.
TEST_F(BattleTest, TheFrameworkSceneManagerNamesTheBattleOrTheTransitThatRuns) {
    platform::Director& director = platform::Director::instance();
    g_.system.emplace(std::string(g_name_system_game), std::make_unique<GameSystem>());
    auto& system = static_cast<GameSystem&>(*g_.getSystem(g_name_system_game));
    const auto current = [] { return fw.sceneManager->getCurrentScene(); };

    system.run(GameSystem::startArgs(1));
    ASSERT_NE(system.battle(), nullptr);
    BattleScene& first = system.battle()->scene();
    EXPECT_EQ(current(), &first);
    EXPECT_EQ(&system.battle()->world(), &first.getPhysicsWorld());
    director.stepFrame(kDt);
    EXPECT_EQ(director.getRunningScene(), current());

    const platform::Value order =
        platform::Value::record({{"stageid", 5}, {"propList", platform::Value::list()}});
    system.run(platform::Value::list({true, 0, order}));
    EXPECT_NE(dynamic_cast<middleScene*>(current()), nullptr) << "the transit, from the frame it is shown";
    director.stepFrame(kDt);
    EXPECT_EQ(director.getRunningScene(), current());
    for (int f = 0; f < 8 && system.battle() == nullptr; ++f) {
        director.stepFrame(kDt);
    }
    ASSERT_NE(system.battle(), nullptr);
    EXPECT_EQ(current(), &system.battle()->scene());
    EXPECT_EQ(system.battle()->scene().stageId(), 5);
    EXPECT_EQ(&system.battle()->world(), &system.battle()->scene().getPhysicsWorld());
    system.stop();
    g_.system.clear();
}

}  // namespace

namespace {

// Two bullets in flight whose drawn balls meet both fall to the sides, the left one to the left, and
// neither reaches the turn driver.
TEST_F(BattleTest, TwoBulletsThatMeetInFlightFallToTheSides) {
    std::unique_ptr<Battle> battle = open(1);
    ASSERT_TRUE(battle);
    const auto waitToFire = [&] {
        for (int f = 0; f < 300 && !battle->canFire(); ++f) {
            frame(*battle);
        }
        ASSERT_TRUE(battle->canFire());
    };
    waitToFire();
    ASSERT_TRUE(battle->fire(std::numbers::pi / 2));
    frame(*battle);
    const platform::RefPtr<Bullet> first = battle->launcher()._runningBullet.snapshot().front();
    waitToFire();
    ASSERT_EQ(battle->launcher()._runningBullet.size(), 1u) << "the first is still in flight";
    ASSERT_TRUE(battle->fire(std::numbers::pi / 2));
    frame(*battle);
    ASSERT_EQ(battle->launcher()._runningBullet.size(), 2u);
    platform::RefPtr<Bullet> second;
    for (const auto& bullet : battle->launcher()._runningBullet.snapshot()) {
        if (bullet != first) {
            second = bullet;
        }
    }
    // The second catches up with the first, a little to its right, as a quicker shot would.
    second->_timer = first->_timer;
    second->_speed = first->_speed;
    second->_radian = first->_radian - 0.01;
    frame(*battle);
    frame(*battle);
    EXPECT_TRUE(battle->launcher()._runningBullet.empty());
    for (const auto& [bullet, side] : {std::pair{first, -1.0f}, std::pair{second, 1.0f}}) {
        ASSERT_TRUE(bullet->_physicsBody);
        EXPECT_EQ(bullet->_physicsBody->getTag(), g_physics_tag_drop_bubble);
        EXPECT_GT(bullet->_physicsBody->getVelocity().x * side, 0) << "to its own side";
    }
    EXPECT_EQ(battle->fallingCount(), 2);
    EXPECT_FALSE(battle->shotRecord().landing.has_value()) << "no landing for the turn driver";
}

// On a release stage a falling ball that has flown over the top (above 1850) will never land, so the
// battle no longer waits for it; elsewhere every falling ball counts.
TEST_F(BattleTest, OnReleaseStagesABallOverTheTopNoLongerCountsAsFalling) {
    for (const auto& [stage, counted] : {std::pair{5, 0}, std::pair{1, 1}}) {
        std::unique_ptr<Battle> battle = open(stage);
        ASSERT_TRUE(battle);
        for (int f = 0; f < 300 && !battle->canFire(); ++f) {
            frame(*battle);
        }
        ASSERT_TRUE(battle->fire(std::numbers::pi / 2));
        frame(*battle);
        const platform::RefPtr<Bullet> bullet = battle->launcher()._runningBullet.snapshot().front();
        battle->launcher().removeRunningBullet(bullet.get());
        bullet->drop({0, 0});
        bullet->_physicsBody->setPosition({540, 1900});
        EXPECT_EQ(battle->fallingCount(), counted) << "stage " << stage;
    }
}

}  // namespace
