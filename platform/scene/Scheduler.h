#pragma once
// Runs per-frame updates (by priority, then order of registration) and timed callbacks (in order of
// scheduling) for nodes and for free-standing callers. Entries of a node wait while it is inactive.
#include <cstdint>
#include <vector>

#include "platform/scene/Node.h"

namespace platform {

class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Calls target->update(dt) every frame; lower priorities run first. Rescheduling changes the priority.
    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // A timed callback. target may be null (a global schedule, stopped only by unschedule or clear).
    // The callback gets the seconds since its previous call (or since it was scheduled). `repeat` counts
    // the calls after the first; kRepeatForever never stops.
    ScheduleId schedule(ScheduleCallback callback, Node* target, float interval,
                        unsigned repeat = kRepeatForever, float delay = 0);
    ScheduleId scheduleOnce(ScheduleCallback callback, Node* target, float delay) {
        return schedule(std::move(callback), target, 0, 0, delay);
    }
    void unschedule(ScheduleId id);
    bool isScheduled(ScheduleId id) const;
    void unscheduleAllForTarget(Node* target);
    // Drops every entry.
    void clear();

    // One frame: updates first, then timed callbacks. Entries added during the frame first run in the
    // next one; entries removed during it are not called again.
    void update(float dt);

    std::size_t updateCount() const;
    std::size_t timerCount() const;

  private:
    struct UpdateEntry {
        Node* target;
        int priority;
        std::uint64_t order;
        bool dead;
    };
    struct TimerEntry {
        ScheduleId id;
        Node* target;
        ScheduleCallback callback;
        double interval;
        double elapsed;
        double delay;
        unsigned remaining;  // calls left after the next one
        bool dead;
    };

    void compact();
    void forget(Node* target);

    std::vector<UpdateEntry> updates_;
    std::vector<TimerEntry> timers_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<TimerEntry> pendingTimers_;
    bool updatesDirty_ = false;  // needs sorting
    bool hasDead_ = false;
    bool inUpdate_ = false;
    std::uint64_t nextOrder_ = 1;
    ScheduleId nextId_ = 1;
};

}  // namespace platform
