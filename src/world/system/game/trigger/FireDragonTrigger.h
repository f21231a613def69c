#pragma once
// The trigger class of the fire dragon (type 38): set off by a shot beside it or by its elimination, it
// leaves its cell, breathes fire on up to three random bubbles and then hangs itself up again in a new
// free cell, or flies off after its third fire or at a win. The sequence runs on timed actions (1.6 s up
// to the flight) while the battle goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "platform/scene/Node.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/trigger/BaseTrigger.h"

class FireDragonTrigger : public BaseTrigger {
  public:
    using Cell = std::pair<int, int>;

    // The fires one dragon breathes in all.
    static constexpr int kFires = 3;
    static constexpr int kFlames = 3;
    // Seconds from being set off to the flames, from the flames to the burn and from the burn to the
    // flight; the flame's and the re-hang flight's travel time.
    static constexpr float kFireDelay = 0.5f;
    static constexpr float kBurnDelay = 0.6f;
    static constexpr float kFlyDelay = 0.5f;
    static constexpr float kFlameTravel = 0.5f;
    static constexpr float kHangTravel = 0.5f;
    static constexpr float kHangScale = 0.6f;
    static constexpr float kFlyOff = 1.0f;
    // Opacity of a dragon re-hung for the second time.
    static constexpr std::uint8_t kSecondHangOpacity = 150;

    using BaseTrigger::BaseTrigger;
    std::string_view className() const override { return "FireDragonTrigger"; }
    // Sets the dragon off (CHANGE_STATE); NONE for a shot that joined a vine, a vine or frozen dragon, or
    // one set off already.
    TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                        platform::Ref* effectBubble) override;
    // Sets the dragon off unless it is already (then NONE), and leaves a vine dragon's filler.
    TriggerType eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                          platform::Ref* effectBubble) override;
    // The cells the re-hang searches took are free again.
    void clear() override { _isVisited.clear(); }
    // A sequence still running does nothing more on a board it was not started on.
    void exitSceneClear() override { ++generation_; }

    // Up to three bubbles shown that a flame may burn, drawn at random among those that qualify.
    BubbleList getChooseBubble(MapData& mapdata, const Bubble& dragon);
    // A free cell next to a bubble, away from ghosts, not row 1 nor the old cell nor one taken by another
    // search since the last clear; none when no cell qualifies.
    std::optional<Cell> findNewHang(MapData& mapdata, Cell old);
    // The cell holds no bubble and hangs from one.
    bool isHangPos(MapData& mapdata, Cell cell) const;

    std::set<Cell> _isVisited;

  private:
    struct Fire;
    void setOff(MapData& mapdata, const platform::RefPtr<Bubble>& dragon);
    void makeFire(const std::shared_ptr<Fire>& fire);
    void fire(const std::shared_ptr<Fire>& fire);
    void burn(const std::shared_ptr<Fire>& fire);
    void dragonFly(const std::shared_ptr<Fire>& fire, Cell from);
    void later(const std::shared_ptr<Fire>& fire, float delay, std::function<void()> step);
    bool alive(const Fire& fire) const;

    std::uint64_t generation_ = 0;
};
