// Spending endless tickets: the free ticket first, both counts saved, and the refill countdown started
// when none is left, which the game clock then runs to a new ticket.
#include "world/system/game/gameui/endlessModeUI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "tests/support/TempDir.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

using platform::Value;

namespace {

// Spends tickets on a local game object whose saved values go to a file in a temporary directory,
// while GAME_DATA_INFO, serverTimeCount and g_gi are process-wide and are set up and put back
// around each test. Requests and ticket-status events are collected in vectors in order of
// arrival. A test fills the records, calls updateTicket or the game clock, and then compares the
// records, the saved integers and both vectors.
class endlessModeUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        initGameDataInfo();
        resetGeneralConfigState();
        serverTimeCount = 1'700'000'000;
        g.eventCenter = EventProtocol::create();
        g._ud = std::make_unique<userDefaultData>();
        ASSERT_TRUE(g._ud->open((dir_ / "userDefault.sqlite").string()));
        g.requestSink = [this](std::string_view key, const Value& fields) {
            sent.push_back({std::string(key), fields});
        };
        g.eventCenter->addEventListener(g_name_event_ticketStatus, [this](const Value& e) {
            ticketStatus.push_back(e.get("value").asBool());
        });
        g_gi = &g;
    }
    void TearDown() override {
        g_gi = nullptr;
        serverTimeCount = 0;
        resetGeneralConfigState();
        initGameDataInfo();
    }
    // The default of -999 tells a key that was never saved apart from a saved 0.
    std::int64_t stored(const std::string& key) const { return g._ud->store()->getInteger(key, -999); }

    // Declared before g, so it is destroyed after g and the store that g owns is gone before its
    // directory object.
    testsupport::TempDir dir_{"hexpop-ticket"};
    game g;
    GameDataInfo& d = GAME_DATA_INFO;
    std::vector<std::pair<std::string, Value>> sent;
    std::vector<bool> ticketStatus;
};

TEST_F(endlessModeUITest, TheFreeTicketGoesFirstAndTheLastOneStartsTheRefill) {
    struct Case {
        std::int64_t free, bought, freeAfter, boughtAfter;
        bool refill;
    };
    // With free 1 and bought 1 the free one goes and the bought one remains, so no refill starts.
    // With nothing left to spend both counts stay at 0, not below, and the refill still starts.
    for (const Case& c : {Case{1, 1, 0, 1, false}, Case{2, 0, 1, 0, false}, Case{0, 1, 0, 0, true},
                          Case{1, 0, 0, 0, true}, Case{0, 0, 0, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << "free " << c.free << ", bought " << c.bought);
        ticketStatus.clear();
        sent.clear();
        d.curTicket_freeNum_t.value = c.free;
        d.curTicket_t.value = c.bought;
        d.replyTicketTime_t.value = 0;
        d.replyTicketSaveServerTime.value = 0;
        d.replyTicketRole_t.value = {{.roleid = 4}};
        // What an earlier countdown left; only the last ticket replaces it.
        IntRecord leftTime{"replyTicketTime"};
        IntRecord leftStart{"replyTicketSaveServerTime"};
        // These local records share their keys with the live ones, so the store holds 777 while
        // the records in d stay 0; a 777 read back later proves that nothing was saved over it.
        g._ud->setInteger_Value(leftTime, 777);
        g._ud->setInteger_Value(leftStart, 777);
        g_connetNetStatus = true;
        endlessModeUI::updateTicket();
        EXPECT_EQ(stored("curTicket_freeNum"), c.freeAfter);
        EXPECT_EQ(stored("curTicket"), c.boughtAfter);
        EXPECT_EQ(ticketStatus, c.refill ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(stored("replyTicketTime"), c.refill ? d.replyTicketSumTime_t.value : 777);
        EXPECT_EQ(stored("replyTicketSaveServerTime"), c.refill ? serverTimeCount : 777);
        EXPECT_EQ(d.replyTicketRole_t.value.empty(), c.refill);
        ASSERT_EQ(sent.size(), c.refill ? 1u : 0u);
        if (c.refill) {
            EXPECT_EQ(sent[0].first, "gsErrUpdateEndlessTicket");
            // The default of -1 makes a missing field fail, where a plain 0 would pass.
            EXPECT_EQ(sent[0].second.get("curticketnum").asInt(-1), 0);
            EXPECT_EQ(sent[0].second.get("timestamp").asInt(), serverTimeCount);
        }
    }
}

TEST_F(endlessModeUITest, TheClockGrantsANewTicketWhenTheRefillEnds) {
    // Set before the ticket is spent, because updateTicket takes this sum as the length of the
    // countdown: 19 ticks of one second leave 1, and the 20th grants the ticket.
    d.replyTicketSumTime_t.value = 20;
    d.curTicket_t.value = 1;
    endlessModeUI::updateTicket();
    ASSERT_EQ(d.curTicket_t.value, 0);
    for (int tick = 1; tick <= 19; ++tick) {
        g.GameTimeUpdata(1.0f);
    }
    EXPECT_EQ(d.curTicket_t.value, 0);
    EXPECT_EQ(d.replyTicketTime_t.value, 1);
    g.GameTimeUpdata(1.0f);
    EXPECT_EQ(d.curTicket_t.value, 1);
    EXPECT_EQ(stored("curTicket"), 1);
    EXPECT_EQ(stored("replyTicketSaveServerTime"), 0);
    EXPECT_EQ(ticketStatus, (std::vector<bool>{false, true}));
}

}  // namespace
