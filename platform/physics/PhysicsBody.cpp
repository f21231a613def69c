/*
 * Ties a Box2D body to a scene node and keeps a copy of its state for the time it is in no world.
 * Outside, positions are pixels and rotations clockwise degrees; Box2D gets metres and
 * counter-clockwise radians. syncFromNode() carries a node's move to the body, syncToNode()
 * carries simulated motion back, and the recorded pose tells the two apart. Changes asked for
 * while the world is locked are queued and run again in full later. A marker among the node's
 * schedules shows when the node was cleaned up.
 */
#include "platform/physics/PhysicsBody.h"

#include <cfloat>
#include <cmath>

#include "platform/base/BlockPool.h"
#include "platform/base/Log.h"
#include "platform/physics/PhysicsUnits.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Director.h"

namespace platform {

using namespace physics_units;

namespace {

// Corners closer than this would be merged by Box2D.
constexpr float kMinEdgePixels = 0.5f;

struct Pose {
    Vec2 position;
    float angle;  // radians, counter-clockwise
};

// (a, b) is where the transform sends the x axis, so its direction is the rotation, whatever the
// positive scale.
float angleOf(const AffineTransform& t) {
    return std::atan2(t.b, t.a);
}

// The node's anchor point and the direction of its x axis, in the scene's space.
Pose nodeWorldPose(const Node& node) {
    // Node rotation counts clockwise in degrees, hence the sign: a node at 30 gives -30 degrees in
    // radians.
    const float own = -degreesToRadians(node.getRotation());
    const Node* parent = node.getParent();
    if (parent == nullptr) {
        return {node.getPosition(), own};
    }
    const AffineTransform t = parent->getNodeToWorldTransform();
    return {t.apply(node.getPosition()), angleOf(t) + own};
}

// The reverse of nodeWorldPose(): the position goes back through the parent's transform, and the
// parent's angle is taken off. With the parent's x axis at -30 degrees and a wanted angle of -90,
// the node's rotation becomes -30 - (-90) = 60, which nodeWorldPose() reads as -30 - 60 = -90
// again.
void placeNode(Node& node, Vec2 position, float angle) {
    const Node* parent = node.getParent();
    if (parent == nullptr) {
        node.setPosition(position);
        node.setRotation(-radiansToDegrees(angle));
        return;
    }
    const AffineTransform t = parent->getNodeToWorldTransform();
    node.setPosition(t.inverted().apply(position));
    node.setRotation(radiansToDegrees(angleOf(t) - angle));
}

Vec2 rotate(Vec2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Convex, simple (turning once around), 3 to 8 corners, no corner on top of another.
bool isConvexPolygon(const std::vector<Vec2>& p) {
    const std::size_t n = p.size();
    if (n < 3 || n > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        return false;
    }
    int sign = 0;
    float turning = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 e1 = p[(i + 1) % n] - p[i];
        const Vec2 e2 = p[(i + 2) % n] - p[(i + 1) % n];
        if (e1.length() < kMinEdgePixels) {
            return false;
        }
        const float cross = e1.cross(e2);
        // The cross product is both lengths times the sine of the turn, so the limit is on the
        // angle and not on the size. A corner on a nearly straight line has no say about the
        // winding; two clear turns in opposite directions mean a dent.
        if (std::fabs(cross) > 1e-6f * e1.length() * e2.length()) {
            const int s = cross > 0 ? 1 : -1;
            if (sign != 0 && s != sign) {
                return false;
            }
            sign = s;
        }
        turning += std::atan2(cross, e1.dot(e2));
    }
    // Equal signs alone would let a star through: a square turns 4 x 90 = 360 degrees, while a
    // five-pointed star drawn in one stroke turns 5 x 144 = 720. Points all on one line leave the
    // sign at 0 and are refused as well.
    return sign != 0 && std::fabs(std::fabs(turning) - 2 * kPi) < 0.01f;
}

}  // namespace

// Lives in the node's schedule list, so the node's clean-up (which ends its schedules) ends it too.
struct PhysicsBody::MarkerToken {
    // Weak, so that a schedule left on the node does not keep the body alive.
    WeakRef<PhysicsBody> body;
    // The body's count when this token was armed. disarmMarker() raises the count, so a token that
    // dies later because the body itself let go of it is not taken for the node's clean-up.
    unsigned generation;
    ~MarkerToken() {
        PhysicsBody* b = body.get();
        if (b != nullptr && b->markerGeneration_ == generation) {
            b->markerLost_ = true;
        }
    }
};

namespace {

// The marker's schedule callback, which only holds the token. It holds more than std::function keeps in
// place, so std::function makes it with a new-expression, which takes this class's block-pool memory.
template <typename Token>
struct Marker : PooledMemory {
    std::shared_ptr<Token> token;

