/*
 * Turns a layout plan into a finished board, or into a short reason why this attempt failed.
 * `buildLayout` makes a `Builder` for one attempt, and `build` runs it through fixed stages:
 * pieces, skeleton, growth, kinds; the lesson board takes a shorter path of its own. The stages
 * share a grid of filled cells, a grid of bubble ids, a running cell count and one random
 * generator, so each stage relies on what the one before it left behind. Shape comes before kinds
 * because special bubbles are placed by how deep they lie in the finished shape. A stage that
 * cannot keep to the plan ends the attempt, and another attempt number gives different draws and
 * patterns.
 */
#include "tools/stagegen/Builder.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/stagegen/Draw.h"

namespace stagegen {

namespace {

// The kind fixes the footprint: a mouse is its centre cell alone, a frog adds the cells of
// `frogSons`, and an owl or a boss adds the whole ring of neighbours.
enum class PieceKind { Mouse, Frog, Owl, Boss };

// A multi-cell piece placed on the board: a boss, an animal, the cells it covers.
struct PlacedPiece {
    // `skeleton` reads this to tell bosses, which may go without a support path, from animals,
    // which need one.
    PieceKind kind;
    CellPos centre;
    std::vector<CellPos> cells;  // centre first
};

// The centre must stay at index 0, because `addPiece` gives the first cell the piece's own id and
// the others the son id. Nothing here tests the board's edges; callers that place a piece pass the
// result through `fits` first.
std::vector<CellPos> pieceCells(PieceKind kind, CellPos centre) {
    std::vector<CellPos> cells{centre};
    if (kind == PieceKind::Frog) {
        for (CellPos son : frogSons(centre)) {
            cells.push_back(son);
        }
    } else if (kind == PieceKind::Owl || kind == PieceKind::Boss) {
        for (CellPos son : neighbours(centre)) {
            cells.push_back(son);
        }
    }
    return cells;
}

// Builds one attempt of one plan: a grid of filled cells that grows from the pieces and row 1
// down to the planned last row, then the bubble id of every cell. One instance per attempt.
class Builder {
  public:
    // The seed is offset by attempt + 1, so attempt 0 already differs from the bare plan seed, and
    // the same plan and attempt repeat the same draws. Release stages replace the plan's width,
    // first row and columns with the fixed release window; the last row comes from the plan in
    // both cases.
    Builder(const LayoutPlan& plan, int attempt)
        : plan_(plan),
          rng_(plan.seed + 0x9E37ULL * static_cast<std::uint64_t>(attempt + 1)),
          attempt_(attempt) {
        release_ = plan.group == Group::Release && plan.set == LayoutSet::Stage;
        width_ = release_ ? kReleaseSize : plan.width;
        rowLo_ = release_ ? kReleaseRows.lo : plan.firstRow;
        rowHi_ = plan.lastRow;
        colLo_ = release_ ? kReleaseCols.lo : 1;
        colHi_ = release_ ? kReleaseCols.hi : width_;
        // The two extra rows and columns form a border around the board, so a neighbour one step
        // off the edge still has a valid index and needs no test before a lookup.
        grid_.assign(static_cast<std::size_t>((plan.height + 2) * (width_ + 2)), 0);
        ids_.assign(grid_.size(), 0);
    }

    // Call this once per instance: the grids, the count and the generator are not reset, so a
    // second call would start from the first one's board. `why` is written on failure and left
    // alone on success.
    std::optional<StageLayout> build(std::string* why) {
        if (lesson()) {
            if (!buildLesson()) {
                return fail(why, "the lesson board does not take the planned cells and colours");
            }
            return layout();
        }
        if (!placePieces()) {
            return fail(why, "no room for the pieces");
        }
        if (!skeleton()) {
            return fail(why, "pieces and their supports exceed the planned cells");
        }
        if (!grow()) {
            return fail(why, "the board cannot grow to its planned cells");
        }
        if (!assignIds()) {
            return fail(why, "the cells do not take the planned kinds");
        }
        return layout();
    }

  private:
    // Columns past the end of a short row keep the 0 from `assign`, the same value a free cell
    // has. Ids are narrowed to one byte here, so an id above 255 would not survive.
    StageLayout layout() const {
        StageLayout layout;
        layout.name = plan_.name;
        layout.width = width_;
        layout.height = plan_.height;
        layout.colorNum = plan_.colorNum;
        layout.cells.assign(static_cast<std::size_t>(width_ * plan_.height), 0);
        for (int row = 1; row <= plan_.height; ++row) {
            for (int col = 1; col <= rowCells(row, width_); ++col) {
                layout.set({row, col}, static_cast<std::uint8_t>(id({row, col})));
            }
        }
        return layout;
    }

    // Returns the empty result itself, so a stage can report and leave in one statement; a null
    // `why` just drops the text.
    std::optional<StageLayout> fail(std::string* why, const char* text) {
        if (why != nullptr) {
            *why = text;
        }
        return std::nullopt;
    }

    // Row-major with the border counted in: at width 11 a row takes 13 slots, so row 2, column 3
    // is 2 * 13 + 3 = 29.
    std::size_t index(CellPos c) const { return static_cast<std::size_t>(c.row * (width_ + 2) + c.col); }
    // The window the attempt may build in: planned rows, legal columns for that row's length, and
    // the column limits of a release stage.
    bool allowed(CellPos c) const {
        return c.row >= std::max(1, rowLo_) && c.row <= rowHi_ && legalCell(c.row, c.col, width_) &&
               c.col >= colLo_ && c.col <= colHi_;
    }
    // `allowed` is asked first, so a cell outside the window reads as free and its grid slot is
    // not looked up.
    bool filled(CellPos c) const { return allowed(c) && grid_[index(c)] != 0; }
    // Filling a filled cell again changes nothing, which lets paths and targets overlap without
    // spoiling `count_`. The window is not tested here: a cell outside it would be counted and yet
    // never read as filled.
    void fill(CellPos c) {
        if (grid_[index(c)] == 0) {
            grid_[index(c)] = 1;
            ++count_;
        }
    }
    int& id(CellPos c) { return ids_[index(c)]; }
    int id(CellPos c) const { return ids_[index(c)]; }
    // Piece cells already carry their final id; mirroring, special bubbles and colour patches
    // leave them alone.
    bool isPieceCell(CellPos c) const { return pieceCell_.count(c) != 0; }

