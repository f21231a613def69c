#pragma once
// Links the bubbles of the multi-cell kinds to the filler bubbles in their other cells: a frog (3 cells)
// to the two cells below it, an owl or a boss (7 cells) to its six neighbours. The battle scenes run it
// once per battle, after every bubble is on the board.
#include <span>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class MapData;

class RelativeLogic {
  public:
    // For each bubble: its sons are the bubbles of the lower-left and lower-right cells, appended in that
    // order; each son's father becomes the bubble. An empty son cell adds no son.
    static void setMidRelative(MapData& map, std::span<const platform::RefPtr<Bubble>> list);
    // For each bubble: the bubble of the neighbour in direction d (0 to 5) becomes son d, its father the
    // bubble; `_sons` is six long, null where a son cell is empty.
    static void setMaxRelative(MapData& map, std::span<const platform::RefPtr<Bubble>> list);
};
