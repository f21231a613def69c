// The battle soak: the game's own battle, headless, through many battles of every stage row (every stage
// type and the endless mode) with random aims, to find what only a long run shows: a fault the
// sanitizers see, or memory that grows. Each battle opens on the next row of the stage table, fires up to
// --shots random aims (10 to 170 degrees), each flown and settled, and closes; every fifth battle is the
// endless mode. The live heap and the resident size are printed after the first round of rows, every
// --report battles and at the end:
//   battlesoak --battles 2500 --seed 1 [--shots 8] [--report 250]
// It exits 1 when a battle does not open. scripts/soak-battles.sh runs it in parallel processes under
// the sanitizers.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HEXPOP_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEXPOP_SOAK_ASAN 1
#endif
#endif
#ifdef HEXPOP_SOAK_ASAN
// The sanitizer runtime's count of the bytes the program holds (its header is not installed everywhere).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "config/GameNumbers.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kLoadFrames = 600;
constexpr int kShotFrames = 1800;

struct Options {
    long battles = 100;
    unsigned seed = 1;
    int shots = 8;
    long report = 250;
};

// Bytes the program holds on its heap now.
std::size_t liveHeap() {
#ifdef HEXPOP_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::size_t residentBytes() {
    std::ifstream in("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

double mib(std::size_t bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

struct Tally {
    long won = 0, lost = 0, capped = 0, shots = 0, frames = 0;
    std::int64_t score = 0;
    std::map<int, long> byType;
};

// One battle on the row with random aims; the result goes to the tally.
bool playBattle(game& g, const mdata::c_stage& row, platform::Random& aims, int shotCap, Tally& tally) {
    platform::Director::instance().reset();
    g.eventCenter = EventProtocol::create();
    g.gameData = std::make_unique<GameData>();
    g.ruler = std::make_unique<Ruler>();
    g.sceneManager = std::make_unique<SceneManager>();
    std::string error;
    std::unique_ptr<Battle> battle = Battle::open(
        row, {*g.gameData, g.eventCenter, *g.ruler, platform::Random::shared(), g.sceneManager.get()}, error);
    if (!battle) {
        std::fprintf(stderr, "battlesoak: stage %lld does not open: %s\n",
                     static_cast<long long>(row.getId()), error.c_str());
        return false;
    }
    auto frame = [&] {
        ++tally.frames;
        battle->update(kDt);
        platform::Director::instance().stepFrame(kDt);
    };
    ++tally.byType[row.getType()];
    for (int shot = 0; shot < shotCap; ++shot) {
        for (int i = 0; i < kLoadFrames && !battle->canFire() && !battle->isWon() && !battle->isLost(); ++i) {
            frame();
        }
        if (battle->isWon() || battle->isLost() || !battle->canFire()) {
            break;
        }
        const double degrees = 10 + aims.nextDouble() * 160;
        if (!battle->fire(degrees * std::numbers::pi / 180)) {
            break;
        }
        ++tally.shots;
        frame();
        for (int i = 0; i < kShotFrames && !battle->isSettled(); ++i) {
            frame();
        }
    }
    tally.score += g.gameData->getScore();
    if (battle->isWon()) {
        ++tally.won;
    } else if (battle->isLost()) {
        ++tally.lost;
    } else {
        ++tally.capped;
    }
    battle->close();
    battle.reset();
    platform::Director::instance().reset();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--battles") {
            opt.battles = std::atol(argv[i + 1]);
        } else if (a == "--seed") {
            opt.seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        } else if (a == "--shots") {
            opt.shots = std::atoi(argv[i + 1]);
        } else if (a == "--report") {
            opt.report = std::max(1L, std::atol(argv[i + 1]));
        } else {
            std::fprintf(stderr, "usage: battlesoak --battles N --seed S [--shots K] [--report M]\n");
            return 2;
        }
    }
    auto& files = platform::FileUtils::instance();
    const char* env = std::getenv("HEXPOP_RESOURCE_DIR");
    files.setResourceRoot(env != nullptr && *env != 0 ? env : HEXPOP_SOAK_RESOURCE_DIR);
    files.setSearchPaths({"src", "res/", ""});
    platform::setLogThreshold(platform::LogLevel::Error);
    platform::audio::AudioEngine::instance().setBackend(platform::audio::createSilentBackend());
    platform::Director::instance().reset();
    auto tables = std::make_unique<mdataManager>();
    initGameDataInfo();
    game g;
    g_gi = &g;
    if (g_mdata_c_stage == nullptr || g_mdata_c_stage->_data == nullptr ||
        g_mdata_c_stage->_data->size() == 0) {
        std::fprintf(stderr, "battlesoak: the stage table does not load\n");
        return 1;
    }
    std::vector<mdata::c_stage> stages, endless;
    const auto next = g_mdata_c_stage->iterator();
    for (auto row = next(); row; row = next()) {
        (row->getType() == StageType::Endless ? endless : stages).push_back(*row);
    }
    platform::Random aims;
    aims.setSeed(opt.seed);
    platform::Random::shared().setSeed(opt.seed * 7919u + 1);
    Tally tally;
    const auto begin = std::chrono::steady_clock::now();
    std::size_t firstHeap = 0, firstResident = 0;
    const long settleBattles =
        std::min<long>(opt.battles, static_cast<long>(stages.size() + endless.size()) * 5 / 4);
    for (long i = 0; i < opt.battles; ++i) {
        // Every fifth battle is the endless mode; the others go round the stages.
        const mdata::c_stage& row =
            i % 5 == 4 && !endless.empty()
                ? endless[static_cast<std::size_t>(i / 5) % endless.size()]
                : stages[static_cast<std::size_t>((i - i / 5 + opt.seed) % stages.size())];
        if (!playBattle(g, row, aims, opt.shots, tally)) {
            return 1;
        }
        const long done = i + 1;
        if (done == settleBattles) {
            // After one round of every row: what every later report is compared with.
            firstHeap = liveHeap();
            firstResident = residentBytes();
        }
        if (done == settleBattles || done % opt.report == 0 || done == opt.battles) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            std::printf("battlesoak: %ld battles (%ld shots) in %.0f s: heap %.1f MiB, resident %.1f MiB\n",
                        done, tally.shots, seconds, mib(liveHeap()), mib(residentBytes()));
            std::fflush(stdout);
        }
    }
    std::printf(
        "battlesoak: done: %ld battles, %ld shots, %ld frames, score %lld in all, won %ld, lost %ld, shot "
        "cap %ld;",
        opt.battles, tally.shots, tally.frames, static_cast<long long>(tally.score), tally.won, tally.lost,
        tally.capped);
    for (const auto& [type, n] : tally.byType) {
        std::printf(" type %d: %ld", type, n);
    }
    std::printf(
        "\nbattlesoak: memory after the first %ld battles: heap %.1f MiB, resident %.1f MiB; at the end: "
        "heap %.1f MiB, resident %.1f MiB\n",
        settleBattles, mib(firstHeap), mib(firstResident), mib(liveHeap()), mib(residentBytes()));
    g_gi = nullptr;
    return 0;
}
