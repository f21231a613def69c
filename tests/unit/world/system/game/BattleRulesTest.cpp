// Rules on shipped stages, through the game's own battle: what the fire ball does to a ghost, to animals
// and to bosses asleep and awake, the wand on an awake boss, the top-clear flash of a win drawn at the
// middle of the top row, and the special kinds counted for their achievements in the stage's figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Random.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/bullet/FireBullet.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/rules/GameController.h"
#include "world/system/game/scene/DefeatModeScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/game/trigger/BoardChangeTriggers.h"
#include "world/system/game/trigger/TriggerManager.h"

namespace {

// Shipped stages: 5 a release stage with its ghost, 32 a save stage with frogs and owls, 75 a defeat stage
// with sleeping bosses, 1 a classic stage.
constexpr int kGhostStage = 5;
constexpr int kAnimalStage = 32;
constexpr int kBossStage = 75;

class BattleRulesTest : public ShippedBattleFixture {
  protected:
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        platform::Random::shared().setSeed(5);
        SceneManager::loadBattleArmatures();
        g_.eventCenter->addEventListener(g_name_event_controller_bubbleDrop,
                                         [this](const platform::Value& e) {
                                             drops.push_back(RuleServices::bubblesOf(e.get("dropList")));
                                         });
    }
    void TearDown() override {
        battle_.reset();
        ShippedBattleFixture::TearDown();
    }

    Battle& openReady(int stage) {
        battle_ = open(stage);
        EXPECT_TRUE(battle_);
        for (int f = 0; f < 600 && battle_ && !battle_->canFire(); ++f) {
            frame(*battle_);
        }
        EXPECT_TRUE(battle_ && battle_->canFire()) << "stage " << stage;
        return *battle_;
    }
    std::vector<platform::RefPtr<Bubble>> bubblesOf(int type) const {
        std::vector<platform::RefPtr<Bubble>> found;
        const MapData& board = battle_->board();
        for (int row = 1; row <= board._total_row; ++row) {
            for (int col = 1; col <= board._total_col; ++col) {
                if (platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
                    bubble && bubble->_type == type) {
                    found.push_back(bubble);
                }
            }
        }
        return found;
    }
    // A fire ball flying straight up from the launcher, as the launcher fires it.
    platform::RefPtr<FireBullet> fireBall() {
        platform::RefPtr<Bullet> bullet = BulletFactory::createById(146);
        auto* fire = dynamic_cast<FireBullet*>(bullet.get());
        EXPECT_NE(fire, nullptr);
        bullet->born(battle_->scene().atomDisplay(), {534, 621});
        bullet->setRadian(std::numbers::pi / 2);
        return platform::RefPtr<FireBullet>(fire);
    }
    // Its path touches these bubbles in one frame.
    void burn(FireBullet& fire, const std::vector<platform::RefPtr<Bubble>>& touched) {
        fire.eliminateBubble(touched, battle_->driver().ruleServices());
    }
    // Frames until the defeat stage's first boss is awake.
    Morgana* awakeBoss() {
        auto* scene = dynamic_cast<DefeatModeScene*>(&battle_->scene());
        EXPECT_NE(scene, nullptr);
        for (int f = 0; f < 600 && scene != nullptr && scene->wokenOrder.empty(); ++f) {
            frame(*battle_);
        }
        Morgana* boss = scene != nullptr ? scene->_currentMorgana.get() : nullptr;
        EXPECT_TRUE(boss != nullptr && !boss->_issleep) << "a boss wakes";
        return boss;
    }

    std::unique_ptr<Battle> battle_;
    std::vector<BubbleList> drops;
};

}  // namespace

// A ghost in the path stops the ball, which explodes short of it; the ghost stays on the board.
TEST_F(BattleRulesTest, TheFireBallStopsAtTheGhostWhichStays) {
    openReady(kGhostStage);
    const auto ghosts = bubblesOf(BubbleType::Ghost);
    ASSERT_FALSE(ghosts.empty());
    const platform::RefPtr<Bubble> ghost = ghosts.front();
    const platform::RefPtr<FireBullet> fire = fireBall();
    burn(*fire, {ghost});
    EXPECT_TRUE(fire->_isBombed) << "the ghost stops the ball";
    EXPECT_EQ(battle_->board().getDataAt(ghost->_row, ghost->_col), ghost) << "the ghost stays";
    EXPECT_TRUE(drops.empty());
}

