#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/Log.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "platform/scene/Director.h"
#include "platform/scene/GridNode.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/PerspectiveAction.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "tests/window/WindowShots.h"
#if defined(HEXPOP_HAS_X11)
#include "tests/window/ShownWindow.h"
#endif

namespace platform::render {
namespace {

constexpr Color4B kBackground{30, 40, 70, 255};

// A window on the current display with a running scene; tests push SDL events and step frames.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveDisplay()) {
            GTEST_SKIP() << "no display: skipped";
        }
        Director& d = director();
        d.reset();
        d.setDesignResolutionSize(1080, 1920, ResolutionPolicy::ShowAll);
        ASSERT_TRUE(window.open({"window test", {1080, 1920}, {540, 960}, true, false, false}));
        scene = Scene::create();
        d.runWithScene(scene);
        d.stepFrame(1.0f / 60);
    }
    void TearDown() override {
        window.close();
        director().reset();
    }

    static Director& director() { return Director::instance(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director().stepFrame(1.0f / 60);
        }
    }

    // A mouse event at window points, as SDL would queue it.
    static void pushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void pushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    static void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    Window window;
    RefPtr<Scene> scene;
};

TEST_F(WindowTest, WindowKeepsTheDesignAspectAndSetsTheFrameSize) {
    Size points = window.getWindowSize();
    EXPECT_NEAR(points.width / points.height, 1080.0f / 1920.0f, 0.01f);
    EXPECT_LE(points.height, 960);
    EXPECT_EQ(director().getFrameSize(), window.getDrawableSize());
}

TEST_F(WindowTest, ScreenshotShowsTheDrawnScene) {
    scene->addChild(LayerColor::create(kBackground), -1);
    auto bubble = Sprite::create("window_test_bubble_red.png");  // no such file: generated art
    bubble->setScale(2);
    bubble->setPosition(300, 1400);
    scene->addChild(bubble);
    auto label = Label::createWithSystemFont("HELLO", "", 120);
    label->setPosition(540, 700);
    scene->addChild(label);
    frames(5);

    const std::string path = shotPath("window-screenshot.png");
    ASSERT_TRUE(window.saveScreenshot(path));
    std::optional<Image> shot = loadImage(path);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, static_cast<int>(window.getDrawableSize().width));

    std::set<std::tuple<int, int, int>> colours;
    for (const Color4B& c : shot->pixels) {
        colours.insert({c.r / 32, c.g / 32, c.b / 32});
    }
    EXPECT_GE(colours.size(), 4u);

    Vec2 corner = director().sceneToFrame({20, 20});
    EXPECT_EQ(shot->at(static_cast<int>(corner.x), static_cast<int>(corner.y)), kBackground);

    Vec2 centre = director().sceneToFrame(bubble->getPosition());
    Color4B red = shot->at(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 100);

    // Part of the label's box shows glyphs, part shows the background between them.
    Rect box = label->getBoundingBox();
    Vec2 topLeft = director().sceneToFrame({box.minX(), box.maxY()});
    Vec2 bottomRight = director().sceneToFrame({box.maxX(), box.minY()});
    int ink = 0, total = 0;
    for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y) {
        for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x) {
            ++total;
            ink += shot->at(x, y) != kBackground ? 1 : 0;
        }
    }
    ASSERT_GT(total, 0);
    EXPECT_GT(ink, total / 10);
    EXPECT_LT(ink, total * 9 / 10);
}

TEST_F(WindowTest, GridNodeDrawsWarpedWithTranslucencyKept) {
    scene->addChild(LayerColor::create({0, 0, 0, 255}), -1);
    auto card = GridNode::create();
    card->setContentSize({400, 400});
    card->setPosition(340, 760);
    auto face = LayerColor::create({255, 0, 0, 255}, 400, 400);
    face->setOpacity(128);
    card->addChild(face);
    scene->addChild(card);
    // The top edge pulled in to 100..300.
    card->runAction(PerspectiveAction::create(0, {100, 400}, {300, 400}, {0, 0}, {400, 0}));
    frames(3);

    const std::string path = shotPath("window-grid.png");
    ASSERT_TRUE(window.saveScreenshot(path));
    std::optional<Image> shot = loadImage(path);
    ASSERT_TRUE(shot);
    auto at = [&](float x, float y) {
        const Vec2 p = director().sceneToFrame({x, y});
        return shot->at(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_NEAR(at(540, 800).r, 128, 4) << "half-transparent red over black";
    EXPECT_EQ(at(540, 800).g, 0);
    EXPECT_EQ(at(360, 1140), Color4B(0, 0, 0, 255)) << "top-left corner cut away";
}

TEST_F(WindowTest, MouseIsTheFingerInSceneSpace) {
    std::vector<std::pair<TouchPhase, Vec2>> seen;
    auto listener = TouchListener::create();
    auto record = [&seen](Touch& t, TouchEvent& e) { seen.emplace_back(e.getPhase(), t.getLocation()); };
    listener->onTouchBegan = [record](Touch& t, TouchEvent& e) {
        record(t, e);
        return true;
    };
    listener->onTouchMoved = record;
    listener->onTouchEnded = record;
    listener->onTouchCancelled = record;
    director().input().addTouchListener(listener, scene.get());

    Size points = window.getWindowSize();
    const int w = static_cast<int>(points.width), h = static_cast<int>(points.height);
    pushMouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
    pushMouse(SDL_MOUSEMOTION, w / 4, h / 2);
    pushMouse(SDL_MOUSEBUTTONUP, 0, h);
    frames(1);
    // A second press, then the window loses focus: the touch is cancelled.
    pushMouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(1);

    ASSERT_EQ(seen.size(), 5u);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Began,
                                 TouchPhase::Cancelled};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, phases[i]);
    }
    const float tolerance = 1920.0f / points.height + 1;  // one window point in scene units, and rounding
    EXPECT_NEAR(seen[0].second.x, 540, tolerance);
    EXPECT_NEAR(seen[0].second.y, 960, tolerance);
    EXPECT_NEAR(seen[1].second.x, 270, tolerance);
    EXPECT_NEAR(seen[2].second.x, 0, tolerance);
    EXPECT_NEAR(seen[2].second.y, 0, tolerance);
}

