/*
 * Builds a jointed figure from shared shape data and moves it through keyed movements. An armature
 * looks its definition up by name and makes one bone per shape, each drawing through a single
 * child node. Starting a movement puts the bones in its first pose at once; after that each tick
 * moves the position on, gathers the events passed, poses the bones and only then runs the
 * callbacks. Since a callback may stop the movement, start another or release the armature, a
 * generation counter cancels the events still waiting and a reference holds the armature until the
 * step ends.
 */
#include "platform/anim/Armature.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/ErrorGuard.h"
#include "platform/base/FetchAhead.h"
#include "platform/base/Log.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureInfo.h"

namespace platform {

namespace {

// Time sums are doubles of float frame times: 60 steps of 1/60 s must make one second.
constexpr double kTimeEpsilon = 1e-6;
// A step never runs more passes of a looping movement than this; the time beyond is dropped.
constexpr int kMaxPassesPerStep = 1000;

// The small addition keeps a time that falls just short of a frame, through rounding, from showing
// the frame before: a product of 11.9996 gives 12, while 11.998 still gives 11.
int frameAt(double time) {
    return static_cast<int>(std::floor(time * kArmatureFps + 1e-3));
}

}  // namespace

// ---- Bone ----

RefPtr<Bone> Bone::create(std::shared_ptr<const ShapeData> shape) {
    return makeRef<Bone>(std::move(shape));
}

Bone::Bone(std::shared_ptr<const ShapeData> data) : shape_(std::move(data)) {
    const ShapeData& shape = *shape_;
    setName(shape.name);
    // The bone draws nothing of its own, so the opacity and colour set on it are seen only by
    // passing down to its child.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    if (shape.kind == ShapeKind::Label) {
        RefPtr<Label> label = Label::createWithSystemFont(shape.text, shape.font, shape.fontSize);
        label->setTextColor(shape.color.toColor4B());
        label_ = label.get();
        addChild(label);
    } else if (shape.kind == ShapeKind::Sprite) {
        RefPtr<Sprite> sprite = Sprite::create();
        // The shape's colour and alpha go on the child, which leaves the bone's own opacity free
        // for the rest pose and the opacity tracks; the two combine through the cascade.
        sprite->setColor(shape.color.toColor4B().rgb());
        sprite->setOpacity(shape.color.toColor4B().a);
        sprite_ = sprite.get();
        addChild(sprite);
        // The pictures the movements switch to are loaded now, so showing one later reads no file.
        for (const std::string& picture : shape.frames) {
            if (!SpriteFrameCache::instance().hasSpriteFrame(picture)) {
                TextureRegistry::resolveSize(picture);
            }
        }
    } else {
        RefPtr<DrawNode> draw = DrawNode::create();
        draw->setLineWidth(shape.lineWidth);
        const Color4F none(0, 0, 0, 0);
        switch (shape.kind) {
            case ShapeKind::Circle:
                if (shape.filled) {
                    draw->drawSolidCircle({}, shape.radius, 0, shape.segments, shape.color);
                } else {
                    draw->drawCircle({}, shape.radius, 0, shape.segments, false, shape.color);
                }
                break;
            case ShapeKind::Rect: {
                // The rectangle is centred on the bone's origin, so a size of 40 x 20 spans (-20,
                // -10) to (20, 10).
                const Vec2 half{shape.size.width / 2, shape.size.height / 2};
                if (shape.filled) {
                    draw->drawSolidRect(-half, half, shape.color);
                } else {
                    draw->drawRect(-half, half, shape.color);
                }
                break;
            }
            case ShapeKind::Polygon:
                if (shape.filled) {
                    draw->drawPolygon(shape.points, shape.color, 0, none);
                } else {
                    draw->drawPolygon(shape.points, none, shape.lineWidth, shape.color);
                }
                break;
            // Not reached: both kinds took a branch above.
            case ShapeKind::Label:
            case ShapeKind::Sprite:
                break;
        }
        drawNode_ = draw.get();
        addChild(draw);
    }
    // Comes last because the rest pose also picks the first picture, which needs sprite_ to be
    // set.
    applyRestPose();
}

