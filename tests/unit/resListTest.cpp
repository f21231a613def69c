// The resource list: each name holds its file's path, complete run-time sound families, the preload lists,
// and a shipped file for every name (layouts load with their code-prefixed root, armature files define their
// armature, sprite sheets are atlases, sounds are 16-bit mono WAV files, effects short and music loops
// longer).
#include "resList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/ArmatureDataManager.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/LayoutLoader.h"
#include "tests/unit/framwork/LogCapture.h"

namespace {

using ::testing::IsEmpty;

// The source tree: $HEXPOP_RESOURCE_DIR when set, else the tree this file sits in (tests/unit/).
std::filesystem::path sourceRoot() {
    // An environment variable that is set but empty counts as unset: `*env` is then the
    // terminating zero, so the compiled-in tree is used instead of an empty root path.
    if (const char* env = std::getenv("HEXPOP_RESOURCE_DIR"); env && *env) {
        return env;
    }
    return std::filesystem::path(HEXPOP_SOURCE_DIR);
}

// Both members are views that own no text. `constant` comes from the preprocessor's stringizing,
// so it points at a literal that lives as long as the program.
struct Entry {
    std::string_view constant;
    std::string_view path;
};

// The list macros call this once for each name and path pair. `#name` turns the identifier itself
// into text, so the pair g_name_json_02_ShengLi and "Battle/02_ShengLi.json" becomes
// Entry{"g_name_json_02_ShengLi", "Battle/02_ShengLi.json"}. The trailing comma separates the
// initialisers of the vectors below.
#define RESLIST_TEST_ENTRY(name, path) Entry{#name, path},
const std::vector<Entry> kLayouts = {RESLIST_LAYOUTS(RESLIST_TEST_ENTRY)};
const std::vector<Entry> kAnimations = {RESLIST_ANIMATIONS(RESLIST_TEST_ENTRY)};
const std::vector<Entry> kEffects = {RESLIST_EFFECTS(RESLIST_TEST_ENTRY)};
const std::vector<Entry> kMusic = {RESLIST_MUSIC(RESLIST_TEST_ENTRY)};
#undef RESLIST_TEST_ENTRY

// Drops the folders and the last extension: "Battle/02_ShengLi.json" gives "02_ShengLi".
std::string stemOf(std::string_view path) {
    return std::filesystem::path(path).stem().string();
}

// The widget-name prefix of a layout: its number and the capital letters of its name, with the two
// layouts whose codes the screens spell otherwise.
std::string layoutCode(const std::string& stem) {
    // By the general rule below these two would come out as "02L" and "03ITJ", which is why they
    // are looked up first.
    static const std::map<std::string, std::string> exceptions = {{"02_Loading", "02LOD"},
                                                                  {"03_IdTianJia", "03IDTJ"}};
    if (auto it = exceptions.find(stem); it != exceptions.end()) {
        return it->second;
    }
    // The stem must hold an underscore, as the number in front of it and the capitals behind it
    // are taken apart here: "02_ShengLi" is cut into "02" and "ShengLi", and S and L make it
    // "02SL".
    const std::size_t cut = stem.find('_');
    std::string code = stem.substr(0, cut);
    for (char c : stem.substr(cut + 1)) {
        // The cast is needed because std::isupper is undefined for negative values other than EOF,
        // which a plain char can have.
        if (std::isupper(static_cast<unsigned char>(c))) {
            code += c;
        }
    }
    return code;
}

// FileUtils is a single instance shared by the whole test program, so the root and search paths
// changed here are put back for the cases that run afterwards. Tests that open shipped files need
// this fixture; those that only compare names and paths do without it.
class resListFilesTest : public ::testing::Test {
  protected:
    // The old settings have to be read before they are overwritten. The list's paths start below
    // res/, hence the one search path.
    void SetUp() override {
        auto& files = platform::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(sourceRoot().string());
        files.setSearchPaths({"res/"});
    }
    // GoogleTest runs this even when an ASSERT ended the test body early, so a failing case does
    // not leave its root behind.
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

TEST(resListTest, NamesHoldTheirFilesPathsAndUnlistedNamesHaveNone) {
    EXPECT_EQ(g_name_json_02_ShengLi, "Battle/02_ShengLi.json");
    EXPECT_EQ(g_name_json_05_LieBiao, "Achievement/05_LieBiao.json");
    EXPECT_EQ(g_name_json_05_ChengJiu, "Achievement/05_ChengJiu.json");
    EXPECT_EQ(g_name_animation_02_CaiHong_Animation, "Battle/Animation/02_CaiHong_Animation.ExportJson");
    EXPECT_EQ(resListValue("g_name_json_02_JieMian"), "Battle/02_JieMian.json");
    // A name that is not in the list yields no value at all, which differs from an empty path.
    EXPECT_EQ(resListValue("g_name_music_affair_star_get_04"), std::nullopt);
}

TEST(resListTest, ValuesFollowTheNamingRule) {
    for (const Entry& e : kLayouts) {
        EXPECT_EQ("g_name_json_" + stemOf(e.path), e.constant);
        EXPECT_TRUE(e.path.ends_with(".json")) << e.path;
        const std::string folder = std::filesystem::path(e.path).parent_path().string();
        const std::string stem = stemOf(e.path);
        // The folder rule has exceptions: 02_QiuShengJieMian and the stems that begin with
        // 02_WuJin are left out of the check, so they may live elsewhere.
        if (stem.starts_with("02_") && stem != "02_QiuShengJieMian" && !stem.starts_with("02_WuJin")) {
            EXPECT_EQ(folder, "Battle") << e.path;
        }
        if (stem.starts_with("05_")) {
            EXPECT_EQ(folder, "Achievement") << e.path;
        }
    }
    for (const Entry& e : kAnimations) {
        EXPECT_EQ("g_name_animation_" + stemOf(e.path), e.constant);
        EXPECT_TRUE(e.path.ends_with(".ExportJson")) << e.path;
        if (e.constant.starts_with("g_name_animation_02_")) {
            EXPECT_TRUE(e.path.starts_with("Battle/Animation/")) << e.path;
        }
    }
    // The fixed sizes must be changed along with the lists. They also keep the loops above from
    // passing on an empty list.
    EXPECT_EQ(kLayouts.size(), 79u);
    EXPECT_EQ(kAnimations.size(), 21u);
    // Only the sum is fixed, so this line does not notice a sound that moves between effects and
    // music.
    EXPECT_EQ(kEffects.size() + kMusic.size(), 100u);
}

// These names are put together from text and a number, so the compiler cannot notice a missing
// one; each is looked up by its text instead.
TEST(resListTest, EverySoundFamilyBuiltAtRunTimeIsComplete) {
    struct Family {
        const char* beginning;
        int from;
        int to;
    };
    const Family families[] = {
        {"g_name_music_Dub_cool_0", 1, 3},
        {"g_name_music_Dub_fail_0", 1, 3},
        {"g_name_music_Dub_great_0", 1, 3},
        {"g_name_music_Dub_succeed_0", 1, 3},
        {"g_name_music_Dub_Combo_0", 1, 2},
        {"g_name_music_Dub_launch_0", 1, 2},
        {"g_name_music_affair_ball_hit_nomatch_", 1, 3},
        {"g_name_music_affair_ball_hitwall_", 1, 3},
        {"g_name_music_affair_ball_match_", 1, 3},
        {"g_name_music_affair_ball_swipe_", 1, 3},
        {"g_name_music_affair_bucket_enter_", 1, 3},
        {"g_name_music_affair_bucket_hit_", 1, 2},
        {"g_name_music_mode_boss_laugh_", 1, 3},
        {"g_name_music_affair_star_get_0", 1, 3},
        {"g_name_music_affair_spider_bonuce0", 1, 7},
    };
    for (const Family& f : families) {
        // Both ends are included. The zero belongs to the beginning, so "g_name_music_Dub_cool_0"
        // with 1 to 3 asks for the names ending in 01, 02 and 03; a tenth member would need
        // another beginning.
        for (int n = f.from; n <= f.to; ++n) {
            const std::string name = f.beginning + std::to_string(n);
            EXPECT_TRUE(resListValue(name).has_value()) << name;
        }
    }
}

TEST(resListTest, PreloadListsHoldTheSheetsEveryAnimationAndTheEffectsOnly) {
    EXPECT_EQ(g_name_list_plist[0], "Battle/Animation/Common.plist");
    EXPECT_EQ(g_name_list_plist[1], "Battle/Animation/Element.plist");
    EXPECT_EQ(g_name_list_plist[2], "Stage/Image/Stage_Button.plist");
    // Only the number of entries is compared here, not which animations or sounds they are.
    EXPECT_EQ(g_name_list_animation.size(), kAnimations.size());
    EXPECT_EQ(g_name_list_sound.size(), kEffects.size());
    for (std::string_view sound : g_name_list_sound) {
        EXPECT_FALSE(sound.find("background_") != std::string_view::npos) << sound << " is music";
    }
    EXPECT_NE(std::find(g_name_list_sound.begin(), g_name_list_sound.end(), g_name_music_ui_click),
              g_name_list_sound.end());
}

TEST_F(resListFilesTest, EveryLayoutLoadsWithItsCodedRoot) {
    for (const Entry& e : kLayouts) {
        platform::ui::LayoutFile layout = platform::ui::LayoutLoader::load(std::string(e.path));
        // This has to be an ASSERT, since the next statement dereferences the root.
        ASSERT_TRUE(layout.ok()) << layout.error;
        // The underscore is part of the comparison, so for "02_ShengLi" the root must begin with
        // "02SL_" and a longer code such as "02SLX_" does not pass.
        EXPECT_TRUE(layout.root->getName().starts_with(layoutCode(stemOf(e.path)) + "_"))
            << e.path << " root " << layout.root->getName();
    }
    EXPECT_TRUE(platform::ui::LayoutLoader::load("LoadingScene/loadingGui_1.json").ok());
}

TEST_F(resListFilesTest, EveryAnimationFileDefinesItsArmature) {
    platform::ArmatureDataManager data;
    std::vector<std::string> files;
    for (const Entry& e : kAnimations) {
        files.emplace_back(e.path);
    }
    files.emplace_back("LoadingScene/Animation/loadingAni/loadingAni.ExportJson");
    for (const std::string& file : files) {
        // A new capture for each file, made before the load, ties any logged line to the file that
        // caused it.
        LogCapture capture;
        ASSERT_TRUE(data.addArmatureFileInfo(file)) << file;
        // The armature is asked for under the file's stem, so a file that loads but names its
        // armature differently fails here.
        const platform::ArmatureData* armature = data.getArmatureData(stemOf(file));
        ASSERT_NE(armature, nullptr) << file;
        EXPECT_THAT(capture.lines, IsEmpty()) << file;
    }
}

TEST_F(resListFilesTest, EverySpriteSheetIsAnAtlas) {
    platform::SpriteFrameCache frames;
    for (std::string_view sheet : g_name_list_plist) {
        EXPECT_TRUE(frames.addSpriteFramesWithFile(std::string(sheet))) << sheet;
    }
}

TEST_F(resListFilesTest, EverySoundIsA16BitMonoWavOfItsKindsLength) {
    struct Kind {
        const std::vector<Entry>& sounds;
        double longestSeconds;
    };
    for (const Kind& kind : {Kind{kEffects, 3}, Kind{kMusic, 30}}) {
        for (const Entry& e : kind.sounds) {
            const std::string full = platform::FileUtils::instance().fullPathForFilename(std::string(e.path));
            ASSERT_FALSE(full.empty()) << "missing " << e.path;
            std::ifstream in(full, std::ios::binary);
            // Filled with zeros so that a file shorter than the header leaves zeros in the missing
            // fields and fails the checks below.
            char header[44] = {};
            in.read(header, sizeof header);
            std::uint16_t channels = 0, bits = 0;
            std::uint32_t rate = 0;
            // The offsets are those of the plain 44-byte WAV header. memcpy reads the fields
            // without alignment trouble, and takes the file's little-endian numbers as the
            // machine's own order.
            std::memcpy(&channels, header + 22, 2);
            std::memcpy(&rate, header + 24, 4);
            std::memcpy(&bits, header + 34, 2);
            EXPECT_EQ(std::string(header, 4), "RIFF") << e.path;
            EXPECT_EQ(std::string(header + 8, 4), "WAVE") << e.path;
            EXPECT_EQ(channels, 1) << e.path << " is mono";
            EXPECT_EQ(bits, 16) << e.path;
            EXPECT_TRUE(rate == 22050 || rate == 44100) << e.path << " at " << rate << " Hz";
            // The header is taken off and each mono 16-bit sample takes two bytes: 44144 bytes at
            // 22050 Hz are 44100 / 44100 = 1 second.
            const double seconds = (std::filesystem::file_size(full) - 44.0) / (rate * 2.0);
            EXPECT_GT(seconds, 0.02) << e.path;
            EXPECT_LE(seconds, kind.longestSeconds) << e.path;
        }
    }
}
