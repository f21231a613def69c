/*
 * Keeps a tree in which parents own their children through counted handles and children hold a
 * plain pointer back. insertChild() links a child and detachChild() unlinks it, running the enter
 * and exit hooks when the tree is running; those hooks walk a snapshot because handlers may edit
 * the children. Setters that alter the drawing reach markChanged(), which flags the node, its
 * parents and, if the node is shown, the frame. Local transforms and child order are worked out
 * lazily on the next read. Scheduling, actions and input go to the Director's services.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Shared by all nodes and only ever increased, so children of equal z sort by when they were added
// or last reordered.
std::uint64_t g_nextArrival = 1;
// Nodes paused now: while there are none, no node is paused in its tree and no parents are walked.
std::size_t g_pausedNodes = 0;

// A node's children as they were when an enter, exit or cleanup walk reached it. Every level of the walk
// keeps its copy in one stack: a level pushes its node's children, walks them by index (a hook may add or
// remove children, or walk deeper and push more) and pops them as it ends, so the walks allocate nothing
// once the stack has grown to the scene's depth.
class ChildrenSnapshot {
  public:
    // Copies the handles, not just the pointers, so a child removed by a hook stays alive until
    // its level of the walk ends.
    explicit ChildrenSnapshot(const NodeList& children) : begin_(stack().size()) {
        stack().insert(stack().end(), children.begin(), children.end());
        end_ = stack().size();
    }
    ~ChildrenSnapshot() {
        std::vector<RefPtr<Node>>& s = stack();
        while (s.size() > begin_) {
            // Popped before the handle goes, so a node freed here finds the stack in order.
            RefPtr<Node> last = std::move(s.back());
            s.pop_back();
        }
    }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;

    std::size_t size() const { return end_ - begin_; }
    // Looks the stack up afresh each time: a deeper walk may grow the vector and move its storage,
    // so a kept pointer or iterator into it could dangle.
    Node* operator[](std::size_t i) const { return stack()[begin_ + i].get(); }

  private:
    static std::vector<RefPtr<Node>>& stack() {
        thread_local std::vector<RefPtr<Node>> walked;
        return walked;
    }

    std::size_t begin_;
    std::size_t end_;
};

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children outlive their parent only through handles kept elsewhere; they must not point back.
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    Director& director = Director::instance();
    // The three checks below spare a node that never used these services the calls into them.
    if (scheduleCount_ > 0) {
        director.scheduler().unscheduleAllForTarget(this);
    }
    if (!actions_.empty()) {
        director.actionManager().removeAllActionsFromTarget(this);
    }
    if (hasListeners_) {
        director.input().removeListenersForNode(this);
    }
    // A node may die while paused; without this the count would stay above 0 and isPausedInTree()
    // would walk parents for good.
    if (paused_) {
        --g_pausedNodes;
    }
}

// Keeps the z order the child already has. A null child gets past the lookup here and is caught by
// the assert in the overload.
void Node::addChild(const RefPtr<Node>& child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(const RefPtr<Node>& child, int localZ) {
    assert(child && "addChild: child must not be null");
    insertChild(child, localZ);
}

void Node::addChild(const RefPtr<Node>& child, int localZ, int tag) {
    assert(child && "addChild: child must not be null");
    // Set before the insertion, since onEnter() may run inside it and look at the tag.
    child->tag_ = tag;
    insertChild(child, localZ);
}

void Node::addChild(const RefPtr<Node>& child, int localZ, const std::string& name) {
    assert(child && "addChild: child must not be null");
    child->name_ = name;
    insertChild(child, localZ);
}

// The child must have no parent and must not be this node. Asserts report a breach in debug
// builds; with asserts off the call returns and leaves the tree as it was.
void Node::insertChild(const RefPtr<Node>& child, int localZ) {
    assert(child->parent_ == nullptr && "addChild: the child already has a parent");
    assert(child.get() != this);
    if (child->parent_ != nullptr || child.get() == this) {
        return;
    }
    child->localZ_ = localZ;
    child->arrival_ = g_nextArrival++;
    child->parent_ = this;
    children_.push_back(child);
    childrenDirty_ = true;
    markChanged();
    // Under a running parent the child enters at once, with both hooks in a row. The links are
    // complete by now, so the hooks can reach the parent and the scene.
    if (running_) {
        RefPtr<Node> hold = child;
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Hooks run while the child is still linked, so they can still see the parent. With cleanup false,
// actions, schedules and listeners are left in place for a child that will be added again.
void Node::detachChild(std::size_t index, bool cleanup) {
    // A handle of its own, as erasing the list's entry could otherwise free the child in the
    // middle of this method.
    RefPtr<Node> child = children_[index];
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The hooks above may have changed the children; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        (*it)->parent_ = nullptr;
        // Erasing keeps the remaining children in order, so no new sort is asked for.
        children_.erase(it);
        markChanged();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Removal edits children_, so the loop runs over a copy; a child that a hook has already taken
    // out is skipped by the parent test in removeChild().
    const NodeList snapshot = children_;
    for (const auto& child : snapshot) {
        removeChild(child.get(), cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) {
        // The parent's handle may be the last one, and this keeps the node alive until the call
        // returns.
        RefPtr<Node> hold(this);
        parent_->removeChild(this, cleanup);
    }
}

// Callable on a const node because only the order of the list changes. Lower z comes first, and
// equal z falls back to arrival.
void Node::sortChildren() const {
    if (!childrenDirty_) {
        return;
    }
    // Arrivals are unique, so the order is total and a plain sort (which needs no buffer, unlike a
    // stable one) gives the same order; a list still in order, the common case, is left as it is.
    const auto before = [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->localZ_ != b->localZ_) {
            return a->localZ_ < b->localZ_;
        }
        return a->arrival_ < b->arrival_;
    };
    if (!std::is_sorted(children_.begin(), children_.end(), before)) {
        std::sort(children_.begin(), children_.end(), before);
    }
    childrenDirty_ = false;
}

const NodeList& Node::getChildren() const {
    sortChildren();
    return children_;
}

// Searches direct children only and returns the first match in z order; the invalid tag never
// matches, so untagged children are not found by it.
Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag) {
        return nullptr;
    }
    for (const auto& c : getChildren()) {
        if (c->tag_ == tag) {
            return c.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : getChildren()) {
        if (c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZ) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    child->localZ_ = localZ;
    // A fresh arrival puts the child after its equals even when z is unchanged: with A and B both
    // at 0, reordering A to 0 gives B, A.
    child->arrival_ = g_nextArrival++;
    childrenDirty_ = true;
    markChanged();
}

// With a parent the change goes through reorderChild(), so that the parent's list is sorted again;
// without one there is nothing to sort.
void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZ_ = z;
    }
}

void Node::setPosition(Vec2 p) {
    if (p == position_) {
        return;
    }
    position_ = p;
    transformChanged();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_) {
        return;
    }
    anchor_ = anchor;
    transformChanged();
}

void Node::setAnchorPointInPlace(Vec2 anchor) {
    // The bottom-left corner must stay where it is drawn in the parent.
    Vec2 before = getNodeToParentTransform().apply({0, 0});
    setAnchorPoint(anchor);
    Vec2 after = getNodeToParentTransform().apply({0, 0});
    // Moving the anchor shifts the drawn corner by after - before once scale or rotation is
    // involved, so the position takes the opposite shift.
    setPosition(position_ + (before - after));
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformChanged();
}

void Node::setContentSize(Size size) {
    if (size == size_) {
        return;
    }
    size_ = size;
    transformChanged();
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) {
        return;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    transformChanged();
}

void Node::setScaleX(float sx) {
    setScale(sx, scaleY_);
}
void Node::setScaleY(float sy) {
    setScale(scaleX_, sy);
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) {
        return;
    }
    rotation_ = degrees;
    transformChanged();
}

void Node::setVisible(bool visible) {
    if (visible != visible_) {
        visible_ = visible;
        // The parent's drawing changes (a node not drawn keeps its mark from before it was hidden).
        drawMemo_.changed = true;
        // The parent is marked directly: this node's own mark is already set, and
        // markDrawChanged() called on it would stop there.
        if (parent_ != nullptr) {
            parent_->markDrawChanged();
        }
        // Shown or hidden, the node changes the frame when its parents are shown.
        if (running_ && (parent_ == nullptr || parent_->isShownInTree())) {
            markSceneChanged();
        }
    }
}

bool Node::isShownInTree() const {
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (!node->visible_) {
            return false;
        }
    }
    return true;
}

void Node::setOpacity(std::uint8_t opacity) {
    if (opacity != opacity_) {
        opacity_ = opacity;
        markChanged();
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    markChanged();
}

void Node::setColor(Color3B color) {
    if (color != color_) {
        color_ = color;
        markChanged();
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    markChanged();
}

// The walk stops at the first node already marked, which keeps repeated changes in one frame
// cheap.
void Node::markDrawChanged() const {
    // A marked node's parents are marked too, except above a node a walk passed by as hidden: showing
    // it marks them again.
    for (const Node* n = this; n != nullptr && !n->drawMemo_.changed; n = n->parent_) {
        n->drawMemo_.changed = true;
    }
}

// The draw marks are set even for a node that is hidden or not running. The frame check puts the
// cheap tests first, so parents are walked only while the frame is still unmarked.
void Node::markChanged() const {
    markDrawChanged();
    // Under a hidden node nothing changes on screen; showing it again marks the frame.
    if (running_ && !Director::instance().isSceneChanged() && isShownInTree()) {
        markSceneChanged();
    }
}

// Only the node's own matrix goes stale. Descendants need no mark, because world transforms are
// multiplied together from the local ones on each request.
void Node::transformChanged() {
    transformDirty_ = true;
    markChanged();
}

// Multiplies up the tree for as long as each parent cascades, rounding down at every level: 128
// under a parent displayed at 128 gives 128 * 128 / 255 = 64.
std::uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_) {
        return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    }
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {static_cast<std::uint8_t>(color_.r * p.r / 255),
                static_cast<std::uint8_t>(color_.g * p.g / 255),
                static_cast<std::uint8_t>(color_.b * p.b / 255)};
    }
    return color_;
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) {
        return transform_;
    }
    const Vec2 ap = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    // Adding the anchor offset makes the position name the bottom-left corner, while scale and
    // rotation still pivot on the anchor. With an offset of (50, 50), position (10, 20) and no
    // scaling or rotation, x is 60 and tx comes back to 10.
    if (ignoreAnchor_) {
        x += ap.x;
        y += ap.y;
    }
    // Clockwise rotation in a y-up space.
    const float rad = degreesToRadians(rotation_);
    // The unrotated case skips the trigonometry.
    const float cs = rotation_ == 0 ? 1.0f : std::cos(rad);
    const float sn = rotation_ == 0 ? 0.0f : std::sin(rad);
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    // Translate so the anchor point lands on the position.
    t.tx = x - (t.a * ap.x + t.c * ap.y);
    t.ty = y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // The parent goes on the left, so a point passes through the node's own transform first
        // and the root's last.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// The AR pair measures from the anchor point instead of the bottom-left corner; the offset is
// applied in node space, before or after the scale and rotation accordingly.
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// The box is in the parent's space and covers this node's content only; children reaching outside
// it are not counted.
Rect Node::getBoundingBox() const {
    Size s = getContentSize();
    return getNodeToParentTransform().applyToRect({0, 0, s.width, s.height});
}

// Tests in node space, so a rotated node is hit on its real shape and not on its bounding box.
bool Node::containsWorldPoint(Vec2 worldPoint) const {
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(worldPoint));
}

void Node::dispatchNodeEvent(NodeEvent e) {
    if (eventHandler_) {
        auto handler = eventHandler_;  // the handler may replace itself
        handler(e);
    }
}

// The running flag goes up before the handler, so children the handler adds enter at once through
// insertChild(). They are then in the snapshot too, and the running_ test keeps them from entering
// twice.
void Node::onEnter() {
    RefPtr<Node> hold(this);
    running_ = true;
    dispatchNodeEvent(NodeEvent::Enter);
    const ChildrenSnapshot snapshot(getChildren());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Node* c = snapshot[i];
        if (c->parent_ == this && !c->running_) {
            c->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    RefPtr<Node> hold(this);
    dispatchNodeEvent(NodeEvent::EnterTransitionFinish);
    const ChildrenSnapshot snapshot(getChildren());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Node* c = snapshot[i];
        // Skips a child that an earlier sibling's hook has moved away or that has since stopped
        // running.
        if (c->parent_ == this && c->running_) {
            c->onEnterTransitionDidFinish();
        }
    }
}

// Children are told before the node itself, the reverse of the enter hooks.
void Node::onExitTransitionDidStart() {
    RefPtr<Node> hold(this);
    const ChildrenSnapshot snapshot(getChildren());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Node* c = snapshot[i];
        if (c->parent_ == this && c->running_) {
            c->onExitTransitionDidStart();
        }
    }
    dispatchNodeEvent(NodeEvent::ExitTransitionStart);
}

void Node::onExit() {
    RefPtr<Node> hold(this);
    const ChildrenSnapshot snapshot(getChildren());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Node* c = snapshot[i];
        if (c->parent_ == this && c->running_) {
            c->onExit();
        }
    }
    // Cleared after the children have left but before the handler, so a child added by the handler
    // does not enter.
    running_ = false;
    dispatchNodeEvent(NodeEvent::Exit);
}

// Reaches every child still attached, running or not, as a subtree may hold actions and schedules
// without being on stage. The node's own event comes last, when its actions, callbacks and
// listeners have been dropped.
void Node::cleanup() {
    RefPtr<Node> hold(this);
    const ChildrenSnapshot snapshot(getChildren());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Node* c = snapshot[i];
        if (c->parent_ == this) {
            c->cleanup();
        }
    }
    stopAllActions();
    unscheduleAllCallbacks();
    if (hasListeners_) {
        Director::instance().input().removeListenersForNode(this);
        hasListeners_ = false;
    }
    dispatchNodeEvent(NodeEvent::Cleanup);
}

void Node::scheduleUpdate(int priority) {
    Director::instance().scheduler().scheduleUpdate(this, priority);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

ScheduleId Node::schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay) {
    return Director::instance().scheduler().schedule(std::move(callback), this, interval, repeat, delay);
}

ScheduleId Node::scheduleOnce(ScheduleCallback callback, float delay) {
    return Director::instance().scheduler().scheduleOnce(std::move(callback), this, delay);
}

void Node::unschedule(ScheduleId id) {
    Director::instance().scheduler().unschedule(id);
}

void Node::unscheduleAllCallbacks() {
    if (scheduleCount_ > 0) {
        Director::instance().scheduler().unscheduleAllForTarget(this);
    }
}

// Counts only real changes of state, so pausing twice and resuming once leaves the global count
// right. Children are not touched; they learn of it through isPausedInTree().
void Node::pause() {
    if (!paused_) {
        paused_ = true;
        ++g_pausedNodes;
    }
}
void Node::resume() {
    if (paused_) {
        paused_ = false;
        --g_pausedNodes;
    }
}

// A node counts as paused when it or any ancestor is.
bool Node::isPausedInTree() const {
    if (g_pausedNodes == 0) {
        return false;
    }
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (n->paused_) {
            return true;
        }
    }
    return false;
}

// Returns a plain pointer for later use with stopAction(); it does not keep the action alive.
Action* Node::runAction(const RefPtr<Action>& action) {
    assert(action && "runAction: action must not be null");
    Director::instance().actionManager().addAction(action, this);
    return action.get();
}

void Node::stopAction(Action* action) {
    Director::instance().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::instance().actionManager().removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() {
    if (!actions_.empty()) {
        Director::instance().actionManager().removeAllActionsFromTarget(this);
    }
}

Action* Node::getActionByTag(int tag) const {
    return Director::instance().actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actions_.size();
}

// Climbs to the root, and gives null when that root is not a Scene, as in a subtree not yet
// attached to one.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_ != nullptr) {
        n = n->parent_;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

}  // namespace platform
