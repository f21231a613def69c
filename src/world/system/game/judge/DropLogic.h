#pragma once
// Finds the bubbles that no longer hang once others have left the board or were sent down. A bubble hangs
// while a chain of bubbles still on the board links it to row 1 or to a root bubble; in the classic and
// endless modes the search stops at the row four rows above the topmost removed bubble, which keeps the
// passes on tall boards short.
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/BlockPool.h"
#include "platform/base/Ref.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/RuleServices.h"

class MapData;

class DropLogic {
  public:
    // How far above the topmost removed bubble the fast search stops.
    static constexpr int kFastRows = 4;

    // Binds the board of a battle (or of an endless layout) of the scene type 1 to 5: every bubble then on
    // the board with a root value becomes a root, and the classic (1) and endless (5) types search fast.
    void init(MapData* mapdata, int sceneType);
    // Forgets the board and the roots.
    void clear();

    // One drop pass over the bubbles eliminated and the bubbles forced down since the previous pass
    // (either may be null). Every forced bubble is added to the eliminated list; the result holds first
    // the forced bubbles still standing in their own cells, then every bubble left unsupported, set to
    // "fall". A forced entry may be a bare cell record (a bubble off the board holding only a cell): it
    // makes its neighbours be looked at again and is never returned.
    // The result is made in room kept from an earlier pass when keepRoom handed it back; a pass that runs
    // while an earlier result is still out (a nested pass) starts a list of its own.
    BubbleList drop(BubbleList* checkedEliminateList, const BubbleList* checkedDropList);
    // Takes a result back once it was read: it is emptied (holding no bubble) and its room, if larger,
    // serves the next pass's result.
    void keepRoom(BubbleList&& result);

    bool isRoot(const Bubble& bubble) const { return rootSet_.count(&bubble) > 0; }

    // The roots found at binding, held so that no other bubble can take a root's identity.
    BubbleList _rootList;
    bool isfast = false;

  private:
    using PointerSet =
        std::unordered_set<const Bubble*, std::hash<const Bubble*>, std::equal_to<const Bubble*>,
                           platform::BlockPoolAllocator<const Bubble*>>;
    // A pass's working lists and sets, emptied and refilled by every pass (their entries come from the
    // block pool and the lists keep their room), so a pass allocates little once a board was large.
    struct Scratch {
        BubbleList localEliminated, affected, falling, stack, passed;
        PointerSet removed, affectedSet, passedSet;
        std::unordered_map<const Bubble*, bool, std::hash<const Bubble*>, std::equal_to<const Bubble*>,
                           platform::BlockPoolAllocator<std::pair<const Bubble* const, bool>>>
            hanging;
    };

    // The steps of a pass. The forced bubbles join the eliminated ones; those still in their own cells fall.
    void dropForced(const BubbleList& forced, BubbleList& eliminated, BubbleList& result);
    // The bubbles that lost a neighbour (off row 1, no root) into the affected list; returns the topmost
    // eliminated row.
    int gatherAffected(const BubbleList& eliminated);
    // Depth-first search from each affected bubble not yet classified; a finished search classifies every
    // bubble it passed (hanging or falling), so later searches end at its border.
    void classifyAffected(int limitRow);
    // One search from `start`, the bubbles it passes in the passed list: true when it reaches a row at or
    // above `limitRow`, a root or a bubble known to hang; false when it meets one known to fall or runs out.
    bool searchSupport(const platform::RefPtr<Bubble>& start, int limitRow);

    BoardHandle mapdata_;
    std::unordered_set<const Bubble*> rootSet_;
    Scratch scratch_;
    BubbleList resultRoom_;
};