    void operator()(float) const {}
};

}  // namespace

RefPtr<PhysicsBody> PhysicsBody::create() {
    return RefPtr<PhysicsBody>(new PhysicsBody());
}

RefPtr<PhysicsBody> PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, Vec2 offset) {
    RefPtr<PhysicsBody> body = create();
    // When the shape is refused, the new body is dropped with its last reference and the caller
    // gets null.
    return body->addCircle(radius, material, offset) ? body : nullptr;
}

RefPtr<PhysicsBody> PhysicsBody::createBox(Size size, const PhysicsMaterial& material, Vec2 offset) {
    RefPtr<PhysicsBody> body = create();
    return body->addBox(size, material, offset) ? body : nullptr;
}

RefPtr<PhysicsBody> PhysicsBody::createPolygon(const std::vector<Vec2>& points,
                                               const PhysicsMaterial& material, Vec2 offset) {
    RefPtr<PhysicsBody> body = create();
    return body->addPolygon(points, material, offset) ? body : nullptr;
}

PhysicsBody::~PhysicsBody() {
    // Ends the schedule on the node, which may live on without this body.
    disarmMarker();
    for (auto& shape : shapes_) {
        // Others may still hold references to the shapes, so their plain pointers to the body and
        // its fixture must not stay behind.
        shape->body_ = nullptr;
        shape->fixture_ = nullptr;
    }
}

PhysicsShape* PhysicsBody::addCircle(float radius, const PhysicsMaterial& material, Vec2 offset) {
    // Written as a negated test so that NaN is refused too; addBox() does the same.
    if (!(radius > 0)) {
        logf(LogLevel::Error, "physics: circle of radius {} refused", radius);
        return nullptr;
    }
    RefPtr<PhysicsShape> shape(new PhysicsShape(PhysicsShapeType::Circle, material));
    shape->radius_ = radius;
    shape->offset_ = offset;
    return adopt(std::move(shape));
}

PhysicsShape* PhysicsBody::addBox(Size size, const PhysicsMaterial& material, Vec2 offset) {
    if (!(size.width >= kMinEdgePixels && size.height >= kMinEdgePixels)) {
        logf(LogLevel::Error, "physics: box of {} x {} refused", size.width, size.height);
        return nullptr;
    }
    RefPtr<PhysicsShape> shape(new PhysicsShape(PhysicsShapeType::Box, material));
    const float hx = size.width / 2, hy = size.height / 2;
    shape->offset_ = offset;
    // Corners counter-clockwise from the lower left, with the offset already in them: 40 x 20 at
    // offset (5, 0) runs from (-15, -10) to (25, 10).
    shape->points_ = {offset + Vec2{-hx, -hy}, offset + Vec2{hx, -hy}, offset + Vec2{hx, hy},
                      offset + Vec2{-hx, hy}};
    return adopt(std::move(shape));
}

