#pragma once
// The desktop window the game plays in: an SDL2 window of the design aspect scaled to fit the screen,
// drawing the director's scene on frames where it changed and turning the mouse into the one finger, Escape
// into the back key and closing the window into Director::end().
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/input/KeyCode.h"

namespace platform::render {

class SdlRenderer;

struct WindowOptions {
    std::string title = "hexpop";
    Size designSize{1080, 1920};
    // The size asked for, in screen points; shrunk to fit the screen. Its height sets the size, the
    // width follows the design aspect.
    Size windowSize{540, 960};
    bool resizable = true;
    bool vsync = true;
    // Windowed runs step the director with real frame times.
    bool realTimeClock = true;
};

class Window {
  public:
    // Receives typed text (UTF-8) while text input is on; the ui layer's text fields hook in here.
    using TextInputHandler = std::function<void(const std::string& text)>;
    // Told when the window is minimised (false) and when it is shown again (true): the desktop's
    // leaving and re-entering the foreground.
    using VisibilityHandler = std::function<void(bool shown)>;
    // Told of Backspace (repeats too) and Enter while text input is on, for the attached text field.
    using TextEditHandler = std::function<void(KeyCode key)>;
    // Told of every press of the finger (the left button) in scene space, before the press is dispatched:
    // a press outside the attached text field closes its input.
    using PressHandler = std::function<void(Vec2 scenePoint)>;
    // Told of each turn of the mouse wheel, in notches: positive away from the user.
    using WheelHandler = std::function<void(float notches)>;
    // Told once when the connection to the display is lost, just before the process ends with status 1
    // (the windowing system cannot go on without it): the game's last chance to keep what it holds.
    using DisplayLostHandler = std::function<void()>;

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window, sets the director's frame size to the drawable size and its renderer to this
    // window, and pumps events in the director's input phase. Returns false (and logs why) when no
    // display is available or SDL cannot draw.
    bool open(const WindowOptions& options = {});
    // Closes the window and detaches it from the director. Also done by the destructor.
    void close();
    bool isOpen() const;

    // Screen points and drawable pixels (they differ on high-density screens).
    Size getWindowSize() const;
    Size getDrawableSize() const;

    // Handles the pending SDL events now (the input-phase hook calls it each frame): mouse button down,
    // motion and up become touch 0 in scene space, losing focus cancels it, Escape is KeyCode::Back,
    // typed text goes to the text input handler, minimising and restoring go to the visibility handler,
    // closing the window ends the director.
    void pumpEvents();

    // Draws the running scene now and writes it as PNG; false (logged) without a scene or on failure.
    bool saveScreenshot(const std::string& path);

    void setTextInputHandler(TextInputHandler handler);
    void setVisibilityHandler(VisibilityHandler handler);
    void setTextEditHandler(TextEditHandler handler);
    void setPressHandler(PressHandler handler);
    void setWheelHandler(WheelHandler handler);
    void setDisplayLostHandler(DisplayLostHandler handler);
    void startTextInput();
    void stopTextInput();

    // The scene renderer of this window (null while closed); a resized window may make a new one.
    SdlRenderer* renderer();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::render
