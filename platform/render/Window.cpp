#include "platform/render/Window.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/input/InputDispatcher.h"
#include "platform/input/KeyCode.h"
#include "platform/render/FramePacer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SdlSupport.h"
#include "platform/scene/Director.h"

namespace platform::render {
namespace {

// The steady clock in microseconds, for the frame pacer.
std::uint64_t microsecondsNow() {
    return static_cast<std::uint64_t>(SteadyMonotonicClock().seconds() * 1e6);
}

// True when the GL behind the renderer rasterises on the processor (Mesa's llvmpipe, softpipe, swrast).
bool glIsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).rfind("opengl", 0) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string_view rasteriser(reinterpret_cast<const char*>(name));
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (rasteriser.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The index of SDL's renderer driver of that name, or -1.
int rendererDriver(std::string_view name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr && name == info.name) {
            return i;
        }
    }
    return -1;
}

KeyCode keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_MENU:
        case SDLK_F1:
            return KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        default:
            break;
    }
    if (key >= 0 && key < 128) {
        return keyCodeForChar(static_cast<char>(key));
    }
    return KeyCode::None;
}

}  // namespace

struct Window::Impl {
    // What the director calls each frame: draw and show the scene when it changed, else wait the frame out.
    struct Presenter : Renderer {
        Impl* owner = nullptr;
        void render(Scene* scene) override { owner->present(scene); }
        void idle() override { owner->idle(); }
    };

    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    Presenter presenter;
    bool videoStarted = false;
    bool vsync = false;
    // Drawing by SDL's software renderer into the window's framebuffer, which keeps its pixels.
    bool ownFramebuffer = false;
    // That framebuffer shared with the X server, where it can be; else SDL's own.
    std::unique_ptr<sdl::SharedFramebuffer> shared;
    int framesUnpumped = 0;  // frames since SDL's pump last ran
    bool mouseDown = false;
    FramePacer pacer;
    Size drawable;
    TextInputHandler textInput;
    VisibilityHandler visibility;
    TextEditHandler textEdit;
    PressHandler press;
    WheelHandler wheel;
    DisplayLostHandler displayLost;
    bool minimized = false;
    std::weak_ptr<int> hookAlive;
    std::uint64_t hookId = 0;

    Impl() { presenter.owner = this; }

    void ensureHook() {
        if (!window || !hookAlive.expired()) {
            return;
        }
        auto token = std::make_shared<int>(0);
        hookAlive = token;
        hookId = Director::instance().addFrameHook(FramePhase::Input, [this, token](float) { pump(); });
    }

