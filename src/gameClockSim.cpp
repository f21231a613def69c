/*
 * Runs the real game clock on a fresh save for a set number of ticks and logs what each tick
 * causes. runClockSim points the file layer at a new directory, boots the game, puts the energy
 * and the ticket in a spent state and then steps frames. Requests and events are reported by
 * callbacks as they happen, while save writes are found by comparing the store with its state
 * after the previous tick. All of them share one tick counter and fill the totals printed at the
 * end. The writable path and the frame clock have to be set before runEntry, because the save is
 * already open when it returns.
 */
#include "gameClockSim.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "entry.h"
#include "game.h"
#include "platform/base/Clock.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "world/native/native.h"
#include "world/system/game/gameui/endlessModeUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

using platform::Value;
using StoreSnapshot = std::map<std::string, std::string>;

constexpr float kFrame = 1.0f / 60;

// A directory of its own under $HEXPOP_WRITABLE_DIR (or the temporary directory): the save made there is
// always new, and no player's save is ever opened.
std::string makeSimDirectory(std::ostream& out) {
    const char* env = std::getenv("HEXPOP_WRITABLE_DIR");
    // An empty variable counts as unset; an empty base would put the directory under the current
    // one.
    const std::filesystem::path base = (env != nullptr && *env != '\0')
                                           ? std::filesystem::path(env)
                                           : std::filesystem::temp_directory_path();
    // With the error code the call does not throw; if the base cannot be made, mkdtemp fails below
    // and reports it.
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    std::string pattern = (base / "clock-sim-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so afterwards pattern holds the real
    // directory name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        out << "hexpop: cannot make a directory for the clock simulation under " << base.string() << "\n";
        return {};
    }
    return pattern;
}

// Copies every key with its value as text, so the result stays as it was while the clock goes on
// writing.
StoreSnapshot snapshot(const platform::KeyValueStore& store) {
    StoreSnapshot values;
    for (const std::string& key : store.keys()) {
        values.emplace(key, store.getString(key));
    }
    return values;
}

// The payload of a request or an event as JSON, without the dispatcher's own fields.
std::string payload(const Value& record) {
    if (!record.isRecord()) {
        return "{}";
    }
    Value fields = Value::record();
    for (const auto& [key, value] : record.fields()) {
        if (key != "name" && key != "stop" && key != "target") {
            fields.set(key, value);
        }
    }
    return fields.dump();
}

// The clock's events, as its rules dispatch them.
constexpr std::string_view kClockEvents[] = {g_name_event_netStatus,
                                             g_name_event_freshmanTask_UpdateCountDown,
                                             g_name_event_ticketStatus,
                                             g_name_event_data_energyc,
                                             g_name_event_data_energyt,
                                             g_name_event_game_enter_background,
                                             g_name_event_game_enter_foreground};

// The map keeps the names sorted, so two runs with the same counts print the same line.
void printCounts(std::ostream& out, std::string_view what, const std::map<std::string, int>& counts) {
    out << "# " << what << ":";
    if (counts.empty()) {
        out << " nothing";
    }
    for (const auto& [name, count] : counts) {
        out << " " << name << " " << count;
    }
    out << "\n";
}

}  // namespace