TEST_F(WindowTest, EscapeIsTheBackKeyAndTextGoesToTheHook) {
    std::vector<std::pair<KeyCode, bool>> keys;
    auto listener = KeyListener::create();
    listener->onKeyPressed = [&keys](KeyCode k, KeyEvent&) { keys.emplace_back(k, true); };
    listener->onKeyReleased = [&keys](KeyCode k, KeyEvent&) { keys.emplace_back(k, false); };
    director().input().addKeyListener(listener, scene.get());
    std::string typed;
    window.setTextInputHandler([&typed](const std::string& text) { typed += text; });

    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_a);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xE4\xBD\xA0", sizeof(text.text.text));
    SDL_PushEvent(&text);
    frames(1);

    const std::vector<std::pair<KeyCode, bool>> expected = {
        {KeyCode::Back, true}, {KeyCode::Back, false}, {KeyCode::A, false}};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(typed, "\xE4\xBD\xA0");
}

TEST_F(WindowTest, BackspaceAndEnterEditWhileTextInputIsOnAndEveryPressIsObserved) {
    std::vector<KeyCode> edits;
    window.setTextEditHandler([&edits](KeyCode k) { edits.push_back(k); });
    std::vector<Vec2> presses;
    window.setPressHandler([&presses](Vec2 at) { presses.push_back(at); });

    window.startTextInput();
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    SDL_Event held{};
    held.type = SDL_KEYDOWN;
    held.key.keysym.sym = SDLK_BACKSPACE;
    held.key.repeat = 1;  // a held key deletes on
    SDL_PushEvent(&held);
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    frames(1);
    window.stopTextInput();
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);  // no text input: not an edit
    const Size points = window.getWindowSize();
    pushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(points.width / 2), static_cast<int>(points.height / 2));
    pushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(points.width / 2), static_cast<int>(points.height / 2));
    frames(1);

    EXPECT_EQ(edits, (std::vector<KeyCode>{KeyCode::Backspace, KeyCode::Backspace, KeyCode::Enter}));
    ASSERT_EQ(presses.size(), 1u);
    const float tolerance = 1920.0f / points.height + 1;
    EXPECT_NEAR(presses[0].x, 540, tolerance);
    EXPECT_NEAR(presses[0].y, 960, tolerance);
}

TEST_F(WindowTest, WheelTurnsReachTheWheelHandlerInNotchesAwayFromTheUser) {
    std::vector<float> turns;
    window.setWheelHandler([&turns](float notches) { turns.push_back(notches); });
    auto pushWheel = [](int y, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = direction;
        SDL_PushEvent(&e);
    };
    pushWheel(2, SDL_MOUSEWHEEL_NORMAL);
    pushWheel(-1, SDL_MOUSEWHEEL_NORMAL);
    pushWheel(1, SDL_MOUSEWHEEL_FLIPPED);
    pushWheel(0, SDL_MOUSEWHEEL_NORMAL);  // a sideways turn only
    frames(1);
    EXPECT_EQ(turns, (std::vector<float>{2, -1, -1}));
}

TEST_F(WindowTest, ClosingTheWindowEndsTheDirector) {
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    frames(1);
    EXPECT_TRUE(director().isEnded());
}

TEST_F(WindowTest, MinimisingAndRestoringReachTheVisibilityHandlerOnceEach) {
    std::vector<bool> seen;
    window.setVisibilityHandler([&](bool shown) { seen.push_back(shown); });
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);  // not minimised: nothing to restore
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    frames(1);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

