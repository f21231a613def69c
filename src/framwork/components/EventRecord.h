#pragma once
// What listeners get: an event is a platform::Value record whose `name` selects the listeners; the
// dispatcher adds `target` (a handle to the object it is bound to, absent for free-standing dispatchers)
// and `stop` (a handle to an EventStop). A listener ends the dispatch with stopEvent(event).
#include <functional>

#include "platform/base/Ref.h"
#include "platform/base/Value.h"

class GameObject;

// A listener of named events; it may change the record (records are shared) and its result is ignored.
using EventListener = std::function<void(const platform::Value& event)>;

// The stop mark of one dispatch: a fresh one goes into every dispatched event as its `stop` field, and
// the dispatcher calls no further listener once it is set.
class EventStop : public platform::Ref {
  public:
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }
    void reset() { stopped_ = false; }

  private:
    bool stopped_ = false;
};

// Ends the dispatch that delivered `event`: the listeners that have not run yet are skipped. Stops on an
// assertion when the event was never dispatched (it has no `stop`).
void stopEvent(const platform::Value& event);

// The object the event was dispatched on (its `target`), or null for a free-standing dispatcher.
GameObject* eventTarget(const platform::Value& event);

// A Value holding a handle to a reference-counted object (a model as a record value, an event target).
inline platform::Value refValue(platform::Ref* object) {
    return object ? platform::Value(platform::RefPtr<platform::Ref>(object)) : platform::Value();
}
