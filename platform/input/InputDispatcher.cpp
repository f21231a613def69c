/*
 * Turns queued or immediate input into callbacks on the listeners bound to scene nodes. Both
 * routes end in deliver, which finishes one event before starting the next, and deliverNow then
 * splits touches from keys. A began or a key walks a freshly sorted snapshot of the active
 * listeners, while a touch's later events go only to the claimants its began collected. Callbacks
 * may remove listeners or clear everything in mid-walk, so the loops hold their own references and
 * test each listener again just before calling it.
 */
#include "platform/input/InputDispatcher.h"

#include <algorithm>
#include <utility>

#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace platform {

namespace {

// A node's place in the drawing order as a sequence compared lexicographically: one (2*z, arrival) pair
// per node below the root on the way down, then a marker for the node itself. The marker (-1) sorts
// after the children with z < 0 (2*z <= -2) and before those with z >= 0, as the in-order walk draws.
using DrawKey = std::vector<std::pair<std::int64_t, std::uint64_t>>;

// Built from the node up and then reversed, so the marker goes in first to end up last. A child of
// the root with z 0 and arrival 5 gets {(0,5), (-1,0)}; its own child with z -1 and arrival 7 gets
// {(0,5), (-2,7)}, which is smaller and so lies behind its parent. The root's own z does not
// count. The node must not be null.
DrawKey drawKeyOf(const Node* node) {
    DrawKey key;
    key.emplace_back(-1, 0);
    for (const Node* n = node; n->getParent() != nullptr; n = n->getParent()) {
        key.emplace_back(2 * static_cast<std::int64_t>(n->getLocalZOrder()), n->getOrderOfArrival());
    }
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

// Clearing here, while all members are still alive, lets a node that dies with a listener's
// callbacks call back into a working dispatcher.
InputDispatcher::~InputDispatcher() {
    clear();
}

RefPtr<TouchListener> InputDispatcher::addTouchListener(const RefPtr<TouchListener>& listener, Node* node) {
    return bind(listener.get(), node) ? listener : nullptr;
}

RefPtr<KeyListener> InputDispatcher::addKeyListener(const RefPtr<KeyListener>& listener, Node* node) {
    return bind(listener.get(), node) ? listener : nullptr;
}

// Shared by both add methods, which turn false into null. The registered flag sits on the listener
// itself, so one listener can be bound to only one node at a time; after removal it may be added
// again and gets a new, higher add order.
bool InputDispatcher::bind(EventListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr) {
        logLine(LogLevel::Warning, "input: a listener needs a node to bind to");
        return false;
    }
    if (listener->registered_) {
        logLine(LogLevel::Warning, "input: listener is already added");
        return false;
    }
    listener->node_ = WeakRef<Node>(node);
    listener->addOrder_ = nextAddOrder_++;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
    node->markHasListeners();
    return true;
}

// Only marks the listener and leaves the lists alone, so callers may use it while iterating over
// them. A dispatch already under way skips the listener from here on, because takesPart reads the
// flag.
void InputDispatcher::unregister(EventListener& listener) {
    listener.registered_ = false;
    listener.node_.reset();
}

void InputDispatcher::removeListener(EventListener* listener) {
    if (listener == nullptr || !listener->registered_) {
        return;
    }
    // Released after the erases: its callbacks may own nodes whose death calls back in here.
    RefPtr<EventListener> keep(listener);
    unregister(*listener);
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
    std::erase_if(claimants_, [&](const RefPtr<TouchListener>& l) { return l.get() == listener; });
}

void InputDispatcher::removeListenersForNode(Node* node) {
    auto bound = [&](const EventListener& l) {
        Node* n = l.node_.get();
        return n == nullptr || n == node;  // dead nodes go too
    };
    std::vector<RefPtr<EventListener>> dropped;  // released after the erases, as in removeListener
    for (const RefPtr<EventListener>& l : listeners_) {
        if (bound(*l)) {
            dropped.push_back(l);
            unregister(*l);
        }
    }
    if (dropped.empty()) {
        return;
    }
    // The flag cleared above now picks out the same listeners in both lists, so a dropped listener
    // cannot linger as a claimant.
    std::erase_if(listeners_, [](const RefPtr<EventListener>& l) { return !l->registered_; });
    std::erase_if(claimants_, [](const RefPtr<TouchListener>& l) { return !l->registered_; });
}

void InputDispatcher::clear() {
    // Taking the list out first means the listeners are released at the end of the function, when
    // the dispatcher is already empty and calls back into it find nothing to disturb. The touch in
    // progress ends without a cancel callback.
    std::vector<RefPtr<EventListener>> dropped = std::exchange(listeners_, {});
    for (const RefPtr<EventListener>& l : dropped) {
        unregister(*l);
    }
    claimants_.clear();
    touchDown_ = false;
    touch_ = Touch();
    queue_.clear();
    deferred_.clear();
}

void InputDispatcher::queueTouchBegan(int id, Vec2 scenePoint) {
    queue_.push_back({Kind::TouchBegan, id, scenePoint});
}
void InputDispatcher::queueTouchMoved(int id, Vec2 scenePoint) {
    queue_.push_back({Kind::TouchMoved, id, scenePoint});
}
void InputDispatcher::queueTouchEnded(int id, Vec2 scenePoint) {
    queue_.push_back({Kind::TouchEnded, id, scenePoint});
}
void InputDispatcher::queueTouchCancelled(int id, std::optional<Vec2> scenePoint) {
    queue_.push_back({Kind::TouchCancelled, id, scenePoint});
}
// Key events keep id 0 and an empty point; deliverNow reads neither for them.
void InputDispatcher::queueKeyPressed(KeyCode key) {
    queue_.push_back({Kind::KeyPressed, 0, {}, key});
}
void InputDispatcher::queueKeyReleased(KeyCode key) {
    queue_.push_back({Kind::KeyReleased, 0, {}, key});
}

void InputDispatcher::dispatchQueued() {
    // The queue and the batch trade storage, so queuing and delivering input allocate nothing in play.
    std::vector<Input> batch = std::move(spareBatch_);
    batch.clear();
    // After the swap queue_ is empty, so events queued by callbacks collect there for the next
    // call and cannot invalidate the loop over the batch.
    std::swap(batch, queue_);
    for (const Input& input : batch) {
        deliver(input);
    }
    batch.clear();
    spareBatch_ = std::move(batch);
}

void InputDispatcher::dispatchTouchBegan(int id, Vec2 scenePoint) {
    deliver({Kind::TouchBegan, id, scenePoint});
}
void InputDispatcher::dispatchTouchMoved(int id, Vec2 scenePoint) {
    deliver({Kind::TouchMoved, id, scenePoint});
}
void InputDispatcher::dispatchTouchEnded(int id, Vec2 scenePoint) {
    deliver({Kind::TouchEnded, id, scenePoint});
}
void InputDispatcher::dispatchTouchCancelled(int id, std::optional<Vec2> scenePoint) {
    deliver({Kind::TouchCancelled, id, scenePoint});
}
void InputDispatcher::dispatchKeyPressed(KeyCode key) {
    deliver({Kind::KeyPressed, 0, {}, key});
}
void InputDispatcher::dispatchKeyReleased(KeyCode key) {
    deliver({Kind::KeyReleased, 0, {}, key});
}

// If an ended callback dispatches a new began, that began waits until the other claimants have
// seen the end and the old touch is closed; run at once, it would find the old touch still down.
void InputDispatcher::deliver(const Input& input) {
    // A dispatch started from a callback waits for the current one, so every listener sees events whole.
    if (delivering_) {
        deferred_.push_back(input);
        return;
    }
    delivering_ = true;
    deliverNow(input);
    while (!deferred_.empty()) {
        // Copied out before the pop, since the callbacks it leads to may append to deferred_ or
        // clear it.
        Input next = deferred_.front();
        deferred_.pop_front();
        deliverNow(next);
    }
    delivering_ = false;
}

void InputDispatcher::deliverNow(const Input& input) {
    switch (input.kind) {
        case Kind::TouchBegan:
            // The point can be dereferenced because both ways of making a began require one; only
            // a cancel may come without.
            touchBegan(input.id, *input.point);
            break;
        case Kind::TouchMoved:
            touchFollowUp(TouchPhase::Moved, input.id, input.point);
            break;
        case Kind::TouchEnded:
            touchFollowUp(TouchPhase::Ended, input.id, input.point);
            break;
        case Kind::TouchCancelled:
            touchFollowUp(TouchPhase::Cancelled, input.id, input.point);
            break;
        case Kind::KeyPressed:
            key(input.key, true);
            break;
        case Kind::KeyReleased:
            key(input.key, false);
            break;
    }
}

// Asked when the listeners are collected and again before each call, as an earlier callback may
// have changed the answer.
bool InputDispatcher::takesPart(const EventListener& listener) {
    if (!listener.registered_ || !listener.enabled_) {
        return false;
    }
    Node* node = listener.node_.get();
    return node != nullptr && node->isActive();
}

// The order is worked out anew for each began or key, so a changed z or parent counts from the
// next event. The result owns its listeners and stays valid if callbacks change listeners_.
template <typename L>
std::vector<RefPtr<L>> InputDispatcher::listenersInOrder() {
    struct Entry {
        DrawKey key;
        std::uint64_t addOrder;
        L* listener;
    };
    // Listeners whose node died without a clean-up are dropped here. They are released only after the
    // erase: their callbacks may own nodes whose death calls back into this dispatcher.
    std::vector<RefPtr<EventListener>> dropped;
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) {
        if (l->node_.expired()) {
            unregister(*l);
            dropped.push_back(l);
            return true;
        }
        return false;
    });
    std::erase_if(claimants_, [](const RefPtr<TouchListener>& l) { return !l->registered_; });
    std::vector<Entry> entries;
    for (const RefPtr<EventListener>& l : listeners_) {
        auto* typed = dynamic_cast<L*>(l.get());
        if (typed != nullptr && takesPart(*typed)) {
            // The raw pointer is enough here: listeners_ still owns the listener, and no callback
            // runs before the owning result is built.
            entries.push_back({drawKeyOf(typed->node_.get()), typed->addOrder_, typed});
        }
    }
    // Top of the drawing first; on one node, the listener added last first.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.key != b.key) {
            return a.key > b.key;
        }
        return a.addOrder > b.addOrder;
    });
    std::vector<RefPtr<L>> ordered;
    ordered.reserve(entries.size());
    for (const Entry& e : entries) {
        ordered.emplace_back(e.listener);
    }
    return ordered;
}