#if defined(HEXPOP_HAS_X11)
// What reaches the X server, read back from it: the frames are sent as they are drawn, the whole of the
// first and then only the regions that changed, and the server shows each once it has read it.
class ShownWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        shown = openWindow();
        if (!shownPixel(shown, 0, 0)) {
            // Not an X server, or the window off the screen.
            GTEST_SKIP() << "the window cannot be read back from this display";
        }
    }
    std::optional<Color4B> at(int x, int y) const { return shownPixel(shown, x, y); }
    std::optional<Color4B> at(Vec2 scenePoint) const {
        const Vec2 p = director().sceneToFrame(scenePoint);
        return at(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    SDL_Window* shown = nullptr;
};

TEST_F(ShownWindowTest, EachFrameReachesTheScreenWhereItChanged) {
    constexpr Color4B kSquare{250, 200, 20, 255}, kLater{90, 20, 60, 255};
    auto back = LayerColor::create(kBackground);
    scene->addChild(back, -1);
    auto square = LayerColor::create(kSquare, 200, 200);
    square->setPosition(100, 100);
    scene->addChild(square);
    frames(3);
    EXPECT_EQ(at({200, 200}), kSquare);
    EXPECT_EQ(at({900, 1800}), kBackground);

    // The square moves: its new place shows it, its old one the background again.
    for (const Vec2 to : {Vec2{600, 1200}, Vec2{100, 1500}}) {
        const Vec2 from = square->getPosition();
        square->setPosition(to);
        frames(1);
        EXPECT_EQ(at(to + Vec2{100, 100}), kSquare) << to.x << "," << to.y;
        EXPECT_EQ(at(from + Vec2{100, 100}), kBackground) << from.x << "," << from.y;
    }
    back->setColor(kLater.rgb());
    frames(1);
    EXPECT_EQ(at({900, 100}), kLater);
    EXPECT_EQ(at({200, 1600}), kSquare);
}

TEST_F(ShownWindowTest, AResizedWindowDrawsAndShowsItsFramesAtItsNewSize) {
    constexpr Color4B kSquare{20, 220, 120, 255};
    scene->addChild(LayerColor::create(kBackground), -1);
    auto square = LayerColor::create(kSquare, 200, 200);
    square->setPosition(440, 860);
    scene->addChild(square);
    frames(2);
    const Size before = window.getDrawableSize();
    // Smaller, so the whole window stays on the screen to be read.
    const int width = static_cast<int>(before.width) - 60, height = static_cast<int>(before.height) - 110;
    ASSERT_TRUE(resizeShownWindow(shown, width, height));
    for (int i = 0; i < 120 && window.getDrawableSize() == before; ++i) {
        frames(1);
    }
    ASSERT_EQ(window.getDrawableSize(), (Size{static_cast<float>(width), static_cast<float>(height)}));
    EXPECT_EQ(director().getFrameSize(), window.getDrawableSize());
    frames(2);
    // The whole new window is drawn: its far corner is the background's, the square stays in the middle.
    EXPECT_EQ(at(width - 3, height - 3), kBackground);
    EXPECT_EQ(at({540, 960}), kSquare);
    square->setPosition(100, 100);
    frames(1);
    EXPECT_EQ(at({200, 200}), kSquare);
    EXPECT_EQ(at({540, 960}), kBackground);
}

// A click the server sends while every frame draws reaches the game by the next frame's pump: SDL's pump is
// left out of a frame only when the server has sent nothing but its word that it read the last one.
TEST_F(ShownWindowTest, APressFromTheServerReachesTheGameWhileEveryFrameDraws) {
    auto back = LayerColor::create(kBackground);
    scene->addChild(back, -1);
    std::vector<Vec2> presses;
    window.setPressHandler([&presses](Vec2 at) { presses.push_back(at); });
    int frame = 0;
    auto drawnFrame = [&] {
        back->setColor(++frame % 2 == 0 ? Color3B{200, 40, 40} : Color3B{40, 40, 200});
        frames(1);
    };
    for (int i = 0; i < 20; ++i) {
        drawnFrame();
    }
    for (std::size_t press = 1; press <= 3; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        for (std::size_t i = 0; i < 3 + press; ++i) {
            drawnFrame();
        }
        ASSERT_TRUE(sendShownClick(shown, 40, 60));
        int waited = 0;
        while (presses.size() < press && waited < 30) {
            drawnFrame();
            ++waited;
        }
        ASSERT_EQ(presses.size(), press);
        // It may come just after a pump read the connection: then the next frame's reads it.
        EXPECT_LE(waited, 2);
    }
}

// A frame that draws waits out its tick like one that does not: the server's word that it read the frame
// comes within the wait, and must not end it as input would.
TEST_F(ShownWindowTest, FramesThatDrawKeepTheirPace) {
    auto back = LayerColor::create(kBackground);
    scene->addChild(back, -1);
    frames(2);
    constexpr int kFrames = 30;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        back->setColor(i % 2 == 0 ? Color3B{200, 40, 40} : Color3B{40, 40, 200});
        frames(1);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // At most one frame early (the first may be due at once); a machine under load only makes it slower.
    EXPECT_GE(seconds, (kFrames - 1.0) / 60 * 0.9);
}
#endif

}  // namespace
}  // namespace platform::render
