/*
 * Gathers the names of the pictures, sounds and sheets that the resource JSON, data tables and C++
 * sources refer to, and reports those that no file or sprite sheet frame provides.
 * collectAssetNames fills one AssetNames through the readers in the unnamed namespace, then cuts
 * the list to one entry per name; findMissing takes that result and tests it against the search
 * paths. Movements run beside this: the same readers record what the armature manifests offer, and
 * findMissingMovements compares that with a list of played ones. Names that code assembles at run
 * time can't be found by scanning, so builtNames lists them by hand.
 */
#include "tools/artgen/AssetCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace artgen {
namespace fs = std::filesystem;
namespace {

// These suffixes alone decide what counts as an asset name, so a file type left out here is never
// looked for. The match is case-sensitive.
constexpr std::array<const char*, 6> kExtensions = {".png", ".jpg", ".plist", ".wav", ".mp3", ".ogg"};
// The game's search paths, relative to the repository or the asset folder.
constexpr std::array<const char*, 3> kSearchPaths = {"src", "res", ""};

// A string with a space is taken for prose and rejected, even if it ends in an extension. The size
// test rejects a bare ".png", which code may use as a suffix to append.
bool isAssetName(const std::string& s) {
    if (s.empty() || s.find(' ') != std::string::npos) {
        return false;
    }
    for (const char* ext : kExtensions) {
        if (s.size() > std::strlen(ext) && s.ends_with(ext)) {
            return true;
        }
    }
    return false;
}

// A file that can't be opened gives an empty string, which the JSON readers then drop as
// unparsable.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string relativeName(const fs::path& file, const fs::path& base) {
    return fs::relative(file, base).generic_string();
}

// A missing folder gives an empty list, so either root may lack a subfolder. Extensions are
// compared with their dot and exact case.
std::vector<fs::path> filesUnder(const fs::path& dir, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return out;
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string ext = entry.path().extension().string();
        if (std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return ext == e; })) {
            out.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting keeps the reports stable, since the first
    // file to name an asset is the one reported.
    std::sort(out.begin(), out.end());
    return out;
}

// Every string value that names an asset, anywhere in the document (widget names excepted).
void jsonNames(const nlohmann::json& node, const std::string& where, std::vector<NamedAsset>& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (value.is_string()) {
                // Only a string directly under "name" is excepted; an object or array under that
                // key is still searched.
                if (key != "name" && isAssetName(value.get<std::string>())) {
                    out.push_back({value.get<std::string>(), where});
                }
            } else {
                jsonNames(value, where, out);
            }
        }
    } else if (node.is_array()) {
        for (const auto& v : node) {
            if (v.is_string() && isAssetName(v.get<std::string>())) {
                out.push_back({v.get<std::string>(), where});
            } else {
                // Strings that are no asset name also land here and fall through, as the function
                // acts only on objects and arrays.
                jsonNames(v, where, out);
            }
        }
    }
}

// A sprite sheet: its texture (beside the sheet) is named, its frames are provided.
void sheetNames(const nlohmann::json& doc, const fs::path& file, const fs::path& resDir,
                const std::string& where, AssetNames& out) {
    // The texture is written relative to its sheet, but names are looked up relative to the
    // resource folder, so the sheet's folder goes in front. For res/Battle/a.plist, the texture
    // "b.png" becomes "Battle/b.png"; without a texture entry the name is "Battle/a.png".
    const std::string dir = fs::path(relativeName(file, resDir)).parent_path().generic_string();
    std::string texture = fs::path(relativeName(file, resDir)).replace_extension(".png").generic_string();
    if (auto t = doc.find("texture"); t != doc.end() && t->is_string()) {
        texture = (dir.empty() ? "" : dir + "/") + t->get<std::string>();
    }
    out.names.push_back({texture, where});
    for (const auto& [frame, rect] : doc["frames"].items()) {
        out.frames.insert(frame);
    }
}

// An armature manifest: the movements of each armature.
void armatureMovements(const nlohmann::json& armatures, AssetNames& out) {
    for (const auto& armature : armatures) {
        if (!armature.is_object() || !armature.contains("name") || !armature["name"].is_string()) {
            continue;
        }
        // The entry is created even when the armature lists no movements, and armatures of the
        // same name in several manifests pool theirs.
        std::set<std::string>& movements = out.movements[armature["name"].get<std::string>()];
        if (auto list = armature.find("movements"); list != armature.end() && list->is_array()) {
            for (const auto& movement : *list) {
                if (movement.is_object() && movement.contains("name") && movement["name"].is_string()) {
                    movements.insert(movement["name"].get<std::string>());
                }
            }
        }
    }
}

