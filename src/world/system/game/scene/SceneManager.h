#pragma once
// The battle's scene manager (g_gi->sceneManager), distinct from the framework's: it builds and shows the
// battle scene of the stage type, knows the stage type and the battle scene that runs, and forwards the
// cell lookups of the board and the revive to that scene, so the battle's rules ask for positions without
// knowing which mode scene holds the board. The battle reaches it as the registry of its running scene.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/rules/BattleHost.h"
#include "world/system/game/scene/BattleScene.h"

class SceneManager : public BattleHostRegistry {
  public:
    using SceneFactory = platform::RefPtr<BattleScene> (*)(int stageId);
    // Stage type → the battle scene it is played in: classic, release, save, defeat and endless.
    static const std::map<int, SceneFactory> TypeTable;

    SceneManager() = default;

    // Builds the battle scene of the stage row's type on that row, with its whole battle, and shows it in
    // place of the running scene: the row's type and id become sceneType and currentStage; the stage map's
    // textures outside the stage's chapter are let go (the chapter of the highest stage reached in endless
    // mode), the battle's armatures are registered, and a stage of types 1 to 4 begins its analytics
    // mission. Null, with the error, when its layout does not load; nothing is shown then.
    platform::RefPtr<BattleScene> runGameScene(const mdata::c_stage& row, std::string* error = nullptr);
    // An unshown scene of the stage type.
    static platform::RefPtr<BattleScene> makeScene(int type, int stageId);
    // The chapter whose map textures a battle of the type keeps: the stage's, or in endless mode (type 5)
    // the highest stage reached's. None when the stage table has no such row.
    static std::optional<int> chapterOf(int type, std::int64_t stage);

    // The revive of the pay-to-continue screens after a fail: `moves` more shots.
    void continueGame(int moves);
    // The battle system's stop: the background music ends. The scene stays until the next one
    // replaces it, whose entry runs the battle's exit clean-up.
    void stop();

    // Seams of the parts around the battle, unset until they exist: the stage map lets go of its
    // textures outside a chapter's window, and the analytics service begins a mission by name
    // ("Stage_" and the stage id).
    std::function<void(int chapter)> unloadMapTextures;
    std::function<void(const std::string& mission)> beginMission;

    // Makes the scene the running battle: its stage type and id become sceneType and currentStage.
    // A null scene only forgets the one kept.
    void setCurrentScene(platform::RefPtr<BattleScene> scene);
    // The same, for the battle: its scene is a battle scene.
    void setRunningHost(BattleHost* host) override;
    // Registers every skeletal-animation file of the resource list with the armature store, so that the
    // battle creates its animations by name, and loads the sprite sheets whose frames the battle names.
    // Files already registered are read once.
    static void loadBattleArmatures();
    // The running battle scene; null before the first battle.
    BattleScene* getCurrentScene() const { return _currentScene.get(); }

    // Forwarded to the running scene; calling them without one is a programming fault.
    platform::Vec2 getBubblePositionAt(int row, int col) const;
    MapPos getMapPosAt(platform::Vec2 worldPoint) const;
    float getMapViewRotation() const;

    // Stage type (1 to 5) and stage of the battle started last (1 to 75, or 10001 in endless mode); kept
    // after the battle.
    int sceneType = 0;
    int currentStage = 0;
    platform::RefPtr<BattleScene> _currentScene;

  private:
    const BattleScene& scene(const char* operation) const;
};
