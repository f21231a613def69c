// assetcheck: fails when a picture, sprite sheet or sound that the game names is missing after the build,
// or an armature lacks a movement the code plays on it.
//
//   assetcheck --repo DIR --assets DIR
#include <iostream>
#include <string>

#include "tools/artgen/AssetCheck.h"

int main(int argc, char** argv) {
    std::string repo, assets;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--repo") {
            repo = argv[i + 1];
        } else if (arg == "--assets") {
            assets = argv[i + 1];
        }
    }
    if (repo.empty() || assets.empty()) {
        std::cerr << "usage: assetcheck --repo DIR --assets DIR\n";
        return 2;
    }
    const artgen::AssetNames names = artgen::collectAssetNames(repo, assets);
    const auto missing = artgen::findMissing(names, repo, assets);
    for (const auto& m : missing) {
        std::cout << "missing: " << m.name << " (named in " << m.where << ")\n";
    }
    const auto movements = artgen::findMissingMovements(names);
    for (const auto& m : movements) {
        std::cout << "missing movement: " << m.name << " (played in " << m.where << ")\n";
    }
    std::cout << "assetcheck: " << names.names.size() << " names, " << missing.size() << " missing, "
              << movements.size() << " movements missing\n";
    return missing.empty() && movements.empty() ? 0 : 1;
}
