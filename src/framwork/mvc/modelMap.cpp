/*
 * Keeps members under ordered keys and passes the key events of member models on to listeners
 * registered on the map. A member's event reaches dispatchMapKeyEvent through the forwarding that
 * connect set up, and goes from there to the listeners for that key name. _key_event_listener says
 * which key names are watched and _event_handler holds the matching registrations on the members;
 * the two must change together. setValue moves the registrations when a member is replaced, the
 * first listener for a key name creates them and removal of the last one drops them.
 */
#include "framwork/mvc/modelMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framwork/components/MethodBinder.h"
#include "framwork/fw.h"
#include "framwork/mvc/modelBase.h"
#include "framwork/utils/assert.h"

namespace {

// Booleans before numbers before texts; anything else is never a stored key.
int keyRank(const platform::Value& v) {
    if (v.isBool()) {
        return 0;
    }
    if (v.isNumber()) {
        return 1;
    }
    if (v.isText()) {
        return 2;
    }
    return 3;
}

// NaN is refused because it is neither less nor greater than any number: KeyLess would treat it as
// equal to all of them and the container's order would break.
bool validKey(const platform::Value& key) {
    const int rank = keyRank(key);
    return rank < 3 && !(rank == 1 && std::isnan(key.asNumber()));
}

platform::RefPtr<modelBase> asModel(const platform::Value& member) {
    return platform::RefPtr<modelBase>(dynamic_cast<modelBase*>(member.asHandle().get()));
}

}  // namespace

// Gives an order such as false, true, -5, 2, "10", "9"; texts compare character by character. The
// integer 2 and the real 2.0 are one key, since neither is less than the other.
bool modelMap::KeyLess::operator()(const platform::Value& a, const platform::Value& b) const {
    const int ra = keyRank(a);
    const int rb = keyRank(b);
    if (ra != rb) {
        return ra < rb;
    }
    switch (ra) {
        case 0:
            return !a.asBool() && b.asBool();
        case 1:
            // Two integers are not compared as reals, because large neighbours such as 2^53 and
            // 2^53 + 1 would round to the same double and become one key.
            if (a.isInteger() && b.isInteger()) {
                return a.asInt() < b.asInt();
            }
            return a.asNumber() < b.asNumber();
        case 2:
            return a.textRef() < b.textRef();
        default:
            return false;
    }
}

modelMap::modelMap(std::string name) : _name(std::move(name)) {
    fw(this)->addComponent("com_event")->exportMethods();
}

platform::RefPtr<modelMap> modelMap::create(std::string name) {
    return platform::makeRef<modelMap>(std::move(name));
}

platform::Value modelMap::getValue(const platform::Value& key) const {
    // Reading with an invalid key just gives nil, whereas setValue asserts on it.
    if (!validKey(key)) {
        return {};
    }
    auto it = _container.find(key);
    return it == _container.end() ? platform::Value() : it->second;
}

modelMap* modelMap::setValue(const platform::Value& key, platform::Value member) {
    fwAssert(validKey(key), "modelMap:setValue() - invalid key {} in map {}", key.dump(), _name);
    platform::Value oldMember = getValue(key);
    if (modelBase::sameValue(oldMember, member)) {
        // Null tells the caller that nothing changed, so unlike modelBase::setValue the result
        // cannot be chained without a check.
        return nullptr;
    }
    // Keep the map alive while listeners run: one of them may drop the last reference to it.
    platform::RefPtr<modelMap> keepAlive(referenceCount() > 0 ? this : nullptr);
    // The old member must be disconnected before the new one is connected: disconnectMember drops
    // every forwarding recorded under this key and would take the new ones along.
    disconnectMember(key);
    // This may already call listeners with the new member's current values. _container has not
    // changed yet, so getValue(key) inside them still returns the old member.
    connectMember(key, member);
    if (member.isNil()) {
        _container.erase(key);
    } else {
        _container.insert_or_assign(key, member);
    }
    dispatchEvent(
        platform::Value::record({{"name", _name}, {"key", key}, {"value", member}, {"oldValue", oldMember}}));
    return this;
}

modelMap* modelMap::setValue(const platform::Value& key, const platform::RefPtr<modelBase>& member) {
    return setValue(key, refValue(member.get()));
}

void modelMap::connect(const std::string& keyName, const platform::Value& mapKey,
                       const platform::RefPtr<modelBase>& member) {
    std::string handle = member->addEventListener(keyName, bindWeak(this, &modelMap::dispatchMapKeyEvent));
    // The handle, the member and the map key are kept together because disconnectMember selects by
    // map key and needs the other two to unregister.
    _event_handler[keyName].push_back({std::move(handle), member, mapKey});
}

