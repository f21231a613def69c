/*
 * Keeps update entries and timers in vectors that update() walks by index once a frame. While it
 * walks, additions go to the pending lists and removals only set a dead flag, so no entry moves
 * under a running callback; compact() then erases, merges and sorts between walks. Entries hold
 * raw node pointers, so a node's entries must be gone before the node is. Every live entry with a
 * target counts once in that node's scheduleCount_, which adding and removing must keep in step.
 */
#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/base/ErrorGuard.h"

namespace platform {
namespace {

// Frame times are summed in double; this absorbs rounding so 60 steps of 1/60 make one second.
constexpr double kTimeEpsilon = 1e-7;

}  // namespace

// Clearing writes to the scheduleCount_ of targets that still have entries, so those nodes must be
// alive at this point.
Scheduler::~Scheduler() {
    clear();
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    // A node has at most one live update entry across both lists. Scheduling it again changes the
    // priority but keeps the old order number, so it does not move behind its equals. Dead entries
    // are passed over: a node unscheduled and rescheduled within one frame gets a fresh entry.
    auto retarget = [&](std::vector<UpdateEntry>& list) {
        for (auto& e : list) {
            if (e.target == target && !e.dead) {
                if (e.priority != priority) {
                    e.priority = priority;
                    updatesDirty_ = true;
                }
                return true;
            }
        }
        return false;
    };
    if (retarget(updates_) || retarget(pendingUpdates_)) {
        return;
    }
    ++target->scheduleCount_;
    UpdateEntry e{target, priority, nextOrder_++, false};
    if (inUpdate_) {
        pendingUpdates_.push_back(e);
    } else {
        updates_.push_back(e);
        updatesDirty_ = true;
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& e : *list) {
            if (e.target == target && !e.dead) {
                e.dead = true;
                hasDead_ = true;
                --target->scheduleCount_;
            }
        }
    }
    // During a frame the dead entry stays where it is, since erasing would shift the entries
    // update() has yet to reach.
    if (!inUpdate_) {
        compact();
    }
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const auto& e : *list) {
            if (e.target == target && !e.dead) {
                return true;
            }
        }
    }
    return false;
}

ScheduleId Scheduler::schedule(ScheduleCallback callback, Node* target, float interval, unsigned repeat,
                               float delay) {
    ScheduleId id = nextId_++;
    if (target) {
        ++target->scheduleCount_;
    }
    // Negative intervals and delays become 0. The elapsed time starts at 0, so the wait is
    // measured from the next update() that reaches the timer.
    TimerEntry e{
        id,     target, std::move(callback), interval < 0 ? 0.0 : interval, 0.0, delay < 0 ? 0.0 : delay,
        repeat, false};
    (inUpdate_ ? pendingTimers_ : timers_).push_back(std::move(e));
    return id;
}

// An unknown id, or one whose last call has begun, matches no live entry and is ignored.
void Scheduler::unschedule(ScheduleId id) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& e : *list) {
            if (e.id == id && !e.dead) {
                e.dead = true;
                hasDead_ = true;
                if (e.target) {
                    --e.target->scheduleCount_;
                }
                // compact() may rearrange the lists being looped over, so the return has to follow
                // it directly.
                if (!inUpdate_) {
                    compact();
                }
                return;
            }
        }
    }
}

bool Scheduler::isScheduled(ScheduleId id) const {
    for (const auto* list : {&timers_, &pendingTimers_}) {
        for (const auto& e : *list) {
            if (e.id == id && !e.dead) {
                return true;
            }
        }
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    // The count spares a node with nothing scheduled the scan of four lists. Null must stop here,
    // because forget() would match it to the global timers.
    if (target == nullptr || target->scheduleCount_ == 0) {
        return;
    }
    forget(target);
    if (!inUpdate_) {
        compact();
    }
}

// Only marks the entries; the caller compacts when no frame is running. Since this kills every
// live entry of the node, the count can drop straight to 0.
void Scheduler::forget(Node* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& e : *list) {
            if (e.target == target && !e.dead) {
                e.dead = true;
                hasDead_ = true;
            }
        }
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& e : *list) {
            if (e.target == target && !e.dead) {
                e.dead = true;
                hasDead_ = true;
            }
        }
    }
    target->scheduleCount_ = 0;
}

// Called from a callback, this stops the rest of the running frame too: the remaining entries are
// found dead and skipped, and compact() waits for the frame's end.
void Scheduler::clear() {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& e : *list) {
            if (!e.dead) {
                e.dead = true;
                --e.target->scheduleCount_;
            }
        }
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& e : *list) {
            if (!e.dead && e.target) {
                --e.target->scheduleCount_;
            }
            e.dead = true;
        }
    }
    hasDead_ = true;
    if (!inUpdate_) {
        compact();
    }
}

