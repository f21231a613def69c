/*
 * Loads one stage layout into a MapData and prints the board as text, so that a layout can be
 * checked without playing it. The name becomes a module path, the path finds its random fill band
 * in the stage table, and the loaded board is then walked row by row. The fixed seed gives the
 * same random cells on each run with the same data. A layout that does not load prints the reason
 * and returns 1.
 */
#include "world/system/game/bubble/BoardDump.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <optional>

#include "platform/base/Random.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/StageLayout.h"

namespace {

constexpr std::uint64_t kDumpSeed = 1;
constexpr std::string_view kResPrefix = "res.iphone5.";

struct Band {
    double minthr = MapData::kDefaultMinthr;
    double maxthr = MapData::kDefaultMaxthr;
    std::optional<int> stage;
};

// The band of the first stage row whose map names the layout.
Band bandOf(const std::string& modulePath) {
    Band band;
    // Without a stage table, or for a path outside this prefix, the default band stays and no
    // stage is named.
    if (g_mdata_c_stage == nullptr || !modulePath.starts_with(kResPrefix)) {
        return band;
    }
    // Stage rows name their map without the prefix: "res.iphone5.a.b" is looked up as "a.b".
    const std::string map = modulePath.substr(kResPrefix.size());
    auto next = g_mdata_c_stage->iterator();
    while (const auto row = next()) {
        if (row->getMap() == map) {
            band.minthr = row->getMinthr();
            band.maxthr = row->getMaxthr();
            band.stage = row->getId();
            break;
        }
    }
    return band;
}

std::string picName(int id) {
    const auto row = g_mdata_Bubble->getById(id);
    if (!row) {
        return "?";
    }
    // "a/b/c.png" gives "c.png"; a path without a slash is returned whole.
    const std::string path = row->getPicpath();
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int dumpBoard(const std::string& layoutName, std::ostream& out) {
    // Built only when the bubble table is not there yet, and kept until the function returns
    // because the lookups down to the last line read the tables.
    std::unique_ptr<mdataManager> tables;
    if (g_mdata_Bubble == nullptr) {
        tables = std::make_unique<mdataManager>();
    }
    // A name that starts with "res." counts as a full module path.
    const std::string modulePath =
        layoutName.starts_with("res.") ? layoutName : std::string(kStageLayoutModulePrefix) + layoutName;
    const Band band = bandOf(modulePath);

    platform::Random random(kDumpSeed);
    MapData board;
    // Must come before loadMapInfo, which fills the random cells.
    board.setRandom(random);
    if (!board.loadMapInfo(modulePath, band.minthr, band.maxthr)) {
        out << "board dump refused: " << board.loadError() << "\n";
        return 1;
    }
    // Read a second time for the layout's own figures; when that fails their lines are left out
    // and the board still prints.
    const std::optional<StageLayout> layout = readStageLayout(modulePath);

    out << "layout " << modulePath;
    if (layout) {
        out << " (" << layout->file << ")";
    }
    out << "\n";
    if (layout) {
        out << fmt::format("width {}, height {}, colorNum {}, bulletNum {}\n", layout->width, layout->height,
                           layout->colorNum, layout->bulletNum);
    }
    out << fmt::format(
        "random fill band {} to {} ({}), seed {}\n", band.minthr, band.maxthr,
        band.stage ? fmt::format("stage {}", *band.stage) : std::string("no stage row names it"), kDumpSeed);
    out << "_color_table:";
    for (const int colour : board._color_table) {
        out << " " << colour;
    }
    out << "\n";
    out << fmt::format("_total_row {}, _total_col {}, _currentRow {}, _display_row {}\n", board._total_row,
                       board._total_col, board._currentRow, board._display_row);
    out << "cells as kind:colour (colours 1 red, 2 yellow, 3 blue, 4 green, 5 purple, 99 random; . empty)\n";

    std::map<int, int> idCounts;
    int occupied = 0;
    for (int row = 1; row <= board._total_row; ++row) {
        std::string line = fmt::format("row {:2} |", row);
        // Shorter rows are shifted by three characters, half of a six-character cell, so that
        // cells line up with their neighbours as on the hexagonal board.
        if (board.getColumnNumAt(row) < board._total_col) {
            line += "   ";
        }
        for (int col = 1; col <= board.getColumnNumAt(row); ++col) {
            const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
            if (!bubble) {
                line += fmt::format("{:>6}", ".");
                continue;
            }
            ++occupied;
            // A new id starts at 0, and the map's order prints the ids ascending.
            ++idCounts[bubble->_id];
            line += fmt::format("{:>6}", fmt::format("{}:{}", bubble->_type, bubble->_color));
        }
        out << line << "\n";
    }
    out << fmt::format("{} occupied cells; ids on the board:\n", occupied);
    for (const auto& [id, count] : idCounts) {
        // An id without a table row is still listed, with kind and colour 0 and "?" as its
        // picture.
        const auto row = g_mdata_Bubble->getById(id);
        const int type = row ? row->getType() : 0;
        const auto kind = BubbleFactory::TypeTable.find(type);
        out << fmt::format("  {} kind {} {} colour {} ({}) x {}\n", id, type,
                           kind != BubbleFactory::TypeTable.end() ? kind->second.className : "?",
                           row ? row->getColor() : 0, picName(id), count);
    }
    if (board._property) {
        out << "properties:";
        for (const MapProperty& p : *board._property) {
            // Properties count rows and columns from 0 and the cells above from 1, so a property
            // at (0, 4) prints as (1,5).
            out << fmt::format(" {}@({},{})", p.id, p.row + 1, p.col + 1);
        }
        out << "\n";
    }
    return 0;
}
