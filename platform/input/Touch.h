#pragma once
// One finger (or the mouse) on the screen, in scene space, and the event a touch listener receives.
#include "platform/base/Geometry.h"

namespace platform {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A touch from its start to its end. Locations are in the scene's space (world).
class Touch {
  public:
    Touch() = default;
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    // Where the touch was before its latest move (the start, until it moves).
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Records a new location; the current one becomes the previous.
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

// Passed along the touch listeners of one touch event; a listener may stop it going further.
class TouchEvent {
  public:
    explicit TouchEvent(TouchPhase phase) : phase_(phase) {}
    TouchPhase getPhase() const { return phase_; }
    void stopPropagation() { stopped_ = true; }
    bool isPropagationStopped() const { return stopped_; }

  private:
    TouchPhase phase_;
    bool stopped_ = false;
};

}  // namespace platform
