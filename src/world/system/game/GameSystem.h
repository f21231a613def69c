#pragma once
// The battle's system ("game"): its run has the scene manager build and show the battle scene of the stage
// row the start panel stored (the scene owns the battle) and puts the stage HUD over it; the HUD is the
// input gate (its aiming events reach the scene). Its stop removes the HUD and leaves the battle (the
// scene's exit clean-up, run at once) and ends the music, so nothing of the battle outlives a system
// switch; the empty scene shows until the next system's scene replaces it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framwork/mvc/systemBase.h"
#include "platform/base/Ref.h"
#include "platform/input/EventListener.h"
#include "platform/scene/Scene.h"

class Battle;
class BattleScene;
class GameMainUI;

class EndlessModeScene;

class GameSystem : public systemBase {
  public:
    GameSystem();
    ~GameSystem() override;
    // With startArgs(stage), a battle on that stage's row of the stage table; with {true, type, {stageid,
    // propList}}, the restart transit, which comes back here with startArgs(stageid). Without a stage
    // (or with one the table lacks) the placeholder says that no stage was chosen.
    void run(const platform::Value& args) override;
    // The arguments of a run that plays `stage`.
    static platform::Value startArgs(std::int64_t stage);
    void stop() override;

    // The battle of the scene the last run showed; null before, after stop, once that scene has gone,
    // or when the stage did not load.
    Battle* battle() const;

  private:
    // Logs each settled shot, the outcome (again after shots bought after a loss) and the stage log once.
    void report();
    // Builds the stage HUD over the battle scene and hands the scene its start and result calls.
    void showHud(BattleScene& scene, int stageId);
    // The endless scene's calls into the endless HUD.
    void wireEndlessHud(EndlessModeScene& scene);

    // The scene the last run showed: the battle scene, the transit scene or the placeholder.
    platform::RefPtr<platform::Scene> scene_;
    platform::WeakRef<BattleScene> battleScene_;
    platform::RefPtr<platform::Node> hud_;
    GameMainUI* hudScreen_ = nullptr;
    std::vector<std::string> hudHandles_;
    std::uint64_t frameHook_ = 0;
    int shots_ = 0;
    bool shotInFlight_ = false;
    bool outcomeReported_ = false;
    bool stageLogReported_ = false;
};
