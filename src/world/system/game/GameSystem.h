#pragma once
// The battle's system ("game"): its run opens a battle on the stage row the start panel stored and
// shows its scene with the stage HUD over it; once the HUD has started play, the HUD's aiming events (the
// one touch) show the aiming line while held and fire on release. Its stop closes the battle, so nothing
// of it outlives a system switch.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framwork/mvc/systemBase.h"
#include "platform/base/Ref.h"
#include "platform/input/EventListener.h"
#include "platform/scene/Scene.h"

class Battle;
class GameMainUI;

class GameSystem : public systemBase {
  public:
    GameSystem();
    ~GameSystem() override;
    // With no arguments, a battle on the stored stage row; with {true, type, {stageid, propList}}, the
    // restart transit, which comes back here with none.
    void run(const platform::Value& args) override;
    void stop() override;

    // The battle the last run opened; null before, after stop, or when the stage did not load.
    Battle* battle() const { return battle_.get(); }

  private:
    // Logs each settled shot and the outcome once, and hands the outcome to the HUD.
    void report();
    // The HUD's aiming events and its start signal drive the battle's aim.
    void listenToHud();

    platform::RefPtr<platform::Scene> scene_;
    std::unique_ptr<Battle> battle_;
    platform::RefPtr<platform::Node> hud_;
    GameMainUI* hudScreen_ = nullptr;
    std::vector<std::string> hudHandles_;
    bool playStarted_ = false;
    std::uint64_t frameHook_ = 0;
    int shots_ = 0;
    bool shotInFlight_ = false;
    bool outcomeReported_ = false;
};
