/*
 * Finds the bubbles that lose their support when others are eliminated, and marks them as falling.
 * After init has bound a board, drop collects the removed bubbles, gathers their surviving
 * neighbours and searches from each for a chain to the top or to a root. The verdict of one search
 * is stored for each bubble it passed, so later searches can stop early. The working lists live in
 * scratch_, and a caller can hand a used result list back through keepRoom to save an allocation.
 */
#include "world/system/game/judge/DropLogic.h"

#include <algorithm>
#include <array>
#include <optional>

#include "config/GameNumbers.h"
#include "world/system/game/logic/HexagonMapHelper.h"
#include "world/system/game/logic/MapData.h"

namespace {

using platform::RefPtr;

// The support search looks left and down first, then right and up.
constexpr std::array<int, 6> kSearchOrder{5, 4, 3, 2, 1, 0};

struct Cell {
    int row;
    int col;
};

Cell neighbourCell(int row, int col, int direction) {
    // The column step to a neighbour depends on how the row is shifted, so the row's line flag is
    // needed before the direction can be looked up.
    const int flag = HexagonMapHelper::lineFlagOf(row, MapData::getRootLineFlag());
    const auto step = HexagonMapHelper::getRelativeCoordinate(direction, flag);
    return {row + step->row, col + step->col};
}

}  // namespace

void DropLogic::init(MapData* mapdata, int sceneType) {
    clear();
    mapdata_ = mapdata;
    // In these two stage types the support search may stop a limited number of rows above the
    // elimination instead of going up to row 1.
    isfast = sceneType == StageType::Classic || sceneType == StageType::Endless;
    if (mapdata_ == nullptr) {
        return;
    }
    std::size_t bubbles = 0;
    for (int row = 1; row <= mapdata_->_total_row; ++row) {
        for (int col = 1; col <= mapdata_->getColumnNumAt(row); ++col) {
            auto bubble = mapdata_->getDataAt(row, col);
            bubbles += bubble ? 1 : 0;
            if (bubble && bubble->_isroot != 0) {
                // The set holds raw pointers for quick lookup; _rootList holds the references that
                // keep those bubbles alive. The insert has to come before the move, which empties
                // the local pointer.
                rootSet_.insert(bubble.get());
                _rootList.push_back(std::move(bubble));
            }
        }
    }
    // Room for a drop of the whole board as bound, so even the battle's first large drop makes no list.
    resultRoom_.reserve(bubbles);
}

void DropLogic::clear() {
    mapdata_ = nullptr;
    rootSet_.clear();
    _rootList.clear();
}

void DropLogic::keepRoom(BubbleList&& result) {
    // Emptied first so the kept storage holds no bubbles. The larger of the two buffers survives,
    // and the caller's list is left empty in either case.
    result.clear();
    if (result.capacity() > resultRoom_.capacity()) {
        resultRoom_ = std::move(result);
    }
    result = BubbleList();
}

BubbleList DropLogic::drop(BubbleList* checkedEliminateList, const BubbleList* checkedDropList) {
    BubbleList result = std::move(resultRoom_);
    resultRoom_ = BubbleList();
    result.clear();
    if (mapdata_ == nullptr) {
        return result;
    }
    // The pass works in storage kept on the object: it runs at every shot's settling.
    Scratch& w = scratch_;
    w.localEliminated.clear();
    // A list given by the caller is also an output: forced drops are appended to it.
    BubbleList& eliminated = checkedEliminateList != nullptr ? *checkedEliminateList : w.localEliminated;
    // The search treats these bubbles as gone even while the board still holds them in their
    // cells.
    w.removed.clear();
    for (const auto& bubble : eliminated) {
        w.removed.insert(bubble.get());
    }
    if (checkedDropList != nullptr) {
        dropForced(*checkedDropList, eliminated, result);
    }
    // gatherAffected reads the first element, so an empty list must not get past this point.
    if (eliminated.empty()) {
        return result;
    }
    const int topRow = gatherAffected(eliminated);
    // Any bubble at or above the limit row counts as support. With a topRow of at most kFastRows +
    // 1 the limit is 1, the same as in the full search.
    classifyAffected(isfast ? std::max(1, topRow - kFastRows) : 1);
    result.reserve(result.size() + w.falling.size());
    for (const auto& bubble : w.falling) {
        bubble->_state = Bubble::State::fall;
        result.push_back(bubble);
    }
    // The kept lists hold no bubble between passes.
    w.localEliminated.clear();
    w.affected.clear();
    w.falling.clear();
    w.stack.clear();
    w.passed.clear();
    return result;
}

