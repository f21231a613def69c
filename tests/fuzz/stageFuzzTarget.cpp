// Fuzz target of the stage layout reader, its cell decoder and the board's load. The input is a layout
// file's text. Whatever the text:
// - the record is refused with a reason, or its figures lie in their ranges;
// - a cell text that decodes gives three bytes for every four characters less the padding, and the
//   bytes encode to a text that decodes to them again;
// - the board loads the record, or refuses it with a reason and stays empty; a loaded board has the
//   record's size, shots and colours, and every bubble sits in a legal cell that it knows, registered
//   under its view;
// - the incremental reader, resumed a few rows at a time with the same random draws, builds the same
//   board.
// The board reads layouts by module path through the file search, so the target writes the input as the
// one layout of a stage folder of its own under the system's temporary directory (folders of runs that
// stopped on a fault go at the next start).
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"
#include "tests/fuzz/readerFuzz.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/MapLoader.h"
#include "world/system/game/logic/StageLayout.h"

namespace {

using readerFuzz::require;

const std::string kModule = std::string(kStageLayoutModulePrefix) + "Fuzz";

// The stage folder the board reads from and the shipped bubble table; the folder goes at exit.
class Stage {
  public:
    Stage() {
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        removeStale(base);
        root_ = base / (std::string(kFolderPrefix) + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / kStageLayoutFolder);
        file_ = root_ / kStageLayoutFolder / "Fuzz.json";
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(root_.string());
        files.setSearchPaths({""});
        bubbles_ = std::make_unique<mdata::BubbleContainer>(readerFuzz::sourceRoot() + "/data/Bubble.json");
        require(bubbles_->_data->size() > 0);
        g_mdata_Bubble = bubbles_.get();
    }
    ~Stage() {
        g_mdata_Bubble = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    void write(std::string_view text) const {
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::string file() const { return file_.string(); }

  private:
    static constexpr std::string_view kFolderPrefix = "hexpop-stage-fuzz-";

    // Folders left by runs that stopped on a fault: their process is gone.
    static void removeStale(const std::filesystem::path& base) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(kFolderPrefix) &&
                !std::filesystem::exists("/proc/" + name.substr(kFolderPrefix.size()), ignored)) {
                std::filesystem::remove_all(entry.path(), ignored);
            }
        }
    }

    std::filesystem::path root_;
    std::filesystem::path file_;
    std::unique_ptr<mdata::BubbleContainer> bubbles_;
};

Stage& stage() {
    static Stage s;
    return s;
}

void checkCells(std::string_view text) {
    const std::optional<std::vector<std::uint8_t>> bytes = MapLoader::decode(text);
    if (!bytes) {
        return;
    }
    require(text.size() % 4 == 0);
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    require(bytes->size() == text.size() / 4 * 3 - padding);
    const std::string encoded = MapLoader::encode(*bytes);
    require(encoded.size() == text.size());
    require(MapLoader::decode(encoded) == bytes);
}

void checkEmpty(const MapData& board) {
    require(board._total_row == 0 && board._total_col == 0 && board.getViewData().empty());
    require(!board._property.has_value() && board.getDataAt(1, 1) == nullptr);
}

void checkBoard(const MapData& board, const StageLayout& layout) {
    require(board._total_row == layout.height && board._total_col == layout.width);
    require(board.getTotalBulletCount() == layout.bulletNum && board._color_count == layout.colorNum);
    require(board._property.has_value() == layout.property.has_value());
    std::size_t occupied = 0;
    for (int row = 1; row <= board._total_row; ++row) {
        for (int col = 1; col <= board._total_col; ++col) {
            const platform::RefPtr<Bubble> bubble = board.getDataAt(row, col);
            if (!bubble) {
                continue;
            }
            ++occupied;
            require(board.isLegal(row, col) && bubble->_row == row && bubble->_col == col);
            const auto view = board.getViewData().find(bubble->_view.get());
            require(view != board.getViewData().end() && view->second == bubble);
        }
    }
    require(occupied == board.getViewData().size());
}

void requireSameBoard(const MapData& a, const MapData& b) {
    require(a._total_row == b._total_row && a._total_col == b._total_col);
    require(a.getColorTable() == b.getColorTable() && a._property == b._property);
    for (int row = 1; row <= a._total_row; ++row) {
        for (int col = 1; col <= a._total_col; ++col) {
            const platform::RefPtr<Bubble> x = a.getDataAt(row, col);
            const platform::RefPtr<Bubble> y = b.getDataAt(row, col);
            require((x == nullptr) == (y == nullptr));
            if (x) {
                require(x->_type == y->_type && x->_color == y->_color && x->_id == y->_id);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Stage& folder = stage();
    readerFuzz::logLines().clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string error;
    const std::optional<StageLayout> layout = parseStageLayout(text, kModule, folder.file(), &error);
    require(layout.has_value() == error.empty());
    if (!layout) {
        checkCells(text);
        return 0;
    }
    require(layout->modulePath == kModule && layout->file == folder.file());
    require(layout->width >= 1 && layout->width <= 255 && layout->height >= 1 && layout->height <= 1000);
    require(layout->colorNum >= 1 && layout->colorNum <= 5 && layout->bulletNum >= 0);
    checkCells(layout->data);

    folder.write(text);
    const std::uint64_t seed = size;
    platform::Random random(seed);
    MapData board;
    board.setRandom(random);
    if (!board.loadMapInfo(kModule)) {
        require(!board.loadError().empty());
        checkEmpty(board);
        return 0;
    }
    require(board.loadError().empty());
    checkBoard(board, *layout);

    platform::Random sameDraws(seed);
    MapData again;
    again.setRandom(sameDraws);
    const std::unique_ptr<MapData::MapInfoReader> reader =
        again.loadMapInfoCoroutine(kModule, {}, {}, {}, 1 + static_cast<int>(size % 4));
    require(reader != nullptr);
    while (reader->resume()) {
    }
    require(reader->finished());
    requireSameBoard(board, again);
    return 0;
}
