#pragma once
// The desktop's rewarded video: a dark screen over everything with a countdown and a close button.
// Played to the end it reports finished; closed before the end it reports skipped. With the outcome
// "skipped" in the settings it closes itself halfway, as a player who gives up would.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Label.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"

namespace platform {

class AdScreen : public Node {
  public:
    // `done` gets true when the ad was watched to the end, false when it was closed early; once.
    static RefPtr<AdScreen> create(float seconds, bool closeHalfway, std::function<void(bool)> done);

    void onEnter() override;
    void onExit() override;

    // Seconds left on the countdown.
    float remaining() const { return remaining_; }
    // Closes the screen as the close button does.
    void close();
    ui::Button* closeButton() const { return close_.get(); }

  private:
    void tick(float dt);
    void finish(bool watched);

    float remaining_ = 0;
    float closeAt_ = -1;  // remaining seconds at which the screen closes itself; below 0 never
    std::function<void(bool)> done_;
    RefPtr<ui::Layout> shade_;
    RefPtr<Label> countdown_;
    RefPtr<ui::Button> close_;
    std::uint64_t schedule_ = 0;
};

}  // namespace platform
