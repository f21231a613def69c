// Heap allocations per frame of a classic battle in play: the battle system runs stage 1 headless, drawn
// every frame into a picture in memory (SDL's software renderer, no display), and each frame's calls of
// operator new are counted. One round is a held aim swinging back and forth for 60 frames, the release, the
// bullet's flight and the settling of the shot; the first rounds warm the caches and pools up and are not
// counted. The figures are allocations per frame in the steady phases: aiming, flight (the firing and the
// landing frames left out) and falling balls (frames where no ball reached a pot and none began to fall).
// Frames where something begins (a shot, a landing, a pot score) are counted apart as events, and the
// frame where the battle is won or lost (its result panel is read and built) apart as the outcome.
// Skips when the layouts are not there.
// With HEXPOP_ALLOC_TRACE set, every allocation of a counted steady frame prints its call stack to
// stderr (a line "allocation in <phase> frame" and the frames, symbolised as backtrace_symbols does):
// the way to find what still allocates. HEXPOP_ALLOC_TRACE=all prints the event and settling frames' too.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BattleBenchGame.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/scene/Director.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/StageLayout.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// Every operator new of the process, counted; the program is single-threaded while it counts.
std::uint64_t g_allocations = 0;
// The trace mode's call stacks of the allocations of the frame being stepped, kept without allocating
// until the frame's phase is known; at most kStacks a frame (a shot's settling frame can take thousands).
constexpr int kStacks = 8192;
constexpr int kDepth = 32;
bool g_tracing = false;
bool g_tracingAll = false;  // the event and settling frames too
bool g_inTrace = false;
void* g_stacks[kStacks][kDepth];
int g_stackDepth[kStacks];
int g_stackCount = 0;

void trace() {
    if (!g_tracing || g_inTrace || g_stackCount == kStacks) {
        return;
    }
    g_inTrace = true;
    g_stackDepth[g_stackCount] = backtrace(g_stacks[g_stackCount], kDepth);
    ++g_stackCount;
    g_inTrace = false;
}

// Prints the stacks of the frame just stepped when it belongs to a steady phase, after a line
// "frame <phase> <allocations>" when it allocated.
void flushTraces(const char* phase, bool steady, bool counted = false) {
    if ((steady || (g_tracingAll && counted)) && g_stackCount > 0) {
        char line[96];
        const int n = std::snprintf(line, sizeof line, "frame %s %d\n", phase, g_stackCount);
        (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(n));
        for (int i = 0; i < g_stackCount; ++i) {
            char head[96];
            const int len = std::snprintf(head, sizeof head, "allocation in %s frame\n", phase);
            (void)!write(STDERR_FILENO, head, static_cast<std::size_t>(len));
            backtrace_symbols_fd(g_stacks[i] + 2, g_stackDepth[i] - 2, STDERR_FILENO);
        }
    }
    g_stackCount = 0;
}

