#pragma once
// The vines of the running stage (`vineController`): it marks the layout's core and branch cells, divides
// them into chains (one per connected vine) with the stem directions of every cell, binds a bubble that
// comes to stand in a vine cell into its vine, and dissolves a vine when its last core is gone. The cores
// are followed cell by cell: a core replaced in its cell hands the core on to the bubble that replaces it,
// so a vine only loses a core that really left the board.
#include <map>
#include <set>
#include <vector>

#include "platform/base/Ref.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RuleServices.h"

class vineController {
  public:
    // One vine cell. beforepos: 0 for a chain's first cell, else 1 + the direction in which this cell lies
    // seen from its predecessor; afterpos: per successor, 1 + the direction in which this cell lies seen
    // from it; isnearcore: 1 when the predecessor or a successor held a core when the chains were built.
    struct VineNode {
        int key = 0;
        int row = 0;
        int col = 0;
        int beforepos = 0;
        std::vector<int> afterpos;
        int isnearcore = 0;
    };

    // Reports and cell changes go through `services`, which must outlive the controller.
    explicit vineController(const RuleServices& services) : services_(services) {}

    // At every layout load, also with an empty list: entries {row, col, id} counted from 0, id 1002 a
    // core, any other a branch.
    void initAllVine(MapData& mapData, const std::vector<MapProperty>& vines);
    void initAllAni(const std::vector<MapProperty>& vines);
    void divideAllVines(const std::vector<MapProperty>& vines);
    void addAllPithPic();
    // A bubble that has just come to stand in a vine cell joins the vine: as its core when it replaced the
    // core, else as a branch with the cell's stem. Nothing outside the vines, on a dissolved vine, or for a
    // bubble already marked.
    void turnToAVine(Bubble& bubble);
    // A core left the board by its elimination: the last core of a vine dissolves it, otherwise an empty
    // vine cell takes its place. A bubble that no longer holds its cell's core (it was replaced) changes
    // nothing.
    void delACore(Bubble& bubble);
    // A core fell: the vine dissolves when it was the last one; no empty vine cell is left in its place.
    void coreFell(Bubble& bubble);
    // The bubbles that still carry a vine mark, chain by chain in node order.
    BubbleList getAllVines() const;

    // The node of a cell, null outside the vines.
    const VineNode* nodeAt(int row, int col) const;

    int _hasvine = 0;
    std::map<int, std::vector<VineNode>> _divideList;
    // Cell to (chain, index in the chain).
    std::map<MapPos, std::pair<int, std::size_t>> _allList;
    int _count = 0;

  private:
    void enter(int chain, MapPos cell, std::optional<std::size_t> predecessor, int pending,
               std::set<MapPos>& visited);
    bool marked(int row, int col) const;
    // Takes the bubble's core off its vine; false when it did not hold its cell's core.
    bool release(Bubble& bubble, int& chain);
    int remainingCores(int chain) const;
    void dissolve(int chain);
    void playOnce(Bubble& bubble, const char* movement) const;

    const RuleServices& services_;
    BoardHandle mapData_;
    // The bubble holding the core of each core cell, until that core leaves the board.
    std::map<MapPos, platform::WeakRef<Bubble>> cores_;
    std::set<int> dissolved_;
};
