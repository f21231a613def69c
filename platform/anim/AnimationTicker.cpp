#include "platform/anim/AnimationTicker.h"

#include <algorithm>

#include "platform/base/ErrorGuard.h"
#include "platform/base/FetchAhead.h"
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
    // The nodes and what their steps read lie apart on the heap (a board of armatures): each node is asked
    // for while the copy is made, some nodes ahead, and what its step reads a few steps ahead of its turn.
    constexpr std::size_t kFetchAhead = 16, kStepAhead = 4;
    std::vector<RefPtr<AnimatedNode>> snapshot = std::move(spareSnapshot_);
    snapshot.clear();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (i + kFetchAhead < nodes_.size()) {
            fetchAhead(nodes_[i + kFetchAhead]);
        }
        snapshot.emplace_back(nodes_[i]);
    }
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (i + kStepAhead < snapshot.size()) {
            snapshot[i + kStepAhead]->fetchStepAhead();
        }
        const RefPtr<AnimatedNode>& node = snapshot[i];
        if (!node->ticking_ || !node->Node::isActive()) {
            continue;
        }
        guardedCall([&node, dt] { node->stepAnimation(dt); });
    }
    snapshot.clear();
    spareSnapshot_ = std::move(snapshot);
}

}  // namespace platform
