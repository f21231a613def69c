#include "platform/anim/ParticleSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/anim/JsonColor.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Director.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/GridNode.h"

namespace platform {

namespace {

using Json = nlohmann::json;

constexpr float kMinLife = 1e-3f;
constexpr float kTimeEpsilon = 1e-6f;
// Scene units past the shown area within which particles are still drawn (the renderer's bounds reach a
// pixel past a shape's). A view scrolled in the frame's input, update or action phases is placed before the
// particles step, so they are drawn by the frame that shows them.
constexpr float kOffScreenMargin = 16;

// The linear part of a transform (for directions).
Vec2 applyLinear(const AffineTransform& t, Vec2 v) {
    return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y};
}

Color4F lerp(Color4F a, Color4F b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

struct ConfigError {
    std::string message;
};

float numberField(const Json& doc, const char* key, float fallback) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        return fallback;
    }
    if (!it->is_number()) {
        throw ConfigError{fmt::format("\"{}\" must be a number", key)};
    }
    return it->get<float>();
}

Vec2 pairField(const Json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        return {};
    }
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        throw ConfigError{fmt::format("\"{}\" must be [x, y]", key)};
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

Color4F colorField(const Json& doc, const char* key) {
    std::optional<Color4F> c = colorFromJson(doc[key]);
    if (!c) {
        throw ConfigError{fmt::format("\"{}\" must be \"#rrggbb[aa]\" or [r, g, b(, a)]", key)};
    }
    return *c;
}

}  // namespace

std::optional<ParticleConfig> parseParticleConfig(std::string_view text, const std::string& fileLabel,
                                                  std::string& error) {
    std::string jsonError;
    const std::optional<Json> parsed = parseJsonText(text, jsonError);
    if (!parsed) {
        error = fmt::format("particle file '{}': not valid JSON ({})", fileLabel, jsonError);
        return std::nullopt;
    }
    const Json& doc = *parsed;
    if (!doc.is_object()) {
        error = fmt::format("particle file '{}': not a JSON object", fileLabel);
        return std::nullopt;
    }
    try {
        ParticleConfig c;
        const float count = numberField(doc, "count", static_cast<float>(c.count));
        if (count < 0 || count > 100000) {
            throw ConfigError{"\"count\" must be 0 to 100000"};
        }
        c.count = static_cast<int>(count);
        c.duration = numberField(doc, "duration", static_cast<float>(c.duration));
        c.rate = numberField(doc, "rate", c.rate);
        c.life = numberField(doc, "life", c.life);
        if (c.life <= 0) {
            throw ConfigError{"\"life\" must be above 0"};
        }
        c.lifeVariance = numberField(doc, "lifeVariance", c.lifeVariance);
        c.speed = numberField(doc, "speed", c.speed);
        c.speedVariance = numberField(doc, "speedVariance", c.speedVariance);
        c.angle = numberField(doc, "angle", c.angle);
        c.angleVariance = numberField(doc, "angleVariance", c.angleVariance);
        c.size = numberField(doc, "size", c.size);
        c.endSize = numberField(doc, "endSize", c.endSize);
        if (doc.contains("color")) {
            c.color = colorField(doc, "color");
        }
        if (doc.contains("endColor")) {
            c.endColor = colorField(doc, "endColor");
        }
        c.gravity = pairField(doc, "gravity");
        c.sourceVariance = pairField(doc, "sourceVariance");
        if (auto it = doc.find("positionType"); it != doc.end()) {
            const std::string type = it->is_string() ? it->get<std::string>() : "";
            if (type == "free") {
                c.positionType = ParticlePositionType::Free;
            } else if (type == "relative") {
                c.positionType = ParticlePositionType::Relative;
            } else if (type == "grouped") {
                c.positionType = ParticlePositionType::Grouped;
            } else {
                throw ConfigError{"\"positionType\" must be \"free\", \"relative\" or \"grouped\""};
            }
        }
        return c;
    } catch (const ConfigError& e) {
        error = fmt::format("particle file '{}': {}", fileLabel, e.message);
        return std::nullopt;
    }
}

// FNV-1a, so the seed is the same on every build.
std::uint64_t ParticleSystem::seedOf(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    ParticleConfig config;
    if (std::optional<std::string> text = FileUtils::instance().getStringFromFile(file)) {
        std::string error;
        if (std::optional<ParticleConfig> parsed = parseParticleConfig(*text, file, error)) {
            config = *parsed;
        } else {
            logOnce(LogLevel::Error, error + "; using the default particles");
        }
    } else {
        logOnce(LogLevel::Warning,
                fmt::format("particle file '{}' not found; using the default particles", file));
    }
    return createWithConfig(config, seedOf(file));
}