// `base` only shortens the path shown in reports, while `resDir` is the root that sheet textures
// are named from.
void readResFolder(const fs::path& base, const fs::path& resDir, AssetNames& out) {
    for (const auto& file : filesUnder(resDir, {".json", ".ExportJson", ".plist"})) {
        if (file.string().find("/iphone5/Stage/Data/") != std::string::npos) {
            continue;  // stage layouts name cells, never files
        }
        // With exceptions turned off, a bad document comes back as discarded. That also covers a
        // .plist in XML form, as only JSON parses here.
        const auto doc = nlohmann::json::parse(readText(file), nullptr, false);
        if (doc.is_discarded()) {
            continue;  // the loaders report bad files themselves
        }
        const std::string where = relativeName(file, base);
        // Sheets skip jsonNames: their frame keys are things provided, not files wanted. The
        // armature test below stands apart, so one document can feed both.
        if (doc.is_object() && doc.contains("frames") && doc["frames"].is_object()) {
            sheetNames(doc, file, resDir, where, out);
        } else {
            jsonNames(doc, where, out.names);
        }
        if (doc.is_object() && doc.contains("armatures") && doc["armatures"].is_array()) {
            armatureMovements(doc["armatures"], out);
        }
    }
}

// A picture column such as "a/b" yields "a/b.png". A value that already has an extension was
// collected by jsonNames, so it is left out here.
void readTables(const fs::path& repo, AssetNames& out) {
    // Columns that hold a picture path without its extension.
    static const std::array<const char*, 3> pictureColumns = {"picpath", "picgray", "itempic"};
    for (const auto& file : filesUnder(repo / "data", {".json"})) {
        const auto doc = nlohmann::json::parse(readText(file), nullptr, false);
        if (!doc.is_array()) {
            continue;
        }
        const std::string where = relativeName(file, repo);
        jsonNames(doc, where, out.names);
        for (const auto& row : doc) {
            if (!row.is_object()) {
                continue;
            }
            for (const char* column : pictureColumns) {
                if (auto v = row.find(column); v != row.end() && v->is_string() &&
                                               !v->get<std::string>().empty() &&
                                               !isAssetName(v->get<std::string>())) {
                    out.names.push_back({v->get<std::string>() + ".png", where});
                }
            }
        }
    }
}

void readCode(const fs::path& repo, AssetNames& out) {
    // The whole literal must consist of these characters, so a format string such as "pic_%d.png"
    // doesn't match; such names belong in builtNames.
    const std::regex literal("\"([A-Za-z0-9_./-]+)\"");
    for (const auto& file : filesUnder(repo / "src", {".h", ".cpp"})) {
        std::istringstream lines(readText(file));
        const std::string where = relativeName(file, repo);
        for (std::string line; std::getline(lines, line);) {
            const auto first = line.find_first_not_of(" \t");
            // Skips lines that are wholly comment, including the starred lines of a block. A
            // quoted name in a comment after code still counts.
            if (first != std::string::npos && (line.compare(first, 2, "//") == 0 || line[first] == '*')) {
                continue;
            }
            for (auto it = std::sregex_iterator(line.begin(), line.end(), literal);
                 it != std::sregex_iterator(); ++it) {
                const std::string name = (*it)[1].str();
                if (isAssetName(name)) {
                    out.names.push_back({name, where});
                }
            }
        }
    }
    for (const BuiltName& b : builtNames()) {
        // A row applies only while its source file exists, so `where` must be a path relative to
        // the repository.
        if (!fs::exists(repo / b.where)) {
            continue;
        }
        // Each pattern needs a "{}", and only the first is filled: "Battle_pic_pot_{}.png" with
        // "2" gives "Battle_pic_pot_2.png".
        const auto hole = b.pattern.find("{}");
        for (const std::string& v : b.variants) {
            out.names.push_back({b.pattern.substr(0, hole) + v + b.pattern.substr(hole + 2), b.where});
        }
    }
}

}  // namespace

// Keep a row in step with the code in its `where` file, because nothing compares the two. Two rows
// may give the same names, as the dot rows do; collectAssetNames then keeps the first.
const std::vector<BuiltName>& builtNames() {
    static const std::vector<BuiltName> table = {
        // The aiming lines' dots: a board colour 1 to 5, 6 (white) for the rainbow ball.
        {"Battle/Image/Battle_spot_0{}.png",
         {"1", "2", "3", "4", "5", "6"},
         "src/world/system/game/logic/Subline.cpp"},
        {"Battle/Image/Battle_spot_0{}.png",
         {"1", "2", "3", "4", "5", "6"},
         "src/world/system/game/logic/Subline_Prop.cpp"},
        {"Battle/Image/Battle_pic_pot_{}.png",
         {"1", "2", "3"},
         "src/world/system/game/scene/BattleScene.cpp"},
        // The combo counter's number, for the combos it shows.
        {"Battle/Image/Battle_pic_{}_00.png",
         {"3", "4", "5"},
         "src/world/system/game/effect/ComboTextAnimate.cpp"},
        // The loaded bullet's ring: a board colour, white for the rainbow ball.
        {"launch_background_{}.png",
         {"white", "red", "yellow", "blue", "green", "purple"},
         "src/world/system/game/bullet/BulletController.cpp"},
        // The nine avatars, by avatar number - 1, on the rankings, cards and the player's info.
        {"CommonRes/Image/Common_pic_touxiang_0{}.png",
         {"0", "1", "2", "3", "4", "5", "6", "7", "8"},
         "src/world/system/login/StageSy/StagePropPanel.cpp"},
    };
    return table;
}

