#include "tests/window/ShownWindow.h"

#include <optional>

// After the engine's headers: X11's macros (None, Bool, Status) clash with its names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace {

struct XWindowOf {
    Display* display = nullptr;
    ::Window window = 0;
};

// The window's X connection and window; nullopt off X.
std::optional<XWindowOf> xWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return XWindowOf{info.info.x11.display, info.info.x11.window};
}

// Set by a request the server refused (a part of the window off the screen cannot be read).
bool g_refused = false;
int refuse(Display*, XErrorEvent*) {
    g_refused = true;
    return 0;
}

}  // namespace

SDL_Window* openWindow() {
    // Windows are numbered from 1 as they are made; the tests make one at a time.
    for (Uint32 id = 1; id < 4096; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            return window;
        }
    }
    return nullptr;
}

std::optional<platform::Color4B> shownPixel(SDL_Window* window, int x, int y) {
    const std::optional<XWindowOf> shown = xWindowOf(window);
    if (!shown) {
        return std::nullopt;
    }
    Display* display = shown->display;
    const ::Window xwindow = shown->window;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, xwindow, &attributes) == 0 || x < 0 || y < 0 || x >= attributes.width ||
        y >= attributes.height) {
        return std::nullopt;
    }
    g_refused = false;
    XSync(display, False);
    auto previous = XSetErrorHandler(refuse);
    XImage* image = XGetImage(display, xwindow, x, y, 1, 1, AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (image == nullptr || g_refused) {
        if (image != nullptr) {
            XDestroyImage(image);
        }
        return std::nullopt;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    auto channel = [pixel](unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<std::uint8_t>((pixel >> shift) & 0xff);
    };
    const platform::Color4B out(channel(image->red_mask), channel(image->green_mask),
                                channel(image->blue_mask), 255);
    XDestroyImage(image);
    return out;
}

bool resizeShownWindow(SDL_Window* window, int width, int height) {
    const std::optional<XWindowOf> shown = xWindowOf(window);
    if (!shown) {
        return false;
    }
    XResizeWindow(shown->display, shown->window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(shown->display, False);
    return true;
}

bool sendShownClick(SDL_Window* window, int x, int y) {
    const std::optional<XWindowOf> shown = xWindowOf(window);
    if (!shown) {
        return false;
    }
    Display* display = shown->display;
    const ::Window xwindow = shown->window;
    bool sent = true;
    for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent click{};
        click.xbutton.type = type;
        click.xbutton.display = display;
        click.xbutton.window = xwindow;
        click.xbutton.root = DefaultRootWindow(display);
        click.xbutton.x = x;
        click.xbutton.y = y;
        click.xbutton.button = Button1;
        click.xbutton.same_screen = True;
        const long mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
        sent = XSendEvent(display, xwindow, False, mask, &click) != 0 && sent;
    }
    // Sent, not waited for: they come back over the connection as the server's events do.
    XFlush(display);
    return sent;
}
