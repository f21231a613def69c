#include "platform/anim/AnimationTicker.h"

#include <algorithm>

#include "platform/base/ErrorGuard.h"
#include "platform/scene/Director.h"

namespace platform {

void AnimatedNode::onEnter() {
    Node::onEnter();
    if (!ticking_) {
        ticking_ = true;
        AnimationTicker::instance().add(this);
    }
}

void AnimatedNode::onExit() {
    Node::onExit();
    if (ticking_) {
        ticking_ = false;
        AnimationTicker::instance().remove(this);
    }
}

AnimationTicker& AnimationTicker::instance() {
    // Never destroyed, like the director: nodes that die after main returns may still leave it.
    static AnimationTicker* ticker = new AnimationTicker();
    return *ticker;
}

void AnimationTicker::add(AnimatedNode* node) {
    ensureHook();
    nodes_.push_back(node);
}

void AnimationTicker::remove(AnimatedNode* node) {
    std::erase(nodes_, node);
}

void AnimationTicker::ensureHook() {
    if (!hookAlive_.expired()) {
        return;
    }
    // The token lives inside the hook, so it expires exactly when the director drops the hook.
    auto token = std::make_shared<int>(0);
    hookAlive_ = token;
    Director::instance().addFrameHook(FramePhase::Animation, [this, token](float dt) { step(dt); });
}

void AnimationTicker::step(float dt) {
    // A step may add or remove animated nodes, so it walks a copy, in storage kept from step to step.
    std::vector<RefPtr<AnimatedNode>> snapshot = std::move(spareSnapshot_);
    snapshot.assign(nodes_.begin(), nodes_.end());
    for (const auto& node : snapshot) {
        if (!node->ticking_ || !node->Node::isActive()) {
            continue;
        }
        guardedCall([&node, dt] { node->stepAnimation(dt); });
    }
    snapshot.clear();
    spareSnapshot_ = std::move(snapshot);
}

}  // namespace platform
