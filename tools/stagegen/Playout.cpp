/*
 * Simulates complete battles on a stage layout with a model player, so that a layout can be judged
 * by how many moves it takes to win. `Battle` builds a `BoardState` from the layout and then
 * loops: list the landings, try each with either bullet on a copy of the board, fire the best on
 * the real board, and refresh the colour census and weights. `Shot` does the work of one landing
 * for both the trial and the real board, so the forecast and the result follow the same rules. All
 * random choices of a battle come from one seeded generator, which makes a run repeatable but also
 * makes the order of the draws part of the result.
 */
#include "tools/stagegen/Playout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>

namespace stagegen {

namespace {

// ---------------------------------------------------------------------------------------------
// Board model.

enum class Kind : std::uint8_t {
    Empty,
    Plain,
    Fog,
    LineClear,
    Stone,
    BlackHole,
    Bomb,
    Infect,
    ExtraMoves,
    ColourChange,
    Mouse,
    Frog,
    Owl,
    Air,
    Ghost,
    Boss,
    Filler,
    Other
};

// Types without a case of their own become `Other`. Such a bubble still occupies its cell and can
// hang, fall or be removed, but sets nothing off.
Kind kindOfType(int type) {
    switch (type) {
        case 1:
            return Kind::Plain;
        case 2:
            return Kind::Fog;
        case 3:
            return Kind::LineClear;
        case 4:
            return Kind::Stone;
        case 5:
            return Kind::BlackHole;
        case 6:
            return Kind::Bomb;
        case 9:
            return Kind::Infect;
        case 10:
            return Kind::ExtraMoves;
        case 11:
            return Kind::ColourChange;
        case 14:
            return Kind::Mouse;
        case 15:
            return Kind::Frog;
        case 16:
            return Kind::Owl;
        case 17:
            return Kind::Air;
        case 18:
            return Kind::Ghost;
        case 19:
            return Kind::Boss;
        case 20:
            return Kind::Filler;
        default:
            return Kind::Other;
    }
}

bool isAnimal(Kind kind) {
    return kind == Kind::Mouse || kind == Kind::Frog || kind == Kind::Owl;
}

// One board cell as the model sees it: kind, colour, and the family it belongs to.
struct Cell {
    Kind kind = Kind::Empty;
    std::uint8_t colour = 0;  // 1..colours, 0 none
    // Balls a black hole has swallowed so far. It lives in the cell and so adds up over several
    // shots.
    std::uint8_t counter = 0;
    // A root cell holds itself and whatever is connected to it, in any row.
    bool root = false;
    // Whether a line clear or bomb may remove this cell. Matches and falls do not look at it.
    bool clear = true;
    // Index into `BoardState::pieces`, -1 for none. An index rather than a pointer stays valid
    // when the whole board is copied for a trial.
    std::int16_t piece = -1;
};

// A multi-cell family: an animal with its air bubbles, or a boss with its fillers.
struct Piece {
    bool boss = false;
    // Used entries in `cells`. The array has room for a centre and its six neighbours.
    int count = 0;
    std::array<CellPos, 7> cells{};  // the animal or boss first
    // Set once the animal is saved or the boss beaten, so that the piece is not counted twice or
    // picked as a focus again.
    bool gone = false;
    bool awake = false;
    int colour = 0;
    // Position in the battle's shuffled colour cycle; `colour` holds the entry found there.
    int cyclePos = 0;
    // A ball can touch several cells of one boss. This flag lets the colour advance by one step
    // per shot and not once per touched cell.
    bool changedThisShot = false;
};

// Positions have y growing upwards, so row 1 has the largest y and the launcher lies below the
// board. The row pitch is the column pitch times the sine of 60 degrees: 95 * 0.866 = 82.27.
constexpr double kPitchX = 95.0;
constexpr double kPitchY = 82.27;
constexpr double kTopLimit = 1750.0;
constexpr double kLauncherX = 534.0;
constexpr double kLauncherY = 621.0;
constexpr double kWallLeft = 50.0;
constexpr double kWallRight = 1030.0;
// Distance between two centres at which a flying ball stops at a bubble.
constexpr double kContact = 60.0;

// Where a shot ends: a free cell, or a black hole that swallows it.
struct Landing {
    CellPos cell;
    bool swallow = false;  // the path ends in a black hole at `cell`
};

// What one shot did, for the player to weigh its choices.
struct ShotOutcome {
    int removed = 0;
    double removedValue = 0;
    int saved = 0;
    int beaten = 0;
    int movesGained = 0;
};

// Everything a shot changes; copied for every candidate the player weighs.
struct BoardState {
    int width = 0;
    // Rows with storage behind them. `totalRow` is the lowest row in use and moves up and down
    // within this limit.
    int maxRows = 0;
    int totalRow = 0;
    std::vector<Cell> cells;
    std::vector<Piece> pieces;
    std::vector<int> bossOrder;  // boss pieces in reading order
    int saved = 0;
    int beaten = 0;
    int extraMoves = 0;  // moves won from extra-moves bubbles

    // Does no range check. Call `inside` or `occupied` first for a position that may lie off the
    // board.
    Cell& at(CellPos c) { return cells[static_cast<std::size_t>((c.row - 1) * width + (c.col - 1))]; }
    const Cell& at(CellPos c) const {
        return cells[static_cast<std::size_t>((c.row - 1) * width + (c.col - 1))];
    }
    bool inside(CellPos c) const { return legalCell(c.row, c.col, width) && c.row <= maxRows; }
    // False for positions off the board, so the results of `neighbours` can be passed in
    // unfiltered.
    bool occupied(CellPos c) const { return inside(c) && at(c).kind != Kind::Empty; }

    // Moves `totalRow` up past empty rows and stops at the first row holding a bubble. With rows 8
    // and 9 of nine emptied it ends at 7, and an empty board gives 0. It cannot move down; `land`
    // does that when a ball opens a new row.
    void trimRows() {
        while (totalRow > 0) {
            bool any = false;
            for (int col = 1; col <= width && !any; ++col) {
                any = at({totalRow, col}).kind != Kind::Empty;
            }
            if (any) {
                break;
            }
            --totalRow;
        }
    }

    // Index of the boss that is awake and not yet beaten, or -1.
    int awakeBoss() const {
        for (int index : bossOrder) {
            if (!pieces[static_cast<std::size_t>(index)].gone &&
                pieces[static_cast<std::size_t>(index)].awake) {
                return index;
            }
        }
        return -1;
    }
};

// Resolves one shot on a board: the landing, the groups it matches, what it sets off, the chains
// of blasts and family drops, and the drop search, until the board is still.
class Shot {
  public:
    // Works directly on the given board, which must outlive it. The work lists and the outcome add
    // up inside the object, so each shot gets a new `Shot`. Call `setCycle` before `land`, since
    // changing a boss's colour divides by the length of the cycle.
    Shot(BoardState& board, Group mode) : b_(board), mode_(mode) {}

