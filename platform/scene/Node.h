#pragma once
// The scene-graph node: a transform, children drawn in order of local z then order of arrival, a tag
// and a name, node events, and the node's share of the director's scheduler and actions.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {

class Action;
class Scene;

using ScheduleId = std::uint64_t;
using ScheduleCallback = std::function<void(float dt)>;

class Node;
// A node's children. Their list's storage comes from the block pool, so a node made in play and given a
// few children takes nothing from the heap for them.
using NodeList = std::vector<RefPtr<Node>, BlockPoolAllocator<RefPtr<Node>>>;

inline constexpr int kInvalidTag = -1;
inline constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

// The node events, in the order they reach a subtree: Enter then EnterTransitionFinish when it joins
// the running scene; ExitTransitionStart, Exit, then Cleanup (only when removed with clean-up) when it
// leaves.
enum class NodeEvent { Enter, EnterTransitionFinish, ExitTransitionStart, Exit, Cleanup };

class Node : public Ref {
  public:
    static RefPtr<Node> create() { return makeRef<Node>(); }
    Node();
    ~Node() override;

    // Children. The z and tag given here become the child's; a name may be given instead of a tag.
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int localZ);
    void addChild(const RefPtr<Node>& child, int localZ, int tag);
    void addChild(const RefPtr<Node>& child, int localZ, const std::string& name);
    // With clean-up, the child's schedules, actions and listeners end; without, they wait until it is
    // added again (an owner that keeps a RefPtr may re-add it later).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // Children in drawing order (local z, then order of arrival).
    const NodeList& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return parent_; }
    // Moves the child within its siblings; it counts as arriving anew.
    void reorderChild(Node* child, int localZ);

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    std::uint64_t getOrderOfArrival() const { return arrival_; }

    // Geometry. Position is where the anchor point stands in the parent's space.
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    // Anchor in unit coordinates of the content size ((0.5, 0.5) is the centre).
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 anchor);
    // Changes the anchor and moves the position with it, so the node stays where it is drawn.
    void setAnchorPointInPlace(Vec2 anchor);
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    // When set, the position names the bottom-left corner whatever the anchor (scenes and layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual Size getContentSize() const { return size_; }
    virtual void setContentSize(Size size);
    // Uniform scale reads scale x (as if x and y agree); negative values mirror.
    float getScale() const { return scaleX_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScaleX(float sx);
    void setScaleY(float sy);
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    // Visible itself and under every parent.
    bool isShownInTree() const;
    // Opacity 0-255. A parent with cascade enabled scales the displayed opacity of its subtree.
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B color);
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled);

    // Transforms and conversions (parent space, world space = the scene's space).
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // True when the world point falls inside the content rectangle.
    bool containsWorldPoint(Vec2 worldPoint) const;

    // Node events. The handler (one per node) is called before the hooks of the same event reach the
    // children for Enter and EnterTransitionFinish, and after them for the leaving events.
    void setNodeEventHandler(std::function<void(NodeEvent)> handler) { eventHandler_ = std::move(handler); }
    bool isRunning() const { return running_; }
    // Hooks called by the scene graph; overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Ends the node's schedules, actions and input listeners, then its children's.
    virtual void cleanup();

    // Scheduling, all owned by the node: they end with its clean-up or death and wait while it is
    // paused (or an ancestor is) or not in the running scene.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    // Called each frame with dt while scheduled.
    virtual void update(float dt);
    // Calls every `interval` seconds (0: every frame), after `delay`, 1 + `repeat` times (kRepeatForever).
    ScheduleId schedule(ScheduleCallback callback, float interval = 0, unsigned repeat = kRepeatForever,
                        float delay = 0);
    ScheduleId scheduleOnce(ScheduleCallback callback, float delay);
    void unschedule(ScheduleId id);
    void unscheduleAllCallbacks();

    // Pausing stops the node's schedules, actions and listeners, and its subtree's. A child paused on
    // its own stays paused when the parent resumes.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Paused itself or through an ancestor.
    bool isPausedInTree() const;
    // Running and not paused in tree: what the scheduler, actions and listeners check.
    bool isActive() const { return running_ && !isPausedInTree(); }

    // Actions.
    Action* runAction(const RefPtr<Action>& action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // The scene this node belongs to, if any.
    Scene* getScene() const;

  protected:
    // Drawn content is in getContentSize(); subclasses that size themselves call this.
    void setContentSizeRaw(Size size) {
        size_ = size;
        transformChanged();
    }
    // Tells the director that what this node draws changed; nothing happens while it is off the
    // running scene (joining it counts as a change) or under a hidden node (showing it counts).
    void markChanged() const;

  private:
    friend class ActionManager;
    friend class Scheduler;

    void transformChanged();
    void insertChild(const RefPtr<Node>& child, int localZ);
    void detachChild(std::size_t index, bool cleanup);
    void sortChildren() const;
    void dispatchNodeEvent(NodeEvent e);

    Node* parent_ = nullptr;
    mutable NodeList children_;
    mutable bool childrenDirty_ = false;
    int tag_ = kInvalidTag;
    std::string name_;
    int localZ_ = 0;
    std::uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool paused_ = false;
    std::function<void(NodeEvent)> eventHandler_;

    // Bookkeeping for the scheduler and action manager, so a node without any pays nothing.
    std::uint32_t scheduleCount_ = 0;
    // From the block pool: a node's first action takes a list another node let go.
    std::vector<Action*, BlockPoolAllocator<Action*>> actions_;
    bool hasListeners_ = false;

  public:
    // Marked by the input dispatcher when it binds a listener to this node.
    void markHasListeners() { hasListeners_ = true; }

    // What a renderer that draws only changes keeps on the node between frames: whether anything the
    // subtree draws may have changed since a renderer last walked it (set up the parents by every
    // change), which walk that was and its note of the walk, and the node's class as the renderer sorts
    // it (0 until it has looked).
    struct DrawMemo {
        std::uint64_t walk = 0;
        std::uint32_t entry = 0;
        std::uint8_t kind = 0;
        bool changed = true;
    };
    DrawMemo& drawMemo() const { return drawMemo_; }

  private:
    // Sets the changed mark of the node and its parents, up to the first one that has it.
    void markDrawChanged() const;

    mutable DrawMemo drawMemo_;
};

}  // namespace platform
