#pragma once
// The listeners a battle module (the hero, the pet) keeps on the game's event centre: put on at a bind,
// kept while the game's centre stays the same, removed together. A centre gone meanwhile is not touched.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framwork/components/EventRecord.h"
#include "platform/base/Ref.h"

class EventProtocol;

class CentreListeners {
  public:
    CentreListeners() = default;
    ~CentreListeners() { clear(); }
    CentreListeners(const CentreListeners&) = delete;
    CentreListeners& operator=(const CentreListeners&) = delete;

    // The game's event centre to put the listeners on anew: nullptr while the listeners stand on it
    // already, or when the game has none. Listeners on an earlier centre are removed first.
    EventProtocol* rebind();
    // Puts one listener on `centre` (the one rebind answered) and keeps its handle.
    void add(EventProtocol& centre, std::string_view name, EventListener listener, std::string_view tag);
    // Removes every listener kept, from its centre when that still lives.
    void clear();
    std::size_t size() const { return handles_.size(); }

  private:
    platform::WeakRef<EventProtocol> events_;
    std::vector<std::string> handles_;
};
