#pragma once
// The base of every trigger class: the behaviour of one bubble kind at the fixed points of a shot (hit,
// elimination, fall, the stage won) with the defaults every kind starts from. The trigger manager keeps one
// object of each class for the whole run; what a class remembers between calls lives on that object and
// is reset by clear (every shot) or exitSceneClear (every board).
#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/trigger/TriggerType.h"

class MapData;

class BaseTrigger {
  public:
    using TriggerType = ::TriggerType;

    explicit BaseTrigger(const RuleServices& services) : services_(services) {}
    virtual ~BaseTrigger() = default;
    BaseTrigger(const BaseTrigger&) = delete;
    BaseTrigger& operator=(const BaseTrigger&) = delete;

    virtual std::string_view className() const { return "BaseTrigger"; }

    // The target (a bubble of this class's type) is set off by `effectBubble`, the bubble or bullet that
    // hit it or stands next to it, absent at the end of the turn. Default: NONE.
    virtual TriggerType trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                                platform::Ref* effectBubble);
    // The target has just been listed for elimination and is still on the board; `effectBubble` is the
    // listing's currentTarget. Default: the vine rule, then NONE.
    virtual TriggerType eliminate(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                                  platform::Ref* effectBubble);
    // The target falls; it is off the board already and still holds its old cell. Default: the vine rule,
    // then by its drop code: 0 falls with the impulse (NONE); 1 runs this class's trigger instead; 2 runs
    // it with the bubble as its own effect bubble (CHANGE_POSITION); any other code is a data fault that
    // is logged (NONE).
    virtual TriggerType drop(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                             std::optional<platform::Vec2> impulse);
    // Per-shot state back to the start. Called once per table entry in a broadcast, so it must give the
    // same outcome when repeated.
    virtual void clear() {}
    // The stage is won and the target is still on the board. Default: NONE; PASS_DROP when the class has
    // let the bubble fall off by itself.
    virtual TriggerType pass(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble);
    // Per-frame work while the battle runs.
    virtual void update(float /*dt*/) {}
    // Forgets everything about the board (every board load and the scene's exit).
    virtual void exitSceneClear() {}

  protected:
    // The vine rule: a bubble of a vine leaves an empty vine cell, bound into its vine, in its cell.
    void leaveVineCell(const Bubble& targetBubble) const;
    // Whether a hit sets the target off: not while a vine or ice holds it, nor on the turn its ice broke
    // (that turn's mark is spent here). For the kinds that keep that mark (`_justbreakice`).
    template <class Kind>
    static bool freeToAct(Kind& target) {
        if (target._isvine || target._isfreeze) {
            return false;
        }
        if (target._justbreakice) {
            target._justbreakice = false;
            return false;
        }
        return true;
    }
    const RuleServices& services() const { return services_; }
    // Expires with the object: timed steps that outlive the battle check it before touching the class.
    std::weak_ptr<const int> lifeToken() const { return alive_; }

  private:
    const RuleServices& services_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};
