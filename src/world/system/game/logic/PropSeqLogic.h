#pragma once
// The opening effects of the props chosen before a battle, run one after another in a fixed order and
// never two at once: the launcher queues the props and starts the sequence, and every effect asks for the
// next one when it has finished. One object per battle; the figures hold it while the battle lasts.
#include <functional>
#include <optional>
#include <vector>

#include "world/system/game/logic/GameData.h"

class PropSeqLogic : public PropSequence {
  public:
    // The reward of a free prop won by a rewarded video.
    static constexpr int kFreePropReward = -1;

    struct Entry {
        int key = 0;    // prop id
        int value = 0;  // its place in the order
    };
    // What the sequence reaches in the battle. `start` begins the opening effect of a prop; the effect
    // calls showPropEffect again when it has finished (or at once, when it has nothing to show).
    struct Effects {
        std::function<bool(int propId)> isUseProp;
        std::function<void(int propId)> start;
    };

    // The place of a prop in the opening; none for props without an opening effect (the lava ball).
    static std::optional<int> orderOf(int propId);

    // Empties the queue and keeps what the effects reach.
    void init(Effects effects);
    // Appends the prop when it has a place in the order.
    void addProp(int id) override;
    // Sorts the queue by its order, props of one order keeping the order they were queued in.
    void sortSeq();
    // Takes the first prop off the queue and starts its effect. A multiplier, impact or shield that is no
    // longer in force is dropped and ends the sequence there.
    void showPropEffect() override;
    // Empties the queue and forgets the effects.
    void clear() override;

    const std::vector<Entry>& queue() const { return _showProplist; }
    // An opening is running or waiting: from the start of the first until the last one asks for its next.
    bool underWay() const { return _running || !_showProplist.empty(); }
    // The stock props still waiting for their turn (the free-prop reward is none of them).
    std::vector<int> waitingProps() const;

  private:
    std::vector<Entry> _showProplist;
    Effects _paraList;
    bool _running = false;
};
