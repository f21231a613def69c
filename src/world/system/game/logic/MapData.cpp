/*
 * Loads a stage in two phases and then serves its cells. The first phase empties the board, reads
 * and decodes the layout, settles the kind and colour of each cell and only then gives the board
 * its size. The second makes the bubbles row by row and ends with the ice and vines, either in one
 * go or in steps through a reader. Both ways share the same row and finish code. Cells lie in one
 * row-major vector whose stride is the column count, and writes go through setDataAt so that the
 * cell handlers run first.
 */
#include "world/system/game/logic/MapData.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/GameNumbers.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/MapLoader.h"
#include "world/system/game/logic/RandomMapLogic.h"
#include "world/system/game/logic/StageLayout.h"

namespace {

// A bubble-table colour that asks for a random one; cellKind leaves it unchanged for Morgana
// bubbles.
constexpr int kRandomColor = 99;

// The layout's property text as JSON: "$" stands for "," and "'" for the double quote.
std::optional<std::vector<MapProperty>> parseProperty(const std::string& text, std::string& why) {
    std::string json = text;
    std::replace(json.begin(), json.end(), '$', ',');
    std::replace(json.begin(), json.end(), '\'', '"');
    std::string parseError;
    const std::optional<platform::Value> list = platform::Value::parseJson(json, &parseError);
    if (!list || !list->isList()) {
        why = fmt::format("its property text is not a JSON list{}{}", parseError.empty() ? "" : ": ",
                          parseError);
        return std::nullopt;
    }
    std::vector<MapProperty> out;
    for (std::size_t k = 0; k < list->size(); ++k) {
        const platform::Value& entry = list->at(k);
        const platform::Value& id = entry.get("id");
        const platform::Value& row = entry.get("row");
        const platform::Value& col = entry.get("col");
        // One bad record refuses the whole list, so no layout is loaded with part of its
        // properties. The message counts records from 1.
        if (!entry.isRecord() || !id.isInteger() || !row.isInteger() || !col.isInteger()) {
            why = fmt::format("its property record {} lacks a whole id, row or col", k + 1);
            return std::nullopt;
        }
        out.push_back(
            {static_cast<int>(id.asInt()), static_cast<int>(row.asInt()), static_cast<int>(col.asInt())});
    }
    return out;
}

std::string padded(std::string text) {
    // Base64 text comes in groups of four characters: a text of 10 gets two "=" and one of 12
    // stays as it is.
    while (text.size() % 4 != 0) {
        text.push_back('=');
    }
    return text;
}

// A stage file read and its cell text decoded: one byte a cell, width x height of them.
struct DecodedLayout {
    StageLayout layout;
    std::vector<std::uint8_t> bytes;
};

std::optional<DecodedLayout> readCells(const std::string& file_path, std::string& why) {
    std::optional<StageLayout> layout;
    std::optional<std::vector<std::uint8_t>> bytes;
    // A cell text that is not Base64 is read again from the file, up to kDecodeAttempts times.
    for (int attempt = 1; attempt <= MapData::kDecodeAttempts && !bytes; ++attempt) {
        // The layout is replaced together with the bytes, so the size and the cells returned come
        // from the same read. A file that cannot be read as a layout ends the load at once; only
        // undecodable cell text leads to another try.
        layout = readStageLayout(file_path, &why);
        if (!layout) {
            return std::nullopt;
        }
        const std::string text = padded(layout->data);
        bytes = MapLoader::decode(text);
        if (!bytes) {
            platform::logf(platform::LogLevel::Error, "Error load map: {}, data={}", file_path, text);
        }
    }
    if (!bytes) {
        why = fmt::format("stage layout \"{}\" refused: its cell text is not Base64 ({} reads)", file_path,
                          MapData::kDecodeAttempts);
        return std::nullopt;
    }
    const std::size_t expected =
        static_cast<std::size_t>(layout->width) * static_cast<std::size_t>(layout->height);
    // placeCells indexes the bytes by row and column without a bounds check, so it relies on this
    // exact size. A layout 11 wide and 20 high must decode to 220 bytes.
    if (bytes->size() != expected) {
        why = fmt::format("stage layout \"{}\" refused: its cells decode to {} bytes, not {} × {} = {}",
                          file_path, bytes->size(), layout->width, layout->height, expected);
        return std::nullopt;
    }
    return DecodedLayout{std::move(*layout), std::move(*bytes)};
}

// Where a cell is: its board row and column, and its row within the layout.
struct CellPlace {
    int row = 0;
    int col = 0;
    // Differs from the board row by the start offset: with an offset of 3, board row 4 is layout
    // row 1. The random colours are indexed by this one.
    int layoutRow = 0;
};

// The kind and colour of a cell holding `byte`: a random colour is drawn from the filled map at the cell's
// row within the layout, a set colour is taken through the stage's colour table; nullopt, with `why`, for a
// byte the bubble table lacks or a kind it has not in that colour.
std::optional<std::pair<int, int>> cellKind(const std::string& file_path, CellPlace place, int byte,
                                            int colorNum, const RandomMapLogic::FillResult& colours,
                                            std::string& why) {
    const std::optional<mdata::Bubble> kind = g_mdata_Bubble->getById(byte);
    if (!kind) {
        why = fmt::format("stage layout \"{}\" refused: cell ({}, {}) holds {}, which is no bubble-table id",
                          file_path, place.row, place.col, byte);
        return std::nullopt;
    }
    const int type = kind->getType();
    int color = kind->getColor();
    // Three cases: a random colour comes from the filled map, another non-zero colour is wrapped
    // into the stage's table (colour 7 with 5 colours takes index 2), and 0 or a Morgana's random
    // mark passes unchanged.
    if (color == kRandomColor && type != BubbleType::Morgana) {
        color = colours.colorMap.at(place.layoutRow, place.col);
    } else if (color != 0 && color != kRandomColor) {
        color = colours.colorTable[static_cast<std::size_t>(color % colorNum)];
    }
    // Checked after the colour is settled, because the drawn or mapped colour may be one that this
    // kind does not have.
    if (!g_mdata_Bubble->getByTypeAndColor(type, color)) {
        why = fmt::format(
            "stage layout \"{}\" refused: cell ({}, {}) needs kind {} in colour {}, which the "
            "bubble table lacks",
            file_path, place.row, place.col, type, color);
        return std::nullopt;
    }
    return std::pair{type, color};
}

}  // namespace