PhysicsShape* PhysicsBody::addPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                      Vec2 offset) {
    if (!isConvexPolygon(points)) {
        logf(LogLevel::Error, "physics: polygon of {} points refused (not convex, or not 3 to {} corners)",
             points.size(), b2_maxPolygonVertices);
        return nullptr;
    }
    RefPtr<PhysicsShape> shape(new PhysicsShape(PhysicsShapeType::Polygon, material));
    shape->offset_ = offset;
    for (Vec2 p : points) {
        shape->points_.push_back(p + offset);
    }
    return adopt(std::move(shape));
}

// Takes the shape into the list at once, with the body's present masks, but leaves the fixture for
// later when the world is locked, since Box2D allows no new fixtures during a step. The returned
// pointer is not an owning one; the list holds the reference.
PhysicsShape* PhysicsBody::adopt(RefPtr<PhysicsShape> shape) {
    shape->body_ = this;
    shape->category_ = category_;
    shape->collision_ = collision_;
    shape->contactTest_ = contactTest_;
    shapes_.push_back(shape);
    RefPtr<PhysicsBody> self(this);
    auto build = [self, shape] {
        // Things may have changed by the time a queued call runs: the body may have left its
        // world, createInWorld() may have built this fixture along with the others, or the shape
        // may no longer belong to this body.
        if (self->b2body_ && !shape->fixture_ && shape->body_ == self.get()) {
            self->createFixture(*shape);
            self->refreshMass();
        }
    };
    if (!deferWhileLocked(build)) {
        build();
    }
    return shape.get();
}

PhysicsShape* PhysicsBody::getShape(int tag) const {
    for (const auto& shape : shapes_) {
        if (shape->getTag() == tag) {
            return shape.get();
        }
    }
    return nullptr;
}

bool PhysicsBody::worldLocked() const {
    return world_ && world_->isLocked();
}

// Needs a world; worldLocked() being true implies one.
void PhysicsBody::deferOnWorld(std::function<void()> fn) {
    world_->defer(std::move(fn));
}

// Binds the body to `node`, or to none when null, and takes over the node's pose. As in the
// setters below, a true result from deferWhileLocked() means the whole call was queued, so nothing
// may be changed before that test; the captured references keep the body and the node alive until
// it runs.
void PhysicsBody::attach(Node* node) {
    RefPtr<PhysicsBody> self(this);
    RefPtr<Node> keep(node);
    if (deferWhileLocked([self, keep] { self->attach(keep.get()); })) {
        return;
    }
    if (hasNode_ && node_.get() == node) {
        return;
    }
    disarmMarker();
    node_.reset();
    hasNode_ = false;
    synced_ = false;
    if (node == nullptr) {
        return;
    }
    node_ = WeakRef<Node>(node);
    hasNode_ = true;
    armMarker(node);
    const Pose pose = nodeWorldPose(*node);
    position_ = pose.position;
    angle_ = pose.angle;
    if (b2body_) {
        b2body_->SetTransform(toMetres(pose.position), pose.angle);
        b2body_->SetAwake(true);
    }
    // Recorded as already seen, so the next syncFromNode() does not take the pose just applied for
    // a new move.
    syncedPosition_ = pose.position;
    syncedAngle_ = pose.angle;
    synced_ = true;
}

void PhysicsBody::armMarker(Node* node) {
    // From the block pool: every body made in play (a bullet, a falling ball) arms one.
    auto token = std::allocate_shared<MarkerToken>(BlockPoolAllocator<MarkerToken>());
    token->body = WeakRef<PhysicsBody>(this);
    // The new generation and the cleared flag are set before scheduling, so only the loss of this
    // very token can set the flag again. Copies of the callback share the token, and it dies with
    // the last of them.
    token->generation = ++markerGeneration_;
    markerLost_ = false;
    marker_ = Director::instance().scheduler().schedule(Marker<MarkerToken>{{}, std::move(token)}, node,
                                                        FLT_MAX, kRepeatForever, FLT_MAX);
}