    void updateDrawable() {
        resizeSharedFramebuffer();
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdlRenderer, &w, &h) != 0 || w <= 0 || h <= 0) {
            return;
        }
        Size size{static_cast<float>(w), static_cast<float>(h)};
        drawable = size;
        Director::instance().setFrameSize(size);
        redrawAll();
    }

    // The next frame draws the whole window.
    void redrawAll() {
        if (renderer) {
            renderer->invalidate();
        }
        Director::instance().markSceneChanged();
    }

    // The scene is drawn straight into the window's back buffer and shown; on the window's own
    // framebuffer only the regions that changed are drawn and sent to the screen.
    void present(Scene* scene) {
        ensureHook();
        if (!renderer) {
            waitForNextTick();  // no renderer could be made for a resized window (logged)
            return;
        }
        if (shared) {
            shared->waitUntilRead();
        }
        renderer->render(scene);
        if (ownFramebuffer) {
            const std::vector<SDL_Rect>& drawn = renderer->drawnRegions();
            if (!drawn.empty()) {
                SDL_RenderFlush(sdlRenderer);
                show(drawn.data(), static_cast<int>(drawn.size()));
            }
        } else {
            SDL_RenderPresent(sdlRenderer);
        }
        if (vsync) {
            pacer.restart(microsecondsNow());
        } else {
            waitForNextTick();
        }
    }

    // Sends regions of the window's framebuffer to the screen.
    void show(const SDL_Rect* rects, int count) {
        if (shared) {
            shared->show(rects, count);
        } else {
            SDL_UpdateWindowSurfaceRects(window, rects, count);
        }
    }

    // A software renderer drawing into a framebuffer shared with the X server, of the window's size; false
    // (and nothing made) where there can be none.
    bool makeSharedRenderer() {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        std::unique_ptr<sdl::SharedFramebuffer> made = sdl::SharedFramebuffer::create(window, w, h);
        SDL_Renderer* drawing = made ? SDL_CreateSoftwareRenderer(made->surface()) : nullptr;
        if (drawing == nullptr) {
            return false;
        }
        shared = std::move(made);
        sdlRenderer = drawing;
        return true;
    }

    // A shared framebuffer has the size it was made with: a window of another size gets a new one, and a
    // new renderer drawing into it (textures are made again for it as they are needed). Where none can be
    // made, SDL's own framebuffer follows the window.
    void resizeSharedFramebuffer() {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        if (!shared || (shared->surface()->w == w && shared->surface()->h == h)) {
            return;
        }
        shared->waitUntilRead();
        renderer.reset();
        SDL_DestroyRenderer(sdlRenderer);
        sdlRenderer = nullptr;
        shared.reset();
        if (!makeSharedRenderer()) {
            sdlRenderer = SDL_CreateRenderer(window, rendererDriver("software"), SDL_RENDERER_SOFTWARE);
        }
        if (sdlRenderer == nullptr) {
            logf(LogLevel::Error, "cannot draw in the resized window: {}", SDL_GetError());
            return;
        }
        makeRenderer();
    }

    // The scene renderer of sdlRenderer; on the window's framebuffer it draws only what changed, keeping
    // opaque copies in the framebuffer's format.
    void makeRenderer() {
        SDL_Surface* surface = shared ? shared->surface() : nullptr;
        renderer = std::make_unique<SdlRenderer>(sdlRenderer, surface);
        renderer->setRetainsFrame(ownFramebuffer, surface != nullptr ? surface->format->format : 0);
    }

    void idle() {
        ensureHook();
        waitForNextTick();
    }

    // Sleeps until the next frame is due, or until input arrives (it stays queued for the next frame's input
    // phase).
    void waitForNextTick() {
        const std::uint64_t wait = pacer.waitFrom(microsecondsNow());
        if (wait > 0) {
            // Whole milliseconds, rounded up: a wake-up before the tick is due would count as input's.
            const int ms = static_cast<int>((wait + 999) / 1000);
            int woken = sdl::waitForInput(window, ms, shared.get());
            if (woken < 0) {
                woken = SDL_WaitEventTimeout(nullptr, ms);
            }
            if (woken == 1) {
                pacer.restart(microsecondsNow());
                return;
            }
        }
        pacer.ticked(microsecondsNow());
    }

    Vec2 scenePoint(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = ww > 0 ? drawable.width / static_cast<float>(ww) : 1;
        float sy = wh > 0 ? drawable.height / static_cast<float>(wh) : 1;
        return Director::instance().frameToScene({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
    }

    void pump() {
        if (!window) {
            return;
        }
        InputDispatcher& input = Director::instance().input();
        // Everything queued now, read past the marker a wait leaves in the queue (SDL_PollEvent would stop
        // there and keep later events for the next frame). Where the server has sent nothing but its word
        // that it read the last frame, SDL's pump (three reads of the connection finding nothing) is left
        // out, but for one frame in kPumpEvery: its signals' quit and the screen saver's reset come then.
        constexpr int kPumpEvery = 15;
        if (!shared || ++framesUnpumped >= kPumpEvery || !shared->nothingElseSent()) {
            framesUnpumped = 0;
            SDL_PumpEvents();
        }
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            switch (e.type) {
                case SDL_QUIT:
                    Director::instance().end();
                    break;
                case SDL_SYSWMEVENT:
                    if (shared) {
                        shared->noteEvent(*e.syswm.msg);
                    }
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    // The driver lost what was drawn: the next frame draws it again.
                    redrawAll();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                        Director::instance().end();
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        updateDrawable();
                    } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                               e.window.event == SDL_WINDOWEVENT_SHOWN) {
                        redrawAll();
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized) {
                        minimized = true;
                        if (visibility) {
                            guardedCall([&] { visibility(false); });
                        }
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized) {
                        minimized = false;
                        redrawAll();
                        if (visibility) {
                            guardedCall([&] { visibility(true); });
                        }
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown) {
                        mouseDown = false;
                        input.queueTouchCancelled(0);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        mouseDown = true;
                        const Vec2 at = scenePoint(e.button.x, e.button.y);
                        if (press) {
                            guardedCall([&] { press(at); });
                        }
                        input.queueTouchBegan(0, at);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown) {
                        input.queueTouchMoved(0, scenePoint(e.motion.x, e.motion.y));
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        input.queueTouchEnded(0, scenePoint(e.button.x, e.button.y));
                    }
                    break;
                case SDL_MOUSEWHEEL:
                    if (wheel && e.wheel.y != 0) {
                        const float notches = static_cast<float>(
                            e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                        guardedCall([&] { wheel(notches); });
                    }
                    break;
                case SDL_KEYDOWN:
                    if (KeyCode key = keyFor(e.key.keysym.sym); key != KeyCode::None) {
                        const bool edits =
                            key == KeyCode::Backspace || (key == KeyCode::Enter && e.key.repeat == 0);
                        if (edits && textEdit && SDL_IsTextInputActive()) {
                            guardedCall([&] { textEdit(key); });
                        }
                        if (e.key.repeat == 0) {
                            input.queueKeyPressed(key);
                        }
                    }
                    break;
                case SDL_KEYUP:
                    if (KeyCode key = keyFor(e.key.keysym.sym); key != KeyCode::None) {
                        input.queueKeyReleased(key);
                    }
                    break;
                case SDL_TEXTINPUT:
                    if (textInput) {
                        std::string text = e.text.text;
                        guardedCall([&] { textInput(text); });
                    }
                    break;
                default:
                    break;
            }
        }
    }

    void close() {
        if (window) {
            sdl::watchDisplayLoss(nullptr, {});
        }
        Director& director = Director::instance();
        if (!hookAlive.expired()) {
            director.removeFrameHook(hookId);
        }
        hookAlive.reset();
        if (director.getRenderer() == &presenter) {
            director.setRenderer(nullptr);
        }
        renderer.reset();
        if (shared) {
            shared->waitUntilRead();
        }
        if (sdlRenderer) {
            SDL_DestroyRenderer(sdlRenderer);
            sdlRenderer = nullptr;
        }
        shared.reset();
        if (window) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            videoStarted = false;
        }
        mouseDown = false;
        ownFramebuffer = false;
        pacer.reset();
        drawable = {};
    }

    // The asked size at the design aspect, shrunk to fit the screen's usable area.
    static Size fittedSize(const WindowOptions& options) {
        float aspect =
            options.designSize.height > 0 ? options.designSize.width / options.designSize.height : 0.5625f;
        float h = options.windowSize.height > 0 ? options.windowSize.height : 960;
        float w = h * aspect;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Room for the title bar and borders.
            float s = std::min({1.0f, usable.w * 0.95f / w, usable.h * 0.9f / h});
            w *= s;
            h *= s;
        }
        return {std::max(1.0f, std::round(w)), std::max(1.0f, std::round(h))};
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
    impl_->close();
}

