#pragma once
// Decides which bubbles leave the board when a shot lands, by the landed bubble's type: a same-colour
// group of three or more for a plain shot, the neighbours and their groups for a rainbow, the lava
// ball's spread, nothing for the fire ball (its own trigger works). It removes nothing itself: it marks
// the bubbles and reports them on the event center, where the turn driver takes them off the board.
#include <array>
#include <unordered_set>

#include "platform/base/Ref.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/RuleServices.h"

class MapData;

class EliminateLogic {
  public:
    // A sleeping boss keeps the random colour until it wakes.
    static constexpr int kRandomColor = 99;
    static constexpr int kLavaPicks = 3;

    struct Result {
        BubbleList eliminateBalls;
        std::unordered_set<const Bubble*> checkedEliminateBalls;
    };

    // Reports through `services`, which must outlive the rule.
    explicit EliminateLogic(const RuleServices& services) : services_(services) {}

    // Binds the battle's board (every battle start).
    void init(MapData* mapdata) { mapdata_ = mapdata; }
    // Forgets the board (scene exit and the turn driver's clear).
    void clear() { mapdata_ = nullptr; }

    // Runs the rule of the shot's type and hands back the eliminate list and its lookup set, both empty
    // when nothing is eliminated (and for a type without a rule); it keeps neither.
    Result eliminate(const platform::RefPtr<Bubble>& shooter_ball);
    // The same rule, its eliminate list appended to `group` (the turn driver's kept list); the rule keeps
    // its own lists' room for the next shot.
    void eliminate(const platform::RefPtr<Bubble>& shooter_ball, BubbleList& group);

    // The four rules; each leaves its result in the two fields below.
    void normalEliminate(const platform::RefPtr<Bubble>& target_ball);
    void rainbowEliminate(const platform::RefPtr<Bubble>& target_ball);
    void lavaEliminate(const platform::RefPtr<Bubble>& target_ball);
    void fireEliminate(const platform::RefPtr<Bubble>& target_ball);

    // ball1 has ball2's colour, that colour is not 0, neither is a fog bubble and ball2 does not fly.
    static bool checkBallEliminate(const Bubble& ball1, const Bubble& ball2);
    // Marks every bubble of the list "disappear" and reports the list with no currentTarget; nothing
    // without a list.
    void ExacuteEliminateAction();

    BubbleList eliminateBalls;
    std::unordered_set<const Bubble*> checkedEliminateBalls;

  private:
    // The bubble of each of the six neighbour cells in direction order (null for an empty cell).
    std::array<platform::RefPtr<Bubble>, 6> neighbours(const Bubble& bubble) const;
    // Picks n bubbles of the group at random, removing them from it.
    BubbleList drawFrom(BubbleList& group, int n) const;
    void append(const platform::RefPtr<Bubble>& bubble);
    // Runs the rule of the shot's type, leaving its result in the two fields.
    void run(const platform::RefPtr<Bubble>& shooter_ball);

    const RuleServices& services_;
    BoardHandle mapdata_;
};
