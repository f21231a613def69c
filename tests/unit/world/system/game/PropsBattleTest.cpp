// Props chosen before a battle on a shipped stage: the order their openings run in, the ten moves
// arriving over their time, the props given back when the battle is left before they acted, the fairy's
// first bee, and the leaf bumpers standing when play starts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "config/constName.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/judge/FairyLogic.h"
#include "world/system/game/rules/Battle.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// Opens battles on a shipped stage with chosen props, steps them frame by frame and checks when
// and how each prop takes effect. The fixture's listeners stamp events with a clock that only
// run() advances, so expected times are differences from the moment the launcher brings its first
// bullets. A test therefore opens a battle, runs it to the launcher, runs on for some seconds,
// then reads the recorded times, the figures or the stock. Several tests destroy the battle before
// their last checks, because leaving it is what restores the figures or returns the props.
constexpr float kDt = 1.0f / 60;

class PropsBattleTest : public ShippedBattleFixture {
  protected:
    // The base SetUp has to come first, since it creates the event centre that the listeners
    // register on. The fixed seed makes the random fill repeat from run to run.
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        platform::Random::shared().setSeed(7);
        g_.eventCenter->addEventListener(g_name_event_controller_bullet_init,
                                         [this](const platform::Value&) { launcherAt = now; });
        g_.eventCenter->addEventListener(g_name_event_data_moves, [this](const platform::Value& e) {
            // Counts only a rise of exactly one after the launcher is out: 20 to 21 is recorded,
            // while a shot's 20 to 19 or a jump of several moves is not.
            if (launcherAt && e.get("value").asInt() == e.get("old").asInt() + 1) {
                moreMoves.push_back(now - *launcherAt);
            }
        });
    }

    // Hides the base fixture's open(int), so a test without props passes an empty list. The props
    // go into the figures before Battle::open, which receives those figures.
    std::unique_ptr<Battle> open(int stage, std::vector<int> props) {
        GameData& figures = *g_.gameData;
        // Read before the move below, because a moved-from vector can no longer tell whether props
        // were chosen.
        figures.setIsUsedProp(!props.empty());
        figures.setPropList(std::move(props));
        const std::optional<mdata::c_stage> row = g_mdata_c_stage->getById(stage);
        std::string error;
        std::unique_ptr<Battle> battle = Battle::open(
            *row, {figures, g_.eventCenter, *g_.ruler, platform::Random::shared(), g_.sceneManager.get()},
            error);
        EXPECT_TRUE(battle) << error;
        return battle;
    }
    // Turns seconds into whole frames. The added 0.5 rounds to nearest, so a quotient such as
    // 89.999 gives 90 frames, not 89, and run(battle, kDt) gives exactly one. The clock moves
    // after both updates, so an event carries the time at which its frame began.
    void run(Battle& battle, float seconds) {
        for (int f = 0; f < static_cast<int>(seconds / kDt + 0.5f); ++f) {
            battle.update(kDt);
            platform::Director::instance().stepFrame(kDt);
            now += kDt;
        }
    }
    // Waits at most 600 frames (10 s). It returns at once if launcherAt is already set, so a test
    // that opens several battles must clear it between them. On return the clock stands one frame
    // past launcherAt.
    void runToLauncher(Battle& battle) {
        for (int f = 0; f < 600 && !launcherAt; ++f) {
            run(battle, kDt);
        }
        ASSERT_TRUE(launcherAt) << "the launcher never brought its first bullets";
    }
    // Returns a reference into the global stock, so spent() changes the real entry and the checks
    // see what the battle changed.
    PropInfo& stock(int propType) {
        for (PropInfo& info : GAME_DATA_INFO.propInfos_t.value) {
            if (info.propType == propType) {
                return info;
            }
        }
        return GAME_DATA_INFO.propInfos_t.value.front();
    }
    // The stock as the start panel leaves it: one owned prop of each spent.
    void spent(std::initializer_list<int> props) {
        for (const int id : props) {
            stock(id).propSum = 1;
            stock(id).useCount = 1;
        }
    }

    // Runs on across all battles of one test and is not set back, so only differences between
    // times mean anything.
    float now = 0;
    std::optional<float> launcherAt;
    std::vector<float> moreMoves;
};

}  // namespace

