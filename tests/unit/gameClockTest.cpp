// The game clock: the ping cadence and the link loss, the countdowns of energy, tickets, chapter unlock,
// unlimited energy and the newcomer task with their saves, and the background hooks.
#include "gameClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/utils/timer.h"
#include "game.h"
#include "platform/base/Clock.h"
#include "platform/scene/Director.h"
#include "tests/support/TempDir.h"
#include "tests/unit/framwork/net/LoopbackServer.h"
#include "world/native/native.h"
#include "world/network/network.h"
#include "world/protocol/loginProtocol.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

using platform::Value;

namespace {

// Server time the tests start from, in whole seconds; a value of 0 would mean that no login has
// set it.
constexpr std::int64_t kStart = 1'700'000'000;

struct Sent {
    std::string key;
    Value fields;
};

struct Dispatched {
    std::string name;
    Value event;
};

// A game object with an event center and a save of its own in a temporary directory; the clock's requests
// and events are written down. The server time starts at kStart, as a login would have set it, and the
// stage map runs.
class GameClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset before the native clock is started below, since a reset drops what is scheduled.
        platform::Director::instance().reset();
        // The game data, the network flags and the status are globals, so they are put back to
        // their start values here and again in TearDown; otherwise one test's countdowns would run
        // on into the next.
        initGameDataInfo();
        resetGeneralConfigState();
        g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Stage;
        serverTimeCount = kStart;
        g.eventCenter = EventProtocol::create();
        g._ud = std::make_unique<userDefaultData>();
        ASSERT_TRUE(g._ud->open((dir_ / "userDefault.sqlite").string()));
        // With a sink set, requests are recorded instead of going out; the test that uses a real
        // link clears it.
        g.requestSink = [this](std::string_view key, const Value& fields) {
            // The key arrives as a view, so it is copied into a string that outlives the call.
            sent.push_back({std::string(key), fields});
        };
        // The global points at the fixture's own game, so TearDown must clear it before g is
        // destroyed.
        g_gi = &g;
        native.startGameClock([this](float dt) {
            ++calls_;
            g.GameTimeUpdata(dt);
        });
        for (std::string_view name :
             {g_name_event_netStatus, g_name_event_freshmanTask_UpdateCountDown, g_name_event_ticketStatus,
              g_name_event_data_energyc, g_name_event_data_energyt, g_name_event_game_enter_background,
              g_name_event_game_enter_foreground}) {
            // name is captured by value because the loop variable changes; the listener writes it
            // down with the event, so count and last can select by it.
            g.eventCenter->addEventListener(name, [this, name](const Value& e) {
                events.push_back({std::string(name), e});
            });
        }
    }
    void TearDown() override {
        // Stopped first, so that no tick reaches the game while the rest is taken down.
        native.stopGameClock();
        g_gi = nullptr;
        serverTimeCount = 0;
        resetGeneralConfigState();
        g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Login;
        initGameDataInfo();
        platform::Clocks::setMonotonic(nullptr);
        native.personalData.backgroundSince.reset();
        platform::Director::instance().reset();
    }

    // Steps 1/60 s frames until the native clock has called the game clock `n` more times.
    void ticks(int n) {
        const int target = calls_ + n;
        // One call takes about 60 frames. The bound leaves room for a partly filled second and for
        // rounding, and ends the loop if the clock is stopped: for n = 1 it gives up after 121
        // frames.
        for (int frame = 0; calls_ < target && frame < 61 * n + 60; ++frame) {
            platform::Director::instance().stepFrame(1.0f / 60);
        }
        // In a helper a fatal assertion leaves only the helper, so the test itself goes on after a
        // failure here.
        ASSERT_EQ(calls_, target);
    }
    // Ticks until `done` holds (at most `limit` ticks) and returns the ticks it took.
    template <class Pred>
    int ticksUntil(Pred done, int limit = 100) {
        int n = 0;
        // done is tested before the first tick, so a condition that already holds gives 0. If it
        // never holds, the result is limit, which the caller's comparison then rejects.
        while (!done() && n < limit) {
            ticks(1);
            ++n;
        }
        return n;
    }
    void connectToGameServer() {
        // Sets the flags that the game clock reads, without opening a socket.
        serverType = serverType_Gs;
        g_connetNetStatus = true;
    }
    // -999 marks a key that was never written, which keeps it apart from a stored 0.
    std::int64_t stored(const std::string& key) const { return g._ud->store()->getInteger(key, -999); }
    int count(std::string_view name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [name](const Dispatched& e) { return e.name == name; }));
    }
    int countSent(std::string_view key) const {
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [key](const Sent& s) { return s.key == key; }));
    }
    // Returns a reference into events, which the next recorded event or a clear can invalidate, so
    // read it before ticking again. Without a match an empty static entry is returned.
    const Dispatched& last(std::string_view name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->name == name) {
                return *it;
            }
        }
        static const Dispatched none;
        return none;
    }

    // Members are destroyed in reverse order: g goes before the timer its network is built on and
    // before the directory that holds its open save.
    testsupport::TempDir dir_{"hexpop-clock"};
    int calls_ = 0;
    timer ticksService;
    game g;
    GameDataInfo& d = GAME_DATA_INFO;
    std::vector<Sent> sent;
    std::vector<Dispatched> events;
};

