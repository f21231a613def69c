/*
 * Checks a set of layout files, given as text keyed by file name, against the game's tables and
 * the documented figures, and returns the faults with a readable report. The texts are first
 * decoded into records; each record is judged alone, then the records are compared with the tables
 * and with one another, and on request the stages are played. The checks share those records, one
 * list of faults tagged by rule, and the text tables of the report. Single-layout checks must
 * precede play, because a layout they fault is not played, and the report comes last, because it
 * counts the faults.
 */
#include "tools/stagegen/Validator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/base/JsonText.h"
#include "tools/stagegen/BattlePlayer.h"
#include "tools/stagegen/Catalogue.h"
#include "tools/stagegen/Draw.h"
#include "tools/stagegen/Generator.h"
#include "tools/stagegen/HexGrid.h"
#include "tools/stagegen/StageLayout.h"
#include "tools/stagegen/Workers.h"

namespace stagegen {

namespace {

// Combined with a layout's name by hashName to seed its play-outs. Since the seed hangs on the
// name and not on a place in a list, a stage gets the same seed in a sharded run, in a whole run
// and in the battle report. Changing the value changes the input of every play-out, so stages near
// a limit may pass or fail differently.
constexpr std::uint64_t kValidationSeed = 0x7A11DA7EULL;

// printf-style text through a fixed buffer: vsnprintf ends it with a null and cuts anything past
// 1023 characters. As with any C variadic, the arguments are not converted, so a std::string must
// be passed with c_str() and a size_t needs %zu.
std::string format(const char* fmt, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// Documented and shipped figures are compared as these strings, so both sides have to be built
// here: 12 and 12 give "12", 9 and 13 give "9-13".
std::string rangeText(int lo, int hi) {
    return lo == hi ? std::to_string(lo) : format("%d-%d", lo, hi);
}

// The map's ascending keys make the text canonical, so equal distributions give equal strings: ten
// layouts with value 3 and five with value 4 become "3:10 4:5". An empty map gives "-", so a group
// without layouts still fills its column.
std::string distributionText(const std::map<int, int>& counts) {
    std::string text;
    for (const auto& [value, layouts] : counts) {
        // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary string.
        if (!text.empty()) {
            text += ' ';
        }
        text += format("%d:%d", value, layouts);
    }
    return text.empty() ? "-" : text;
}

// Sets the stage only on success; on failure the caller's value stays as it was, which is how a
// record of another sort keeps stage 0.
bool isStageName(const std::string& name, int& stage) {
    int value = 0;
    char tail = 0;
    // The %c is there to fail: a name that ends after its digits converts one item, while
    // "Stage_12x" converts two and is refused. Since %3d also takes a space or a sign, the name is
    // rebuilt from the number and compared, so only the one spelling the game uses gets through.
    if (name.size() == 9 && std::sscanf(name.c_str(), "Stage_%3d%c", &value, &tail) == 1 &&
        stageLayoutName(value) == name) {
        stage = value;
        return true;
    }
    return false;
}

// One layout file, read and decoded, with the facts the set checks use.
struct Loaded {
    // The key the text was handed in under. Fault messages name it, while report tables mostly
    // print the layout's own name field; the file-name rule reports when the two disagree.
    std::string file;
    StageLayout layout;
    int stage = 0;  // 0 for endless and bonus layouts
    bool endless = false;
    bool bonus = false;
    Group group = Group::Classic;
    // Cells per bubble id, with empty cells left out. A lookup for an id that does not occur finds
    // no entry, so readers use count or find before at.
    std::map<int, int> ids;
    // The four counts below are pieces, not cells. A big animal adds one here through its centre,
    // while the six air bubbles around it are counted only in ids.
    int mice = 0;
    int frogs = 0;
    int owls = 0;
    int bosses = 0;
    bool faulty = false;  // a fault of its own record or cells: the model player never plays it
};

// Runs every check over one set of files and writes the report; one instance per validation.
class Checker {
  public:
    Checker(const Tables& tables, const ValidateOptions& options) : tables_(tables), options_(options) {}

    // Files are loaded before anything is judged, because the later checks hold pointers into
    // layouts_, which must not grow any more by then. No check stops the run: a fault is recorded
    // and the next check goes on, so one report lists what is wrong across the whole set.
    ValidationResult run(const std::map<std::string, std::string>& files) {
        checkNames(files);
        for (const auto& [file, text] : files) {
            loadFile(file, text);
        }
        for (auto& loaded : layouts_) {
            // A growing fault list marks the record as faulty without checkLayout having to report
            // back. Only faults added in this loop or while decoding count, so a layout that
            // misses a documented group figure or its stage's mark is still played.
            const std::size_t before = result_.faults.size();
            checkLayout(loaded);
            loaded.faulty = loaded.faulty || result_.faults.size() > before;
        }
        checkStageTable();
        checkSet();
        checkEndless();
        if (options_.play) {
            checkPlay();
        }
        if (options_.battleReport) {
            reportBattle();
        }
        writeReport();
        // result_ is a member, so without the move it would be copied. Afterwards the checker has
        // given its result away, which is why a new one is made for each validation.
        return std::move(result_);
    }

  private:
    // The stage row the battle plays a stage layout on, with its goal.
    battle::PlaySetup battleSetup(const Loaded& loaded) const {
        // A stage without a table row gets the goal 0 here; the missing row itself does not raise
        // a fault at this point.
        const StageRow* row = tables_.stage(loaded.stage);
        return {loaded.stage, loaded.group, row ? row->mark : 0};
    }

    // The rule is the tag that hasFault looks up and that the report counts by, so it must be
    // spelled exactly as in the matching ruleChecked call. A fault under a tag never passed there
    // would be listed at the end but have no line among the rules checked.
    void fault(const std::string& rule, const std::string& text) { result_.faults.push_back({rule, text}); }
    // A set, so calling it once per layout is harmless. A rule that a run leaves out never gets
    // here and so is absent from the report, not shown as ok.
    void ruleChecked(const std::string& rule) { checked_.insert(rule); }

    // ------------------------------------------------------------------ files

    void checkNames(const std::map<std::string, std::string>& files) {
        // Compares names in both directions without looking at the contents: first names the game
        // expects but the set lacks, then names in the set that the game does not use.
        ruleChecked("set-files");
        std::set<std::string> expected;
        for (int stage = 1; stage <= 75; ++stage) {
            expected.insert(layoutFileName(stageLayoutName(stage)));
        }
        for (const auto& [id, band] : tables_.endless()) {
            // Both ends of a band belong to it: minstage 1 and maxstage 3 expect three files.
            // Bands with an id above 100 take the bonus name, the others the endless name; id 100
            // itself is endless.
            for (int number = band.minstage; number <= band.maxstage; ++number) {
                expected.insert(
                    layoutFileName(id > 100 ? bonusLayoutName(id, number) : endlessLayoutName(id, number)));
            }
        }
        for (const auto& name : expected) {
            if (files.count(name) == 0) {
                fault("set-files", name + " is missing");
            }
        }
        for (const auto& [file, text] : files) {
            if (expected.count(file) == 0) {
                fault("set-files", file + " is not a layout the game names");
            }
        }
    }

    // Decodes one text, sorts it by its name into stage, endless or bonus, and counts its cells.
    // The checks after this read the record and never the text again.
    void loadFile(const std::string& file, const std::string& text) {
        ruleChecked("record");
        LayoutReadResult read = readLayoutText(text);
        for (const auto& problem : read.problems) {
            fault("record", file + ": " + problem);
        }
        // Without a layout there is nothing to count, so the file appears in no later check beyond
        // its record faults. If the stage table names it, checkStageTable then reports the layout
        // as not shipped as well.
        if (!read.layout) {
            return;
        }
        Loaded loaded;
        loaded.file = file;
        loaded.layout = std::move(*read.layout);
        // A layout can come back together with problems. It is kept so that the set figures still
        // include it, but it is marked here so that it is not played.
        loaded.faulty = !read.problems.empty();
        ruleChecked("file-name");
        // The name inside the file and the name of the file are separate data: the stage table is
        // matched against the first, the stage number is read from the second. A mismatch would
        // let the two kinds of check speak of different stages.
        if (layoutFileName(loaded.layout.name) != file) {
            fault("file-name", file + ": its name field is `" + loaded.layout.name + "`");
        }
        // Drops the last five characters, the place of the file extension. The size test keeps the
        // subtraction from wrapping round on a very short name, which is then used whole.
        const std::string base = file.size() > 5 ? file.substr(0, file.size() - 5) : file;
        if (isStageName(base, loaded.stage)) {
            // The group comes from the documented member lists, not from the stage table, so that
            // checkStageTable can hold the table's type against it. A stage number found in no
            // list stays Classic.
            loaded.group = Group::Classic;
            for (const auto& figures : documentedGroups()) {
                if (std::count(figures.members.begin(), figures.members.end(), loaded.stage)) {
                    loaded.group = figures.group;
                }
            }
        } else if (base.rfind("Endless_", 0) == 0) {
            loaded.endless = true;
        } else if (base.rfind("Relaxed_", 0) == 0) {
            loaded.bonus = true;
        }
        const StageLayout& layout = loaded.layout;
        // Rows and columns count from 1. The scan runs over the full width even on even rows, so a
        // stray byte past the end of an even row is counted in ids too.
        for (int row = 1; row <= layout.height; ++row) {
            for (int col = 1; col <= layout.width; ++col) {
                const int id = layout.at(row, col);
                if (id == 0) {
                    continue;
                }
                ++loaded.ids[id];
            }
        }
        for (const auto& [id, cells] : loaded.ids) {
            const BubbleKind* kind = tables_.kind(id);
            // An id the bubble table does not know adds to no piece count; checkLayout reports it
            // under the kinds rule.
            if (kind == nullptr) {
                continue;
            }
            // Animals are recognised by the type in the bubble table, bosses by their id. Types
            // 14, 15 and 16 are the small, middle and big animals.
            loaded.mice += kind->type == 14 ? cells : 0;
            loaded.frogs += kind->type == 15 ? cells : 0;
            loaded.owls += kind->type == 16 ? cells : 0;
            loaded.bosses += id == kIdBoss ? cells : 0;
        }
        layouts_.push_back(std::move(loaded));
    }

    // ------------------------------------------------------------------ one layout

    void checkLayout(const Loaded& loaded) {
        // Judges one record without looking at any other. Its faults are what makes run mark the
        // layout as not to be played, so a check moved in here also takes layouts out of the
        // play-out.
        const StageLayout& layout = loaded.layout;
        const std::string& name = loaded.file;
        ruleChecked("size");
        if (layout.width != 11 && layout.width != 17) {
            fault("size", name + ": width " + std::to_string(layout.width) + ", not 11 or 17");
        }
        if (layout.colorNum < 1 || layout.colorNum > 5) {
            fault("size", name + ": colorNum " + std::to_string(layout.colorNum) + " outside 1-5");
        }
        if (layout.bulletNum < 1) {
            fault("size", name + ": bulletNum " + std::to_string(layout.bulletNum));
        }
        ruleChecked("even-row-end");
        // Even rows hold one cell fewer than the width, yet the stored rows are all equally long.
        // At width 11 an even row uses columns 1 to 10, and the value at column 11 must be 0.
        for (int row = 2; row <= layout.height; row += 2) {
            if (layout.at(row, layout.width) != 0) {
                fault("even-row-end", name + format(": row %d ends in byte %d outside the grid", row,
                                                    layout.at(row, layout.width)));
            }
        }
        ruleChecked("kinds");
        ruleChecked("colours");
        for (const auto& [id, cells] : loaded.ids) {
            const BubbleKind* kind = tables_.kind(id);
            if (kind == nullptr) {
                fault("kinds", name + format(": byte %d names no bubble kind (%d cells)", id, cells));
                continue;
            }
            // Applies to types 1 and 2 with a colour from 1 to 5; other values of the colour
            // column are not compared. With colorNum 3, a cell of colour 4 is a fault and one of
            // colour 3 is not.
            if ((kind->type == 1 || kind->type == 2) && kind->colour >= 1 && kind->colour <= 5 &&
                kind->colour > layout.colorNum) {
                fault("colours", name + format(": id %d has colour %d above colorNum %d", id, kind->colour,
                                               layout.colorNum));
            }
        }
        ruleChecked("property");
        if (layout.property) {
            // Only layouts with stage 0 may carry the field. On a stage layout its mere presence
            // is the fault, and its contents are not looked into.
            if (loaded.stage != 0) {
                fault("property", name + ": a stage layout carries a property field");
            } else {
                checkProperty(loaded);
            }
        }
        checkPieces(loaded);
    }

    // A property text: a JSON list of {id, row, col} records written with "$" for "," and "'" for
    // the double quote; rows and columns count from 0.
    void checkProperty(const Loaded& loaded) {
        std::string text = *loaded.layout.property;
        // Has to be tested before the replacement below, which brings in commas and double quotes
        // of its own. The fault does not end the check, as the text may still parse.
        if (text.find(',') != std::string::npos || text.find('"') != std::string::npos) {
            fault("property", loaded.file + ": property holds a comma or a double quote");
        }
        // Turns the stored form back into JSON: [{'id':3$'row':0$'col':4}] becomes
        // [{"id":3,"row":0,"col":4}]. The work is done on a copy, so the layout keeps its own
        // text.
        std::replace(text.begin(), text.end(), '$', ',');
        std::replace(text.begin(), text.end(), '\'', '"');
        std::string jsonError;
        const std::optional<nlohmann::json> list = platform::parseJsonText(text, jsonError);
        if (!list) {
            fault("property", loaded.file + ": property is not JSON: " + jsonError);
            return;
        }
        if (!list->is_array()) {
            fault("property", loaded.file + ": property is not a JSON list");
            return;
        }
        for (const auto& record : *list) {
            // The order matters: contains is asked before the field is read, because operator[] on
            // a const JSON object requires the key to exist. Integers are demanded so that the get
            // calls below neither throw on text nor cut off a fraction.
            const bool ok = record.is_object() && record.contains("id") && record["id"].is_number_integer() &&
                            record.contains("row") && record["row"].is_number_integer() &&
                            record.contains("col") && record["col"].is_number_integer();
            if (!ok) {
                fault("property", loaded.file + ": a property record lacks an integer id, row or col");
                continue;
            }
            const int row = record["row"].get<int>();
            const int col = record["col"].get<int>();
            // These positions count from 0 while the board counts from 1, so at width 11 the last
            // valid col is 10. The message adds 1 to both to match the positions the other faults
            // print.
            if (row < 0 || row >= loaded.layout.height || col < 0 || col >= loaded.layout.width) {
                fault("property",
                      loaded.file + format(": a property record names the cell (%d, %d) off the board",
                                           row + 1, col + 1));
            }
        }
    }

    // Middle animals need both cells below them, big animals and bosses all six neighbours; the
    // shipped sets fill exactly those cells with air bubbles and boss fillers, none shared.
    void checkPieces(const Loaded& loaded) {
        // Works in two passes that catch different mistakes. The walk over the centres finds
        // neighbours that are missing, wrong or shared; the totals after it find air bubbles and
        // fillers that belong to no piece.
        const StageLayout& layout = loaded.layout;
        ruleChecked("multi-cell");
        // Cells already claimed, one map for air and one for fillers. A cell holds a single id and
        // is claimed only after that id matched, so it can never land in both maps.
        std::map<CellPos, int> airOwner;
        std::map<CellPos, int> fillerOwner;
        int owner = 0;
        auto claim = [&](std::map<CellPos, int>& owners, CellPos cell, int wanted, const char* what,
                         CellPos centre) {
            // A position that legalCell refuses counts as empty, so a piece too close to the side
            // wall gives the same fault as one with a missing bubble, and at is not asked about
            // that position.
            const int id = legalCell(cell.row, cell.col, layout.width) ? layout.at(cell) : 0;
            if (id == 0) {
                fault("multi-cell", loaded.file + format(": the %s at (%d, %d) has no bubble at (%d, %d)",
                                                         what, centre.row, centre.col, cell.row, cell.col));
                return;
            }
            if (id != wanted) {
                fault("multi-cell",
                      loaded.file + format(": the %s at (%d, %d) has id %d, not %d, at (%d, %d)", what,
                                           centre.row, centre.col, id, wanted, cell.row, cell.col));
                return;
            }
            // emplace refuses a key that is already there, which is how a second piece reaching
            // for the same cell shows up. Only cells with the right id get this far, so the map's
            // size is the number of correctly filled cells beside pieces.
            if (!owners.emplace(cell, owner).second) {
                fault("multi-cell",
                      loaded.file + format(": (%d, %d) belongs to two pieces", cell.row, cell.col));
            }
        };
        for (int row = 1; row <= layout.height; ++row) {
            // Goes only as far as the cells the row really has, unlike the count in loadFile, so a
            // stray byte at the end of an even row is not taken for a centre.
            for (int col = 1; col <= rowCells(row, layout.width); ++col) {
                const CellPos centre{row, col};
                const BubbleKind* kind = tables_.kind(layout.at(centre));
                if (kind == nullptr) {
                    continue;
                }
                ++owner;
                if (kind->type == 15) {
                    for (CellPos son : frogSons(centre)) {
                        claim(airOwner, son, kIdAir, "middle animal", centre);
                    }
                } else if (kind->type == 16) {
                    for (CellPos son : neighbours(centre)) {
                        claim(airOwner, son, kIdAir, "big animal", centre);
                    }
                } else if (layout.at(centre) == kIdBoss) {
                    for (CellPos son : neighbours(centre)) {
                        claim(fillerOwner, son, kIdFiller, "boss", centre);
                    }
                }
            }
        }
        const auto air = loaded.ids.find(kIdAir);
        const auto fillers = loaded.ids.find(kIdFiller);
        const int airCells = air == loaded.ids.end() ? 0 : air->second;
        const int fillerCells = fillers == loaded.ids.end() ? 0 : fillers->second;
        // Finds loose bubbles: with one big animal and seven air bubbles, six are claimed and the
        // seventh makes 7 differ from 6. Missing neighbours show here too when the ids beside the
        // piece are not air.
        if (airCells != static_cast<int>(airOwner.size())) {
            fault("multi-cell", loaded.file + format(": %d air bubbles, %d of them beside an animal",
                                                     airCells, static_cast<int>(airOwner.size())));
        }
        if (fillerCells != static_cast<int>(fillerOwner.size())) {
            fault("multi-cell", loaded.file + format(": %d boss fillers, %d of them beside a boss",
                                                     fillerCells, static_cast<int>(fillerOwner.size())));
        }
        // Six air bubbles per big animal and two per middle one, so one big and two middle animals
        // need 6 + 4 = 10. Two pieces sharing a cell leave the total one short.
        if (airCells != 6 * loaded.owls + 2 * loaded.frogs) {
            fault("multi-cell", loaded.file + format(": %d air bubbles for %d big and %d middle animals",
                                                     airCells, loaded.owls, loaded.frogs));
        }
        if (fillerCells != 6 * loaded.bosses) {
            fault("multi-cell",
                  loaded.file + format(": %d fillers for %d bosses", fillerCells, loaded.bosses));
        }
    }

    // ------------------------------------------------------------------ tables

    void checkStageTable() {
        ruleChecked("stage-table");
        // Collects the name fields inside the layouts, not the file names, as these are what a
        // table row's map is matched with.
        std::set<std::string> names;
        for (const auto& loaded : layouts_) {
            names.insert(loaded.layout.name);
        }
        for (const auto& [id, row] : tables_.stages()) {
            const auto name = layoutNameOfMap(row.map);
            if (!name || names.count(*name) == 0) {
                fault("stage-table",
                      format("c_stage row %d names layout `%s`, which is not shipped", id, row.map.c_str()));
            }
            // Rows outside 1 to 75 need only name a layout that is present. Rows inside must also
            // name the layout of their own number and carry the type of its group.
            if (id >= 1 && id <= 75) {
                // An optional without a value is unequal to any string, so a row whose map gives
                // no name is faulted here as well as above.
                if (name != stageLayoutName(id)) {
                    fault("stage-table", format("c_stage row %d names `%s`, not Stage.Data.%s", id,
                                                row.map.c_str(), stageLayoutName(id).c_str()));
                }
                for (const auto& figures : documentedGroups()) {
                    // Relies on the numeric values of Group being the type numbers of the stage
                    // table.
                    if (std::count(figures.members.begin(), figures.members.end(), id) &&
                        row.type != int(figures.group)) {
                        fault("stage-table",
                              format("c_stage row %d has type %d, its layout belongs to the %s group", id,
                                     row.type, std::string(groupName(figures.group)).c_str()));
                    }
                }
            }
        }
        ruleChecked("marks");
        for (const auto& loaded : layouts_) {
            const StageRow* row = loaded.stage ? tables_.stage(loaded.stage) : nullptr;
            if (row == nullptr) {
                continue;
            }
            // A defeat stage must hold exactly as many bosses as its mark, a save stage at least
            // as many animals. With mark 5, six animals pass and four are a fault, while six
            // bosses fail.
            if (loaded.group == Group::Defeat && loaded.bosses != row->mark) {
                fault("marks",
                      loaded.file + format(": %d bosses, the stage's mark is %d", loaded.bosses, row->mark));
            }
            const int animals = loaded.mice + loaded.frogs + loaded.owls;
            if (loaded.group == Group::Save && animals < row->mark) {
                fault("marks",
                      loaded.file + format(": %d animals, the stage's mark is %d", animals, row->mark));
            }
        }
    }

    // ------------------------------------------------------------------ the stage set

    // What the shipped layouts of one group show, beside its documented figures.
    struct GroupSeen {
        int layouts = 0;
        std::set<int> widths;
        // The lower bounds start far above any expected value and the upper ones at 0, so the
        // first layout replaces both through min and max. Until then they mean nothing, and
        // layouts must be tested before they are printed.
        int heightLo = 1 << 20, heightHi = 0;
        std::map<int, int> colorNum;
        int shotsLo = 1 << 20, shotsHi = 0;
        int cellsLo = 1 << 20, cellsHi = 0;
        std::vector<int> members;
    };

    void checkSet() {
        // Pointers into layouts_ serve as the common list for the checks on stages. Endless and
        // bonus layouts have stage 0 and drop out here.
        std::vector<const Loaded*> stages;
        for (const auto& loaded : layouts_) {
            if (loaded.stage >= 1 && loaded.stage <= 75) {
                stages.push_back(&loaded);
            }
        }
        std::map<Group, GroupSeen> seen;
        int total = 0;
        for (const Loaded* loaded : stages) {
            const StageLayout& layout = loaded->layout;
            GroupSeen& g = seen[loaded->group];
            ++g.layouts;
            g.members.push_back(loaded->stage);
            g.widths.insert(layout.width);
            g.heightLo = std::min(g.heightLo, layout.height);
            g.heightHi = std::max(g.heightHi, layout.height);
            ++g.colorNum[layout.colorNum];
            g.shotsLo = std::min(g.shotsLo, layout.bulletNum);
            g.shotsHi = std::max(g.shotsHi, layout.bulletNum);
            g.cellsLo = std::min(g.cellsLo, layout.occupied());
            g.cellsHi = std::max(g.cellsHi, layout.occupied());
            total += layout.occupied();
        }
        // Group figures beside the documented ones.
        ruleChecked("group-figures");
        std::string& out = groupTable_;
        out += format("%-8s %-16s %-24s %-24s %s\n", "group", "figure", "documented", "shipped", "");
        for (const auto& figures : documentedGroups()) {
            // operator[] adds an empty entry for a group no layout belongs to, so such a group is
            // still printed and faulted, with "-" or 0 in the shipped column.
            const GroupSeen& g = seen[figures.group];
            const std::string group(groupName(figures.group));
            // One table line and, on a difference, one fault. Equality is judged on the printed
            // text, so what the reader sees in the two columns is exactly what was compared.
            auto row = [&](const char* figure, const std::string& documented, const std::string& shipped) {
                const bool ok = documented == shipped;
                out += format("%-8s %-16s %-24s %-24s %s\n", group.c_str(), figure, documented.c_str(),
                              shipped.c_str(), ok ? "ok" : "DIFFERS");
                if (!ok) {
                    fault("group-figures",
                          group + " " + figure + ": documented " + documented + ", shipped " + shipped);
                }
            };
            std::map<int, int> colours(figures.colorNum.begin(), figures.colorNum.end());
            std::vector<int> members = g.members;
            std::sort(members.begin(), members.end());
            row("layouts", std::to_string(figures.members.size()), std::to_string(g.layouts));
            // The documented width is a single number, so a group with mixed widths prints how
            // many it has, such as "2 widths", which cannot equal it.
            row("width", std::to_string(figures.width),
                g.widths.size() == 1 ? std::to_string(*g.widths.begin())
                                     : format("%zu widths", g.widths.size()));
            row("height", rangeText(figures.height.lo, figures.height.hi),
                g.layouts ? rangeText(g.heightLo, g.heightHi) : "-");
            row("colorNum", distributionText(colours), distributionText(g.colorNum));
            row("bulletNum", rangeText(figures.bulletNum.lo, figures.bulletNum.hi),
                g.layouts ? rangeText(g.shotsLo, g.shotsHi) : "-");
            row("occupied", rangeText(figures.occupied.lo, figures.occupied.hi),
                g.layouts ? rangeText(g.cellsLo, g.cellsHi) : "-");
            // Catches a swap that the counts cannot show, such as one stage too many and another
            // missing. The shipped list is sorted first, so the documented one must be in
            // ascending order.
            if (members != figures.members) {
                fault("group-figures", group + ": the layouts of the group are not the documented stages");
            }
        }
        ruleChecked("total-occupied");
        out += format("%-8s %-16s %-24d %-24d %s\n", "all", "occupied cells", kTotalOccupied, total,
                      total == kTotalOccupied ? "ok" : "DIFFERS");
        if (total != kTotalOccupied) {
            fault("total-occupied",
                  format("the stage layouts hold %d occupied cells, documented %d", total, kTotalOccupied));
        }
        // These run after the figures because the group lines of checkSpecialContent are appended
        // to the same table.
        checkSpecialContent(stages);
        checkIds(stages);
        checkArrangement(stages);
    }

    void checkSpecialContent(const std::vector<const Loaded*>& stages) {
        ruleChecked("special-content");
        std::string& out = groupTable_;
        Range small{1 << 20, 0}, middle{1 << 20, 0}, big{1 << 20, 0};
        std::map<int, int> bossCounts;
        for (const Loaded* loaded : stages) {
            const int ghosts = loaded->ids.count(kIdGhost) ? loaded->ids.at(kIdGhost) : 0;
            bool multi = false;
            for (const auto& [id, cells] : loaded->ids) {
                // Becomes true when an id lies in the run from kIdMouse to kIdBoss or is the
                // filler. The test depends on those ids being numbered without a break; a new
                // plain kind numbered inside the run would count as special.
                multi = multi || (id >= kIdMouse && id <= kIdBoss) || id == kIdFiller;
            }
            switch (loaded->group) {
                case Group::Classic:
                    if (multi) {
                        fault("special-content",
                              loaded->file + ": a classic layout holds animals, a ghost or bosses");
                    }
                    break;
                case Group::Release:
                    // Both halves are needed: the count refuses a second ghost, the position
                    // refuses a single ghost in the wrong place.
                    if (ghosts != 1 || loaded->layout.at(kGhostRow, kGhostCol) != kIdGhost) {
                        fault("special-content", loaded->file + ": the ghost does not stand alone at (9, 9)");
                    }
                    for (const auto& [id, cells] : loaded->ids) {
                        if (id != kIdGhost && ((id >= kIdMouse && id <= kIdBoss) || id == kIdFiller)) {
                            fault("special-content",
                                  loaded->file + format(": id %d in a release layout", id));
                        }
                    }
                    break;
                case Group::Save:
                    // Widens each range by this layout. A save layout without any mice pulls the
                    // lower bound to 0, so the documented ranges have to allow for absent sizes.
                    small = {std::min(small.lo, loaded->mice), std::max(small.hi, loaded->mice)};
                    middle = {std::min(middle.lo, loaded->frogs), std::max(middle.hi, loaded->frogs)};
                    big = {std::min(big.lo, loaded->owls), std::max(big.hi, loaded->owls)};
                    if (ghosts > 0 || loaded->bosses > 0) {
                        fault("special-content", loaded->file + ": a save layout holds a ghost or bosses");
                    }
                    break;
                case Group::Defeat:
                    ++bossCounts[loaded->bosses];
                    if (ghosts > 0 || loaded->mice + loaded->frogs + loaded->owls > 0) {
                        fault("special-content", loaded->file + ": a defeat layout holds a ghost or animals");
                    }
                    break;
            }
        }
        // Looser than the other comparisons: the shipped range may be narrower than the documented
        // one. Documented 0-6 accepts shipped 1-4 but not 1-7. A lower bound above the upper one
        // means no save layout was seen, and that fails.
        auto within = [&](const char* what, Range documented, Range shipped) {
            const bool any = shipped.lo <= shipped.hi;
            const bool ok = any && shipped.lo >= documented.lo && shipped.hi <= documented.hi;
            out += format(
                "%-8s %-16s %-24s %-24s %s\n", "save", what, rangeText(documented.lo, documented.hi).c_str(),
                any ? rangeText(shipped.lo, shipped.hi).c_str() : "-", ok ? "ok (within)" : "DIFFERS");
            if (!ok) {
                fault("special-content", format("save layouts hold %s animals %d-%d, documented %d-%d", what,
                                                shipped.lo, shipped.hi, documented.lo, documented.hi));
            }
        };
        within("small animals", kSmallPerLayout, small);
        within("middle animals", kMiddlePerLayout, middle);
        within("big animals", kBigPerLayout, big);
        // Unlike the animals, the bosses must match exactly: the same counts, each in the same
        // number of layouts.
        const std::map<int, int> documented(kBossCounts.begin(), kBossCounts.end());
        const bool ok = documented == bossCounts;
        out += format("%-8s %-16s %-24s %-24s %s\n", "defeat", "bosses", distributionText(documented).c_str(),
                      distributionText(bossCounts).c_str(), ok ? "ok" : "DIFFERS");
        if (!ok) {
            fault("special-content", "bosses per defeat layout " + distributionText(bossCounts) +
                                         ", documented " + distributionText(documented));
        }
    }

    void checkIds(const std::vector<const Loaded*>& stages) {
        ruleChecked("ids");
        std::string& out = idTable_;
        out += format("%-4s %-27s %-17s %-15s %-28s %-28s %s\n", "id", "kind", "layouts doc/ship",
                      "cells doc/ship", "groups documented", "groups shipped", "");
        // Three tallies per id over the stage layouts. An id adds one to layoutsOf for each layout
        // holding it, however many cells it fills, and its cells to cellsOf.
        std::map<int, std::set<Group>> groupsOf;
        std::map<int, int> layoutsOf;
        std::map<int, int> cellsOf;
        for (const Loaded* loaded : stages) {
            for (const auto& [id, cells] : loaded->ids) {
                groupsOf[id].insert(loaded->group);
                ++layoutsOf[id];
                cellsOf[id] += cells;
            }
        }
        auto groupsText = [](const std::array<bool, 4>& flags) {
            std::string text;
            for (std::size_t i = 0; i < 4; ++i) {
                if (flags[i]) {
                    if (!text.empty()) {
                        text += ',';
                    }
                    text += groupName(kGroups[i]);
                }
            }
            return text;
        };
        for (const auto& figures : documentedIds()) {
            std::array<bool, 4> shipped{};
            for (Group g : groupsOf[figures.id]) {
                // Turns a group into an index from 0, which needs the four groups to be numbered 1
                // to 4 in the order of kGroups; groupsText reads the flags back in that order.
                shipped[static_cast<std::size_t>(g) - 1] = true;
            }
            const bool ok = layoutsOf[figures.id] == figures.layouts &&
                            cellsOf[figures.id] == figures.cells && shipped == figures.groups;
            out += format(
                "%-4d %-27s %-17s %-15s %-28s %-28s %s\n", figures.id, std::string(figures.kind).c_str(),
                format("%d/%d", figures.layouts, layoutsOf[figures.id]).c_str(),
                format("%d/%d", figures.cells, cellsOf[figures.id]).c_str(),
                groupsText(figures.groups).c_str(), groupsText(shipped).c_str(), ok ? "ok" : "DIFFERS");
            if (!ok) {
                fault("ids",
                      format("id %d: %d layouts and %d cells in %s, documented %d and %d in %s", figures.id,
                             layoutsOf[figures.id], cellsOf[figures.id], groupsText(shipped).c_str(),
                             figures.layouts, figures.cells, groupsText(figures.groups).c_str()));
            }
            // The bubble table gives each id the kind the layouts rely on.
            const BubbleKind* kind = tables_.kind(figures.id);
            // A negative type or colour in the documented figures means that the column is not
            // compared for this id. A missing row is a fault in either case.
            if (kind == nullptr || (figures.type >= 0 && kind->type != figures.type) ||
                (figures.colour >= 0 && kind->colour != figures.colour)) {
                fault("ids", format("Bubble.json row %d is not a %s", figures.id,
                                    std::string(figures.kind).c_str()));
            }
        }
        // The reverse direction: ids that layouts use but the documented list lacks. The lookups
        // above may have added zero entries to the map, but only for ids taken from that list.
        for (const auto& [id, layouts] : layoutsOf) {
            if (documentedId(id) == nullptr) {
                fault("ids", format("id %d is used by %d stage layouts but is not one of the stage ids", id,
                                    layouts));
            }
        }
    }

    void checkArrangement(const std::vector<const Loaded*>& stages) {
        ruleChecked("heights");
        ruleChecked("release-bounds");
        ruleChecked("row-one");
        ruleChecked("trailing-rows");
        int rowOneFull = 0;
        int trailingLayouts = 0;
        Range releaseRows{1 << 20, 0}, releaseCols{1 << 20, 0};
        for (const Loaded* loaded : stages) {
            const StageLayout& layout = loaded->layout;
            const bool shortStage = loaded->stage == kShortStage;
            // Heights must be odd, except for one stage whose height is fixed to its own value and
            // tested for that alone.
            if (shortStage ? layout.height != kShortStageHeight : layout.height % 2 == 0) {
                fault("heights", loaded->file + format(": height %d", layout.height));
            }
            // The empty rows under the last bubble: height 13 with the last bubble in row 11 gives
            // 2. This is counted before the release branch below, so release layouts are included.
            const int trailing = layout.height - layout.lastOccupiedRow();
            if (trailing > 0) {
                ++trailingLayouts;
                if (trailing > kTrailingRows.hi) {
                    fault("trailing-rows", loaded->file + format(": %d empty rows at the bottom", trailing));
                }
            }
            if (loaded->group == Group::Release) {
                // A release layout of another size is left out of the row and column ranges, as
                // the fixed bounds refer to the full board.
                if (layout.width != kReleaseSize || layout.height != kReleaseSize) {
                    fault("release-bounds", loaded->file + ": not 17 × 17");
                    continue;
                }
                for (int row = 1; row <= layout.height; ++row) {
                    for (int col = 1; col <= layout.width; ++col) {
                        if (layout.at(row, col) == 0) {
                            continue;
                        }
                        // The ranges are collected beside the per-bubble test because they answer
                        // another question: no bubble may lie outside the bounds, and taken
                        // together the layouts must also reach them.
                        releaseRows = {std::min(releaseRows.lo, row), std::max(releaseRows.hi, row)};
                        releaseCols = {std::min(releaseCols.lo, col), std::max(releaseCols.hi, col)};
                        if (row < kReleaseRows.lo || row > kReleaseRows.hi || col < kReleaseCols.lo ||
                            col > kReleaseCols.hi) {
                            fault("release-bounds",
                                  loaded->file + format(": a bubble at (%d, %d)", row, col));
                        }
                    }
                }
                continue;
            }
            int rowOne = 0;
            // Reached by the groups other than release, which left the loop pass above. Full means
            // every cell the first row has, hence rowCells and not the stored width.
            for (int col = 1; col <= rowCells(1, layout.width); ++col) {
                rowOne += layout.at(1, col) != 0 ? 1 : 0;
            }
            rowOneFull += rowOne == rowCells(1, layout.width) ? 1 : 0;
            // One stage is documented as starting in row 2. It is held to exactly that, so a
            // bubble in its first row is a fault, just as an empty first row is for the others.
            if (loaded->stage == kRowOneEmptyStage) {
                if (layout.firstOccupiedRow() != 2) {
                    fault("row-one", loaded->file + format(": first occupied row %d, documented 2",
                                                           layout.firstOccupiedRow()));
                }
            } else if (rowOne == 0) {
                fault("row-one", loaded->file + ": row 1 holds no bubble");
            }
        }
        std::string& out = ruleTable_;
        auto line = [&](const char* what, const std::string& documented, const std::string& shipped,
                        const char* rule) {
            const bool ok = documented == shipped;
            out += format("%-34s %-14s %-14s %s\n", what, documented.c_str(), shipped.c_str(),
                          ok ? "ok" : "DIFFERS");
            if (!ok) {
                fault(rule, std::string(what) + ": documented " + documented + ", shipped " + shipped);
            }
        };
        out += format("%-34s %-14s %-14s\n", "arrangement", "documented", "shipped");
        line("width-11 layouts with row 1 full", std::to_string(kRowOneFull), std::to_string(rowOneFull),
             "row-one");
        line("layouts ending in empty rows", std::to_string(kTrailingLayouts),
             std::to_string(trailingLayouts), "trailing-rows");
        line("release rows used", rangeText(kReleaseRows.lo, kReleaseRows.hi),
             releaseRows.hi ? rangeText(releaseRows.lo, releaseRows.hi) : "-", "release-bounds");
        line("release columns used", rangeText(kReleaseCols.lo, kReleaseCols.hi),
             releaseCols.hi ? rangeText(releaseCols.lo, releaseCols.hi) : "-", "release-bounds");
    }

    // ------------------------------------------------------------------ endless and bonus

    void checkEndless() {
        ruleChecked("endless-content");
        std::string& out = endlessTable_;
        out += format("%-15s %-7s %-8s %-6s %-7s %-7s %s\n", "layout", "size", "colours", "cells", "bosses",
                      "animals", "specials");
        for (const auto& loaded : layouts_) {
            if (!loaded.endless && !loaded.bonus) {
                continue;
            }
            const StageLayout& layout = loaded.layout;
            // Counts cells whose kind has a type above 1, leaving out the run from kIdMouse to
            // kIdBoss and the fillers. The number is only printed; no rule depends on it.
            int specials = 0;
            for (const auto& [id, cells] : loaded.ids) {
                const BubbleKind* kind = tables_.kind(id);
                if (kind != nullptr && kind->type > 1 && !(id >= kIdMouse && id <= kIdBoss) &&
                    id != kIdFiller) {
                    specials += cells;
                }
                if (id > kIdFiller || id < kIdPlainRandom) {
                    fault("endless-content",
                          loaded.file + format(": id %d is not a board kind of the layouts", id));
                }
            }
            out +=
                format("%-15s %-7s %-8d %-6d %-7d %-7d %d\n", layout.name.c_str(),
                       format("%dx%d", layout.width, layout.height).c_str(), layout.colorNum,
                       layout.occupied(), loaded.bosses, loaded.mice + loaded.frogs + loaded.owls, specials);
            if (layout.width != 11) {
                fault("endless-content", loaded.file + ": width is not 11");
            }
            if (layout.firstOccupiedRow() != 1) {
                fault("endless-content", loaded.file + ": row 1 holds no bubble");
            }
            if (loaded.ids.count(kIdGhost)) {
                fault("endless-content", loaded.file + ": holds a ghost");
            }
            // Only endless layouts need a boss. A bonus layout without one passes, though it must
            // meet the same width, first row and ghost rules.
            if (loaded.endless && loaded.bosses < 1) {
                fault("endless-content", loaded.file + ": holds no boss, the goal of an endless stage");
            }
        }
    }

    // ------------------------------------------------------------------ play

    void checkPlay() {
        // A shard sees only some of the stages, so it cannot compare chapters; harder-along is
        // then not registered and does not show up as passed.
        const bool wholeSet = options_.shardCount <= 1;
        ruleChecked("playable");
        if (wholeSet) {
            ruleChecked("harder-along");
        }
        ruleChecked("stars");
        std::vector<const Loaded*> stages;
        std::vector<const Loaded*> unplayed;
        std::vector<const Loaded*> all;
        for (const auto& loaded : layouts_) {
            if (loaded.stage >= 1 && loaded.stage <= 75) {
                all.push_back(&loaded);
            }
        }
        const auto byStage = [](const Loaded* a, const Loaded* b) { return a->stage < b->stage; };
        // Every shard must build the same order, as the shares are cut by position in this list.
        std::sort(all.begin(), all.end(), byStage);
        for (std::size_t k = 0; k < all.size(); ++k) {
            const Loaded& loaded = *all[k];
            // Deals the stages out in turn: with 4 shards, index 1 takes positions 1, 5, 9 and so
            // on, which in a full set are stages 2, 6 and 10. Faulty layouts keep their position,
            // so the shares do not depend on which layouts are playable.
            if (!wholeSet && static_cast<int>(k % options_.shardCount) != options_.shardIndex) {
                continue;
            }
            (loaded.faulty ? unplayed : stages).push_back(&loaded);
        }
        // Every stage through the game's battle, one worker process per stage at a time, or the
        // results a sharded run wrote.
        std::vector<std::optional<std::string>> texts(stages.size());
        if (!options_.playFrom.empty()) {
            for (std::size_t i = 0; i < stages.size(); ++i) {
                std::ifstream in(
                    std::filesystem::path(options_.playFrom) / (stages[i]->layout.name + ".play"),
                    std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                // A file that could not be opened has its fail bit set, so the entry stays empty
                // and the stage is reported as having no result to read.
                if (in) {
                    texts[i] = text.str();
                }
            }
        } else if (battle::prepareProcess()) {
            // The result comes back as text, the same form that is written to and read from the
            // .play files, so the code after this need not know where it came from.
            texts = runInWorkers(stages.size(), options_.threads, [&](std::size_t i) {
                return battle::playOutMany(stages[i]->layout, battleSetup(*stages[i]),
                                           hashName(stages[i]->layout.name, kValidationSeed),
                                           options_.playRuns, kShotCap)
                    .toText();
            });
        } else {
            // The entries stay empty here, so each stage gets its own playable fault in addition
            // to this one.
            fault("playable", "the game's tables do not load: no stage played");
        }
        // Written before the results are judged, so the files exist for stages that fail too. A
        // stage without a result leaves no file, which a later reading run then reports.
        if (!options_.playOut.empty()) {
            std::error_code error;  // shards create it side by side
            std::filesystem::create_directories(options_.playOut, error);
            for (std::size_t i = 0; i < stages.size(); ++i) {
                if (texts[i]) {
                    std::ofstream(
                        std::filesystem::path(options_.playOut) / (stages[i]->layout.name + ".play"),
                        std::ios::binary | std::ios::trunc)
                        << *texts[i];
                }
            }
        }
        std::string& out = playTable_;
        out += format("%-9s %-7s %-7s %-5s %-6s %-7s %-5s %-7s %-5s %s\n", "stage", "group", "chapter",
                      "shots", "median", "wins", "tight", "score", "stars", "");
        std::map<int, std::pair<double, int>> chapters;
        for (std::size_t i = 0; i < stages.size(); ++i) {
            const Loaded& loaded = *stages[i];
            if (!texts[i]) {
                const char* why = options_.playFrom.empty() ? "the battle player's worker failed"
                                                            : "no play-out result to read";
                out += format("%-9s %-7s %s\n", loaded.layout.name.c_str(),
                              std::string(groupName(loaded.group)).c_str(), why);
                fault("playable", loaded.file + ": " + why);
                continue;
            }
            const PlayStats stats = PlayStats::fromText(*texts[i]);
            const int shots = loaded.layout.bulletNum;
            const int median = stats.budgetForShare(0.5, kShotCap);
            const int wins = stats.wonWithin(shots);
            // The share of its shots that a stage demands: a median need of 18 with 24 shots given
            // is 0.75. Above 1 the median run needs more than the stage gives.
            const double tight = static_cast<double>(median) / std::max(1, shots);
            const StageRow* row = tables_.stage(loaded.stage);
            const int chapter = row ? row->chapter : 0;
            // Only stages with a result are added, so an entry always covers at least one stage
            // and a failed worker does not pull the mean down.
            chapters[chapter].first += tight;
            ++chapters[chapter].second;
            // At least half of the runs must win: 5 of 10 is enough, of 9 it takes 5. The number
            // of runs is taken from the options, not from the result, so stored results have to be
            // judged with the playRuns they were made with.
            const bool ok = 2 * wins >= options_.playRuns;
            // The median win must earn a star: a stage won without one tells the player stars are out
            // of reach.
            const int score = stats.medianScoreWithin(shots);
            const int stars = row ? row->stars(score) : 0;
            // Without a win there is no median win to score, so the star rule stays silent and the
            // playable rule speaks for the stage.
            const bool starred = wins == 0 || stars > 0;
            const std::string scoreText = wins > 0 ? std::to_string(score) : "-";
            const std::string starsText = wins > 0 ? std::to_string(stars) : "-";
            out += format("%-9s %-7s %-7d %-5d %-6d %-7s %-5.2f %-7s %-5s %s\n", loaded.layout.name.c_str(),
                          std::string(groupName(loaded.group)).c_str(), chapter, shots, median,
                          format("%d/%d", wins, options_.playRuns).c_str(), tight, scoreText.c_str(),
                          starsText.c_str(),
                          !ok       ? "TOO HARD"
                          : starred ? ""
                                    : "NO STAR");
            if (!ok) {
                fault("playable", loaded.file + format(": the model player wins %d of %d runs with %d shots",
                                                       wins, options_.playRuns, shots));
            }
            if (!starred) {
                fault("stars", loaded.file + format(": the model player's median win scores %d, below the "
                                                    "first star's %d",
                                                    score, row ? row->score1 : 0));
            }
        }
        for (const Loaded* loaded : unplayed) {
            out += loaded->file + ": not played, its layout has faults (above)\n";
        }
        if (!wholeSet) {
            out += format("\nshard %d/%d: the chapters are compared by a run over the whole set\n",
                          options_.shardIndex, options_.shardCount);
            return;
        }
        out += "\nchapter  stages  mean tightness (median shots needed / shots given)\n";
        double previous = 0;
        bool first = true;
        for (const auto& [chapter, sum] : chapters) {
            const double mean = sum.first / std::max(1, sum.second);
            out += format("%-8d %-7d %.3f\n", chapter, sum.second, mean);
            // A chapter may be up to 0.02 easier than the one before it. After 0.83, a mean of
            // 0.82 passes and 0.80 does not, since 0.80 + 0.02 is still below 0.83.
            if (!first && mean + 0.02 < previous) {
                fault("harder-along", format("chapter %d is easier than chapter %d (%.3f after %.3f)",
                                             chapter, chapter - 1, mean, previous));
            }
            previous = mean;
            first = false;
        }
        // Needed beside the step test, which small drops can pass one after another: 0.80, 0.79,
        // 0.78 breaks no step, yet ends below its start. Equal means fail as well.
        if (chapters.size() >= 2 && chapters.rbegin()->second.first / chapters.rbegin()->second.second <=
                                        chapters.begin()->second.first / chapters.begin()->second.second) {
            fault("harder-along", "the last chapter is not harder than the first");
        }
    }

    // ------------------------------------------------------------------ battle report

    // The battle player on every stage without faults of its own: per stage the runs won with the
    // stage's shots, the median shots needed (a lost run counts as the cap), the shots given and the
    // median score of the wins with the stars it earns; per
    // group the same summed, with its own number of runs. It reports only; the play check decides.
    void reportBattle() {
        std::string& out = battleTable_;
        std::vector<const Loaded*> stages;
        for (const auto& loaded : layouts_) {
            // Leaves faulty layouts out without a line for them. The shard options are not
            // consulted, so the report covers the whole set.
            if (loaded.stage >= 1 && loaded.stage <= 75 && !loaded.faulty) {
                stages.push_back(&loaded);
            }
        }
        std::sort(stages.begin(), stages.end(),
                  [](const Loaded* a, const Loaded* b) { return a->stage < b->stage; });
        // When the tables do not load, the report says so in place of the table and no fault is
        // raised, as nothing in this part affects the verdict.
        if (!battle::prepareProcess()) {
            out += "the game's tables do not load: no battle played\n";
            return;
        }
        // At least one run is played even if the option is 0 or negative.
        const int runs = std::max(1, options_.battleRuns);
        const auto texts = runInWorkers(stages.size(), options_.threads, [&](std::size_t i) {
            const Loaded& loaded = *stages[i];
            return battle::playOutMany(loaded.layout, battleSetup(loaded),
                                       hashName(loaded.layout.name, kValidationSeed), runs, kShotCap)
                .toText();
        });
        // Totals of one group. Value-initialised when the map first meets the group, so only
        // groups with a played stage get a line.
        struct Sum {
            int stages = 0;
            int runs = 0;
            int won = 0;
            int wonAtAll = 0;
            int stagesHalfWon = 0;
            double tightness = 0;
        };
        std::map<Group, Sum> groups;
        out += format("%-9s %-7s %-7s %-9s %-6s %-5s %-7s %-5s %s\n", "stage", "group", "won", "won(cap)",
                      "median", "shots", "score", "stars", "");
        for (std::size_t i = 0; i < stages.size(); ++i) {
            const Loaded& loaded = *stages[i];
            const std::string name = loaded.layout.name;
            if (!texts[i]) {
                out += format("%-9s %-7s the battle player's worker failed\n", name.c_str(),
                              std::string(groupName(loaded.group)).c_str());
                continue;
            }
            const battle::PlayStats stats = battle::PlayStats::fromText(*texts[i]);
            const int shots = loaded.layout.bulletNum;
            // The same runs are counted against two budgets: the shots the stage gives, and the
            // cap. A run won with 30 shots on a stage giving 24 counts only towards the second.
            const int won = stats.wonWithin(shots);
            const int wonAtAll = stats.wonWithin(kShotCap);
            const int median = stats.budgetForShare(0.5, kShotCap);
            // Taken from the result itself, so the shares printed below rest on the runs it really
            // holds.
            const int played = static_cast<int>(stats.runs.size());
            Sum& sum = groups[loaded.group];
            ++sum.stages;
            sum.runs += played;
            sum.won += won;
            sum.wonAtAll += wonAtAll;
            sum.stagesHalfWon += 2 * won >= played ? 1 : 0;
            sum.tightness += static_cast<double>(median) / std::max(1, shots);
            const int medianScore = stats.medianScoreWithin(shots);
            const StageRow* row = tables_.stage(loaded.stage);
            const std::string score = won > 0 ? std::to_string(medianScore) : "-";
            const std::string stars = won > 0 && row ? std::to_string(row->stars(medianScore)) : "-";
            out += format("%-9s %-7s %-7s %-9s %-6d %-5d %-7s %-5s %s\n", name.c_str(),
                          std::string(groupName(loaded.group)).c_str(), format("%d/%d", won, played).c_str(),
                          format("%d/%d", wonAtAll, played).c_str(), median, shots, score.c_str(),
                          stars.c_str(), 2 * won >= played ? "" : "too hard for it");
        }
        out += format("\n%-7s %-7s %-9s %-9s %-11s %s\n", "group", "stages", "won", "won(cap)", "half won",
                      "mean tightness");
        for (const auto& [group, sum] : groups) {
            out += format("%-7s %-7d %-9s %-9s %-11s %.3f\n", std::string(groupName(group)).c_str(),
                          sum.stages, format("%d/%d", sum.won, sum.runs).c_str(),
                          format("%d/%d", sum.wonAtAll, sum.runs).c_str(),
                          format("%d/%d", sum.stagesHalfWon, sum.stages).c_str(),
                          sum.tightness / std::max(1, sum.stages));
        }
    }

    // ------------------------------------------------------------------ report

    void writeReport() {
        // Joins the tables that the checks filled. It must run after them, as both the counts per
        // rule and the closing line are taken from the fault list as it stands.
        std::string& r = result_.report;
        r += "== Stage groups: documented figures beside the shipped set ==\n" + groupTable_;
        r += "\n== Bubble ids of the stage layouts ==\n" + idTable_;
        r += "\n== Rules of arrangement ==\n" + ruleTable_;
        if (!endlessTable_.empty()) {
            r += "\n== Endless and bonus layouts ==\n" + endlessTable_;
        }
        // Stays empty when play was not asked for, and the heading is then left out with it.
        if (!playTable_.empty()) {
            r += "\n== Play-out: the battle player with each stage's shots ==\n" + playTable_;
        }
        if (!battleTable_.empty()) {
            r += "\n== Battle report: the battle player with each stage's shots (not checked) ==\n" +
                 battleTable_;
        }
        r += "\n== Rules checked ==\n";
        // The set gives the rules in alphabetical order, not in the order they were checked. A
        // rule with no fault under its tag is shown as ok.
        for (const auto& rule : checked_) {
            int count = 0;
            for (const auto& f : result_.faults) {
                count += f.rule == rule ? 1 : 0;
            }
            r += format("%-16s %s\n", rule.c_str(), count == 0 ? "ok" : format("%d faults", count).c_str());
        }
        if (!result_.faults.empty()) {
            r += "\n== Faults ==\n";
            for (const auto& f : result_.faults) {
                r += "[" + f.rule + "] " + f.text + "\n";
            }
        }
        r += result_.faults.empty() ? "\nstage set valid\n" : format("\n%zu faults\n", result_.faults.size());
    }

    // Held by reference, so the tables must outlive the checker; the options are copied.
    const Tables& tables_;
    ValidateOptions options_;
    ValidationResult result_;
    std::vector<Loaded> layouts_;
    std::set<std::string> checked_;
    // Each check appends to its own text, so the order of the sections in the report is set by
    // writeReport and not by the order of the checks.
    std::string groupTable_;
    std::string idTable_;
    std::string ruleTable_;
    std::string endlessTable_;
    std::string playTable_;
    std::string battleTable_;
};

}  // namespace

bool ValidationResult::hasFault(const std::string& rule) const {
    // False for a rule that found nothing and equally for one that was not checked or is
    // misspelled; only the report tells these apart.
    return std::any_of(faults.begin(), faults.end(), [&](const Fault& f) { return f.rule == rule; });
}

ValidationResult validateSet(const std::map<std::string, std::string>& files, const Tables& tables,
                             const ValidateOptions& options) {
    // The checker lives for this call alone, so no faults or tables carry over from one validation
    // to the next.
    Checker checker(tables, options);
    return checker.run(files);
}

std::map<std::string, std::string> readLayoutFolder(const std::string& dir,
                                                    std::vector<std::string>& problems) {
    std::map<std::string, std::string> files;
    std::error_code error;
    // Looks at the folder itself and not into subfolders. With the error code overload, a folder
    // that cannot be opened gives an empty loop, and the reason is added to problems below.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Keyed by the bare file name, the form that checkNames expects. Files of any name are
        // taken in, so a stray one is not skipped but reported as not a layout the game names.
        files[entry.path().filename().string()] = text.str();
    }
    if (error) {
        problems.push_back(dir + ": " + error.message());
    }
    return files;
}

}  // namespace stagegen