// An armature may appear in several rows, one per source file that plays it, so that a report
// points at the right file.
const std::vector<PlayedMovement>& playedMovements() {
    static const std::vector<PlayedMovement> table = {
        // The tutorial's reward fly-in: the glow behind the prop and the confetti over a gift chest's.
        {"Common_UI2_Animation", {"UI_ItemGive_Back_Ani"}, "src/world/system/game/guide/GuideStepReward.cpp"},
        {"Common_UI_Animation", {"UI_Gift_Fore_Ani"}, "src/world/system/game/guide/GuideStepReward.cpp"},
        {"Item_ExtraLine_Ani",
         {"ExtraLife_New01_Ani", "ExtraLife_New02_Ani"},
         "src/world/system/game/guide/GuideStepReward.cpp"},
        // The gift chest bubble on the board.
        {"Common_UI_Animation",
         {"UI_Gift_Normal_Ani", "UI_Gift_Back_Ani"},
         "src/world/system/game/bubble/Gift.cpp"},
        // The stage start panel's start-button shine and prop hint.
        {"Common_UI_Animation",
         {"UI_Button_Shine1_Animation"},
         "src/world/system/login/StageSy/StageSelPropUI.cpp"},
        {"Common_UI2_Animation", {"UI_Item_Prompt_Ani"}, "src/world/system/login/StageSy/StageSelPropUI.cpp"},
        // The squirrel task window's shining star.
        {"Common_UI2_Animation",
         {"UI_ShineStar_Animation"},
         "src/world/system/task/SquirrelTask/SquirrelTaskUI.cpp"},
    };
    return table;
}

// An unknown armature reports each of its movements, not just itself. The result's name is a label
// such as "Item_ExtraLine_Ani: ExtraLife_New01_Ani", not a path.
std::vector<NamedAsset> findMissingMovements(const AssetNames& names,
                                             const std::vector<PlayedMovement>& played) {
    std::vector<NamedAsset> missing;
    for (const PlayedMovement& p : played) {
        const auto armature = names.movements.find(p.armature);
        for (const std::string& movement : p.movements) {
            if (armature == names.movements.end() || armature->second.count(movement) == 0) {
                missing.push_back({p.armature + ": " + movement, p.where});
            }
        }
    }
    return missing;
}

// The order of the readers matters: a name found in both a resource file and the code is reported
// against the resource file.
AssetNames collectAssetNames(const fs::path& repo, const fs::path& assets) {
    AssetNames out;
    readResFolder(repo, repo / "res", out);
    readResFolder(assets, assets / "res", out);
    readTables(repo, out);
    readCode(repo, out);
    // One entry per name: the first file that names it.
    std::vector<NamedAsset> unique;
    std::set<std::string> seen;
    for (auto& n : out.names) {
        // The set keeps its own copy of the name, so the entry can be moved out afterwards.
        if (seen.insert(n.name).second) {
            unique.push_back(std::move(n));
        }
    }
    out.names = std::move(unique);
    return out;
}

std::vector<NamedAsset> findMissing(const AssetNames& names, const fs::path& repo, const fs::path& assets,
                                    const ExistsFn& exists) {
    // An empty `exists` falls back to the disk; a caller can pass its own test to run without real
    // files.
    const ExistsFn check = exists ? exists : [](const fs::path& p) {
        std::error_code ec;
        return fs::is_regular_file(p, ec);
    };
    std::vector<NamedAsset> missing;
    for (const NamedAsset& n : names.names) {
        // A frame name must match in full, folder part included, and needs no file of its own.
        if (names.frames.count(n.name)) {
            continue;
        }
        bool found = false;
        for (const fs::path& root : {repo, assets}) {
            for (const char* dir : kSearchPaths) {
                // Tries up to six places, the three search paths under each root, and stops
                // calling `check` after the first hit. "x/a.png" is tried as src/x/a.png,
                // res/x/a.png and x/a.png. Normalising gives `check` a path without "." or ".."
                // steps inside it.
                found = found || check((root / dir / n.name).lexically_normal());
            }
        }
        if (!found) {
            missing.push_back(n);
        }
    }
    return missing;
}

}  // namespace artgen