void PhysicsBody::disarmMarker() {
    // Raised before unscheduling: that may destroy the token at once, and its destructor must then
    // find another generation and leave markerLost_ alone.
    ++markerGeneration_;
    if (marker_ != 0) {
        Director::instance().scheduler().unschedule(marker_);
        marker_ = 0;
    }
}

// Tells a node that is finished from one that is merely off the stage. A destroyed node is gone
// and a running one is not; a node that is not running counts as gone only once its schedules were
// ended, so one not yet added to a scene, or taken out without clean-up, keeps its body.
bool PhysicsBody::nodeGone() const {
    if (!hasNode_) {
        return false;
    }
    const Node* node = node_.get();
    if (node == nullptr) {
        return true;
    }
    if (node->isRunning()) {
        return false;
    }
    return markerLost_ || !Director::instance().scheduler().isScheduled(marker_);
}

void PhysicsBody::syncFromNode() {
    Node* node = node_.get();
    if (node == nullptr) {
        return;
    }
    // The node was cleaned up but is running again, so it needs a new marker; with the old flag
    // left set, the next pause would make nodeGone() report it as gone.
    if (markerLost_ && node->isRunning()) {
        disarmMarker();
        armMarker(node);
    }
    const Pose pose = nodeWorldPose(*node);
    // An exact comparison works because the recorded pose came from the same computation: an
    // untouched node under untouched parents gives the same numbers. A moved parent changes the
    // scene pose too and so also moves the body.
    if (synced_ && pose.position == syncedPosition_ && pose.angle == syncedAngle_) {
        return;
    }
    position_ = pose.position;
    angle_ = pose.angle;
    if (b2body_) {
        b2body_->SetTransform(toMetres(pose.position), pose.angle);
        // A sleeping body would otherwise stay asleep at its new place, even in mid-air.
        b2body_->SetAwake(true);
    }
    syncedPosition_ = pose.position;
    syncedAngle_ = pose.angle;
    synced_ = true;
}

void PhysicsBody::syncToNode() {
    Node* node = node_.get();
    if (node == nullptr || b2body_ == nullptr || !dynamic_ || !enabled_) {
        return;
    }
    placeNode(*node, toPixels(b2body_->GetPosition()), b2body_->GetAngle());
    // Reads the pose back from the node instead of storing the body's own. The way through the
    // parent's transform and degrees rounds a little, and syncFromNode() would take that
    // difference for a move made by the game and reset the body every step.
    recordNodePose();
}

void PhysicsBody::recordNodePose() {
    if (Node* node = node_.get()) {
        const Pose pose = nodeWorldPose(*node);
        syncedPosition_ = pose.position;
        syncedAngle_ = pose.angle;
        synced_ = true;
    }
}

void PhysicsBody::removeFromWorld() {
    if (world_) {
        world_->removeBody(this);
    }
}

void PhysicsBody::setDynamic(bool dynamic) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, dynamic] { self->setDynamic(dynamic); })) {
        return;
    }
    dynamic_ = dynamic;
    if (!dynamic) {
        // A static body has no motion, and clearing the kept values stops old speed from coming
        // back when it is made dynamic again outside a world.
        velocity_ = {};
        angularVelocity_ = 0;
    }
    if (b2body_) {
        b2body_->SetType(dynamic ? b2_dynamicBody : b2_staticBody);
        // SetType works out the mass from the fixtures' densities again, which loses a mass or
        // moment set by hand, so it is put back afterwards.
        refreshMass();
    }
}

void PhysicsBody::setEnabled(bool enabled) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, enabled] { self->setEnabled(enabled); })) {
        return;
    }
    enabled_ = enabled;
    if (b2body_) {
        b2body_->SetEnabled(enabled);
    }
}

void PhysicsBody::setGravityEnable(bool enabled) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, enabled] { self->setGravityEnable(enabled); })) {
        return;
    }
    gravity_ = enabled;
    if (b2body_) {
        b2body_->SetGravityScale(enabled ? 1.0f : 0.0f);
    }
}