// Everything a load knows before the first cell is read: the record, the kind and colour each cell's
// bubble will have, and the parsed properties. Checked whole, so a refused layout creates no bubble.
struct MapData::PreparedLayout {
    std::string filePath;
    int rows = 0;  // rows the reader goes through: height + startIndex
    int startIndex = 0;
    int width = 0;
    // Kind and colour of each cell of rows 1 to `rows`, row-major; type 0 for an empty cell.
    std::vector<std::pair<int, int>> cells;
    std::vector<MapProperty> property;

    // Fills `cells` from the decoded layout, its random colours drawn from `colours`: false, with `why`, at
    // the first cell the bubble table cannot make. A byte in a row's unused last slot is left off.
    bool placeCells(const DecodedLayout& decoded, const RandomMapLogic::FillResult& colours,
                    std::string& why);
};

// Draws use the shared generator until setRandom names another. The empty deleter is needed
// because self_ points at the object that owns it.
MapData::MapData() : random_(&platform::Random::shared()), self_(this, [](MapData*) {}) {
    initMapData();
}

MapData::~MapData() = default;

void MapData::initMapData() {
    _total_row = 0;
    _total_col = 0;
    _color_count = 0;
    _color_table.clear();
    _bullet_count = 0;
    _property.reset();
    _viewData = ViewData{};
    _map.clear();
    _display_row = kDisplayRow;
    _helper.reset();
}

