// One frame of the running classic battle as the window runs it: the battle's own work (flight, hit test,
// triggers, physics, pots), the director's frame (actions, timed steps, armatures) and the scene drawn
// into an off-screen target of the headless screenshot's size, on the largest classic stage of the set,
// with a bullet in flight and balls falling. The battle fires again whenever it can and keeps a dozen
// balls falling; it is opened afresh (outside the timing) when it ends or its board runs low. The time
// is also reported as a fraction of a 60 Hz frame (16.7 ms). Skips when the layouts are not there.
// Argument 0 draws every frame whole; 1 draws into a target in the window's format that keeps its pixels,
// as the window's own framebuffer does (only what changed is drawn), and reports the drawn pixels a frame.
// With BATTLE_FRAME_DUMP=DIR set, the kept target's frames are also written outside the timing: a hash of
// each frame's pixels, one a line, into DIR/frames-N.txt (N the argument), and every 100th frame as a PNG,
// so two builds can be shown to draw the same pictures (BATTLE_FRAME_DUMP_AT=N writes frame N's PNG too).
// BATTLE_FRAME_STAGE=N plays stage N instead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>

#include "BattleBenchGame.h"
#include "FrameHash.h"
#include "config/GameNumbers.h"
#include "config/config.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Director.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/StageCatalogue.h"
#include "world/system/game/logic/StageLayout.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr double kFrameSeconds = 0.0167;
// Balls kept falling, and the fewest board bubbles a battle goes on with.
constexpr int kFalling = 12;
constexpr int kFewestBubbles = 40;
constexpr platform::Size kTarget{540, 960};

int bubblesOn(const MapData& board) {
    int n = 0;
    for (int row = 1; row <= board._total_row; ++row) {
        for (int col = 1; col <= board.getColumnNumAt(row); ++col) {
            n += board.getDataAt(row, col) ? 1 : 0;
        }
    }
    return n;
}

