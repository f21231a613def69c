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
        it = listeners_.emplace(std::string(eventName), std::make_shared<ListenerSet>()).first;
    }
    ++nextListenerHandleIndex_;
    auto entry = std::make_shared<Entry>();
    entry->handle = std::to_string(nextListenerHandleIndex_);
    entry->listener = std::move(listener);
    entry->tag = std::string(tag);
    it->second->push_back(entry);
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
    auto mark = platform::makeRef<EventStop>();
    record.set("stop", platform::Value(platform::RefPtr<platform::Ref>(mark)));

    const ListenerSet snapshot = *it->second;
    for (const std::shared_ptr<Entry>& entry : snapshot) {
        if (entry->removed) {
            continue;
        }
        entry->listener(record);
        if (mark->stopped()) {
            break;
        }
    }
    return target;
}

GameObject* EventProtocol::removeEventListener(std::string_view handle) {
    for (auto& [name, set] : listeners_) {
        auto found =
            std::find_if(set->begin(), set->end(), [&](const auto& e) { return e->handle == handle; });
        if (found != set->end()) {
            (*found)->removed = true;
            set->erase(found);
            break;
        }
    }
    return getTarget();
}

GameObject* EventProtocol::removeEventListenersByTag(std::string_view tagToRemove) {
    for (auto& [name, set] : listeners_) {
        std::erase_if(*set, [&](const std::shared_ptr<Entry>& e) {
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