void DropLogic::dropForced(const BubbleList& forced, BubbleList& eliminated, BubbleList& result) {
    for (const auto& bubble : forced) {
        // A bubble that is already in the eliminated list is not added to it twice.
        if (scratch_.removed.insert(bubble.get()).second) {
            eliminated.push_back(bubble);
        }
        // A forced bubble that no longer stands in its cell is not reported as falling, but its
        // neighbours are still checked for lost support.
        if (mapdata_->getDataAt(bubble->_row, bubble->_col) == bubble) {
            bubble->_state = Bubble::State::fall;
            result.push_back(bubble);
        }
    }
}

// Only neighbours of removed bubbles can start a chain that has just been cut, so the searches
// begin there. Returns the smallest eliminated row, from which the fast limit is derived.
int DropLogic::gatherAffected(const BubbleList& eliminated) {
    BubbleList& affected = scratch_.affected;
    PointerSet& affectedSet = scratch_.affectedSet;
    affected.clear();
    affectedSet.clear();
    int topRow = eliminated.front()->_row;
    for (const auto& gone : eliminated) {
        topRow = std::min(topRow, gone->_row);
        for (int direction = 0; direction < 6; ++direction) {
            const Cell cell = neighbourCell(gone->_row, gone->_col, direction);
            auto bubble = mapdata_->getDataAt(cell.row, cell.col);
            // Bubbles in row 1 and roots support themselves and need no search.
            if (!bubble || scratch_.removed.count(bubble.get()) > 0 || cell.row == 1 || isRoot(*bubble)) {
                continue;
            }
            if (affectedSet.insert(bubble.get()).second) {
                affected.push_back(std::move(bubble));
            }
        }
    }
    return topRow;
}

void DropLogic::classifyAffected(int limitRow) {
    Scratch& w = scratch_;
    w.hanging.clear();
    w.falling.clear();
    for (const auto& start : w.affected) {
        // Already settled by an earlier search. If three affected bubbles hang together and fall,
        // the first search settles all three and the other two are skipped here.
        if (w.hanging.count(start.get()) > 0) {
            continue;
        }
        const bool hangs = searchSupport(start, limitRow);
        // The passed bubbles are all connected to the start, so they share its verdict. A search
        // never passes a bubble that already has a verdict, so none enters the falling list twice.
        for (const auto& bubble : w.passed) {
            w.hanging[bubble.get()] = hangs;
            if (!hangs) {
                w.falling.push_back(bubble);
            }
        }
    }
}

bool DropLogic::searchSupport(const RefPtr<Bubble>& start, int limitRow) {
    Scratch& w = scratch_;
    w.stack.assign(1, start);
    w.passed.assign(1, start);
    w.passedSet.clear();
    w.passedSet.insert(start.get());
    while (!w.stack.empty()) {
        // Copied rather than referenced, because pop_back destroys the stack's own element.
        const RefPtr<Bubble> current = w.stack.back();
        w.stack.pop_back();
        for (const int direction : kSearchOrder) {
            const Cell cell = neighbourCell(current->_row, current->_col, direction);
            auto bubble = mapdata_->getDataAt(cell.row, cell.col);
            if (!bubble || w.removed.count(bubble.get()) > 0) {
                continue;
            }
            const auto known = w.hanging.find(bubble.get());
            // Support is the limit row, a root or a bubble already known to hang; reaching one
            // settles the whole chain without visiting the rest.
            if (cell.row <= limitRow || isRoot(*bubble) || (known != w.hanging.end() && known->second)) {
                return true;
            }
            // This neighbour was settled as falling by a search that found no support, so a chain
            // connected to it has none either.
            if (known != w.hanging.end()) {
                return false;
            }
            // Marked when pushed, not when popped, so a bubble reachable from several sides enters
            // the stack once and the loop ends.
            if (w.passedSet.insert(bubble.get()).second) {
                w.stack.push_back(bubble);
                w.passed.push_back(std::move(bubble));
            }
        }
    }
    // Everything connected to the start has been visited without meeting support.
    return false;
}
