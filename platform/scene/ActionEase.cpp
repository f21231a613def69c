/*
 * Drives a wrapped action by passing curved progress to its update(); the inner step() is not
 * called, so this action's clock alone sets the pace.
 */
#include "platform/scene/ActionEase.h"

#include <algorithm>

namespace platform {

ActionEase::ActionEase(const RefPtr<ActionInterval>& inner)
    : ActionInterval(inner->getDuration()), inner_(inner) {}

RefPtr<ActionInterval> ActionEase::cloneInner() const {
    return refCast<ActionInterval>(inner_->clone());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void ActionEase::update(float t) {
    if (target_ != nullptr) {
        inner_->update(ease(std::clamp(t, 0.0f, 1.0f)));
    }
}

void ActionEase::stop() {
    // The flag limits the inner action to one stop() per start.
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

}  // namespace platform
