#pragma once
// A slide-in list over an engine scroll view: children added through it fly in from the left together
// when runAction is called, the later ones from further out. No screen of the game uses it.
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/ScrollView.h"

class scrollView {
  public:
    // The scroll view is required ("can't be nil").
    explicit scrollView(platform::ui::ScrollView* scv);

    // Remembers the child and adds it to the scroll view.
    void addChild(const platform::RefPtr<platform::Node>& child);
    // Lays the scroll view out; then child i (from 1) is moved left by its width times (i + 1) and slides
    // back to its laid-out place in 0.5 s.
    void runAction();

    static constexpr float kSlideSeconds = 0.5f;

  private:
    platform::WeakRef<platform::ui::ScrollView> _scv;
    std::vector<platform::WeakRef<platform::Node>> _child_container;
};
