#pragma once
// A temporary resource root with the stage folder, the shipped bubble table as g_mdata_Bubble, and
// writers of small layout files, so board tests load layouts they make themselves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/base/Value.h"
#include "platform/files/FileUtils.h"
#include "tests/support/TempDir.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/MapLoader.h"

// The source tree: $HEXPOP_RESOURCE_DIR when set, else the tree the build was configured from.
inline std::filesystem::path boardSourceRoot() {
    if (const char* env = std::getenv("HEXPOP_RESOURCE_DIR"); env && *env) {
        return env;
    }
    return std::filesystem::path(HEXPOP_SOURCE_DIR);
}

// The cells of a layout, row-major from row 1, `width` bytes per row.
struct LayoutCells {
    int width = 11;
    int height = 1;
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(11, 0);

    LayoutCells() = default;
    LayoutCells(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w * h), 0) {}
    void set(int row, int col, std::uint8_t id) {
        bytes[static_cast<std::size_t>((row - 1) * width + col - 1)] = id;
    }
};

class BoardFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& files = platform::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        root_ = folder_.path();
        std::filesystem::create_directories(root_ / "res/iphone5/Stage/Data");
        files.setResourceRoot(root_.string());
        files.setSearchPaths({""});
        savedBubble_ = g_mdata_Bubble;
        bubbles_ =
            std::make_unique<mdata::BubbleContainer>((boardSourceRoot() / "data/Bubble.json").string());
        ASSERT_GT(bubbles_->_data->size(), 0u) << "data/Bubble.json did not load";
        g_mdata_Bubble = bubbles_.get();
    }
    void TearDown() override {
        g_mdata_Bubble = savedBubble_;
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
    }

    // Writes res/iphone5/Stage/Data/<name>.json and returns the layout's module path.
    std::string writeLayoutText(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "res/iphone5/Stage/Data" / (name + ".json")) << text;
        platform::FileUtils::instance().purgeCache();
        return "res.iphone5.Stage.Data." + name;
    }
    // A layout record with the fields in the shipped order; `data` replaces the encoded cells when given.
    static platform::Value layoutRecord(const LayoutCells& cells, int colorNum, int bulletNum,
                                        std::optional<std::string> property = {},
                                        std::optional<std::string> data = {}) {
        platform::Value record =
            platform::Value::record({{"height", cells.height},
                                     {"bulletNum", bulletNum},
                                     {"data", data ? *data : MapLoader::encode(cells.bytes)},
                                     {"width", cells.width},
                                     {"colorNum", colorNum},
                                     {"name", "Test"}});
        if (property) {
            record.set("property", *property);
        }
        return record;
    }
    std::string writeLayout(const std::string& name, const LayoutCells& cells, int colorNum = 3,
                            int bulletNum = 20, std::optional<std::string> property = {}) {
        return writeLayoutText(name, layoutRecord(cells, colorNum, bulletNum, std::move(property)).dump());
    }

    testsupport::TempDir folder_{"hexpop-board"};
    std::filesystem::path root_;
    platform::Random random_{7};

  private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
    const mdata::BubbleContainer* savedBubble_ = nullptr;
    std::unique_ptr<mdata::BubbleContainer> bubbles_;
};