namespace {

// Room for `count` particles (at most 1024), once rather than growing frame by frame, and for as many dots
// in the draw node: drawn and cleared, it keeps their storage for the frames to come.
template <typename Particles>
void makeRoom(Particles& particles, std::vector<DotShape>& dots, DrawNode& draw, std::size_t count,
              Color4F colour) {
    const std::size_t before = particles.capacity();
    particles.reserve(std::min<std::size_t>(count, 1024));
    dots.reserve(particles.capacity());
    if (particles.capacity() == before) {
        return;
    }
    for (std::size_t i = 0; i < particles.capacity(); ++i) {
        draw.drawDot({}, 0, colour);
    }
    draw.clear();
}

}  // namespace

RefPtr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config, std::uint64_t seed) {
    RefPtr<ParticleSystem> system = makeRef<ParticleSystem>();
    system->configure(config);
    system->setSeed(seed);
    return system;
}

ParticleSystem::ParticleSystem() {
    RefPtr<DrawNode> draw = DrawNode::create();
    drawNode_ = draw.get();
    addChild(draw);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::configure(const ParticleConfig& config) {
    config_ = config;
    config_.count = std::max(config_.count, 0);
    config_.life = std::max(config_.life, kMinLife);
    // Made with the system, so its first frames of emitting allocate nothing.
    makeRoom(particles_, dots_, *drawNode_, static_cast<std::size_t>(config_.count), config_.color);
}

void ParticleSystem::resetSystem() {
    emitting_ = true;
    elapsed_ = 0;
    emitCredit_ = 0;
    particles_.clear();
    redraw();
}

void ParticleSystem::stopSystem() {
    emitting_ = false;
    emitCredit_ = 0;
}

void ParticleSystem::setPositionType(ParticlePositionType type) {
    const bool wasFree = config_.positionType == ParticlePositionType::Free;
    const bool isFree = type == ParticlePositionType::Free;
    config_.positionType = type;
    if (wasFree == isFree) {
        return;
    }
    // Carry the particles alive over into the other space, so nothing jumps.
    const AffineTransform t = isFree ? getNodeToWorldTransform() : getWorldToNodeTransform();
    for (Particle& p : particles_) {
        p.position = t.apply(p.position);
        p.velocity = applyLinear(t, p.velocity);
        p.gravity = applyLinear(t, p.gravity);
    }
}

float ParticleSystem::spread(float value, float variance) {
    return value + variance * static_cast<float>(random_.nextDouble() * 2 - 1);
}

void ParticleSystem::emit(const AffineTransform& toWorld) {
    Particle p;
    p.life = std::max(spread(config_.life, config_.lifeVariance), kMinLife);
    const float angle = degreesToRadians(spread(config_.angle, config_.angleVariance));
    const float speed = spread(config_.speed, config_.speedVariance);
    p.position = {spread(0, config_.sourceVariance.x), spread(0, config_.sourceVariance.y)};
    p.velocity = Vec2::forAngle(angle) * speed;
    p.gravity = config_.gravity;
    if (config_.positionType == ParticlePositionType::Free) {
        p.position = toWorld.apply(p.position);
        p.velocity = applyLinear(toWorld, p.velocity);
        p.gravity = applyLinear(toWorld, p.gravity);
    }
    particles_.push_back(p);
}

void ParticleSystem::stepAnimation(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += p.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life - kTimeEpsilon; });

    if (emitting_) {
        elapsed_ += dt;
        const double rate = config_.rate >= 0 ? config_.rate : config_.count / config_.life;
        emitCredit_ += rate * dt;
        const auto cap = static_cast<std::size_t>(config_.count);
        if (emitCredit_ >= 1 && config_.count > 0 && particles_.capacity() < cap) {
            makeRoom(particles_, dots_, *drawNode_, cap, config_.color);
        }
        if (emitCredit_ >= 1 && particles_.size() < cap) {
            // Emitting moves no node, so one transform serves the step's particles.
            const AffineTransform toWorld = config_.positionType == ParticlePositionType::Free
                                                ? getNodeToWorldTransform()
                                                : AffineTransform::identity();
            while (emitCredit_ >= 1 && particles_.size() < cap) {
                emit(toWorld);
                emitCredit_ -= 1;
            }
        }
        // A full system does not save up particles to burst out later.
        emitCredit_ = std::min(emitCredit_, 1.0);
        if (config_.duration >= 0 && elapsed_ >= config_.duration - kTimeEpsilon) {
            stopSystem();
        }
    }
    // Hidden (itself or under a hidden parent), the particles live on but are not drawn; the first step
    // after it shows again draws them where they are by then.
    if (isShownInTree()) {
        redraw();
    }
    if (!emitting_ && particles_.empty() && autoRemove_) {
        removeFromParent(true);
    }
}

