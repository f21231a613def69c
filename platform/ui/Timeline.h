#pragma once
// The named animations of one layout file: tracks of keyframes that move, scale, turn, fade and show or
// hide widgets of the layout's tree. Playing one runs an action on the layout's root, interpolating
// linearly on frame time, so it pauses and stops with the root like any action.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {
class Action;
}

namespace platform::ui {

class Widget;

class Timeline : public Ref {
  public:
    // The values a keyframe sets; a property a keyframe leaves out is interpolated between the
    // keyframes that give it, held at the first before it and at the last after it.
    struct Keyframe {
        float time = 0;  // seconds at the animation's own unit time
        std::optional<Vec2> position;
        std::optional<Vec2> scale;
        std::optional<float> rotation;
        std::optional<float> opacity;  // 0-255
        std::optional<bool> visible;   // steps, never interpolated
    };
    struct Track {
        std::string widget;               // a widget name in the layout's tree
        std::vector<Keyframe> keyframes;  // by time
    };
    struct Animation {
        std::string name;
        float duration = 0;  // seconds at the unit time below
        // The length of one frame the times were written for. Setting another unit time speeds the
        // animation up or slows it down by the ratio.
        float unitTime = kDefaultUnitTime;
        std::vector<Track> tracks;
    };
    static constexpr float kDefaultUnitTime = 0.1f;

    static RefPtr<Timeline> create(Widget* root) { return makeRef<Timeline>(root); }
    explicit Timeline(Widget* root);
    ~Timeline() override;

    // Adds or replaces the animation of that name.
    void addAnimation(Animation animation);
    bool hasAnimation(const std::string& name) const;
    const Animation* getAnimation(const std::string& name) const;
    std::vector<std::string> getAnimationNames() const;

    // Starts the animation from its beginning (restarting it if it plays); others go on. `onEnd` runs
    // when it reaches its end, every pass when it loops. False (with a warning) for an unknown name or a
    // root that is gone.
    bool play(const std::string& name, bool loop = false, std::function<void()> onEnd = {});
    void stop(const std::string& name);
    void stopAll();
    bool isPlaying(const std::string& name) const;

    // The length of one frame when played; takes effect at the next play.
    void setUnitTime(const std::string& name, float seconds);
    float getUnitTime(const std::string& name) const;
    // Seconds of frame time one pass takes at the current unit time.
    float getDuration(const std::string& name) const;

    Widget* getRoot() const { return root_.get(); }

  private:
    struct Entry {
        Animation animation;
        float unitTime = kDefaultUnitTime;
        RefPtr<Action> running;
    };

    std::map<std::string, Entry, std::less<>> animations_;
    WeakRef<Widget> root_;
};

}  // namespace platform::ui
