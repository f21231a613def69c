// The shipped config tables: every file of data/ fits its column list and the tables agree with each
// other and with the ids the game names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/FileUtils.h"
#include "tests/unit/framwork/LogCapture.h"
#include "world/mdata/mdataManager.h"

using ::testing::IsEmpty;

namespace {

// The source tree: $HEXPOP_RESOURCE_DIR when set, else the tree this file sits in (tests/unit/world/mdata/).
std::filesystem::path resourceRoot() {
    if (const char* env = std::getenv("HEXPOP_RESOURCE_DIR"); env && *env) {
        return env;
    }
    return std::filesystem::path(HEXPOP_SOURCE_DIR);
}

class mdataDataFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& files = platform::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(resourceRoot().string());
        files.setSearchPaths({""});
    }
    void TearDown() override {
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
    }

  private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

}  // namespace

TEST_F(mdataDataFilesTest, ShippedTablesLoadCleanlyAndAgree) {
    const std::filesystem::path data = resourceRoot() / "data";
    if (!std::filesystem::is_directory(data)) {
        GTEST_SKIP() << "no data/ folder under " << resourceRoot();
    }
    std::string missing;
    for (const mdata::TableSpec& spec : mdata::tableSpecs) {
        const std::string file = "data/" + std::string(spec.name) + ".json";
        if (!std::filesystem::is_regular_file(resourceRoot() / file)) {
            missing += (missing.empty() ? "" : ", ") + file;
        }
    }
    if (!missing.empty()) {
        GTEST_SKIP() << "missing under " << resourceRoot() << ": " << missing;
    }
    LogCapture log;
    mdataManager manager;
    EXPECT_THAT(manager.loadErrors(), IsEmpty());
    EXPECT_THAT(log.lines, IsEmpty()) << "no load errors and no columns outside the column lists";
    EXPECT_THAT(manager.checkReferences(), IsEmpty());
}
