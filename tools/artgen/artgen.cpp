// artgen: draws every picture of the game and synthesises its sounds into an asset folder.
//
//   artgen --repo DIR --out DIR                 render everything (the build's asset step)
//   artgen --repo DIR --sheet FILE [--groups g]  one page with every picture (groups: bubble, prop, icon,
//                                               button, panel, battle, background, frame)
//   artgen --repo DIR --out DIR --board FILE    a battle board composed from the rendered pictures
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Render.h"
#include "tools/artgen/Sounds.h"

namespace {

int usage() {
    std::cerr << "usage: artgen --repo DIR [--out DIR] [--sheet FILE [--groups a,b]] [--board FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string repo, out, sheet, groups, board;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        if (arg == "--repo") {
            repo = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--sheet") {
            sheet = value;
        } else if (arg == "--groups") {
            groups = value;
        } else if (arg == "--board") {
            board = value;
        } else {
            return usage();
        }
    }
    if (repo.empty() || (out.empty() && sheet.empty())) {
        return usage();
    }
    const artgen::Catalogue cat = artgen::buildCatalogue(repo);
    for (const auto& name : cat.unknown) {
        std::cerr << "artgen: no drawing for '" << name << "' (the asset check will report it)\n";
    }
    int failures = 0;
    if (!sheet.empty() && !artgen::renderContactSheet(cat, groups, sheet)) {
        std::cerr << "artgen: cannot write " << sheet << "\n";
        ++failures;
    }
    if (!out.empty()) {
        if (!board.empty()) {
            if (!artgen::renderBoardSheet(cat, out, board)) {
                std::cerr << "artgen: cannot write " << board << "\n";
                ++failures;
            }
            return failures == 0 ? 0 : 1;
        }
        failures += artgen::renderCatalogue(cat, out);
        failures += artgen::renderSounds(repo, out);
        std::cout << "artgen: " << cat.pictures.size() << " pictures, " << cat.sheets.size()
                  << " sprite sheets in " << out << "\n";
    }
    return failures == 0 ? 0 : 1;
}
