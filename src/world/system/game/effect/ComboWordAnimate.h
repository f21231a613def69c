#pragma once
// The combo words over the board, each with a voice: "Cool" for a shot that drops 3 to 8 bubbles, "Great"
// for 9 or more, and "Magical" when the combo reaches 6. A new word pushes the words still shown up. One
// per battle scene, bound when the HUD is built; it only shows what the figures' drop and combo events say.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "platform/base/Geometry.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/scene/Action.h"
#include "platform/scene/Node.h"

class ComboWordAnimate {
  public:
    static constexpr int kZOrder = 1007;
    static constexpr platform::Vec2 kWordAt{540, 1000};
    static constexpr float kShownFor = 2;
    static constexpr float kPushUp = 180;
    // The Magical voice waits this long after its word.
    static constexpr float kMagicalVoiceDelay = 1;
    static constexpr int kMagicalCombo = 6;

    ComboWordAnimate() = default;
    ~ComboWordAnimate();
    ComboWordAnimate(const ComboWordAnimate&) = delete;
    ComboWordAnimate& operator=(const ComboWordAnimate&) = delete;

    // Empties the list; the first call starts listening to the figures' drops and combo.
    void init();
    // Stops listening (the battle scene's exit).
    void unlisten();
    // On the drop event: "Cool" for 3 to 8, "Great" for 9 or more.
    void dealDrop(int value);
    // On the combo event: "Magical" when the combo rises from below 6 to 6 or more.
    void dealMagical(int old, int value);
    // Shows the word's movement at pos (display-layer space) and plays its voice.
    void playAnimate(std::string_view word, platform::Vec2 pos);

    // The words on screen, oldest first.
    std::vector<platform::RefPtr<platform::Node>> _container;
    // The voices' digits come from this generator, so the words never draw from the game's.
    platform::Random voices{0x564f494345};

  private:
    platform::RefPtr<EventProtocol> events_;
    std::vector<std::string> handles_;
    // The removal 2 s after a word shows, built once and copied for each word.
    platform::RefPtr<platform::Action> removal_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