int runClockSim(std::int64_t seconds, std::ostream& out) {
    // Zero passes: the game starts, no frame is stepped and the run still ends with status 0.
    if (seconds < 0) {
        out << "hexpop: --seconds takes a whole number of seconds\n";
        return 2;
    }
    const std::string dir = makeSimDirectory(out);
    if (dir.empty()) {
        return 1;
    }
    platform::FileUtils::instance().setWritablePath(dir);
    auto& director = platform::Director::instance();
    director.setFrameClock(std::make_unique<platform::FixedFrameClock>(kFrame));

    runEntry();
    if (g_gi == nullptr || !g_gi->_ud || !g_gi->_ud->isOpen()) {
        out << "hexpop: the game did not start with a save in " << dir << "\n";
        shutdownGame();
        return 1;
    }
    game& g = *g_gi;
    userDefaultData& save = *g._ud;
    GameDataInfo& d = GAME_DATA_INFO;

    // A new player's offline start, then one stage (one energy point) and one endless game (the ticket).
    save.firstInitDate();
    save.initEnterGameConti();
    save.initUserDefault();
    save.readUserDefault();
    save.readStageScoresInfo();
    serverTimeCount = platform::Clocks::wall().now().epochSeconds;
    d.energy_TimeStart_t.value = 1;
    // One point below the maximum leaves the clock something to restore: were the maximum 30, this
    // would be 29.
    d.curEnergy_t.value = max_spirit - 1;
    save.writeBeforeBattle();
    endlessModeUI().updateTicket();

    // The game server is reached and never answers.
    serverType = serverType_Gs;
    g_connetNetStatus = true;
    g_connetNet_isPing = false;
    g_connetNet_isTimeOut = false;
    g_connetNet_timeout = 0;

    out << "# clock simulation: " << seconds << " s of " << kFrame << " s frames, new save "
        << save.store()->path() << "\n";
    out << "# start: server time " << serverTimeCount << ", energy " << d.curEnergy_t.value << " of "
        << max_spirit << " (one stage started), tickets " << d.curTicket_t.value
        << " (the endless ticket spent), game-server link up and silent\n";

    // The callbacks below hold this by reference, so each line they print carries the tick current
    // at that moment.
    std::int64_t tick = 0;
    std::map<std::string, int> sent;
    std::map<std::string, int> saved;
    std::map<std::string, int> dispatched;
    g.requestSink = [&](std::string_view key, const Value& fields) {
        out << "t=" << tick << " sent " << key << " " << payload(fields) << "\n";
        ++sent[std::string(key)];
    };
    std::vector<std::string> handles;
    for (std::string_view name : kClockEvents) {
        // The name is captured by value because the loop variable is gone by the time an event
        // arrives.
        handles.push_back(g.eventCenter->addEventListener(name, [&, name](const Value& event) {
            out << "t=" << tick << " dispatched " << name << " " << payload(event) << "\n";
            ++dispatched[std::string(name)];
        }));
    }

    // Taken after the set-up, so that the writes made there are not reported as changes of the
    // first tick.
    StoreSnapshot stored = snapshot(*save.store());
    native.startGameClock([&](float dt) {
        // Counted before the rules run, so what they send or dispatch is labelled with this tick,
        // the first being t=1.
        ++tick;
        g.GameTimeUpdata(dt);
        StoreSnapshot now = snapshot(*save.store());
        for (const auto& [key, value] : now) {
            const auto before = stored.find(key);
            // A key counts when it is new or its text differs; rewriting the same value does not
            // show, and several writes within one tick count once.
            if (before == stored.end() || before->second != value) {
                out << "t=" << tick << " saved " << key << " = " << value << "\n";
                ++saved[key];
            }
        }
        stored = std::move(now);
    });
    // Frame times add up to whole seconds only roughly, so the frames run until the clock has ticked.
    const std::int64_t frameLimit = seconds * 60 + 600;
    for (std::int64_t frame = 0; tick < seconds && frame < frameLimit; ++frame) {
        director.stepFrame(kFrame);
    }

    printCounts(out, "sent", sent);
    printCounts(out, "saved", saved);
    printCounts(out, "dispatched", dispatched);
    out << "# clock simulation finished: " << tick << " ticks, server time " << serverTimeCount << "\n";
    // The listeners, the clock callback and the request sink refer to locals of this function, so
    // all are detached before it returns and before the game is shut down.
    for (const std::string& handle : handles) {
        g.eventCenter->removeEventListener(handle);
    }
    native.stopGameClock();
    g.requestSink = nullptr;
    shutdownGame();
    return tick == seconds ? 0 : 1;
}
