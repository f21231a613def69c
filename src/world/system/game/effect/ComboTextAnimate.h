#pragma once
// The combo counter over the board: a picture of the combo with the word "combo" for combos 3, 4 and 5,
// shown by an armature that flies in and out. Counters that come quickly stack up: the newest in the first
// slot, the older ones moved to the slots below. One per battle scene, bound when the HUD is built; it
// only shows what the figures' combo events say.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

class ComboTextAnimate {
  public:
    static constexpr const char* kArmature = "Common_Combo_Animation";
    static constexpr const char* kArmatureFile = "Battle/Animation/Common_Combo_Animation.ExportJson";
    static constexpr const char* kShowUp = "Battle_Rainbow_ShowUp_Animation";
    static constexpr const char* kTakeOff = "Battle_Rainbow_TakeOff_Animation";
    static constexpr const char* kCountEvent = "ComboCount";
    static constexpr const char* kWordPicture = "Battle/Image/Battle_pic_lianji_00.png";
    static constexpr int kZOrder = 1005;
    // The slots' heights on the display layer, first to third.
    static constexpr std::array<float, 3> kSlotY{820, 1020, 1120};

    ComboTextAnimate() = default;
    ~ComboTextAnimate();
    ComboTextAnimate(const ComboTextAnimate&) = delete;
    ComboTextAnimate& operator=(const ComboTextAnimate&) = delete;

    // Empties the stack and sets the slots; the first call starts listening to the figures' combo.
    void init();
    // Stops listening (the battle scene's exit).
    void unlisten();
    // On the combo event: a counter for 3, 4 or 5, while counters show.
    void dealWithCombo(int value);
    // Whether counters show now (the battle scene says not in endless mode); unset, they show.
    std::function<bool()> countersShown;

    // The counters on screen, newest first, and the slot positions on the display layer.
    std::vector<platform::RefPtr<platform::Node>> _container;
    std::array<platform::Vec2, 3> _positions{};

  private:
    void show(const platform::RefPtr<platform::Node>& container, int value);
    // The counters' timed steps hold a weak handle to this: gone with the display.
    std::weak_ptr<int> alive() const { return alive_; }

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    platform::RefPtr<EventProtocol> events_;
    std::string handle_;
};
