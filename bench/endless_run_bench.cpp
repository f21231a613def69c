// A ten-minute endless run, headless, frame after frame as the window runs it (the battle's own work and the
// director's frame): a scripted player fires whenever it can, finishes the awake boss piece every 20 s so
// that the stages change, and buys a revive at every fail. Reported: the worst frame and the mean frame as
// fractions of a 60 Hz frame (16.7 ms), the worst frame that loaded a stage's band (all of its layout at
// once) and the worst bonus-loading frame (three rows a frame), and the stages reached. Skips when the
// layouts are not there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numbers>
#include <string>

#include "BattleBenchGame.h"
#include "config/constName.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "world/system/game/bubble/Morgana.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/EndlessModeScene.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr double kFrameSeconds = 0.0167;
constexpr int kRunFrames = 10 * 60 * 60;
constexpr int kFramesPerGoal = 20 * 60;
constexpr int kEndlessStage = 10001;

void send(const platform::Value& event) {
    g_gi->eventCenter->dispatchEvent(event);
}

void BM_EndlessTenMinuteRun(benchmark::State& state) {
    game g;
    if (!bench::useShippedData()) {
        state.SkipWithError("the shipped layouts are not there");
        return;
    }
    platform::setLogThreshold(platform::LogLevel::Error);
    platform::audio::AudioEngine::instance().setBackend(platform::audio::createSilentBackend());
    platform::Director::instance().reset();
    auto tables = bench::installBattleServices(g);
    SceneManager::loadBattleArmatures();
    platform::Random::shared().setSeed(7);
    const std::optional<mdata::c_stage> row = g_mdata_c_stage->getById(kEndlessStage);
    if (!row) {
        state.SkipWithError("no endless stage row");
        return;
    }
    double worst = 0;
    double total = 0;
    double worstLoad = 0;
    double worstBonusLoad = 0;
    int stages = 0;
    int revives = 0;
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<Battle> battle = Battle::open(
            *row, {*g.gameData, g.eventCenter, *g.ruler, platform::Random::shared(), g.sceneManager.get()},
            error);
        auto* scene = battle ? dynamic_cast<EndlessModeScene*>(&battle->scene()) : nullptr;
        if (scene == nullptr) {
            state.SkipWithError(error.c_str());
            return;
        }
        int sinceGoal = 0;
        for (int f = 0; f < kRunFrames; ++f) {
            if (battle->canFire()) {
                const double angle = std::numbers::pi * (0.2 + 0.6 * platform::Random::shared().nextDouble());
                battle->fire(angle);
            }
            if (++sinceGoal >= kFramesPerGoal) {
                Morgana* boss = scene->_currentMorgana.get();
                if (boss != nullptr && !boss->_issleep && scene->_gameRunning && !scene->_isBonusStage) {
                    send(platform::Value::record(
                        {{"name", std::string(g_name_event_controller_bubbleEliminate)},
                         {"eliminateList", RuleServices::listOf({platform::RefPtr<Bubble>(boss)})}}));
                    send(platform::Value::record(
                        {{"name", std::string(g_name_event_controller_do_eliminate_and_drop)}}));
                    scene->checkTotalRow(10);
                    sinceGoal = 0;
                }
            }
            if (scene->state().failShown) {
                g.sceneManager->continueGame(0);
                ++revives;
            }
            const int stageBefore = scene->getStage();
            const bool bonusLoading = scene->_loadingBonusMap;
            const auto start = std::chrono::steady_clock::now();
            battle->update(kDt);
            platform::Director::instance().stepFrame(kDt);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, seconds);
            total += seconds;
            if (scene->getStage() != stageBefore) {
                worstLoad = std::max(worstLoad, seconds);
            }
            if (bonusLoading) {
                worstBonusLoad = std::max(worstBonusLoad, seconds);
            }
        }
        stages = scene->getStage();
        battle.reset();
    }
    state.counters["worst_frame_of_16.7ms"] = worst / kFrameSeconds;
    state.counters["mean_frame_of_16.7ms"] = total / kRunFrames / kFrameSeconds;
    state.counters["band_load_frame_ms"] = worstLoad * 1000;
    state.counters["bonus_load_frame_ms"] = worstBonusLoad * 1000;
    state.counters["stages"] = stages;
    state.counters["revives"] = revives;
    platform::Director::instance().reset();
    g_gi = nullptr;
}
BENCHMARK(BM_EndlessTenMinuteRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
