#pragma once
// What the window tests share: whether a display is there to open a window on, and where a screenshot
// goes (the folder HEXPOP_WINDOW_SHOTS names, else the working folder).
#include <cstdlib>
#include <string>

inline bool haveDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

inline std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("HEXPOP_WINDOW_SHOTS");
    return (dir ? std::string(dir) + "/" : std::string()) + name;
}
