// The scenes of the release, save and defeat stage types on shipped stages, headless: the defeat chain
// wakes its bosses from the bottom up, the save scene links and counts its animals, and the release wheel
// turns where a shot pushes it, settles, pushes bubbles out of the playfield and replays identically.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "platform/base/Random.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/Director.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/bubble/Ghost.h"
#include "world/system/game/bubble/Gift.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/judge/JudgeManager.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/DefeatModeScene.h"
#include "world/system/game/scene/ReleaseModeScene.h"
#include "world/system/game/scene/SaveModeScene.h"

namespace {

constexpr float kDt = 1.0f / 60;

class ModeScenesTest : public ShippedBattleFixture {
  protected:
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        platform::Random::shared().setSeed(3);
    }

    static std::vector<platform::RefPtr<Bubble>> bubblesOf(const MapData& board, int type) {
        std::vector<platform::RefPtr<Bubble>> found;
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
};

// ---- Defeat ----

// The sleeping bosses wake one at a time from the last found on the board (the lowest) to the first, the
// first 1.5 s after the launcher's start and each next one 1.5 s after the last was beaten; each beaten
// boss adds 1 to the progress and an air bubble falls from its cell; none wakes after the last.
TEST_F(ModeScenesTest, DefeatWakesItsBossesBottomUpOneAtATime) {
    std::unique_ptr<Battle> battle = open(75);
    ASSERT_TRUE(battle);
    auto* scene = dynamic_cast<DefeatModeScene*>(&battle->scene());
    ASSERT_NE(scene, nullptr);
    const MapData& board = battle->board();
    std::vector<MapPos> expected;
    for (const auto& bubble : bubblesOf(board, BubbleType::Morgana)) {
        ASSERT_EQ(bubble->_id, BubbleId::SleepingMorgana);
        EXPECT_EQ(bubble->_clear, 0) << "asleep, out of the blasts' reach";
        ASSERT_EQ(bubble->_sons.size(), 6u);
        for (const auto& son : bubble->_sons) {
            ASSERT_TRUE(son);
            EXPECT_EQ(son->_father.get(), bubble.get());
            EXPECT_EQ(son->_clear, 0);
        }
        expected.insert(expected.begin(), MapPos{bubble->_row, bubble->_col});
    }
    ASSERT_GE(expected.size(), 3u);

    int started = -1;
    g_.eventCenter->addEventListener(g_name_event_ui_startUIFinish,
                                     [&](const platform::Value&) { started = 0; });
    int frames = 0;
    for (; frames < 600 && scene->wokenOrder.empty(); ++frames) {
        if (started >= 0) {
            ++started;
        }
        frame(*battle);
    }
    ASSERT_GE(started, 0) << "the launcher started";
    EXPECT_NEAR(started, 90, 2) << "the first boss wakes 1.5 s after the launcher's start";

    for (std::size_t beaten = 0; beaten < expected.size(); ++beaten) {
        ASSERT_EQ(scene->wokenOrder.size(), beaten + 1);
        Morgana* boss = scene->_currentMorgana.get();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ((MapPos{boss->_row, boss->_col}), expected[beaten]);
        EXPECT_FALSE(boss->_issleep);
        EXPECT_GE(boss->_color, 1);
        EXPECT_LE(boss->_color, 5);
        EXPECT_NE(boss->_clear, 0) << "awake, blasts reach it";
        for (const auto& son : boss->_sons) {
            EXPECT_EQ(son->_clear, boss->_clear);
        }
        const int progress = g_.gameData->getProgress();
        const MapPos cell{boss->_row, boss->_col};
        boss->eliminate();
        EXPECT_EQ(g_.gameData->getProgress(), progress + 1);
        const platform::RefPtr<Bubble> air = board.getDataAt(cell.row, cell.col);
        ASSERT_TRUE(air);
        EXPECT_EQ(air->_type, BubbleType::AirBubble);
        EXPECT_EQ(air->_state, Bubble::State::fall);
        g_.eventCenter->dispatchEvent(
            platform::Value::record({{"name", g_name_event_controller_createNextMorgana},
                                     {"startpos", platform::Value::record({{"x", 540}, {"y", 900}})}}));
        EXPECT_EQ(g_.gameData->getProgress(), progress + 1) << "a boss is beaten once";

        for (int f = 0; f < 85; ++f) {
            frame(*battle);
        }
        for (const auto& sleeping : bubblesOf(board, BubbleType::Morgana)) {
            EXPECT_TRUE(static_cast<Morgana&>(*sleeping)._issleep) << "no boss is awake between two";
        }
        for (int f = 0; f < 30; ++f) {
            frame(*battle);
        }
    }
    EXPECT_EQ(scene->wokenOrder, expected);
    EXPECT_EQ(g_.gameData->getProgress(), static_cast<int>(expected.size()));
    EXPECT_TRUE(battle->driver().judgeManager().isWin());
}

// ---- Save ----

// A frog is linked to the two cells below it and an owl to its six neighbours, in direction order; every
// animal that falls, whatever its size, saves one, and the judge wins once the stage's goal is reached.
TEST_F(ModeScenesTest, SaveModeLinksItsAnimalsAndCountsEachOnce) {
    std::unique_ptr<Battle> battle = open(32);
    ASSERT_TRUE(battle);
    ASSERT_NE(dynamic_cast<SaveModeScene*>(&battle->scene()), nullptr);
    const MapData& board = battle->board();
    const auto frogs = bubblesOf(board, BubbleType::Frog);
    const auto owls = bubblesOf(board, BubbleType::Owl);
    ASSERT_FALSE(frogs.empty());
    ASSERT_FALSE(owls.empty());
    for (const auto& frog : frogs) {
        const int left = frog->_row % 2 == 1 ? frog->_col - 1 : frog->_col;
        ASSERT_EQ(frog->_sons.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(frog->_sons[i].get(), board.getDataAt(frog->_row + 1, left + i).get());
            EXPECT_EQ(frog->_sons[i]->_father.get(), frog.get());
        }
    }
    for (const auto& owl : owls) {
        ASSERT_EQ(owl->_sons.size(), 6u);
        const int flag = HexagonMapHelper::lineFlagOf(owl->_row, MapData::getRootLineFlag());
        for (int direction = HexagonMapHelper::TOP_LEFT; direction <= HexagonMapHelper::LEFT; ++direction) {
            const MapPos step = *HexagonMapHelper::getRelativeCoordinate(direction, flag);
            EXPECT_EQ(owl->_sons[static_cast<std::size_t>(direction)].get(),
                      board.getDataAt(owl->_row + step.row, owl->_col + step.col).get());
            EXPECT_EQ(owl->_sons[static_cast<std::size_t>(direction)]->_father.get(), owl.get());
        }
    }
    std::vector<platform::RefPtr<Bubble>> animals = bubblesOf(board, BubbleType::Mouse);
    animals.insert(animals.end(), frogs.begin(), frogs.end());
    animals.insert(animals.end(), owls.begin(), owls.end());
    const int goal = g_.gameData->getTarget();
    ASSERT_EQ(static_cast<int>(animals.size()), goal);
    EXPECT_EQ(g_.gameData->getProgress(), 0);
    EXPECT_FALSE(battle->driver().judgeManager().isWin());
    for (std::size_t i = 0; i < animals.size(); ++i) {
        animals[i]->drop();
        EXPECT_EQ(g_.gameData->getProgress(), static_cast<int>(i) + 1) << animals[i]->className();
        EXPECT_EQ(battle->driver().judgeManager().isWin(), static_cast<int>(i) + 1 >= goal);
    }
}

// ---- Release ----

// A landing shot pushes the box at the touched bubble: an upward shot on the left half turns the board
// clockwise, on the right half anticlockwise, a shot along the offset from the centre does not turn it,
// and a black hole takes the shot without a push. The turn starts at the angular impulse over the box's
// moment and dies away; below 0.01 rad/s the board is still again.
TEST_F(ModeScenesTest, AShotPushesTheReleaseWheelWhichThenSettles) {
    constexpr double kUp = std::numbers::pi / 2;
    struct Case {
        const char* name;
        int row, col, id;
        double radian;
        int turn;  // +1 clockwise, -1 anticlockwise, 0 none
        bool pushed;
    };
    const Case cases[] = {
        {"up on the left half", 9, 6, 101, kUp, +1, true},
        {"up on the right half", 9, 12, 101, kUp, -1, true},
        {"up straight below the centre", 11, 9, 101, kUp, 0, true},
        {"a black hole", 9, 6, 114, kUp, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Random::shared().setSeed(3);
        std::unique_ptr<Battle> battle = open(5);
        ASSERT_TRUE(battle);
        auto* scene = dynamic_cast<ReleaseModeScene*>(&battle->scene());
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->wheelBody(), nullptr);
        waitToFire(*battle);
        const platform::RefPtr<Bubble> touched = battle->driver().createBubbleAt(c.row, c.col, c.id);
        ASSERT_TRUE(touched);
        const platform::RefPtr<Bullet> bullet = battle->launcher()._currentBullet;
        ASSERT_TRUE(bullet);
        bullet->setSpeed(2600);
        bullet->_currentRadian = c.radian;
        scene->bulletHitBubble(*bullet, *touched);
        EXPECT_EQ(scene->pushes, c.pushed ? 1 : 0);
        EXPECT_EQ(scene->boardMoving(), c.pushed);
        frame(*battle);
        const float speed = scene->wheelSpeed();
        if (c.turn == 0) {
            EXPECT_NEAR(speed, 0, 1e-4);
            continue;
        }
        // The pinned box turns by r × J over its moment, m (w² + h²) / 12.
        const double offset = 95.0 * (c.col - 9);
        const double impulse = ReleaseModeScene::impulseScale * 2600.0;
        const platform::Size box = ReleaseModeScene::kBoxSize;
        const double moment =
            ReleaseModeScene::kBoxMass * (box.width * box.width + box.height * box.height) / 12;
        EXPECT_NEAR(speed, offset * impulse / moment, 0.05 * std::abs(offset * impulse / moment));
        EXPECT_EQ(speed < 0 ? +1 : -1, c.turn) << "a negative spin turns clockwise";
        EXPECT_FALSE(battle->isSettled()) << "the board still turns";
        int frames = 0;
        for (; frames < 600 && scene->boardMoving(); ++frames) {
            frame(*battle);
        }
        EXPECT_FALSE(scene->boardMoving());
        EXPECT_LT(std::abs(scene->wheelSpeed()), ReleaseModeScene::kSettledSpeed);
        // The speed dies away by the damping of 1 per second: from v to 0.01 takes ln(v / 0.01) seconds.
        EXPECT_NEAR(frames * kDt, std::log(std::abs(speed) / ReleaseModeScene::kSettledSpeed), 0.1);
        const float rotation = scene->getMapViewRotation();
        EXPECT_EQ(rotation > 0 ? +1 : -1, c.turn);
        for (int f = 0; f < 30; ++f) {
            frame(*battle);
        }
        EXPECT_NEAR(scene->getMapViewRotation(), rotation, 0.4f) << "it has all but stopped";
    }
}

// Every frame, each bubble carried past a bound (50, 1030, 730, 1720 on the board layer) leaves the board,
// while the ghost in the centre stays upright and on the board; a layout's bubble below the bottom bound
// leaves in the first frame, before any shot.
TEST_F(ModeScenesTest, BubblesTheWheelCarriesOutOfThePlayfieldLeave) {
    {
        std::unique_ptr<Battle> battle = open(70);
        ASSERT_TRUE(battle);
        ASSERT_TRUE(battle->board().getDataAt(17, 8));
        frame(*battle);
        EXPECT_FALSE(battle->board().getDataAt(17, 8)) << "658 px below the centre: beyond the bottom bound";
    }
    std::unique_ptr<Battle> battle = open(5);
    ASSERT_TRUE(battle);
    auto* scene = dynamic_cast<ReleaseModeScene*>(&battle->scene());
    ASSERT_NE(scene, nullptr);
    waitToFire(*battle);
    MapData& board = battle->board();
    // A bubble at the bottom of the box, 6 rows below the centre (494 px): inside until the box turns by
    // 90 degrees, which carries it 494 px to the left, past the left bound (490 px from the centre).
    const platform::RefPtr<Bubble> low = battle->driver().createBubbleAt(15, 9, 101);
    ASSERT_TRUE(low);
    const platform::RefPtr<Bubble> ghost = board.getDataAt(9, 9);
    ASSERT_TRUE(ghost);
    ASSERT_EQ(ghost->_type, 18);
    frame(*battle);
    EXPECT_EQ(board.getDataAt(15, 9).get(), low.get()) << "within the bounds";

    scene->wheelBody()->setRotation(90);
    std::vector<std::pair<platform::RefPtr<Bubble>, bool>> outside;
    for (int row = 1; row <= board._total_row; ++row) {
        for (int col = 1; col <= board._total_col; ++col) {
            if (platform::RefPtr<Bubble> bubble = board.getDataAt(row, col); bubble && bubble != ghost) {
                const platform::Vec2 at = scene->_mapView->convertToNodeSpace(
                    bubble->_view->getParent()->convertToWorldSpace(bubble->_view->getPosition()));
                outside.emplace_back(bubble, at.x < 50 || at.x > 1030 || at.y < 730 || at.y > 1720);
            }
        }
    }
    frame(*battle);
    EXPECT_TRUE(std::any_of(outside.begin(), outside.end(), [](const auto& b) { return b.second; }));
    for (const auto& [bubble, out] : outside) {
        if (out) {
            EXPECT_NE(board.getDataAt(bubble->_row, bubble->_col).get(), bubble.get())
                << "(" << bubble->_row << ", " << bubble->_col << ") was carried out";
        }
    }
    EXPECT_NE(board.getDataAt(15, 9).get(), low.get());
    EXPECT_EQ(board.getDataAt(9, 9).get(), ghost.get());
    EXPECT_NEAR(ghost->_view->getRotation(), -scene->getMapViewRotation(), 1e-3) << "the ghost stays upright";
}

// A gift chest that the turning wheel carries out of the playfield opens and pays its prop (one given prop
// of its id) as it leaves, as an eliminated chest does, once.
TEST_F(ModeScenesTest, AGiftChestTheWheelCarriesOutOpensAndPaysItsProp) {
    std::unique_ptr<Battle> battle = open(5);
    ASSERT_TRUE(battle);
    auto* scene = dynamic_cast<ReleaseModeScene*>(&battle->scene());
    ASSERT_NE(scene, nullptr);
    waitToFire(*battle);
    MapData& board = battle->board();
    constexpr int kPrize = 146;
    std::vector<PropInfo>& stock = GAME_DATA_INFO.propInfos_t.value;
    const auto record = std::find_if(stock.begin(), stock.end(),
                                     [](const PropInfo& info) { return info.propType == kPrize; });
    ASSERT_NE(record, stock.end());
    const std::int64_t given = record->localGivNum;
    // Six rows below the centre: out past the left bound once the box has turned by 90 degrees.
    const platform::RefPtr<Bubble> chest = battle->driver().createBubbleAt(15, 9, 159);
    ASSERT_TRUE(chest);
    ASSERT_EQ(chest->_type, BubbleType::Gift);
    auto* gift = dynamic_cast<Gift*>(chest.get());
    ASSERT_NE(gift, nullptr);
    gift->_giftid = kPrize;
    frame(*battle);
    ASSERT_EQ(board.getDataAt(15, 9).get(), chest.get()) << "within the bounds";
    EXPECT_EQ(record->localGivNum, given);

    scene->wheelBody()->setRotation(90);
    frame(*battle);
    EXPECT_NE(board.getDataAt(15, 9).get(), chest.get()) << "carried out";
    EXPECT_EQ(record->localGivNum, given + 1) << "the chest paid its prop";
    frame(*battle);
    EXPECT_EQ(record->localGivNum, given + 1) << "once";
}

// While the board turns, the ghost, bats, revolvers and fire dragons stay upright; other bubbles turn with
// the board.
TEST_F(ModeScenesTest, TheGhostAndTheFlyingKindsStayUprightOnTheTurningBoard) {
    std::unique_ptr<Battle> battle = open(5);
    ASSERT_TRUE(battle);
    auto* scene = dynamic_cast<ReleaseModeScene*>(&battle->scene());
    ASSERT_NE(scene, nullptr);
    waitToFire(*battle);
    struct Case {
        const char* name;
        int row, col, id;
        bool upright;
    };
    const Case cases[] = {
        {"bat", 9, 7, 118, true},
        {"revolver", 9, 11, 131, true},
        {"fire dragon", 7, 8, 162, true},
        {"plain bubble", 11, 8, 101, false},
        {"black stone", 11, 10, 113, false},
    };
    std::vector<platform::RefPtr<Bubble>> placed;
    for (const Case& c : cases) {
        placed.push_back(battle->driver().createBubbleAt(c.row, c.col, c.id));
        ASSERT_TRUE(placed.back()) << c.name;
    }
    scene->wheelBody()->setRotation(30);
    frame(*battle);
    const float turned = scene->getMapViewRotation();
    ASSERT_NEAR(turned, 30, 1);
    EXPECT_NEAR(battle->board().getDataAt(9, 9)->_view->getRotation(), -turned, 1e-3) << "the ghost";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(battle->board().getDataAt(cases[i].row, cases[i].col).get(), placed[i].get())
            << cases[i].name;
        EXPECT_NEAR(placed[i]->_view->getRotation(), cases[i].upright ? -turned : 0.0f, 1e-3)
            << cases[i].name;
    }
}

