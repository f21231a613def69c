// Kept apart: the X11 headers define macros (None, Bool, Status) that clash with the engine's names.
#include <SDL_syswm.h>
#include <poll.h>
#if defined(HEXPOP_HAS_XSHM) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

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

#if defined(HEXPOP_HAS_XSHM) && defined(SDL_VIDEO_DRIVER_X11)
// Set while a segment is attached: the server's refusal comes back as an error, not a status.
bool g_attachRefused = false;
int refuseAttach(Display*, XErrorEvent*) {
    g_attachRefused = true;
    return 0;
}
#endif

}  // namespace

#if defined(HEXPOP_HAS_XSHM) && defined(SDL_VIDEO_DRIVER_X11)
struct SharedFramebuffer::Impl {
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    SDL_Surface* surface = nullptr;
    int completionEvent = 0;
    // The request that sent the last region, and whether the server has said it read it.
    unsigned long lastPut = 0;
    bool read = true;

    ~Impl() {
        if (completionEvent != 0) {
            SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
        }
        if (image != nullptr) {
            image->data = nullptr;  // the segment's, not Xlib's to free
            XDestroyImage(image);
        }
        if (segment.shmaddr != nullptr && segment.shmaddr != reinterpret_cast<char*>(-1)) {
            shmdt(segment.shmaddr);
        }
        if (gc != nullptr) {
            XFreeGC(display, gc);
        }
    }
};