// The game object with what a battle needs, the shipped tables, the battle armatures and the off-screen
// target, made before any scene so that pictures and labels get their sizes as in the window.
class Game {
  public:
    explicit Game(bool kept) {
        ok_ = bench::useShippedData();
        if (!ok_) {
            return;
        }
        platform::setLogThreshold(platform::LogLevel::Error);
        platform::audio::AudioEngine::instance().setBackend(platform::audio::createSilentBackend());
        auto& director = platform::Director::instance();
        director.reset();
        director.setDesignResolutionSize(g_game_resolutionSize.width, g_game_resolutionSize.height, 3);
        target_ = std::make_unique<platform::render::OffscreenRenderer>(kTarget, !kept);
        if (kept && target_->isValid()) {
            target_->renderer()->setRetainsFrame(true);
        }
        tables_ = bench::installBattleServices(g_);
        SceneManager::loadBattleArmatures();
        const char* stage = std::getenv("BATTLE_FRAME_STAGE");
        stage_ = stage != nullptr && *stage != '\0' ? std::atoi(stage) : largestClassicStage();
    }
    ~Game() {
        battle_.reset();
        platform::Director::instance().reset();
        g_gi = nullptr;
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool ok() const { return ok_ && target_->isValid() && stage_ != 0; }
    int stage() const { return stage_; }
    Battle& battle() { return *battle_; }

    // A fresh battle on the stage, its opening played until the launcher is loaded.
    bool open() {
        battle_.reset();
        platform::Random::shared().setSeed(1);
        g_.gameData->reset();
        std::string error;
        battle_ = Battle::open(
            *g_mdata_c_stage->getById(stage_),
            {*g_.gameData, g_.eventCenter, *g_.ruler, platform::Random::shared(), g_.sceneManager.get()},
            error);
        if (!battle_) {
            return false;
        }
        g_.gameData->setMoves(999);
        for (int i = 0; i < 600 && !battle_->canFire(); ++i) {
            frame();
        }
        return battle_->canFire();
    }

    // Whether the battle needs opening again: it ended, or too few bubbles are left to drop.
    bool spent() const {
        return battle_->isWon() || battle_->isLost() || bubblesOn(battle_->board()) < kFewestBubbles;
    }

    // One frame as the window runs it: the battle and the director's frame, then the drawing.
    void step() {
        battle_->update(kDt);
        platform::Director::instance().stepFrame(kDt);
    }
    void draw() { target_->render(platform::Director::instance().getRunningScene()); }
    std::uint64_t pixelHash() const { return frameHash(target_->image()); }
    bool savePng(const std::string& path) const { return target_->savePng(path); }
    long long drawnArea() const { return target_->isValid() ? target_->renderer()->drawnArea() : 0; }
    void frame() {
        step();
        draw();
    }

    // Fires whenever the launcher may, sweeping the aims; drops the lowest bubble while fewer than a
    // dozen balls fall.
    void keepBusy() {
        if (battle_->canFire() && battle_->launcher()._runningBullet.empty()) {
            aim_ = aim_ >= 150 ? 30 : aim_ + 17;
            battle_->fire(aim_ * std::numbers::pi / 180);
        }
        if (battle_->fallingCount() >= kFalling) {
            return;
        }
        MapData& board = battle_->board();
        for (int row = board._total_row; row >= 1; --row) {
            for (int col = 1; col <= board.getColumnNumAt(row); ++col) {
                if (platform::RefPtr<Bubble> bubble = board.getDataAt(row, col)) {
                    board.setDataAt(row, col, nullptr);
                    bubble->drop(std::nullopt);
                    return;
                }
            }
        }
    }

  private:
    int largestClassicStage() {
        int best = 0;
        int bestCells = 0;
        MapData board;
        for (int stage = 1; stage <= 75; ++stage) {
            const auto row = g_mdata_c_stage->getById(stage);
            if (!row || row->getType() != StageType::Classic) {
                continue;
            }
            if (!board.loadMapInfo(std::string(kStageLayoutModulePrefix) + stageLayoutName(stage))) {
                continue;
            }
            const int cells = bubblesOn(board);
            if (cells > bestCells) {
                bestCells = cells;
                best = stage;
            }
            board.clear();
        }
        return best;
    }

    bool ok_ = false;
    game g_;
    std::unique_ptr<platform::render::OffscreenRenderer> target_;
    std::unique_ptr<mdataManager> tables_;
    std::unique_ptr<Battle> battle_;
    int stage_ = 0;
    int aim_ = 30;
};

void BM_ClassicBattleFrame(benchmark::State& state) {
    Game game(state.range(0) != 0);
    if (!game.ok()) {
        state.SkipWithError("no stage layouts under res/iphone5/Stage/Data, or no off-screen target");
        return;
    }
    if (!game.open()) {
        state.SkipWithError("the largest classic stage does not open");
        return;
    }
    std::chrono::steady_clock::duration spent{};
    std::chrono::steady_clock::duration drawing{};
    double falling = 0;
    double flying = 0;
    double drawn = 0;
    const char* dumpDir = std::getenv("BATTLE_FRAME_DUMP");
    std::ofstream hashes;
    if (dumpDir != nullptr && *dumpDir != '\0') {
        hashes.open(std::string(dumpDir) + "/frames-" + std::to_string(state.range(0)) + ".txt");
    }
    long long frameNumber = 0;
    const char* at = std::getenv("BATTLE_FRAME_DUMP_AT");
    const long long dumpAt = at != nullptr ? std::atoll(at) : -1;
    for (auto _ : state) {
        if (game.spent()) {
            state.PauseTiming();
            game.open();
            state.ResumeTiming();
        }
        const auto begin = std::chrono::steady_clock::now();
        game.keepBusy();
        game.step();
        const auto stepped = std::chrono::steady_clock::now();
        game.draw();
        const auto end = std::chrono::steady_clock::now();
        spent += end - begin;
        drawing += end - stepped;
        drawn += static_cast<double>(game.drawnArea());
        falling += game.battle().fallingCount();
        flying += static_cast<double>(game.battle().launcher()._runningBullet.size());
        if (hashes.is_open()) {
            state.PauseTiming();
            hashes << std::hex << game.pixelHash() << '\n';
            if (frameNumber % 100 == 0 || frameNumber == dumpAt) {
                game.savePng(std::string(dumpDir) + "/frame-" + std::to_string(state.range(0)) + "-" +
                             std::to_string(frameNumber) + ".png");
            }
            state.ResumeTiming();
        }
        ++frameNumber;
    }
    const double iterations = static_cast<double>(state.iterations());
    const auto fraction = [&](std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double>(d).count() / iterations / kFrameSeconds;
    };
    state.counters["frame_fraction"] = fraction(spent);
    state.counters["drawing_fraction"] = fraction(drawing);
    state.counters["stage"] = game.stage();
    state.counters["falling_mean"] = falling / iterations;
    state.counters["flying_mean"] = flying / iterations;
    state.counters["drawn_pixels_mean"] = drawn / iterations;
}
// BATTLE_FRAME_ITERATIONS=N runs N frames instead (under a profiler that counts instructions).
int frames() {
    const char* given = std::getenv("BATTLE_FRAME_ITERATIONS");
    return given != nullptr && std::atoi(given) > 0 ? std::atoi(given) : 1200;
}
BENCHMARK(BM_ClassicBattleFrame)->Arg(0)->Arg(1)->Iterations(frames())->Unit(benchmark::kMicrosecond);

}  // namespace