bool Window::open(const WindowOptions& options) {
    if (impl_->window) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logf(LogLevel::Error, "no display for a window: {}", SDL_GetError());
        return false;
    }
    impl_->videoStarted = true;
    Size size = Impl::fittedSize(options);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<int>(size.width), static_cast<int>(size.height), flags);
    if (!impl_->window) {
        logf(LogLevel::Error, "cannot open a window: {}", SDL_GetError());
        impl_->close();
        return false;
    }
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                           (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Without direct rendering, SDL's software renderer draws into the window's own framebuffer: it keeps
    // its pixels, so a frame draws and sends only what changed, and no GL (with the compiler a processor
    // GL carries) is loaded. Else GL, with GLES2 where the GL got rasterises on the processor anyway. A
    // driver named in SDL_RENDER_DRIVER is kept as asked.
    const char* askedDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = askedDriver != nullptr && std::string_view(askedDriver) == "software";
    if ((askedDriver == nullptr && !sdl::rendersDirect(impl_->window)) || software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (impl_->makeSharedRenderer()) {
            impl_->ownFramebuffer = true;
        } else if (const int index = rendererDriver("software"); index >= 0) {
            impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, index, SDL_RENDERER_SOFTWARE);
            impl_->ownFramebuffer = impl_->sdlRenderer != nullptr;
        }
    }
    if (!impl_->sdlRenderer) {
        impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, rendererFlags);
    }
    if (const int gles2 = rendererDriver("opengles2"); !impl_->ownFramebuffer && impl_->sdlRenderer &&
                                                       gles2 >= 0 && askedDriver == nullptr &&
                                                       glIsSoftware(impl_->sdlRenderer)) {
        SDL_DestroyRenderer(impl_->sdlRenderer);
        impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, gles2, rendererFlags);
        if (!impl_->sdlRenderer) {
            impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, rendererFlags);
        }
    }
    if (!impl_->sdlRenderer) {
        impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl_->sdlRenderer) {
        logf(LogLevel::Error, "cannot draw in the window: {}", SDL_GetError());
        impl_->close();
        return false;
    }
    SDL_RendererInfo info;
    // Regions sent to the window's framebuffer never wait for the screen, whatever the renderer says.
    impl_->vsync = SDL_GetRendererInfo(impl_->sdlRenderer, &info) == 0 &&
                   (info.flags & SDL_RENDERER_PRESENTVSYNC) && !impl_->ownFramebuffer;
    sdl::watchDisplayLoss(impl_->window, [impl = impl_.get()] {
        if (impl->displayLost) {
            impl->displayLost();
        }
    });
    impl_->makeRenderer();
    impl_->updateDrawable();
    Director& director = Director::instance();
    if (options.realTimeClock) {
        director.setFrameClock(std::make_unique<RealFrameClock>());
    }
    director.setRenderer(&impl_->presenter);
    impl_->ensureHook();
    logf(LogLevel::Info, "window {}x{} ({} renderer)", static_cast<int>(impl_->drawable.width),
         static_cast<int>(impl_->drawable.height), info.name ? info.name : "?");
    return true;
}