TEST_F(PropsBattleTest, TenMoreMovesArriveOneByOneOverTheirTimeAfterTheLongLinesIntroduction) {
    struct Case {
        const char* name;
        std::vector<int> props;
        float firstArrival;
    };
    // The first ball leaves when the ten moves' turn comes and arrives 1.5 s later; the long line's
    // introduction (1.6 s) plays before it.
    const std::vector<Case> cases{{"ten more moves alone", {149}, 1.5f},
                                  {"with the long line, chosen after it", {149, 161}, 1.6f + 1.5f}};
    for (const Case& c : cases) {
        // Without clearing both, the second case would stop waiting at once and add its arrivals
        // to the first case's ten.
        launcherAt.reset();
        moreMoves.clear();
        std::unique_ptr<Battle> battle = open(1, c.props);
        runToLauncher(*battle);
        const int movesAtStart = g_.gameData->getMoves();
        // Long enough for the slower case: its last ball arrives at 3.1 + 2.7 = 5.8 s.
        run(*battle, 8);
        ASSERT_EQ(moreMoves.size(), 10u) << c.name;
        // Ball i + 1 is due 0.3 s times i after the first, so the tenth, alone, arrives at 1.5 +
        // 2.7 = 4.2 s. The tolerance is two and a half frames, about 0.04 s.
        for (std::size_t i = 0; i < moreMoves.size(); ++i) {
            EXPECT_NEAR(moreMoves[i], c.firstArrival + 0.3f * static_cast<float>(i), 2.5f * kDt)
                << c.name << ": ball " << i + 1;
        }
        EXPECT_NEAR(moreMoves.back() - moreMoves.front(), 2.7f, 2.5f * kDt) << c.name;
        // The recorded list holds single steps only; the total also catches moves added or taken
        // in any other way.
        EXPECT_EQ(g_.gameData->getMoves(), movesAtStart + 10) << c.name;
        battle.reset();
    }
}

// A guide hands over its ten shots while the last opening of the sequence (the long line's introduction)
// still plays: they wait for its end as a chosen prop would, rather than flying at once over it.
TEST_F(PropsBattleTest, AGuidesTenShotsWaitForTheOpeningThatIsPlaying) {
    std::unique_ptr<Battle> battle = open(1, {161});
    runToLauncher(*battle);
    // Puts the event inside the 1.6 s introduction. Balls flying at once would first arrive near
    // 0.2 + 1.5 = 1.7 s instead of the 3.1 s expected below.
    run(*battle, 0.2f);
    g_.eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_bulletController_changeCurrentBullet)},
                                 {"id", 149},
                                 {"isFirst", true},
                                 {"isPropTech", true}}));
    run(*battle, 8);
    ASSERT_EQ(moreMoves.size(), 10u);
    EXPECT_NEAR(moreMoves.front(), 1.6f + 1.5f, 2.5f * kDt)
        << "the first ball leaves when the line's intro ends";
    battle.reset();
}

TEST_F(PropsBattleTest, TheLongLineAndTheMultiplierAreInForceFromTheFirstShot) {
    std::unique_ptr<Battle> battle = open(1, {161, 164});
    runToLauncher(*battle);
    EXPECT_EQ(g_.gameData->getLastingProp(161), 1);
    EXPECT_EQ(g_.gameData->getLastingProp(164), 1);
    EXPECT_DOUBLE_EQ(g_.gameData->_timesForScore, 1.25);
    EXPECT_TRUE(g_.gameData->getPropList().empty()) << "the launcher took the chosen props";
    // The battle must be gone before the next two checks, as its destruction resets the multiplier
    // and clears the lasting prop.
    battle.reset();
    EXPECT_DOUBLE_EQ(g_.gameData->_timesForScore, 1.0) << "the battle's end sets the multiplier back";
    EXPECT_EQ(g_.gameData->getLastingProp(161), std::nullopt);
}

