#pragma once
// The endless death line: a pulsing mark 12 rows below the playfield's top, shown while the board has come
// down to the stop line or beyond, pulsing faster once the run is lost. Each endless scene holds one, makes
// its line when it enters and drives it from its row states.
#include <array>

#include "platform/base/Ref.h"

namespace platform {
class Armature;
class Node;
}  // namespace platform

class DeadlineEffectModule {
  public:
    static constexpr const char* kArmature = "Mode_Endless_Ani";
    static constexpr const char* kMovement = "Endless_Life_Ani";
    // The line's place: the middle of the 1080-wide design, this many rows below the top limit.
    static constexpr float kX = 540;
    static constexpr float kTopLimit = 1750;
    static constexpr int kRowsBelowTop = 12;
    static constexpr int kZOrder = 9999;
    // The pulse's speed by state 1 to 3; states 0 and 1 keep the line hidden.
    static constexpr std::array<float, 3> kSpeedTable{1, 2, 3};
    static constexpr int kFirstShownState = 2;

    // Makes the line for an endless scene that enters, `verticalDistance` being the row pitch, and adds it
    // hidden to the scene's display layer through the scene-effect event.
    void init(double verticalDistance);
    // Hides the line (states 0 and 1) or shows it pulsing at the state's speed (2 and 3).
    void playAni(int state);

    // The container of the line made last, while it lives.
    platform::Node* container() const { return container_.get(); }
    platform::Armature* armature() const { return armature_.get(); }

  private:
    platform::WeakRef<platform::Node> container_;
    platform::WeakRef<platform::Armature> armature_;
};