void Window::close() {
    impl_->close();
}

bool Window::isOpen() const {
    return impl_->window != nullptr;
}

Size Window::getWindowSize() const {
    int w = 0, h = 0;
    if (impl_->window) {
        SDL_GetWindowSize(impl_->window, &w, &h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

Size Window::getDrawableSize() const {
    return impl_->drawable;
}

void Window::pumpEvents() {
    impl_->pump();
}

bool Window::saveScreenshot(const std::string& path) {
    Scene* scene = Director::instance().getRunningScene();
    if (!impl_->window || !impl_->renderer || scene == nullptr) {
        logf(LogLevel::Warning, "no scene to save as {}", path);
        return false;
    }
    const int w = static_cast<int>(impl_->drawable.width), h = static_cast<int>(impl_->drawable.height);
    Image image(w, h);
    // A shown back buffer holds nothing defined: the scene is drawn again, whole, to be read, then shown.
    if (impl_->shared) {
        impl_->shared->waitUntilRead();
    }
    impl_->renderer->invalidate();
    impl_->renderer->render(scene);
    int result =
        SDL_RenderReadPixels(impl_->sdlRenderer, nullptr, sdl::kPixelFormat, image.pixels.data(), w * 4);
    if (impl_->ownFramebuffer) {
        const SDL_Rect whole{0, 0, w, h};
        impl_->show(&whole, 1);
    } else {
        SDL_RenderPresent(impl_->sdlRenderer);
    }
    if (result != 0) {
        logf(LogLevel::Warning, "cannot read the frame for {}: {}", path, SDL_GetError());
        return false;
    }
    return savePng(image, path);
}

void Window::setTextEditHandler(TextEditHandler handler) {
    impl_->textEdit = std::move(handler);
}

void Window::setPressHandler(PressHandler handler) {
    impl_->press = std::move(handler);
}

void Window::setWheelHandler(WheelHandler handler) {
    impl_->wheel = std::move(handler);
}

void Window::setDisplayLostHandler(DisplayLostHandler handler) {
    impl_->displayLost = std::move(handler);
}

void Window::setVisibilityHandler(VisibilityHandler handler) {
    impl_->visibility = std::move(handler);
}

void Window::setTextInputHandler(TextInputHandler handler) {
    impl_->textInput = std::move(handler);
}

void Window::startTextInput() {
    if (impl_->window) {
        SDL_StartTextInput();
    }
}

void Window::stopTextInput() {
    if (impl_->window) {
        SDL_StopTextInput();
    }
}

SdlRenderer* Window::renderer() {
    return impl_->renderer.get();
}

}  // namespace platform::render