void MapData::resetFields(bool keepViewData) {
    // Readers compare this number with the one they started with, so raising it stops those still
    // under way.
    ++generation_;
    _helper.reset();
    ViewData kept;
    if (keepViewData) {
        // initMapData replaces the registry with an empty one, so the entries to keep are moved
        // aside first and put back afterwards.
        kept = std::move(_viewData);
    }
    initMapData();
    if (keepViewData) {
        _viewData = std::move(kept);
    }
    _listener.clear();
    // Runs last, when the fields are already reset and the handlers dropped, so the hook meets an
    // empty board.
    if (hooks_.exitSceneClear) {
        hooks_.exitSceneClear();
    }
}

void MapData::clear() {
    resetFields(false);
}

void MapData::clearWithoutViewData() {
    resetFields(true);
}

// Always returns false. The reason is logged before it is moved into loadError_, as the moved-from
// string no longer holds it.
bool MapData::refuse(std::string reason) {
    platform::logLine(platform::LogLevel::Error, reason);
    loadError_ = std::move(reason);
    return false;
}

std::shared_ptr<MapData::PreparedLayout> MapData::prepare(const std::string& file_path,
                                                          std::optional<double> minthr,
                                                          std::optional<double> maxthr,
                                                          std::optional<int> startIndex) {
    // Comes before every check, so a refusal at any later point leaves an empty board and not the
    // earlier stage. It also stops readers of the earlier load.
    clearWithoutViewData();
    loadError_.clear();
    const int offset = startIndex.value_or(0);
    if (offset < 0) {
        refuse(
            fmt::format("stage layout \"{}\" refused: first row offset {} is negative", file_path, offset));
        return nullptr;
    }
    std::string why;
    const std::optional<DecodedLayout> decoded = readCells(file_path, why);
    if (!decoded) {
        refuse(why);
        return nullptr;
    }
    const StageLayout& layout = decoded->layout;
    auto prepared = std::make_shared<PreparedLayout>();
    prepared->filePath = file_path;
    prepared->startIndex = offset;
    prepared->rows = layout.height + offset;
    prepared->width = layout.width;
    if (layout.property) {
        std::optional<std::vector<MapProperty>> property = parseProperty(*layout.property, why);
        if (!property) {
            refuse(fmt::format("stage layout \"{}\" refused: {}", file_path, why));
            return nullptr;
        }
        prepared->property = std::move(*property);
    }
    // cellKind looks bytes up through this pointer without testing it, so a missing table has to
    // be caught here.
    if (g_mdata_Bubble == nullptr) {
        refuse(fmt::format("stage layout \"{}\" refused: the bubble table is not loaded", file_path));
        return nullptr;
    }
    RandomMapLogic fill(*random_);
    // The fill covers the layout's own rows, without the offset rows above them. It is made once
    // for the whole board, before any cell is looked at.
    const RandomMapLogic::FillResult colours =
        fill.fillMap(layout.height, layout.width, minthr.value_or(kDefaultMinthr),
                     maxthr.value_or(kDefaultMaxthr), layout.colorNum);
    if (!prepared->placeCells(*decoded, colours, why)) {
        refuse(why);
        return nullptr;
    }
    // Follows the last possible refusal: from here on the board has its size and facts, but no
    // bubbles yet.
    adopt(*prepared, layout, colours.colorTable);
    return prepared;
}

bool MapData::PreparedLayout::placeCells(const DecodedLayout& decoded,
                                         const RandomMapLogic::FillResult& colours, std::string& why) {
    const int offset = startIndex;
    // Every cell starts as empty, which is also what the offset rows above the layout remain,
    // since the loop starts below them.
    cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width), {0, 0});
    for (int row = offset + 1; row <= rows; ++row) {
        for (int col = 1; col <= width; ++col) {
            // The bytes are indexed by layout row, `cells` by board row. With an offset of 2 and a
            // width of 11, row 4, column 3 reads byte 13 and fills cell 35.
            const std::size_t at =
                static_cast<std::size_t>(row - offset - 1) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(col - 1);
            const int byte = decoded.bytes[at];
            if (byte == 0) {
                continue;
            }
            // Even board rows hold one cell fewer, so at width 11 their column 11 is not a cell.
            // The test uses the board row, so an odd offset changes which layout rows are the
            // short ones. A stray byte there is only warned about and does not refuse the layout.
            if (col > width + HexagonMapHelper::lineFlagOf(row, kRootLineFlag) - 1) {
                platform::logf(
                    platform::LogLevel::Warning,
                    "stage layout \"{}\": byte {} in the unused last slot of row {} is left off the board",
                    filePath, byte, row);
                continue;
            }
            const std::optional<std::pair<int, int>> cell =
                cellKind(filePath, {row, col, row - offset}, byte, decoded.layout.colorNum, colours, why);
            if (!cell) {
                return false;
            }
            cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(col - 1)] = *cell;
        }
    }
    return true;
}

