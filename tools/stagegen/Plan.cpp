/*
 * Decides how many cells of each bubble id every stage, endless and bonus layout gets, along with
 * its size, colours and row limits. planStages makes passes over one vector indexed by stage
 * number minus 1: places, occupied cells, heights and row 1, structural ids, specials, then plain
 * bubbles. The later passes draw down a shared count of free cells, so their order matters and
 * random plain bubbles come last to take the remainder. planEndless plans each layout alone,
 * without random draws. Disagreements with tables or documented figures are appended to `problems`
 * while planning goes on, so callers must read that list.
 */
#include "tools/stagegen/Plan.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "tools/stagegen/Draw.h"
#include "tools/stagegen/StageLayout.h"

namespace stagegen {

namespace {

constexpr std::uint64_t kPlanSeed = 0x5EED5747A6E5E7ULL;
constexpr int kStages = 75;

// Largest odd number not above `value`: 12 gives 11, and 11 stays 11.
int oddAtMost(int value) {
    return value % 2 == 0 ? value - 1 : value;
}

// The enum values count from 1 while the per-group arrays count from 0, so a group must never have
// the value 0 here.
std::size_t groupIndex(Group group) {
    return static_cast<std::size_t>(group) - 1;
}

// Cells in row 1 a layout starts with when its row 1 is not full: a symmetric set (odd count).
int partialRowOne(double place, platform::Random& rng) {
    // The position in the group shifts the random pick through the list: place 0.5 and a draw of 3
    // give (10 + 3) % 7 = 6, so 3 cells. Every entry must stay odd for the set to be symmetric.
    const int choices[] = {5, 7, 9, 7, 5, 9, 3};
    return choices[(static_cast<int>(place * 20) + uniform(rng, 0, 6)) % 7];
}

// Integer shares of `total` proportional to `weights`, each at least `floor` and at most its
// cap; the largest remainders take the rounding.
std::vector<int> apportion(int total, const std::vector<double>& weights, const std::vector<int>& caps,
                           int floor) {
    const std::size_t n = weights.size();
    std::vector<int> result(n, floor);
    // The floors are handed out first, without a look at the caps, so each cap must be at least
    // `floor`. When the floors alone exceed `total`, `left` is negative, both loops are skipped
    // and the result sums to more than `total`. Example: 10 over weights 1, 1, 2 with floor 1 and
    // wide caps leaves 7, shared as 1.75, 1.75 and 3.5; whole parts give 2, 2, 4 and the two
    // largest remainders make it 3, 3, 4.
    int left = total - floor * static_cast<int>(n);
    std::vector<bool> capped(n, false);
    // Each pass shares what is left among the entries still below their caps, so cells refused by
    // a full entry return to the others in proportion to their weights.
    for (int pass = 0; pass < 32 && left > 0; ++pass) {
        double weightSum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!capped[i]) {
                weightSum += weights[i];
            }
        }
        if (weightSum <= 0) {
            break;
        }
        std::vector<double> exact(n, 0.0);
        int given = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (capped[i]) {
                continue;
            }
            exact[i] = left * weights[i] / weightSum;
            const int whole = std::min(static_cast<int>(std::floor(exact[i])), caps[i] - result[i]);
            result[i] += whole;
            given += whole;
            // After this, `exact` holds the part not given. For an entry cut off by its cap it can
            // exceed 1 and sort first, which is why the cap is tested again below.
            exact[i] -= whole;
        }
        left -= given;
        std::vector<std::size_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        // The stable sort keeps equal remainders in input order, so the same input gives the same
        // shares.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return exact[a] > exact[b]; });
        for (std::size_t i : order) {
            if (left == 0) {
                break;
            }
            if (!capped[i] && result[i] < caps[i] && exact[i] > 0) {
                ++result[i];
                --left;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            capped[i] = capped[i] || result[i] >= caps[i];
        }
    }
    // Whatever the caps left over goes to the layouts with most room.
    for (int guard = 0; left > 0 && guard < 100000; ++guard) {
        std::size_t best = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (result[i] < caps[i] && (best == n || caps[i] - result[i] > caps[best] - result[best])) {
                best = i;
            }
        }
        if (best == n) {
            break;
        }
        ++result[best];
        --left;
    }
    return result;
}

