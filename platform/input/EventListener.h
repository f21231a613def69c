#pragma once
// Listeners bound to scene nodes. The input dispatcher owns them once added and delivers touches and
// keys to those whose node is active, in drawing order from the top. Callbacks should not hold a RefPtr
// to their own node: the dispatcher holds the listener, so that would keep the node alive.
#include <cstdint>
#include <functional>

#include "platform/base/Ref.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace platform {

class Node;

// What touch and key listeners share: the node they are bound to and the enabled switch.
class EventListener : public Ref {
  public:
    // A disabled listener is skipped, as if its node were paused.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // True from being added until removed (by hand, or by the node's clean-up or death).
    bool isRegistered() const { return registered_; }
    // The bound node while registered and alive, else null.
    Node* getNode() const { return registered_ ? node_.get() : nullptr; }

  protected:
    EventListener() = default;

  private:
    friend class InputDispatcher;

    WeakRef<Node> node_;
    std::uint64_t addOrder_ = 0;
    bool registered_ = false;
    bool enabled_ = true;
};

// Gets one touch at a time. A listener whose onTouchBegan returns true claims the touch and gets its
// moves, end or cancel; a swallowing claimant keeps the began from reaching the listeners below it.
class TouchListener : public EventListener {
  public:
    static RefPtr<TouchListener> create() { return makeRef<TouchListener>(); }

    std::function<bool(Touch&, TouchEvent&)> onTouchBegan;
    std::function<void(Touch&, TouchEvent&)> onTouchMoved;
    std::function<void(Touch&, TouchEvent&)> onTouchEnded;
    std::function<void(Touch&, TouchEvent&)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

  private:
    bool swallow_ = false;
};

// Gets key presses and releases; any listener may stop one going to the listeners below it.
class KeyListener : public EventListener {
  public:
    static RefPtr<KeyListener> create() { return makeRef<KeyListener>(); }

    std::function<void(KeyCode, KeyEvent&)> onKeyPressed;
    std::function<void(KeyCode, KeyEvent&)> onKeyReleased;
};

}  // namespace platform