void MapData::adopt(const PreparedLayout& prepared, const StageLayout& layout,
                    const std::vector<int>& colorTable) {
    _total_row = prepared.rows;
    _total_col = layout.width;
    _color_count = layout.colorNum;
    _bullet_count = layout.bulletNum;
    _color_table = colorTable;
    // A layout without property text leaves _property unset, which differs from an empty list. The
    // list is copied because finish still needs the prepared one.
    if (layout.property) {
        _property = prepared.property;
    }
    _map.assign(static_cast<std::size_t>(_total_row) * static_cast<std::size_t>(_total_col), nullptr);
    _helper = HexagonMapHelper::create(kRootLineFlag, _total_row, _total_col);
    // Puts the window at the bottom of the board: 20 rows with 9 on display give 11. A board
    // shorter than the window gives a negative number.
    _currentRow = _total_row - _display_row;
}

void MapData::readRow(const PreparedLayout& layout, int row) {
    for (int col = 1; col <= layout.width; ++col) {
        const auto [type, color] =
            layout.cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(layout.width) +
                         static_cast<std::size_t>(col - 1)];
        if (type == 0) {
            continue;
        }
        // The factory hook has priority; without it a base bubble is made.
        platform::RefPtr<Bubble> bubble = hooks_.createByTypeAndColor
                                              ? hooks_.createByTypeAndColor(type, color)
                                              : Bubble::create(type, color);
        // Unlike a fault found during preparation, this costs only the one cell: it stays empty
        // and the load goes on.
        if (!bubble) {
            platform::logf(platform::LogLevel::Error,
                           "stage layout \"{}\": no bubble made for kind {} colour {}", layout.filePath, type,
                           color);
            continue;
        }
        registerView(bubble);
        // The bubble gets its place before it is stored, so a handler run by setDataAt sees the
        // new bubble with its row and column set.
        bubble->_row = row;
        bubble->_col = col;
        setDataAt(row, col, bubble);
    }
}

// Splits the properties by mark, core and branch vines together in their layout order, and drops
// other ids. It must run after the last row, when the bubbles that the marks refer to are on the
// board. Ice is set up before vines.
void MapData::finish(const PreparedLayout& layout) {
    std::vector<MapProperty> ice;
    std::vector<MapProperty> vines;
    for (const MapProperty& p : layout.property) {
        if (p.id == CellMark::Ice) {
            ice.push_back(p);
        } else if (p.id == CellMark::VineCore || p.id == CellMark::VineBranch) {
            vines.push_back(p);
        }
    }
    if (hooks_.initAllIce) {
        hooks_.initAllIce(*this, ice);
    }
    if (hooks_.initAllVine) {
        hooks_.initAllVine(*this, vines);
    }
}

bool MapData::loadMapInfo(const std::string& file_path, std::optional<double> minthr,
                          std::optional<double> maxthr, std::optional<int> startIndex) {
    const std::shared_ptr<PreparedLayout> layout = prepare(file_path, minthr, maxthr, startIndex);
    if (!layout) {
        return false;
    }
    // Starts at row 1, so the offset rows are passed through too; their cells have type 0 and make
    // nothing.
    for (int row = 1; row <= layout->rows; ++row) {
        readRow(*layout, row);
    }
    finish(*layout);
    return true;
}

