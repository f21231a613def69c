#pragma once
// The battle's scene manager (g_gi->sceneManager), distinct from the framework's: it knows the stage type
// and the battle scene that runs, and forwards the cell lookups of the board to that scene, so the
// battle's rules ask for positions without knowing which mode scene holds the board.
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/scene/BattleScene.h"

class SceneManager {
  public:
    SceneManager() = default;

    // Makes the scene the running battle: its stage type and id become sceneType and currentStage.
    // A null scene only forgets the one kept.
    void setCurrentScene(platform::RefPtr<BattleScene> scene);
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

    // Stage type (1 to 5) and stage id of the battle started last; kept after the battle.
    int sceneType = 0;
    int currentStage = 0;
    platform::RefPtr<BattleScene> _currentScene;

  private:
    const BattleScene& scene(const char* operation) const;
};
