#pragma once
// What the X server shows of a window, read over a connection of the test's own: the pixels that reached
// the screen, not the renderer's. Nothing where the display is not X.
#include <optional>
#include <string>

#include "platform/base/Geometry.h"

// The pixel at (x, y) of the top-level window titled `title`, in its pixels; nullopt without an X display,
// such a window, or with the point outside it.
std::optional<platform::Color4B> shownPixel(const std::string& title, int x, int y);

// Asks the X server to give that window the size, as a window manager would; false where it cannot.
bool resizeShownWindow(const std::string& title, int width, int height);
