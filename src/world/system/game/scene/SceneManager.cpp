/*
 * Turns a stage row into a running battle scene and keeps hold of that scene for the rest of the
 * game. runGameScene takes the stage type and id from the row, prepares the art and memory, picks
 * the scene through TypeTable, opens the battle on it and only then displays it. Position and
 * rotation lookups go through one checked accessor to the kept scene, whereas the revive is
 * skipped quietly when there is none. A battle can also register its own scene through
 * setRunningHost.
 */
#include "world/system/game/scene/SceneManager.h"

#include <fmt/format.h>

#include "config/GameNumbers.h"
#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"
#include "framwork/utils/assert.h"
#include "game.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/BlockPool.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/SpriteFrameCache.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/scene/ClassicModeScene.h"
#include "world/system/game/scene/DefeatModeScene.h"
#include "world/system/game/scene/EndlessModeScene.h"
#include "world/system/game/scene/ReleaseModeScene.h"
#include "world/system/game/scene/SaveModeScene.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

// Free blocks of each pooled size made ready as a battle opens: its first score pop-ups, bursts and bullets
// take them, so its frames in play allocate nothing while the pool would otherwise still be growing.
constexpr std::size_t kPooledBlocksEach = 512;

// Gives the modes' create functions one signature: a plain function pointer cannot carry their
// default map argument, and each returns a reference to its own class, which is converted here to
// the base.
template <class Mode>
platform::RefPtr<BattleScene> modeScene(int stageId) {
    return Mode::create(stageId);
}

}  // namespace

const std::map<int, SceneManager::SceneFactory> SceneManager::TypeTable = {
    {StageType::Classic, &modeScene<ClassicModeScene>}, {StageType::Release, &modeScene<ReleaseModeScene>},
    {StageType::Save, &modeScene<SaveModeScene>},       {StageType::Defeat, &modeScene<DefeatModeScene>},
    {StageType::Endless, &modeScene<EndlessModeScene>},
};

// A type outside the table trips the assert before the iterator is used, so a new stage type needs
// its entry in TypeTable first.
platform::RefPtr<BattleScene> SceneManager::makeScene(int type, int stageId) {
    const auto it = TypeTable.find(type);
    fwAssert(it != TypeTable.end(), "SceneManager:makeScene -> no battle scene for stage type {}", type);
    return it->second(stageId);
}

platform::RefPtr<BattleHost> makeBattleHost(int stageType, int stageId) {
    return SceneManager::makeScene(stageType, stageId);
}

std::optional<int> SceneManager::chapterOf(int type, std::int64_t stage) {
    if (g_mdata_c_stage == nullptr) {
        return std::nullopt;
    }
    // An endless id such as 10001 says nothing about the map, so the highest stage reached is
    // looked up instead: with 40 reached, the chapter comes from row 40.
    const std::int64_t id = type == StageType::Endless ? GAME_DATA_INFO.curMaxStage_t.value : stage;
    const std::optional<mdata::c_stage> row = g_mdata_c_stage->getById(id);
    if (!row) {
        return std::nullopt;
    }
    return static_cast<int>(row->getChapter());
}

platform::RefPtr<BattleScene> SceneManager::runGameScene(const mdata::c_stage& row, std::string* error) {
    // A battle scene still showing leaves its battle first, so its clean-up cannot reset the new one.
    if (_currentScene && _currentScene->battle() != nullptr) {
        _currentScene->leaveBattle();
    }
    const int type = static_cast<int>(row.getType());
    sceneType = type;
    currentStage = static_cast<int>(row.getId());
    // Without a chapter the battle still opens, but no textures are let go and no mission begins.
    const std::optional<int> chapter = chapterOf(type, currentStage);
    if (chapter && unloadMapTextures) {
        unloadMapTextures(*chapter);
    }
    loadBattleArmatures();
    platform::blockpool::reserveEach(kPooledBlocksEach);
    // Stage 12 begins "Stage_12"; an endless run, stage 0 or a stage without a chapter begins
    // none.
    if (type != StageType::Endless && chapter && currentStage != 0) {
        const std::string mission = fmt::format("Stage_{}", currentStage);
        platform::logf(platform::LogLevel::Debug, "battle: mission {} begins", mission);
        if (beginMission) {
            beginMission(mission);
        }
    }
    std::string failure;
    platform::RefPtr<BattleScene> scene;
    // The setup below dereferences both the game data and the ruler, so they are checked before a
    // scene is even made.
    if (g_gi == nullptr || !g_gi->gameData || !g_gi->ruler) {
        failure = "the playfield constants are not made";
    } else {
        scene = makeScene(type, currentStage);
        // The manager passes itself as the registry, through which the battle can name its running
        // scene.
        const Battle::Setup setup{*g_gi->gameData, g_gi->eventCenter, *g_gi->ruler,
                                  platform::Random::shared(), this};
        // A battle that fails to open drops its scene, and the function returns before display. By
        // then the former battle has been left, and sceneType and currentStage hold the new row's
        // values.
        if (!scene->openBattle(row, setup, failure)) {
            scene.reset();
        }
    }
    if (!scene) {
        if (error != nullptr) {
            *error = failure;
        }
        return nullptr;
    }
    fw.sceneManager->display(scene);
    _currentScene = scene;
    return scene;
}

