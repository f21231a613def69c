// The missing-asset check: which names it collects from layouts, manifests, particle files, sprite
// sheets, tables and code, and that taking any named file away makes it fail with that name.
#include "tests/support/TempDir.h"
#include "tools/artgen/AssetCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace artgen {
namespace {
namespace fs = std::filesystem;

// A small repository and asset folder, built fresh for each case.
class MiniTree {
  public:
    // Every name planted here has its file or sheet frame, so an untouched tree misses nothing and
    // a case can break exactly one thing. The placeholder files are split between repo/res and
    // assets/res, so the lookup has to search both roots.
    MiniTree() {
        put("repo/res/Lay/screen.json",
            R"({"version": 1, "root": {"name": "S_Genroot", "kind": "Layout", "backgroundImage": "Lay/panel.png",
                "children": [{"name": "S_ok_button.png", "kind": "Button", "normal": "Lay/ok_button.png",
                              "sound": "Sound/click.wav"}]}})");
        put("repo/res/Anim/a.ExportJson", R"({"armatures": [{"name": "a", "sound": "Sound/anim.wav"}]})");
        put("repo/res/Battle/Particle/spark.plist", R"({"count": 3, "texture": "Battle/Particle/dot.png"})");
        // Table names carry no extension: "Img/ball" is expected to be collected as
        // "Img/ball.png".
        put("repo/data/Bubble.json", R"([{"id": 1, "picpath": "Img/ball", "picgray": "Img/ball_gray"}])");
        // Three sorts of text in code: a full asset path, a path inside a comment that must not be
        // collected, and a bare name that no file has and only a sheet's frames can satisfy.
        put("repo/src/code.cpp",
            "const char* kBoom = \"Sound/boom.wav\";\n"
            "// \"Img/in_comment.png\" is only talked about\n"
            "auto frame = \"frame_a.png\";\n");
        // The texture is given relative to the sheet's own folder, so "s.png" has to come out as
        // "Sheets/s.png".
        put("assets/res/Sheets/s.plist", R"({"texture": "s.png", "frames": {"frame_a.png": {"x": 0, "y": 0,
                                             "w": 4, "h": 4}}})");
        for (const char* file :
             {"repo/res/Lay/panel.png", "assets/res/Lay/ok_button.png", "assets/res/Sound/click.wav",
              "assets/res/Sound/anim.wav", "repo/res/Battle/Particle/dot.png", "assets/res/Img/ball.png",
              "assets/res/Img/ball_gray.png", "assets/res/Sound/boom.wav", "assets/res/Sheets/s.png"}) {
            // One byte is enough because the check goes by whether a file exists, not by what it
            // holds.
            put(file, "x");
        }
    }

    // Makes the parent folders first, since opening a stream does not create them, and replaces a
    // file that is already there.
    void put(const std::string& relative, const std::string& text) {
        const fs::path path = dir_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void remove(const std::string& relative) { fs::remove(dir_ / relative); }
    fs::path repo() const { return dir_ / "repo"; }
    fs::path assets() const { return dir_ / "assets"; }

    // Collects afresh on each call, so it sees files put or removed since the last one. The map
    // makes comparisons independent of the order of the results; a name reported twice would keep
    // its last place.
    std::map<std::string, std::string> missing() const {
        std::map<std::string, std::string> out;
        for (const auto& m : findMissing(collectAssetNames(repo(), assets()), repo(), assets())) {
            out[m.name] = m.where;
        }
        return out;
    }

  private:
    // Built before the constructor's body runs, which already writes into it, and it deletes the
    // whole tree when the case ends.
    testsupport::TempDir dir_{"hexpop-assetcheck"};
};