void PhysicsBody::setRotationEnable(bool enabled) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, enabled] { self->setRotationEnable(enabled); })) {
        return;
    }
    rotation_ = enabled;
    if (!enabled) {
        angularVelocity_ = 0;
    }
    if (b2body_) {
        b2body_->SetFixedRotation(!enabled);
        // SetFixedRotation also recomputes the mass from the densities, so this has to follow it.
        refreshMass();
    }
}

// Shared by the three mask setters: stores the bits as the start value for shapes added later and
// writes them to every present shape, replacing masks set on single shapes.
void PhysicsBody::setMask(std::uint32_t PhysicsBody::*field, void (PhysicsShape::*setShape)(std::uint32_t),
                          std::uint32_t bits) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, field, setShape, bits] { self->setMask(field, setShape, bits); })) {
        return;
    }
    this->*field = bits;
    for (auto& shape : shapes_) {
        (shape.get()->*setShape)(bits);
    }
}

void PhysicsBody::setCategoryBitmask(std::uint32_t bits) {
    setMask(&PhysicsBody::category_, &PhysicsShape::setCategoryBitmask, bits);
}

void PhysicsBody::setCollisionBitmask(std::uint32_t bits) {
    setMask(&PhysicsBody::collision_, &PhysicsShape::setCollisionBitmask, bits);
}

void PhysicsBody::setContactTestBitmask(std::uint32_t bits) {
    setMask(&PhysicsBody::contactTest_, &PhysicsShape::setContactTestBitmask, bits);
}

// In a world Box2D's value is the true one; position_ is only the copy for a body outside, and
// destroyInWorld() brings it up to date.
Vec2 PhysicsBody::getPosition() const {
    return b2body_ ? toPixels(b2body_->GetPosition()) : position_;
}

float PhysicsBody::angleRadians() const {
    return b2body_ ? b2body_->GetAngle() : angle_;
}

float PhysicsBody::getRotation() const {
    return -radiansToDegrees(angleRadians());
}

void PhysicsBody::setPosition(Vec2 position) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, position] { self->setPosition(position); })) {
        return;
    }
    position_ = position;
    if (b2body_) {
        b2body_->SetTransform(toMetres(position), b2body_->GetAngle());
        b2body_->SetAwake(true);
    }
    if (Node* node = node_.get()) {
        placeNode(*node, position, angleRadians());
        // Without this, the next syncFromNode() could take the body's own placing of the node for
        // a move by the game.
        recordNodePose();
    }
}

void PhysicsBody::setRotation(float degrees) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, degrees] { self->setRotation(degrees); })) {
        return;
    }
    angle_ = -degreesToRadians(degrees);
    if (b2body_) {
        b2body_->SetTransform(b2body_->GetPosition(), angle_);
        b2body_->SetAwake(true);
    }
    if (Node* node = node_.get()) {
        placeNode(*node, getPosition(), angle_);
        recordNodePose();
    }
}

Vec2 PhysicsBody::getVelocity() const {
    if (!dynamic_) {
        return {};
    }
    return b2body_ ? toPixels(b2body_->GetLinearVelocity()) : velocity_;
}

void PhysicsBody::setVelocity(Vec2 velocity) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, velocity] { self->setVelocity(velocity); })) {
        return;
    }
    // Tested after the deferral, so for a queued call it counts whether the body is dynamic when
    // the call runs, not when it was made.
    if (!dynamic_) {
        return;
    }
    velocity_ = velocity;
    if (b2body_) {
        b2body_->SetLinearVelocity(toMetres(velocity));
    }
}

float PhysicsBody::getAngularVelocity() const {
    if (!dynamic_) {
        return 0;
    }
    return b2body_ ? b2body_->GetAngularVelocity() : angularVelocity_;
}