// ---- Ping and link loss ----

TEST_F(GameClockTest, TheFirstPingGoesOutOnThe11thTickAndTheNextAfterAnAnsweredOne) {
    connectToGameServer();
    ticks(10);
    EXPECT_EQ(countSent("gsPing"), 0);
    ticks(1);
    ASSERT_EQ(countSent("gsPing"), 1);
    EXPECT_TRUE(g_connetNet_isPing);

    // The ping reply, as the login listeners take it.
    g_connetNet_isPing = false;
    // An answer clears the waiting flag and the timeout count; the next ping is then due 11 ticks
    // after the last one, on tick 22.
    g_connetNet_timeout = 0;
    ticks(10);
    EXPECT_EQ(countSent("gsPing"), 1);
    ticks(1);
    EXPECT_EQ(countSent("gsPing"), 2);
}

TEST_F(GameClockTest, NoPingWithoutTheGameServerLink) {
    // Each row breaks one of the three conditions for a ping and leaves the other two in order.
    struct Case {
        const char* what;
        bool linkUp;
        int server;
        bool timedOut;
    };
    for (const Case& c :
         {Case{"link down", false, serverType_Gs, false}, Case{"login server", true, serverType_Login, false},
          Case{"pings suspended", true, serverType_Gs, true}}) {
        SCOPED_TRACE(c.what);
        sent.clear();
        // Starts the cadence anew; 33 ticks are three times the 11 that a ping takes on a working
        // link.
        g.pingTimeCount = 0;
        g_connetNetStatus = c.linkUp;
        serverType = c.server;
        g_connetNet_isTimeOut = c.timedOut;
        ticks(33);
        EXPECT_EQ(countSent("gsPing"), 0);
    }
}

TEST_F(GameClockTest, AnUnansweredPingLosesTheLinkFourTicksLaterAndSuspendsPinging) {
    connectToGameServer();
    // The ping goes out on tick 11 and the loss comes on tick 15, after four more ticks without an
    // answer.
    ticks(14);
    EXPECT_EQ(count(g_name_event_netStatus), 0);
    EXPECT_TRUE(g_connetNetStatus);
    ticks(1);
    ASSERT_EQ(count(g_name_event_netStatus), 1);
    EXPECT_FALSE(last(g_name_event_netStatus).event.get("netStatus").asBool(true));
    EXPECT_FALSE(g_connetNetStatus) << "the next request takes the reconnect road";
    EXPECT_TRUE(g_connetNet_isTimeOut);
    EXPECT_EQ(g_connetNet_timeout, 0);

    ticks(40);
    EXPECT_EQ(countSent("gsPing"), 1);
    EXPECT_EQ(count(g_name_event_netStatus), 1) << "the loss is reported once";
}

TEST_F(GameClockTest, ALinkLostWhileARequestWaitsRaisesTheNoNetworkError) {
    g.errorParser = errorParser::create(g.eventCenter);
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "a request waits" : "no request waits");
        events.clear();
        resetGeneralConfigState();
        connectToGameServer();
        // One short of the 11 ticks, so the first tick below pings and the fifth is the fourth
        // without an answer.
        g.pingTimeCount = 10;
        g_connetNet_sendStatus = waiting;
        ticks(5);
        // The no-network error ends the waiting request and reports the link down once more.
        EXPECT_FALSE(g_connetNet_sendStatus);
        EXPECT_EQ(count(g_name_event_netStatus), waiting ? 2 : 1);
    }
}