    ShotOutcome land(CellPos cell, int colour) {
        // `trimRows` starts its scan at `totalRow`, so a ball below the old last row has to extend
        // it first.
        if (cell.row > b_.totalRow) {
            b_.totalRow = cell.row;
        }
        Cell& landed = b_.at(cell);
        // Starting from a fresh cell clears the counter, root flag and piece index along with the
        // kind.
        landed = Cell{};
        landed.kind = Kind::Plain;
        landed.colour = static_cast<std::uint8_t>(colour);
        for (auto& piece : b_.pieces) {
            piece.changedThisShot = false;
        }
        // Fog next to the landing cell lifts before the groups are found.
        for (CellPos n : neighbours(cell)) {
            if (b_.occupied(n) && b_.at(n).kind == Kind::Fog) {
                b_.at(n).kind = Kind::Plain;
            }
        }
        std::vector<CellPos> group = sameColourGroup(cell);
        // The group includes the landed ball, so two connected bubbles of its colour are enough.
        const bool matched = group.size() >= 3;
        if (matched) {
            elimination_ = group;
        }
        // Bubbles set off by a landing next to them.
        for (CellPos n : neighbours(cell)) {
            if (!b_.occupied(n)) {
                continue;
            }
            const Cell& near = b_.at(n);
            // These go off whatever the colour of the ball and even without a match. A bubble that
            // is in the matched group as well may be queued twice; `eliminateOne` ignores the
            // second entry because the cell is empty by then.
            if (near.kind == Kind::LineClear || near.kind == Kind::Bomb || near.kind == Kind::ExtraMoves) {
                elimination_.push_back(n);
            } else if ((near.kind == Kind::Filler || near.kind == Kind::Boss) && near.piece >= 0) {
                Piece& boss = b_.pieces[static_cast<std::size_t>(near.piece)];
                if (boss.gone || !boss.awake) {
                    continue;
                }
                // The right colour beats the boss at once and takes the landed ball with it.
                // Another colour moves the boss one step on in its cycle: with the cycle 2, 3, 1
                // and position 2, (2 + 1) % 3 gives position 0 and colour 2.
                if (boss.colour == colour) {
                    defeat(near.piece);
                    elimination_.push_back(cell);
                } else if (!boss.changedThisShot) {
                    boss.changedThisShot = true;
                    boss.cyclePos = (boss.cyclePos + 1) % static_cast<int>(cycle_.size());
                    boss.colour = cycle_[static_cast<std::size_t>(boss.cyclePos)];
                    // The census and the group search read cells and not pieces, so the boss's
                    // colour is copied to its centre cell.
                    b_.at(boss.cells[0]).colour = static_cast<std::uint8_t>(boss.colour);
                }
            }
        }
        // A ball turns infected only when it neither matched nor set anything off.
        if (!matched && elimination_.empty()) {
            infect(cell);
        }
        // Up to here removals have only been queued, so all checks around the landing cell saw the
        // board as it was when the ball arrived.
        resolve();
        return out_;
    }

    // The ball is not placed on the board. The third one swallowed by the same hole removes the
    // hole, and bubbles that hung from it may then fall.
    ShotOutcome swallow(CellPos hole) {
        Cell& cell = b_.at(hole);
        cell.counter = static_cast<std::uint8_t>(cell.counter + 1);
        if (cell.counter >= 3) {
            elimination_.push_back(hole);
            resolve();
        }
        return out_;
    }

    void setCycle(const std::vector<int>& cycle) { cycle_ = cycle; }
    // The focus raises the value of removals near it in `cellValue`. It affects how a shot is
    // scored and not what the shot does.
    void setValueFocus(CellPos focus, bool hasFocus) {
        focus_ = focus;
        hasFocus_ = hasFocus;
    }

  private:
    // Breadth-first search in which `group` is both the result and the queue. It is walked by
    // index because it grows during the loop, which could invalidate iterators.
    std::vector<CellPos> sameColourGroup(CellPos start) const {
        const int colour = b_.at(start).colour;
        std::vector<CellPos> group{start};
        std::vector<CellPos> seen{start};
        for (std::size_t i = 0; i < group.size(); ++i) {
            for (CellPos n : neighbours(group[i])) {
                if (!b_.occupied(n) || std::find(seen.begin(), seen.end(), n) != seen.end()) {
                    continue;
                }
                seen.push_back(n);
                const Cell& c = b_.at(n);
                // Colour 0 means none and must not join colourless bubbles together. Fog may carry
                // a colour, but it does not count until it has lifted.
                if (c.colour == colour && colour != 0 && c.kind != Kind::Fog) {
                    group.push_back(n);
                }
            }
        }
        return group;
    }

    // Turns the ball into an infected bubble when it lies next to one, then gathers all infected
    // bubbles connected to it. From five on, the ball included, the whole chain goes: four
    // connected ones and the ball are enough, three and the ball stay.
    void infect(CellPos cell) {
        bool nextToInfect = false;
        for (CellPos n : neighbours(cell)) {
            nextToInfect = nextToInfect || (b_.occupied(n) && b_.at(n).kind == Kind::Infect);
        }
        if (!nextToInfect) {
            return;
        }
        b_.at(cell).kind = Kind::Infect;
        b_.at(cell).colour = 0;
        std::vector<CellPos> chain{cell};
        for (std::size_t i = 0; i < chain.size(); ++i) {
            for (CellPos n : neighbours(chain[i])) {
                if (b_.occupied(n) && b_.at(n).kind == Kind::Infect &&
                    std::find(chain.begin(), chain.end(), n) == chain.end()) {
                    chain.push_back(n);
                }
            }
        }
        if (chain.size() >= 5) {
            // Replacing the list loses nothing, because `land` calls this only with an empty one.
            elimination_ = chain;
        }
    }

    void defeat(int pieceIndex) {
        Piece& boss = b_.pieces[static_cast<std::size_t>(pieceIndex)];
        if (boss.gone) {
            return;
        }
        // Set before the cells are queued. Eliminating each of them leads back here, and the early
        // return keeps the boss from being counted again.
        boss.gone = true;
        ++out_.beaten;
        ++b_.beaten;
        for (int i = 0; i < boss.count; ++i) {
            elimination_.push_back(boss.cells[static_cast<std::size_t>(i)]);
        }
        // The ring of cells around the seven-cell boss falls.
        for (int i = 1; i < boss.count; ++i) {
            for (CellPos n : neighbours(boss.cells[static_cast<std::size_t>(i)])) {
                bool own = false;
                for (int k = 0; k < boss.count; ++k) {
                    own = own || boss.cells[static_cast<std::size_t>(k)] == n;
                }
                if (!own && b_.occupied(n)) {
                    forced_.push_back(n);
                }
            }
        }
    }

