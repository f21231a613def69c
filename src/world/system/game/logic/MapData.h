#pragma once
// The board store of the battle: which bubble stands in which cell, the board's size, the stage's colours
// and shot count, the window of rows on screen and the registry from a bubble's view node back to the
// bubble. It turns a stage layout file into bubbles; everything in the battle reads and writes cells
// through it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/HexagonMapHelper.h"

class MapData;
struct StageLayout;

// One cell property of a layout: `id` 1001 ice, 1002 vine core, 1003 vine branch, on the cell
// (row + 1, col + 1) (row and col count from 0).
struct MapProperty {
    int id = 0;
    int row = 0;
    int col = 0;
    friend bool operator==(const MapProperty&, const MapProperty&) = default;
};

// What the board store calls of the battle's other parts. The bubble makers default to the base bubble;
// the others do nothing until the ice, the vines and the triggers attach themselves.
struct MapDataHooks {
    // BubbleFactory: a bubble of a type and colour, and one of a bubble-table id.
    std::function<platform::RefPtr<Bubble>(int type, int color)> createByTypeAndColor;
    std::function<platform::RefPtr<Bubble>(int id)> createById;
    // TriggerManager: forget every trigger class's state of the earlier board (at every load and clear).
    std::function<void()> exitSceneClear;
    // IceController and vineController: called at every load, also with empty lists.
    std::function<void(MapData&, const std::vector<MapProperty>& ice)> initAllIce;
    std::function<void(MapData&, const std::vector<MapProperty>& vines)> initAllVine;
};

class MapData {
  public:
    static constexpr double kDefaultMinthr = 30;
    static constexpr double kDefaultMaxthr = 40;
    static constexpr int kDisplayRow = 9;
    static constexpr int kRootLineFlag = 1;
    // Reads of a layout whose cell text does not decode, before the load gives up.
    static constexpr int kDecodeAttempts = 3;

    // Called as handler(row, col, newData) while the cell still holds its old occupant.
    using CellHandler = std::function<void(int row, int col, const platform::RefPtr<Bubble>& newData)>;
    using ViewData = std::unordered_map<const platform::Node*, platform::RefPtr<Bubble>>;

    class MapInfoReader;

    MapData();
    ~MapData();
    MapData(const MapData&) = delete;
    MapData& operator=(const MapData&) = delete;

    // ---- Loading and clearing ----

    // Empties the board and loads the layout named by a module path (below "res.iphone5.Stage.Data.")
    // completely, with the random fill's band (30 and 40 when not given) and the first row's offset (0).
    // A layout that is refused (outside the stage folder, no file, a broken record, cell text that does not
    // decode to exactly width × height bytes, a byte or colour the bubble table lacks, a property text that
    // is not a JSON list of records) leaves the board empty; the reason is logged and kept in loadError().
    bool loadMapInfo(const std::string& file_path, std::optional<double> minthr = {},
                     std::optional<double> maxthr = {}, std::optional<int> startIndex = {});
    // As loadMapInfo, but the cells are read by resuming the returned reader, rowInterval rows at a time;
    // the board's facts and the window are set at once. Null when the layout is refused.
    std::unique_ptr<MapInfoReader> loadMapInfoCoroutine(const std::string& file_path,
                                                        std::optional<double> minthr,
                                                        std::optional<double> maxthr,
                                                        std::optional<int> startIndex, int rowInterval);
    // Why the last load was refused; empty after a load that succeeded.
    const std::string& loadError() const { return loadError_; }

    // Drops the helper, resets the fields as initMapData does (with a new, empty view registry), drops
    // every cell handler and resets the triggers.
    void clear();
    // The same, but the view registry stays.
    void clearWithoutViewData();
    // The fields of an empty board; `_currentRow` and the cell handlers stay as they are.
    void initMapData();

    // ---- Cells ----

    // The bubble of a cell; null for an empty or illegal cell.
    platform::RefPtr<Bubble> getDataAt(int row, int col) const;
    // Ignores an illegal cell; otherwise runs the cell's handlers, grows `_total_row` to the row when it is
    // larger (also for null), then stores the data. The bubble's own row and column are the caller's.
    void setDataAt(int row, int col, platform::RefPtr<Bubble> data);
    // Cells in the row: `_total_col` on odd rows, one fewer on even rows.
    int getColumnNumAt(int row) const;
    // Drops empty rows from the bottom; returns the new `_total_row`.
    int checkTotalRow();
    // Appends a handler to the cell's list (also one already there); all are dropped at every load.
    void registListener(int row, int col, CellHandler handler);
    // Runs the cell's handlers, in registration order, unless the cell has none, is empty, or already holds
    // `data`. Only the handlers present when the calls begin run.
    void checkDispatchEvent(int row, int col, const platform::RefPtr<Bubble>& data);
    // Makes a bubble of a bubble-table id, registers its view, gives it the cell and stores it.
    void createTestBubbleAt(int row, int col, int id);
    // Registers a bubble under its view node (every creator of board bubbles does).
    void registerView(const platform::RefPtr<Bubble>& bubble);

