#pragma once
// The plan of the whole stage set before any cell is placed: for every layout its size, colours,
// occupied cells, special content and the number of cells of each bubble id, chosen so that the
// set as a whole meets the documented figures exactly (groups, ranges, id layout and cell counts,
// the rules on row 1, trailing empty rows and the release bounds) and grows harder with the stage
// number. The endless and bonus layouts get plans of their own from their band.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/stagegen/Catalogue.h"
#include "tools/stagegen/Tables.h"

namespace stagegen {

enum class LayoutSet { Stage, Endless, Bonus };

// Everything decided about one layout before its cells are placed.
struct LayoutPlan {
    std::string name;
    LayoutSet set = LayoutSet::Stage;
    Group group = Group::Classic;  // the stage type whose rules the content follows
    int stage = 0;                 // stage number (Stage), band (Endless, Bonus)
    int number = 0;                // layout number within an endless or bonus band
    int chapter = 0;
    double place = 0;     // position within its group, 0 (first) to 1 (last)
    double progress = 0;  // position over the whole stage list, 0 to 1
    int width = 11;
    int height = 0;
    int lastRow = 0;      // last occupied row; the rows below it stay empty
    int firstRow = 1;     // first occupied row
    int rowOneCells = 0;  // bubbles in row 1
    int colorNum = 0;
    int cells = 0;           // occupied cells in all
    std::map<int, int> ids;  // bubble id → cells (every cell of the layout)
    int mice = 0;
    int frogs = 0;
    int owls = 0;
    int bosses = 0;
    int mark = 0;
    Range shots;           // the group's shot range
    double slack = 1.3;    // shots given per shot the model player needs (falls with the stage number)
    int nominalShots = 0;  // shots of endless and bonus layouts, which the game does not count down
    // Release layouts that reach the documented outer rows and columns.
    bool reachTop = false;
    bool reachBottom = false;
    bool reachLeft = false;
    bool reachRight = false;
    std::uint64_t seed = 0;
};

// The 75 stage layouts, in stage order; problems when the tables disagree with the documented
// grouping or with each other.
std::vector<LayoutPlan> planStages(const Tables& tables, std::vector<std::string>& problems);

// The endless layouts of bands 1 to 10 and the bonus layouts of bands 101 to 103, as c_endless
// names them.
std::vector<LayoutPlan> planEndless(const Tables& tables, std::vector<std::string>& problems);

// Animals of each save stage: mice, frogs, owls.
struct AnimalPlan {
    int stage;
    int mice;
    int frogs;
    int owls;
};
const std::vector<AnimalPlan>& saveAnimalPlan();

}  // namespace stagegen