std::unique_ptr<SharedFramebuffer> SharedFramebuffer::create(SDL_Window* window, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || width <= 0 || height <= 0 || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    Display* display = info.info.x11.display;
    if (XShmQueryExtension(display) != True) {
        return nullptr;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) {
        return nullptr;
    }
    std::unique_ptr<SharedFramebuffer> out(new SharedFramebuffer);
    Impl& d = *out->impl_;
    d.display = display;
    d.window = info.info.x11.window;
    d.image =
        XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
                        &d.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Only the layout the renderer draws fastest: 32-bit pixels, red, green and blue in bytes 2, 1, 0.
    if (d.image == nullptr || d.image->bits_per_pixel != 32 || d.image->red_mask != 0xff0000 ||
        d.image->green_mask != 0xff00 || d.image->blue_mask != 0xff || d.image->byte_order != LSBFirst) {
        return nullptr;
    }
    // Readable and writable by this user only.
    d.segment.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(d.image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (d.segment.shmid < 0) {
        return nullptr;
    }
    d.segment.shmaddr = static_cast<char*>(shmat(d.segment.shmid, nullptr, 0));
    if (d.segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(d.segment.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    d.image->data = d.segment.shmaddr;
    d.segment.readOnly = False;
    g_attachRefused = false;
    XSync(display, False);
    auto previous = XSetErrorHandler(refuseAttach);
    const Status status = XShmAttach(display, &d.segment);
    XSync(display, False);
    XSetErrorHandler(previous);
    // Gone once both sides let go of it, whatever ends the process.
    shmctl(d.segment.shmid, IPC_RMID, nullptr);
    if (status == 0 || g_attachRefused) {
        return nullptr;
    }
    d.attached = true;
    d.gc = XCreateGC(display, d.window, 0, nullptr);
    d.completionEvent = XShmGetEventBase(display) + ShmCompletion;
    d.surface = SDL_CreateRGBSurfaceWithFormatFrom(d.segment.shmaddr, width, height, 32,
                                                   d.image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
    if (d.gc == nullptr || d.surface == nullptr) {
        return nullptr;
    }
    // The server's word that it read a region comes as an X event, handed on by SDL's pump.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return out;
}

SharedFramebuffer::SharedFramebuffer() : impl_(std::make_unique<Impl>()) {}

SharedFramebuffer::~SharedFramebuffer() = default;

SDL_Surface* SharedFramebuffer::surface() const {
    return impl_->surface;
}

void SharedFramebuffer::show(const SDL_Rect* rects, int count) {
    Impl& d = *impl_;
    // Each region cut to the image (the server refuses one reaching out of it), empty ones left out; the
    // last one sent asks for the server's word that it was read.
    const SDL_Rect whole{0, 0, d.surface->w, d.surface->h};
    int last = -1;
    for (int i = 0; i < count; ++i) {
        if (SDL_HasIntersection(&rects[i], &whole) == SDL_TRUE) {
            last = i;
        }
    }
    for (int i = 0; i <= last; ++i) {
        SDL_Rect r;
        if (SDL_IntersectRect(&rects[i], &whole, &r) == SDL_TRUE) {
            XShmPutImage(d.display, d.window, d.gc, d.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                         static_cast<unsigned>(r.h), i == last ? True : False);
        }
    }
    if (last >= 0) {
        d.lastPut = NextRequest(d.display) - 1;
        d.read = false;
        XFlush(d.display);
    }
}

bool SharedFramebuffer::shownRead() const {
    return impl_->read;
}

bool SharedFramebuffer::sentAll() const {
    // Each request queued numbers the next one past it.
    return NextRequest(impl_->display) - 1 == impl_->lastPut;
}

void SharedFramebuffer::waitUntilRead() {
    Impl& d = *impl_;
    XEvent event;
    // The word may have come since the pump read the connection; else the server answers a round trip
    // only once it has handled every request before it.
    while (!d.read && XCheckTypedEvent(d.display, d.completionEvent, &event) == True) {
        noteXEvent(&event);
    }
    if (!d.read) {
        XSync(d.display, False);
        d.read = true;
    }
}

bool SharedFramebuffer::noteXEvent(const void* xevent) {
    Impl& d = *impl_;
    const auto& event = *static_cast<const XEvent*>(xevent);
    if (event.type != d.completionEvent) {
        return false;
    }
    const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
    if (done.shmseg == d.segment.shmseg && done.serial >= d.lastPut) {
        d.read = true;
    }
    return true;
}

bool SharedFramebuffer::noteEvent(const SDL_SysWMmsg& message) {
    return message.subsystem == SDL_SYSWM_X11 && noteXEvent(&message.msg.x11.event);
}

bool SharedFramebuffer::takeQueuedWords() {
    Impl& d = *impl_;
    while (XEventsQueued(d.display, QueuedAlready) > 0) {
        XEvent event;
        XPeekEvent(d.display, &event);
        if (!noteXEvent(&event)) {
            return false;
        }
        XNextEvent(d.display, &event);
    }
    return true;
}

bool SharedFramebuffer::nothingElseSent() {
    // One read of the connection; then only what it queued is looked at.
    XEventsQueued(impl_->display, QueuedAfterReading);
    return takeQueuedWords();
}
#else
struct SharedFramebuffer::Impl {};
std::unique_ptr<SharedFramebuffer> SharedFramebuffer::create(SDL_Window*, int, int) {
    return nullptr;
}
SharedFramebuffer::SharedFramebuffer() : impl_(std::make_unique<Impl>()) {}
SharedFramebuffer::~SharedFramebuffer() = default;
SDL_Surface* SharedFramebuffer::surface() const {
    return nullptr;
}
void SharedFramebuffer::show(const SDL_Rect*, int) {}
void SharedFramebuffer::waitUntilRead() {}
bool SharedFramebuffer::shownRead() const {
    return true;
}
bool SharedFramebuffer::sentAll() const {
    return false;
}
bool SharedFramebuffer::noteXEvent(const void*) {
    return false;
}
bool SharedFramebuffer::noteEvent(const SDL_SysWMmsg&) {
    return false;
}
bool SharedFramebuffer::takeQueuedWords() {
    return false;
}
bool SharedFramebuffer::nothingElseSent() {
    return false;
}
#endif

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

int waitForInput(SDL_Window* window, int timeoutMs, SharedFramebuffer* shared) {
#if defined(HEXPOP_HAS_X11) && defined(SDL_VIDEO_DRIVER_X11)
    Display* display = x11Display(window);
    if (display == nullptr) {
        return -1;
    }
    // What is queued already, in SDL's queue or Xlib's, needs no wait. The framebuffer's word that the
    // server read a frame is taken here, not counted as input.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) {
        return 1;
    }
    // A frame just sent was flushed, and the connection read, by `show`: a flush with nothing to send
    // would read it once more to find nothing.
    if (shared == nullptr || !shared->sentAll()) {
        XFlush(display);
    }
    if (shared != nullptr ? !shared->takeQueuedWords() : XEventsQueued(display, QueuedAlready) > 0) {
        return 1;
    }
    if (shared != nullptr && !shared->shownRead()) {
        // The server's word that it read the frame comes within the wait, and waking for it costs about
        // what sending the frame does. The wait is slept through (a signal ends it); input waits for the
        // next frame's pump, as in a window whose frames wait for the screen.
        return poll(nullptr, 0, timeoutMs) == 0 ? 0 : 1;
    }
    // Anything the server sends, or a signal (SDL turns SIGINT and SIGTERM into a quit at the next pump),
    // ends the wait; the next frame's pump reads it.
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    return poll(&connection, 1, timeoutMs) == 0 ? 0 : 1;
#else
    (void)window;
    (void)timeoutMs;
    (void)shared;
    return -1;
#endif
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