    // ---- Board facts ----

    int getTotalRow() const { return _total_row; }
    int getTotalCol() const { return _total_col; }
    int getDisplayRow() const { return _display_row; }
    int getCurrentRow() const { return _currentRow; }
    void setCurrentRow(int row) { _currentRow = row; }
    int getTotalBulletCount() const { return _bullet_count; }
    const std::vector<int>& getColorTable() const { return _color_table; }
    const ViewData& getViewData() const { return _viewData; }
    static int getRootLineFlag() { return kRootLineFlag; }
    // The grid rules, first re-initialised with root flag 1, `_total_row` and `_total_col`.
    const HexagonMapHelper& getHelper();
    // A colour of `_color_table`, each position equally likely (0 without a table).
    int getRandomColor();
    // The bubble-table id of the plain bubble of a colour from getRandomColor (0 when the table lacks it).
    int getRandomBallID();
    // A hook for diagnostics after loading; it writes nothing.
    void dump(std::string_view) const {}
    // True when the cell is on the board: row ≥ 1, column ≥ 1, column ≤ getColumnNumAt(row).
    bool isLegal(int row, int col) const;

    // The parts of the battle that the store calls, and the generator of its random draws.
    MapDataHooks& hooks() { return hooks_; }
    void setRandom(platform::Random& random) { random_ = &random; }
    platform::Random& random() const { return *random_; }
    // The handle that the board's users keep; it goes null when the board is destroyed.
    std::weak_ptr<MapData> weakHandle() const { return self_; }

    // ---- Fields the battle reads directly (the scenes also write the two window fields) ----

    int _total_row = 0;
    int _total_col = 0;
    int _color_count = 0;
    std::vector<int> _color_table;
    int _bullet_count = 0;
    std::optional<std::vector<MapProperty>> _property;
    ViewData _viewData;
    int _display_row = kDisplayRow;
    int _currentRow = 0;
    std::optional<HexagonMapHelper> _helper;

  private:
    struct PreparedLayout;
    friend class MapInfoReader;

    void resetFields(bool keepViewData);
    std::shared_ptr<PreparedLayout> prepare(const std::string& file_path, std::optional<double> minthr,
                                            std::optional<double> maxthr, std::optional<int> startIndex);
    // The board takes the prepared layout's size, colours, shots and properties; its cells stay empty.
    void adopt(const PreparedLayout& prepared, const StageLayout& layout, const std::vector<int>& colorTable);
    void readRow(const PreparedLayout& layout, int row);
    void finish(const PreparedLayout& layout);
    bool refuse(std::string reason);

    std::vector<platform::RefPtr<Bubble>> _map;
    std::map<std::pair<int, int>, std::vector<CellHandler>> _listener;
    MapDataHooks hooks_;
    platform::Random* random_;
    std::string loadError_;
    // Shares nothing but the board's lifetime with the handles; never deletes the board.
    std::shared_ptr<MapData> self_;
    // Raised by every load and clear, so a reader of an earlier load stops.
    std::uint64_t generation_ = 0;
};

// The suspended reader of an incremental load. Each resume reads the next rows (up to a row that is a
// multiple of the interval, or the last row); the resume that reads the last row also applies the ice and
// the vines. A reader whose board was loaded again or cleared reads nothing; no reader outlives its store.
class MapData::MapInfoReader {
  public:
    // Reads the next rows; false when there was nothing left to read.
    bool resume();
    bool finished() const { return finished_; }
    // The rows the last resume read (first > last when it read none).
    int firstRowRead() const { return firstRead_; }
    int lastRowRead() const { return lastRead_; }

  private:
    friend class MapData;
    MapInfoReader(MapData& store, std::shared_ptr<PreparedLayout> layout, int rowInterval);

    MapData& store_;
    std::shared_ptr<PreparedLayout> layout_;
    int rowInterval_;
    std::uint64_t generation_;
    int nextRow_ = 1;
    int firstRead_ = 1;
    int lastRead_ = 0;
    bool finished_ = false;
};
