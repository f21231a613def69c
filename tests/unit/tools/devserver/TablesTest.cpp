// The rule tables the server reads from the game's own data files.
#include "tools/devserver/Tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files/FileUtils.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/gameui/FailBuyUI.h"

namespace devserver {
namespace {

// $HEXPOP_RESOURCE_DIR when set, else the source tree this file sits in (tests/unit/tools/devserver/).
std::filesystem::path sourceTree() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("HEXPOP_RESOURCE_DIR"); env && *env) {
        return env;
    }
    return std::filesystem::path(HEXPOP_SOURCE_DIR);
}

TEST(DevServerTables, ReadFromTheGameDataWithDiscountedPrices) {
    auto& files = platform::FileUtils::instance();
    // FileUtils is one instance shared by the whole test process, so the root and search paths are
    // saved here and put back as soon as the tables are read.
    const std::string savedRoot = files.resourceRoot();
    const std::vector<std::string> savedPaths = files.searchPaths();
    files.setResourceRoot(sourceTree().string());
    files.setSearchPaths({""});
    ServerTables tables;
    {
        // fromGameTables takes no argument and reads the tables while this manager is alive. Its
        // result is used after the manager is gone.
        const mdataManager manager;
        tables = ServerTables::fromGameTables();
    }
    files.setResourceRoot(savedRoot);
    files.setSearchPaths(savedPaths);

    // Stops the test here if the row is absent, since at() below would throw instead of reporting
    // a failed check.
    ASSERT_TRUE(tables.purchases.count(201));
    EXPECT_EQ(tables.purchases.at(201).price, 30u);
    EXPECT_EQ(tables.purchases.at(202).price, 81u) << "three units at 90 %";
    ASSERT_EQ(tables.purchases.at(301).goods.size(), 2u) << "a prop and the extra shots";
    EXPECT_EQ(tables.purchases.at(303).price, 54u) << "60 at 90 %";
    // Whole-number arithmetic would give 57 for this row, so it tells the two ways of working out
    // a price apart.
    EXPECT_EQ(tables.purchases.at(401).price, 56u) << "100 at 57 %: the double product 56.99... read whole";
    // The server charges what the client shows and tests, row for row.
    {
        // The old root is back in place by now, so the game data has to be selected again before a
        // new manager loads the tables that g_mdata_c_purchase reads.
        files.setResourceRoot(sourceTree().string());
        files.setSearchPaths({""});
        const mdataManager manager;
        for (const auto& [id, offer] : tables.purchases) {
            const auto row = g_mdata_c_purchase->getById(id);
            ASSERT_TRUE(row) << id;
            EXPECT_EQ(static_cast<std::int64_t>(offer.price),
                      FailBuyUI::price(row->getGold(), row->getDiscount()))
                << id;
        }
        files.setResourceRoot(savedRoot);
        files.setSearchPaths(savedPaths);
    }
    EXPECT_TRUE(tables.recharges.at(1).limited);
    EXPECT_EQ(tables.recharges.at(1).goods.item, 2001u);
    EXPECT_EQ(tables.stages.at(16).chapter, 2u);
    EXPECT_EQ(tables.starsFor(1, 0), 0u);
    // Reaching a threshold exactly is enough: a score equal to the third one earns all three
    // stars.
    EXPECT_EQ(tables.starsFor(1, tables.stages.at(1).thresholds[2]), 3u);
    EXPECT_EQ(tables.starsFor(999, 1000000), 0u) << "a stage without a row";
    EXPECT_EQ(tables.achievements.size(), 24u);
    EXPECT_FALSE(tables.dailyBoxes.empty());
}

}  // namespace
}  // namespace devserver