// Shows one of the shape's pictures. Bones that are not sprites, or have no pictures, ignore the
// call.
void Bone::setDisplayIndex(int index) {
    // Most steps ask for the frame shown already (a shown index is always a valid one): answered without
    // reading the shape.
    if (index == display_ && display_ >= 0) {
        return;
    }
    if (sprite_ == nullptr || shape_->frames.empty()) {
        return;
    }
    // Out-of-range numbers go to the nearest picture: with three pictures, -1 shows 0 and 7 shows
    // 2. The comparison is then repeated, as 7 may have become the picture already shown.
    index = std::clamp(index, 0, static_cast<int>(shape_->frames.size()) - 1);
    if (index == display_) {
        return;
    }
    display_ = index;
    const std::string& picture = shape_->frames[static_cast<std::size_t>(index)];
    // A frame in the cache wins; otherwise the name is taken as that of a texture of its own.
    if (SpriteFrameCache::instance().hasSpriteFrame(picture)) {
        sprite_->setSpriteFrame(picture);
    } else {
        sprite_->setTexture(picture);
    }
}

void Bone::applyRestPose() {
    setPosition(shape_->position);
    setScale(shape_->scale.x, shape_->scale.y);
    setRotation(shape_->rotation);
    setOpacity(shape_->opacity);
    setDisplayIndex(shape_->display);
}

// ---- ArmatureAnimation ----

ArmatureAnimation::ArmatureAnimation(Armature& owner)
    : owner_(owner), animation_(std::make_shared<AnimationData>()) {}

// An unknown name is logged and leaves the current movement running untouched.
void ArmatureAnimation::play(std::string_view movementName, int /*durationTo*/, int loop) {
    const MovementData* movement = animation_->find(movementName);
    if (movement == nullptr) {
        logOnce(LogLevel::Warning,
                fmt::format("armature '{}' has no movement '{}'", owner_.getArmatureName(), movementName));
        return;
    }
    start(*movement, loop);
}

void ArmatureAnimation::playWithIndex(int index, int /*durationTo*/, int loop) {
    if (index < 0 || index >= getMovementCount()) {
        logOnce(LogLevel::Warning,
                fmt::format("armature '{}' has no movement number {}", owner_.getArmatureName(), index));
        return;
    }
    start(animation_->movements[static_cast<std::size_t>(index)], loop);
}

// Keeps a pointer into animation_'s data, so that data has to outlive the movement's playing.
void ArmatureAnimation::start(const MovementData& movement, int loop) {
    // Tells a dispatch that is under way, when a callback called this, to drop the old movement's
    // remaining events.
    ++generation_;
    movement_ = &movement;
    movementId_ = movement.name;
    // A negative value takes the movement's own setting, 0 plays once and a positive one loops
    // without end: 3 does not mean three passes.
    loop_ = loop < 0 ? movement.loop : loop > 0;
    playing_ = true;
    paused_ = false;
    started_ = false;
    complete_ = false;
    pos_ = 0;
    // A movement need not have a track for every property, so without this a bone would keep what
    // the last movement left on it. It must come before applyPose, whose values it would otherwise
    // overwrite.
    for (const auto& bone : owner_.getBones()) {
        bone->applyRestPose();
    }
    // Besides showing the first pose before the next tick, this replaces the held time range,
    // which still describes the previous movement.
    applyPose(0);
}

// Leaves the bones and the position where they are and raises no Complete event. A later resume()
// does not restart the movement, since playing_ is off.
void ArmatureAnimation::stop() {
    ++generation_;
    playing_ = false;
    paused_ = false;
}