void modelMap::connectMember(const platform::Value& mapKey, const platform::Value& member) {
    platform::RefPtr<modelBase> model = asModel(member);
    if (!model) {
        return;  // plain values carry no key events
    }
    // The names are copied first because the listeners called below may add or remove key
    // listeners, which could invalidate an iterator into _key_event_listener.
    std::vector<std::string> keyNames;
    for (const auto& [keyName, listeners] : _key_event_listener) {
        keyNames.push_back(keyName);
    }
    for (const std::string& keyName : keyNames) {
        connect(keyName, mapKey, model);
        platform::Value current = model->getValue(keyName);
        // A joining member is announced as if its value had just been set: with "hp" watched and a
        // new member whose hp is 30, listeners get the value 30 and a nil oldValue. Values that
        // are not truthy are not announced.
        if (current.truthy()) {
            dispatchMapKeyEvent(platform::Value::record({{"name", keyName},
                                                         {"oldValue", platform::Value()},
                                                         {"value", current},
                                                         {"object", member}}));
        }
    }
}

void modelMap::disconnectMember(const platform::Value& mapKey) {
    const KeyLess less;
    for (auto& [keyName, records] : _event_handler) {
        std::erase_if(records, [&](const Forwarding& f) {
            // Neither key less than the other means the same key, which is the container's own
            // rule, so 2 also finds a forwarding recorded under 2.0.
            if (less(f.mapKey, mapKey) || less(mapKey, f.mapKey)) {
                return false;
            }
            f.object->removeEventListener(f.handler);
            return true;
        });
    }
}

int modelMap::addMapKeyEventListener(std::string_view keyName, EventListener listener) {
    fwAssert(static_cast<bool>(listener), "modelMap:addMapKeyEventListener() - empty listener for key {}",
             keyName);
    auto it = _key_event_listener.find(keyName);
    // Only the first listener for a key name connects the members; later ones share those
    // forwardings, as a second set would deliver every event twice. Values the members already
    // hold are not announced here, in contrast to connectMember.
    if (it == _key_event_listener.end()) {
        it = _key_event_listener.emplace(std::string(keyName), std::vector<std::shared_ptr<MapListener>>())
                 .first;
        for (const auto& [key, member] : _container) {
            if (platform::RefPtr<modelBase> model = asModel(member)) {
                connect(it->first, key, model);
            }
        }
    }
    auto entry = std::make_shared<MapListener>();
    entry->handler = std::move(listener);
    it->second.push_back(entry);
    ++_handler;
    _map_handler.emplace(_handler, MapHandler{it->first, entry});
    return _handler;
}

// An unknown handle, or one already removed, is ignored.
void modelMap::remMapKeyEventListener(int handle) {
    auto found = _map_handler.find(handle);
    if (found == _map_handler.end()) {
        return;
    }
    MapHandler record = std::move(found->second);
    _map_handler.erase(found);
    // A dispatch in progress works on a copy of the list that still contains this entry; the flag
    // is what keeps it from being called.
    record.handler->removed = true;
    auto listeners = _key_event_listener.find(record.key);
    if (listeners == _key_event_listener.end()) {
        return;
    }
    auto& list = listeners->second;
    if (auto pos = std::find(list.begin(), list.end(), record.handler); pos != list.end()) {
        list.erase(pos);
    }
    if (!list.empty()) {
        return;
    }
    // With the last listener gone the key name is no longer watched, so the registrations on the
    // members go as well. Otherwise the next first listener would connect every member a second
    // time.
    _key_event_listener.erase(listeners);
    if (auto forwarding = _event_handler.find(record.key); forwarding != _event_handler.end()) {
        for (const Forwarding& f : forwarding->second) {
            f.object->removeEventListener(f.handler);
        }
        _event_handler.erase(forwarding);
    }
}

void modelMap::dispatchMapKeyEvent(const platform::Value& event) {
    const platform::Value& name = event.get("name");
    if (!name.isText()) {
        return;
    }
    auto it = _key_event_listener.find(name.textRef());
    if (it == _key_event_listener.end()) {
        return;
    }
    platform::RefPtr<modelMap> keepAlive(referenceCount() > 0 ? this : nullptr);
    // Listeners may add or remove listeners while they run, and that could invalidate iteration
    // over the live list. One added during the loop first hears the next event; one removed before
    // its turn is skipped.
    const std::vector<std::shared_ptr<MapListener>> snapshot = it->second;
    for (const std::shared_ptr<MapListener>& entry : snapshot) {
        if (!entry->removed) {
            entry->handler(event);
        }
    }
}
