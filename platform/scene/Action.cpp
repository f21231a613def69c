/*
 * Holds the start, step and stop logic that the actions share: starting stores the node and
 * rewinds the clock, stepping turns elapsed time into a call of update(), and stopping clears
 * target_, which marks the run as over.
 */
#include "platform/scene/Action.h"

#include <algorithm>

namespace platform {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

RefPtr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    RefPtr<Action> c = clone();
    return RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(c.get()));
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // The allowance absorbs rounding in the summed time. Testing duration_ <= 0 first keeps the
    // division below from dividing by zero.
    if (duration_ <= 0 || elapsed_ >= duration_ - 1e-6) {
        done_ = true;
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace platform