    bool clearable(CellPos c) const { return b_.occupied(c) && b_.at(c).clear; }

    // Weight of one removed bubble for the player's choice. On classic boards higher rows count
    // more: with `totalRow` 10, row 1 is worth 4 and row 6 is worth 1 + 3 * 0.5 = 2.5. In other
    // modes closeness to the focus counts: 5 on it, 3 at distance 1, 2 at distance 3, and a flat 1
    // without a focus.
    double cellValue(CellPos c) const {
        double value = 1.0;
        switch (mode_) {
            case Group::Classic:
                value += 3.0 * std::max(0.0, 1.0 - (c.row - 1) / std::max(1.0, double(b_.totalRow)));
                break;
            default:
                if (hasFocus_) {
                    value += 4.0 / (1.0 + hexDistance(c, focus_));
                }
                break;
        }
        return value;
    }

    // Every removal passes through here, so that the score and `touched_`, the starting points of
    // the drop search, stay complete. The cell is wiped, so callers copy what they still need
    // beforehand.
    void removeCell(CellPos c) {
        out_.removedValue += cellValue(c);
        ++out_.removed;
        b_.at(c) = Cell{};
        touched_.push_back(c);
    }

    // Queues the family instead of removing it here, so its bubbles fall after the running
    // eliminations. Members already gone are skipped by `fall`.
    void familyFalls(int pieceIndex) {
        const Piece& family = b_.pieces[static_cast<std::size_t>(pieceIndex)];
        for (int i = 0; i < family.count; ++i) {
            forced_.push_back(family.cells[static_cast<std::size_t>(i)]);
        }
    }

    // A line clear takes its whole row, any other kind passed in the six cells around it. Hits are
    // queued, so bombs and line clears among them go off in turn.
    void blast(CellPos origin, Kind kind) {
        if (kind == Kind::LineClear) {
            for (int col = 1; col <= rowCells(origin.row, b_.width); ++col) {
                if (clearable({origin.row, col})) {
                    elimination_.push_back({origin.row, col});
                }
            }
        } else {
            for (CellPos n : neighbours(origin)) {
                if (clearable(n)) {
                    elimination_.push_back(n);
                }
            }
        }
    }

    void eliminateOne(CellPos c) {
        if (!b_.occupied(c)) {
            return;
        }
        // A copy, since `removeCell` resets the cell and the switch below still needs its kind and
        // piece.
        const Cell cell = b_.at(c);
        removeCell(c);
        switch (cell.kind) {
            case Kind::LineClear:
            case Kind::Bomb:
                blast(c, cell.kind);
                break;
            case Kind::ExtraMoves:
                out_.movesGained += 3;
                b_.extraMoves += 3;
                break;
            case Kind::Mouse:
            case Kind::Frog:
            case Kind::Owl:
                ++out_.saved;
                ++b_.saved;
                // The animal's own cell is already empty, so the fall of its family does not count
                // it as saved again.
                b_.pieces[static_cast<std::size_t>(cell.piece)].gone = true;
                familyFalls(cell.piece);
                break;
            case Kind::Air:
                // Popping one air bubble frees the whole family. The animal falls with it and is
                // counted as saved in `fall`.
                familyFalls(cell.piece);
                break;
            case Kind::Filler:
            case Kind::Boss:
                // Only an awake boss is beaten by losing a cell.
                if (cell.piece >= 0 && b_.pieces[static_cast<std::size_t>(cell.piece)].awake) {
                    defeat(cell.piece);
                }
                break;
            default:
                break;
        }
        // Fog next to an eliminated bubble lifts.
        for (CellPos n : neighbours(c)) {
            if (b_.occupied(n) && b_.at(n).kind == Kind::Fog) {
                b_.at(n).kind = Kind::Plain;
            }
        }
    }

    // A bubble that loses its support: most fall, line clears and bombs go off instead.
    void fall(CellPos c) {
        if (!b_.occupied(c)) {
            return;
        }
        const Cell cell = b_.at(c);
        if (cell.kind == Kind::LineClear || cell.kind == Kind::Bomb) {
            // Left in place for now; `eliminateOne` needs the cell occupied to remove it and start
            // the blast.
            elimination_.push_back(c);
            return;
        }
        removeCell(c);
        if (isAnimal(cell.kind)) {
            ++out_.saved;
            ++b_.saved;
            b_.pieces[static_cast<std::size_t>(cell.piece)].gone = true;
        }
    }

    // The drop search over the bubbles next to removed ones; classic boards stop four rows above
    // the topmost removal.
    std::vector<CellPos> unsupported(const std::vector<CellPos>& removed) const {
        int topRow = 1 << 20;
        for (CellPos c : removed) {
            topRow = std::min(topRow, c.row);
        }
        // On a classic board whose topmost removal is in row 9, anything connected up to row 5
        // counts as hanging. A topmost removal in row 3 gives 1, as in the other modes, where only
        // row 1 or a root holds bubbles.
        const int limitRow = mode_ == Group::Classic ? std::max(1, topRow - 4) : 1;
        std::vector<char> state(b_.cells.size(), 0);  // 0 unknown, 1 hanging, 2 falling
        auto index = [&](CellPos c) {
            return static_cast<std::size_t>((c.row - 1) * b_.width + (c.col - 1));
        };
        std::vector<CellPos> falling;
        for (CellPos r : removed) {
            for (CellPos start : neighbours(r)) {
                // Cells in row 1 and roots hold themselves, so no search starts there.
                if (!b_.occupied(start) || state[index(start)] != 0 || start.row == 1 || b_.at(start).root) {
                    continue;
                }
                std::vector<CellPos> component{start};
                // 3 marks cells collected for the current component, whose fate is still open.
                state[index(start)] = 3;
                bool hangs = false;
                for (std::size_t i = 0; i < component.size(); ++i) {
                    const CellPos c = component[i];
                    // The search goes on after finding support. Every cell of the component then
                    // gets its final state, and later starts inside it are skipped.
                    if (c.row <= limitRow || b_.at(c).root) {
                        hangs = true;
                    }
                    for (CellPos n : neighbours(c)) {
                        if (!b_.occupied(n)) {
                            continue;
                        }
                        const char s = state[index(n)];
                        if (s == 1) {
                            hangs = true;
                        } else if (s == 0) {
                            state[index(n)] = 3;
                            component.push_back(n);
                        }
                    }
                }
                for (CellPos c : component) {
                    state[index(c)] = hangs ? 1 : 2;
                    if (!hangs) {
                        falling.push_back(c);
                    }
                }
            }
        }
        return falling;
    }