// `count` members of `sorted` spread evenly over it; `lateBias` above 0 leans towards its end.
std::vector<int> spread(const std::vector<int>& sorted, int count, double lateBias) {
    std::vector<int> chosen;
    const int m = static_cast<int>(sorted.size());
    // Asking for too many returns the whole list without an error, so callers compare the size
    // they get. It also guarantees that the search for an unused index below finds one. A negative
    // count gives an empty list.
    if (count >= m) {
        return sorted;
    }
    std::set<int> used;
    for (int i = 0; i < count; ++i) {
        // Takes the middle of each of `count` equal slices, then bends it towards 1. For 3 out of
        // 10, a bias of 0 gives the indices 1, 5 and 8, and a bias of 1 gives 3, 7 and 9.
        double x = (i + 0.5) / count;
        x = 1.0 - std::pow(1.0 - x, 1.0 + lateBias);
        int index = std::clamp(static_cast<int>(x * m), 0, m - 1);
        // Two slices can land on the same index once the bias squeezes them together; the later
        // one moves on to the next unused index, wrapping round at the end.
        while (used.count(index) != 0) {
            index = (index + 1) % m;
        }
        used.insert(index);
        chosen.push_back(sorted[static_cast<std::size_t>(index)]);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// How the cells of one special id are shared out over the stage layouts.
struct SpecialRule {
    int id;
    int intro;                // first stage that may hold it
    double lateBias;          // how strongly it leans to later stages
    // A first limit: planStages lifts it when the capped layouts cannot hold all cells of the id.
    double share;             // largest share of a layout's free cells
    bool oneClassic = false;  // only one classic layout: where row 1 must be reached it weighs most
};

// Specials, in the order their cells are shared out (the largest first).
const std::vector<SpecialRule>& specialRules() {
    // The order is part of the plan: each rule reduces the room that the rules after it see, so
    // moving an entry changes the layouts and counts of those behind it.
    static const std::vector<SpecialRule> rules = {
        {kIdStone, 7, 0.3, 0.30},      {kIdColourChange, 20, 0.3, 0.30},
        {kIdFogRandom, 12, 0.2, 0.30}, {kIdBlackHole, 25, 0.6, 0.25, true},
        {kIdInfect, 36, 0.4, 0.20},    {fogId(3), 14, 0.2, 0.12},
        {fogId(2), 14, 0.2, 0.12},     {kIdBomb, 7, 0.0, 0.08},
        {fogId(1), 14, 0.2, 0.10},     {kIdLineClear, 9, 0.0, 0.05},
        {fogId(4), 14, 0.3, 0.10},     {kIdExtraMoves, 10, 0.0, 0.04},
    };
    return rules;
}

// Stages whose plain bubbles all have a colour of the layout (no random plain bubble).
const std::set<int> kFixedColourStages = {1, 2, 3, 4, 7, 8, 5, 6, 13, 17, 20, 27, 33, 35};

}  // namespace

// Each row is stage, mice, frogs, owls. planStages adds 2 air cells per frog and 6 per owl, so
// {32, 2, 2, 2} takes 6 animal cells and 4 + 12 = 16 air cells, 22 in all. The total of a row must
// reach the stage's mark.
const std::vector<AnimalPlan>& saveAnimalPlan() {
    static const std::vector<AnimalPlan> plan = {
        {10, 3, 0, 0}, {11, 4, 0, 0}, {18, 2, 2, 0}, {21, 3, 0, 2},  {23, 2, 1, 2},
        {25, 3, 0, 3}, {28, 0, 3, 3}, {32, 2, 2, 2}, {37, 4, 0, 3},  {38, 0, 0, 7},
        {42, 3, 2, 2}, {47, 2, 2, 3}, {48, 4, 0, 4}, {51, 0, 4, 4},  {57, 5, 0, 3},
        {65, 3, 2, 3}, {67, 4, 1, 4}, {71, 3, 6, 0}, {73, 0, 10, 0},
    };
    return plan;
}

// Always returns the full vector, also when problems were found. Later passes rely on fields set
// by earlier ones, such as `place` for the cells and `cells` for the height.
std::vector<LayoutPlan> planStages(const Tables& tables, std::vector<std::string>& problems) {
    // A fixed seed makes the plan repeatable. The draws are shared by the heights and then the
    // partial first rows, so an added, dropped or reordered draw changes the layouts planned after
    // it.
    platform::Random rng(kPlanSeed);
    // Slot stage - 1 belongs to that stage, and all later lookups rely on it. The documented
    // groups therefore have to name every stage from 1 to kStages exactly once.
    std::vector<LayoutPlan> plans(kStages);
    // Groups and places.
    for (const auto& figures : documentedGroups()) {
        const int n = static_cast<int>(figures.members.size());
        for (int i = 0; i < n; ++i) {
            const int stage = figures.members[static_cast<std::size_t>(i)];
            LayoutPlan& plan = plans[static_cast<std::size_t>(stage - 1)];
            plan.name = stageLayoutName(stage);
            plan.group = figures.group;
            plan.stage = stage;
            // A group of one layout gets place 0, which avoids dividing by zero; five layouts get
            // 0, 0.25, 0.5, 0.75 and 1.
            plan.place = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
            plan.progress = (stage - 1) / double(kStages - 1);
            plan.width = figures.width;
            plan.shots = figures.bulletNum;
            // Depends on the name and the constant alone, not on `rng`, so changes to the draws
            // here leave it as it is.
            plan.seed = hashName(plan.name, kPlanSeed);
        }
    }
    for (auto& plan : plans) {
        const StageRow* row = tables.stage(plan.stage);
        // Without a row the plan keeps its defaults: mark and chapter 0, slack 1.3. The checks
        // after this one report a mismatch but still take the row's values.
        if (row == nullptr) {
            problems.push_back("c_stage.json has no row for stage " + std::to_string(plan.stage));
            continue;
        }
        if (row->type != static_cast<int>(plan.group)) {
            problems.push_back("c_stage.json gives stage " + std::to_string(plan.stage) + " type " +
                               std::to_string(row->type) + ", its layout is of the " +
                               std::string(groupName(plan.group)) + " group");
        }
        if (layoutNameOfMap(row->map) != plan.name) {
            problems.push_back("c_stage.json stage " + std::to_string(plan.stage) + " names layout `" +
                               row->map + "`, expected Stage.Data." + plan.name);
        }
        plan.mark = row->mark;
        plan.chapter = row->chapter;
        // Falls from 1.6 at stage 1 through 1.35 at stage 38 to 1.1 at stage 75.
        plan.slack = 1.6 - 0.5 * plan.progress;
    }

    // Occupied cells grow along each group on one power curve whose sum is the documented total.
    auto totalFor = [&](double power) {
        double total = 0;
        for (const auto& plan : plans) {
            const auto& figures = documentedGroups()[groupIndex(plan.group)];
            total += figures.occupied.lo +
                     (figures.occupied.hi - figures.occupied.lo) * std::pow(plan.place, power);
        }
        return total;
    };
    double lo = 0.3;
    double hi = 4.0;
    // Bisection works because the total falls as the power grows: a total that is too large moves
    // the lower bound up. If no power from 0.3 to 4.0 meets the total, it settles at one end and
    // the step loop below has to make up the difference.
    for (int i = 0; i < 80; ++i) {
        const double mid = (lo + hi) / 2;
        (totalFor(mid) > kTotalOccupied ? lo : hi) = mid;
    }
    const double power = (lo + hi) / 2;
    int sum = 0;
    for (auto& plan : plans) {
        const auto& figures = documentedGroups()[groupIndex(plan.group)];
        plan.cells = static_cast<int>(std::lround(
            figures.occupied.lo + (figures.occupied.hi - figures.occupied.lo) * std::pow(plan.place, power)));
        sum += plan.cells;
    }
    // Rounding each layout leaves the sum slightly off. One cell at a time is added to or taken
    // from the layouts inside each group, while those near either end keep their values so that
    // the documented smallest and largest counts remain. The guard ends the loop if no layout may
    // be changed.
    for (int guard = 0; sum != kTotalOccupied && guard < 1000; ++guard) {
        for (auto& plan : plans) {
            if (sum == kTotalOccupied) {
                break;
            }
            if (plan.place > 0.05 && plan.place < 0.95) {
                const int step = sum < kTotalOccupied ? 1 : -1;
                plan.cells += step;
                sum += step;
            }
        }
    }

    // Colours: the fewer colours go to the first layouts of each group.
    for (const auto& figures : documentedGroups()) {
        // Written out as one entry per layout: 2 layouts with 3 colours and 1 with 4 become 3, 3,
        // 4, matched to the members in order. Members beyond the end of this list keep colorNum 0.
        std::vector<int> colours;
        for (const auto& [colourCount, layouts] : figures.colorNum) {
            colours.insert(colours.end(), static_cast<std::size_t>(layouts), colourCount);
        }
        for (std::size_t i = 0; i < figures.members.size() && i < colours.size(); ++i) {
            plans[static_cast<std::size_t>(figures.members[i] - 1)].colorNum = colours[i];
        }
    }

    // Heights, trailing empty rows and row 1.
    const std::map<int, int> trailing = {{22, 2}, {59, 6}, {25, 1}, {57, 3}, {43, 4}};
    std::vector<int> releaseLast;
    for (int stage : documentedGroups()[groupIndex(Group::Release)].members) {
        releaseLast.push_back(stage);
    }
    int rowOneFullCount = 0;
    for (auto& plan : plans) {
        const auto& figures = documentedGroups()[groupIndex(plan.group)];
        // Release layouts have a fixed height and take no draw; their rows are set in a block of
        // their own further down.
        if (plan.group == Group::Release) {
            plan.height = kReleaseSize;
            continue;
        }
        int height;
        if (plan.stage == kShortStage) {
            height = kShortStageHeight;
        } else if (plan.place >= 1.0) {
            height = figures.height.hi;
        } else if (plan.place <= 0.0) {
            height = figures.height.lo;
        } else {
            const double jitter = 0.85 + 0.3 * rng.nextDouble();
            height = static_cast<int>(std::lround(
                figures.height.lo + (figures.height.hi - figures.height.lo) * plan.place * jitter));
            // Needs a range at least 4 wide, since std::clamp requires its lower bound not to
            // exceed the upper one.
            height = std::clamp(height, figures.height.lo + 2, figures.height.hi - 2);
            // Keep the board between a sparse lattice and a solid block.
            const int sparse = static_cast<int>(plan.cells / (0.32 * 10.5));
            const int dense = static_cast<int>(std::ceil(plan.cells / (0.85 * 10.5))) + 1;
            height = std::clamp(height, dense, std::max(dense, sparse));
            // The group's range has the last word over the density limits, and the step to an odd
            // number follows it.
            height = oddAtMost(std::clamp(height, figures.height.lo, figures.height.hi));
        }
        plan.height = height;
        const auto t = trailing.find(plan.stage);
        // The trailing rows count towards the height but hold no bubbles: stage 22 ends two rows
        // above its bottom.
        plan.lastRow = plan.height - (t == trailing.end() ? 0 : t->second);
    }
    // Row 1: full in every other layout of width 11, as evenly as the count allows.
    {
        // The first stage, whose teaching asks for row 1 to be cleared, starts with it full.
        std::vector<int> wide;
        for (const auto& plan : plans) {
            if (plan.width == 11 && plan.stage != kRowOneEmptyStage && plan.stage != 1) {
                wide.push_back(plan.stage);
            }
        }
        // One fewer than the documented count, because stage 1 is added by hand and was kept out
        // of `wide`. With too few wide layouts spread() returns them all, and the count check
        // below reports it.
        std::vector<int> full = spread(wide, kRowOneFull - 1, 0.0);
        full.push_back(1);
        for (auto& plan : plans) {
            if (plan.group == Group::Release) {
                continue;
            }
            if (plan.stage == kRowOneEmptyStage) {
                // No bubbles in row 1, so the first occupied row moves down with it.
                plan.firstRow = 2;
                plan.rowOneCells = 0;
            } else if (std::find(full.begin(), full.end(), plan.stage) != full.end()) {
                plan.rowOneCells = rowCells(1, plan.width);
                ++rowOneFullCount;
            } else {
                // Draws happen for these layouts alone, after all the height draws.
                plan.rowOneCells = partialRowOne(plan.place, rng);
            }
        }
    }
    if (rowOneFullCount != kRowOneFull) {
        problems.push_back("plan: " + std::to_string(rowOneFullCount) + " layouts with a full row 1");
    }
    // Release layouts: last occupied rows 11 to 16, two reaching row 17; the largest ones reach
    // the outer rows and columns.
    {
        const auto& members = documentedGroups()[groupIndex(Group::Release)].members;
        // Matched to the release members by position, so the list needs at least as many entries
        // as the group has members.
        const int lastRows[] = {11, 12, 12, 13, 13, 14, 13, 14, 15, 16, 14, 17, 15, 17};
        for (std::size_t i = 0; i < members.size(); ++i) {
            LayoutPlan& plan = plans[static_cast<std::size_t>(members[i] - 1)];
            plan.lastRow = lastRows[i];
            plan.firstRow = kReleaseRows.lo;
            plan.reachBottom = plan.lastRow == kReleaseRows.hi;
        }
        // The outer rows and columns are shared among the last three members: the last reaches top
        // and left, the one before it right, and the third from the end left. The bottom follows
        // from the last row above.
        plans[static_cast<std::size_t>(members[members.size() - 1] - 1)].reachTop = true;
        plans[static_cast<std::size_t>(members[members.size() - 1] - 1)].reachLeft = true;
        plans[static_cast<std::size_t>(members[members.size() - 2] - 1)].reachRight = true;
        plans[static_cast<std::size_t>(members[members.size() - 3] - 1)].reachLeft = true;
    }

    // Structural content: ghosts, animals with their air bubbles, bosses with their fillers.
    for (auto& plan : plans) {
        if (plan.group == Group::Release) {
            plan.ids[kIdGhost] = 1;
        } else if (plan.group == Group::Defeat) {
            // The mark of a defeat stage is its number of bosses, each with 6 filler cells: a mark
            // of 2 takes 2 + 12 = 14 cells.
            plan.bosses = plan.mark;
            plan.ids[kIdBoss] = plan.bosses;
            plan.ids[kIdFiller] = 6 * plan.bosses;
        }
    }
    for (const auto& animals : saveAnimalPlan()) {
        LayoutPlan& plan = plans[static_cast<std::size_t>(animals.stage - 1)];
        if (plan.group != Group::Save) {
            problems.push_back("animal plan names stage " + std::to_string(animals.stage) +
                               ", not a save stage");
            continue;
        }
        plan.mice = animals.mice;
        plan.frogs = animals.frogs;
        plan.owls = animals.owls;
        if (animals.mice + animals.frogs + animals.owls < plan.mark) {
            problems.push_back("animal plan gives stage " + std::to_string(animals.stage) +
                               " fewer animals than its mark " + std::to_string(plan.mark));
        }
        if (plan.mice > 0) {
            plan.ids[kIdMouse] = plan.mice;
        }
        if (plan.frogs > 0) {
            plan.ids[kIdFrog] = plan.frogs;
        }
        if (plan.owls > 0) {
            plan.ids[kIdOwl] = plan.owls;
        }
        if (plan.frogs + plan.owls > 0) {
            plan.ids[kIdAir] = 2 * plan.frogs + 6 * plan.owls;
        }
    }

    // Cells that must stay plain: row 1 of a classic layout, the ring around the ghost.
    auto structural = [](const LayoutPlan& plan) {
        int count = 0;
        for (const auto& [id, cells] : plan.ids) {
            count += cells;
        }
        return count;
    };
    auto reserved = [](const LayoutPlan& plan) {
        if (plan.group == Group::Classic) {
            return plan.rowOneCells;
        }
        return plan.group == Group::Release ? 6 : 0;
    };
    // `free` counts the cells of a layout that have no kind yet. Each later pass subtracts what it
    // assigns, and at the end every entry must be 0.
    std::vector<int> free(plans.size());
    std::vector<int> specialRoom(plans.size());
    for (std::size_t i = 0; i < plans.size(); ++i) {
        free[i] = plans[i].cells - structural(plans[i]);
        // Specials may take 55 percent of the free cells that are not reserved, so plain bubbles
        // keep the rest. A classic layout with 120 free cells and 11 in row 1 gets (120 - 11) *
        // 0.55 = 59.95, cut to 59.
        specialRoom[i] = static_cast<int>((free[i] - reserved(plans[i])) * 0.55);
    }

    // Specials: layouts chosen evenly from their first stage on, covering every group that uses
    // them; cells shared out by size and progress.
    for (const auto& rule : specialRules()) {
        const IdFigures* figures = documentedId(rule.id);
        std::vector<int> eligible;
        // A fog of a fixed colour needs that colour in the layout, so fogId(4) is kept out of
        // layouts with 3 colours. Other ids get 0, which passes the test for any layout.
        const int colour = rule.id >= fogId(1) && rule.id <= fogId(4) ? rule.id - kIdFogRandom : 0;
        for (const auto& plan : plans) {
            if (figures->groups[groupIndex(plan.group)] && plan.stage >= rule.intro &&
                colour <= plan.colorNum && specialRoom[static_cast<std::size_t>(plan.stage - 1)] > 0) {
                eligible.push_back(plan.stage);
            }
        }
        std::vector<int> chosen;
        for (Group group : kGroups) {
            if (!figures->groups[groupIndex(group)]) {
                continue;
            }
            // The group's eligible layout with most room, so small release boards take one each.
            int best = 0;
            for (int stage : eligible) {
                const LayoutPlan& plan = plans[static_cast<std::size_t>(stage - 1)];
                if (plan.group == group &&
                    (best == 0 || specialRoom[static_cast<std::size_t>(stage - 1)] >
                                      specialRoom[static_cast<std::size_t>(best - 1)])) {
                    best = stage;
                }
            }
            if (best == 0) {
                problems.push_back("plan: no " + std::string(groupName(group)) + " layout can take id " +
                                   std::to_string(rule.id));
            } else {
                chosen.push_back(best);
            }
        }
        std::vector<int> rest;
        for (int stage : eligible) {
            const Group group = plans[static_cast<std::size_t>(stage - 1)].group;
            // A spared layout is left out of the spread and can hold the id only as its group's
            // pick above. Release layouts are spared for every rule, classic ones where oneClassic
            // is set.
            const bool spared = group == Group::Release || (rule.oneClassic && group == Group::Classic);
            if (std::find(chosen.begin(), chosen.end(), stage) == chosen.end() && !spared) {
                rest.push_back(stage);
            }
        }
        for (int stage : spread(rest, figures->layouts - static_cast<int>(chosen.size()), rule.lateBias)) {
            chosen.push_back(stage);
        }
        // Back in stage order, since apportion() settles equal remainders by position.
        std::sort(chosen.begin(), chosen.end());
        std::vector<double> weights;
        std::vector<int> caps;
        for (int stage : chosen) {
            const auto i = static_cast<std::size_t>(stage - 1);
            const LayoutPlan& plan = plans[i];
            // Eligible layouts have room for at least 1, so the cap never exceeds the room even
            // when the share rounds down to 0. With 100 free cells, room 50 and share 0.25 the cap
            // is 25.
            const int cap = std::max(1, std::min(specialRoom[i], static_cast<int>(free[i] * rule.share)));
            caps.push_back(plan.group == Group::Release ? std::min(cap, 4) : cap);
            // Later stages weigh up to three times as much for the same cap: 25 gives 12.5 at
            // progress 0 and 37.5 at progress 1. The tiny release weight keeps those boards near
            // one cell unless the others fill up.
            weights.push_back(plan.group == Group::Release ? 0.01 : caps.back() * (0.5 + plan.progress));
        }
        // The floor of 1 makes every chosen layout really contain the id, which the documented
        // number of layouts depends on.
        std::vector<int> counts = apportion(figures->cells, weights, caps, 1);
        if (std::accumulate(counts.begin(), counts.end(), 0) < figures->cells) {
            // The share caps are too tight for this id: let it use all the room for specials.
            for (std::size_t k = 0; k < chosen.size(); ++k) {
                const auto i = static_cast<std::size_t>(chosen[k] - 1);
                caps[k] = std::max(
                    caps[k], plans[i].group == Group::Release ? std::min(specialRoom[i], 6) : specialRoom[i]);
            }
            counts = apportion(figures->cells, weights, caps, 1);
        }
        int placed = 0;
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            const auto i = static_cast<std::size_t>(chosen[k] - 1);
            plans[i].ids[rule.id] = counts[k];
            // Both counts go down together: specialRoom limits the next rules, free also limits
            // the plain bubbles.
            specialRoom[i] -= counts[k];
            free[i] -= counts[k];
            placed += counts[k];
        }
        if (placed != figures->cells || static_cast<int>(chosen.size()) != figures->layouts) {
            problems.push_back("plan: id " + std::to_string(rule.id) + " gets " + std::to_string(placed) +
                               " cells in " + std::to_string(chosen.size()) + " layouts");
        }
    }

    // Plain bubbles of a layout colour. Layouts without random plain bubbles use every colour
    // they have; the rest of each colour's cells go to layouts with random plain bubbles.
    std::vector<int> randomPlain;
    for (const auto& plan : plans) {
        if (kFixedColourStages.count(plan.stage) == 0) {
            randomPlain.push_back(plan.stage);
        }
    }
    for (int colour = 1; colour <= 4; ++colour) {
        const IdFigures* figures = documentedId(plainId(colour));
        int left = figures->cells;
        int layoutsLeft = figures->layouts;
        for (auto& plan : plans) {
            if (kFixedColourStages.count(plan.stage) == 0 || colour > plan.colorNum) {
                continue;
            }
            const auto i = static_cast<std::size_t>(plan.stage - 1);
            // An even share of what the colours before it left.
            int coloursLeft = plan.colorNum - colour + 1;
            // Rounds up, so the earlier colours take the odd cells: 10 cells over 3 colours become
            // 4, 3 and 3. The last colour divides by 1 and empties `free`, provided the layout has
            // no more than the 4 colours of this loop.
            const int share = (free[i] + coloursLeft - 1) / coloursLeft;
            plan.ids[plainId(colour)] = share;
            free[i] -= share;
            left -= share;
            --layoutsLeft;
        }
        std::vector<int> chosen;
        std::vector<int> eligible;
        for (int stage : randomPlain) {
            if (colour <= plans[static_cast<std::size_t>(stage - 1)].colorNum) {
                eligible.push_back(stage);
            }
        }
        chosen = spread(eligible, layoutsLeft, 0.0);
        std::vector<double> weights;
        std::vector<int> caps;
        for (int stage : chosen) {
            const auto i = static_cast<std::size_t>(stage - 1);
            // A fifth of what is free now, so the four colours cannot use up a layout that needs
            // random bubbles: 100 free cells lose at most 20, 16, 12 and 10, leaving 42.
            caps.push_back(std::max(1, free[i] / 5));
            weights.push_back(free[i]);
        }
        const std::vector<int> counts = apportion(left, weights, caps, 1);
        int placed = 0;
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            const auto i = static_cast<std::size_t>(chosen[k] - 1);
            plans[i].ids[plainId(colour)] = counts[k];
            free[i] -= counts[k];
            placed += counts[k];
        }
        if (placed != left || static_cast<int>(chosen.size()) != layoutsLeft) {
            problems.push_back("plan: plain colour " + std::to_string(colour) + " is " +
                               std::to_string(left - placed) + " cells short");
        }
    }
    // Random plain bubbles fill the rest.
    int randomCells = 0;
    for (int stage : randomPlain) {
        const auto i = static_cast<std::size_t>(stage - 1);
        if (free[i] < 1) {
            problems.push_back("plan: " + plans[i].name + " has no room left for random plain bubbles");
        }
        plans[i].ids[kIdPlainRandom] = free[i];
        randomCells += free[i];
        free[i] = 0;
    }
    // Layouts with random bubbles were just set to 0, so a remainder here belongs to a layout with
    // fixed colours.
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (free[i] != 0) {
            problems.push_back("plan: " + plans[i].name + " has " + std::to_string(free[i]) +
                               " cells without a kind");
        }
    }
    if (randomCells != documentedId(kIdPlainRandom)->cells) {
        problems.push_back("plan: random plain bubbles " + std::to_string(randomCells));
    }
    return plans;
}