void SceneManager::continueGame(int moves) {
    if (_currentScene) {
        _currentScene->continueGame(moves);
    }
}

void SceneManager::stop() {
    platform::audio::AudioEngine::instance().stopMusic();
}

void SceneManager::setCurrentScene(platform::RefPtr<BattleScene> scene) {
    if (scene) {
        sceneType = scene->stageType();
        currentStage = scene->stageId();
    }
    // Moved last, because the move empties the parameter that the lines above read.
    _currentScene = std::move(scene);
}

// The downcast is unchecked, so the host must be a BattleScene. A null host stays null through it:
// the kept scene is forgotten, while sceneType and currentStage keep their values.
void SceneManager::setRunningHost(BattleHost* host) {
    setCurrentScene(platform::RefPtr<BattleScene>(static_cast<BattleScene*>(host)));
}

// The shared guard of the three lookups; `operation` is the caller's name, so the assert message
// tells which lookup ran without a scene.
const BattleScene& SceneManager::scene(const char* operation) const {
    fwAssert(_currentScene != nullptr, "SceneManager:{} -> no battle scene is running", operation);
    return *_currentScene;
}

platform::Vec2 SceneManager::getBubblePositionAt(int row, int col) const {
    return scene("getBubblePositionAt").getBubblePositionAt(row, col);
}

MapPos SceneManager::getMapPosAt(platform::Vec2 worldPoint) const {
    return scene("getMapPosAt").getMapPosAt(worldPoint);
}

float SceneManager::getMapViewRotation() const {
    return scene("getMapViewRotation").getMapViewRotation();
}

// Gives null both before the manager exists and while it holds no scene, so callers must test the
// result.
BattleView* runningBattleView() {
    return g_gi != nullptr && g_gi->sceneManager ? g_gi->sceneManager->getCurrentScene() : nullptr;
}

namespace {

// The battle's own armatures that the shared resource list does not name: the bubbles', the ice
// ball's, the vine's and the fire ball's.
constexpr std::string_view kBattleArmatureFiles[] = {
    "Battle/Animation/02_PuTongQiu_Animation.ExportJson",
    "Battle/Animation/Element_FrozenBall_Ani.ExportJson",
    "Battle/Animation/Element_Vine_Ani.ExportJson",
    "Battle/Animation/Item_FireBall_Animation.ExportJson",
    "Battle/Animation/Item_IceBall_Animation.ExportJson",
    "Battle/Animation/Pet_Animation.ExportJson",
};

}  // namespace

// Runs at the start of every battle, so it has to bear repeats: the sheets are checked here before
// loading, while the armature files are handed to the store each time.
void SceneManager::loadBattleArmatures() {
    auto& armatures = platform::ArmatureDataManager::instance();
    for (std::string_view file : g_name_list_animation) {
        armatures.addArmatureFileInfo(std::string(file));
    }
    for (std::string_view file : kBattleArmatureFiles) {
        armatures.addArmatureFileInfo(std::string(file));
    }
    // The sheets whose frames the battle names (the launcher's rings, the sunshine glow, the buttons),
    // each read once.
    auto& frames = platform::SpriteFrameCache::instance();
    for (std::string_view sheet : g_name_list_plist) {
        if (!frames.isSpriteFramesWithFileLoaded(std::string(sheet))) {
            frames.addSpriteFramesWithFile(std::string(sheet));
        }
    }
}
