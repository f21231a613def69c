#pragma once
// The ice of a stage: the bubbles a layout freezes from the start, the one new frozen bubble after a shot
// that touched no ice, and the shimmer that sweeps over the frozen bubbles from left to right. Every
// layout load resets it; the turn driver writes `_isadd` during a shot.
#include <map>
#include <vector>

#include "platform/base/Ref.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/MapData.h"

class IceController {
  public:
    static constexpr int kStartFrames = 200;
    static constexpr int maxCount = 180;
    static constexpr double kRestartSeconds = 8;

    // Binds the board and freezes the bubble of each listed cell (row and col counted from 0); an empty
    // list switches ice off until the next load.
    void initAllIce(MapData& mapData, const std::vector<MapProperty>& ice);
    // After a shot: freezes one random bubble next to a frozen one of the visible rows, unless the stage
    // has no ice, ice was touched in the shot (`_isadd` 0) or the lava ball used up the turn.
    void oneTurnToIce();
    // The shimmer, once per frame while the battle runs.
    void update(double dt);

    // The shimmer group of a cell: 2c − (r mod 2).
    static int groupOf(int row, int col) { return 2 * col - (row % 2); }

    int _hasice = 0;
    int _isadd = 1;
    int _uselava = 0;
    std::map<int, std::vector<platform::RefPtr<Bubble>>> _aniList;
    int _aniUpdateCount = kStartFrames;
    double _aniUpdateTime = 0;
    bool hasInit = false;

  private:
    bool standsInItsCell(const Bubble& bubble) const;

    BoardHandle mapData_;
};
