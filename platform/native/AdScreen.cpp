/*
 * Shows a countdown over the visible area and reports once whether it ran to its end. create()
 * builds the nodes, entering the scene starts a per-frame tick, and leaving it stops the tick.
 * Running out, the halfway limit and the close button all meet in finish().
 */
#include "platform/native/AdScreen.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/scene/Director.h"

namespace platform {

RefPtr<AdScreen> AdScreen::create(float seconds, bool closeHalfway, std::function<void(bool)> done) {
    RefPtr<AdScreen> screen = makeRef<AdScreen>();
    screen->remaining_ = seconds;
    // For 30 seconds the limit is 15 remaining.
    screen->closeAt_ = closeHalfway ? seconds / 2 : -1;
    screen->done_ = std::move(done);

    const Size size = Director::instance().getVisibleSize();
    const Vec2 origin = Director::instance().getVisibleOrigin();
    screen->setContentSize(size);
    screen->setPosition(origin);

    // The shade swallows every touch, so nothing under the ad reacts while it plays.
    screen->shade_ = ui::Layout::create();
    screen->shade_->setContentSize(size);
    screen->shade_->setBackGroundColorType(ui::BackgroundColorType::Solid);
    screen->shade_->setBackGroundColor(Color3B{20, 24, 40});
    screen->shade_->setBackGroundColorOpacity(235);
    screen->shade_->setTouchEnabled(true);
    screen->shade_->setSwallowTouches(true);
    screen->addChild(screen->shade_);

    RefPtr<Label> title = Label::createWithSystemFont("Advertisement", "", 72);
    title->setPosition(size.width / 2, size.height * 0.62f);
    screen->addChild(title);

    screen->countdown_ = Label::createWithSystemFont("", "", 160);
    screen->countdown_->setPosition(size.width / 2, size.height / 2);
    screen->addChild(screen->countdown_);

    screen->close_ = ui::Button::create();
    screen->close_->setContentSize({220, 110});
    screen->close_->setTitleText("Close");
    screen->close_->setTitleFontSize(56);
    screen->close_->setPosition({size.width - 160, size.height - 110});
    // Captures a raw pointer, since a RefPtr would make the screen and its own button keep each
    // other alive.
    screen->close_->addClickEventListener([raw = screen.get()](ui::Widget*) { raw->close(); });
    screen->addChild(screen->close_);
    screen->tick(0);
    return screen;
}

void AdScreen::onEnter() {
    Node::onEnter();
    schedule_ = Director::instance().scheduler().schedule([this](float dt) { tick(dt); }, this, 0);
}

void AdScreen::onExit() {
    if (schedule_ != 0) {
        Director::instance().scheduler().unschedule(schedule_);
        schedule_ = 0;
    }
    Node::onExit();
}

void AdScreen::tick(float dt) {
    remaining_ = std::max(0.0f, remaining_ - dt);
    // Rounded up, so 4.2 shows 5 and 0 appears only when time is up.
    countdown_->setString(fmt::format("{}", static_cast<int>(std::ceil(remaining_))));
    // create() calls tick(0) just to fill in the label; that must not end the ad.
    if (dt <= 0) {
        return;
    }
    // Tested first, so a frame that jumps past both limits counts as watched.
    if (remaining_ <= 0) {
        finish(true);
    } else if (closeAt_ >= 0 && remaining_ <= closeAt_) {
        finish(false);
    }
}

void AdScreen::close() {
    finish(remaining_ <= 0);
}

void AdScreen::finish(bool watched) {
    // Emptied before anything else runs, so a second call finds no callback and returns.
    std::function<void(bool)> done = std::move(done_);
    done_ = nullptr;
    if (!done) {
        return;
    }
    // Leaving the parent may drop the last reference, so this one keeps the object alive until the
    // callback returns.
    RefPtr<AdScreen> hold(this);
    removeFromParent();
    done(watched);
}

}  // namespace platform