TEST(AssetCheckTest, CollectsNamesFromEveryKindOfFileButWidgetNamesAndComments) {
    MiniTree tree;
    const AssetNames names = collectAssetNames(tree.repo(), tree.assets());
    std::map<std::string, std::string> where;
    for (const auto& n : names.names) {
        where[n.name] = n.where;
    }
    // Compared as a whole, so an extra name fails as well as a lost one. "S_ok_button.png" looks
    // like a file but is a widget's name, and "Img/in_comment.png" stands in a comment; neither
    // may appear. Places are given relative to the repository or asset root, hence "res/..."
    // without "repo/" or "assets/".
    const std::map<std::string, std::string> expected = {
        {"Lay/panel.png", "res/Lay/screen.json"},
        {"Lay/ok_button.png", "res/Lay/screen.json"},
        {"Sound/click.wav", "res/Lay/screen.json"},
        {"Sound/anim.wav", "res/Anim/a.ExportJson"},
        {"Battle/Particle/dot.png", "res/Battle/Particle/spark.plist"},
        {"Img/ball.png", "data/Bubble.json"},
        {"Img/ball_gray.png", "data/Bubble.json"},
        {"Sound/boom.wav", "src/code.cpp"},
        {"frame_a.png", "src/code.cpp"},
        {"Sheets/s.png", "res/Sheets/s.plist"},
    };
    EXPECT_EQ(where, expected);
    EXPECT_EQ(names.frames, std::set<std::string>{"frame_a.png"});
    // Holds although no file is called frame_a.png: a frame of a known sheet counts as present.
    EXPECT_TRUE(tree.missing().empty());
}

