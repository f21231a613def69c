#pragma once
// Steps every running action once per frame, in the order the actions were run, and removes those
// that are done or stopped. Owned by the director.
#include <cstdint>
#include <vector>

#include "platform/scene/Action.h"

namespace platform {

class ActionManager {
  public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    void addAction(const RefPtr<Action>& action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActions(const Node* target) const;
    std::size_t totalActions() const { return actions_.size(); }
    void clear();

    // Steps the actions of active nodes (running and not paused in tree).
    void update(float dt);

  private:
    void finish(Action* action);  // stop() once and detach from its node
    void compact();

    std::vector<RefPtr<Action>> actions_;
    bool inUpdate_ = false;
    bool hasRemoved_ = false;
};

}  // namespace platform