void ArmatureAnimation::pause() {
    if (playing_) {
        paused_ = true;
    }
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

// Negative speeds become 0, so time can stand still but not run backwards, which advance() and its
// event ranges rely on.
void ArmatureAnimation::setSpeedScale(float scale) {
    speed_ = std::max(scale, 0.0f);
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(animation_->movements.size());
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    return frameAt(pos_);
}

// Takes events after `from` up to and including `to`, both moved by the epsilon, so that adjoining
// steps raise each one once: an event at 0.2 belongs to the step 0.1 to 0.2, not to 0.2 to 0.3. A
// negative `from` lets in events keyed at 0.
void ArmatureAnimation::collectEvents(double from, double to, std::vector<Pending>& out) const {
    const double lower = from < 0 ? -1.0 : from + kTimeEpsilon;
    const double upper = to + kTimeEpsilon;
    for (const FrameEventData& e : movement_->events) {
        if (e.time > lower && e.time <= upper) {
            out.push_back({true, MovementEventType::Start, &e, frameAt(to)});
        }
    }
}

void ArmatureAnimation::endPass(std::vector<Pending>& out) {
    if (loop_) {
        out.push_back({false, MovementEventType::LoopComplete, nullptr, 0});
    } else {
        // Cleared before any callback runs, so a Complete callback finds the movement finished and
        // can play another.
        playing_ = false;
        complete_ = true;
        out.push_back({false, MovementEventType::Complete, nullptr, 0});
    }
}

void ArmatureAnimation::advance(float dt) {
    if (movement_ == nullptr || !playing_ || paused_) {
        return;
    }
    const double duration = movement_->duration;
    // Needs its own path: with no length, the loop below would use up no time per pass and run to
    // the pass limit on every step.
    const bool instant = duration <= kTimeEpsilon;
    std::vector<Pending> pending = std::move(sparePending_);
    pending.clear();
    if (!started_) {
        // The first step counts no time: it raises Start and the events keyed at time 0.
        started_ = true;
        pending.push_back({false, MovementEventType::Start, nullptr, 0});
        collectEvents(-1, 0, pending);
        if (instant) {
            endPass(pending);
        }
    } else if (instant) {
        // A looping movement of no length completes one pass per step.
        collectEvents(-1, 0, pending);
        endPass(pending);
    } else {
        double remaining = static_cast<double>(dt) * speed_;
        // Each turn either ends inside the pass or finishes it and carries the rest over. With a
        // looping duration of 1.0, a position of 0.9 and 0.25 to go, it raises the events up to
        // 1.0, then LoopComplete, then those at 0, and ends at 0.15.
        for (int passes = 0;; ++passes) {
            const double target = pos_ + remaining;
            if (passes >= kMaxPassesPerStep) {
                // Past the limit only the place within the pass is kept; the skipped passes raise
                // no events.
                pos_ = std::fmod(target, duration);
                break;
            }
            if (target < duration - kTimeEpsilon) {
                collectEvents(pos_, target, pending);
                pos_ = target;
                break;
            }
            collectEvents(pos_, duration, pending);
            // A target within the epsilon below the end counts as the end, so the difference can
            // be slightly negative.
            remaining = std::max(target - duration, 0.0);
            pos_ = duration;
            endPass(pending);
            if (!loop_) {
                break;
            }
            pos_ = 0;
            collectEvents(-1, 0, pending);
        }
    }
    // A step within the time the last pose holds changes nothing (the bones' setters would find their
    // values as they are).
    if (pos_ < poseFrom_ || pos_ >= poseUntil_) {
        applyPose(pos_);
    }
    // Callbacks may release the armature; keep it (and so this object) alive until the step ends.
    RefPtr<Armature> hold;
    // dispatch() holds the armature too, but lets go on returning, and this object's members are
    // still written below. That is why `hold` is declared outside the block.
    if (!pending.empty()) {
        hold = RefPtr<Armature>(&owner_);
        dispatch(pending, generation_);
    }
    pending.clear();
    sparePending_ = std::move(pending);
}

void ArmatureAnimation::applyPose(double time) {
    if (movement_ == nullptr) {
        return;
    }
    const auto& bones = owner_.getBones();
    // How long this pose holds: until the next key of a display track, or no time past `time` when
    // another track has more than one key.
    poseFrom_ = time;
    // With display keys at 0, 0.5 and 1.0 and a time of 0.6, the pose holds until 1.0 and steps
    // before that skip posing. A scale track with two keys would set the end to 0.6 itself, so the
    // next step poses again.
    poseUntil_ = std::numeric_limits<double>::infinity();
    for (const TrackData& track : movement_->tracks) {
        if (track.property == TrackProperty::Display) {
            // Stops at the first later key, which relies on the keys being in time order.
            for (const TrackKey& key : track.keys) {
                if (key.time > time) {
                    poseUntil_ = std::min(poseUntil_, key.time);
                    break;
                }
            }
        } else if (track.keys.size() > 1) {
            poseUntil_ = time;
        }
    }
    for (const TrackData& track : movement_->tracks) {
        // A track for a bone this armature does not have is passed over.
        if (track.bone < 0 || static_cast<std::size_t>(track.bone) >= bones.size()) {
            continue;
        }
        Bone* bone = bones[static_cast<std::size_t>(track.bone)].get();
        const Vec2 v = track.valueAt(time);
        switch (track.property) {
            case TrackProperty::Scale:
                bone->setScale(v.x, v.y);
                break;
            case TrackProperty::Rotation:
                bone->setRotation(v.x);
                break;
            case TrackProperty::Opacity:
                // Clamped before narrowing to 8 bits, where 260 would wrap round to 4.
                bone->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(v.x), 0L, 255L)));
                break;
            case TrackProperty::Position:
                bone->setPosition(v);
                break;
            case TrackProperty::Display:
                bone->setDisplayIndex(static_cast<int>(std::lround(v.x)));
                break;
        }
    }
}

