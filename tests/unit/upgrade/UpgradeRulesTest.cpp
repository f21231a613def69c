// The hot update's rules that need no server: version order, the index's chain, which entry names a
// package may hold, signatures, and the update screen's progress over the versions of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/FileUtils.h"
#include "platform/native/PackageArchive.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "upgrade/EntranceLayer.h"
#include "upgrade/UpdateConfig.h"
#include "upgrade/UpdateUI.h"
#include "upgrade/VersionIndex.h"

namespace {

TEST(UpgradeRulesTest, VersionsCompareAsNumbersPartByPart) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    for (const Case& c :
         {Case{"1.9.0.0", "1.10.0.0", true}, Case{"1.10.0.0", "1.9.0.0", false},
          Case{"1.0.2.0", "1.1.0.0", true}, Case{"1.3.1.0", "1.3.0.0", false},
          Case{"1.0.0.0", "1.0.0.0", false}, Case{"", "1.0.0.0", true}, Case{"-", "0.0.0.0", true},
          Case{"1.0.0.0", "", false}, Case{"1.0.0", "1.0.0.0", true}, Case{"1.0.0.0.0", "0.0.0.1", true},
          Case{"1.a.0.0", "0.0.0.1", true}}) {
        EXPECT_EQ(versionLess(c.a, c.b), c.less) << c.a << " < " << c.b;
    }
}

TEST(UpgradeRulesTest, TheIndexGivesTheChainAndPackageAddresses) {
    // The second argument is the address of the index itself, against which relative package names
    // are resolved.
    const auto index = VersionIndex::parse(
        R"({"newest": "1.0.2.0", "versions": {"1.0.0.0": {"next": "1.0.1.0"},
            "1.0.1.0": {"next": "1.0.2.0", "package": "p1.zip", "size": 10},
            "1.0.2.0": {"next": "0", "package": "https://cdn.example/p2.zip", "size": 20}}})",
        "http://127.0.0.1:9/up/index.json");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->newest(), "1.0.2.0");
    EXPECT_EQ(index->successor("1.0.0.0"), "1.0.1.0");
    // A "next" of "0" ends the chain and gives an empty successor. An unknown version gives the
    // same, so the result alone does not tell the two apart.
    EXPECT_EQ(index->successor("1.0.2.0"), "");
    EXPECT_EQ(index->successor("9.9.9.9"), "");
    // The package name replaces the last part of the index address, index.json, while a package
    // given as a full address is returned unchanged.
    EXPECT_EQ(index->packageAddress("1.0.1.0"), "http://127.0.0.1:9/up/p1.zip");
    EXPECT_EQ(index->packageAddress("1.0.2.0"), "https://cdn.example/p2.zip");
    EXPECT_EQ(index->packageSize("1.0.2.0"), 20u);
    std::string error;
    // Valid JSON that is not an object is refused too, and the optional third argument receives
    // the reason.
    EXPECT_FALSE(VersionIndex::parse("[1, 2]", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(UpgradeRulesTest, OnlyPlainNamesUnderTheDataFoldersMayBeUnpacked) {
    struct Case {
        const char* name;
        bool allowed;
    };
    // A name passes by starting with a listed folder or by equalling a listed file. "datax/y"
    // fails because the folder entry includes its slash, and "other/UpdateConfig.json" fails
    // because the file must match as a whole name. Parts that are empty, "." or "..", backslashes
    // and absolute paths are refused even under an allowed folder.
    for (const Case& c :
         {Case{"data/c_stage.json", true}, Case{"res/Login/00_GengXin.json", true}, Case{"res/", true},
          Case{"UpdateConfig.json", true}, Case{"/etc/passwd", false}, Case{"data/../src/x", false},
          Case{"..", false}, Case{"data/./x", false}, Case{"data//x", false}, Case{"data\\x", false},
          Case{"C:/x", false}, Case{"src/main.lua", false}, Case{"datax/y", false}, Case{"", false},
          Case{"res/UpdateConfig.json/", true}, Case{"other/UpdateConfig.json", false}}) {
        // entryNameProblem returns a description of what is wrong, so empty text means the name is
        // allowed.
        EXPECT_EQ(platform::entryNameProblem(c.name, {"data/", "res/"}, {"UpdateConfig.json"}).empty(),
                  c.allowed)
            << c.name;
    }
}

TEST(UpgradeRulesTest, SignaturesHoldOnlyForTheirKeyAndData) {
    const auto keys = platform::generateEd25519();
    const auto other = platform::generateEd25519();
    ASSERT_TRUE(keys && other);
    const platform::Bytes data{1, 2, 3};
    // The first half of the pair signs and the second verifies.
    const auto signature = platform::signEd25519(keys->first, data);
    ASSERT_TRUE(signature);
    EXPECT_TRUE(platform::verifyEd25519(keys->second, data, *signature));
    // From here each check changes one input of the call that succeeded: the key, the last data
    // byte, the signature, then a key that cannot be read. Each must give false rather than throw.
    EXPECT_FALSE(platform::verifyEd25519(other->second, data, *signature));
    EXPECT_FALSE(platform::verifyEd25519(keys->second, {1, 2, 4}, *signature));
    EXPECT_FALSE(platform::verifyEd25519(keys->second, data, {}));
    EXPECT_FALSE(platform::verifyEd25519("not a key", data, *signature));
    EXPECT_FALSE(platform::signEd25519(keys->second, data));  // a public key cannot sign
}

// Points the file search at the source tree and clears the run's record, Update_Data, before and
// after each test. That record is global, so progress left in it would otherwise change what the
// next test's screen shows.
class UpdateUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& files = platform::FileUtils::instance();
        saved_ = files.searchPaths();
        files.setResourceRoot(std::filesystem::path(HEXPOP_SOURCE_DIR).string());
        // Names are looked up under res/ first and then from the root.
        files.setSearchPaths({"res/", ""});
        resetUpdateRun();
    }
    void TearDown() override {
        platform::FileUtils::instance().setSearchPaths(saved_);
        resetUpdateRun();
    }
    std::vector<std::string> saved_;
};

