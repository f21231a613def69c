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
    const int flag = HexagonMapHelper::lineFlagOf(row, MapData::getRootLineFlag());
    const auto step = HexagonMapHelper::getRelativeCoordinate(direction, flag);
    return {row + step->row, col + step->col};
}

}  // namespace

void DropLogic::init(MapData* mapdata, int sceneType) {
    clear();
    mapdata_ = mapdata;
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
    BubbleList& eliminated = checkedEliminateList != nullptr ? *checkedEliminateList : w.localEliminated;
    PointerSet& removed = w.removed;
    removed.clear();
    for (const auto& bubble : eliminated) {
        removed.insert(bubble.get());
    }

    if (checkedDropList != nullptr) {
        for (const auto& forced : *checkedDropList) {
            if (removed.insert(forced.get()).second) {
                eliminated.push_back(forced);
            }
            if (mapdata_->getDataAt(forced->_row, forced->_col) == forced) {
                forced->_state = Bubble::State::fall;
                result.push_back(forced);
            }
        }
    }
    if (eliminated.empty()) {
        return result;
    }

    // The bubbles that lost a neighbour and may have lost their support with it.
    BubbleList& affected = w.affected;
    PointerSet& affectedSet = w.affectedSet;
    affected.clear();
    affectedSet.clear();
    int topRow = eliminated.front()->_row;
    for (const auto& gone : eliminated) {
        topRow = std::min(topRow, gone->_row);
        for (int direction = 0; direction < 6; ++direction) {
            const Cell cell = neighbourCell(gone->_row, gone->_col, direction);
            auto bubble = mapdata_->getDataAt(cell.row, cell.col);
            if (!bubble || removed.count(bubble.get()) > 0 || cell.row == 1 || isRoot(*bubble)) {
                continue;
            }
            if (affectedSet.insert(bubble.get()).second) {
                affected.push_back(std::move(bubble));
            }
        }
    }
    const int limitRow = isfast ? std::max(1, topRow - kFastRows) : 1;

    // Depth-first search from each affected bubble; a finished search classifies every bubble it passed,
    // so later searches end at its border.
    auto& hanging = w.hanging;
    BubbleList& falling = w.falling;
    hanging.clear();
    falling.clear();
    for (const auto& start : affected) {
        if (hanging.count(start.get()) > 0) {
            continue;
        }
        BubbleList& stack = w.stack;
        BubbleList& passed = w.passed;
        PointerSet& passedSet = w.passedSet;
        stack.assign(1, start);
        passed.assign(1, start);
        passedSet.clear();
        passedSet.insert(start.get());
        std::optional<bool> outcome;
        while (!stack.empty() && !outcome) {
            const RefPtr<Bubble> current = stack.back();
            stack.pop_back();
            for (const int direction : kSearchOrder) {
                const Cell cell = neighbourCell(current->_row, current->_col, direction);
                auto bubble = mapdata_->getDataAt(cell.row, cell.col);
                if (!bubble || removed.count(bubble.get()) > 0) {
                    continue;
                }
                const auto known = hanging.find(bubble.get());
                if (cell.row <= limitRow || isRoot(*bubble) || (known != hanging.end() && known->second)) {
                    outcome = true;
                    break;
                }
                if (known != hanging.end()) {
                    outcome = false;
                    break;
                }
                if (passedSet.insert(bubble.get()).second) {
                    stack.push_back(bubble);
                    passed.push_back(std::move(bubble));
                }
            }
        }
        const bool hangs = outcome.value_or(false);
        for (const auto& bubble : passed) {
            hanging[bubble.get()] = hangs;
            if (!hangs) {
                falling.push_back(bubble);
            }
        }
    }

    result.reserve(result.size() + falling.size());
    for (const auto& bubble : falling) {
        bubble->_state = Bubble::State::fall;
        result.push_back(bubble);
    }
    // The kept lists hold no bubble between passes.
    w.localEliminated.clear();
    affected.clear();
    falling.clear();
    w.stack.clear();
    w.passed.clear();
    return result;
}
