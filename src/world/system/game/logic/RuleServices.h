#pragma once
// What the rules after a shot and the trigger classes call of the rest of the battle. They never take a
// bubble off the board themselves: they report eliminations and falls on the event center, whose listener
// is the turn driver, and change a cell only through the turn driver's createBubbleAt. The turn driver
// sets the hooks; one left empty does nothing (a bubble that cannot be made is logged as an error).
#include <functional>
#include <string_view>
#include <vector>

#include "framwork/components/EventProtocol.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "world/system/game/logic/Bubble.h"

using BubbleList = std::vector<platform::RefPtr<Bubble>>;

class RuleServices {
  public:
    // Puts a bubble of a bubble-table id into a cell in place of its occupant and returns it.
    using CreateBubbleAt = std::function<platform::RefPtr<Bubble>(int row, int col, int id)>;
    using BubbleHook = std::function<void(Bubble&)>;

    // Reports on `eventCenter`, or on the game's event center when none is given.
    explicit RuleServices(platform::RefPtr<EventProtocol> eventCenter = {});

    // ---- Hooks (set by the turn driver and by tests) ----

    CreateBubbleAt createBubbleAtHook;
    // vineController:turnToAVine: binds a bubble into the vine its cell belongs to.
    BubbleHook turnToAVineHook;
    // The ice controller's lava flag: no new ice after this shot.
    std::function<void()> setLavaIceHook;
    // Takes a bubble off the registry of falling bubbles.
    BubbleHook removeFallingBubbleHook;
    // Plays a sound effect once by its file name (the sound-effect throttle when empty).
    std::function<void(std::string_view)> playEffectHook;
    // The fairy's shot counter changes by the amount (FairyLogic:changeCount).
    std::function<void(int)> changeFairyCountHook;
    // Takes a bullet out of play (the launcher's removeRunningBullet).
    std::function<void(platform::Ref*)> removeRunningBulletHook;
    // The running stage's judge: the stage is won.
    std::function<bool()> isWonHook;

    // ---- Calls ----

    // g_name_event_controller_bubbleEliminate {currentTarget, eliminateList, isFireBullet}: the list holds
    // handles of the bubbles; currentTarget is absent when null; isFireBullet only when set.
    void reportEliminate(platform::Ref* currentTarget, const BubbleList& eliminateList,
                         bool isFireBullet = false) const;
    // g_name_event_controller_bubbleDrop {currentTarget, dropList}.
    void reportDrop(platform::Ref* currentTarget, const BubbleList& dropList) const;
    void dispatch(const platform::Value& event) const;

    // Null (with an error line) when neither the hook nor the turn driver can make it.
    platform::RefPtr<Bubble> createBubbleAt(int row, int col, int id) const;
    void turnToAVine(Bubble& bubble) const;
    void setLavaIce() const;
    void removeFallingBubble(Bubble& bubble) const;
    void playEffect(std::string_view sound) const;
    void changeFairyCount(int amount) const;
    void removeRunningBullet(platform::Ref* bullet) const;
    // False without a judge.
    bool isWon() const;

    // The bubbles of an event's list field (handles that are not bubbles are skipped).
    static BubbleList bubblesOf(const platform::Value& list);
    // A list value of bubble handles.
    static platform::Value listOf(const BubbleList& bubbles);

  private:
    EventProtocol* events() const;

    platform::RefPtr<EventProtocol> eventCenter_;
};