std::unique_ptr<MapData::MapInfoReader> MapData::loadMapInfoCoroutine(const std::string& file_path,
                                                                      std::optional<double> minthr,
                                                                      std::optional<double> maxthr,
                                                                      std::optional<int> startIndex,
                                                                      int rowInterval) {
    std::shared_ptr<PreparedLayout> layout = prepare(file_path, minthr, maxthr, startIndex);
    if (!layout) {
        return nullptr;
    }
    // The interval is raised to at least 1 because resume divides by it. The reader's constructor
    // is private, so std::make_unique could not call it.
    return std::unique_ptr<MapInfoReader>(
        new MapInfoReader(*this, std::move(layout), std::max(1, rowInterval)));
}

// Built after prepare has raised the generation, so the copy matches the store until the next load
// or clear.
MapData::MapInfoReader::MapInfoReader(MapData& store, std::shared_ptr<PreparedLayout> layout, int rowInterval)
    : store_(store), layout_(std::move(layout)), rowInterval_(rowInterval), generation_(store.generation_) {}

bool MapData::MapInfoReader::resume() {
    // Sets an empty range first (first is one above last), which stands if this call reads
    // nothing.
    firstRead_ = nextRow_;
    lastRead_ = nextRow_ - 1;
    if (finished_) {
        return false;
    }
    // Another load or a clear has happened since, so the remaining rows belong to a board that is
    // gone. The reader ends without applying ice or vines.
    if (store_.generation_ != generation_) {
        finished_ = true;
        return false;
    }
    const int last = layout_->rows;
    while (nextRow_ <= last) {
        const int row = nextRow_++;
        store_.readRow(*layout_, row);
        lastRead_ = row;
        // With 10 rows and an interval of 4, the calls read rows 1 to 4, 5 to 8 and 9 to 10. The
        // last row never pauses here, so with 8 rows the second call also runs finish.
        if (row % rowInterval_ == 0 && row != last) {
            return true;
        }
    }
    store_.finish(*layout_);
    finished_ = true;
    // The call that completes the load still returns true; only the one after it returns false.
    return true;
}

// There is no upper limit on the row, which is what lets setDataAt add rows below the present last
// one.
bool MapData::isLegal(int row, int col) const {
    return row >= 1 && col >= 1 && col <= getColumnNumAt(row);
}

int MapData::getColumnNumAt(int row) const {
    return _total_col + HexagonMapHelper::lineFlagOf(row, kRootLineFlag) - 1;
}

platform::RefPtr<Bubble> MapData::getDataAt(int row, int col) const {
    if (!isLegal(row, col)) {
        return nullptr;
    }
    // The stride is the full column count on short rows too, so their last slot stays unused.
    const std::size_t at = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(_total_col) +
                           static_cast<std::size_t>(col - 1);
    // A legal row may lie below the stored ones; such a cell reads as empty.
    return at < _map.size() ? _map[at] : nullptr;
}

void MapData::setDataAt(int row, int col, platform::RefPtr<Bubble> data) {
    if (!isLegal(row, col)) {
        return;
    }
    // Must come before the write, since the handlers are promised the old occupant and
    // checkDispatchEvent compares against it.
    checkDispatchEvent(row, col, data);
    if (row > _total_row) {
        _total_row = row;
    }
    const std::size_t at = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(_total_col) +
                           static_cast<std::size_t>(col - 1);
    const std::size_t needed = static_cast<std::size_t>(_total_row) * static_cast<std::size_t>(_total_col);
    // Only ever grows, with null in the new slots. On a board of 20 rows and 11 columns, a write
    // to row 21 takes the vector from 220 to 231 slots.
    if (_map.size() < needed) {
        _map.resize(needed);
    }
    _map[at] = std::move(data);
}