// The multiplier's opening holds the shooting while its animations play and gives it back at their end (a
// battle standing alone has no HUD, so no buttons are asked); without the prop nothing holds it.
TEST_F(PropsBattleTest, TheMultipliersOpeningHoldsTheShootingWhileItPlays) {
    struct Case {
        std::vector<int> props;
        bool held;
    };
    for (const Case& c : {Case{{164}, true}, Case{{}, false}}) {
        std::unique_ptr<Battle> battle = open(1, c.props);
        launcherAt.reset();
        runToLauncher(*battle);
        std::optional<float> heldFrom;
        std::optional<float> heldTo;
        // Watches up to 180 frames (3 s) and stops early once the shooting is given back. Without
        // the prop the loop runs its full length and neither time is set.
        for (int f = 0; f < 180 && !heldTo; ++f) {
            run(*battle, kDt);
            // Finds two edges: the first frame with shooting off, then the first with it on again.
            // The second branch needs heldFrom, so shooting that is enabled from the start is not
            // taken for a release.
            if (!battle->launcher()._enableShoot && !heldFrom) {
                heldFrom = now;
            } else if (battle->launcher()._enableShoot && heldFrom) {
                heldTo = now;
            }
        }
        EXPECT_EQ(heldFrom.has_value(), c.held) << c.props.size() << " props";
        if (c.held) {
            ASSERT_TRUE(heldFrom && heldTo) << "the opening never gave the shooting back";
            EXPECT_LT(*heldFrom - *launcherAt, 0.1f) << "held as the opening starts";
            EXPECT_GT(*heldTo - *heldFrom, 0.2f) << "held while the animations play";
        }
        EXPECT_TRUE(battle->canFire());
        battle.reset();
    }
}

TEST_F(PropsBattleTest, APropLeftBeforeItActedGoesBackToTheStockAndOneThatActedDoesNot) {
    struct Case {
        const char* name;
        float secondsAfterLauncher;  // none: left before the launcher came out
        bool tenMovesBack;
        bool fairyBack;
    };
    // At 1 s the ten moves have begun, though their first ball lands only at 1.5 s, so that prop
    // counts as used while the fairy is still waiting.
    const std::vector<Case> cases{
        {"left during the opening scroll", -1, true, true},
        {"left while the ten balls fly", 1.0f, false, true},
        {"left once the fairy has come", 8.0f, false, false},
    };
    for (const Case& c : cases) {
        initGameDataInfo();
        launcherAt.reset();
        spent({149, 150});
        std::unique_ptr<Battle> battle = open(1, {149, 150});
        if (c.secondsAfterLauncher >= 0) {
            runToLauncher(*battle);
            run(*battle, c.secondsAfterLauncher);
        }
        battle.reset();
        // spent() left one owned and one used. A returned prop reads 2 and 0, a consumed one stays
        // at 1 and 1.
        EXPECT_EQ(stock(149).propSum, c.tenMovesBack ? 2 : 1) << c.name;
        EXPECT_EQ(stock(149).useCount, c.tenMovesBack ? 0 : 1) << c.name;
        EXPECT_EQ(stock(150).propSum, c.fairyBack ? 2 : 1) << c.name;
        EXPECT_EQ(stock(150).useCount, c.fairyBack ? 0 : 1) << c.name;
    }
}

