#pragma once
// Runs the frames of the game: input, scheduler, actions, animation time, render; holds the running
// scene (replaced, never stacked), the design resolution and the frame clock. One per process.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Geometry.h"
#include "platform/scene/ActionManager.h"
#include "platform/scene/Scheduler.h"

namespace platform {

class InputDispatcher;
class Scene;

// How the design size maps onto the frame (window) size.
enum class ResolutionPolicy {
    ExactFit = 0,     // stretch both axes
    NoBorder = 1,     // cover the frame, cropping one axis
    ShowAll = 2,      // fit inside the frame, letterboxing one axis
    FixedHeight = 3,  // keep the design height; the visible width follows the frame's aspect
    FixedWidth = 4,   // keep the design width; the visible height follows the frame's aspect
};

// Draws the running scene on frames where something visible changed. The headless renderer draws nothing.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void render(Scene* scene) = 0;
    // Called instead of render on a frame where nothing visible changed; a window waits out the frame.
    virtual void idle() {}
};

// Tells the director that something the running scene draws has changed (a node's property, its
// children, an animation step, a texture), so the next frame is drawn. Main thread only.
void markSceneChanged();

// Frame phases at which other modules hook in, in frame order.
enum class FramePhase { Input, Animation, Render };

class Director {
  public:
    static Director& instance();
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Back to a fresh state: the scene ends (exit and clean-up), schedules, actions, listeners and hooks
    // are dropped, time and frame count restart, nothing is paused. Tests call it between cases.
    void reset();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    InputDispatcher& input() { return *input_; }

    // Scenes are replaced at the start of the next frame: the old scene gets its leaving events and
    // clean-up, then the new one enters. runWithScene is the same as replaceScene.
    void runWithScene(const RefPtr<Scene>& scene) { replaceScene(scene); }
    void replaceScene(const RefPtr<Scene>& scene);
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getNextScene() const { return next_.get(); }

    // Pausing stops the scheduler, actions and animation time; input and rendering go on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Ends the main loop after the current frame and the running scene with it.
    void end() { endRequested_ = true; }
    bool isEnded() const { return endRequested_; }

    // The frame is the window (or screen) in pixels; the design size is what the game lays out for.
    void setFrameSize(Size size);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    void setDesignResolutionSize(float width, float height, int policy) {
        setDesignResolutionSize(width, height, static_cast<ResolutionPolicy>(policy));
    }
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The size of the scene's space (the design size after the policy adjusts it).
    Size getWinSize() const { return winSize_; }
    // The part of the scene's space that shows in the frame, and its bottom-left corner.
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    // Frame pixels per scene unit on each axis; the viewport's offset in frame pixels.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    Vec2 getViewportOffset() const { return viewportOffset_; }
    // Frame pixels (origin top-left, y down) to scene space, and back.
    Vec2 frameToScene(Vec2 framePoint) const;
    Vec2 sceneToFrame(Vec2 scenePoint) const;

    void setFrameClock(std::unique_ptr<FrameClock> clock);
    void setRenderer(Renderer* renderer) {
        renderer_ = renderer;
        sceneChanged_ = true;
    }
    Renderer* getRenderer() const { return renderer_; }

    // Hooks run every frame in their phase (Animation hooks are skipped while paused). Returns an id.
    std::uint64_t addFrameHook(FramePhase phase, std::function<void(float dt)> hook);
    void removeFrameHook(std::uint64_t id);

    // One frame of the clock's dt, or of the given dt.
    void stepFrame();
    void stepFrame(float dt);
    // Something visible changed since the last frame was drawn; the renderer draws only then.
    void markSceneChanged() { sceneChanged_ = true; }
    bool isSceneChanged() const { return sceneChanged_; }

    // Steps frames until end() or the count runs out (0: no limit). Returns the frames stepped.
    std::uint64_t runFrames(std::uint64_t count);

    // Seconds of frame time since the start (or reset), the frames begun (inside a frame, its own number
    // counted from 1), the last dt.
    double getTotalTime() const { return totalTime_; }
    std::uint64_t getFrameCount() const { return frameCount_; }
    float getDeltaTime() const { return lastDelta_; }

  private:
    struct Hook {
        std::uint64_t id;
        FramePhase phase;
        // Shared, so a running hook stays alive when it removes itself, without copying it each frame.
        std::shared_ptr<const std::function<void(float)>> fn;
    };

    void swapScene();
    void endScene();
    void updateViewport();
    void runHooks(FramePhase phase, float dt);

    Scheduler scheduler_;
    ActionManager actions_;
    std::unique_ptr<InputDispatcher> input_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool paused_ = false;
    bool endRequested_ = false;

    Size frameSize_{1080, 1920};
    Size designSize_{1080, 1920};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Size winSize_{1080, 1920};
    Size visibleSize_{1080, 1920};
    Vec2 visibleOrigin_;
    float scaleX_ = 1, scaleY_ = 1;
    Vec2 viewportOffset_;

    std::unique_ptr<FrameClock> clock_;
    Renderer* renderer_ = nullptr;
    bool sceneChanged_ = true;
    std::vector<Hook> hooks_;
    std::uint64_t nextHookId_ = 1;

    double totalTime_ = 0;
    std::uint64_t frameCount_ = 0;
    float lastDelta_ = 0;
};

}  // namespace platform