    // Eliminations and their chains first, then forced falls, then the drop search over the cells
    // emptied since the last search; repeated until the board is still.
    void resolve() {
        // The limit bounds the rounds of one shot; normally the loop ends when a round leaves
        // nothing touched.
        for (int guard = 0; guard < 256; ++guard) {
            while (!elimination_.empty()) {
                std::vector<CellPos> batch;
                // `eliminateOne` adds to `elimination_` while this batch is being walked, so the
                // batch is swapped out and the additions form the next one.
                batch.swap(elimination_);
                for (CellPos c : batch) {
                    eliminateOne(c);
                }
            }
            std::vector<CellPos> forced;
            forced.swap(forced_);
            for (CellPos c : forced) {
                fall(c);
            }
            // A falling bomb or line clear queues new eliminations. They run before the drop
            // search, which should see the board only after all pending removals.
            if (!elimination_.empty() || !forced_.empty()) {
                continue;
            }
            if (touched_.empty()) {
                break;
            }
            std::vector<CellPos> removed;
            removed.swap(touched_);
            // These falls are recorded in `touched_` too, so another search follows until nothing
            // loses its support.
            for (CellPos c : unsupported(removed)) {
                fall(c);
            }
        }
        // Done last, so `totalRow`, which `cellValue` uses on classic boards, stays the same for
        // all removals of the shot.
        b_.trimRows();
    }