TEST_F(GameClockTest, AfterAPingTimeOutTheNextRequestConnectsAgain) {
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    g.network = std::make_unique<network>(ticksService, NetworkServices{g.eventCenter, &g.protocol, {}});
    g.regProtocol(loginProtocol());
    g.requestSink = nullptr;
    g.network->setConnectConfig("127.0.0.1", server.port());
    ASSERT_NE(g.network->start(), 0u);
    ASSERT_TRUE(server.accept());
    connectToGameServer();

    ticks(11);
    EXPECT_GE(server.read(16).size(), 16u) << "the ping went out on the link";
    ticks(4);
    EXPECT_FALSE(g_connetNetStatus);
    EXPECT_EQ(g.network->pollHandle(), 0u) << "the dead link is closed";

    g.sendRequest("gsCommitSprite", Value::record({{"roleid", "7"}, {"spirit", 3}}));
    ASSERT_TRUE(server.accept()) << "the request opened a new link";
    EXPECT_GE(server.read(16).size(), 16u);
    // Released while the local server still exists; as part of g it would otherwise outlive it.
    g.network.reset();
}

// ---- Server time ----

TEST_F(GameClockTest, BeforeALoginSetsTheServerTimeNoCountdownRuns) {
    // Zero means not set. The energy and ticket values below would start a count or grant a ticket
    // at once if the clock ran its countdowns.
    serverTimeCount = 0;
    d.curEnergy_t.value = 2;
    d.energy_TimeStart_t.value = 1;
    d.curTicket_t.value = 0;
    ticks(5);
    EXPECT_EQ(serverTimeCount, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(d.curTicket_t.value, 0);
    EXPECT_EQ(stored("RestoreEnergy_Time"), -999);
}

// ---- Energy ----

TEST_F(GameClockTest, EnergyPointsAreAddedAndSavedWithTheStartOfTheNextPoint) {
    struct Case {
        const char* what;
        std::int64_t energy;
        std::int64_t elapsed;  // at the tick
        std::int64_t energyAfter;
        std::int64_t startBehind;  // how far the next point's start lies behind now; -1: no count
        std::int64_t nextPoint;
        std::int64_t untilFull;
    };
    // Worked for a point every 600 s and a maximum of 5. Energy 2 after 1500 s gains 2 points
    // (1200 s) and keeps 300 s, so the next point is 300 s away and also fills it up. Energy 1
    // after 100 s needs 4 points, 4 * 600 - 100 = 2300 s. Energy 4 after 3000 s has time for 5
    // points but takes one.
    const Case cases[] = {
        {"two points, part of the next kept", 2, 1500, 4, 300, 300, 300},
        {"no point yet", 1, 100, 1, 100, 500, 2300},
        {"full: the count stops", 4, 3000, 5, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        sent.clear();
        connectToGameServer();
        g_connetNet_isTimeOut = true;  // no pings in the way
        // The tick raises the server time by 1 before it counts, so the elapsed time is measured
        // from one second ahead.
        const std::int64_t now = serverTimeCount + 1;
        d.energy_Time_t.value = 600;
        d.energy_TimeStart_t.value = 1;
        d.isRestoreEnergy_t.value = 0;
        d.curEnergy_t.value = c.energy;
        d.restoreEnergy_Time_t.value = now - c.elapsed;
        ticks(1);
        EXPECT_EQ(d.curEnergy_t.value, c.energyAfter);
        EXPECT_EQ(d.restoreEnergy_Time_t.value, c.startBehind < 0 ? 0 : now - c.startBehind);
        EXPECT_EQ(d.isRestoreEnergy_t.value, c.startBehind < 0 ? 0 : 1);
        EXPECT_EQ(d.restoreER_Time_t.value, c.nextPoint);
        EXPECT_EQ(d.curEnergyTime_t.value, c.untilFull);
        EXPECT_EQ(last(g_name_event_data_energyt).event.get("value").asInt(-1), c.nextPoint);
        // Without a new point there is neither a save nor an upload; the time to the next point is
        // reported in all three rows.
        const bool added = c.energyAfter != c.energy;
        EXPECT_EQ(count(g_name_event_data_energyc), added ? 1 : 0);
        EXPECT_EQ(countSent("gsCommitSprite"), added ? 1 : 0);
        if (added) {
            EXPECT_EQ(stored("CurEnergy"), c.energyAfter);
            EXPECT_EQ(stored("RestoreEnergy_Time"), d.restoreEnergy_Time_t.value);
            EXPECT_EQ(sent.back().fields.get("spirit").asInt(), c.energyAfter);
        }
    }
}

TEST_F(GameClockTest, EnergyRefillsToTheMaximumOverTicksAndSurvivesARestart) {
    d.energy_Time_t.value = 5;
    d.energy_TimeStart_t.value = 1;
    d.curEnergy_t.value = 3;
    ticks(1);
    EXPECT_EQ(stored("RestoreEnergy_Time"), serverTimeCount) << "the count's start is saved at once";

    // The game closes after 7 s of the count; a new run finds the saved records.
    ticks(7);
    EXPECT_EQ(d.curEnergy_t.value, 4);
    EXPECT_EQ(stored("CurEnergy"), 4);
    const std::int64_t savedStart = stored("RestoreEnergy_Time");
    // Wipes the globals as a new start would, then reads the save back. The two values set by hand
    // after that are the same as in the first run.
    initGameDataInfo();
    g._ud->readUserDefault();
    d.energy_Time_t.value = 5;
    d.energy_TimeStart_t.value = 1;
    EXPECT_EQ(d.curEnergy_t.value, 4);
    EXPECT_EQ(d.restoreEnergy_Time_t.value, savedStart);

    // The saved start keeps the 2 s already counted, so the last point needs 3 more ticks.
    const int more = ticksUntil([&] { return d.curEnergy_t.value == max_spirit; });
    EXPECT_EQ(more, 3);
    EXPECT_EQ(stored("CurEnergy"), max_spirit);
    EXPECT_EQ(stored("RestoreEnergy_Time"), 0);
    events.clear();
    ticks(10);
    EXPECT_TRUE(events.empty()) << "nothing counts at full energy";
}

TEST_F(GameClockTest, EnergyWaitsForALoginWhileTheLoginSystemRuns) {
    // While the login status is set, a zero energy_TimeStart_t holds the count back; setting it to
    // 1 lets the count begin on the next tick.
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Login;
    d.energy_TimeStart_t.value = 0;
    d.curEnergy_t.value = 1;
    ticks(3);
    EXPECT_EQ(d.isRestoreEnergy_t.value, 0);
    EXPECT_EQ(count(g_name_event_data_energyt), 0);
    d.energy_TimeStart_t.value = 1;
    ticks(1);
    EXPECT_EQ(d.isRestoreEnergy_t.value, 1);
}

TEST_F(GameClockTest, EnergyAboveTheMaximumIsNotCutBack) {
    d.energy_Time_t.value = 600;
    d.energy_TimeStart_t.value = 1;
    d.isRestoreEnergy_t.value = 1;
    d.curEnergy_t.value = max_spirit + 2;
    // 700 s would be enough for a point at 600 s each, so this shows that the surplus blocks the
    // gain; the count is stopped instead.
    d.restoreEnergy_Time_t.value = serverTimeCount - 700;
    ticks(1);
    EXPECT_EQ(d.curEnergy_t.value, max_spirit + 2);
    EXPECT_EQ(d.isRestoreEnergy_t.value, 0);
    EXPECT_EQ(d.restoreEnergy_Time_t.value, 0);
}

// ---- Endless tickets ----

TEST_F(GameClockTest, WithoutTicketOrCountdownATicketIsGrantedAtOnce) {
    connectToGameServer();
    g_connetNet_isTimeOut = true;
    d.curTicket_t.value = 0;
    d.replyTicketTime_t.value = 0;
    // No ticket and no time left: one tick grants a ticket, saves it together with the zeroed
    // countdown, and uploads the number as the link is up.
    ticks(1);
    EXPECT_EQ(d.curTicket_t.value, 1);
    EXPECT_EQ(stored("curTicket"), 1);
    EXPECT_EQ(stored("curTicket_freeNum"), 0);
    EXPECT_EQ(stored("replyTicketTime"), 0);
    EXPECT_EQ(stored("replyTicketSaveServerTime"), 0);
    EXPECT_TRUE(last(g_name_event_ticketStatus).event.get("value").asBool());
    ASSERT_EQ(countSent("gsErrUpdateEndlessTicket"), 1);
    EXPECT_EQ(sent.back().fields.get("curticketnum").asInt(), 1);
}

TEST_F(GameClockTest, TheTicketCountdownRunsToItsEndAndGrantsOneTicket) {
    d.roleid_t.value = 42;
    d.curTicket_t.value = 0;
    d.replyTicketSumTime_t.value = 30;
    d.replyTicketTime_t.value = 30;
    d.replyTicketSaveServerTime.value = serverTimeCount;
    d.replyTicketRole_t.value = {{.roleid = 5}};
    const int taken = ticksUntil([&] { return d.curTicket_t.value == 1; });
    EXPECT_EQ(taken, 30);
    EXPECT_EQ(count(g_name_event_ticketStatus), 1);
    EXPECT_TRUE(d.replyTicketRole_t.value.empty());
    EXPECT_EQ(stored("curTicket"), 1);
    EXPECT_EQ(countSent("gsErrUpdateEndlessTicket"), 0) << "offline the save is uploaded at the next login";

    // While a ticket is held the countdown stays at 0.
    d.replyTicketTime_t.value = 99;
    ticks(1);
    EXPECT_EQ(d.replyTicketTime_t.value, 0);
    EXPECT_EQ(count(g_name_event_ticketStatus), 1);
}

// ---- Chapter unlock ----

TEST_F(GameClockTest, TheChapterCountdownUnlocksOnTheTickAfterItReachesZero) {
    connectToGameServer();
    g_connetNet_isTimeOut = true;
    d.roleid_t.value = 9;
    d.unLockChapter.value = 2;
    d.lockStatus.value = 1;
    d.unLockMoney_t.value = 60;
    d.unLockTime.value = 5;
    d.unLockSaveTime.value = 5;
    d.unLockSaveServerTime.value = serverTimeCount;
    d.unLockRole_t.value = {{.roleid = 3}};
    ticks(5);
    EXPECT_EQ(d.unLockTime.value, 0);
    EXPECT_EQ(d.lockStatus.value, 1);
    ticks(1);
    EXPECT_EQ(d.lockStatus.value, 0);
    EXPECT_EQ(d.switchLock_t.value, 1);
    EXPECT_TRUE(d.unLockRole_t.value.empty());
    // The unlock saves zeros for the whole countdown record but keeps the chapter number.
    for (const char* key :
         {"lockStatus", "unLockMoney", "unLockTime", "unLockSaveTime", "unLockSaveServerTime"}) {
        EXPECT_EQ(stored(key), 0) << key;
    }
    EXPECT_EQ(stored("unLockChapter"), 2);
    ASSERT_EQ(countSent("gsUpdateChapterLockState"), 1);
    EXPECT_EQ(sent.back().fields.get("lock_chapter_id").asInt(), 2);
    EXPECT_FALSE(sent.back().fields.get("lock").asBool(true));
    EXPECT_EQ(sent.back().fields.get("roleid").asText(), "9");
    ticks(3);
    EXPECT_EQ(countSent("gsUpdateChapterLockState"), 1);
}

TEST_F(GameClockTest, AtTheLastChapterTheLockIsHeldAndSaved) {
    d.unLockChapter.value = max_chapter;
    // Starts unlocked with no time left, as after an earlier unlock; the clock sets the lock back,
    // saves it and sends nothing.
    d.lockStatus.value = 0;
    d.unLockTime.value = 0;
    ticks(3);
    EXPECT_EQ(d.lockStatus.value, 1);
    EXPECT_EQ(stored("lockStatus"), 1);
    EXPECT_EQ(d.switchLock_t.value, 0);
    EXPECT_TRUE(sent.empty());
}

// ---- Unlimited energy ----

TEST_F(GameClockTest, UnlimitedEnergyCountsDownAndItsEndIsSaved) {
    IntRecord status{d.infiniteSpriteStatus.name};
    // Stored as 1 first, so the 0 found later proves that the clock wrote the end.
    g._ud->setInteger_Value(status, 1);
    d.infiniteSpriteStatus.value = 1;
    d.infiniteSpriteCountTime.value = 3600;
    d.infiniteSpriteEndTime.value = serverTimeCount + 62;
    std::vector<std::int64_t> shown;
    for (int i = 0; i < 5; ++i) {
        ticks(1);
        shown.push_back(last(g_name_event_data_energyt).event.get("value").asInt(-1));
    }
    // With the end 62 s ahead, the first three ticks report 61, 60 and 59. The fourth sends 0 and
    // the fifth sends nothing, so last() repeats the 0 and the event count stays at 4.
    EXPECT_EQ(shown, (std::vector<std::int64_t>{61, 60, 59, 0, 0}));
    EXPECT_EQ(d.infiniteSpriteStatus.value, 0);
    EXPECT_EQ(stored("infiniteSpriteStatus"), 0) << "the next start finds it ended";
    EXPECT_EQ(count(g_name_event_data_energyt), 4);
}

// ---- Newcomer task ----

TEST_F(GameClockTest, TheNewcomerCountdownRunsToTheEndOfTheDayAtUtcPlus8) {
    // 16:00 UTC is midnight at UTC+8.
    const std::int64_t midnight = 1'700'006'400 + 16 * 3600 - 24 * 3600;
    // Shifted by 8 hours the time is a whole number of days, so it is midnight at UTC+8; the
    // values expected below depend on this.
    ASSERT_EQ((midnight + 8 * 3600) % 86400, 0);
    d.freshManTasksList_t.value.taskIsRunning = true;
    d.freshManTasksList_t.value.todayEndTime = midnight;
    // Stands in for the task data: a refresh moves the day's end to the next midnight.
    g.eventCenter->addEventListener(g_name_event_freshmanTask_refreshAllData, [this, midnight](const Value&) {
        d.freshManTasksList_t.value.todayEndTime = midnight + 86400;
    });
    serverTimeCount = midnight - 3;
    ticks(5);
    std::vector<std::string> shown;
    // Reads all recorded events, which works because energy and tickets send none in this setup.
    for (const Dispatched& e : events) {
        shown.push_back(std::to_string(e.event.get("hour").asInt()) + ":" +
                        std::to_string(e.event.get("minute").asInt()) + ":" +
                        std::to_string(e.event.get("second").asInt()));
    }
    // The last second of the day shows 0:0:0; the first tick after it rolls the day over.
    EXPECT_EQ(shown, (std::vector<std::string>{"0:0:2", "0:0:1", "0:0:0", "23:59:59", "23:59:58"}));

    d.freshManTasksList_t.value.taskIsRunning = false;
    ticks(2);
    EXPECT_EQ(count(g_name_event_freshmanTask_UpdateCountDown), 5);
}

// ---- Background ----

TEST_F(GameClockTest, TheTimeAwayIsAddedOnReturnAndThePingFollows) {
    auto clock = std::make_shared<platform::ManualMonotonicClock>();
    platform::Clocks::setMonotonic(clock);
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        sent.clear();
        events.clear();
        // Drops the link flags of the online round, so that the offline round starts without them.
        resetGeneralConfigState();
        if (online) {
            connectToGameServer();
        }
        const std::int64_t before = serverTimeCount;
        applicationDidEnterBackground();
        EXPECT_TRUE(platform::Director::instance().isPaused());
        // Whole seconds count: 125.7 s away add 125.
        clock->advance(125.7);
        applicationWillEnterForeground();
        EXPECT_FALSE(platform::Director::instance().isPaused());
        EXPECT_EQ(serverTimeCount - before, 125);
        EXPECT_EQ(count(g_name_event_game_enter_background), 1);
        EXPECT_EQ(count(g_name_event_game_enter_foreground), 1);
        EXPECT_EQ(countSent("gsPing"), online ? 1 : 0);
    }
}

TEST_F(GameClockTest, TheNativeClockIsSilentInTheBackground) {
    auto& director = platform::Director::instance();
    const std::int64_t before = serverTimeCount;
    applicationDidEnterBackground();
    // 180 frames are three seconds, which would give three calls if the Director were not paused.
    for (int i = 0; i < 180; ++i) {
        director.stepFrame(1.0f / 60);
    }
    EXPECT_EQ(calls_, 0);
    EXPECT_EQ(serverTimeCount, before);
    applicationWillEnterForeground();
    ticks(2);
    // Two ticks add 2; the time away has to round down to 0, as no clock is advanced by hand here.
    EXPECT_EQ(serverTimeCount, before + 2);
}

}  // namespace