// Must not run while update() walks the lists. Dead entries go first, pending ones included, so
// something added and removed within one frame never reaches the main lists. Timers are appended
// in the order they were scheduled and need no sorting.
void Scheduler::compact() {
    if (hasDead_) {
        std::erase_if(updates_, [](const UpdateEntry& e) { return e.dead; });
        std::erase_if(timers_, [](const TimerEntry& e) { return e.dead; });
        std::erase_if(pendingUpdates_, [](const UpdateEntry& e) { return e.dead; });
        std::erase_if(pendingTimers_, [](const TimerEntry& e) { return e.dead; });
        hasDead_ = false;
    }
    if (!pendingUpdates_.empty()) {
        updates_.insert(updates_.end(), pendingUpdates_.begin(), pendingUpdates_.end());
        pendingUpdates_.clear();
        updatesDirty_ = true;
    }
    if (!pendingTimers_.empty()) {
        for (auto& t : pendingTimers_) {
            timers_.push_back(std::move(t));
        }
        pendingTimers_.clear();
    }
    if (updatesDirty_) {
        // Order numbers are handed out once per entry and settle equal priorities: priorities 5,
        // 0, 0 registered in that order run as second, third, first.
        std::stable_sort(updates_.begin(), updates_.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
        updatesDirty_ = false;
    }
}

void Scheduler::update(float dt) {
    // Entries added between frames sit unsorted at the end of updates_, so the sort has to happen
    // before the walk.
    compact();
    inUpdate_ = true;
    // Indices, not iterators: callbacks may add entries (to the pending lists) but never reallocate these.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& e = updates_[i];
        if (e.dead || !e.target->isActive()) {
            continue;
        }
        // The callback may drop the last other reference to its node; this one keeps the node
        // alive until the call returns.
        RefPtr<Node> hold(e.target);
        Node* target = e.target;
        guardedCall([target, dt] { target->update(dt); });
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        TimerEntry* e = &timers_[i];
        // Skipping before the time is added freezes the timer of an inactive node, so it does not
        // catch up on waking.
        if (e->dead || (e->target && !e->target->isActive())) {
            continue;
        }
        e->elapsed += dt;
        // A positive delay replaces the interval for the first call only, as it is zeroed below.
        // Without one the first call waits a full interval, and an interval of 0 is due every
        // frame.
        const double due = e->delay > 0 ? e->delay : e->interval;
        if (e->elapsed + kTimeEpsilon < due) {
            continue;
        }
        const double sinceLast = e->elapsed;
        const bool last = e->remaining == 0;
        // The final call is retired before the callback runs, so isScheduled() is already false
        // inside it and an unschedule() there cannot lower the count twice. With repeat 2,
        // remaining goes 2, 1, 0 and the callback runs three times.
        if (last) {
            e->dead = true;
            hasDead_ = true;
            if (e->target) {
                --e->target->scheduleCount_;
            }
        } else {
            if (e->remaining != kRepeatForever) {
                --e->remaining;
            }
            // Keep the phase, but never owe more than one call after a long frame.
            e->elapsed = std::clamp(e->elapsed - due, 0.0, e->interval);
            // A leftover of a whole interval would make the timer due again next frame, so it is
            // dropped. With interval 0.5, an elapsed 0.6 carries 0.1 over, while 1.3 leaves 0.8,
            // is clamped to 0.5 and reset to 0.
            if (e->interval > 0 && e->elapsed + kTimeEpsilon >= e->interval) {
                e->elapsed = 0;
            }
            e->delay = 0;
        }
        // The entry stays in place until the frame ends (removals only mark it), so the callback may
        // schedule more (pending) and unschedule anything, this entry included.
        RefPtr<Node> hold(e->target);
        guardedCall([e, sinceLast] { e->callback(static_cast<float>(sinceLast)); });
    }
    inUpdate_ = false;
    compact();
}

// Dead entries can linger until the frame ends, so the list sizes alone would count too many.
std::size_t Scheduler::updateCount() const {
    std::size_t n = 0;
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const auto& e : *list) {
            n += e.dead ? 0 : 1;
        }
    }
    return n;
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (const auto* list : {&timers_, &pendingTimers_}) {
        for (const auto& e : *list) {
            n += e.dead ? 0 : 1;
        }
    }
    return n;
}

}  // namespace platform
