#pragma once
// The dispatch of every trigger call by bubble type: the turn driver and the battle scene hand it a bubble,
// it forwards to the trigger class of the bubble's `_type` with the board it holds and returns the class's
// result kind. It owns one object of each trigger class for the whole run and broadcasts the per-shot,
// per-frame and per-board clean-ups to them.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "config/GameNumbers.h"
#include "framwork/utils/assert.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/trigger/BaseTrigger.h"
#include "world/system/game/trigger/TriggerType.h"

class MapData;

class TriggerManager {
  public:
    // The highest bubble type with a trigger class.
    static constexpr int kHighestType = BubbleType::VineFillBubble;

    // The classes report through `services`, which must outlive the manager.
    explicit TriggerManager(const RuleServices& services);
    TriggerManager(const TriggerManager&) = delete;
    TriggerManager& operator=(const TriggerManager&) = delete;

    // Forward to the class of the target's `_type` with the stored board. A type without a class (26, 36,
    // 37, above 39) answers NONE with a warning line.
    TriggerType trigger(const platform::RefPtr<Bubble>& targetBubble, platform::Ref* effectBubble = nullptr);
    TriggerType eliminate(const platform::RefPtr<Bubble>& targetBubble,
                          platform::Ref* effectBubble = nullptr);
    TriggerType drop(const platform::RefPtr<Bubble>& targetBubble,
                     std::optional<platform::Vec2> impulse = std::nullopt);
    // The board handed to every forwarded call; null when the battle is cleared.
    void setMapData(MapData* mapdata) { _mapdata = mapdata; }
    // clear, update and exitSceneClear of the entries of the types 1 to 39 in ascending order; a class
    // entered under several types is called once per entry.
    void clear();
    TriggerType pass(const platform::RefPtr<Bubble>& targetBubble);
    void update(float dt);
    void exitSceneClear();

    // The class of a type, null for a type without one.
    BaseTrigger* classOf(int type) const;
    // The one object of a trigger class.
    template <typename T>
    T& get() const {
        for (const auto& object : classes_) {
            if (auto* typed = dynamic_cast<T*>(object.get())) {
                return *typed;
            }
        }
        fwAssert(false, "trigger class not made by the trigger manager");
        return *static_cast<T*>(classes_.front().get());
    }

    // Bubble type → trigger class, for the types 1 to 25, 27 to 35, 38 and 39. Entries point at the
    // manager's own objects; tests may point one at a stand-in of their own.
    std::map<int, BaseTrigger*> TypeTable;
    BoardHandle _mapdata;

  private:
    BaseTrigger* lookUp(const Bubble& targetBubble) const;
    // The entries of the types 1 to kHighestType in ascending order, taken before a broadcast starts.
    std::vector<BaseTrigger*> broadcastList() const;
    template <typename T>
    T* make(const RuleServices& services);

    std::vector<std::unique_ptr<BaseTrigger>> classes_;
};
