#pragma once
// What the X server shows of the window, read over the window's own connection, so the read comes after
// every frame sent before it: the pixels that reached the screen, not the renderer's. Nothing where the
// display is not X.
#include <optional>

#include "platform/base/Geometry.h"

struct SDL_Window;

// The one open window of the process; null for none.
SDL_Window* openWindow();

// The pixel at (x, y) of the window, in its pixels; nullopt off X or outside what the screen shows of it.
std::optional<platform::Color4B> shownPixel(SDL_Window* window, int x, int y);

// Asks the X server to give the window the size, as a window manager would; false off X.
bool resizeShownWindow(SDL_Window* window, int width, int height);

// Has the X server send the window a click of the first button at (x, y), its press and its release, as the
// pointer's would come; false off X.
bool sendShownClick(SDL_Window* window, int x, int y);
