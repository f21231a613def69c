#pragma once
// The skeletal-animation stand-in. An Armature is a node built from a manifest definition: one Bone per
// shape (drawn through a DrawNode or Label child, so the renderer needs nothing special) and an
// ArmatureAnimation that plays the definition's movements by name on the director's frame time,
// raising movement and frame events. Timing rules are in docs/armature-format.md.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationTicker.h"
#include "platform/anim/ArmatureData.h"
#include "platform/base/BlockPool.h"
#include "platform/base/InlineFunction.h"

namespace platform {

class Armature;
class DrawNode;
class Label;
class Sprite;

enum class MovementEventType {
    Start,         // the movement's first step
    Complete,      // the end of a movement that does not loop
    LoopComplete,  // the end of each pass of a looping movement
};

// One shape of an armature, as a node the movements move, turn, scale and fade. Its name is the shape's.
// The shape is shared with the definition it comes from (usually a view into the armature's data), so
// making a bone copies nothing of it.
class Bone : public Node {
  public:
    static RefPtr<Bone> create(std::shared_ptr<const ShapeData> shape);
    explicit Bone(std::shared_ptr<const ShapeData> shape);

    const std::string& getBoneName() const { return shape_->name; }
    ShapeKind getShapeKind() const { return shape_->kind; }
    // The child that draws the shape: a DrawNode for circles, rects and polygons, a Label for labels, a
    // Sprite for sprites.
    DrawNode* getDrawNode() const { return drawNode_; }
    Label* getLabel() const { return label_; }
    Sprite* getSprite() const { return sprite_; }
    // A sprite shows picture `index` of its list (kept within the list); other shapes ignore it.
    void setDisplayIndex(int index);
    int getDisplayIndex() const { return display_; }
    // Back to the position, scale, rotation, opacity and picture the manifest gives the shape.
    void applyRestPose();

  private:
    std::shared_ptr<const ShapeData> shape_;
    DrawNode* drawNode_ = nullptr;
    Label* label_ = nullptr;
    Sprite* sprite_ = nullptr;
    int display_ = -1;
};

// Plays an armature's movements. Callbacks run under guardedCall after the step that raised them, in
// order; they may play another movement, stop, pause, or remove (even release) the armature. Once a
// callback plays or stops a movement, the events still waiting from that step are dropped.
class ArmatureAnimation {
  public:
    // Kept inside the armature's handler slot: setting a handler that holds a few handles allocates nothing.
    using MovementEventCallback =
        InlineFunction<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
    // `bone` is the bone the event names, null when it names none. `originFrame` is the frame the event
    // is keyed at, `currentFrame` the frame of the pass the step reached when it fired.
    using FrameEventCallback =
        InlineFunction<void(Bone* bone, const std::string& eventName, int originFrame, int currentFrame)>;

    explicit ArmatureAnimation(Armature& owner);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Starts the movement from its first frame, shown at once. `durationTo` (blend frames) is accepted
    // and ignored. `loop` < 0 takes the movement's own setting, 0 plays once, > 0 loops. A name the
    // armature lacks logs once and changes nothing.
    void play(std::string_view movementName, int durationTo = -1, int loop = -1);
    // The movement at that place in manifest order; out of range logs once and changes nothing.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Ends the movement where it stands (the pose stays); no event follows.
    void stop();
    // Holds the movement's time; resume goes on from there.
    void pause();
    void resume();
    // A movement is under way and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // The last movement ran to its end (does not loop and completed).
    bool isComplete() const { return complete_; }

    // Multiplies the frame time; negative values count as 0.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speed_; }

    // The movement last played (kept after it stops or completes), or "".
    const std::string& getCurrentMovementID() const { return movementId_; }
    int getMovementCount() const;
    // Seconds into the current pass, and the frame they fall in.
    double getCurrentTime() const { return pos_; }
    int getCurrentFrameIndex() const;

