// Loading every shipped stage layout into the board store: the read, the decode, the random colour fill and
// the bubbles of all 75 stages, as a battle start does once per stage. Skips when the layouts are not there.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RandomMapLogic.h"
#include "world/system/game/logic/StageCatalogue.h"
#include "world/system/game/logic/StageLayout.h"

namespace {

// The tree holding data/ and res/: $HEXPOP_RESOURCE_DIR, else the source tree beside this file.
std::filesystem::path resourceRoot() {
    if (const char* env = std::getenv("HEXPOP_RESOURCE_DIR"); env && *env) {
        return env;
    }
    return HEXPOP_SOURCE_DIR;
}

bool prepareFiles() {
    auto& files = platform::FileUtils::instance();
    files.setResourceRoot(resourceRoot().string());
    files.setSearchPaths({""});
    return std::filesystem::exists(resourceRoot() / kStageLayoutFolder / "Stage_001.json");
}

void BM_LoadAllStageLayouts(benchmark::State& state) {
    if (!prepareFiles()) {
        state.SkipWithError("no stage layouts under res/iphone5/Stage/Data yet");
        return;
    }
    const mdataManager tables;
    platform::Random random(1);
    MapData board;
    board.setRandom(random);
    int cells = 0;
    for (auto _ : state) {
        for (int stage = 1; stage <= 75; ++stage) {
            if (!board.loadMapInfo(std::string(kStageLayoutModulePrefix) + stageLayoutName(stage))) {
                state.SkipWithError(board.loadError().c_str());
                return;
            }
            cells += static_cast<int>(board._viewData.size());
            board.clear();
        }
    }
    benchmark::DoNotOptimize(cells);
    state.SetItemsProcessed(state.iterations() * 75);
}
BENCHMARK(BM_LoadAllStageLayouts)->Unit(benchmark::kMillisecond);

// The colour fill alone for the largest stage boards.
void BM_FillLargestBoard(benchmark::State& state) {
    platform::Random random(1);
    RandomMapLogic fill(random);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fill.fillMap(static_cast<int>(state.range(0)), 11, 30, 40, 4));
    }
}
BENCHMARK(BM_FillLargestBoard)->Arg(51)->Arg(17);

}  // namespace