void ParticleSystem::redraw() {
    if (particles_.empty() && drawNode_->getItems().empty()) {
        return;  // nothing was drawn and nothing is to be drawn: the frame need not change
    }
    const bool free = config_.positionType == ParticlePositionType::Free;
    const AffineTransform toNode = free ? getWorldToNodeTransform() : AffineTransform::identity();
    const float endSize = config_.endSize >= 0 ? config_.endSize : config_.size;
    Color4F endColor = config_.color;
    endColor.a = 0;
    if (config_.endColor) {
        endColor = *config_.endColor;
    }
    dots_.clear();
    for (const Particle& p : particles_) {
        const float f = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const float size = config_.size + (endSize - config_.size) * f;
        dots_.push_back(
            {toNode.apply(p.position), std::max(size, 0.0f) / 2, lerp(config_.color, endColor, f)});
    }
    // Far off the screen (a chapter of the map scrolled away) nothing is drawn: the frame is not marked
    // and the renderer has no shapes to build there. The particles live on as before, so what comes back
    // into view is what would have been there.
    if (whollyOffScreen()) {
        if (!drawNode_->getItems().empty()) {
            drawNode_->clear();
        }
        return;
    }
    drawNode_->setDots(dots_);
}

bool ParticleSystem::whollyOffScreen() const {
    const Director& director = Director::instance();
    const Size visible = director.getVisibleSize();
    const Size frame = director.getFrameSize();
    if (dots_.empty() || visible.width <= 0 || visible.height <= 0 || frame.width <= 0 || frame.height <= 0) {
        return false;
    }
    float x0 = dots_[0].position.x, x1 = x0, y0 = dots_[0].position.y, y1 = y0, radius = 0;
    for (const DotShape& dot : dots_) {
        x0 = std::min(x0, dot.position.x);
        x1 = std::max(x1, dot.position.x);
        y0 = std::min(y0, dot.position.y);
        y1 = std::max(y1, dot.position.y);
        radius = std::max(radius, dot.radius);
    }
    x0 -= radius;
    x1 += radius;
    y0 -= radius;
    y1 += radius;
    // The scene's space shown: the visible area and whatever of the frame lies around it.
    const Vec2 origin = director.getVisibleOrigin();
    const Vec2 frameLow = director.frameToScene({0, frame.height});
    const Vec2 frameHigh = director.frameToScene({frame.width, 0});
    const float left = std::min(origin.x, frameLow.x) - kOffScreenMargin;
    const float bottom = std::min(origin.y, frameLow.y) - kOffScreenMargin;
    const float right = std::max(origin.x + visible.width, frameHigh.x) + kOffScreenMargin;
    const float top = std::max(origin.y + visible.height, frameHigh.y) + kOffScreenMargin;
    const AffineTransform t = drawNode_->getNodeToWorldTransform();
    const Vec2 corners[] = {t.apply({x0, y0}), t.apply({x1, y0}), t.apply({x0, y1}), t.apply({x1, y1})};
    float cx0 = corners[0].x, cx1 = cx0, cy0 = corners[0].y, cy1 = cy0;
    for (const Vec2& c : corners) {
        cx0 = std::min(cx0, c.x);
        cx1 = std::max(cx1, c.x);
        cy0 = std::min(cy0, c.y);
        cy1 = std::max(cy1, c.y);
    }
    // Not a number anywhere reads as on the screen.
    if (!(cx1 < left || cx0 > right || cy1 < bottom || cy0 > top)) {
        return false;
    }
    // A grid may draw its subtree anywhere.
    return !(isRunning() ? underGrid_ : isUnderGrid());
}

bool ParticleSystem::isUnderGrid() const {
    for (const Node* n = this; n != nullptr; n = n->getParent()) {
        if (dynamic_cast<const GridNode*>(n) != nullptr) {
            return true;
        }
    }
    return false;
}

void ParticleSystem::onEnter() {
    // A node's parents change only while it is off the running scene, so the walk (a cast at each parent,
    // every frame for each system off the screen) is made once here.
    underGrid_ = isUnderGrid();
    AnimatedNode::onEnter();
}

}  // namespace platform
