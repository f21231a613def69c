/*
 * Runs the game one frame at a time: a pending scene swap, input hooks and queued input, then
 * scheduler, actions and animation hooks unless paused, and last the render hooks and the
 * renderer. A scene request only fills next_, which the following frame picks up, and end() only
 * sets a flag that is read once the frame's work is done. Setting the frame or design size
 * recomputes the scales and offset that both coordinate conversions read.
 */
#include "platform/scene/Director.h"

#include <algorithm>
#include <cmath>

#include "platform/base/ErrorGuard.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Scene.h"

namespace platform {

Director& Director::instance() {
    // Never destroyed: nodes held by other static objects may die after main returns and still ask
    // the director to drop their schedules.
    static Director* director = new Director();
    return *director;
}

void markSceneChanged() {
    Director::instance().markSceneChanged();
}

Director::Director()
    : input_(std::make_unique<InputDispatcher>()), clock_(std::make_unique<FixedFrameClock>()) {
    updateViewport();
}

Director::~Director() = default;

// The scene ends before the schedules, actions and listeners are cleared, so those its exit
// handlers add are dropped too. Sizes, policy, clock and renderer are kept, and hook ids go on
// counting, so an old id cannot match a later hook.
void Director::reset() {
    next_.reset();
    endScene();
    actions_.clear();
    scheduler_.clear();
    input_->clear();
    hooks_.clear();
    paused_ = false;
    endRequested_ = false;
    totalTime_ = 0;
    frameCount_ = 0;
    lastDelta_ = 0;
    sceneChanged_ = true;
}

void Director::endScene() {
    if (!running_) {
        return;
    }
    // The local handle keeps the scene alive through its leaving events and clean-up, while
    // getRunningScene() already returns null to them.
    RefPtr<Scene> old = std::move(running_);
    running_.reset();
    if (old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    old->cleanup();
}

// A second request before the next frame replaces the first, and a null one cancels it.
void Director::replaceScene(const RefPtr<Scene>& scene) {
    next_ = scene;
}

void Director::swapScene() {
    if (!next_) {
        return;
    }
    // next_ is emptied before any scene event runs, so a replaceScene() made in onEnter() stays
    // queued for the following frame.
    RefPtr<Scene> incoming = std::move(next_);
    next_.reset();
    if (incoming == running_) {
        return;
    }
    endScene();
    sceneChanged_ = true;
    running_ = incoming;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::setFrameSize(Size size) {
    sceneChanged_ = sceneChanged_ || size != frameSize_;
    frameSize_ = size;
    updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = {width, height};
    policy_ = policy;
    sceneChanged_ = true;
    updateViewport();
}

// With a zero or negative size it returns early and the previous scales stay, which keeps the
// divisions here and in frameToScene() off zero.
void Director::updateViewport() {
    const float fw = frameSize_.width, fh = frameSize_.height;
    const float dw = designSize_.width, dh = designSize_.height;
    if (fw <= 0 || fh <= 0 || dw <= 0 || dh <= 0) {
        return;
    }
    float sx = fw / dw, sy = fh / dh;
    Size win = designSize_;
    // For a 1000x1000 frame and a 500x250 design, sx is 2 and sy is 4. ShowAll takes 2 and leaves
    // 250 pixels above and below; NoBorder takes 4 and shows 250x250 units from (125, 0);
    // FixedHeight takes 4 and makes the space 250 units wide.
    switch (policy_) {
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::NoBorder:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            win.width = std::ceil(fw / sx);
            break;
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            win.height = std::ceil(fh / sy);
            break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    winSize_ = win;
    // The scene's space drawn centred in the frame.
    viewportOffset_ = {(fw - win.width * sx) / 2, (fh - win.height * sy) / 2};
    if (policy_ == ResolutionPolicy::NoBorder) {
        visibleSize_ = {fw / sx, fh / sy};
        visibleOrigin_ = {(win.width - visibleSize_.width) / 2, (win.height - visibleSize_.height) / 2};
    } else {
        visibleSize_ = win;
        visibleOrigin_ = {};
    }
}

Vec2 Director::frameToScene(Vec2 p) const {
    // Frame pixels run top-down; the scene's y runs bottom-up.
    return {(p.x - viewportOffset_.x) / scaleX_, (frameSize_.height - p.y - viewportOffset_.y) / scaleY_};
}

Vec2 Director::sceneToFrame(Vec2 p) const {
    return {p.x * scaleX_ + viewportOffset_.x, frameSize_.height - (p.y * scaleY_ + viewportOffset_.y)};
}

void Director::setFrameClock(std::unique_ptr<FrameClock> clock) {
    clock_ = clock ? std::move(clock) : std::make_unique<FixedFrameClock>();
}

std::uint64_t Director::addFrameHook(FramePhase phase, std::function<void(float)> hook) {
    std::uint64_t id = nextHookId_++;
    hooks_.push_back(
        {id, phase, hook ? std::make_shared<const std::function<void(float)>>(std::move(hook)) : nullptr});
    return id;
}

// Only empties the entry, because runHooks() may be walking the list by index; the entry itself
// goes at the end of the next hook run, whichever its phase.
void Director::removeFrameHook(std::uint64_t id) {
    for (auto& h : hooks_) {
        if (h.id == id) {
            h.fn.reset();
        }
    }
}

void Director::runHooks(FramePhase phase, float dt) {
    // Hooks added during the run lie past this count and wait for a later run.
    const std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (hooks_[i].phase == phase && hooks_[i].fn) {
            const auto fn = hooks_[i].fn;  // a hook may remove itself or add others
            guardedCall([&fn, dt] { (*fn)(dt); });
        }
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void Director::stepFrame() {
    stepFrame(static_cast<float>(clock_->nextDelta()));
}

void Director::stepFrame(float dt) {
    if (dt < 0) {
        dt = 0;
    }
    // The count moves at the frame's start, so everything a frame runs sees that frame's own number.
    ++frameCount_;
    // Runs before lastDelta_ is set, so a scene's enter events still read the previous frame's dt.
    swapScene();
    lastDelta_ = dt;
    runHooks(FramePhase::Input, dt);
    input_->dispatchQueued();
    if (!paused_) {
        scheduler_.update(dt);
        actions_.update(dt);
        runHooks(FramePhase::Animation, dt);
    }
    runHooks(FramePhase::Render, dt);
    // Without a renderer or a scene the changed flag stays set, so the first frame that has both
    // is drawn.
    if (renderer_ && running_) {
        // Cleared before drawing: a change made while drawing shows on the next frame.
        const bool changed = sceneChanged_;
        sceneChanged_ = false;
        if (changed) {
            guardedCall([this] { renderer_->render(running_.get()); });
        } else {
            guardedCall([this] { renderer_->idle(); });
        }
    }
    // Added last and also while paused, so code run inside the frame reads the time at which the
    // frame began.
    totalTime_ += dt;
    if (endRequested_) {
        endScene();
    }
}

// The end flag is tested before each frame, so once end() was called this returns 0 until reset().
std::uint64_t Director::runFrames(std::uint64_t count) {
    std::uint64_t n = 0;
    while (!endRequested_ && (count == 0 || n < count)) {
        stepFrame();
        ++n;
    }
    return n;
}

}  // namespace platform
