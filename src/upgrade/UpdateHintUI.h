#pragma once
// The update dialog: asks the player to take a new app package. OK answers true, close answers false;
// the answer comes once, then the panel slides out and the dialog goes.
#include <functional>
#include <string>

#include "platform/base/Ref.h"
#include "platform/ui/Widget.h"

class UpdateHintUI {
  public:
    // Nothing when the layout cannot be built.
    static std::shared_ptr<UpdateHintUI> create(const std::string& text, std::function<void(bool)> answer);

    platform::ui::Widget* root() const { return root_.get(); }
    // Slides the panel in; called once the dialog stands on a scene.
    void enter();
    // Answers as the buttons do; only the first answer counts.
    void answer(bool ok);
    bool answered() const { return answered_; }

  private:
    platform::RefPtr<platform::ui::Widget> root_;
    std::function<void(bool)> answer_;
    bool answered_ = false;
};