// Touching an animal's air bubble drops the animal with all its air bubbles, the animal last, and the ball
// flies on; each fallen animal is one saved.
TEST_F(BattleRulesTest, TheFireBallDropsAnimalsWithTheirAirBubblesAndFliesOn) {
    openReady(kAnimalStage);
    for (const int type : {BubbleType::Frog, BubbleType::Owl}) {
        const auto animals = bubblesOf(type);
        ASSERT_FALSE(animals.empty()) << type;
        const platform::RefPtr<Bubble> animal = animals.front();
        ASSERT_FALSE(animal->_sons.empty());
        drops.clear();
        const int saved = g_.gameData->getProgress();
        const platform::RefPtr<FireBullet> fire = fireBall();
        burn(*fire, {animal->_sons.back()});
        ASSERT_EQ(drops.size(), 1u) << type;
        EXPECT_EQ(drops[0].size(), animal->_sons.size() + 1) << "the animal and every air bubble of it";
        EXPECT_EQ(drops[0].back(), animal) << "the animal falls last";
        EXPECT_FALSE(fire->_isBombed) << "an animal does not stop the ball";
        for (int f = 0; f < 30; ++f) {
            frame(*battle_);
        }
        // Bubbles left hanging on nothing fall with it, animals among them, so at least this one is saved.
        EXPECT_GE(g_.gameData->getProgress(), saved + 1) << "the fallen animal is saved";
    }
}

// A sleeping boss stops the ball, touched on itself or through one of its fillers; an awake one is burnt
// while the ball flies on, and the boss counts as beaten.
TEST_F(BattleRulesTest, TheFireBallStopsAtASleepingBossAndBurnsAnAwakeOne) {
    openReady(kBossStage);
    const auto bosses = bubblesOf(BubbleType::Morgana);
    ASSERT_GE(bosses.size(), 2u);
    for (const bool throughFiller : {false, true}) {
        const platform::RefPtr<Bubble> sleeping = bosses.front();
        ASSERT_TRUE(static_cast<Morgana&>(*sleeping)._issleep);
        const platform::RefPtr<FireBullet> fire = fireBall();
        burn(*fire, {throughFiller ? sleeping->_sons.front() : sleeping});
        EXPECT_TRUE(fire->_isBombed) << (throughFiller ? "through a filler" : "on the boss");
        EXPECT_EQ(battle_->board().getDataAt(sleeping->_row, sleeping->_col), sleeping);
    }

    Morgana* boss = awakeBoss();
    ASSERT_NE(boss, nullptr);
    const platform::RefPtr<Bubble> awake(boss);
    const int beaten = g_.gameData->getProgress();
    const platform::RefPtr<FireBullet> fire = fireBall();
    burn(*fire, {awake->_sons.front()});
    EXPECT_FALSE(fire->_isBombed) << "an awake boss does not stop the ball";
    EXPECT_NE(battle_->board().getDataAt(awake->_row, awake->_col), awake) << "the boss is burnt";
    EXPECT_EQ(g_.gameData->getProgress(), beaten + 1);
}

// An awake boss in the wand's selection moves one step along its own colour cycle, whatever colour the
// wand draws for the rest of the selection.
TEST_F(BattleRulesTest, TheWandMovesAnAwakeBossOneStepAlongItsColourCycle) {
    openReady(kBossStage);
    Morgana* boss = awakeBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->_colorCycle);
    const std::vector<int>& cycle = *boss->_colorCycle;
    ASSERT_GE(cycle.size(), 2u);
    for (int step = 0; step < static_cast<int>(cycle.size()) + 1; ++step) {
        const int before = boss->_colorPos;
        ASSERT_GE(before, 1);
        battle_->driver().triggerManager().get<MagicTrigger>().trigger(
            &battle_->board(), BubbleList{platform::RefPtr<Bubble>(boss)}, nullptr);
        const int expected = before % static_cast<int>(cycle.size()) + 1;
        EXPECT_EQ(boss->_colorPos, expected) << "step " << step;
        EXPECT_EQ(boss->_color, cycle[static_cast<std::size_t>(expected - 1)]) << "step " << step;
        EXPECT_EQ(battle_->board().getDataAt(boss->_row, boss->_col).get(), boss) << "the boss stays a boss";
    }
}