// The win: the ghost's last-hit mark and fly-off run beside the falls, and the success follows whichever
// ends last, once; with a ball still falling long after the fly-off, the success waits for it.
TEST_F(ModeScenesTest, TheReleaseWinWaitsForTheFlyOffAndTheFalls) {
    for (const bool longFall : {false, true}) {
        SCOPED_TRACE(longFall ? "a ball falls long" : "nothing falls");
        platform::Random::shared().setSeed(3);
        std::unique_ptr<Battle> battle = open(5);
        ASSERT_TRUE(battle);
        auto* scene = dynamic_cast<ReleaseModeScene*>(&battle->scene());
        ASSERT_NE(scene, nullptr);
        waitToFire(*battle);
        const platform::RefPtr<Bubble> ghost = battle->board().getDataAt(9, 9);
        ASSERT_TRUE(ghost);
        if (longFall) {
            const platform::RefPtr<Bubble> ball = battle->driver().createBubbleAt(5, 9, 101);
            battle->board().setDataAt(5, 9, nullptr);
            ball->drop();
            // High up, in the middle: it lands in a pot well after the fly-off.
            ball->_physicsBody->setPosition({540, 1840});
            ball->_physicsBody->setVelocity({0, 0});
        }
        scene->setIsWin(true, false);
        EXPECT_FALSE(battle->board().getDataAt(9, 9)) << "the centre is emptied at once";
        std::vector<std::pair<std::string, int>> steps;
        for (int f = 0; f < 900 && std::find(scene->state().outcomeTimeline.begin(),
                                             scene->state().outcomeTimeline.end(),
                                             "result won") == scene->state().outcomeTimeline.end();
             ++f) {
            const std::size_t known = scene->state().outcomeTimeline.size();
            frame(*battle);
            for (std::size_t i = known; i < scene->state().outcomeTimeline.size(); ++i) {
                steps.emplace_back(scene->state().outcomeTimeline[i], f);
            }
        }
        const auto at = [&](const std::string& step) {
            int found = -1;
            for (const auto& [name, f] : steps) {
                if (name == step) {
                    EXPECT_EQ(found, -1) << step << " happens once";
                    found = f;
                }
            }
            EXPECT_GE(found, 0) << step;
            return found;
        };
        const int flown = at("ghost flown");
        const int volley = at("volley");
        const int success = at("success");
        at("result won");
        EXPECT_EQ(success, std::max(flown, volley + 1));
        EXPECT_EQ(longFall, flown < volley) << "the case puts the two ends in its order";
        EXPECT_FALSE(ghost->_view->isVisible());
    }
}

