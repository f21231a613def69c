#pragma once
// Armature and particle time. Every AnimatedNode in the running scene joins the ticker on entering and
// leaves on exit; once per frame, in the director's animation phase (skipped while the director is
// paused), the ticker steps each one that is active, in the order they joined.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Node.h"

namespace platform {

// A node with its own animation time: armatures and particle systems.
class AnimatedNode : public Node {
  public:
    void onEnter() override;
    void onExit() override;

  protected:
    friend class AnimationTicker;
    // Called once per frame while the node is active, with the frame's dt. May remove the node, or others.
    virtual void stepAnimation(float dt) = 0;
    // Asks for the memory the next step reads beyond the node's own fields, without waiting for it (see
    // fetchAhead); the ticker calls it a few nodes ahead of each one's turn.
    virtual void fetchStepAhead() const {}

  private:
    bool ticking_ = false;
};

class AnimationTicker {
  public:
    static AnimationTicker& instance();

    void add(AnimatedNode* node);
    void remove(AnimatedNode* node);
    std::size_t size() const { return nodes_.size(); }
    // Steps every node that was in the ticker when the call began; nodes added meanwhile wait for the
    // next call, nodes removed meanwhile are skipped.
    void step(float dt);

  private:
    // Puts the frame hook back when the director has dropped it (Director::reset drops every hook).
    void ensureHook();

    std::vector<AnimatedNode*> nodes_;
    std::vector<RefPtr<AnimatedNode>> spareSnapshot_;  // storage for the next step's copy
    std::weak_ptr<int> hookAlive_;
};

}  // namespace platform
