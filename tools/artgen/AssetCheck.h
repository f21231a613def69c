#pragma once
// The missing-asset check: every picture, sprite sheet and sound that a layout, armature manifest,
// particle file, sprite sheet, table or code constant names must exist after the build, in the source
// tree's res/ or in the generated asset folder, or be a frame of a sprite sheet. Nothing the player can
// reach then falls back to the placeholder art.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace artgen {

struct NamedAsset {
    std::string name;   // as the game asks for it ("Battle/Image/Bubble_normal_red.png", "ui_click.wav")
    std::string where;  // the file that names it, relative to the repository or the asset folder
};

struct AssetNames {
    std::vector<NamedAsset> names;
    std::set<std::string> frames;  // frame names of every sprite sheet found
    // The movements of every armature of the manifests found, by armature name.
    std::map<std::string, std::set<std::string>> movements;
};

// Names the code builds at run time, which no literal spells out whole: the pattern with "{}" where the
// code puts a colour or a number, every value it can put there, and the file that builds it.
struct BuiltName {
    std::string pattern;
    std::vector<std::string> variants;
    std::string where;
};
const std::vector<BuiltName>& builtNames();

// Movements the code plays on an armature it takes by name, and the file that plays them. A movement that
// the armature's manifest lacks would be skipped, and whatever waits for its end goes on at once.
struct PlayedMovement {
    std::string armature;
    std::vector<std::string> movements;
    std::string where;
};
const std::vector<PlayedMovement>& playedMovements();

// Reads res/ and data/ and src/ of `repo`, and the sprite sheets and manifests under `assets`/res.
AssetNames collectAssetNames(const std::filesystem::path& repo, const std::filesystem::path& assets);

// The named assets that are neither sprite-sheet frames nor files. A name is looked up as the game looks
// it up: under src/, res/ and the top of the repository, then of the asset folder; `exists` answers for
// each full candidate path (the file system by default; tests hide files through it).
using ExistsFn = std::function<bool(const std::filesystem::path& candidate)>;
std::vector<NamedAsset> findMissing(const AssetNames& names, const std::filesystem::path& repo,
                                    const std::filesystem::path& assets, const ExistsFn& exists = {});

// The played movements that no armature of that name holds, each named "armature: movement" with the file
// that plays it.
std::vector<NamedAsset> findMissingMovements(const AssetNames& names,
                                             const std::vector<PlayedMovement>& played = playedMovements());

}  // namespace artgen
