#pragma once
// The pet beside the board: it idles, jumps at a combo of exactly 6 and celebrates once the stage is won.
// Each battle scene holds one, bound to the pet panel of the HUD built over it; it only shows what the
// figures and the stage's judge decided.
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/effect/CentreListeners.h"

namespace platform {
class Armature;
class Node;
}  // namespace platform

class PetAnimateModule {
  public:
    static constexpr const char* kArmature = "Pet_Animation";
    static constexpr const char* kIdle = "Pet_Normal_Animation";
    // The combo that makes the pet jump.
    static constexpr int kJumpCombo = 6;
    // The pause between a movement's end and the idle again.
    static constexpr float kIdleAgain = 0.05f;
    // Where the pet stands on its panel, in shares of the panel's size.
    static constexpr float kAtWidth = 0.5f;
    static constexpr float kAtHeight = 0.25f;

    PetAnimateModule() = default;
    ~PetAnimateModule();
    PetAnimateModule(const PetAnimateModule&) = delete;
    PetAnimateModule& operator=(const PetAnimateModule&) = delete;

    // Binds the pet to the HUD's pet panel (uiHeader + "ChongWupanel"; none: nothing is shown) for a new
    // battle and plays the idle. The combo listener is registered on the game's event centre at the first
    // bind and stays until `clear`.
    void init(platform::Node* panel);
    // Whether the stage is won (the owner asks its battle's judge); unset, it is not.
    std::function<bool()> stageWon;
    // The combo event: the celebration once the stage is won, the jump at exactly 6, else the idle anew.
    void dealCombo(int combo);
    // The battle scene leaves: the listener is removed (the armature goes with its HUD).
    void clear();

    platform::Armature* armature() const { return armature_.get(); }
    bool listening() const { return listeners_.size() > 0; }

  private:
    void listen();
    void play(const std::string& movement);

    platform::WeakRef<platform::Armature> armature_;
    CentreListeners listeners_;
};
