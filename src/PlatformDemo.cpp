/*
 * Builds one scene, runs it for a given number of fixed frames and prints a line as each event
 * happens. Actions on two sprites, two scheduled callbacks and a scripted finger on a button
 * report through one Journal. The setup comes first, since nothing advances until the frames run.
 * The callbacks hold references to locals of the function, so none may run after it returns.
 */
#include "PlatformDemo.h"

#include <fmt/format.h>

#include "platform/input/InputDispatcher.h"
#include "platform/input/TouchScript.h"
#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

namespace demo {
namespace {

using namespace platform;

// What the demo saw, printed as it happens with the frame time in front.
class Journal {
  public:
    explicit Journal(std::ostream& out) : out_(out) {}
    // The stamp is the total time plus the frame's delta, padded to seven characters with three
    // decimals: 2.5 prints as 2.500 behind two spaces.
    void line(const std::string& text) {
        out_ << fmt::format("[{:7.3f}s] {}\n",
                            Director::instance().getTotalTime() + Director::instance().getDeltaTime(), text);
    }

  private:
    std::ostream& out_;
};

}  // namespace

int runHeadlessDemo(std::uint64_t frames, std::ostream& out) {
    Director& director = Director::instance();
    // The clock and the design resolution are set after the reset, so it cannot undo them.
    director.reset();
    director.setFrameClock(std::make_unique<FixedFrameClock>(1.0 / 60));
    director.setDesignResolutionSize(1080, 1920, ResolutionPolicy::ShowAll);
    Journal journal(out);

    auto scene = Scene::create();
    // Set before the scene runs, or its entry would go unreported.
    scene->setNodeEventHandler([&journal](NodeEvent e) {
        if (e == NodeEvent::Enter) {
            journal.line("scene entered");
        }
    });
    auto background = LayerColor::create(Color4B(30, 40, 70, 255));
    scene->addChild(background, -1);

    // A bubble that flies in, bounces on a Bezier arc and fades, then reports.
    auto bubble = Sprite::create("bubble_red.png");
    bubble->setPosition(540, 200);
    scene->addChild(bubble, 1, 100);
    // The steps take 1.0, 1.5 and 0.5 s, so the arc ends at about 2.5 s and the fade at about 3.0
    // s. The callback after the arc captures a raw pointer, which the local `bubble` keeps valid.
    bubble->runAction(Sequence::create(
        EaseSineOut::create(MoveTo::create(1.0f, {540, 1200})),
        CallFunc::create([&journal] { journal.line("bubble reached (540, 1200)"); }),
        BezierTo::create(1.5f, {{700, 1500}, {900, 1500}, {900, 1100}}),
        CallFunc::create([&journal, b = bubble.get()] {
            journal.line(
                fmt::format("bubble arc ended at ({:.0f}, {:.0f})", b->getPositionX(), b->getPositionY()));
        }),
        FadeOut::create(0.5f), CallFunc::create([&journal] { journal.line("bubble faded out"); })));

    // A launcher that sways for ever, and a pulse repeated three times.
    auto launcher = Sprite::create("launcher.png");
    launcher->setPosition(540, 150);
    scene->addChild(launcher, 2);
    launcher->runAction(
        RepeatForever::create(Sequence::create(EaseInOut::create(RotateTo::create(1.0f, 30), 2),
                                               EaseInOut::create(RotateTo::create(1.0f, -30), 2))));
    int pulses = 0;
    // One pulse takes 0.25 + 0.25 s, so the third is reported at about 1.5 s.
    launcher->runAction(Repeat::create(
        Sequence::create(
            EaseBackOut::create(ScaleTo::create(0.25f, 1.2f)), ScaleTo::create(0.25f, 1.0f),
            CallFunc::create([&journal, &pulses] { journal.line(fmt::format("pulse {}", ++pulses)); })),
        3));

    // Callbacks on the scheduler: one every second, one once after 2.5 s (owned by the bubble).
    int ticks = 0;
    scene->schedule([&journal, &ticks](float) { journal.line(fmt::format("tick {}", ++ticks)); }, 1.0f);
    bubble->scheduleOnce([&journal](float) { journal.line("delayed call after 2.5 s"); }, 2.5f);

    // A button that a scripted finger presses and drags off of.
    auto button = LayerColor::create(Color4B(200, 120, 40, 255), 300, 120);
    // With this as its lower left corner the button spans x 390 to 690 and y 800 to 920: the
    // script's (540, 860) is inside, (150, 650) outside.
    button->setPosition(390, 800);
    scene->addChild(button, 3);
    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&journal, b = button.get()](Touch& t, TouchEvent&) {
        // Returning false leaves the touch unclaimed, so its later moves and release do not come
        // to this listener.
        if (!b->containsWorldPoint(t.getLocation())) {
            return false;
        }
        journal.line(fmt::format("button pressed at ({:.0f}, {:.0f})", t.getLocation().x, t.getLocation().y));
        return true;
    };
    listener->onTouchMoved = [&journal](Touch& t, TouchEvent&) {
        journal.line(fmt::format("finger moved to ({:.0f}, {:.0f})", t.getLocation().x, t.getLocation().y));
    };
    listener->onTouchEnded = [&journal, b = button.get()](Touch& t, TouchEvent&) {
        journal.line(b->containsWorldPoint(t.getLocation()) ? "button clicked"
                                                            : "press released off the button");
    };
    director.input().addTouchListener(listener, button.get());
    // The last step is at 6.1 s, so a run needs about 366 frames to play the script to its end.
    TouchScript script({
        {3.0, TouchPhase::Began, {540, 860}},
        {3.1, TouchPhase::Ended, {545, 862}},
        {5.0, TouchPhase::Began, {400, 820}},
        {5.2, TouchPhase::Moved, {200, 700}},
        {5.4, TouchPhase::Ended, {150, 650}},
        {6.0, TouchPhase::Began, {100, 100}},  // misses the button: nobody claims it
        {6.1, TouchPhase::Ended, {100, 100}},
    });
    script.start();

    director.runWithScene(scene);
    const std::uint64_t ran = director.runFrames(frames);
    // Written before the reset below, while the director still holds the run's time and actions.
    journal.line(fmt::format("demo finished: {} frames, {:.2f} s of frame time, {} ticks, {} actions running",
                             ran, director.getTotalTime(), ticks, director.actionManager().totalActions()));
    script.stop();
    director.reset();
    return 0;
}

}  // namespace demo
