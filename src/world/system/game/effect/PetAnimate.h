#pragma once
// The pet beside the board: it idles, jumps at a combo of exactly 6 and celebrates once the stage is won.
// One shared instance; each battle's HUD binds it to its pet panel, and it only shows what the figures and
// the stage's judge decided.
#include <string>
#include <string_view>

#include "platform/base/Ref.h"

class EventProtocol;
class GameMainUI;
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

    // Binds the pet to the HUD's panel uiHeader + "ChongWupanel" for a new battle and plays the idle. The
    // combo listener is registered on the game's event centre at the first bind and stays until `clear`.
    void init(GameMainUI& uiview, std::string_view uiHeader);
    void init(platform::Node* panel);
    // The combo event: the celebration once the stage is won, the jump at exactly 6, else the idle anew.
    void dealCombo(int combo);
    // The battle scene leaves: the listener is removed (the armature goes with its HUD).
    void clear();

    platform::Armature* armature() const { return armature_.get(); }
    bool listening() const { return !handle_.empty(); }

  private:
    void listen();
    void unlisten();
    void play(const std::string& movement);

    platform::WeakRef<platform::Armature> armature_;
    platform::WeakRef<EventProtocol> events_;
    std::string handle_;
};

extern PetAnimateModule PetAnimate;