// With listeners A, B and C from the top, where A claims without swallowing and B claims and
// swallows, the claimants become A and B. C does not see the began and so gets none of the touch's
// later events.
void InputDispatcher::touchBegan(int id, Vec2 point) {
    if (touchDown_) {
        if (id != touch_.getId()) {
            return;  // one touch at a time
        }
        // The same id beginning again means its end was lost (a focus change, say): close it first.
        touchFollowUp(TouchPhase::Cancelled, id, std::nullopt);
    }
    touch_ = Touch(id, point);
    touchDown_ = true;
    claimants_.clear();

    TouchEvent event(TouchPhase::Began);
    for (const RefPtr<TouchListener>& l : listenersInOrder<TouchListener>()) {
        if (!takesPart(*l)) {
            continue;  // removed, disabled or paused by an earlier callback
        }
        bool claimed = false;
        if (l->onTouchBegan) {
            guardedCall([&] { claimed = l->onTouchBegan(touch_, event); });
        }
        // A callback may have removed its own listener or cleared the dispatcher; recording the
        // claim then would leave a claimant without a binding or a touch.
        if (claimed && l->registered_ && touchDown_ && touch_.getId() == id) {
            claimants_.push_back(l);
        }
        // Stopping propagation ends the walk even when the listener did not claim the touch.
        if ((claimed && l->isSwallowTouches()) || event.isPropagationStopped()) {
            break;
        }
    }
}

