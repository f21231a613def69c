#pragma once
// Art drawn for image files the game names but that do not exist: we ship no original pictures, so a
// bubble named by colour shows as a shaded disc of that colour, panels and buttons as rounded boxes,
// and anything else as a magenta and black checker that is plainly missing.
#include <string_view>

#include "platform/base/Geometry.h"
#include "platform/render/Image.h"

namespace platform::render {

enum class PlaceholderKind { Bubble, Panel, Button, Missing };

struct PlaceholderStyle {
    PlaceholderKind kind = PlaceholderKind::Missing;
    Color4B color;
    Size size;
};

// Reads the file name (directory and extension dropped, split into words at separators, case changes and
// digits). A button word ("button", "btn", "anniu") makes a button, else a panel word ("panel", "bg",
// "di", "background") a panel, else a colour word (red/hong, yellow/huang, blue/lan, green/lv,
// purple/zi) or a colour number 1-5 next to a bubble word ("ball", "bubble", "bullet", "spot", "qiu",
// "pao") a bubble. Buttons and panels take a colour word too. Everything else is Missing.
PlaceholderStyle placeholderStyleFor(std::string_view name);

// The art for a style, at the style's size.
Image drawPlaceholder(const PlaceholderStyle& style);

}  // namespace platform::render
