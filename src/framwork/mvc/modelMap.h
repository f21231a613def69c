#pragma once
// A keyed collection of observable records. It announces changes of its members under its own name,
// and forwards one named key event of all its members, present and added later, to its member-key
// listeners. The network client stores each repeated message field in one, keyed by position from 1.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framwork/components/EventRecord.h"
#include "framwork/components/GameObject.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"

class modelBase;

class modelMap : public GameObject {
  public:
    // Keys are numbers (an integer and a number of the same value are one key), texts or booleans.
    struct KeyLess {
        bool operator()(const platform::Value& a, const platform::Value& b) const;
    };
    using Container = std::map<platform::Value, platform::Value, KeyLess>;

    // Carries the event operations; the map's own change event is named `name`.
    explicit modelMap(std::string name = {});
    static platform::RefPtr<modelMap> create(std::string name = {});

    // The member under `key`, or nil.
    platform::Value getValue(const platform::Value& key) const;
    // Stores or replaces a member (nil removes it) and dispatches {name: the map's name, key, value,
    // oldValue} on the map. A model member is connected to the member-key listeners: its key events
    // are forwarded, and a value it already holds (other than nil and false) for a watched key is
    // replayed first as {name, value, oldValue: nil, object: member}. A replaced or removed member is
    // disconnected. Returns the map, or null when `member` was already stored under `key`. A key of
    // another kind stops on an assertion.
    modelMap* setValue(const platform::Value& key, platform::Value member);
    modelMap* setValue(const platform::Value& key, const platform::RefPtr<modelBase>& member);

    // The pairs (key, member), in key order.
    const Container& iterator() const { return _container; }

    // `listener` receives every event named `keyName` of every member, present or added later; it is
    // not called for values the present members already hold. Handles count from 1.
    int addMapKeyEventListener(std::string_view keyName, EventListener listener);
    // Removes that listener; an unknown or already removed handle does nothing. Removing the last
    // listener of a key name disconnects the members from that name.
    void remMapKeyEventListener(int handle);
    // Calls the member-key listeners of `event.name` in the order they were added.
    void dispatchMapKeyEvent(const platform::Value& event);

    const std::string& getName() const { return _name; }

  private:
    struct MapListener {
        EventListener handler;
        bool removed = false;
    };
    // A forwarding listener the map put on a member.
    struct Forwarding {
        std::string handler;
        platform::RefPtr<modelBase> object;
        platform::Value mapKey;  // where the member is stored
    };
    struct MapHandler {
        std::string key;
        std::shared_ptr<MapListener> handler;
    };

    void connect(const std::string& keyName, const platform::Value& mapKey,
                 const platform::RefPtr<modelBase>& member);
    void connectMember(const platform::Value& mapKey, const platform::Value& member);
    void disconnectMember(const platform::Value& mapKey);

    std::string _name;
    Container _container;
    std::map<std::string, std::vector<std::shared_ptr<MapListener>>, std::less<>> _key_event_listener;
    std::map<std::string, std::vector<Forwarding>, std::less<>> _event_handler;
    std::map<int, MapHandler> _map_handler;
    int _handler = 0;
};
