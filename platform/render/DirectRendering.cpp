// Kept apart: the X11 headers define macros (None, Bool, Status) that clash with the engine's names.
#include <SDL_syswm.h>

#include "platform/render/SdlSupport.h"

namespace platform::render::sdl {

bool rendersDirect(SDL_Window* window) {
#if defined(HEXPOP_HAS_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        int opcode = 0, event = 0, error = 0;
        Display* display = info.info.x11.display;
        return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
               XQueryExtension(display, "DRI2", &opcode, &event, &error);
    }
#else
    (void)window;
#endif
    return true;
}

}  // namespace platform::render::sdl