// The win draws the top-clear flash once, also after a teaching panel came and went with its own art of
// the same name: a point and a line at the middle cell of row 1, over the board, each gone when its
// movement ends.
TEST_F(BattleRulesTest, AWinDrawsTheTopClearFlashAtTheMiddleOfTheTopRow) {
    openReady(1);
    // Stage 1's teaching panel reads its own file of the same armature name and drops it when it leaves.
    platform::ArmatureDataManager& armatures = platform::ArmatureDataManager::instance();
    armatures.addArmatureFileInfo("CommonRes/Animation/Mode_Common_Animation.ExportJson");
    armatures.removeArmatureFileInfo("CommonRes/Animation/Mode_Common_Animation.ExportJson");
    BattleScene& scene = battle_->scene();
    const auto flashes = [&scene] {
        std::vector<platform::Armature*> found;
        for (const auto& child : scene._mapView->getChildren()) {
            auto* armature = dynamic_cast<platform::Armature*>(child.get());
            if (armature != nullptr && armature->getArmatureName() == BattleScene::kTopClearArmature) {
                found.push_back(armature);
            }
        }
        return found;
    };
    scene.setIsWin(true, true);
    const auto shown = flashes();
    ASSERT_EQ(shown.size(), 2u) << "the point and the line";
    std::vector<std::string> movements;
    const int middle = (battle_->board().getTotalCol() + 1) / 2;
    for (platform::Armature* flash : shown) {
        EXPECT_FALSE(flash->isEmpty()) << "drawn from the shipped armature";
        movements.push_back(flash->getAnimation()->getCurrentMovementID());
        EXPECT_EQ(flash->getPosition(), scene.getBubblePositionAt(1, middle));
        EXPECT_EQ(flash->getLocalZOrder(), BattleScene::kTopClearZ);
    }
    std::sort(movements.begin(), movements.end());
    EXPECT_EQ(movements,
              (std::vector<std::string>{"Mode_TopClear_Line_Animation", "Mode_TopClear_Point_Animation"}));
    scene.setIsWin(true, true);
    EXPECT_EQ(flashes().size(), 2u) << "once per battle";
    for (int f = 0; f < 600 && !flashes().empty(); ++f) {
        platform::Director::instance().stepFrame(1.0f / 60);
    }
    EXPECT_TRUE(flashes().empty()) << "each flash leaves when its movement ends";
}

// The special kinds count for their achievements in the battle's per-stage figures: each kind put into a
// shipped board's bottom row and eliminated or dropped through the turn driver, as a shot would, adds 1 to
// its own achievement and nothing to the others of 6 to 16.
TEST_F(BattleRulesTest, EachSpecialKindCountsOnceForItsAchievementInTheStageFigures) {
    struct Case {
        const char* kind;
        int bubbleId;
        int achievement;
        bool dropped;
    };
    const std::vector<Case> cases = {
        {"bomb eliminated", 115, 6, false},       {"colour change eliminated", 125, 7, false},
        {"black eliminated", 113, 8, false},      {"black dropped", 113, 8, true},
        {"black hole eliminated", 114, 9, false}, {"row clearer eliminated", 112, 10, false},
        {"infecting eliminated", 123, 11, false}, {"revolving dropped", 131, 13, true},
        {"three eyes dropped", 116, 14, true},    {"fog eliminated", 106, 16, false},
        {"fog dropped", 106, 16, true},           {"extra shots eliminated", 124, 12, false},
        {"bat eliminated", 118, 15, false},
    };
    for (const Case& c : cases) {
        openReady(1);
        MapData& board = battle_->board();
        const int row = board.checkTotalRow();
        int col = 1;
        while (col <= board._total_col && !board.getDataAt(row, col)) {
            ++col;
        }
        ASSERT_LE(col, board._total_col) << c.kind;
        if (platform::RefPtr<Bubble> old = board.getDataAt(row, col); old && old->_view) {
            old->_view->removeFromParent();
        }
        const platform::RefPtr<Bubble> special = battle_->driver().createBubbleAt(row, col, c.bubbleId);
        ASSERT_TRUE(special) << c.kind;
        OneStageAchieveData::init();
        const BubbleList list{special};
        if (c.dropped) {
            g_.eventCenter->dispatchEvent(
                platform::Value::record({{"name", std::string(g_name_event_controller_bubbleDrop)},
                                         {"dropList", RuleServices::listOf(list)}}));
        } else {
            g_.eventCenter->dispatchEvent(
                platform::Value::record({{"name", std::string(g_name_event_controller_bubbleEliminate)},
                                         {"eliminateList", RuleServices::listOf(list)}}));
        }
        g_.eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_controller_do_eliminate_and_drop)}}));
        for (int f = 0; f < 90; ++f) {
            frame(*battle_);
        }
        for (int id = 6; id <= 16; ++id) {
            EXPECT_EQ(OneStageAchieveData::counter(id), id == c.achievement ? 1 : 0)
                << c.kind << ": achievement " << id;
        }
        battle_.reset();
    }
}