// One seed and one list of aims replay the same release battle: the same landings, board and turning.
TEST_F(ModeScenesTest, AReleaseBattleReplaysIdentically) {
    const auto play = [&] {
        platform::Random::shared().setSeed(17);
        std::unique_ptr<Battle> battle = open(13);
        std::vector<std::string> record;
        if (!battle) {
            return record;
        }
        auto* scene = dynamic_cast<ReleaseModeScene*>(&battle->scene());
        for (const double degrees : {80.0, 100.0, 60.0, 120.0, 95.0, 70.0}) {
            for (int f = 0; f < 600 && !battle->canFire() && !battle->isWon() && !battle->isLost(); ++f) {
                frame(*battle);
            }
            if (!battle->fire(degrees * std::numbers::pi / 180)) {
                break;
            }
            for (int f = 0; f < 1800 && (f < 2 || !battle->isSettled()); ++f) {
                frame(*battle);
            }
            std::string line = std::to_string(scene->getMapViewRotation()) + ":";
            const MapData& board = battle->board();
            for (int row = 1; row <= board._total_row; ++row) {
                for (int col = 1; col <= board._total_col; ++col) {
                    if (const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col)) {
                        // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary
                        // string.
                        line += ' ';
                        line += std::to_string(row) + "," + std::to_string(col) + "=" +
                                std::to_string(bubble->_id);
                    }
                }
            }
            record.push_back(line);
        }
        record.push_back("score " + std::to_string(g_.gameData->getScore()) + " pushes " +
                         std::to_string(scene->pushes));
        return record;
    };
    const std::vector<std::string> first = play();
    ASSERT_GE(first.size(), 4u);
    EXPECT_NE(first.front().substr(0, first.front().find(':')), "0.000000") << "the board turned";
    EXPECT_EQ(play(), first);
}

