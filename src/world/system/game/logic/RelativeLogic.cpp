/*
 * Joins multi-cell bubbles with the bubbles in their other cells, in both directions. Each father
 * holds counted references to its sons, and each son points back weakly, so the pair forms no
 * ownership cycle. Neighbours are found from the father's own row and column, which must be set
 * beforehand.
 */
#include "world/system/game/logic/RelativeLogic.h"

#include "world/system/game/logic/MapData.h"

namespace {

void adopt(const platform::RefPtr<Bubble>& father, const platform::RefPtr<Bubble>& son) {
    son->_father = platform::WeakRef<Bubble>(father.get());
}

}  // namespace

void RelativeLogic::setMidRelative(MapData& map, std::span<const platform::RefPtr<Bubble>> list) {
    for (const platform::RefPtr<Bubble>& bubble : list) {
        const int row = bubble->_row;
        const int col = bubble->_col;
        const int flag = HexagonMapHelper::lineFlagOf(row, MapData::getRootLineFlag());
        // In a LINE_FLAG_MORE row a bubble at column 4 has columns 3 and 4 below it, otherwise 4
        // and 5.
        const int left = flag == HexagonMapHelper::LINE_FLAG_MORE ? col - 1 : col;
        for (const int sonCol : {left, left + 1}) {
            if (platform::RefPtr<Bubble> son = map.getDataAt(row + 1, sonCol)) {
                // Appending means a second run would add the same sons again.
                bubble->_sons.push_back(son);
                adopt(bubble, son);
            }
        }
    }
}

void RelativeLogic::setMaxRelative(MapData& map, std::span<const platform::RefPtr<Bubble>> list) {
    for (const platform::RefPtr<Bubble>& bubble : list) {
        // Sized first so that the direction can serve as the index and gaps stay null.
        bubble->_sons.resize(6);
        const int flag = HexagonMapHelper::lineFlagOf(bubble->_row, MapData::getRootLineFlag());
        for (int direction = HexagonMapHelper::TOP_LEFT; direction <= HexagonMapHelper::LEFT; ++direction) {
            const MapPos step = *HexagonMapHelper::getRelativeCoordinate(direction, flag);
            if (platform::RefPtr<Bubble> son =
                    map.getDataAt(bubble->_row + step.row, bubble->_col + step.col)) {
                bubble->_sons[static_cast<std::size_t>(direction)] = son;
                adopt(bubble, son);
            }
        }
    }
}
