// The whole login road under faults, against the development server. One player plays on through many
// trials. In each: the server changes one prop and the leaves (control lines) and the chapter lock, the game
// plays offline (a prop used, energy spent, a stage won, a store purchase whose credit waits for the login),
// another prop changes on the server while the login runs, the endless tickets change in turn offline, on
// the server before the login or on the server while it runs, and the game's login is cut at one step: the
// process is killed (SIGKILL at the k-th frame it writes or handles, or before the login) or the link
// dropped (the server closes it after its k-th message). A clean login then holds the game, its save and
// the server's database to docs/login-road.md's table: nothing lost, doubled or undone.
//
// The short form runs a spread of cut points; HEXPOP_SYNC_FAULT_TRIALS=N (scripts/sync-faults.sh) runs at
// least N trials, every cut point of the road in turn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "tests/integration/login/LoginRoadFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/system/game/logic/PropController.h"

namespace {

constexpr LoginChannelTable kChannel{};
constexpr std::int64_t kUsedProp = 145;    // used offline in every trial
constexpr std::int64_t kServerProp = 146;  // changed on the server before the login
constexpr std::int64_t kRacedProp = 147;   // changed on the server while the login runs
const char* const kDevice = "device-faults";

// What the server's `state ROLE` line says.
struct ServerState {
    std::int64_t money = -1;
    std::int64_t spirit = -1;
    std::int64_t tickets = -1;
    std::int64_t lockChapter = -1;
    std::int64_t lockLocked = -1;
    std::map<std::int64_t, std::int64_t> items;
    std::int64_t stages = -1;
    std::int64_t highest = -1;
};

std::optional<ServerState> parseState(const std::optional<std::string>& line) {
    if (!line) {
        return std::nullopt;
    }
    std::istringstream in(*line);
    std::string word;
    ServerState s;
    in >> word >> word;  // "state ROLE"
    const std::map<std::string, std::int64_t*> numbers{{"money", &s.money},
                                                       {"spirit", &s.spirit},
                                                       {"tickets", &s.tickets},
                                                       {"stages", &s.stages},
                                                       {"highest", &s.highest}};
    bool items = false;
    while (in >> word) {
        if (const auto it = numbers.find(word); it != numbers.end()) {
            items = false;
            in >> *it->second;
        } else if (word == "stars") {
            items = false;
            std::int64_t stars = 0;
            in >> stars;
        } else if (word == "lock") {
            items = false;
            std::string v;
            in >> v;
            std::sscanf(v.c_str(), "%ld:%ld", &s.lockChapter, &s.lockLocked);
        } else if (word == "items") {
            items = true;
        } else if (items) {
            long id = 0;
            long num = 0;
            if (std::sscanf(word.c_str(), "%ld=%ld", &id, &num) == 2) {
                s.items[id] = num;
            }
        }
    }
    return s;
}

int wantedTrials() {
    const char* text = std::getenv("HEXPOP_SYNC_FAULT_TRIALS");
    return text != nullptr ? std::max(0, std::atoi(text)) : 0;
}

const PropInfo* propOf(std::int64_t type) {
    for (const PropInfo& p : GAME_DATA_INFO.propInfos_t.value) {
        if (p.propType == type) {
            return &p;
        }
    }
    return nullptr;
}

// The store's product bought in every trial: recharge row 2 (not a once-only pack).
std::string storeProduct() {
    const auto row = g_mdata_c_recharge != nullptr ? g_mdata_c_recharge->getById(2) : std::nullopt;
    return row ? row->getProductCode() : std::string();
}

std::int64_t storeQuantity() {
    const auto row = g_mdata_c_recharge != nullptr ? g_mdata_c_recharge->getById(2) : std::nullopt;
    return row ? static_cast<std::int64_t>(row->getQuantity()) : 0;
}

// Where a trial changes the endless tickets, in turn.
enum class TicketChange { Offline, Server, Raced };

TicketChange ticketChangeOf(int trial) {
    return static_cast<TicketChange>(trial % 3);
}

// The server's ticket count set by a trial that changes it there.
std::int64_t serverTickets(int trial) {
    return 6 + trial % 5;
}

// How a trial cuts the road.
struct Cut {
    bool kill = true;  // kill the process (else the server drops the link)
    int at = 0;        // kill: after this many frames (0: before the login); drop: after this many messages
};

// The child: offline play, then the login cut as told. Never returns.
[[noreturn]] void playAndCut(const std::filesystem::path& dir, int loginPort, int gamePort, int trial,
                             Cut cut, const std::filesystem::path& frameCount) {
    PLATFORM_ANDROID = true;
    {
        LoginGame offline(dir, 1, 1, kDevice);
        offline.road().loginHandler(kChannel.LOGINC_START);
        if (!offline.pump([&] { return offline.onStageMap(); }, 8000)) {
            std::_Exit(3);
        }
        GameDataInfo& d = GAME_DATA_INFO;
        userDefaultData& save = offline.save();
        PropController().useAprop(static_cast<int>(kUsedProp));
        if (d.curEnergy_t.value > 0) {
            save.setInteger_Value(d.curEnergy_t, d.curEnergy_t.value - 1);
        }
        if (ticketChangeOf(trial) == TicketChange::Offline) {
            save.setInteger_Value(d.curTicket_t, d.curTicket_t.value - 1);  // an endless run played
        }
        const std::int64_t stage = std::min<std::int64_t>(d.curMaxStage_t.value, max_level - 1);
        if (const auto row = g_mdata_c_stage->getById(stage)) {
            const StageScoreEntry won{stage, static_cast<std::int64_t>(row->getScore1()) + trial,
                                      save.getstarNum(stage, static_cast<std::int64_t>(row->getScore1()), 0)};
            d.stageScoresInfo_t.value.put(won);
            save.writeStageScoresInfoItem(stage, won);
            d.stageScoresInfo_t_Change.value.push_back(won);
            save.saveChangeStageDataInfo();
            save.setInteger_Value(d.stageScoresInfo_t_S,
                                  static_cast<std::int64_t>(d.stageScoresInfo_t.value.size()));
            save.setInteger_Value(d.curMaxStage_t, stage + 1);
        }
        native.personalData.notifyGooglePlayPayResult(
            platform::Value::record({{"orderId", "GPA.fault." + std::to_string(trial)},
                                     {"productId", storeProduct()},
                                     {"purchaseTime", std::int64_t{1798610005000} + trial}})
                .dump());
    }
    // The offline play is done: from here the trial counts.
    if (FILE* f = std::fopen((dir / "offline.done").c_str(), "w")) {
        std::fclose(f);
    }
    if (cut.kill && cut.at == 0) {
        ::kill(::getpid(), SIGKILL);
    }
    int frames = 0;
    network::frameTap = [&](const std::string&, bool) {
        if (++frames == cut.at && cut.kill) {
            ::kill(::getpid(), SIGKILL);
        }
    };
    LoginGame online(dir, loginPort, gamePort, kDevice);
    online.road().loginHandler(kChannel.LOGINC_START);
    online.pump([&] { return online.onStageMap(); }, cut.kill ? 3000 : 400);
    online.run(120);
    if (FILE* f = std::fopen(frameCount.c_str(), "w")) {
        std::fprintf(f, "%d\n", frames);
        std::fclose(f);
    }
    std::_Exit(0);
}

class SyncFaultTest : public ::testing::Test {
  protected:
    TempFolder saveDir;
    std::filesystem::path serverLog = saveDir.path() / "devserver.log";
    std::unique_ptr<DevServerProcess> server = std::make_unique<DevServerProcess>(
        std::vector<std::string>{"--exit-after", "3600", "--quiet"}, serverLog.string());

