#pragma once
// Delivers touches and keys to the listeners bound to scene nodes. Input is queued by the window
// backend (or a script) and delivered in the input phase of the next frame; tests may dispatch at once.
// One touch at a time: while a touch is down, touches with another id are ignored.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/input/EventListener.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace platform {

class Node;

class InputDispatcher {
  public:
    InputDispatcher() = default;
    InputDispatcher(const InputDispatcher&) = delete;
    InputDispatcher& operator=(const InputDispatcher&) = delete;
    ~InputDispatcher();

    // Binds the listener to the node; it takes part while the node is active. Returns the listener, or
    // null when the node is null or the listener is already added.
    RefPtr<TouchListener> addTouchListener(const RefPtr<TouchListener>& listener, Node* node);
    RefPtr<KeyListener> addKeyListener(const RefPtr<KeyListener>& listener, Node* node);
    // Safe inside callbacks: the listener gets nothing more, in this dispatch or later.
    void removeListener(EventListener* listener);
    // Drops the listeners bound to the node (its clean-up).
    void removeListenersForNode(Node* node);
    // Drops every listener, queued event and the touch in progress.
    void clear();

    // Queued input, in scene space; delivered in order by dispatchQueued().
    void queueTouchBegan(int id, Vec2 scenePoint);
    void queueTouchMoved(int id, Vec2 scenePoint);
    void queueTouchEnded(int id, Vec2 scenePoint);
    // Without a point the touch ends where it last was.
    void queueTouchCancelled(int id, std::optional<Vec2> scenePoint = std::nullopt);
    void queueKeyPressed(KeyCode key);
    void queueKeyReleased(KeyCode key);
    // Delivers the events queued since the previous frame. Events queued meanwhile wait for the next call.
    void dispatchQueued();

    // Immediate delivery. Called from inside a callback, the event follows the one being delivered.
    void dispatchTouchBegan(int id, Vec2 scenePoint);
    void dispatchTouchMoved(int id, Vec2 scenePoint);
    void dispatchTouchEnded(int id, Vec2 scenePoint);
    void dispatchTouchCancelled(int id, std::optional<Vec2> scenePoint = std::nullopt);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

    // The touch in progress, if one is down.
    const Touch* currentTouch() const { return touchDown_ ? &touch_ : nullptr; }
    std::size_t listenerCount() const { return listeners_.size(); }
    std::size_t queuedCount() const { return queue_.size(); }

  private:
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
    struct Input {
        Kind kind;
        int id = 0;
        std::optional<Vec2> point;
        KeyCode key = KeyCode::None;
    };

    bool bind(EventListener* listener, Node* node);
    void deliver(const Input& input);
    void deliverNow(const Input& input);
    void touchBegan(int id, Vec2 point);
    void touchFollowUp(TouchPhase phase, int id, std::optional<Vec2> point);
    void key(KeyCode key, bool pressed);
    // The listeners of one kind that take part now, top of the drawing first.
    template <typename L>
    std::vector<RefPtr<L>> listenersInOrder();
    static bool takesPart(const EventListener& listener);
    void unregister(EventListener& listener);

    std::vector<RefPtr<EventListener>> listeners_;
    std::uint64_t nextAddOrder_ = 1;

    Touch touch_;
    bool touchDown_ = false;
    std::vector<RefPtr<TouchListener>> claimants_;  // in the order they claimed the touch

    std::vector<Input> queue_;
    std::vector<Input> spareBatch_;                    // storage for the next batch
    std::vector<RefPtr<TouchListener>> spareTargets_;  // storage for the next follow-up's listeners
    std::deque<Input> deferred_;                       // immediate dispatches made from inside a callback
    bool delivering_ = false;
};

}  // namespace platform
