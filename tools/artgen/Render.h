#pragma once
// Renders the catalogue into the asset folder: each picture as PNG, each sprite sheet packed into one
// texture with its JSON frame list; and the review sheets (every picture on one page, a battle board).
#include <filesystem>
#include <string>

#include "tools/artgen/Catalogue.h"

namespace artgen {

// Writes every picture and sheet under `out`/res. Returns the number of files that failed to write.
int renderCatalogue(const Catalogue& cat, const std::filesystem::path& out);

// Every picture of the groups in `groups` (comma separated; empty for all but backgrounds), scaled into
// cells of a grid with its file name under it.
bool renderContactSheet(const Catalogue& cat, const std::string& groups, const std::string& path);

// A battle board composed from the rendered pictures under `out`: background, frame, roof, rows of every
// bubble kind the table has, the aiming dots, the launcher with its halo and ball, and the pots.
bool renderBoardSheet(const Catalogue& cat, const std::filesystem::path& out, const std::string& path);

}  // namespace artgen
