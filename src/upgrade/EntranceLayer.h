#pragma once
// The entrance splash: the loading picture on a white layer (its own layout), which fades out after a
// second. It runs at most once until the updater starts the game and clears its flag.
#include <functional>
#include <string>

inline bool ENTRANCE_LAYER_HAS_RUN = false;

class EntranceLayer {
  public:
    // The splash's picture and its placing for a visible size: the 3:4 screen of a tablet gets its own.
    struct Look {
        float designWidth;
        float scale;
        float offsetX, offsetY;
        std::string picture;  // the image widget of the splash layout that shows
    };
    static Look lookFor(float visibleWidth, float visibleHeight);

    // Shows the splash on the updater's scene (or the running one) and calls `callback` when it has gone;
    // at once, showing nothing, when it has run already.
    static void run(std::function<void()> callback);
};
