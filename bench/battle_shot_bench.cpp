// The battle's per-frame and per-shot work on the largest shipped stage: one frame of flight and hit test
// with eight bullets in the air, and one shot's resolution by the turn driver (matching, removal and
// scoring, the drop search, the after-drop step and the close). Each also reports its time as a fraction
// of a 60 Hz frame (16.7 ms). Skips when the layouts are not there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BattleBenchGame.h"
#include "config/GameNumbers.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/StageCatalogue.h"
#include "world/system/game/logic/StageLayout.h"
#include "world/system/game/logic/hitTestLogic.h"
#include "world/system/game/rules/GameController.h"
#include "world/system/game/scene/BattleScene.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr double kFrameSeconds = 0.0167;
// At least 2, since the spread of the aims divides by kBullets - 1.
constexpr int kBullets = 8;

// A game object with what a battle needs, the shipped tables, and the largest stage's board in a running
// battle scene with the turn driver bound to it.
class Battle {
  public:
    // When the layouts are missing it returns before anything is built, leaving driver_ and
    // tables_ null, so callers check ok() before any other call.
    Battle() {
        ok_ = bench::useShippedData();
        if (!ok_) {
            return;
        }
        tables_ = bench::installBattleServices(g_);
        // Built after installBattleServices, which creates the event center passed here.
        driver_ = std::make_unique<GameController>(g_.eventCenter, launcher_);
        random_.setSeed(1);
        board_.setRandom(random_);
        // The factories are hooked in before largestStage(), which already loads layouts into this
        // same board.
        board_.hooks().createById = [](int id) { return BubbleFactory::createById(id); };
        board_.hooks().createByTypeAndColor = [](int type, int color) {
            return BubbleFactory::createByTypeAndColor(type, color);
        };
        driver_->attachBoardHooks(board_);
        stage_ = largestStage();
    }
    // After a failed construction nothing was installed, so there is nothing to undo. Otherwise
    // the driver and the board are emptied while both still exist, and g_gi is cleared last so
    // that it stays set through these steps.
    ~Battle() {
        if (!ok_) {
            return;
        }
        driver_->clear();
        board_.clear();
        platform::Director::instance().reset();
        driver_.reset();
        g_gi = nullptr;
    }
    // g_gi points at this object's own g_, and the scene holds a pointer to board_, so a copy
    // would leave both aimed at the first object.
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    bool ok() const { return ok_; }
    int stage() const { return stage_; }

    // Loads the stage afresh and starts the battle on it.
    void start() {
        // The previous run's turn state and board go first, and the same seed is set again, so
        // every start draws the same sequence from random_.
        driver_->clear();
        board_.clear();
        random_.setSeed(1);
        const auto row = g_mdata_c_stage->getById(stage_);
        board_.loadMapInfo(std::string(kStageLayoutModulePrefix) + stageLayoutName(stage_), row->getMinthr(),
                           row->getMaxthr());
        // reset() comes before the setters so that it cannot undo the stage row and the move
        // count.
        g_.gameData->reset();
        g_.gameData->setSceneInfo(row);
        g_.gameData->setMoves(99);
        scene_ = BattleScene::create(static_cast<int>(row->getType()), stage_, &board_);
        platform::Director::instance().replaceScene(scene_);
        platform::Director::instance().stepFrame(kDt);
        // Rows and columns count from 1. Empty cells yield null and are skipped; each bubble found
        // is registered with the board and then born at its cell's position in the scene.
        for (int r = 1; r <= board_._total_row; ++r) {
            for (int c = 1; c <= board_._total_col; ++c) {
                if (platform::RefPtr<Bubble> bubble = board_.getDataAt(r, c)) {
                    board_.registerView(bubble);
                    bubble->born(*scene_, scene_->getBubblePositionAt(r, c));
                }
            }
        }
        board_._currentRow = 0;
        scene_->checkTotalRow(0);
        // The driver is bound last, once the scene exists, the bubbles are in it and the row
        // position is back at 0.
        driver_->init(*scene_);
    }

