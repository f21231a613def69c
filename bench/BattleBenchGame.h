#pragma once
// What the battle benches share: the shipped data found from the source tree, and a game object holding
// what a battle needs (tables, event center, figures, rules, scene manager), installed as g_gi.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/files/FileUtils.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/StageLayout.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace bench {

// $HEXPOP_RESOURCE_DIR when set, else the source tree the benches were built from.
inline std::filesystem::path resourceRoot() {
    if (const char* env = std::getenv("HEXPOP_RESOURCE_DIR"); env && *env) {
        return env;
    }
    return HEXPOP_SOURCE_DIR;
}

// Points the file lookups at the shipped data; false when its stage layouts are not there.
inline bool useShippedData() {
    auto& files = platform::FileUtils::instance();
    files.setResourceRoot(resourceRoot().string());
    files.setSearchPaths({"src", "res/", ""});
    return std::filesystem::exists(resourceRoot() / kStageLayoutFolder / "Stage_001.json");
}

// Loads the tables and a new player's data, and fills `g` with the battle's services as g_gi.
inline std::unique_ptr<mdataManager> installBattleServices(game& g) {
    auto tables = std::make_unique<mdataManager>();
    initGameDataInfo();
    g.eventCenter = EventProtocol::create();
    g.gameData = std::make_unique<GameData>();
    g.ruler = std::make_unique<Ruler>();
    g.sceneManager = std::make_unique<SceneManager>();
    g_gi = &g;
    return tables;
}

}  // namespace bench