int MapData::checkTotalRow() {
    // Walks up from the last row and stops at the first one with a bubble, so gaps higher up are
    // kept: with bubbles in rows 1 to 5 and 8 of 10, the result is 8. A board without bubbles ends
    // at 0.
    while (_total_row > 0) {
        const std::size_t begin =
            static_cast<std::size_t>(_total_row - 1) * static_cast<std::size_t>(_total_col);
        const std::size_t end = std::min(_map.size(), begin + static_cast<std::size_t>(_total_col));
        bool occupied = false;
        for (std::size_t at = begin; at < end && !occupied; ++at) {
            occupied = static_cast<bool>(_map[at]);
        }
        if (occupied) {
            break;
        }
        --_total_row;
    }
    // The minimum keeps this from growing a vector that is shorter than the row count implies.
    _map.resize(
        std::min(_map.size(), static_cast<std::size_t>(_total_row) * static_cast<std::size_t>(_total_col)));
    return _total_row;
}

void MapData::registListener(int row, int col, CellHandler handler) {
    _listener[{row, col}].push_back(std::move(handler));
}

void MapData::checkDispatchEvent(int row, int col, const platform::RefPtr<Bubble>& data) {
    const auto list = _listener.find({row, col});
    if (list == _listener.end()) {
        return;
    }
    const platform::RefPtr<Bubble> current = getDataAt(row, col);
    // Taking a bubble away counts as a change, as null differs from the occupant; filling an empty
    // cell does not.
    if (!current || current == data) {
        return;
    }
    // A copy of the handlers present now: handlers may add more to this cell or clear the board.
    const std::vector<CellHandler> handlers = list->second;
    for (const CellHandler& handler : handlers) {
        handler(row, col, data);
    }
}

void MapData::registerView(const platform::RefPtr<Bubble>& bubble) {
    // A bubble without a view is skipped silently. An entry holds a reference to its bubble, so it
    // keeps the bubble alive after it leaves its cell, until the registry is emptied or the same
    // view is registered again.
    if (bubble && bubble->_view) {
        _viewData[bubble->_view.get()] = bubble;
    }
}

void MapData::createTestBubbleAt(int row, int col, int id) {
    platform::RefPtr<Bubble> bubble;
    // When the id hook is set, it alone decides and the table is not asked. Without it, the table
    // supplies the kind and colour for a base bubble.
    if (hooks_.createById) {
        bubble = hooks_.createById(id);
    } else if (g_mdata_Bubble != nullptr) {
        if (const auto kind = g_mdata_Bubble->getById(id)) {
            bubble = Bubble::create(kind->getType(), kind->getColor());
        }
    }
    if (!bubble) {
        platform::logf(platform::LogLevel::Error, "MapData:createTestBubbleAt -> no bubble of id {}", id);
        return;
    }
    registerView(bubble);
    bubble->_row = row;
    bubble->_col = col;
    setDataAt(row, col, bubble);
}

const HexagonMapHelper& MapData::getHelper() {
    if (!_helper) {
        _helper.emplace();
    }
    // Repeated on each call because setDataAt and checkTotalRow change the row count. The returned
    // reference points into the board and ends with the next load or clear, which drops the
    // helper.
    _helper->init(kRootLineFlag, _total_row, _total_col);
    return *_helper;
}

int MapData::getRandomColor() {
    if (_color_table.empty()) {
        return 0;
    }
    // Limits the draw to the entries that exist: a count of 5 with a table of 3 draws from 1 to 3,
    // which becomes index 0 to 2. The lower limit of 1 keeps the range valid when the count is 0.
    const std::int64_t count =
        std::min<std::int64_t>(_color_count, static_cast<std::int64_t>(_color_table.size()));
    return _color_table[static_cast<std::size_t>(random_->nextInt(1, std::max<std::int64_t>(1, count)) - 1)];
}

int MapData::getRandomBallID() {
    // Drawn before the table is tested, so the generator moves on even when the result is 0 for
    // want of a table.
    const int color = getRandomColor();
    if (g_mdata_Bubble == nullptr) {
        return 0;
    }
    const auto row = g_mdata_Bubble->getByTypeAndColor(1, color);
    return row ? row->getId() : 0;
}