// A layout's plan depends on its band id, its number and whether it is the band's last, so bands
// can change without affecting each other.
std::vector<LayoutPlan> planEndless(const Tables& tables, std::vector<std::string>& problems) {
    std::vector<LayoutPlan> plans;
    for (const auto& [id, band] : tables.endless()) {
        const bool bonus = id > 100;
        // A band without a valid range is reported and skipped, and the others are still planned.
        if (band.minstage < 1 || band.maxstage < band.minstage) {
            problems.push_back("c_endless.json row " + std::to_string(id) + " has no layout range");
            continue;
        }
        for (int number = band.minstage; number <= band.maxstage; ++number) {
            LayoutPlan plan;
            plan.set = bonus ? LayoutSet::Bonus : LayoutSet::Endless;
            plan.group = bonus ? Group::Classic : Group::Defeat;
            plan.stage = id;
            plan.number = number;
            plan.name = bonus ? bonusLayoutName(id, number) : endlessLayoutName(id, number);
            plan.seed = hashName(plan.name, kPlanSeed);
            plan.width = 11;
            plan.rowOneCells = 11;
            const double level = bonus ? 0.3 : (id - 1) / 9.0;
            plan.progress = level;
            if (bonus) {
                plan.height = 7 + 2 * number;
                plan.colorNum = id == 102 ? 5 : 4;
                plan.nominalShots = 30;
            } else {
                // Every term added to 11 is even, so the height stays odd. Band 1 gives 11, or 13
                // for even numbers; band 10 gives 23 or 25.
                plan.height =
                    11 + 2 * static_cast<int>(std::lround((id - 1) * 6 / 9.0)) + (number % 2 == 0 ? 2 : 0);
                plan.colorNum = id <= 2 ? 3 : id <= 7 ? 4 : 5;
                plan.bosses = 1 + (id >= 4 ? 1 : 0) + (id >= 8 ? 1 : 0);
                plan.nominalShots = 40;
                // Animals appear in the last layout of a band alone: a mouse from band 5, and a
                // frog with it from band 7.
                if (id >= 5 && number == band.maxstage) {
                    plan.mice = 1;
                    plan.frogs = id >= 7 ? 1 : 0;
                }
            }
            plan.lastRow = plan.height;
            const double density = bonus ? 0.85 : std::min(0.8, 0.56 + 0.025 * id);
            // Band 1 at height 11 has density 0.585, so 0.585 * 11 * 10.5 = 67.57 gives 68 cells.
            plan.cells = static_cast<int>(std::lround(density * plan.height * 10.5));
            if (plan.bosses > 0) {
                plan.ids[kIdBoss] = plan.bosses;
                plan.ids[kIdFiller] = 6 * plan.bosses;
            }
            if (plan.mice > 0) {
                plan.ids[kIdMouse] = plan.mice;
            }
            if (plan.frogs > 0) {
                plan.ids[kIdFrog] = plan.frogs;
                plan.ids[kIdAir] = 2 * plan.frogs;
            }
            // The 11 cells of row 1 are held back from the specials. In the 68-cell example a boss
            // and 6 fillers leave 68 - 11 - 7 = 50.
            int free = plan.cells - 11;
            for (const auto& [kid, cells] : plan.ids) {
                free -= cells;
            }
            // Every share is taken from the same `free`, which is reduced once after all calls, so
            // the order of the calls does not change the counts.
            auto take = [&](int kid, double share) {
                const int cells = static_cast<int>(std::lround(free * share));
                if (cells > 0) {
                    plan.ids[kid] += cells;
                }
                return cells;
            };
            int specials = 0;
            if (!bonus) {
                if (id >= 3) {
                    specials += take(kIdStone, 0.05);
                }
                if (id >= 4) {
                    specials += take(kIdFogRandom, 0.06);
                }
                if (id >= 5) {
                    specials += take(kIdBomb, 0.02);
                    specials += take(kIdLineClear, 0.02);
                }
                if (id >= 6) {
                    specials += take(kIdColourChange, 0.06);
                }
                if (id >= 8) {
                    specials += take(kIdBlackHole, 0.03);
                }
                if (id >= 9) {
                    specials += take(kIdInfect, 0.03);
                }
            } else if (id == 103) {
                specials += take(kIdFogRandom, 0.08);
            }
            free -= specials;
            // Row 1 and a fifth of the rest in layout-colour patches, the others random.
            const int fixed = static_cast<int>(std::lround((free + 11) * 0.2));
            for (int colour = 1; colour <= std::min(4, plan.colorNum); ++colour) {
                plan.ids[plainId(colour)] += fixed / std::min(4, plan.colorNum);
            }
            int assigned = 0;
            for (const auto& [kid, cells] : plan.ids) {
                assigned += cells;
            }
            // Taking the difference from the full sum also picks up the remainder of the division
            // by colours, so the ids add up to `cells` exactly. The example ends with 68 - 7 - 12
            // = 49 random bubbles.
            plan.ids[kIdPlainRandom] += plan.cells - assigned;
            plans.push_back(plan);
        }
    }
    return plans;
}

}  // namespace stagegen