    // Whether a cell may join the board by growth (row 1 stays as planned).
    bool growable(CellPos c) const {
        if (!allowed(c) || filled(c)) {
            return false;
        }
        if (!release_ && c.row == 1) {
            return false;
        }
        return true;
    }

    // ---------------------------------------------------------------- the lesson

    // The group's first classic layout is the first stage anyone plays: a board that teaches the
    // goal and rewards it. Row 1 stands in three runs of one layout colour each (colour 1 at the
    // sides, colour 2 in the middle); under each border between two runs a corridor of free cells
    // lets a straight shot reach row 1, and the rest hangs in pillars under the runs, their rows
    // alternating colours from the other colour than the run's. A shot of a run's colour up a
    // corridor takes that run off and what hangs under it falls into the pots; the win, once the
    // last run goes, drops the rest. Cells beyond the pillars stand at a corridor's third row on the
    // middle run's side; fewer leave the ends of the bottom row. Colour counts left unmatched turn
    // bottom-row cells, from the ends inwards.
    bool lesson() const {
        return plan_.set == LayoutSet::Stage && plan_.group == Group::Classic && plan_.place <= 0.0;
    }

    // The middle run is 3 columns wide on even attempts and 5 on odd ones, and the sides share the
    // rest. With 11 columns that gives 4 + 3 + 4 or 3 + 5 + 3. An even number of columns fails the
    // sum test, since two equal sides and an odd middle cannot add up to it.
    bool buildLesson() {
        const int cols = rowCells(1, width_);
        const int middle = 3 + 2 * (attempt_ % 2);
        const int side = (cols - middle) / 2;
        if (side < 2 || side * 2 + middle != cols || plan_.rowOneCells < cols || rowHi_ < 3) {
            return false;
        }
        // The lesson is made of colours 1 and 2 alone, so a plan that asks for any other kind,
        // random plain bubbles included, cannot be met here.
        for (const auto& [kind, cells] : plan_.ids) {
            if (cells > 0 && kind != plainId(1) && kind != plainId(2)) {
                return false;
            }
        }
        // Across the board in half cells: row 1's columns stand at even places, the short rows' at odd.
        const auto across = [](CellPos c) { return 2 * c.col + (lineFlag(c.row) == 0 ? 1 : 0); };
        // The borders fall on odd half cells, between two columns of row 1. With sides of 4 and a
        // middle of 3, the left border is 9, between column 4 (at 8) and column 5 (at 10), and the
        // right one is 15, between columns 7 and 8.
        const int leftBorder = 2 * side + 1;
        const int rightBorder = 2 * (side + middle) + 1;
        // Being within one half cell of a border takes two cells on a row aligned with row 1 and
        // one on a short row: for border 9, columns 4 and 5, or column 4 alone. Row 1 is left out
        // so its runs stay whole.
        const auto inCorridor = [&](CellPos c) {
            const int x = across(c);
            return c.row >= 2 && (std::abs(x - leftBorder) <= 1 || std::abs(x - rightBorder) <= 1);
        };
        const auto runColour = [&](CellPos c) {
            const int x = across(c);
            return x >= leftBorder && x < rightBorder ? 2 : 1;
        };
        // Fills everything but the corridors first; the count is then corrected upwards by the
        // corridor cells or downwards from the bottom row.
        for (int row = 1; row <= rowHi_; ++row) {
            for (int col = 1; col <= rowCells(row, width_); ++col) {
                if (!inCorridor({row, col})) {
                    fill({row, col});
                }
            }
        }
        // The corridor cells that may take a bubble, the left corridor first on even attempt pairs.
        std::vector<CellPos> extra;
        // With borders 9 and 15 this gives columns 5 and 7 of row 3, the corridor cells next to
        // the middle run. The earlier test that `rowHi_` is at least 3 keeps row 3 on the board.
        for (int border : {leftBorder, rightBorder}) {
            const int x = border == leftBorder ? border + 1 : border - 1;
            extra.push_back({3, x / 2});
        }
        if ((attempt_ / 2) % 2 == 1) {
            std::swap(extra[0], extra[1]);
        }
        for (std::size_t i = 0; count_ < plan_.cells && i < extra.size(); ++i) {
            fill(extra[i]);
        }
        // Walks the bottom row from both ends inwards: k = 1, 2, 3, 4 gives the first column, the
        // last, the second, the second from last. Corridor cells are already free and are passed
        // over.
        for (int k = 1; count_ > plan_.cells && k <= rowCells(rowHi_, width_); ++k) {
            const int col = k % 2 == 1 ? (k + 1) / 2 : rowCells(rowHi_, width_) + 1 - k / 2;
            if (filled({rowHi_, col})) {
                // There is no inverse of `fill`, so clearing a cell has to lower `count_` by hand.
                grid_[index({rowHi_, col})] = 0;
                --count_;
            }
        }
        // Two extra cells and one bottom row are all the slack there is; a plan further off than
        // that fails.
        if (count_ != plan_.cells) {
            return false;
        }
        // Index 0 is unused, so a colour number indexes its own count.
        int counts[3] = {0, 0, 0};
        for (int row = 1; row <= rowHi_; ++row) {
            for (int col = 1; col <= rowCells(row, width_); ++col) {
                const CellPos c{row, col};
                if (filled(c)) {
                    const int run = runColour(c);
                    // `3 - run` swaps 1 and 2: odd rows carry the run's own colour and even rows
                    // the other, so row 2 under a side run is colour 2.
                    const int colour = row % 2 == 1 ? run : 3 - run;
                    id(c) = plainId(colour);
                    ++counts[colour];
                }
            }
        }
        const auto wanted = [&](int colour) {
            const auto it = plan_.ids.find(plainId(colour));
            return it == plan_.ids.end() ? 0 : it->second;
        };
        // Each step turns one cell of the colour in surplus. With 20 and 15 cells against a wanted
        // 18 and 17, two cells of colour 1 become colour 2 and the loop stops. The walk passes
        // along the bottom row once, so a larger surplus stays unmatched.
        for (int k = 1; k <= rowCells(rowHi_, width_) && counts[1] != wanted(1); ++k) {
            const int col = k % 2 == 1 ? (k + 1) / 2 : rowCells(rowHi_, width_) + 1 - k / 2;
            const CellPos c{rowHi_, col};
            const int from = counts[1] > wanted(1) ? 1 : 2;
            if (filled(c) && id(c) == plainId(from)) {
                id(c) = plainId(3 - from);
                --counts[from];
                ++counts[3 - from];
            }
        }
        // Both colours are compared, because a right count for colour 1 says nothing about colour
        // 2 when the plan's ids do not add up to its cells.
        return counts[1] == wanted(1) && counts[2] == wanted(2);
    }