// A battle left while a timed sequence of its scene runs (a boss's passage, the ghost's fly-off) stops it:
// the scene's later steps find the battle gone and change nothing.
TEST_F(ModeScenesTest, ABattleLeftDuringAModeSequenceStopsIt) {
    for (const int stage : {15, 5}) {
        SCOPED_TRACE(stage);
        std::unique_ptr<Battle> battle = open(stage);
        ASSERT_TRUE(battle);
        BattleScene* scene = &battle->scene();
        for (int f = 0; f < 600 && !battle->canFire(); ++f) {
            frame(*battle);
        }
        std::vector<platform::WeakRef<Morgana>> bosses;
        for (const auto& boss : bubblesOf(battle->board(), BubbleType::Morgana)) {
            bosses.emplace_back(static_cast<Morgana*>(boss.get()));
        }
        if (auto* release = dynamic_cast<ReleaseModeScene*>(scene)) {
            release->setIsWin(true, false);
        } else {
            ASSERT_TRUE(static_cast<DefeatModeScene*>(scene)->wokenOrder.empty()) << "the passage still runs";
        }
        const std::size_t steps = scene->state().outcomeTimeline.size();
        const platform::RefPtr<BattleScene> kept(scene);
        battle.reset();
        for (int f = 0; f < 240; ++f) {
            platform::Director::instance().stepFrame(kDt);
        }
        for (const auto& boss : bosses) {
            if (const Morgana* left = boss.get()) {
                EXPECT_TRUE(left->_issleep);
            }
        }
        if (auto* defeat = dynamic_cast<DefeatModeScene*>(kept.get())) {
            EXPECT_TRUE(defeat->wokenOrder.empty());
        }
        EXPECT_EQ(kept->state().outcomeTimeline.size(), steps)
            << "no step of the outcome after the battle left";
    }
}

}  // namespace