TEST_F(UpdateUITest, TheBarRunsOverEveryVersionOfTheRun) {
    UpdateUI screen;
    screen.refresh("1.0.0.0");
    EXPECT_EQ(screen.version(), "Version:V1.0.0.0");
    EXPECT_EQ(screen.status(), "Loading...");
    screen.onProgress(50);  // before the run's record exists
    EXPECT_EQ(screen.percent(), 0);
    EXPECT_EQ(screen.status(), "Loading...");

    struct Case {
        int versions, done, percent;
        float shown;
    };
    // The bar shows (done * 100 + percent) / versions. With 2 versions, 1 done and the current one
    // at 50, that is 150 / 2 = 75; with 3 versions it is 150 / 3 = 50.
    for (const Case& c : {Case{1, 0, 50, 50}, Case{2, 0, 100, 50}, Case{2, 1, 0, 50}, Case{2, 1, 50, 75},
                          Case{3, 1, 50, 50}, Case{3, 2, 100, 100}}) {
        // The screen takes the version counts from this global, so it must be set before
        // onProgress is called.
        Update_Data = UpdateRunData{"1.1.0.0", c.versions, c.done, false};
        screen.onProgress(c.percent);
        EXPECT_EQ(screen.percent(), c.shown) << c.versions << " " << c.done << " " << c.percent;
    }
    Update_Data = UpdateRunData{"1.1.0.0", 1, 0, false};
    screen.onProgress(50);
    EXPECT_EQ(screen.status(), "Updating......(50%)");
    // The closing text depends on how far the bar got: at 50 the run counts as broken off, at 100
    // as completed.
    screen.onPreOver();
    EXPECT_EQ(screen.status(), "Connection lost");
    screen.onProgress(100);
    screen.onPreOver();
    EXPECT_EQ(screen.status(), "Update Completed");
}

}  // namespace

namespace {

TEST_F(UpdateUITest, TheSplashFitsItsScreenFadesOutAndRunsOnce) {
    // The look follows the screen's shape: 1536x2048 and 768x1024 are both 3:4, while 1080x1920 is
    // the taller 9:16.
    EXPECT_EQ(EntranceLayer::lookFor(1536, 2048).picture, "00RK_Loading01image");
    EXPECT_EQ(EntranceLayer::lookFor(1080, 1920).picture, "00RK_Loading00image");
    EXPECT_FLOAT_EQ(EntranceLayer::lookFor(1080, 1920).offsetY, 100);
    EXPECT_FLOAT_EQ(EntranceLayer::lookFor(768, 1024).offsetY, -10);

    auto& director = platform::Director::instance();
    director.reset();
    director.runWithScene(platform::Scene::create());
    director.stepFrame(1.0f / 60);
    // With the flag set, run would call back at once and show nothing, so it is cleared to get the
    // splash on screen.
    ENTRANCE_LAYER_HAS_RUN = false;
    int calls = 0;
    EntranceLayer::run([&] { ++calls; });
    // Counted with the splash among the children, so shown - 1 further down means that the splash
    // has removed itself.
    const std::size_t shown = director.getRunningScene()->getChildren().size();
    for (int i = 0; i < 60; ++i) {
        director.stepFrame(1.0f / 60);
    }
    EXPECT_EQ(calls, 0);  // still on screen after 1 s
    // These 40 frames bring the total to 100, about 1.67 s, so the callback must come between 1 s
    // and that point, and only once.
    for (int i = 0; i < 40; ++i) {
        director.stepFrame(1.0f / 60);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(director.getRunningScene()->getChildren().size(), shown - 1);
    EntranceLayer::run([&] { ++calls; });  // the flag is still set: at once, nothing shown
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(director.getRunningScene()->getChildren().size(), shown - 1);
    // The flag and the director outlive this test, so both are reset for whichever test runs next.
    ENTRANCE_LAYER_HAS_RUN = false;
    director.reset();
}

}  // namespace