void* counted(std::size_t size) {
    ++g_allocations;
    trace();
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* countedAligned(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    trace();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a == 0 ? a : (size + a - 1) / a * a)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    trace();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    trace();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return countedAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return countedAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kStage = 1;
constexpr int kWarmUpRounds = 2;
constexpr int kRounds = 6;
constexpr int kAimFrames = 60;

// Allocations and frames of one phase.
struct Tally {
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    std::uint64_t worst = 0;
    std::uint64_t without = 0;  // frames that allocated nothing

    void add(std::uint64_t n) {
        allocations += n;
        ++frames;
        worst = std::max(worst, n);
        without += n == 0 ? 1 : 0;
    }
    double perFrame() const { return frames == 0 ? 0.0 : static_cast<double>(allocations) / frames; }
};

struct Tallies {
    Tally aim, flight, falling, events, settling, outcome;
};

// The game object the battle system needs, the shipped tables, and a picture the director draws into.
class BattleInPlay {
  public:
    BattleInPlay() {
        ok_ = bench::useShippedData();
        if (!ok_) {
            return;
        }
        platform::Director::instance().reset();
        tables_ = bench::installBattleServices(g_);
        platform::Random::shared().setSeed(3);
        renderer_ = std::make_unique<platform::render::OffscreenRenderer>(platform::Size{540, 960});
        if (renderer_->isValid()) {
            platform::Director::instance().setRenderer(renderer_.get());
        }
    }
    ~BattleInPlay() {
        if (!ok_) {
            return;
        }
        system_.reset();
        platform::Director::instance().setRenderer(nullptr);
        platform::Director::instance().reset();
        g_gi = nullptr;
    }
    BattleInPlay(const BattleInPlay&) = delete;
    BattleInPlay& operator=(const BattleInPlay&) = delete;

    bool ok() const { return ok_; }
    bool drawn() const { return renderer_ && renderer_->isValid(); }

    bool start() {
        g_.gameData->setMoves(99);
        system_ = std::make_unique<GameSystem>();
        system_->run(GameSystem::startArgs(kStage));
        // The start banner, then the stage's teaching panel, which the back key closes as its Start does.
        for (int f = 0; f < 240; ++f) {
            platform::Director::instance().stepFrame(kDt);
        }
        auto& input = platform::Director::instance().input();
        input.queueKeyPressed(platform::KeyCode::Back);
        input.queueKeyReleased(platform::KeyCode::Back);
        return battle() != nullptr;
    }

    Battle* battle() const { return system_ ? system_->battle() : nullptr; }

    // One frame; its allocations.
    std::uint64_t frame() {
        g_stackCount = 0;
        const std::uint64_t before = g_allocations;
        platform::Director::instance().stepFrame(kDt);
        return g_allocations - before;
    }

    // One round of play, its frames tallied into `into` when it is given.
    bool round(int n, Tallies* into) {
        auto& input = platform::Director::instance().input();
        for (int f = 0; f < 300 && battle() != nullptr && !battle()->canFire(); ++f) {
            frame();
        }
        if (battle() == nullptr || !battle()->canFire()) {
            return false;
        }
        input.queueTouchBegan(0, {534, 800});
        frame();
        for (int f = 0; f < kAimFrames; ++f) {
            const float x = 534 + 300 * std::sin(static_cast<float>(f) / 9);
            input.queueTouchMoved(0, {x, 1200});
            const std::uint64_t count = frame();
            if (into != nullptr) {
                into->aim.add(count);
            }
            flushTraces("aim", into != nullptr);
        }
        // The release points sweep the board so some shots drop balls.
        const float releaseX[] = {300, 760, 420, 650, 534, 360, 700, 480};
        const float x = releaseX[static_cast<std::size_t>(n) % std::size(releaseX)];
        input.queueTouchMoved(0, {x, 1200});
        input.queueTouchEnded(0, {x, 1200});
        std::uint64_t count = frame();
        if (into != nullptr) {
            into->events.add(count);
        }
        flushTraces("events", false, into != nullptr);
        for (int f = 0; f < 600 && battle() != nullptr; ++f) {
            const Battle& b = *battle();
            const bool flying = !b.launcher()._runningBullet.empty() && !b.shotRecord().landing;
            const int falling = b.fallingCount();
            const std::size_t pots = b.shotRecord().pots.size();
            const bool over = b.isWon() || b.isLost();
            count = frame();
            if (battle() == nullptr) {
                break;
            }
            const Battle& after = *battle();
            if (into != nullptr) {
                const bool stillFlying =
                    !after.launcher()._runningBullet.empty() && !after.shotRecord().landing;
                const bool fallChanged =
                    after.fallingCount() != falling || after.shotRecord().pots.size() != pots;
                const bool ends = !over && (after.isWon() || after.isLost());
                Tally& phase = ends                    ? into->outcome
                               : flying && stillFlying ? into->flight
                               : flying || fallChanged ? into->events
                               : falling > 0           ? into->falling
                                                       : into->settling;
                phase.add(count);
                const char* name = &phase == &into->flight    ? "flight"
                                   : &phase == &into->falling ? "falling"
                                   : &phase == &into->events  ? "events"
                                   : &phase == &into->outcome ? "outcome"
                                                              : "settling";
                flushTraces(name, &phase == &into->flight || &phase == &into->falling, true);
            }
            if (after.isSettled() && after.canFire()) {
                break;
            }
        }
        return true;
    }

  private:
    bool ok_ = false;
    game g_;
    std::unique_ptr<mdataManager> tables_;
    std::unique_ptr<platform::render::OffscreenRenderer> renderer_;
    std::unique_ptr<GameSystem> system_;
};

void report(benchmark::State& state, const char* name, const Tally& t) {
    state.counters[std::string(name) + "_per_frame"] = t.perFrame();
    state.counters[std::string(name) + "_worst"] = static_cast<double>(t.worst);
    state.counters[std::string(name) + "_frames"] = static_cast<double>(t.frames);
    state.counters[std::string(name) + "_frames_without"] = static_cast<double>(t.without);
}

void BM_BattleFrameAllocations(benchmark::State& state) {
    BattleInPlay play;
    if (!play.ok()) {
        state.SkipWithError("the stage layouts are not there");
        return;
    }
    if (!play.start()) {
        state.SkipWithError("the battle does not open");
        return;
    }
    Tallies tallies;
    if (std::getenv("HEXPOP_ALLOC_TRACE") != nullptr) {
        void* first[1];
        backtrace(first, 1);  // loads the unwinder now, not inside a counted frame
        g_tracing = true;
        g_tracingAll = std::string(std::getenv("HEXPOP_ALLOC_TRACE")) == "all";
    }
    for (auto _ : state) {
        for (int n = 0; n < kWarmUpRounds + kRounds; ++n) {
            if (!play.round(n, n < kWarmUpRounds ? nullptr : &tallies)) {
                break;
            }
        }
    }
    report(state, "aim", tallies.aim);
    report(state, "flight", tallies.flight);
    report(state, "falling", tallies.falling);
    report(state, "events", tallies.events);
    report(state, "settling", tallies.settling);
    report(state, "outcome", tallies.outcome);
    const Tally steady{tallies.aim.allocations + tallies.flight.allocations + tallies.falling.allocations,
                       tallies.aim.frames + tallies.flight.frames + tallies.falling.frames,
                       std::max({tallies.aim.worst, tallies.flight.worst, tallies.falling.worst}),
                       tallies.aim.without + tallies.flight.without + tallies.falling.without};
    report(state, "steady", steady);
    state.counters["drawn"] = play.drawn() ? 1 : 0;
    // The figures to compare, side by side at the row's end: allocations per frame (worst frame).
    char summary[200];
    std::snprintf(summary, sizeof summary,
                  "steady %.2f (%llu) | start frames %.1f (%llu) | settling %.2f (%llu) | outcome %llu",
                  steady.perFrame(), static_cast<unsigned long long>(steady.worst), tallies.events.perFrame(),
                  static_cast<unsigned long long>(tallies.events.worst), tallies.settling.perFrame(),
                  static_cast<unsigned long long>(tallies.settling.worst),
                  static_cast<unsigned long long>(tallies.outcome.allocations));
    state.SetLabel(summary);
}
BENCHMARK(BM_BattleFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