TEST_F(PropsBattleTest, TheFairysFirstBeeTurnsABubbleIntoAHelpfulOne) {
    // Rows and columns count from 1 up to and including the totals; cells without data are
    // skipped.
    const auto helpful = [](const MapData& board) {
        int n = 0;
        for (int r = 1; r <= board._total_row; ++r) {
            for (int c = 1; c <= board._total_col; ++c) {
                if (const auto b = board.getDataAt(r, c);
                    b && (b->_id == 112 || b->_id == 115 || b->_id == 124)) {
                    ++n;
                }
            }
        }
        return n;
    };
    std::unique_ptr<Battle> battle = open(1, {150});
    const int before = helpful(battle->board());
    runToLauncher(*battle);
    EXPECT_EQ(battle->driver().fairyLogic().beesFlying(), 1);
    // Stops about 0.3 s short of the change. The next 1.2 s bring the total to 3.2 s, past it, and
    // by then the bee must be gone.
    run(*battle, 2.0f);
    EXPECT_EQ(helpful(battle->board()), before) << "the change comes 2.3 s after the bee";
    run(*battle, 1.2f);
    EXPECT_EQ(battle->driver().fairyLogic().beesFlying(), 0);
    EXPECT_EQ(helpful(battle->board()), before + 1);
    EXPECT_TRUE(battle->driver().fairyLogic()._isopen);
}

TEST_F(PropsBattleTest, TwoLeavesStandAbovePotsOncePlayStarts) {
    std::unique_ptr<Battle> battle = open(1, {});
    EXPECT_TRUE(battle->leaves().leaves().empty()) << "no leaf before the opening scroll is done";
    runToLauncher(*battle);
    run(*battle, 2.5f);
    ASSERT_EQ(battle->leaves().leaves().size(), 2u);
    for (const auto& leaf : battle->leaves().leaves()) {
        EXPECT_FALSE(leaf->_onInit) << "landed";
        // Stops the test here if the body is missing, since the checks below dereference it.
        ASSERT_TRUE(leaf->_body);
        EXPECT_EQ(leaf->_body->getWorld(), &battle->world());
        EXPECT_TRUE(leaf->_body->isEnabled());
    }
    battle.reset();
}

TEST_F(PropsBattleTest, ARewardedRestartsFreePropFliesToTheLauncherBeforeTheOtherOpenings) {
    // Pairs of seconds after the launcher and prop id. Declared before the battle, so it outlives
    // it and the listener's reference holds while the battle is destroyed.
    std::vector<std::pair<float, std::int64_t>> handedOver;
    g_.eventCenter->addEventListener(
        g_name_event_bulletController_changeCurrentBullet, [&](const platform::Value& e) {
            EXPECT_TRUE(e.get("isPropTech").asBool());
            handedOver.emplace_back(now - launcherAt.value_or(now), e.get("id").asInt());
        });
    spent({149});
    GameData& figures = *g_.gameData;
    figures.setFree(true);
    figures.addFreeProp(146, 1);
    std::unique_ptr<Battle> battle = open(1, {149});
    runToLauncher(*battle);
    run(*battle, 6);
    // Only the reward goes through this event; the ten moves chosen from the stock do not.
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0].second, 146);
    EXPECT_NEAR(handedOver[0].first, 1.1f, 2.5f * kDt) << "shown 0.6 s, then 0.5 s to the launcher";
    // The reward ball loaded on the launcher is a shot of its own (one move), then the ten moves.
    ASSERT_EQ(moreMoves.size(), 11u);
    EXPECT_NEAR(moreMoves[0], 1.1f, 2.5f * kDt) << "the reward ball's own shot";
    // The ten moves' own 1.5 s starts when the reward lands, so their first ball is due at 2.6 s.
    EXPECT_NEAR(moreMoves[1], 1.1f + 1.5f, 2.5f * kDt) << "the ten moves wait for the reward";
    battle.reset();

    // A free play left before its props acted: they were no stock props, nothing comes back.
    figures.setFree(true);
    figures.addFreeProp(149, 1);
    battle = open(1, {149});
    battle.reset();
    // A stock prop left this early would read 0 used and 2 owned; the free one leaves the counts
    // set by spent().
    EXPECT_EQ(stock(149).useCount, 1);
    EXPECT_EQ(stock(149).propSum, 1);
}