TEST(AssetCheckTest, TakingANamedFileAwayFailsWithItsNameAndWhereItIsNamed) {
    struct Case {
        const char* removed;
        std::map<std::string, std::string> missing;
    };
    // Each case lists everything that may be missing after the removal. Taking the sheet s.plist
    // away leaves only the frame name, because "Sheets/s.png" was named by that sheet alone and is
    // then no longer collected.
    const Case cases[] = {
        {"repo/res/Lay/panel.png", {{"Lay/panel.png", "res/Lay/screen.json"}}},
        {"assets/res/Lay/ok_button.png", {{"Lay/ok_button.png", "res/Lay/screen.json"}}},
        {"assets/res/Sound/anim.wav", {{"Sound/anim.wav", "res/Anim/a.ExportJson"}}},
        {"repo/res/Battle/Particle/dot.png",
         {{"Battle/Particle/dot.png", "res/Battle/Particle/spark.plist"}}},
        {"assets/res/Img/ball_gray.png", {{"Img/ball_gray.png", "data/Bubble.json"}}},
        {"assets/res/Sound/boom.wav", {{"Sound/boom.wav", "src/code.cpp"}}},
        {"assets/res/Sheets/s.png", {{"Sheets/s.png", "res/Sheets/s.plist"}}},
        // Without its sheet a frame name is a file name that does not exist.
        {"assets/res/Sheets/s.plist", {{"frame_a.png", "src/code.cpp"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        // A new tree for each case, so one removal does not carry over into the next.
        MiniTree tree;
        tree.remove(c.removed);
        EXPECT_EQ(tree.missing(), c.missing);
    }
}

TEST(AssetCheckTest, EveryVariantOfABuiltNameMustExist) {
    MiniTree tree;
    // The source holds only a comment, so no name can be collected from a literal in it; the
    // expected miss has to come from the table of built names, which ties this path to its
    // variants.
    tree.put("repo/src/world/system/game/bullet/BulletController.cpp",
             "// builds launch_background_<colour>\n");
    std::string frames;
    for (const char* colour : {"white", "red", "yellow", "blue", "green"}) {
        // The comma goes before every entry but the first, which keeps the joined text valid JSON.
        // Five colours get a frame and purple is left out, so it is the one name expected to be
        // missing.
        frames += std::string(frames.empty() ? "" : ", ") + "\"launch_background_" + colour +
                  ".png\": {\"x\": 0, \"y\": 0, \"w\": 4, \"h\": 4}";
    }
    // The sheet reuses s.png, which the tree already has in that folder, so it adds no missing
    // texture of its own.
    tree.put("assets/res/Sheets/halo.plist", R"({"texture": "s.png", "frames": {)" + frames + "}}");
    const std::map<std::string, std::string> expected = {
        {"launch_background_purple.png", "src/world/system/game/bullet/BulletController.cpp"}};
    EXPECT_EQ(tree.missing(), expected);
}

// The movements the code plays on an armature are looked up in the manifests' armatures of that name.
TEST(AssetCheckTest, APlayedMovementTheArmatureLacksIsMissing) {
    MiniTree tree;
    // Gives the tree a second armature with one movement, beside "a" from the constructor, which
    // has none.
    tree.put("repo/res/Anim/b.ExportJson",
             R"({"armatures": [{"name": "b", "movements": [{"name": "Go", "frames": 2}]}]})");
    const AssetNames names = collectAssetNames(tree.repo(), tree.assets());
    struct Case {
        const char* what;
        PlayedMovement played;
        std::vector<std::string> missing;
    };
    // A miss is reported as "armature: movement", one for each movement. "Go" exists on "b" only,
    // so playing it on "a" is a miss, and an armature that does not exist misses all its
    // movements.
    const Case cases[] = {
        {"held", {"b", {"Go"}, "src/code.cpp"}, {}},
        {"held by another armature only", {"a", {"Go"}, "src/code.cpp"}, {"a: Go"}},
        {"no such armature", {"c", {"Go", "Stop"}, "src/code.cpp"}, {"c: Go", "c: Stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> missing;
        // The played movements are passed in here, so the result depends on the case and not on
        // the table kept for the real code.
        for (const auto& m : findMissingMovements(names, {c.played})) {
            EXPECT_EQ(m.where, "src/code.cpp");
            missing.push_back(m.name);
        }
        EXPECT_EQ(missing, c.missing);
    }
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, so the
// searches in the cases below then fail with the entry's name instead of passing.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The table of built names follows the battle code: each entry's file still builds it, with no value the
// table lacks, and every name the battle code builds from a stem has an entry.
TEST(AssetCheckTest, TheBuiltNamesFollowTheBattleCode) {
    const fs::path repo = ARTGEN_REPO_DIR;
    for (const BuiltName& b : builtNames()) {
        SCOPED_TRACE(b.pattern);
        // The pattern is split at its hole: "a/b_{}.png" gives the stem "a/b_" and the tail
        // ".png". Without a hole substr could not split it, hence the ASSERT before it.
        const auto hole = b.pattern.find("{}");
        ASSERT_NE(hole, std::string::npos);
        const std::string stem = b.pattern.substr(0, hole), tail = b.pattern.substr(hole + 2);
        const std::string code = readFile(repo / b.where);
        // The leading quote makes the stem match only at the start of a string literal.
        EXPECT_NE(code.find('"' + stem), std::string::npos) << b.where << " no longer builds it";
        // Finds names of this pattern that the code spells out in full, such as "a/b_red.png", and
        // captures "red". Dots and slashes of the stem and tail are escaped so that a dot matches
        // only a dot.
        const std::regex spelled('"' + std::regex_replace(stem, std::regex(R"([./])"), R"(\$&)") +
                                 R"(([A-Za-z0-9]+))" +
                                 std::regex_replace(tail, std::regex(R"([./])"), R"(\$&)") + '"');
        for (auto it = std::sregex_iterator(code.begin(), code.end(), spelled); it != std::sregex_iterator();
             ++it) {
            const std::string value = (*it)[1].str();
            EXPECT_NE(std::find(b.variants.begin(), b.variants.end(), value), b.variants.end())
                << b.where << " names " << (*it)[0].str();
        }
    }
    // A literal stem joined at run time to a number or a name and an asset extension, or a format with a
    // hole.
    const std::regex built(
        R"re("([A-Za-z0-9_./-]+)"\s*\+\s*std::[^;]*?\+\s*"[A-Za-z0-9_./-]*\.(png|jpg|plist|wav|mp3|ogg)"|"([A-Za-z0-9_./-]*\{\}[A-Za-z0-9_./-]*\.(png|jpg|plist|wav|mp3|ogg))")re");
    // Goes the other way round, from the code to the table, so that a newly built name without an
    // entry is noticed.
    for (const auto& entry : fs::recursive_directory_iterator(repo / "src/world/system/game")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string code = readFile(entry.path());
        for (auto it = std::sregex_iterator(code.begin(), code.end(), built); it != std::sregex_iterator();
             ++it) {
            // Group 1 is set for a joined name and group 3 for a format: "a/b_" +
            // std::to_string(n) + ".png" gives "a/b_", while "a/b_{}.png" gives the whole pattern.
            const std::string stem = (*it)[1].matched ? (*it)[1].str() : (*it)[3].str();
            // A prefix is enough, because a joined name yields only the part before its first plus
            // sign.
            const bool known = std::any_of(builtNames().begin(), builtNames().end(), [&](const BuiltName& b) {
                return b.pattern.starts_with(stem) || b.pattern == stem;
            });
            EXPECT_TRUE(known) << entry.path().filename().string() << " builds " << stem << "...";
        }
    }
}

// The table of played movements follows the code: each entry's file still names the armature and every
// movement of the entry.
TEST(AssetCheckTest, ThePlayedMovementsFollowTheCode) {
    const fs::path repo = ARTGEN_REPO_DIR;
    for (const PlayedMovement& p : playedMovements()) {
        SCOPED_TRACE(p.armature + " in " + p.where);
        const std::string code = readFile(repo / p.where);
        // Both quotes are part of the search, so a longer literal that merely contains the name
        // does not count; the movements below are searched the same way.
        EXPECT_NE(code.find('"' + p.armature + '"'), std::string::npos) << "no longer takes the armature";
        for (const std::string& movement : p.movements) {
            EXPECT_NE(code.find('"' + movement + '"'), std::string::npos) << "no longer plays " << movement;
        }
    }
}

TEST(AssetCheckTest, TheShippedTreeMissesNothingAndNoticesATakenFile) {
    const fs::path repo = ARTGEN_REPO_DIR, assets = ARTGEN_ASSET_DIR;
    // Collected once and reused by every case below, which change only what the lookup finds.
    const AssetNames names = collectAssetNames(repo, assets);
    for (const auto& m : findMissing(names, repo, assets)) {
        // Adds a failure and goes on, so one run lists every missing name.
        ADD_FAILURE() << "missing " << m.name << " (named in " << m.where << ")";
    }
    for (const auto& m : findMissingMovements(names)) {
        ADD_FAILURE() << "missing movement " << m.name << " (played in " << m.where << ")";
    }
    struct Case {
        std::string hidden;
        std::string where;
    };
    const Case cases[] = {
        {"Battle/Image/Bubble_normal_red.png", "data/Bubble.json"},
        {"Battle/Image/Battle_pic_beijing_03.png", "data/c_stage.json"},
        {"Sound/ui_click.wav", "src/resList.h"},
        {"Battle/Animation/Common.png", "res/Battle/Animation/Common.plist"},
        {"Battle/Image/Battle_pic_pot_3.png", "src/world/system/game/scene/BattleScene.cpp"},
        // The rainbow ball's aiming dots, on the plain and the extended line.
        {"Battle/Image/Battle_spot_06.png", "src/world/system/game/logic/Subline.cpp"},
        {"Battle/Image/item_extraline_white.png", "src/world/system/game/logic/Subline_Prop.cpp"},
        {"CommonRes/Image/Common_pic_shuzi_04.png", "src/world/system/game/effect/AddScoreEffect.h"},
        // The ninth avatar, which only the code names (avatar numbers 1 to 9).
        {"CommonRes/Image/Common_pic_touxiang_08.png", "src/world/system/login/StageSy/StagePropPanel.cpp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        // Hides a file by answering "not there" for it, so the real tree is never touched. The
        // slash in front keeps a longer folder name from matching: "Sound/ui_click.wav" does not
        // hide "MySound/ui_click.wav". The error code makes a path that cannot be examined count
        // as absent instead of throwing.
        const auto missing = findMissing(names, repo, assets, [&](const fs::path& p) {
            std::error_code ec;
            return !p.generic_string().ends_with("/" + c.hidden) && fs::is_regular_file(p, ec);
        });
        // Stops the case before missing[0] is read from an empty result, and demands that hiding
        // one file causes a single report.
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0].name, c.hidden);
        EXPECT_EQ(missing[0].where, c.where);
    }
}

}  // namespace
}  // namespace artgen
