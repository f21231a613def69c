#pragma once
// The synchronous dispatcher of named events (registry key `com_event`): the event center is a
// free-standing one, and every event-carrying object holds one as a component and answers six of its
// operations. Listeners run inside dispatchEvent, in the order they were added; a dispatch works on a
// snapshot, so listeners may add and remove listeners and dispatch further events while it runs.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framwork/components/Component.h"
#include "framwork/components/EventRecord.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"

class EventProtocol : public Component {
  public:
    EventProtocol();

    // A free-standing dispatcher: no target, so its events carry no `target`.
    static platform::RefPtr<EventProtocol> create();

    // Registers `listener` under exactly `eventName` (the empty text is a name too) with `tag` and
    // returns its handle: the decimal text of a running counter, "1" for the first registration and
    // never handed out again. An empty listener stops on an assertion.
    std::string addEventListener(std::string_view eventName, EventListener listener,
                                 std::string_view tag = {});
    // Calls the listeners of the event's `name` until one calls stopEvent; sets `target` and `stop` on
    // the record first. Returns the target. When no listener set exists for the name (never registered,
    // dropped, or the event has no text `name`) the record is left untouched and the result is null.
    GameObject* dispatchEvent(const platform::Value& event);
    // Removes the one listener with this handle; an unknown handle changes nothing.
    GameObject* removeEventListener(std::string_view handle);
    // Removes every listener carrying exactly this tag; the empty tag matches the untagged listeners.
    GameObject* removeEventListenersByTag(std::string_view tagToRemove);
    // Drops the whole listener set of the name; a dispatch of that name in progress goes on with it.
    GameObject* removeEventListenersByEvent(std::string_view eventName);
    GameObject* removeAllEventListenersForEvent(std::string_view eventName);
    // Drops every listener set; the handle counter goes on.
    GameObject* removeAllEventListeners();
    // True when the name has at least one listener.
    bool hasEventListener(std::string_view eventName) const;
    // Writes every name with its listeners and handles through plain printing (silent once start-up
    // has switched plain printing off).
    GameObject* dumpAllEventListeners();

    // Exports addEventListener, dispatchEvent, removeEventListener, removeAllEventListenersForEvent,
    // removeAllEventListeners and dumpAllEventListeners onto the target; returns the target.
    GameObject* exportMethods() override;

  private:
    struct Entry {
        std::string handle;
        EventListener listener;
        std::string tag;
        bool removed = false;  // set when removed by handle or tag, so a running dispatch skips it
    };
    // One name's listeners in registration order. Shared with running dispatches, which read it without
    // copying: a change made while one runs goes to a copy (copy on write), and dropping a set detaches it.
    using ListenerSet = std::vector<std::shared_ptr<Entry>>;

    static ListenerSet& writableSet(std::shared_ptr<const ListenerSet>& set);
    // Stop marks are reused by dispatches on an owned dispatcher, so a dispatch allocates nothing.
    platform::RefPtr<EventStop> takeStopMark(bool pooled);
    void returnStopMark(platform::RefPtr<EventStop> mark);

    std::map<std::string, std::shared_ptr<const ListenerSet>, std::less<>> listeners_;
    std::vector<platform::RefPtr<EventStop>> spareMarks_;
    std::int64_t nextListenerHandleIndex_ = 0;
};