    GameController& driver() { return *driver_; }
    MapData& board() { return board_; }
    // Valid only after start(), which creates the scene.
    BattleScene& scene() { return *scene_; }

  private:
    // Size here is the grid, rows times columns, not the number of bubbles. Stages without a row,
    // of type Release or whose layout does not load are passed over, and stage 1 is the fallback.
    int largestStage() {
        int best = 1;
        int bestCells = 0;
        for (int stage = 1; stage <= 75; ++stage) {
            const auto row = g_mdata_c_stage->getById(stage);
            if (!row || row->getType() == StageType::Release) {
                continue;
            }
            if (!board_.loadMapInfo(std::string(kStageLayoutModulePrefix) + stageLayoutName(stage))) {
                continue;
            }
            const int cells = board_._total_row * board_._total_col;
            // Strictly greater, so the lowest id wins a tie: with grids of 100, 120 and 120 cells
            // the second stage is kept.
            if (cells > bestCells) {
                bestCells = cells;
                best = stage;
            }
            // board_ serves as scratch space here, so it is emptied before the next layout and is
            // empty again on return.
            board_.clear();
        }
        return best;
    }

    bool ok_ = false;
    game g_;
    std::unique_ptr<mdataManager> tables_;
    platform::Random random_;
    // Declared before scene_, which points at it, so the scene's reference is released before the
    // board is destroyed.
    MapData board_;
    platform::RefPtr<BattleScene> scene_;
    // Declared before driver_, which is constructed with it.
    BulletControllerModule launcher_;
    std::unique_ptr<GameController> driver_;
    int stage_ = 1;
};

// Mean seconds per iteration over the length of a frame: 33.4 ms spent in 10 iterations is 3.34 ms
// each, a fraction of 0.2.
void reportFrameFraction(benchmark::State& state, std::chrono::steady_clock::duration spent) {
    const double perIteration =
        std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    state.counters["frame_fraction"] = perIteration / kFrameSeconds;
}

void BM_FlightFrameEightBullets(benchmark::State& state) {
    Battle battle;
    if (!battle.ok()) {
        state.SkipWithError("no stage layouts under res/iphone5/Stage/Data yet");
        return;
    }
    battle.start();
    BattleScene& scene = battle.scene();
    hitTestLogic hitTest;
    hitTest.init(&battle.board(), &scene);
    std::vector<platform::RefPtr<Bullet>> bullets;
    std::vector<double> aims;
    for (int i = 0; i < kBullets; ++i) {
        // The ids cycle through 101 to 105, so the eight bullets get 101 to 105 and then 101 to
        // 103.
        platform::RefPtr<Bullet> bullet = BulletFactory::createById(101 + i % 5);
        bullet->born(scene, Ruler().getCurrentBulletBornPosition());
        // Aims fan out evenly from 0.2 pi (36 degrees) for bullet 0 to 0.8 pi (144 degrees) for
        // bullet 7.
        const double aim = std::numbers::pi * (0.2 + 0.6 * i / (kBullets - 1));
        bullet->setRadian(aim);
        bullet->setSpeed(Ruler::getBulletSpeed());
        bullet->setAccelerate(Ruler::getBulletAccelerate());
        bullet->normalShoot(true);
        // Stagger the bullets along their paths.
        for (int f = 0; f < i; ++f) {
            bullet->step(kDt);
        }
        bullets.push_back(bullet);
        aims.push_back(aim);
    }
    const platform::Node* layer = scene._bulletView.get();
    int contacts = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // One iteration is one frame for all the bullets together, so the reported time covers
        // eight steps and their hit tests.
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            Bullet& bullet = *bullets[i];
            bullet.step(kDt);
            const hitTestLogic::StepArgs args = hitTestLogic::StepArgs::of(bullet);
            const hitTestLogic::HitResult hit = hitTest.caculateHitPoint(args, layer);
            // The top-row test runs only when no bubble was hit, because the || stops at the first
            // true side.
            const bool done = hit.bubble != nullptr || hitTest.isHitLimitRow(args, layer).reachedTop;
            if (done) {
                ++contacts;
                // A finished bullet is shot again with its stored aim and the starting speed
                // instead of landing, so the loop keeps eight bullets going and puts no new bubble
                // on the board.
                bullet.setRadian(aims[i]);
                bullet.setSpeed(Ruler::getBulletSpeed());
                bullet.normalShoot(true);
            }
        }
    }
    reportFrameFraction(state, std::chrono::steady_clock::now() - begin);
    benchmark::DoNotOptimize(contacts);
    state.counters["stage"] = battle.stage();
    state.counters["contacts"] = contacts;
}
BENCHMARK(BM_FlightFrameEightBullets)->Unit(benchmark::kMicrosecond);