void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, radiansPerSecond] { self->setAngularVelocity(radiansPerSecond); })) {
        return;
    }
    if (!dynamic_) {
        return;
    }
    angularVelocity_ = rotation_ ? radiansPerSecond : 0;
    if (b2body_) {
        b2body_->SetAngularVelocity(angularVelocity_);
    }
}

// `offset` runs from the body's origin along the scene's axes and does not turn with the body. A
// push that misses the centre of mass also changes the spin.
void PhysicsBody::applyImpulse(Vec2 impulse, Vec2 offset) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, impulse, offset] { self->applyImpulse(impulse, offset); })) {
        return;
    }
    if (!dynamic_) {
        return;
    }
    if (b2body_) {
        b2body_->ApplyLinearImpulse(toMetres(impulse), b2body_->GetPosition() + toMetres(offset), true);
        return;
    }
    // Out of a world: the same law Box2D applies, on the kept motion.
    const MassInfo mass = computeMass();
    // A body without mass counts as mass 1, as in Box2D's SetMassData. An impulse of (200, 0) on
    // mass 4 adds 50 pixels per second.
    velocity_ += impulse / (mass.mass > 0 ? mass.mass : 1.0f);
    if (rotation_ && mass.moment > 0) {
        // The lever arm starts at the centre of mass, which is kept in the body's own axes and so
        // has to be turned by the body's angle first.
        angularVelocity_ += (offset - rotate(mass.centre, angle_)).cross(impulse) / mass.moment;
    }
}

void PhysicsBody::setLinearDamping(float damping) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, damping] { self->setLinearDamping(damping); })) {
        return;
    }
    linearDamping_ = damping;
    if (b2body_) {
        b2body_->SetLinearDamping(damping);
    }
}

void PhysicsBody::setAngularDamping(float damping) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, damping] { self->setAngularDamping(damping); })) {
        return;
    }
    angularDamping_ = damping;
    if (b2body_) {
        b2body_->SetAngularDamping(damping);
    }
}

float PhysicsBody::getMass() const {
    return computeMass().mass;
}

void PhysicsBody::setMass(float mass) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, mass] { self->setMass(mass); })) {
        return;
    }
    // Zero, which negative values and NaN also become, means that no mass is set and the shapes'
    // densities decide.
    mass_ = mass > 0 ? mass : 0;
    refreshMass();
}

float PhysicsBody::getMoment() const {
    return computeMass().moment;
}

void PhysicsBody::setMoment(float moment) {
    RefPtr<PhysicsBody> self(this);
    if (deferWhileLocked([self, moment] { self->setMoment(moment); })) {
        return;
    }
    moment_ = moment > 0 ? moment : 0;
    refreshMass();
}

// Sums mass, centre and moment over the shapes. Box2D gives each moment about the body's origin,
// so they simply add up, and the sum is then shifted to the common centre. For small weights of 1
// at x = 0 and 3 at x = 4, the centre is 12 / 4 = 3 and the moment 48 - 4 x 9 = 12. With
// unitDensity every shape counts with density 1, which gives a spread even when the real densities
// are zero.
PhysicsBody::MassInfo PhysicsBody::shapeMass(bool unitDensity) const {
    float mass = 0;
    b2Vec2 centre(0, 0);
    float inertia = 0;  // about the body's origin, metres
    for (const auto& shape : shapes_) {
        b2MassData data;
        b2CircleShape circle;
        b2PolygonShape polygon;
        shape->box2dShape(circle, polygon)
            .ComputeMass(&data, densityToBox2d(unitDensity ? 1.0f : shape->getDensity()));
        mass += data.mass;
        centre += data.mass * data.center;
        inertia += data.I;
    }
    MassInfo info;
    info.mass = mass;
    if (mass > 0) {
        centre *= 1.0f / mass;
        info.centre = toPixels(centre);
        // A moment is mass times length squared, so the length conversion is applied twice.
        info.moment = toPixels(toPixels(inertia - mass * b2Dot(centre, centre)));
    }
    return info;
}