    BoardState& b_;
    Group mode_;
    std::vector<int> cycle_;
    CellPos focus_{};
    bool hasFocus_ = false;
    std::vector<CellPos> elimination_;
    std::vector<CellPos> forced_;
    std::vector<CellPos> touched_;
    ShotOutcome out_;
};

// ---------------------------------------------------------------------------------------------
// The battle: the loaded board, the launcher with its colour census and weights, and the greedy
// player that tries every landing with both bullets and fires the best one.

class Battle {
  public:
    // Colours are limited to 1..5 because the census and weight arrays are indexed by colour. The
    // generator is used first for the fill and then for the cycle; swapping the two would change
    // every run of a given seed.
    Battle(const StageLayout& layout, const Tables& tables, const PlaySetup& setup, std::uint64_t seed)
        : setup_(setup), colours_(std::clamp(layout.colorNum, 1, 5)), rng_(seed) {
        board_.width = layout.width;
        // Leaves 40 rows of room below the layout for balls that stay. Cells beyond that are not
        // offered as landings for aimed shots.
        board_.maxRows = layout.height + 40;
        board_.totalRow = layout.height;
        board_.cells.assign(static_cast<std::size_t>(board_.maxRows * board_.width), Cell{});
        const auto fill =
            randomColourFill(layout.height, layout.width, setup.minthr, setup.maxthr, colours_, rng_);
        for (int row = 1; row <= layout.height; ++row) {
            for (int col = 1; col <= rowCells(row, layout.width); ++col) {
                const int id = layout.at(row, col);
                if (id == 0) {
                    continue;
                }
                const BubbleKind* kind = tables.kind(id);
                Cell cell;
                // An id missing from the tables becomes a colourless `Other` that is no root and
                // can be cleared by blasts.
                cell.kind = kind ? kindOfType(kind->type) : Kind::Other;
                cell.root = kind && kind->isroot != 0;
                cell.clear = !kind || kind->clear != 0;
                const int colour = kind ? kind->colour : 0;
                // 99 takes its colour from the random fill. A boss is left out, as it gets its
                // colour on waking.
                if (colour == 99 && cell.kind != Kind::Boss) {
                    cell.colour = static_cast<std::uint8_t>(
                        fill[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
                } else if (colour >= 1 && colour <= 5) {
                    // Folds fixed colours into the range in use: with three colours, 5 becomes 5 %
                    // 3 + 1 = 3 and 3 becomes 1. `drawColour` folds the digits of the given
                    // sequence in the same way, so the two must change together.
                    cell.colour = static_cast<std::uint8_t>(colour % colours_ + 1);
                }
                board_.at({row, col}) = cell;
            }
        }
        // Needs every cell in place, since a family's members may lie in rows below its centre.
        linkPieces();
        board_.trimRows();
        cycle_.resize(static_cast<std::size_t>(colours_));
        for (int c = 0; c < colours_; ++c) {
            // The cycle is a shuffled list of all colours in use, so a boss shows each of them
            // once before repeating.
            cycle_[static_cast<std::size_t>(c)] = c + 1;
        }
        shuffle(rng_, cycle_);
        sequence_ = setup.colourSequence;
    }

    // Plays until the goal is reached, no landing is left or the cap is used up; only the first
    // counts as won. A board that meets its mark from the start is won with no shots.
    PlayRun play(int shotCap) {
        PlayRun run;
        // The weights and `drawColour` both read the census, so it comes first.
        takeCensus();
        for (int c = 1; c <= 5; ++c) {
            weights_[static_cast<std::size_t>(c)] = census_[static_cast<std::size_t>(c)] > 0 ? 100.0 : 0.0;
        }
        current_ = drawColour();
        next_ = drawColour();
        int gained = 0;
        for (int shot = 1; shot <= shotCap; ++shot) {
            wakeBoss();
            if (goalReached()) {
                run.won = true;
                return run;
            }
            // The fewest starting moves are the largest need met on the way, because moves won
            // later cannot pay for earlier shots. With 3 moves won on shot 5, shots 6 to 8 need 3,
            // 4 and 5, so the figure stays at 5; shot 9 raises it to 6.
            run.budgetNeeded = std::max(run.budgetNeeded, shot - gained);
            if (!playShot()) {
                return run;
            }
            run.shots = shot;
            gained = board_.extraMoves;
            afterShot();
            if (goalReached()) {
                run.won = true;
                return run;
            }
        }
        return run;
    }

  private:
    // Runs in reading order, which gives `bossOrder` its order. Slot 0 is kept for the animal or
    // boss itself, hence the counts start at 1. Members are whatever occupies the surrounding
    // cells, of any kind, and a cell claimed by two families keeps the index of the later one.
    void linkPieces() {
        for (int row = 1; row <= board_.totalRow; ++row) {
            for (int col = 1; col <= rowCells(row, board_.width); ++col) {
                const CellPos at{row, col};
                Cell& cell = board_.at(at);
                Piece piece;
                if (cell.kind == Kind::Mouse) {
                    piece.count = 1;
                } else if (cell.kind == Kind::Frog) {
                    piece.count = 1;
                    for (CellPos son : frogSons(at)) {
                        if (board_.occupied(son)) {
                            piece.cells[static_cast<std::size_t>(piece.count++)] = son;
                        }
                    }
                } else if (cell.kind == Kind::Owl || cell.kind == Kind::Boss) {
                    piece.count = 1;
                    piece.boss = cell.kind == Kind::Boss;
                    for (CellPos son : neighbours(at)) {
                        if (board_.occupied(son)) {
                            piece.cells[static_cast<std::size_t>(piece.count++)] = son;
                        }
                    }
                } else {
                    continue;
                }
                piece.cells[0] = at;
                const int index = static_cast<int>(board_.pieces.size());
                for (int i = 0; i < piece.count; ++i) {
                    board_.at(piece.cells[static_cast<std::size_t>(i)]).piece =
                        static_cast<std::int16_t>(index);
                }
                if (piece.boss) {
                    board_.bossOrder.push_back(index);
                }
                board_.pieces.push_back(piece);
            }
        }
    }

    void wakeBoss() {
        if (setup_.mode != Group::Defeat || board_.awakeBoss() >= 0) {
            return;
        }
        // One boss is awake at a time. Walking backwards wakes the last in reading order first,
        // which is the lowest on the board.
        for (auto it = board_.bossOrder.rbegin(); it != board_.bossOrder.rend(); ++it) {
            Piece& boss = board_.pieces[static_cast<std::size_t>(*it)];
            if (boss.gone) {
                continue;
            }
            boss.awake = true;
            // The starting colour is drawn when the boss wakes, so this draw falls between those
            // for the bullets.
            boss.cyclePos = uniform(rng_, 0, colours_ - 1);
            boss.colour = cycle_[static_cast<std::size_t>(boss.cyclePos)];
            for (int i = 0; i < boss.count; ++i) {
                Cell& cell = board_.at(boss.cells[static_cast<std::size_t>(i)]);
                // From now on blasts can hit the boss, which defeats it.
                cell.clear = true;
            }
            board_.at(boss.cells[0]).colour = static_cast<std::uint8_t>(boss.colour);
            // The boss's centre now has a colour that the census has to include.
            takeCensus();
            return;
        }
    }

    // Takes the board as a parameter so that `evaluate` can compare a trial with the real one. In
    // classic and release modes it counts free cells, so a ball that settles in one of them lowers
    // the progress.
    int goalProgress(const BoardState& board) const {
        switch (setup_.mode) {
            case Group::Classic: {
                int free = 0;
                for (int col = 1; col <= board.width; ++col) {
                    free += board.occupied({1, col}) ? 0 : 1;
                }
                return free;
            }
            case Group::Release: {
                int free = 0;
                for (CellPos n : neighbours({kGhostRow, kGhostCol})) {
                    free += board.occupied(n) ? 0 : 1;
                }
                return free;
            }
            case Group::Save:
                return board.saved;
            default:
                return board.beaten;
        }
    }

    bool goalReached() const { return goalProgress(board_) >= setup_.mark; }

    // Rows above this one are out of play for the census and colour changes. With 25 rows it gives
    // 16, leaving ten rows in view; with nine or fewer it gives 0, so users that need a row number
    // raise it to 1.
    int windowTop() const { return setup_.mode == Group::Release ? 0 : std::max(0, board_.totalRow - 9); }

    void takeCensus() {
        census_.fill(0);
        for (int row = std::max(1, windowTop()); row <= board_.totalRow; ++row) {
            for (int col = 1; col <= rowCells(row, board_.width); ++col) {
                const Cell& cell = board_.at({row, col});
                if (cell.kind != Kind::Empty && cell.colour >= 1 && cell.colour <= 5) {
                    ++census_[cell.colour];
                }
            }
        }
    }

    // Takes the next digit of the given sequence first. A digit whose colour is not in view is
    // used up all the same, and the weights decide instead.
    int drawColour() {
        if (sequenceUsed_ < sequence_.size()) {
            const int digit = sequence_[sequenceUsed_++] - '0';
            const int colour = digit % colours_ + 1;
            if (census_[static_cast<std::size_t>(colour)] > 0) {
                return colour;
            }
        }
        double total = 0;
        for (int c = 1; c <= 5; ++c) {
            total += weights_[static_cast<std::size_t>(c)];
        }
        if (total > 0) {
            // Walks down the weights: with 100, 50 and 0 and r = 120, colour 1 leaves 20 and
            // colour 2 leaves -30, so 2 is drawn. The test for a positive weight keeps an absent
            // colour from being picked when r is exactly 0.
            double r = rng_.nextDouble() * total;
            for (int c = 1; c <= 5; ++c) {
                r -= weights_[static_cast<std::size_t>(c)];
                if (weights_[static_cast<std::size_t>(c)] > 0 && r <= 0) {
                    return c;
                }
            }
        }
        // Reached when no colour has weight, or when rounding leaves a trace of r after the last
        // one.
        return uniform(rng_, 1, colours_);
    }

    void afterShot() {
        // Colour-change bubbles in view take a new colour.
        const int top = std::max(1, windowTop());
        for (int row = top; row <= board_.totalRow; ++row) {
            for (int col = 1; col <= rowCells(row, board_.width); ++col) {
                Cell& cell = board_.at({row, col});
                // With a single colour no different one could be drawn and the loop below would
                // not end.
                if (cell.kind == Kind::ColourChange && colours_ > 1) {
                    int colour = cell.colour;
                    while (colour == cell.colour) {
                        colour = uniform(rng_, 1, colours_);
                    }
                    cell.colour = static_cast<std::uint8_t>(colour);
                }
            }
        }
        // Has to follow the recolouring, since the weights and bullets below depend on the colours
        // now in view.
        takeCensus();
        // Colours that left the board come back at the average weight of the others.
        double sum = 0;
        int number = 0;
        std::array<bool, 6> fresh{};
        for (int c = 1; c <= 5; ++c) {
            auto& w = weights_[static_cast<std::size_t>(c)];
            if (census_[static_cast<std::size_t>(c)] == 0) {
                w = 0;
            } else if (w == 0) {
                // Returning colours are only marked here, so they do not enter the average they
                // receive. With 100 and 50 on the board a returning colour gets 75; with no other
                // colour it gets 100.
                fresh[static_cast<std::size_t>(c)] = true;
            } else {
                sum += w;
                ++number;
            }
        }
        for (int c = 1; c <= 5; ++c) {
            if (fresh[static_cast<std::size_t>(c)]) {
                weights_[static_cast<std::size_t>(c)] = number > 0 ? sum / number : 100.0;
            }
        }
        int total = 0;
        for (int c = 1; c <= 5; ++c) {
            total += census_[static_cast<std::size_t>(c)];
        }
        // Bullets whose colour has left the view are exchanged. With no colour in view at all
        // there is nothing better to draw, and they are kept.
        if (total > 0) {
            if (census_[static_cast<std::size_t>(current_)] == 0) {
                current_ = drawColour();
            }
            if (census_[static_cast<std::size_t>(next_)] == 0) {
                next_ = drawColour();
            }
        }
    }

    // Where shots can land: along straight paths folded at the side walls, or, on the turning
    // wheel of a release stage, at every free cell open to the outside.
    std::vector<Landing> landings() const {
        return setup_.mode == Group::Release ? openCells() : rayLandings();
    }

    // Floods inwards from the free cells on the rim. Pockets closed off by bubbles are not reached
    // and so are not offered.
    std::vector<Landing> openCells() const {
        std::vector<Landing> result;
        const int rows = kReleaseSize;
        std::vector<char> seen(static_cast<std::size_t>((rows + 1) * (board_.width + 1)), 0);
        auto mark = [&](CellPos c) -> char& {
            return seen[static_cast<std::size_t>(c.row * (board_.width + 1) + c.col)];
        };
        std::vector<CellPos> queue;
        for (int row = 1; row <= rows; ++row) {
            for (int col = 1; col <= rowCells(row, board_.width); ++col) {
                const bool edge = row == 1 || row == rows || col == 1 || col == rowCells(row, board_.width);
                if (edge && !board_.occupied({row, col})) {
                    mark({row, col}) = 1;
                    queue.push_back({row, col});
                }
            }
        }
        for (std::size_t i = 0; i < queue.size(); ++i) {
            for (CellPos n : neighbours(queue[i])) {
                // The range checks must come before `mark`, which indexes its array without
                // checking.
                if (n.row < 1 || n.row > rows || !legalCell(n.row, n.col, board_.width) || mark(n) ||
                    board_.occupied(n)) {
                    continue;
                }
                mark(n) = 1;
                queue.push_back(n);
            }
        }
        for (CellPos c : queue) {
            bool touches = false;
            for (CellPos n : neighbours(c)) {
                if (board_.occupied(n)) {
                    touches = true;
                    const Cell& near = board_.at(n);
                    if (near.kind == Kind::BlackHole) {
                        // A hole can border several open cells but is listed once. The free cell
                        // beside it remains a landing of its own.
                        const Landing hole{n, true};
                        bool known = false;
                        for (const auto& l : result) {
                            known = known || (l.swallow && l.cell == n);
                        }
                        if (!known) {
                            result.push_back(hole);
                        }
                    }
                }
            }
            if (touches) {
                result.push_back({c, false});
            }
        }
        return result;
    }

    struct Point {
        double x, y;
    };

    // `shift` scrolls the board up. Since it is `windowTop`, the lowest row of any board of nine
    // or more rows ends up at the same height, 1750 - 8 * 82.27, about 1092.
    Point centre(CellPos c, int shift) const {
        const double x = 65.0 + kPitchX * (c.col - 1) + (lineFlag(c.row) == 0 ? kPitchX / 2 : 0.0);
        const double y = kTopLimit - kPitchY * (c.row - 1 - shift);
        return {x, y};
    }

    std::vector<Landing> rayLandings() const {
        const int shift = windowTop();
        std::vector<CellPos> frontier;
        for (int row = 1; row <= board_.totalRow; ++row) {
            for (int col = 1; col <= rowCells(row, board_.width); ++col) {
                if (!board_.occupied({row, col})) {
                    continue;
                }
                bool open = false;
                for (CellPos n : neighbours({row, col})) {
                    // Bubbles enclosed on all sides cannot be hit first, and leaving them out
                    // shortens the test for each ray.
                    open = open || (legalCell(n.row, n.col, board_.width) && n.row <= board_.maxRows &&
                                    !board_.occupied(n));
                }
                if (open) {
                    frontier.push_back({row, col});
                }
            }
        }
        std::vector<Point> centres;
        centres.reserve(frontier.size());
        for (CellPos c : frontier) {
            centres.push_back(centre(c, shift));
        }
        // The height of the centres of row 1, which moves out of view together with the board.
        const double ceiling = kTopLimit + kPitchY * shift;
        std::vector<Landing> result;
        auto add = [&](Landing landing) {
            for (const auto& l : result) {
                if (l.cell == landing.cell && l.swallow == landing.swallow) {
                    return;
                }
            }
            result.push_back(landing);
        };
        // Tries angles from 10.5 to 169.5 degrees in half-degree steps, with up to eight straight
        // stretches each. All of them point upwards, so `d.y` is positive and dividing by it is
        // sound.
        for (int step = 1; step < 320; ++step) {
            const double angle = (10.0 + 0.5 * step) * std::numbers::pi / 180.0;
            Point p{kLauncherX, kLauncherY};
            Point d{std::cos(angle), std::sin(angle)};
            for (int bounce = 0; bounce < 8; ++bounce) {
                // A shot straight up does not meet a side wall, so that distance stays at its huge
                // start value.
                double tWall = 1e18;
                if (d.x > 1e-9) {
                    tWall = (kWallRight - p.x) / d.x;
                } else if (d.x < -1e-9) {
                    tWall = (kWallLeft - p.x) / d.x;
                }
                const double tTop = (ceiling - p.y) / d.y;
                const double tEnd = std::min(tWall, tTop);
                double best = 1e18;
                int hit = -1;
                for (std::size_t i = 0; i < centres.size(); ++i) {
                    const double vx = centres[i].x - p.x;
                    const double vy = centres[i].y - p.y;
                    const double along = vx * d.x + vy * d.y;
                    // The direction has length 1, so this is the squared distance between the
                    // bubble's centre and the line of flight.
                    const double perp2 = vx * vx + vy * vy - along * along;
                    if (perp2 >= kContact * kContact) {
                        continue;
                    }
                    // Distance to the first contact: a bubble dead ahead at 500 is touched after
                    // 500 - 60 = 440.
                    double t = along - std::sqrt(kContact * kContact - perp2);
                    if (t < 0) {
                        // A negative distance means the bubble lies behind, unless the ball
                        // already overlaps it; then contact is immediate.
                        if (vx * vx + vy * vy >= kContact * kContact) {
                            continue;
                        }
                        t = 0;
                    }
                    // Contacts past the wall or the ceiling do not belong to this stretch.
                    if (t <= tEnd && t < best) {
                        best = t;
                        hit = static_cast<int>(i);
                    }
                }
                if (hit >= 0) {
                    const CellPos target = frontier[static_cast<std::size_t>(hit)];
                    if (board_.at(target).kind == Kind::BlackHole) {
                        add({target, true});
                    } else {
                        const Point q{p.x + best * d.x, p.y + best * d.y};
                        const Point c = centres[static_cast<std::size_t>(hit)];
                        if (auto cell = landingCell(target, std::atan2(q.y - c.y, q.x - c.x))) {
                            add({*cell, false});
                        }
                    }
                    break;
                }
                // The ball reaches the ceiling unhindered and takes the column above it: x = 534
                // gives 534 / 98 = 5.4, rounded up to 6.
                if (tTop <= tWall) {
                    const double x = p.x + tTop * d.x;
                    const int col = static_cast<int>(std::ceil(x / 98.0));
                    if (legalCell(1, col, board_.width) && !board_.occupied({1, col})) {
                        add({{1, col}, false});
                    }
                    break;
                }
                p = {p.x + tWall * d.x, p.y + tWall * d.y};
                // Reflects the ball at the wall; its upward motion stays the same.
                d.x = -d.x;
            }
        }
        return result;
    }

    // Picks the free cell beside the hit bubble that lies closest to the point of contact. At -80
    // degrees it tries the neighbour at -60 first, then the one at -120. Without any free
    // neighbour there is no landing.
    std::optional<CellPos> landingCell(CellPos target, double angle) const {
        // Angles of the six neighbours, in the order of the directions that `neighbour` takes. The
        // two must match.
        static constexpr double kStandard[6] = {
            2 * std::numbers::pi / 3, std::numbers::pi / 3,      0.0,
            -std::numbers::pi / 3,    -2 * std::numbers::pi / 3, std::numbers::pi};
        std::array<bool, 6> excluded{};
        for (int attempt = 0; attempt < 6; ++attempt) {
            int bestDir = -1;
            double bestDiff = 1e9;
            for (int dir = 0; dir < 6; ++dir) {
                if (excluded[static_cast<std::size_t>(dir)]) {
                    continue;
                }
                double diff = angle - kStandard[dir];
                // Brings the difference into the range from -180 to 180 degrees, so that 170 and
                // -170 count as 20 apart.
                while (diff > std::numbers::pi) {
                    diff -= 2 * std::numbers::pi;
                }
                while (diff <= -std::numbers::pi) {
                    diff += 2 * std::numbers::pi;
                }
                if (std::abs(diff) <= bestDiff) {
                    bestDiff = std::abs(diff);
                    bestDir = dir;
                }
            }
            excluded[static_cast<std::size_t>(bestDir)] = true;
            const CellPos n = neighbour(target, bestDir);
            if (legalCell(n.row, n.col, board_.width) && n.row <= board_.maxRows && !board_.occupied(n)) {
                return n;
            }
        }
        return std::nullopt;
    }

    // The cell the player should clear towards, and whether there is one. Classic boards have
    // none, because `cellValue` goes by row there.
    std::pair<CellPos, bool> focus() const {
        switch (setup_.mode) {
            case Group::Release:
                return {{kGhostRow, kGhostCol}, true};
            case Group::Defeat: {
                const int boss = board_.awakeBoss();
                if (boss >= 0) {
                    return {board_.pieces[static_cast<std::size_t>(boss)].cells[0], true};
                }
                return {{}, false};
            }
            case Group::Save: {
                // The lowest animal still on the board.
                CellPos best{};
                bool found = false;
                for (const auto& piece : board_.pieces) {
                    if (!piece.boss && !piece.gone && (!found || piece.cells[0].row > best.row)) {
                        best = piece.cells[0];
                        found = true;
                    }
                }
                return {best, found};
            }
            default:
                return {{}, false};
        }
    }

    // Plays the shot on a copy and scores the result. Resolving a shot draws no random numbers, so
    // trials leave the battle's generator untouched and the real shot turns out the same.
    double evaluate(const Landing& landing, int colour, int otherColour) const {
        BoardState trial = board_;
        Shot shot(trial, setup_.mode);
        shot.setCycle(cycle_);
        const auto [focusCell, hasFocus] = focus();
        shot.setValueFocus(focusCell, hasFocus);
        const int before = goalProgress(board_);
        ShotOutcome out = landing.swallow ? shot.swallow(landing.cell) : shot.land(landing.cell, colour);
        const int after = goalProgress(trial);
        // One step towards the goal outweighs the ordinary terms. Three extra moves add 6, about
        // as much as a few removed bubbles.
        double value = 1000.0 * (after - before) + out.removedValue + 2.0 * out.movesGained;
        if (landing.swallow) {
            return value + 0.3;
        }
        if (out.removed == 0) {
            // A shot that stays: better beside its own colour, worse when it hangs the board lower.
            int same = 0;
            for (CellPos n : neighbours(landing.cell)) {
                same += trial.occupied(n) && trial.at(n).colour == colour ? 1 : 0;
            }
            // Two neighbours of its own colour and a new lowest row give 1.2 - 0.8 = 0.4.
            value += 0.6 * same;
            if (landing.cell.row > board_.totalRow) {
                value -= 0.8;
            }
            const int boss = trial.awakeBoss();
            if (boss >= 0 && trial.pieces[static_cast<std::size_t>(boss)].colour == otherColour) {
                const Piece& piece = trial.pieces[static_cast<std::size_t>(boss)];
                if (piece.changedThisShot) {
                    // Rewards a shot that turns the boss to the colour of the other bullet, which
                    // can then beat it.
                    value += 5.0;
                }
            }
        }
        if (setup_.mode == Group::Classic) {
            // Classic boards gain 1.5 for each row they get shorter and lose as much for each row
            // added.
            value += 1.5 * (board_.totalRow - trial.totalRow);
        }
        return value;
    }

    // Fires one shot; false when no landing exists.
    bool playShot() {
        const auto options = landings();
        if (options.empty()) {
            return false;
        }
        double bestValue = -1e18;
        int bestOption = -1;
        bool useNext = false;
        for (std::size_t i = 0; i < options.size(); ++i) {
            const double v1 = evaluate(options[i], current_, next_);
            // The strict comparison keeps the earlier landing, and the current bullet, when values
            // are equal.
            if (v1 > bestValue) {
                bestValue = v1;
                bestOption = static_cast<int>(i);
                useNext = false;
            }
            // A hole swallows both bullets alike, and equal colours give equal results, so the
            // second trial is skipped in these cases.
            if (next_ != current_ && !options[i].swallow) {
                const double v2 = evaluate(options[i], next_, current_);
                if (v2 > bestValue) {
                    bestValue = v2;
                    bestOption = static_cast<int>(i);
                    useNext = true;
                }
            }
        }
        if (useNext) {
            // The chosen bullet is fired from `current_`; the one held back returns there after
            // the shot.
            std::swap(current_, next_);
        }
        const Landing& landing = options[static_cast<std::size_t>(bestOption)];
        const int fired = current_;
        // Halving makes the fired colour less likely to be drawn again soon.
        weights_[static_cast<std::size_t>(fired)] /= 2.0;
        Shot shot(board_, setup_.mode);
        shot.setCycle(cycle_);
        if (landing.swallow) {
            shot.swallow(landing.cell);
        } else {
            shot.land(landing.cell, fired);
        }
        current_ = next_;
        // Still uses the census from before the shot. `afterShot` replaces the bullet if its
        // colour has gone since.
        next_ = drawColour();
        return true;
    }

    PlaySetup setup_;
    int colours_;
    platform::Random rng_;
    BoardState board_;
    std::vector<int> cycle_;
    // Indexed directly by colour 1..5, as are the weights; entry 0 stays unused.
    std::array<int, 6> census_{};
    std::array<double, 6> weights_{};
    std::string sequence_;
    std::size_t sequenceUsed_ = 0;
    int current_ = 1;
    int next_ = 1;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

std::vector<std::vector<int>> randomColourFill(int rows, int cols, int aMin, int aMax, int colours,
                                               platform::Random& rng) {
    // The four slots colour a diamond: top, middle left, middle right, bottom. The numbers say
    // which cells share a colour, not which colour it is.
    struct Pattern {
        std::array<int, 4> slots;
        int weight;
    };
    static constexpr std::array<Pattern, 15> kPatterns = {{{{1, 1, 1, 1}, 5},
                                                           {{1, 2, 1, 2}, 20},
                                                           {{1, 1, 2, 2}, 20},
                                                           {{1, 2, 2, 1}, 30},
                                                           {{1, 2, 1, 1}, 10},
                                                           {{1, 1, 2, 1}, 10},
                                                           {{2, 1, 1, 1}, 10},
                                                           {{1, 1, 1, 2}, 10},
                                                           {{3, 2, 1, 3}, 45},
                                                           {{3, 3, 1, 2}, 35},
                                                           {{3, 1, 3, 2}, 25},
                                                           {{1, 3, 3, 2}, 25},
                                                           {{2, 3, 1, 3}, 35},
                                                           {{2, 1, 3, 3}, 35},
                                                           {{3, 2, 1, 4}, 50}}};
    // The table is ordered by the number of colours a pattern needs: the first needs one, the
    // first 8 at most two, the first 14 at most three. New patterns have to keep to that order.
    const int inUse = colours <= 1 ? 1 : colours == 2 ? 8 : colours == 3 ? 14 : 15;
    std::vector<int> sorted;
    for (int p = 0; p < inUse; ++p) {
        const int w = kPatterns[static_cast<std::size_t>(p)].weight;
        if (sorted.empty() || w <= kPatterns[static_cast<std::size_t>(sorted.front())].weight) {
            // Keeps the indices in ascending order of weight, which the balancing below relies on.
            sorted.insert(sorted.begin(), p);
        } else if (w >= kPatterns[static_cast<std::size_t>(sorted.back())].weight) {
            sorted.push_back(p);
        } else {
            auto it = std::find_if(sorted.begin(), sorted.end(),
                                   [&](int q) { return kPatterns[static_cast<std::size_t>(q)].weight >= w; });
            sorted.insert(it, p);
        }
    }
    const int width = (cols + 1) / 2;
    const int diamondRows = rows / 2 + 1;
    // Number of diamonds: 10 rows and 11 columns give 6 per diamond row and 6 diamond rows, 36 in
    // all.
    const int count = diamondRows * width;
    std::vector<int> perPosition(sorted.size(), 0);
    long sum = 0;
    auto weightAt = [&](std::size_t pos) { return kPatterns[static_cast<std::size_t>(sorted[pos])].weight; };
    for (int i = 0; i < count; ++i) {
        const auto pos = static_cast<std::size_t>(uniform(rng, 0, static_cast<int>(sorted.size()) - 1));
        ++perPosition[pos];
        sum += weightAt(pos);
    }
    // The limits apply to the mean weight per diamond; multiplying them by the count avoids a
    // division.
    const long lo = static_cast<long>(aMin) * count;
    const long hi = static_cast<long>(aMax) * count;
    const int last = static_cast<int>(sorted.size()) - 1;
    // Exchanges single patterns for ones later in the order while the sum is too low, or earlier
    // ones while it is too high. The limit on attempts ends the search when the range cannot be
    // reached, as may happen with one pattern.
    for (int guard = 0; (sum < lo || sum > hi) && guard < 200000; ++guard) {
        const int s = uniform(rng, 0, last);
        if (perPosition[static_cast<std::size_t>(s)] == 0) {
            continue;
        }
        int t = -1;
        if (sum < lo && s < last) {
            t = uniform(rng, s + 1, last);
        } else if (sum > hi && s > 0) {
            t = uniform(rng, 0, s - 1);
        }
        if (t < 0) {
            continue;
        }
        --perPosition[static_cast<std::size_t>(s)];
        ++perPosition[static_cast<std::size_t>(t)];
        sum += weightAt(static_cast<std::size_t>(t)) - weightAt(static_cast<std::size_t>(s));
    }
    // Cells that no diamond covers keep colour 1. The margins leave room for 1-based positions and
    // for diamonds that stick out over the board's edge.
    std::vector<std::vector<int>> map(static_cast<std::size_t>(2 * diamondRows + 2),
                                      std::vector<int>(static_cast<std::size_t>(cols + 3), 1));
    std::vector<char> taken(static_cast<std::size_t>(count), 0);
    std::vector<int> order(static_cast<std::size_t>(colours));
    for (std::size_t pos = 0; pos < sorted.size(); ++pos) {
        const Pattern& pattern = kPatterns[static_cast<std::size_t>(sorted[pos])];
        for (int k = 0; k < perPosition[pos]; ++k) {
            for (int c = 0; c < colours; ++c) {
                order[static_cast<std::size_t>(c)] = c + 1;
            }
            shuffle(rng, order);
            int slot = uniform(rng, 0, count - 1);
            // Moves on to the next free slot. The pattern counts add up to `count`, so there is
            // one left for each copy.
            while (taken[static_cast<std::size_t>(slot)]) {
                slot = (slot + 1) % count;
            }
            taken[static_cast<std::size_t>(slot)] = 1;
            const int i = slot / width + 1;
            const int j = slot % width + 1;
            const int top = 2 * i - 2;
            // Every other diamond row is shifted by one column, which makes the rows interlock.
            // With 6 per row, slot 8 gives i = 2, j = 3, top 2 and col 4, covering (2,4), (3,4),
            // (3,5) and (4,4).
            const int col = (i % 2) + 2 * j - 2;
            const std::array<std::pair<int, int>, 4> cellsOf = {
                {{top, col}, {top + 1, col}, {top + 1, col + 1}, {top + 2, col}}};
            for (std::size_t s = 0; s < 4; ++s) {
                const int localSlot = pattern.slots[s];
                const int colour = localSlot <= colours ? order[static_cast<std::size_t>(localSlot - 1)] : 1;
                const auto [r, c] = cellsOf[s];
                if (r >= 0 && r < static_cast<int>(map.size()) && c >= 0 && c < cols + 3) {
                    map[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = colour;
                }
            }
        }
    }
    return map;
}

PlayRun playOut(const StageLayout& layout, const Tables& tables, const PlaySetup& setup, std::uint64_t seed,
                int shotCap) {
    Battle battle(layout, tables, setup, seed);
    return battle.play(shotCap);
}

PlayStats playOutMany(const StageLayout& layout, const Tables& tables, const PlaySetup& setup,
                      std::uint64_t seedBase, int runs, int shotCap) {
    PlayStats stats;
    for (int i = 0; i < runs; ++i) {
        // Each run's seed depends only on the base and its number, so one run can be repeated
        // alone and a larger `runs` keeps the earlier results.
        stats.runs.push_back(
            playOut(layout, tables, setup, seedBase + 7919ULL * static_cast<std::uint64_t>(i + 1), shotCap));
    }
    return stats;
}

}  // namespace stagegen
