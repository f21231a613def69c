/*
 * Keeps the running actions in one list of handles, and mirrors each as a raw pointer in its
 * node's own list, which serves the lookups by tag. Ending an action marks it removed, takes it
 * off the node and calls its stop(); compact() later drops the marked entries. While update() is
 * looping, compaction waits until the loop has ended, so the indices stay valid.
 */
#include "platform/scene/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "platform/base/ErrorGuard.h"
#include "platform/scene/Director.h"

#include "platform/scene/Node.h"

namespace platform {

ActionManager::~ActionManager() {
    clear();
}

void ActionManager::addAction(const RefPtr<Action>& action, Node* target) {
    assert(action && target);
    if (!action || !target) {
        return;
    }
    assert(std::find(actions_.begin(), actions_.end(), action) == actions_.end() &&
           "an action object runs on one node at a time; clone it");
    // An action that ran before still carries the mark from its last finish(); without this reset
    // update() would skip it.
    action->removed_ = false;
    actions_.push_back(action);
    target->actions_.push_back(action.get());
    action->startWithTarget(target);
}

void ActionManager::finish(Action* action) {
    if (action->removed_) {
        return;
    }
    // Marked before stop() is called, so a stop() that leads back here returns at once and the
    // action is stopped once per run.
    action->removed_ = true;
    hasRemoved_ = true;
    Node* target = action->originalTarget_;
    if (target) {
        auto& own = target->actions_;
        own.erase(std::remove(own.begin(), own.end(), action), own.end());
    }
    // Keeps the action alive until stop() has returned, even if that call releases other handles
    // to it.
    RefPtr<Action> hold(action);
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    finish(action);
    if (!inUpdate_) {
        compact();
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (target == nullptr) {
        return;
    }
    for (Action* a : target->actions_) {
        if (a->tag_ == tag) {
            removeAction(a);
            // The loop must end here: finish() has just erased an entry from the list being
            // walked.
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (target == nullptr) {
        return;
    }
    // A copy is walked because finish() erases from the node's list.
    auto snapshot = target->actions_;
    for (Action* a : snapshot) {
        if (a->tag_ == tag) {
            finish(a);
        }
    }
    if (!inUpdate_) {
        compact();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (target == nullptr) {
        return;
    }
    // The node's list is walked out of place (finish() finds nothing to erase in it) and its storage
    // given back, so stopping a node's actions allocates nothing.
    auto snapshot = std::move(target->actions_);
    target->actions_.clear();
    for (Action* a : snapshot) {
        finish(a);
    }
    target->actions_.clear();
    if (target->actions_.capacity() == 0) {
        snapshot.clear();
        target->actions_ = std::move(snapshot);
    }
    if (!inUpdate_) {
        compact();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (target == nullptr) {
        return nullptr;
    }
    for (Action* a : target->actions_) {
        if (a->tag_ == tag) {
            return a;
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActions(const Node* target) const {
    return target ? target->actions_.size() : 0;
}

void ActionManager::clear() {
    // The copied handles keep the actions alive and leave the walk unaffected if a stop() changes
    // actions_.
    std::vector<RefPtr<Action>> snapshot = actions_;
    for (auto& a : snapshot) {
        finish(a.get());
    }
    if (!inUpdate_) {
        compact();
    }
}

void ActionManager::compact() {
    if (hasRemoved_) {
        std::erase_if(actions_, [](const RefPtr<Action>& a) { return a->removed_; });
        hasRemoved_ = false;
    }
}

void ActionManager::update(float dt) {
    inUpdate_ = true;
    // Actions run during this loop are appended and first stepped in the next frame.
    const std::size_t count = actions_.size();
    // Walked by index because a step may append to actions_ and move its storage, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Action* a = actions_[i].get();
        if (a->removed_) {
            continue;
        }
        Node* target = a->originalTarget_;
        // An action on an inactive node gets no step at all, so it keeps its place and its elapsed
        // time until the node is active again.
        if (target == nullptr || !target->isActive()) {
            continue;
        }
        // The step may remove the node (RemoveSelf) or stop this action; keep both alive through it.
        RefPtr<Node> holdTarget(target);
        RefPtr<Action> holdAction(a);
        target->markChanged();
        if (!guardedCall([a, dt] { a->step(dt); })) {
            finish(a);  // an action that failed is abandoned
            continue;
        }
        // If the step itself stopped the action, finish() has already run for it.
        if (!a->removed_ && a->isDone()) {
            finish(a);
        }
    }
    inUpdate_ = false;
    compact();
}

}  // namespace platform
