#include "framwork/components/EventProtocol.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "framwork/components/GameObject.h"
#include "framwork/logger/PlainPrint.h"
#include "framwork/utils/assert.h"

void stopEvent(const platform::Value& event) {
    auto* mark = dynamic_cast<EventStop*>(event.get("stop").asHandle().get());
    fwAssert(mark != nullptr, "stopEvent() - the event {} was not dispatched", event.get("name").asText());
    mark->stop();
}

GameObject* eventTarget(const platform::Value& event) {
    return dynamic_cast<GameObject*>(event.get("target").asHandle().get());
}

EventProtocol::EventProtocol() : Component("EventProtocol") {}

platform::RefPtr<EventProtocol> EventProtocol::create() {
    return platform::makeRef<EventProtocol>();
}

std::string EventProtocol::addEventListener(std::string_view eventName, EventListener listener,
                                            std::string_view tag) {
    fwAssert(static_cast<bool>(listener), "EventProtocol:addEventListener() - empty listener for event {}",
             eventName);
    auto it = listeners_.find(eventName);
    if (it == listeners_.end()) {
        it = listeners_.emplace(std::string(eventName), std::make_shared<const ListenerSet>()).first;
    }
    ++nextListenerHandleIndex_;
    auto entry = std::make_shared<Entry>();
    entry->handle = std::to_string(nextListenerHandleIndex_);
    entry->listener = std::move(listener);
    entry->tag = std::string(tag);
    writableSet(it->second).push_back(entry);
    return entry->handle;
}

GameObject* EventProtocol::dispatchEvent(const platform::Value& event) {
    const platform::Value& name = event.get("name");
    if (!name.isText()) {
        return nullptr;
    }
    auto it = listeners_.find(name.textRef());
    if (it == listeners_.end()) {
        return nullptr;
    }
    // A listener may drop the last reference to this dispatcher or to its owner: both stay alive until
    // the dispatch returns (the owner through the event's `target`).
    platform::RefPtr<EventProtocol> keepAlive(referenceCount() > 0 ? this : nullptr);
    GameObject* target = getTarget();
    platform::Value record = event;  // shares the caller's record
    if (target != nullptr) {
        fwAssert(target->referenceCount() > 0, "EventProtocol:dispatchEvent() - {} is not owned by a RefPtr",
                 target->textForm());
    }
    record.set("target", refValue(target));  // a free-standing dispatcher clears a target left by another
    // A listener may dispatch the same record again: the outer dispatch gets its own mark back after.
    const platform::Value outerStop = record.get("stop");
    platform::RefPtr<EventStop> mark = takeStopMark(keepAlive != nullptr);
    record.set("stop", platform::Value(platform::RefPtr<platform::Ref>(mark)));

    // The set as it is now: listeners added meanwhile wait for the next dispatch, removed ones are skipped
    // by their flag. Changing a set while a dispatch holds it copies it first (see `writableSet`).
    const std::shared_ptr<const ListenerSet> snapshot = it->second;
    for (const std::shared_ptr<Entry>& entry : *snapshot) {
        if (entry->removed) {
            continue;
        }
        entry->listener(record);
        if (mark->stopped()) {
            break;
        }
    }
    // The record outlives the dispatch (callers may reuse one record per event): it lets go of this
    // dispatch's mark, so the mark can serve the next one, and stopEvent() on it now says it is over.
    record.set("stop", outerStop.isNil() ? platform::Value(false) : outerStop);
    if (keepAlive != nullptr) {
        returnStopMark(std::move(mark));
    }
    return target;
}

platform::RefPtr<EventStop> EventProtocol::takeStopMark(bool pooled) {
    if (pooled && !spareMarks_.empty()) {
        platform::RefPtr<EventStop> mark = std::move(spareMarks_.back());
        spareMarks_.pop_back();
        mark->reset();
        return mark;
    }
    return platform::makeRef<EventStop>();
}

void EventProtocol::returnStopMark(platform::RefPtr<EventStop> mark) {
    // A listener that kept the event keeps its mark too: that one is not handed out again.
    if (mark->referenceCount() == 1) {
        spareMarks_.push_back(std::move(mark));
    }
}

EventProtocol::ListenerSet& EventProtocol::writableSet(std::shared_ptr<const ListenerSet>& set) {
    if (set.use_count() > 1) {
        set = std::make_shared<const ListenerSet>(*set);
    }
    return const_cast<ListenerSet&>(*set);
}

GameObject* EventProtocol::removeEventListener(std::string_view handle) {
    for (auto& [name, set] : listeners_) {
        auto found =
            std::find_if(set->begin(), set->end(), [&](const auto& e) { return e->handle == handle; });
        if (found != set->end()) {
            (*found)->removed = true;
            const auto at = found - set->begin();
            ListenerSet& own = writableSet(set);
            own.erase(own.begin() + at);
            break;
        }
    }
    return getTarget();
}

GameObject* EventProtocol::removeEventListenersByTag(std::string_view tagToRemove) {
    for (auto& [name, set] : listeners_) {
        const bool any = std::any_of(set->begin(), set->end(),
                                     [&](const std::shared_ptr<Entry>& e) { return e->tag == tagToRemove; });
        if (!any) {
            continue;
        }
        std::erase_if(writableSet(set), [&](const std::shared_ptr<Entry>& e) {
            if (e->tag != tagToRemove) {
                return false;
            }
            e->removed = true;
            return true;
        });
    }
    return getTarget();
}

GameObject* EventProtocol::removeEventListenersByEvent(std::string_view eventName) {
    if (auto it = listeners_.find(eventName); it != listeners_.end()) {
        listeners_.erase(it);
    }
    return getTarget();
}

GameObject* EventProtocol::removeAllEventListenersForEvent(std::string_view eventName) {
    return removeEventListenersByEvent(eventName);
}

GameObject* EventProtocol::removeAllEventListeners() {
    listeners_.clear();
    return getTarget();
}

bool EventProtocol::hasEventListener(std::string_view eventName) const {
    auto it = listeners_.find(eventName);
    return it != listeners_.end() && !it->second->empty();
}

GameObject* EventProtocol::dumpAllEventListeners() {
    PlainPrint::print("---- EventProtocol:dumpAllEventListeners() ----");
    for (const auto& [name, set] : listeners_) {
        PlainPrint::printf("-- event: %s", name);
        for (const std::shared_ptr<Entry>& entry : *set) {
            PlainPrint::printf("--     listener: %s, handle: %s",
                               fmt::format("function: {}", fmt::ptr(&entry->listener)), entry->handle);
        }
    }
    return getTarget();
}

GameObject* EventProtocol::exportMethods() {
    exportMethods_({"addEventListener", "dispatchEvent", "removeEventListener",
                    "removeAllEventListenersForEvent", "removeAllEventListeners", "dumpAllEventListeners"});
    return getTarget();
}