    // ---------------------------------------------------------------- pieces

    bool fits(const std::vector<CellPos>& cells, bool animal) const {
        // A distance below 2 means the same cell or a direct neighbour, so two pieces keep at
        // least one cell between them. Animals also stay out of row 1 with their whole footprint,
        // leaving that row to the skeleton.
        for (CellPos c : cells) {
            if (!allowed(c) || (animal && c.row < 2)) {
                return false;
            }
            for (const auto& other : pieces_) {
                for (CellPos o : other.cells) {
                    if (hexDistance(c, o) < 2) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    // Bosses stand in a chain from near the bottom upwards, four rows apart or more (more in later
    // stages): when one is beaten its ring falls and opens the way to the next. A board without
    // row 1 hangs on its bosses, which are then spread over its whole height.
    bool placeBosses() {
        const int count = plan_.bosses;
        if (count == 0) {
            return true;
        }
        // A boss's ring reaches one row above and below its centre, hence the inset of one row at
        // both ends. The minimum of 3 keeps the ring out of row 1, and on a very short board
        // `bottom` is raised to `top` so the range does not turn round.
        const int top = std::max(3, rowLo_ + 1);
        const int bottom = std::max(top, rowHi_ - 1);
        std::vector<int> rows;
        if (plan_.rowOneCells == 0) {
            for (int k = 0; k < count; ++k) {
                // Even spacing with both ends included: three bosses between rows 3 and 13 stand
                // in rows 3, 8 and 13. A single boss takes t = 0, the top row, which also avoids
                // dividing by zero.
                const double t = count == 1 ? 0.0 : static_cast<double>(k) / (count - 1);
                rows.push_back(top + static_cast<int>(std::lround(t * (bottom - top))));
            }
        } else {
            int row = bottom;
            // The rows left over once each gap has its minimum of 4. With `bottom` 20, `top` 3 and
            // three bosses, that is 17 - 8 = 9 rows to share out among the gaps.
            const int room = bottom - top - 4 * (count - 1);
            int extra = std::max(0, room);
            // Later stages, and later attempts, leave more rows between the bosses.
            const double looser = std::min(0.9, 0.1 + 0.5 * plan_.progress + 0.08 * (attempt_ % 5));
            for (int k = 0; k < count; ++k) {
                rows.push_back(row);
                int step = 4;
                // Each gap grows by a row at a time up to 9, paid for out of `extra`, so widening
                // cannot push the top boss above `top`.
                while (extra > 0 && step < 9 && chance(rng_, looser)) {
                    ++step;
                    --extra;
                }
                row -= step;
            }
            // Reached when even the minimum gaps do not fit: from row 10, three bosses would stand
            // in rows 10, 6 and 2, and 2 is above the limit of 3.
            if (rows.back() < top) {
                return false;
            }
        }
        for (int k = 0; k < count; ++k) {
            bool placed = false;
            for (int tries = 0; tries < 200 && !placed; ++tries) {
                const int row = rows[static_cast<std::size_t>(k)];
                // The search starts within one column of the middle and widens by one every 20
                // tries, up to 10. The middle itself shifts by -1, 0 or 1 with the boss's number
                // and the attempt, so a chain does not stand in one straight column.
                const int spreadCols = 1 + tries / 20;
                const int middle = (rowCells(row, width_) + 1) / 2 + ((k + attempt_) % 3) - 1;
                const int col = std::clamp(middle + uniform(rng_, -spreadCols, spreadCols), 2,
                                           rowCells(row, width_) - 1 - (lineFlag(row) == 0 ? 1 : 0));
                auto cells = pieceCells(PieceKind::Boss, {row, col});
                if (fits(cells, false)) {
                    addPiece(PieceKind::Boss, {row, col});
                    placed = true;
                }
            }
            if (!placed) {
                return false;
            }
        }
        return true;
    }

    // Larger footprints go first, while there is still room for them; a mouse can take a single
    // cell that the others leave.
    bool placeAnimals() {
        std::vector<PieceKind> kinds;
        kinds.insert(kinds.end(), static_cast<std::size_t>(plan_.owls), PieceKind::Owl);
        kinds.insert(kinds.end(), static_cast<std::size_t>(plan_.frogs), PieceKind::Frog);
        kinds.insert(kinds.end(), static_cast<std::size_t>(plan_.mice), PieceKind::Mouse);
        // Animals hang in the lower part of the board, below rows of bubbles that can be cleared;
        // in later stages they hang higher up.
        const double depth = 0.5 - 0.25 * plan_.progress - 0.03 * (attempt_ % 4);
        const int top = std::max({3, rowLo_ + 2, static_cast<int>(std::lround(depth * rowHi_))});
        for (PieceKind kind : kinds) {
            bool placed = false;
            for (int tries = 0; tries < 3000 && !placed; ++tries) {
                // Lower rows more often: animals hang from the board above them.
                const double u = std::sqrt(rng_.nextDouble());
                const int row = top + static_cast<int>(u * (rowHi_ - top + 1));
                const int col = uniform(rng_, 1, rowCells(std::min(row, rowHi_), width_));
                const CellPos centre{std::min(row, rowHi_), col};
                auto cells = pieceCells(kind, centre);
                if (fits(cells, true)) {
                    addPiece(kind, centre);
                    placed = true;
                }
            }
            if (!placed) {
                return false;
            }
        }
        return true;
    }

    // Expects cells that `fits` has accepted. The son id decides how a piece is held: a boss's
    // ring gets `kIdFiller`, which `anchoredSet` takes as a support, while an animal's sons get
    // `kIdAir`, which has to be connected to one.
    void addPiece(PieceKind kind, CellPos centre) {
        PlacedPiece piece{kind, centre, pieceCells(kind, centre)};
        const int centreId = kind == PieceKind::Boss   ? kIdBoss
                             : kind == PieceKind::Owl  ? kIdOwl
                             : kind == PieceKind::Frog ? kIdFrog
                                                       : kIdMouse;
        const int sonId = kind == PieceKind::Boss ? kIdFiller : kIdAir;
        for (std::size_t i = 0; i < piece.cells.size(); ++i) {
            pieceCell_.insert(piece.cells[i]);
            fill(piece.cells[i]);
            id(piece.cells[i]) = i == 0 ? centreId : sonId;
        }
        pieces_.push_back(piece);
    }

    // A release board holds just the ghost in its fixed cell. It is entered as a piece cell but
    // not in `pieces_`, since `skeleton` treats it separately.
    bool placePieces() {
        if (release_) {
            const CellPos ghost{kGhostRow, kGhostCol};
            fill(ghost);
            id(ghost) = kIdGhost;
            pieceCell_.insert(ghost);
            return true;
        }
        return placeBosses() && placeAnimals();
    }

    // ---------------------------------------------------------------- skeleton

    // Cells already holding the board up: row 1, and the bosses, which hang by themselves.
    std::vector<char> anchoredSet() const {
        // A flood fill from the supports through filled cells, marked by grid index. The ghost
        // counts as a support too, which is what holds a release board together. `connect`
        // computes the set afresh each time because each path added changes it.
        std::vector<char> anchored(grid_.size(), 0);
        std::vector<CellPos> queue;
        for (int row = 1; row <= rowHi_; ++row) {
            for (int col = 1; col <= rowCells(row, width_); ++col) {
                const CellPos c{row, col};
                const bool seed =
                    filled(c) && (row == 1 || id(c) == kIdBoss || id(c) == kIdFiller || id(c) == kIdGhost);
                if (seed) {
                    anchored[index(c)] = 1;
                    queue.push_back(c);
                }
            }
        }
        for (std::size_t i = 0; i < queue.size(); ++i) {
            for (CellPos n : neighbours(queue[i])) {
                if (filled(n) && !anchored[index(n)]) {
                    anchored[index(n)] = 1;
                    queue.push_back(n);
                }
            }
        }
        return anchored;
    }

    // A shortest path of free cells from `from` to any anchored cell, which is filled in.
    bool connect(const std::vector<CellPos>& from) {
        const auto anchored = anchoredSet();
        for (CellPos c : from) {
            if (anchored[index(c)]) {
                return true;
            }
        }
        // Holds positions in `queue`, not grid indices: the entry for a cell says which queued
        // cell it was reached from, and -1 marks a start.
        std::vector<int> parent(grid_.size(), -1);
        std::vector<char> seen(grid_.size(), 0);
        std::vector<CellPos> queue;
        for (CellPos c : from) {
            seen[index(c)] = 1;
            queue.push_back(c);
        }
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const CellPos c = queue[i];
            auto around = neighbours(c);
            // Upward steps first, in a varying order, so paths rise towards row 1.
            std::stable_sort(around.begin(), around.end(),
                             [](CellPos a, CellPos b) { return a.row < b.row; });
            // After the sort the first two neighbours are the two in the row above, so the swap
            // varies left and right without losing the upward preference.
            if (chance(rng_, 0.5)) {
                std::swap(around[0], around[1]);
            }
            for (CellPos n : around) {
                if (!allowed(n) || seen[index(n)]) {
                    continue;
                }
                seen[index(n)] = 1;
                parent[index(n)] = static_cast<int>(i);
                if (anchored[index(n)]) {
                    int step = static_cast<int>(i);
                    // Walks back from the last free cell to the start, filling as it goes. The
                    // anchored end and the `from` cells are not touched here; the callers have
                    // filled the latter already.
                    while (step >= 0 &&
                           !std::count(from.begin(), from.end(), queue[static_cast<std::size_t>(step)])) {
                        fill(queue[static_cast<std::size_t>(step)]);
                        step = parent[index(queue[static_cast<std::size_t>(step)])];
                    }
                    return true;
                }
                // A filled cell that is not anchored is itself loose, so it gives no support and
                // the search goes round it. Free cells of row 1 are shut out too, or a path would
                // add to the planned row.
                if (filled(n) || (!release_ && n.row == 1)) {
                    continue;
                }
                queue.push_back(n);
            }
        }
        return false;
    }

    // Leaves a board that is attached and reaches its last row, using no more than the planned
    // cells; `grow` can add cells but cannot take any away.
    bool skeleton() {
        if (release_) {
            for (CellPos n : neighbours({kGhostRow, kGhostCol})) {
                fill(n);
            }
            // The target is filled before the search, so `connect` only has to fill the cells
            // between it and the ghost's cluster. The left, right and top edges are reached when
            // the plan asks, the last row in each attempt.
            auto reach = [&](CellPos target) {
                fill(target);
                return connect({target});
            };
            if (plan_.reachTop && !reach({kReleaseRows.lo, kGhostCol})) {
                return false;
            }
            if (plan_.reachLeft && !reach({kGhostRow, kReleaseCols.lo})) {
                return false;
            }
            if (plan_.reachRight && !reach({kGhostRow, kReleaseCols.hi})) {
                return false;
            }
            if (!reach({rowHi_, kGhostCol - 1 + (attempt_ % 3)})) {
                return false;
            }
            return count_ <= plan_.cells;
        }
        // Row 1: full, or a symmetric set of cells.
        if (plan_.rowOneCells > 0) {
            const int cells = rowCells(1, width_);
            std::vector<int> cols;
            if (plan_.rowOneCells >= cells) {
                for (int col = 1; col <= cells; ++col) {
                    cols.push_back(col);
                }
            } else {
                const int half = plan_.rowOneCells / 2;
                const int style = (attempt_ + static_cast<int>(plan_.seed % 3)) % 3;
                const int centre = (cells + 1) / 2;
                cols.push_back(centre);
                // With 11 cells in the row and 5 planned, the centre is 6 and the styles give
                // columns 4 to 8, then 2, 4, 6, 8, 10, then 1, 2, 6, 10, 11.
                for (int k = 1; k <= half; ++k) {
                    // A centred block, a spaced comb or blocks at the edges.
                    const int offset = style == 0 ? k : style == 1 ? std::min(2 * k, centre - 1) : centre - k;
                    cols.push_back(centre - offset);
                    cols.push_back(centre + offset);
                }
                std::sort(cols.begin(), cols.end());
                // The comb is clamped at the edge and can name a column twice. With 9 of 11
                // planned, offsets 2, 4, 5, 5 leave seven columns, and the loop below adds 3 and 9
                // to make up the number.
                cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
                for (int col = 1; static_cast<int>(cols.size()) < plan_.rowOneCells && col <= cells; ++col) {
                    if (!std::count(cols.begin(), cols.end(), col)) {
                        cols.push_back(col);
                        cols.push_back(cells + 1 - col);
                    }
                }
                // Columns are added in pairs around the centre, so an even number overshoots by
                // one. Four planned cells in the centred style start as 4 to 8 and lose column 8.
                while (static_cast<int>(cols.size()) > plan_.rowOneCells) {
                    cols.pop_back();
                }
            }
            for (int col : cols) {
                fill({1, col});
            }
        }
        // Pieces hang from what is above them, topmost first.
        std::vector<std::size_t> order(pieces_.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return pieces_[a].centre.row < pieces_[b].centre.row;
        });
        // The upper pieces are attached first so that a lower one can hang from them rather than
        // needing its own path to row 1.
        for (std::size_t i : order) {
            if (pieces_[i].kind == PieceKind::Boss && plan_.rowOneCells == 0) {
                continue;  // bosses hold themselves up when row 1 stays empty
            }
            if (!connect(pieces_[i].cells)) {
                return false;
            }
        }
        for (const auto& cell : requiredCells()) {
            fill(cell);
            if (!connect({cell})) {
                return false;
            }
        }
        // The bottom row is reached.
        bool bottom = false;
        for (int col = 1; col <= rowCells(rowHi_, width_); ++col) {
            bottom = bottom || filled({rowHi_, col});
        }
        if (!bottom) {
            // Gives a column from 3 to 8 that moves with the attempt: with a seed remainder of 4,
            // attempt 1 yields 3 + 9 % 6 = 6.
            const int col = std::clamp(3 + (attempt_ * 5 + static_cast<int>(plan_.seed % 7)) % 6, 1,
                                       rowCells(rowHi_, width_));
            CellPos target{rowHi_, col};
            fill(target);
            if (!connect({target})) {
                return false;
            }
        }
        // The supports mirrored, so the board grows evenly on both sides.
        std::vector<CellPos> mirrored;
        for (int row = 2; row <= rowHi_; ++row) {
            for (int col = 1; col <= rowCells(row, width_); ++col) {
                const CellPos c{row, col};
                if (filled(c) && !isPieceCell(c)) {
                    const CellPos m = mirrorCell(c, width_);
                    if (allowed(m) && !filled(m) && !isPieceCell(m)) {
                        mirrored.push_back(m);
                    }
                }
            }
        }
        for (CellPos m : mirrored) {
            if (count_ < plan_.cells) {
                fill(m);
            }
        }
        return count_ <= plan_.cells;
    }

    // Cells a stage's tutorial looks at.
    std::vector<CellPos> requiredCells() const {
        if (plan_.set == LayoutSet::Stage && plan_.stage == 4) {
            return {{rowHi_, 3}, {rowHi_ - 3, 5}};
        }
        return {};
    }

    // ---------------------------------------------------------------- growth

    int style() const {
        // Six attempts in a row go through all six patterns, starting from one chosen by the seed.
        // The variable `style` in `skeleton` is a separate choice that shapes row 1 alone.
        return static_cast<int>(((plan_.seed >> 8) + static_cast<std::uint64_t>(attempt_)) % 6);
    }

    // How much a cell suits the layout's pattern; the patterns leave holes in different shapes.
    double motif(CellPos c) const {
        if (release_) {
            const int d = hexDistance(c, {kGhostRow, kGhostCol});
            // Growth stays close to the ghost: the weight is about 0.41 at distance 1 and 0.17 at
            // distance 2.
            double w = std::exp(-0.9 * d);
            if (style() % 2 == 1) {
                // Spokes along the six directions.
                const int dr = std::abs(c.row - kGhostRow);
                w *= (dr == 0 || d == dr) ? 3.0 : 1.0;
            }
            return w;
        }
        const int centreCol = (rowCells(c.row, width_) + 1) / 2;
        // Distance from the middle in half cells, the same on full and short rows.
        const int half = std::abs(2 * c.col - 2 * centreCol - (lineFlag(c.row) == 0 ? 1 : 0));
        const int x = 2 * c.col + (lineFlag(c.row) == 0 ? 1 : 0);  // half-cell column
        // No branch gives zero, so a pattern leans the choice without shutting a cell out, and the
        // board can still reach its planned size. `x / 2` gives back the column number, so the
        // pillars of case 0 favour columns 1, 4, 5, 8 and 9.
        switch (style()) {
            case 0:  // hanging pillars
                return (x / 2) % 4 < 2 ? 4.0 : 0.3;
            case 1:  // a wide middle
                return half <= 5 ? 3.0 : 0.6;
            case 2:  // diagonal bands
                return ((c.row + x / 2) % 5 < 3) ? 3.0 : 0.4;
            case 3:  // two outer walls
                return half >= 5 ? 3.0 : 0.5;
            case 4:  // a lattice of small holes
                return ((c.row % 3 == 0) && (x / 2) % 3 == 1) ? 0.2 : 2.0;
            default:
                return 1.0;
        }
    }

    // Rows filled from the top to the bottom, each to its share of the planned cells; a cell joins
    // when it touches the board in its own row or the row above, so the board always hangs.
    bool grow() {
        if (release_) {
            return growFreely();
        }
        const int first = std::max(2, rowLo_);
        const int rows = rowHi_ - first + 1;
        if (rows <= 0) {
            return growFreely();
        }
        std::vector<int> skeletonInRow(static_cast<std::size_t>(rowHi_ + 1), 0);
        for (int row = first; row <= rowHi_; ++row) {
            for (int col = 1; col <= rowCells(row, width_); ++col) {
                skeletonInRow[static_cast<std::size_t>(row)] += filled({row, col}) ? 1 : 0;
            }
        }
        // Row shares: a profile denser at the top, with bands of wider and narrower rows.
        const double taper = 0.3 + 0.5 * rng_.nextDouble();
        const double period = 3.0 + uniform(rng_, 0, 5);
        std::vector<double> profile(static_cast<std::size_t>(rowHi_ + 1), 0.0);
        double profileSum = 0;
        for (int row = first; row <= rowHi_; ++row) {
            const double t = rows > 1 ? (row - first) / double(rows - 1) : 0.0;
            double p = 1.0 + taper * (1.0 - t);
            p *= 1.0 + 0.35 * std::sin(2.0 * 3.14159265 * row / period);
            profile[static_cast<std::size_t>(row)] = p;
            profileSum += p;
        }
        int toPlace = plan_.cells - count_;
        double carry = 0;
        // What a row could not take, or took beyond its share, moves on in `carry`. A row that
        // wants 7.4 and ends with 7 hands on 0.4; one that already holds 9 skeleton cells hands on
        // -1.6, and the next row gets fewer.
        for (int row = first; row <= rowHi_ && toPlace > 0; ++row) {
            const double share =
                (plan_.cells - countAbove(first)) * profile[static_cast<std::size_t>(row)] / profileSum;
            double want = share + carry;
            // The minimum of 1 keeps a row with a very small share from staying empty.
            int target = std::clamp(static_cast<int>(std::lround(want)), 1, rowCells(row, width_));
            const int already = rowCount(row);
            int add = std::min(std::max(0, target - already), toPlace);
            int added = fillRow(row, add);
            carry = want - (already + added);
            toPlace -= added;
        }
        // Settles what is still missing after the last row, and gives the final verdict on the
        // count.
        return growFreely();
    }

    int countAbove(int first) const {
        int count = 0;
        for (int row = 1; row < first; ++row) {
            count += rowCount(row);
        }
        return count;
    }

    int rowCount(int row) const {
        int count = 0;
        for (int col = 1; col <= rowCells(row, width_); ++col) {
            count += filled({row, col}) ? 1 : 0;
        }
        return count;
    }

    // Cells below do not count: rows are filled from the top down, so a new cell has to hang from
    // its own row or the one above.
    bool supported(CellPos c) const {
        for (CellPos n : neighbours(c)) {
            if (n.row <= c.row && filled(n)) {
                return true;
            }
        }
        return false;
    }

    // Candidates are gathered again for each pick, because a new cell gives support to its
    // neighbours in the row. The random factor of 0.7 to 1.3 roughens the pattern. The result may
    // be less than `add` when the row has no supported cell left, and `grow` carries the rest on.
    int fillRow(int row, int add) {
        int added = 0;
        while (added < add) {
            std::vector<CellPos> candidates;
            std::vector<double> weights;
            for (int col = 1; col <= rowCells(row, width_); ++col) {
                const CellPos c{row, col};
                if (growable(c) && supported(c)) {
                    candidates.push_back(c);
                    weights.push_back(motif(c) * (0.7 + 0.6 * rng_.nextDouble()));
                }
            }
            const int pick = weighted(rng_, weights);
            if (pick < 0) {
                break;
            }
            const CellPos chosen = candidates[static_cast<std::size_t>(pick)];
            fill(chosen);
            ++added;
            const CellPos mirror = mirrorCell(chosen, width_);
            // The mirror cell counts towards `add`, so an odd number leaves the last pick without
            // its twin.
            if (added < add && count_ < plan_.cells && growable(mirror) && supported(mirror)) {
                fill(mirror);
                ++added;
            }
        }
        return added;
    }

    // Growth anywhere next to the board, for what the rows could not take.
    bool growFreely() {
        while (count_ < plan_.cells) {
            std::vector<CellPos> frontier;
            std::vector<double> weights;
            for (int row = std::max(1, rowLo_); row <= rowHi_; ++row) {
                for (int col = colLo_; col <= std::min(colHi_, rowCells(row, width_)); ++col) {
                    const CellPos c{row, col};
                    if (!growable(c)) {
                        continue;
                    }
                    bool touches = false;
                    for (CellPos n : neighbours(c)) {
                        touches = touches || filled(n);
                    }
                    if (touches) {
                        frontier.push_back(c);
                        weights.push_back(motif(c));
                    }
                }
            }
            const int pick = weighted(rng_, weights);
            if (pick < 0) {
                return false;
            }
            const CellPos chosen = frontier[static_cast<std::size_t>(pick)];
            fill(chosen);
            const CellPos mirror = mirrorCell(chosen, width_);
            // The mirror cell must touch the board on its own account, or it would hang in the air
            // when the other side is built differently.
            if (count_ < plan_.cells && growable(mirror)) {
                bool touches = false;
                for (CellPos n : neighbours(mirror)) {
                    touches = touches || filled(n);
                }
                if (touches) {
                    fill(mirror);
                }
            }
        }
        // The loop adds nothing past the plan, so this is false just when the board was already
        // too large on entry.
        return count_ == plan_.cells;
    }

    // ---------------------------------------------------------------- kinds

    // Steps from a cell to the nearest free cell that a shot could reach from below or the side.
    std::vector<int> exposure() const {
        std::vector<int> depth(grid_.size(), -1);
        std::vector<CellPos> queue;
        for (int row = std::max(1, rowLo_); row <= rowHi_; ++row) {
            for (int col = 1; col <= rowCells(row, width_); ++col) {
                const CellPos c{row, col};
                if (!filled(c)) {
                    continue;
                }
                for (CellPos n : neighbours(c)) {
                    if (legalCell(n.row, n.col, width_) && n.row >= 1 && !filled(n)) {
                        depth[index(c)] = 0;
                        queue.push_back(c);
                        break;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < queue.size(); ++i) {
            for (CellPos n : neighbours(queue[i])) {
                if (filled(n) && depth[index(n)] < 0) {
                    depth[index(n)] = depth[index(queue[i])] + 1;
                    queue.push_back(n);
                }
            }
        }
        return depth;
    }

    // Cells that get no special bubble at all: the ring around the ghost, and row 1 of a classic
    // layout. Colour patches and random bubbles may still use them.
    bool protectedCell(CellPos c) const {
        if (release_) {
            return hexDistance(c, {kGhostRow, kGhostCol}) == 1;
        }
        return plan_.group == Group::Classic && c.row == 1;
    }

    // Relative weight for one special bubble in one cell; the factors multiply. A black hole at
    // depth 2 beside another one weighs 3 * 2.5 = 7.5, against 0.15 on the surface. Because
    // bubbles are placed one at a time, the `sameAround` terms make a kind gather in clusters.
    double specialWeight(int kind, CellPos c, const std::vector<int>& depth) const {
        const int d = depth[index(c)];
        double w = 1.0;
        int sameAround = 0;
        for (CellPos n : neighbours(c)) {
            sameAround += filled(n) && id(n) == kind ? 1 : 0;
        }
        switch (kind) {
            case kIdBlackHole:
                w = d <= 0 ? 0.15 : 1.0 + d;
                w *= 1.0 + 1.5 * sameAround;
                break;
            case kIdStone:
                w = 1.0 + 0.5 * std::min(d, 3);
                w *= 1.0 + 1.2 * sameAround;
                break;
            case kIdInfect:
                w = 1.0 + 4.0 * sameAround;
                break;
            case kIdFogRandom:
            case kIdColourChange:
                w = 1.0 + 0.8 * sameAround;
                break;
            default:
                w = 1.0;
                break;
        }
        // Row 1 and the cells holding an animal stay clearable, so every family can be freed.
        if (c.row == 1) {
            w *= 0.01;
        } else if (c.row == 2 && (kind == kIdStone || kind == kIdBlackHole || kind == kIdInfect)) {
            w *= 0.05;
        }
        for (CellPos n : neighbours(c)) {
            // With bosses, their rings and the ghost ruled out, this matches the cells of animals.
            // The `break` applies the penalty once, however many such neighbours there are.
            if (isPieceCell(n) && id(n) != kIdBoss && id(n) != kIdFiller && id(n) != kIdGhost) {
                w *= 0.02;
                break;
            }
        }
        if (release_) {
            w *= 1.0 + hexDistance(c, {kGhostRow, kGhostCol});
        }
        return w;
    }

    // Depth is worked out once, as the shape no longer changes from here on. Kinds go in from the
    // most restricted to the least: specials, colour patches, then random bubbles in what remains.
    bool assignIds() {
        const auto depth = exposure();
        std::vector<CellPos> open;
        for (int row = 1; row <= rowHi_; ++row) {
            for (int col = 1; col <= rowCells(row, width_); ++col) {
                const CellPos c{row, col};
                if (filled(c) && !isPieceCell(c) && id(c) == 0) {
                    open.push_back(c);
                }
            }
        }
        // Specials first, largest counts first.
        std::vector<std::pair<int, int>> specials;
        for (const auto& [kind, cells] : plan_.ids) {
            // This takes the random plain id and the five colours to be one unbroken range of
            // numbers. Structural ids are skipped because placing the pieces has already written
            // them.
            const bool plain = kind >= kIdPlainRandom && kind <= plainId(5);
            const bool structural = kind == kIdGhost || kind == kIdBoss || kind == kIdFiller ||
                                    kind == kIdMouse || kind == kIdFrog || kind == kIdOwl || kind == kIdAir;
            if (!plain && !structural) {
                specials.push_back({cells, kind});
            }
        }
        // The count comes first in the pair, so the reverse sort puts the largest kinds first,
        // while there is the most room for them to cluster.
        std::sort(specials.rbegin(), specials.rend());
        for (const auto& [cells, kind] : specials) {
            for (int k = 0; k < cells; ++k) {
                std::vector<double> weights;
                for (CellPos c : open) {
                    // A zero weight takes out cells already given a kind as well as protected
                    // ones; if that leaves none, the attempt fails.
                    weights.push_back(id(c) == 0 && !protectedCell(c) ? specialWeight(kind, c, depth) : 0.0);
                }
                const int pick = weighted(rng_, weights);
                if (pick < 0) {
                    return false;
                }
                id(open[static_cast<std::size_t>(pick)]) = kind;
            }
        }
        // Layout-colour patches.
        const double hardness = plan_.progress;
        // The largest patch shrinks as stages get harder: 6 at progress 0, 5 at 0.5 and 3 at 1.
        const int patchMax = std::max(3, static_cast<int>(std::lround(6.0 - 3.0 * hardness)));
        std::vector<int> left(6, 0);
        int fixedLeft = 0;
        for (int colour = 1; colour <= 5; ++colour) {
            const auto it = plan_.ids.find(plainId(colour));
            left[static_cast<std::size_t>(colour)] = it == plan_.ids.end() ? 0 : it->second;
            fixedLeft += left[static_cast<std::size_t>(colour)];
        }
        int colour = 1 + static_cast<int>(uniform(rng_, 0, 4));
        while (fixedLeft > 0) {
            // The next colour with cells left, in turn.
            for (int step = 0; step < 5 && left[static_cast<std::size_t>(colour)] == 0; ++step) {
                colour = colour % 5 + 1;
            }
            std::vector<double> weights;
            for (CellPos c : open) {
                double w = id(c) == 0 ? 1.0 : 0.0;
                if (w > 0) {
                    // Seeds beside the same colour make larger groups; beside others, contrast.
                    for (CellPos n : neighbours(c)) {
                        if (filled(n) && id(n) == plainId(colour)) {
                            w *= 0.3;
                        }
                    }
                }
                weights.push_back(w);
            }
            const int seed = weighted(rng_, weights);
            // No free cell is left although colours are still owed, so the plan's counts exceed
            // the open cells.
            if (seed < 0) {
                return false;
            }
            // A colour with a single cell left makes a patch of one, below the usual minimum of 2.
            const int size = std::min(left[static_cast<std::size_t>(colour)], uniform(rng_, 2, patchMax));
            std::vector<CellPos> patch{open[static_cast<std::size_t>(seed)]};
            id(patch[0]) = plainId(colour);
            // The patch serves as its own queue, spreading from the seed outwards with the
            // neighbours shuffled to vary its outline. Hemmed in, it ends smaller than `size`; the
            // real size is deducted below, so the shortfall goes to a later patch.
            for (std::size_t i = 0; static_cast<int>(patch.size()) < size && i < patch.size(); ++i) {
                const auto nearby = neighbours(patch[i]);
                std::vector<CellPos> around(nearby.begin(), nearby.end());
                shuffle(rng_, around);
                for (CellPos n : around) {
                    if (static_cast<int>(patch.size()) >= size) {
                        break;
                    }
                    if (filled(n) && !isPieceCell(n) && id(n) == 0) {
                        id(n) = plainId(colour);
                        patch.push_back(n);
                    }
                }
            }
            left[static_cast<std::size_t>(colour)] -= static_cast<int>(patch.size());
            fixedLeft -= static_cast<int>(patch.size());
            colour = colour % 5 + 1;
        }
        // Random plain bubbles fill the rest.
        int random = 0;
        for (CellPos c : open) {
            if (id(c) == 0) {
                id(c) = kIdPlainRandom;
                ++random;
            }
        }
        const auto it = plan_.ids.find(kIdPlainRandom);
        // Specials and colours were placed in exact numbers, so this checks that the plan's ids
        // add up to its cells. With 60 open cells, 10 special and 30 coloured, the plan must ask
        // for 20 random ones.
        return random == (it == plan_.ids.end() ? 0 : it->second);
    }

    // Held by reference, so the plan must outlive the builder; in `buildLayout` both last for the
    // one call.
    const LayoutPlan& plan_;
    // The stages draw from this one sequence, so adding or removing a draw changes everything
    // placed after it for the same seed.
    platform::Random rng_;
    int attempt_;
    bool release_ = false;
    int width_ = 11;
    int rowLo_ = 1;
    int rowHi_ = 1;
    int colLo_ = 1;
    int colHi_ = 11;
    // Nonzero for a filled cell. `count_` must match the number of such cells, so code that writes
    // here directly has to adjust it as well.
    std::vector<char> grid_;
    // Laid out like `grid_`. An id of 0 on a filled cell means its kind is still open, which is
    // how `assignIds` finds its work.
    std::vector<int> ids_;
    int count_ = 0;
    std::vector<PlacedPiece> pieces_;
    std::set<CellPos> pieceCell_;
};

}  // namespace

// The same plan and attempt give the same board, so a caller can go through attempt numbers until
// one succeeds and repeat it later. Count attempts from 0: a negative one would make the
// remainders that pick columns and patterns negative.
std::optional<StageLayout> buildLayout(const LayoutPlan& plan, int attempt, std::string* why) {
    Builder builder(plan, attempt);
    return builder.build(why);
}

}  // namespace stagegen
