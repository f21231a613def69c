// Kept apart: the X11 headers define macros (None, Bool, Status) that clash with the engine's names.
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/render/SdlSupport.h"

namespace platform::render::sdl {
namespace {

std::function<void()> g_displayLost;

#if defined(HEXPOP_HAS_X11) && defined(SDL_VIDEO_DRIVER_X11)
// The X display the window is on; null for none or for a window on another video driver.
Display* x11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11) {
        return info.info.x11.display;
    }
    return nullptr;
}

// Xlib's handler of a lost connection; Xlib ends the process if it returns. Xlib's own ends it through
// exit(), whose static destructors would tear the engine down under the game, in the middle of a frame.
int displayLost(Display*) {
    static bool called = false;
    if (!called) {
        called = true;  // a second loss while the hook runs ends at once
        logf(LogLevel::Error, "the connection to the display was lost: the game ends");
        if (g_displayLost) {
            guardedCall([] { g_displayLost(); });
        }
    }
    std::fflush(nullptr);
    std::_Exit(1);
}
#endif

}  // namespace

bool rendersDirect(SDL_Window* window) {
#if defined(HEXPOP_HAS_X11) && defined(SDL_VIDEO_DRIVER_X11)
    if (Display* display = x11Display(window)) {
        int opcode = 0, event = 0, error = 0;
        return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
               XQueryExtension(display, "DRI2", &opcode, &event, &error);
    }
#else
    (void)window;
#endif
    return true;
}

void watchDisplayLoss(SDL_Window* window, std::function<void()> lost) {
    g_displayLost = std::move(lost);
#if defined(HEXPOP_HAS_X11) && defined(SDL_VIDEO_DRIVER_X11)
    if (g_displayLost && x11Display(window) != nullptr) {
        XSetIOErrorHandler(displayLost);
    }
#else
    (void)window;
#endif
}

}  // namespace platform::render::sdl
