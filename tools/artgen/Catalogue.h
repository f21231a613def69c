#pragma once
// Every picture the build draws: the bubble table's pictures, the stage backgrounds, the pictures that
// layouts and code name, the shared interface kit, and the sprite sheets with their frames. Built from
// the repository's tables and layouts, so a new table row or layout picture gets its art on the next build.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace artgen {

struct Picture {
    std::string name;  // a path under res/, or a frame name inside a sheet
    int width = 0;
    int height = 0;
    bool gray = false;  // drawn, then turned grey
    std::function<void(cairo_t*)> draw;
    std::string group;  // for the contact sheet: "bubble", "prop", "icon", "button", "panel", "scene", ...
};

struct Sheet {
    std::string atlas;    // the frame list, a path under res/ (".plist")
    std::string texture;  // the packed picture, in the atlas's folder
    std::vector<Picture> frames;
};

struct Catalogue {
    std::vector<Picture> pictures;
    std::vector<Sheet> sheets;
    // Picture names that layouts ask for and that no rule knows how to draw.
    std::vector<std::string> unknown;
};

// Reads data/Bubble.json, data/c_stage.json and the layouts under res/ of `repo`.
Catalogue buildCatalogue(const std::filesystem::path& repo);

// The look a layout picture gets from the words of its name ("..._button_green_pressed.png" is a green
// button pressed). False when no word names a look.
bool pictureFromName(const std::string& name, int width, int height, Picture& out);

}  // namespace artgen