// An empty cell below the lowest plain bubble that has a same-colour neighbour, so the shot matches.
std::optional<std::pair<MapPos, int>> matchingCell(MapData& board) {
    const HexagonMapHelper& helper = board.getHelper();
    for (int r = board._total_row; r >= 1; --r) {
        for (int c = 1; c <= board._total_col; ++c) {
            platform::RefPtr<Bubble> bubble = board.getDataAt(r, c);
            // Only bubbles of type 1 with colours 1 to 5 can anchor the match.
            if (!bubble || bubble->_type != 1 || bubble->_color < 1 || bubble->_color > 5) {
                continue;
            }
            bool pair = false;
            std::optional<MapPos> free;
            helper.forEachNeighboor(r, c, [&](int nr, int nc, int) {
                if (!board.isLegal(nr, nc)) {
                    return;
                }
                platform::RefPtr<Bubble> near = board.getDataAt(nr, nc);
                // Keeps the first empty neighbour in a higher-numbered row, which is lower on the
                // board; later ones are ignored.
                if (!near && nr > r && !free) {
                    free = MapPos{nr, nc};
                } else if (near && near->_type == 1 && near->_color == bubble->_color) {
                    pair = true;
                }
            });
            // The free cell touches this bubble, which touches one of its own colour, so a new
            // bubble with this id there makes a connected group of at least three.
            if (pair && free) {
                return std::make_pair(*free, bubble->_id);
            }
        }
    }
    return std::nullopt;
}

void BM_ShotResolution(benchmark::State& state) {
    Battle battle;
    if (!battle.ok()) {
        state.SkipWithError("no stage layouts under res/iphone5/Stage/Data yet");
        return;
    }
    std::chrono::steady_clock::duration spent{};
    int eliminated = 0;
    for (auto _ : state) {
        // A shot changes the board, so each iteration rebuilds the battle with the library's timer
        // paused. The separate spent clock covers just the stepInEliminate call and feeds
        // frame_fraction.
        state.PauseTiming();
        battle.start();
        const auto cell = matchingCell(battle.board());
        if (!cell) {
            state.SkipWithError("no matching landing cell on the largest stage");
            return;
        }
        platform::RefPtr<Bubble> target =
            battle.driver().createBubbleAt(cell->first.row, cell->first.col, cell->second);
        // Read after start() has reset the game data, so the difference taken below counts this
        // shot alone.
        const int before = g_gi->gameData->getTotalEliminateCount();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        battle.driver().stepInEliminate(target);
        spent += std::chrono::steady_clock::now() - begin;
        eliminated += g_gi->gameData->getTotalEliminateCount() - before;
    }
    reportFrameFraction(state, spent);
    state.counters["stage"] = battle.stage();
    state.counters["eliminated_per_shot"] =
        static_cast<double>(eliminated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShotResolution)->Unit(benchmark::kMicrosecond);

}  // namespace