// A claimant that is disabled or paused misses the event but keeps its claim, so it gets later
// moves once it takes part again.
void InputDispatcher::touchFollowUp(TouchPhase phase, int id, std::optional<Vec2> point) {
    if (!touchDown_ || id != touch_.getId()) {
        return;
    }
    if (point) {
        touch_.moveTo(*point);
    }
    std::vector<RefPtr<TouchListener>> targets = std::move(spareTargets_);  // its storage, kept
    // A copy, because a callback that removes a listener erases from claimants_ during the loop.
    targets.assign(claimants_.begin(), claimants_.end());
    TouchEvent event(phase);
    for (const RefPtr<TouchListener>& l : targets) {
        if (!takesPart(*l)) {
            continue;
        }
        const auto& callback = phase == TouchPhase::Moved   ? l->onTouchMoved
                               : phase == TouchPhase::Ended ? l->onTouchEnded
                                                            : l->onTouchCancelled;
        if (callback) {
            guardedCall([&] { callback(touch_, event); });
        }
        if (event.isPropagationStopped()) {
            break;
        }
    }
    targets.clear();
    spareTargets_ = std::move(targets);
    // The touch stays down while the end or cancel callbacks run, so currentTouch() still reports
    // it to them. The test is repeated because a callback may have cleared the dispatcher.
    if (phase != TouchPhase::Moved && touchDown_ && touch_.getId() == id) {
        touchDown_ = false;
        claimants_.clear();
    }
}

// Keys have no claimants: press and release each walk the current order, so a release can reach a
// listener that did not get the press.
void InputDispatcher::key(KeyCode code, bool pressed) {
    KeyEvent event(code, pressed);
    for (const RefPtr<KeyListener>& l : listenersInOrder<KeyListener>()) {
        if (!takesPart(*l)) {
            continue;
        }
        const auto& callback = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (callback) {
            guardedCall([&] { callback(code, event); });
        }
        if (event.isPropagationStopped()) {
            break;
        }
    }
}

}  // namespace platform