void ArmatureAnimation::dispatch(const std::vector<Pending>& pending, std::uint64_t generation) {
    if (pending.empty()) {
        return;
    }
    // Callbacks may release the armature; keep it (and so this object) alive until the last one.
    RefPtr<Armature> hold(&owner_);
    // The name as it was when the events were raised: a callback may play another movement.
    std::string movementId = std::move(spareMovementId_);
    movementId.assign(movementId_);
    for (const Pending& p : pending) {
        // A callback that plays or stops a movement changes the counter, and the events left in
        // the list belong to what was playing before.
        if (generation_ != generation) {
            break;
        }
        if (p.isFrameEvent) {
            // The copy keeps the function alive while it runs, even if it replaces or clears the
            // callback itself.
            const std::shared_ptr<const FrameEventCallback> callback = frameCallback_;
            if (callback && *callback) {
                // The callback gets a null bone when the event names none, or one the armature
                // lacks.
                Bone* bone = p.event->bone.empty() ? nullptr : owner_.getBone(p.event->bone);
                guardedCall([&] { (*callback)(bone, p.event->name, p.event->frame, p.currentFrame); });
            }
        } else {
            const std::shared_ptr<const MovementEventCallback> callback = movementCallback_;
            if (callback && *callback) {
                guardedCall([&] { (*callback)(&owner_, p.type, movementId); });
            }
        }
    }
    spareMovementId_ = std::move(movementId);
}

// ---- Armature ----

RefPtr<Armature> Armature::create(const std::string& name) {
    // An undefined name still gives an armature, one without bones or movements, so callers need
    // not expect null.
    RefPtr<Armature> armature = makeRef<Armature>();
    armature->init(name);
    return armature;
}

Armature::Armature() : animation_(std::make_unique<ArmatureAnimation>(*this)) {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Armature::~Armature() = default;

void Armature::init(const std::string& name) {
    armatureName_ = name;
    setName(name);
    std::optional<ArmatureDefinition> def = ArmatureDataManager::instance().findDefinition(name);
    if (!def) {
        logOnce(LogLevel::Warning,
                fmt::format("armature '{}' is not defined by any loaded armature file", name));
        return;
    }
    empty_ = false;
    data_ = def->armature;
    // Must precede the bones: their constructor looks in the frame cache, and pictures not found
    // there are resolved as separate textures.
    ArmatureDataManager::instance().loadSheets(*data_);
    animation_->setAnimationData(def->animation);
    setContentSize(data_->size);
    setAnchorPoint(data_->anchor);
    for (const ShapeData& shape : data_->bones) {
        // A view into the armature's data: it shares the data's count, copies no shape.
        RefPtr<Bone> bone = Bone::create(std::shared_ptr<const ShapeData>(data_, &shape));
        // bones_ keeps the order of the data's shapes, since tracks and getBone() use the shape's
        // index here; z affects only the child order.
        bones_.push_back(bone);
        addChild(bone, shape.z);
    }
}

Bone* Armature::getBone(const std::string& boneName) const {
    if (!data_) {
        return nullptr;
    }
    const int i = data_->boneIndex(boneName);
    return i < 0 ? nullptr : bones_[static_cast<std::size_t>(i)].get();
}

void Armature::cleanup() {
    animation_->stop();
    // Lets go of what the callbacks captured; one holding a reference to this armature would
    // otherwise keep it alive.
    animation_->setMovementEventCallFunc({});
    animation_->setFrameEventCallFunc({});
    AnimatedNode::cleanup();
}

void Armature::stepAnimation(float dt) {
    // The bones' setters mark what the step changes; a step that moves nothing leaves the frame as it was.
    animation_->advance(dt);
}

void Armature::fetchStepAhead() const {
    if (animation_) {
        fetchAhead(animation_.get());
    }
}

// Returns a used armature to its state after init(), keeping its bones and data. The movement is
// stopped first, so nothing moves until the next play.
void Armature::resetForReuse() {
    animation_->stop();
    animation_->setMovementEventCallFunc({});
    animation_->setFrameEventCallFunc({});
    // The speed outlasts a change of movement, as start() does not touch it, so the next user
    // would inherit it.
    animation_->setSpeedScale(1);
    stopAllActions();
    unscheduleAllCallbacks();
    resume();
    setVisible(true);
    setOpacity(255);
    setColor(Color3B::white());
    setScale(1);
    setRotation(0);
    setPosition({0, 0});
    setAnchorPoint(data_ ? data_->anchor : Vec2{0.5f, 0.5f});
    setTag(kInvalidTag);
    if (getName() != armatureName_) {
        setName(armatureName_);  // a copy of a long name allocates; most armatures keep theirs
    }
    setLocalZOrder(0);
    // The held time range is not updated here; start() poses the bones anew before a step reads
    // it.
    for (const auto& bone : bones_) {
        bone->applyRestPose();
    }
}

}  // namespace platform