// A set mass keeps the shapes' spread and scales the moment with it: shapes of mass 2 and moment
// 50, set to mass 6, give 150. Shapes without density are measured at density 1 first, and with no
// shapes the moment is 0. A set moment is applied last and so wins over the scaled one.
PhysicsBody::MassInfo PhysicsBody::computeMass() const {
    MassInfo info = shapeMass(false);
    if (mass_ > 0) {
        if (info.mass <= 0) {
            info = shapeMass(true);
        }
        info.moment = info.mass > 0 ? info.moment * (mass_ / info.mass) : 0;
        info.mass = mass_;
    }
    if (moment_ > 0) {
        info.moment = moment_;
    }
    return info;
}

// Gives Box2D the mass that computeMass() finds. It has to run after each Box2D call that derives
// the mass from densities, and with the world unlocked, or Box2D rejects the change.
void PhysicsBody::refreshMass() {
    if (b2body_ == nullptr || !dynamic_) {
        return;
    }
    const MassInfo info = computeMass();
    b2MassData data;
    data.mass = info.mass;
    data.center = toMetres(info.centre);
    // SetMassData wants the moment about the body's origin, so the shift made in shapeMass() is
    // undone: 12 about a centre at 3 with mass 4 becomes 12 + 4 x 9 = 48.
    data.I = toMetres(toMetres(info.moment)) + info.mass * b2Dot(data.center, data.center);
    b2body_->SetMassData(&data);
}

// Box2D copies the shape it is given, so the two locals may end here. Callers run refreshMass()
// afterwards, since a new fixture with density resets the body's mass.
void PhysicsBody::createFixture(PhysicsShape& shape) {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef def;
    def.shape = &shape.box2dShape(circle, polygon);
    def.density = densityToBox2d(shape.getDensity());
    def.friction = shape.getFriction();
    def.restitution = shape.getRestitution();
    // A plain pointer that leads from the fixture back to its shape; it holds no reference.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&shape);
    shape.fixture_ = b2body_->CreateFixture(&def);
}

// Builds the Box2D body from the kept state, so speed and settings given outside a world take
// effect now. With a node, its present pose replaces the kept one and is recorded as seen. The
// mass comes last, once all fixtures are there.
void PhysicsBody::createInWorld(b2World& world) {
    if (Node* node = node_.get()) {
        const Pose pose = nodeWorldPose(*node);
        position_ = pose.position;
        angle_ = pose.angle;
        syncedPosition_ = pose.position;
        syncedAngle_ = pose.angle;
        synced_ = true;
    }
    b2BodyDef def;
    def.type = dynamic_ ? b2_dynamicBody : b2_staticBody;
    def.position = toMetres(position_);
    def.angle = angle_;
    def.linearVelocity = toMetres(velocity_);
    def.angularVelocity = angularVelocity_;
    def.linearDamping = linearDamping_;
    def.angularDamping = angularDamping_;
    def.fixedRotation = !rotation_;
    def.gravityScale = gravity_ ? 1.0f : 0.0f;
    def.enabled = enabled_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    b2body_ = world.CreateBody(&def);
    for (auto& shape : shapes_) {
        createFixture(*shape);
    }
    refreshMass();
}

// Needs a live Box2D body. Pose and motion are read before it is destroyed, so getters go on
// answering and a later createInWorld() resumes with the same speed. DestroyBody frees the
// fixtures too, so the shapes' pointers to them are cleared.
void PhysicsBody::destroyInWorld(b2World& world) {
    position_ = toPixels(b2body_->GetPosition());
    angle_ = b2body_->GetAngle();
    velocity_ = toPixels(b2body_->GetLinearVelocity());
    angularVelocity_ = b2body_->GetAngularVelocity();
    for (auto& shape : shapes_) {
        shape->fixture_ = nullptr;
    }
    world.DestroyBody(b2body_);
    b2body_ = nullptr;
}

}  // namespace platform
