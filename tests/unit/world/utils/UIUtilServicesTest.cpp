/*
 * Checks the screen-wide services behind uiUtil(): loading overlay, curtain, server choice,
 * statistics and window tests. Many of them act on globals such as g_connetNet_sendStatus,
 * g_SerPort and g_gi, so the tests read results there or count tagged children of the running
 * scene. Callbacks append to local lists, which show both whether and in what order they ran. The
 * fixture puts back the server groups and drops the network and timer after each test, since those
 * would otherwise carry over into the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framwork/utils/timer.h"
#include "platform/base/Random.h"
#include "tests/unit/world/utils/ScreenServicesFixture.h"
#include "world/network/network.h"
#include "world/system/alertPrompt/transitingUI.h"
#include "world/utils/UIUtil.h"

namespace {

class UIUtilServicesTest : public ScreenServicesFixture {
  protected:
    void TearDown() override {
        g_SerPort = savedGroups_;
        // The network was built with a reference to the timer, so it has to go first.
        g_gi->network.reset();
        g_gi->timer.reset();
        ScreenServicesFixture::TearDown();
    }
    void installNetwork() {
        // The timer must exist before the network, whose constructor is handed *g_gi->timer.
        g_gi->timer = std::make_unique<timer>();
        g_gi->network =
            std::make_unique<network>(*g_gi->timer, NetworkServices{g_gi->eventCenter, &g_gi->protocol, {}});
    }

  private:
    // Copied when the fixture object is built, before the test body can replace the groups.
    std::vector<ServerGroup> savedGroups_ = g_SerPort;
};

TEST_F(UIUtilServicesTest, OneRemoveAlwaysFreesTheScreenAndClearsTheFlag) {
    uiUtil().addLoadingUI(g_LoadingOutTime);
    // A second add while one overlay is up does not stack another, so the adds are not counted and
    // a single remove ends them both.
    uiUtil().addLoadingUI(0);
    EXPECT_TRUE(g_connetNet_sendStatus);
    EXPECT_EQ(countTagged(g_UI_tag_Loading_Top_UI), 1);
    platform::Node* shown = scene()->getChildByTag(g_UI_tag_Loading_Top_UI);
    EXPECT_EQ(shown->getLocalZOrder(), g_gameUILayer.g_UI_tag_Loading);
    uiUtil().removeLoadingUI();
    EXPECT_FALSE(g_connetNet_sendStatus);
    EXPECT_EQ(countTagged(g_UI_tag_Loading_Top_UI), 0);

    // The flag is raised here with no overlay present; remove must still clear it, or sending
    // would stay marked as busy.
    g_connetNet_sendStatus = true;
    uiUtil().removeLoadingUI();
    EXPECT_FALSE(g_connetNet_sendStatus);
}

TEST_F(UIUtilServicesTest, AnOverlayLeavesWithItsSceneAndTheFlagStays) {
    uiUtil().addLoadingUI(0);
    // The overlay is a child of the old scene and goes with it, but the flag is separate state
    // that a scene switch does not touch.
    fw.sceneManager->display(sceneBase::create());
    frames(1);
    EXPECT_EQ(uiRunningScene()->getChildByTag(g_UI_tag_Loading_Top_UI), nullptr);
    EXPECT_TRUE(g_connetNet_sendStatus);
}

TEST_F(UIUtilServicesTest, CurtainTypesDecideWhetherACurtainShowsAndWhenTheCallbackRuns) {
    struct Case {
        std::optional<int> type;
        bool curtain;
        bool calledAtOnce;
    };
    // Type 2 puts up a curtain and holds the callback back; 1, 3 and no type run it at once and
    // show nothing, as there is no curtain up for type 1 to open.
    const Case cases[] = {{1, false, true}, {2, true, false}, {3, false, true}, {std::nullopt, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.value_or(-1));
        std::vector<platform::Value> calls;
        uiUtil().addTransitingUI(
            c.type, [&](const platform::Value& args) { calls.push_back(args); }, platform::Value("args"));
        EXPECT_EQ(countTagged(g_UI_tag_Transiting_UI), c.curtain ? 1 : 0);
        EXPECT_EQ(calls.size(), c.calledAtOnce ? 1u : 0u);
        // Waits to show that the count stays put: the callback of type 2 does not come later, and
        // the others do not run twice.
        seconds(2);
        EXPECT_EQ(calls.size(), c.calledAtOnce ? 1u : 0u);
        if (!calls.empty()) {
            EXPECT_EQ(calls[0], platform::Value("args"));
        }
        EXPECT_FALSE(uiUtil()._isTransitingSce);
        // Takes down the curtain that type 2 leaves, so that the next row starts without one.
        uiUtil().removeTransitingUI();
    }
}

TEST_F(UIUtilServicesTest, ClosingThenOpeningCarriesTheCurtainAcrossTheSwitch) {
    NodePtr<sceneBase> next = sceneBase::create();
    std::vector<std::string> steps;
    // Type 0 closes the curtain and runs its callback once closed. That callback starts the
    // opening, type 1, on the next scene before displaying it, so the new scene comes up already
    // covered.
    uiUtil().addTransitingUI(
        0,
        [&](const platform::Value& args) {
            steps.push_back("closed " + args.asText());
            uiUtil().addTransitingUI(
                1, [&](const platform::Value&) { steps.push_back("opened"); }, {}, next.get());
            fw.sceneManager->display(next);
        },
        platform::Value("map"));
    EXPECT_TRUE(uiUtil()._isTransitingSce);
    // By now the closing is over and its callback has run, but the opening has not finished: the
    // curtain hangs on the next scene and "opened" is still to come.
    seconds(0.75);
    EXPECT_EQ(steps, std::vector<std::string>{"closed map"});
    EXPECT_FALSE(uiUtil()._isTransitingSce);
    EXPECT_EQ(next->getChildByTag(g_UI_tag_Transiting_UI) != nullptr, true);
    seconds(0.4);
    EXPECT_EQ(steps, (std::vector<std::string>{"closed map", "opened"}));
    EXPECT_EQ(uiRunningScene(), next.get());
    EXPECT_EQ(next->getChildByTag(g_UI_tag_Transiting_UI), nullptr);
}

TEST_F(UIUtilServicesTest, ServerChoiceDrawsEveryGroupAndOnlyOneWhenThereIsOne) {
    std::set<int> ports;
    // If the five ports are drawn evenly, the chance of missing a given one in 200 draws is
    // 0.8^200, about 4e-20, so the full set can be expected.
    for (int i = 0; i < 200; ++i) {
        uiUtil().initIpAndPort();
        ports.insert(g_loginServerPort);
        EXPECT_EQ(g_loginServerIp, g_SerPort.front().g_lSIp);
    }
    EXPECT_EQ(ports, (std::set<int>{21411, 21412, 21413, 21414, 21415}));
    // With one group there is nothing to choose; the first of its two ports is the login port.
    g_SerPort = {ServerGroup{"10.0.0.9", 4000, 4100}};
    for (int i = 0; i < 20; ++i) {
        uiUtil().initIpAndPort();
        EXPECT_EQ(g_loginServerIp, "10.0.0.9");
        EXPECT_EQ(g_loginServerPort, 4000);
    }
}

TEST_F(UIUtilServicesTest, TheLinkSwitchPointsTheClientAtTheNewServerWithoutConnecting) {
    installNetwork();
    g_SerPort = {ServerGroup{"127.0.0.1", 1, 2}};
    uiUtil().initIpAndPort();
    EXPECT_EQ(g_gi->network->host(), "127.0.0.1");
    EXPECT_EQ(g_gi->network->port(), 1);
    EXPECT_FALSE(uiUtil().getNetConnetStatus());
    // Forgets earlier announcements, so the list below holds just what the switch itself sends:
    // one report of not being connected.
    netStatus.clear();
    uiUtil().changeLoginIpAndPort("127.0.0.2", 21501);
    EXPECT_EQ(g_loginServerIp, "127.0.0.2");
    EXPECT_EQ(g_loginServerPort, 21501);
    EXPECT_EQ(g_gi->network->host(), "127.0.0.2");
    EXPECT_EQ(g_gi->network->port(), 21501);
    EXPECT_EQ(netStatus, std::vector<bool>{false});
}

TEST_F(UIUtilServicesTest, TimeSplitAndIntegerPart) {
    struct Case {
        double seconds;
        UIUtil::TimeSplit split;
    };
    // Hours are not folded into days: 86400 gives 24 hours here, whereas the countdown text turns
    // it into one day.
    for (const Case& c :
         {Case{3725, {1, 2, 5}}, Case{86400, {24, 0, 0}}, Case{59.7, {0, 0, 59}}, Case{0, {0, 0, 0}}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(UIUtil::getTimeStamp(c.seconds), c.split);
    }
    // Cuts toward zero; rounding down would give -3 here and -1 for -0.2.
    EXPECT_EQ(UIUtil::getIntPart(-2.5), -2);
    EXPECT_EQ(UIUtil::getIntPart(2.5), 2);
    EXPECT_EQ(UIUtil::getIntPart(-0.2), 0);
}

TEST_F(UIUtilServicesTest, AFailedStageCountsForAchievementTwentyTwo) {
    std::vector<std::pair<int, int>> counted;
    uiUtil().setAchieveUpdater([&](int id, int value) { counted.emplace_back(id, value); });
    // Of the three calls only this one counts: the second has stage 0 and the third reports no
    // failure.
    uiUtil().stat_gameEnd(12, true, "out of shots");
    uiUtil().stat_gameEnd(0, true);
    uiUtil().stat_gameEnd(12, false);
    EXPECT_EQ(counted, (std::vector<std::pair<int, int>>{{22, 1}}));
}

TEST_F(UIUtilServicesTest, ARandomNameIsARowOfEitherRange) {
    std::set<std::string> allowed;
    // Both ends of each range are included, and every id is looked up and used unchecked, so a gap
    // in the table would break the test here.
    for (std::int64_t id = 10001; id <= 10499; ++id) {
        allowed.insert(g_mdata_c_randomname->getById(id)->getText());
    }
    for (std::int64_t id = 20001; id <= 20499; ++id) {
        allowed.insert(g_mdata_c_randomname->getById(id)->getText());
    }
    for (int i = 0; i < 50; ++i) {
        const std::string name = uiUtil().randNewName();
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(allowed.contains(name)) << name;
    }
}

TEST_F(UIUtilServicesTest, PurchaseResultDecodesAndANonJsonTextGivesAnEmptyRecord) {
    const platform::Value result = UIUtil::getAnalysisJsonTable(R"({"orderId":"GPA.1","purchaseState":0})");
    EXPECT_EQ(result.get("orderId"), platform::Value("GPA.1"));
    EXPECT_EQ(result.get("purchaseState"), platform::Value(0));
    // Text that does not parse still gives a record, so callers can read a field from it and get
    // nil instead of handling a separate error.
    const platform::Value broken = UIUtil::getAnalysisJsonTable("not json");
    EXPECT_TRUE(broken.isRecord());
    EXPECT_TRUE(broken.get("orderId").isNil());
}

TEST_F(UIUtilServicesTest, OpenWindowTestsCountOnlyTheMapsThirteenWindows) {
    struct Case {
        const char* what;
        bool map;
        std::initializer_list<int> windows;
        bool open;
    };
    // Row three has windows on the map that do not count, row four has a map without windows, and
    // row five has no map; all three must give false.
    const Case cases[] = {
        {"mail open", true, {g_UI_tag_MailUI}, true},
        {"squirrel task open", true, {g_UI_tag_SquirrelTaskUI}, true},
        {"only the start panel", true, {g_UI_tag_StageSelPropUI, g_UI_tag_StageExitUI}, false},
        {"nothing open", true, {}, false},
        {"no stage map", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Node* stage = c.map ? addStageMap(c.windows) : nullptr;
        EXPECT_EQ(UIUtil::stageOpenWindowFrame(), c.open);
        EXPECT_EQ(UIUtil::gameingOpenWindowFrame(), c.open);
        // Removed after each row, or the last one would still find a map.
        if (stage != nullptr) {
            stage->removeFromParent();
        }
    }
}

TEST_F(UIUtilServicesTest, TheWifiIconWaitsHiddenOnATouchBlocker) {
    uiUtil().addWifiAnimate();
    EXPECT_TRUE(uiUtil().isShowWifi);
    ASSERT_NE(uiUtil().wifiview.get(), nullptr);
    // The icon starts hidden while its parent, the blocker, is already in place at a very high
    // order, above ordinary screens.
    EXPECT_FALSE(uiUtil().wifiview.get()->isVisible());
    EXPECT_EQ(uiUtil().wifiview.get()->getParent()->getLocalZOrder(), 999999);
}

// A headless tool installs no presenter: the services keep their flags and run their callbacks, and no
// screen is added.
TEST_F(UIUtilServicesTest, WithoutAPresenterNoScreenShowsAndTheCurtainsCallbacksRunAtOnce) {
    // Must come before the calls below, which look for a presenter when they want to show
    // something.
    uiUtil().setAlertPresenter(nullptr);
    uiUtil().addLoadingUI(1, false, false, false, {}, false);
    EXPECT_TRUE(g_connetNet_sendStatus);
    EXPECT_EQ(countTagged(g_UI_tag_Loading_Top_UI), 0);

    std::vector<std::string> steps;
    uiUtil().addTransitingUI(
        0,
        [&](const platform::Value& args) {
            steps.push_back("closed " + args.asText());
            uiUtil().addTransitingUI(1, [&](const platform::Value&) { steps.push_back("opened"); });
        },
        platform::Value("map"));
    // No time has passed since the call, so both callbacks ran inside it, the opening nested in
    // the closing.
    EXPECT_EQ(steps, (std::vector<std::string>{"closed map", "opened"}));
    EXPECT_FALSE(uiUtil()._isTransitingSce);
    EXPECT_EQ(countTagged(g_UI_tag_Transiting_UI), 0);

    uiUtil().addWifiAnimate();
    // The flag stays false, as no icon was made.
    EXPECT_FALSE(uiUtil().isShowWifi);
    EXPECT_EQ(uiUtil().wifiview.get(), nullptr);
}

}  // namespace