    std::optional<ServerState> serverState() { return parseState(server->controlReply("state 10001")); }

    // A clean login to the stage map and a moment after it.
    std::unique_ptr<LoginGame> cleanLogin() {
        auto game =
            std::make_unique<LoginGame>(saveDir.path(), server->loginPort(), server->gamePort(), kDevice);
        game->road().loginHandler(kChannel.LOGINC_START);
        EXPECT_TRUE(game->pump([&] { return game->onStageMap(); })) << "the clean login did not end";
        game->run(200);
        return game;
    }

    // Runs one trial's child and waits for it; the frames it counted when it ran to the end.
    int runChild(int trial, Cut cut) {
        const std::filesystem::path counted = saveDir.path() / "frames.txt";
        std::filesystem::remove(counted);
        std::filesystem::remove(saveDir.path() / "offline.done");
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            playAndCut(saveDir.path(), server->loginPort(), server->gamePort(), trial, cut, counted);
        }
        // A prop changed on the server while the login runs.
        server->control("set 10001 item " + std::to_string(kRacedProp) + " " +
                        std::to_string(20 + trial % 7));
        int status = 0;
        bool reaped = false;
        if (ticketChangeOf(trial) == TicketChange::Raced) {
            // The tickets change on the server once the offline play is over, at a point of the login that
            // moves from trial to trial (0 to 240 ms after it starts).
            for (int waited = 0;
                 waited < 4000 && !reaped && !std::filesystem::exists(saveDir.path() / "offline.done");
                 ++waited) {
                reaped = ::waitpid(pid, &status, WNOHANG) == pid;
                ::usleep(2000);
            }
            ::usleep(static_cast<useconds_t>(60'000 * (trial / 3 % 5)));
            server->control("set 10001 tickets " + std::to_string(serverTickets(trial)));
        }
        if (!reaped) {
            ::waitpid(pid, &status, 0);
        }
        server->control("clear");
        const std::string text = readWhole(counted);
        return text.empty() ? -1 : std::atoi(text.c_str());
    }
};

TEST_F(SyncFaultTest, NothingIsLostDoubledOrUndoneWhereverTheLoginIsCut) {
    ASSERT_TRUE(server->started());
    {
        auto first = cleanLogin();  // the role and a save that agrees with it
        ASSERT_EQ(GAME_DATA_INFO.roleid_t.value, 10001);
    }
    ASSERT_TRUE(server->control("set 10001 item " + std::to_string(kUsedProp) + " 1000"));
    ASSERT_TRUE(server->control("set 10001 item " + std::to_string(kServerProp) + " 10"));
    ASSERT_TRUE(server->control("set 10001 tickets 6"));  // enough that a run offline never needs the refill
    { auto settle = cleanLogin(); }
    auto before = serverState();
    ASSERT_TRUE(before);
    const ServerState start = *before;

    // The road's length: one trial run through without a cut.
    int trials = 0;
    int killPoints = 0;
    std::int64_t quantity = 0;
    int lost = 0;
    int doubled = 0;
    int undone = 0;
    std::vector<Cut> cuts;
    std::vector<std::string> faults;
    const auto runTrial = [&](Cut cut) -> int {
        const int trial = trials++;
        const std::int64_t serverProp = before->items[kServerProp] + 1;
        const std::int64_t money = before->money + 5;
        const std::int64_t chapter = 2 + trial % 4;
        server->control("set 10001 item " + std::to_string(kServerProp) + " " + std::to_string(serverProp));
        server->control("set 10001 money " + std::to_string(money));
        server->control("lock 10001 " + std::to_string(chapter) + " 3600");
        const TicketChange ticketChange = ticketChangeOf(trial);
        if (ticketChange == TicketChange::Server) {
            server->control("set 10001 tickets " + std::to_string(serverTickets(trial)));
        }
        // The table's tickets: a ticket spent offline goes up; a count changed on the server stands.
        const std::int64_t tickets =
            ticketChange == TicketChange::Offline ? before->tickets - 1 : serverTickets(trial);
        if (!cut.kill) {
            server->control("cut game after " + std::to_string(cut.at) + " times 1");
        }
        const int frames = runChild(trial, cut);
        // A child that did not get through its offline play (a busy machine) changed nothing to count.
        const bool played = std::filesystem::exists(saveDir.path() / "offline.done");
        auto game = cleanLogin();
        if (!played) {
            ADD_FAILURE() << "trial " << trial << ": the offline play did not start";
            before = serverState();
            return frames;
        }
        auto after = serverState();
        if (!after) {
            ADD_FAILURE() << "no server state after trial " << trial;
            return frames;
        }
        const GameDataInfo& d = GAME_DATA_INFO;
        const auto note = [&](int& counter, const std::string& what) {
            ++counter;
            faults.push_back("trial " + std::to_string(trial) + " (" + (cut.kill ? "kill" : "drop") + " at " +
                             std::to_string(cut.at) + "): " + what);
        };
        const auto compare = [&](const std::string& what, std::int64_t got, std::int64_t want, int* lessIs,
                                 int* moreIs) {
            if (got < want) {
                note(*lessIs, what + " " + std::to_string(got) + " < " + std::to_string(want));
            } else if (got > want) {
                note(*moreIs, what + " " + std::to_string(got) + " > " + std::to_string(want));
            }
        };
        // A use is taken once by the server: more left is a use lost, less is a use taken twice.
        compare("server's used prop", after->items[kUsedProp], before->items[kUsedProp] - 1, &doubled, &lost);
        compare("server's changed prop", after->items[kServerProp], serverProp, &undone, &undone);
        compare("server's raced prop", after->items[kRacedProp], 20 + (trial % 7), &undone, &undone);
        quantity = storeQuantity();
        compare("server's leaves", after->money, money + quantity, &lost, &doubled);
        compare("server's lock chapter", after->lockChapter, chapter, &undone, &undone);
        if (ticketChange == TicketChange::Offline) {
            compare("server's tickets", after->tickets, tickets, &doubled, &undone);
        } else {
            compare("server's tickets", after->tickets, tickets, &undone, &undone);
        }
        const bool newStage = before->highest + 1 <= max_level - 1;
        compare("server's stages", after->stages, before->stages + (newStage ? 1 : 0), &lost, &doubled);
        const PropInfo* used = propOf(kUsedProp);
        const PropInfo* changed = propOf(kServerProp);
        const PropInfo* raced = propOf(kRacedProp);
        if (used == nullptr || changed == nullptr || raced == nullptr) {
            ADD_FAILURE() << "no prop records";
            return frames;
        }
        compare("game's used prop", used->propSum + used->useCount, after->items[kUsedProp], &lost, &doubled);
        compare("game's pending uses", used->useCount, 0, &doubled, &lost);
        compare("game's changed prop", changed->propSum, after->items[kServerProp], &undone, &undone);
        compare("game's raced prop", raced->propSum, after->items[kRacedProp], &undone, &undone);
        compare("game's leaves", d.money_t.value, after->money, &lost, &doubled);
        compare("game's energy", d.curEnergy_t.value, after->spirit, &undone, &undone);
        compare("game's energy at most its maximum", std::min<std::int64_t>(d.curEnergy_t.value, max_spirit),
                d.curEnergy_t.value, &doubled, &doubled);
        compare("game's tickets", d.curTicket_t.value, after->tickets, &undone, &undone);
        compare("game's lock chapter", d.unLockChapter.value, after->lockChapter, &undone, &undone);
        compare("game's stages", static_cast<std::int64_t>(d.stageScoresInfo_t.value.size()), after->stages,
                &lost, &doubled);
        compare("game's queued stage changes",
                static_cast<std::int64_t>(d.stageScoresInfo_t_Change.value.size()), 0, &lost, &lost);
        compare("game's kept store orders",
                static_cast<std::int64_t>(native.personalData.storeOrders().fields().size()), 0, &lost,
                &lost);
        // The save holds what memory holds.
        userDefaultData& save = game->save();
        compare("saved leaves", save.getInteger(d.money_t), d.money_t.value, &lost, &doubled);
        compare("saved energy", save.getInteger(d.curEnergy_t), d.curEnergy_t.value, &undone, &undone);
        compare("saved lock chapter", save.getInteger(d.unLockChapter), d.unLockChapter.value, &undone,
                &undone);
        compare("saved tickets", save.getInteger(d.curTicket_t), d.curTicket_t.value, &undone, &undone);
        compare("saved highest stage", save.getInteger(d.curMaxStage_t), d.curMaxStage_t.value, &lost, &lost);
        game.reset();
        before = after;
        return frames;
    };

    const int road = runTrial({true, -1});
    ASSERT_GT(road, 10) << "the road counted no frames";
    // Cut points: every frame of the road (kill) and every message the server takes (drop).
    const int wanted = wantedTrials();
    if (wanted == 0) {
        for (const int at : {0, 2, road / 4, road / 2, (3 * road) / 4, road - 2}) {
            cuts.push_back({true, at});
        }
        for (const int at : {3, 9}) {
            cuts.push_back({false, at});
        }
    } else {
        while (static_cast<int>(cuts.size()) < wanted) {
            for (int at = 0; at <= road && static_cast<int>(cuts.size()) < wanted; ++at) {
                cuts.push_back({true, at});
            }
            for (int at = 1; at <= 14 && static_cast<int>(cuts.size()) < wanted; ++at) {
                cuts.push_back({false, at});
            }
        }
    }
    int kills = 0;
    for (const Cut& cut : cuts) {
        runTrial(cut);
        ++killPoints;
        kills += cut.kill ? 1 : 0;
    }
    for (const std::string& f : faults) {
        ADD_FAILURE() << f;
    }
    std::printf(
        "sync faults: server before %ld leaves, %ld of prop %ld, %ld stages; after %ld leaves, %ld, %ld "
        "stages (store purchase %ld leaves a trial)\n",
        start.money, start.items.at(kUsedProp), kUsedProp, start.stages, before->money,
        before->items[kUsedProp], before->stages, quantity);
    std::printf(
        "sync faults: %d trials, %d cut points (%d kill -9, %d dropped links; road of %d frames), %d lost, "
        "%d doubled, %d undone\n",
        trials, killPoints, kills, killPoints - kills, road, lost, doubled, undone);
    RecordProperty("trials", trials);
    RecordProperty("cut_points", killPoints);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(undone, 0);
}

}  // namespace
