#include "tests/window/ShownWindow.h"

// After the engine's headers: X11's macros (None, Bool, Status) clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The root's child titled `title` (no window manager reparents it under Xvfb), or 0.
::Window findWindow(Display* display, const std::string& title) {
    ::Window root = 0, parent = 0, found = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return 0;
    }
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (title == name) {
                found = children[i];
            }
            XFree(name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Set by a request the server refused (a part of the window off the screen cannot be read).
bool g_refused = false;
int refuse(Display*, XErrorEvent*) {
    g_refused = true;
    return 0;
}

}  // namespace

std::optional<platform::Color4B> shownPixel(const std::string& title, int x, int y) {
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        return std::nullopt;
    }
    const ::Window window = findWindow(display.get(), title);
    XWindowAttributes attributes;
    if (window == 0 || XGetWindowAttributes(display.get(), window, &attributes) == 0 || x < 0 || y < 0 ||
        x >= attributes.width || y >= attributes.height) {
        return std::nullopt;
    }
    g_refused = false;
    auto previous = XSetErrorHandler(refuse);
    XImage* image = XGetImage(display.get(), window, x, y, 1, 1, AllPlanes, ZPixmap);
    XSync(display.get(), False);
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

bool resizeShownWindow(const std::string& title, int width, int height) {
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        return false;
    }
    const ::Window window = findWindow(display.get(), title);
    if (window == 0) {
        return false;
    }
    XResizeWindow(display.get(), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display.get(), False);
    return true;
}
