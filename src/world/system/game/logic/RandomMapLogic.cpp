/*
 * Builds a random colour map from weighted diamonds. fillMap first draws one pattern per diamond,
 * then swaps patterns for heavier or lighter ones until the weight sum lies in the band, and only
 * then draws colours and board places. The balancing works on counts per position in the list
 * sorted by weight, so that order is what makes a move up or down the list change the sum the
 * right way. Draws come from the one shared generator in a fixed sequence, so reordering them
 * changes the result for a given seed.
 */
#include "world/system/game/logic/RandomMapLogic.h"

#include <algorithm>
#include <numeric>

#include "platform/base/Log.h"

namespace {

// Draws allowed for the balancing before it gives up on a band that the weights' steps never hit.
constexpr long kMaxBalancingDraws = 2'000'000;

}  // namespace

int ColorMap::at(int row, int col) const {
    if (row < 0 || col < 0 || row >= rowCount() || col >= colCount()) {
        return 0;
    }
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void ColorMap::set(int row, int col, int color) {
    if (row < 0 || col < 0 || row >= rowCount() || col >= colCount()) {
        return;
    }
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = color;
}

// The limits cut diamondPattern into prefixes: its first entry uses only slot 1, the first 8 use
// at most slot 2, the first 14 at most slot 3, and the last needs slot 4. Reordering that table
// would hand out slots that the colour count cannot fill.
int RandomMapLogic::getColorLimit(int colorNum) {
    if (colorNum <= 1) {
        return 1;
    }
    if (colorNum == 2) {
        return 8;
    }
    if (colorNum == 3) {
        return 14;
    }
    return 15;
}

// An 11 by 11 layout gives 6 × 6 = 36 diamonds.
int RandomMapLogic::diamondCount(int total_row, int total_col) {
    return (total_row / 2 + 1) * (total_col / 2 + 1);
}

// For two colours the weights 5, 20, 20, 30, 10, 10, 10, 10 give the list 1, 8, 7, 6, 5, 2, 3, 4.
// Equal weights inserted in the middle end up in reverse, those appended at the end keep their
// order. This affects which pattern a given draw selects.
std::vector<int> RandomMapLogic::initPatternList(int colorNum) {
    std::vector<int> list;
    const int limit = getColorLimit(colorNum);
    const auto weight = [](int pattern) { return diamondPattern[static_cast<std::size_t>(pattern - 1)].A; };
    for (int pattern = 1; pattern <= limit; ++pattern) {
        const int a = weight(pattern);
        if (list.empty() || a <= weight(list.front())) {
            list.insert(list.begin(), pattern);
        } else if (a >= weight(list.back())) {
            list.push_back(pattern);
        } else {
            const auto at = std::find_if(list.begin(), list.end(), [&](int p) { return weight(p) >= a; });
            list.insert(at, pattern);
        }
    }
    return list;
}

std::vector<std::vector<int>> RandomMapLogic::colorPattern(int n) {
    std::vector<std::vector<int>> rows;
    if (n < 1) {
        return rows;
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    // The first element stays fixed, which leaves (n - 1)! rows, 24 for n = 5. The row must start
    // sorted, since next_permutation stops after the last ordering.
    do {
        rows.push_back(order);
    } while (std::next_permutation(order.begin() + 1, order.end()));
    return rows;
}

std::vector<int> RandomMapLogic::getRandomColorPattern(int colorNum) {
    const std::vector<std::vector<int>> rows = colorPattern(colorNum);
    if (rows.empty()) {
        return {};
    }
    std::vector<int> order =
        rows[static_cast<std::size_t>(random_.nextInt(1, static_cast<long>(rows.size())) - 1)];
    const int shift = static_cast<int>(random_.nextInt(0, colorNum - 1));
    for (int& v : order) {
        // Rotates the values within 1 to colorNum, so they stay distinct. With three colours, row
        // 1, 3, 2 and shift 1 become 3, 2, 1. The shift is what lets an ordering begin with a
        // colour other than 1.
        v = (v + shift) % colorNum + 1;
    }
    return order;
}

std::vector<int> RandomMapLogic::getColorTable(int colorNum) {
    // Drawing from all five colours even for a smaller count lets a two-colour stage get, say, 5
    // and 3.
    std::vector<int> order = getRandomColorPattern(5);
    order.resize(static_cast<std::size_t>(std::clamp(colorNum, 0, 5)));
    return order;
}

RandomMapLogic::FillResult RandomMapLogic::fillMap(int total_row, int total_col, double a_min, double a_max,
                                                   int colorNums) {
    colorNums = std::clamp(colorNums, 1, 5);
    const int diamondRows = total_row / 2 + 1;
    const int perRow = total_col / 2 + 1;
    const int n = diamondRows * perRow;
    // The band is scaled to the whole board so that the integer sum can be compared directly: 36
    // diamonds with a band of 20 to 25 need a sum from 720 to 900.
    const double low = a_min * n;
    const double high = a_max * n;

    const std::vector<int> list = initPatternList(colorNums);
    const int positions = static_cast<int>(list.size());
    const auto weightAt = [&](int position) {
        return diamondPattern[static_cast<std::size_t>(list[static_cast<std::size_t>(position)] - 1)].A;
    };
    // Counts diamonds per list position, not per pattern number. Every step below keeps the total
    // at n and sum equal to the weights of the held patterns.
    std::vector<int> held(list.size(), 0);
    long sum = 0;
    for (int k = 0; k < n; ++k) {
        const int s = static_cast<int>(random_.nextInt(1, positions)) - 1;
        ++held[static_cast<std::size_t>(s)];
        sum += weightAt(s);
    }

    // The list is sorted, so its ends give the lightest and the heaviest possible board. Passing
    // this test does not prove that some mix hits a narrow band, which is why the loop also has a
    // draw limit.
    const bool reachable = a_min <= a_max && weightAt(0) * static_cast<double>(n) <= high &&
                           weightAt(positions - 1) * static_cast<double>(n) >= low;
    if (!reachable) {
        platform::logf(platform::LogLevel::Warning,
                       "RandomMapLogic:fillMap -> the band {} to {} cannot be reached with {} colours; the "
                       "first draw stands",
                       a_min, a_max, colorNums);
    }
    long draws = 0;
    while (reachable && (sum < low || sum > high)) {
        if (++draws > kMaxBalancingDraws) {
            platform::logf(
                platform::LogLevel::Warning,
                "RandomMapLogic:fillMap -> no balance in {} draws for the band {} to {}; stopped at "
                "an average of {}",
                kMaxBalancingDraws, a_min, a_max, static_cast<double>(sum) / n);
            break;
        }
        const int s = static_cast<int>(random_.nextInt(1, positions)) - 1;
        // No diamond holds this pattern, so there is nothing to move; the draw still counts
        // towards the limit.
        if (held[static_cast<std::size_t>(s)] == 0) {
            continue;
        }
        int t = -1;
        // Too light a board moves one diamond to a later position, too heavy a board to an earlier
        // one. For s = 2 of 8 positions, the later choices are 3 to 7 and the earlier ones 0 and
        // 1. At the end of the list t stays -1 and the draw is skipped. A move may overshoot the
        // band, and later draws then push the other way.
        if (sum < low && s < positions - 1) {
            t = static_cast<int>(random_.nextInt(s + 2, positions)) - 1;
        } else if (sum > high && s > 0) {
            t = static_cast<int>(random_.nextInt(1, s)) - 1;
        }
        if (t < 0) {
            continue;
        }
        --held[static_cast<std::size_t>(s)];
        ++held[static_cast<std::size_t>(t)];
        sum += weightAt(t) - weightAt(s);
    }

    FillResult result;
    result.colorTable = getColorTable(colorNums);
    result.colorMap = ColorMap(2 * diamondRows + 1, 2 * perRow + 2);
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    for (int position = 0; position < positions; ++position) {
        const Pattern& pattern =
            diamondPattern[static_cast<std::size_t>(list[static_cast<std::size_t>(position)] - 1)];
        for (int k = 0; k < held[static_cast<std::size_t>(position)]; ++k) {
            // A new ordering for each diamond lets two diamonds of the same pattern show different
            // colours.
            const std::vector<int> order = getRandomColorPattern(colorNums);
            std::array<int, 4> colours{};
            for (std::size_t c = 0; c < 4; ++c) {
                const auto slot = static_cast<std::size_t>(pattern.slots[c] - 1);
                const int local = slot < order.size() ? order[slot] : 1;
                // Colours pass through two tables. Pattern slots 1, 2, 1, 2 with the ordering 2, 1
                // and the stage colours 5, 3 become 3, 5, 3, 5.
                colours[c] = result.colorTable[static_cast<std::size_t>(local - 1)];
            }
            int slot = static_cast<int>(random_.nextInt(1, n)) - 1;
            // A taken place moves on to the next free one, wrapping at the end. The search ends
            // because exactly n diamonds are placed on n places.
            while (taken[static_cast<std::size_t>(slot)]) {
                slot = (slot + 1) % n;
            }
            taken[static_cast<std::size_t>(slot)] = true;
            const int i = slot / perRow + 1;
            const int j = slot % perRow + 1;
            const int top = 2 * i - 2;
            // Odd diamond rows start one column further right. With 6 per row, place 7 gives i =
            // 2, j = 2, top = 2 and col = 2, covering (2,2), (3,2), (3,3) and (4,2). The bottom
            // cells of one diamond row share a board row with the tops of the next, and this
            // offset puts them in alternate columns so neither overwrites the other.
            const int col = (i % 2) + 2 * j - 2;
            result.colorMap.set(top, col, colours[0]);
            result.colorMap.set(top + 1, col, colours[1]);
            result.colorMap.set(top + 1, col + 1, colours[2]);
            result.colorMap.set(top + 2, col, colours[3]);
        }
    }
    return result;
}