    // One handler each; setting one replaces the previous one, an empty function removes it.
    void setMovementEventCallFunc(MovementEventCallback callback) {
        replaceHandler(movementCallback_, std::move(callback));
    }
    void setFrameEventCallFunc(FrameEventCallback callback) {
        replaceHandler(frameCallback_, std::move(callback));
    }

    const AnimationData* getAnimationData() const { return animation_.get(); }

  private:
    friend class Armature;

    struct Pending {
        bool isFrameEvent = false;
        MovementEventType type = MovementEventType::Start;
        const FrameEventData* event = nullptr;
        int currentFrame = 0;
    };

    void setAnimationData(std::shared_ptr<const AnimationData> data) { animation_ = std::move(data); }
    // Puts a handler in place of the last one: in the same storage (an armature taken again from a pool
    // allocates nothing for it) unless a dispatch is holding that one; an empty function there is none.
    template <typename Callback>
    static void replaceHandler(std::shared_ptr<Callback>& slot, Callback callback) {
        if (slot && slot.use_count() == 1) {
            *slot = std::move(callback);
        } else {
            // From the block pool: armatures taken from a pool set their first handler all through play.
            slot = callback
                       ? std::allocate_shared<Callback>(BlockPoolAllocator<Callback>(), std::move(callback))
                       : nullptr;
        }
    }
    void start(const MovementData& movement, int loop);
    void advance(float dt);
    // Queues the events of (from, to] of the current pass; from < 0 takes in events at time 0.
    void collectEvents(double from, double to, std::vector<Pending>& out) const;
    // Ends the pass: Complete (and no more steps) or LoopComplete.
    void endPass(std::vector<Pending>& out);
    void applyPose(double time);
    void dispatch(const std::vector<Pending>& pending, std::uint64_t generation);

    Armature& owner_;
    std::shared_ptr<const AnimationData> animation_;
    const MovementData* movement_ = nullptr;
    std::string movementId_;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool started_ = false;
    bool complete_ = false;
    double pos_ = 0;
    // The pose last applied holds for every time in [poseFrom_, poseUntil_): the movement's tracks that
    // change are display tracks, which step at their keys (an idle bubble flipping through its pictures).
    double poseFrom_ = 0, poseUntil_ = 0;
    float speed_ = 1;
    std::uint64_t generation_ = 0;  // changes with every play and stop
    // Shared, so an event holds the callback it runs (which may replace itself) without copying it.
    std::shared_ptr<MovementEventCallback> movementCallback_;
    std::shared_ptr<FrameEventCallback> frameCallback_;
    // Storage of a step's events and of the movement name they report, kept from step to step.
    std::vector<Pending> sparePending_;
    std::string spareMovementId_;
};

class Armature : public AnimatedNode {
  public:
    // An armature of a registered definition. An unknown name logs once and gives an empty armature
    // (size 0, no bones, no movements) that still answers every call.
    static RefPtr<Armature> create(const std::string& name);
    Armature();
    ~Armature() override;

    const std::string& getArmatureName() const { return armatureName_; }
    // True when the name matched no definition.
    bool isEmpty() const { return empty_; }
    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    // The bone of that shape name, or null.
    Bone* getBone(const std::string& boneName) const;
    const std::vector<RefPtr<Bone>>& getBones() const { return bones_; }
    const ArmatureData* getArmatureData() const { return data_.get(); }

    // Clean-up also stops the movement and drops both callbacks (they often hold the armature's owner).
    void cleanup() override;

  protected:
    void stepAnimation(float dt) override;
    void fetchStepAhead() const override;

  private:
    friend class ArmaturePool;

    void init(const std::string& name);
    // Back to the state of a new armature: stopped, no callbacks, speed 1, rest pose, default node state.
    void resetForReuse();

    std::string armatureName_;
    bool empty_ = true;
    std::shared_ptr<const ArmatureData> data_;
    std::vector<RefPtr<Bone>> bones_;
    std::unique_ptr<ArmatureAnimation> animation_;
};

}  // namespace platform
