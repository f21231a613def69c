#pragma once
// The particle stand-in: an emitter of dots (sparkles at the launcher, stars over the score pots, the
// stage marker's glitter) drawn through a DrawNode child. It runs on the armature clock, in the
// director's animation phase, and uses its own seeded generator, so a headless run repeats exactly.
// Settings come from a small JSON file of ours (docs/armature-format.md) or from the defaults.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationTicker.h"
#include "platform/base/Random.h"
#include "platform/scene/DrawNode.h"

namespace platform {

// Free: particles stay where they were emitted when the emitter moves. Relative and Grouped: they move
// with the emitter (both the same here).
enum class ParticlePositionType { Free, Relative, Grouped };

struct ParticleConfig {
    int count = 30;        // most particles alive at once
    double duration = -1;  // seconds of emission; below 0, until stopSystem
    float rate = -1;       // particles per second; below 0, count / life
    float life = 1;        // seconds
    float lifeVariance = 0;
    float speed = 60;  // units per second
    float speedVariance = 20;
    float angle = 90;  // degrees, counter-clockwise from +x
    float angleVariance = 180;
    float size = 8;      // diameter
    float endSize = -1;  // below 0, the same as size
    Color4F color{1, 1, 1, 1};
    std::optional<Color4F> endColor;  // unset: the start colour fading to transparent
    Vec2 gravity;                     // units per second squared
    Vec2 sourceVariance;              // emission spread around the origin, each axis +-
    ParticlePositionType positionType = ParticlePositionType::Free;
};

// Parses our particle file. On failure returns nullopt and sets `error`, naming `fileLabel`.
std::optional<ParticleConfig> parseParticleConfig(std::string_view text, const std::string& fileLabel,
                                                  std::string& error);

class ParticleSystem : public AnimatedNode {
  public:
    // Settings from the named file when it exists and parses (else the defaults, logged once). The seed
    // comes from the name, so equal names give equal runs. The system starts emitting at once.
    static RefPtr<ParticleSystem> create(const std::string& file);
    static RefPtr<ParticleSystem> createWithConfig(const ParticleConfig& config, std::uint64_t seed = 1);
    // The seed `create` gives the system of a file name.
    static std::uint64_t seedOf(std::string_view file);
    ParticleSystem();
    ~ParticleSystem() override;

    // Starts emitting from the beginning; particles alive are dropped.
    void resetSystem();
    // Stops emitting; particles alive live out their life.
    void stopSystem();
    // Emitting. (Node::isActive, running and not paused, is still there as Node::isActive.)
    bool isActive() const { return emitting_; }
    // When set, the system removes itself (with clean-up) once it has stopped and every particle died.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setPositionType(ParticlePositionType type);
    ParticlePositionType getPositionType() const { return config_.positionType; }
    // Seconds of emission; below 0, until stopSystem.
    void setDuration(double seconds) { config_.duration = seconds; }
    void setSeed(std::uint64_t seed) { random_.setSeed(seed); }

    std::size_t getParticleCount() const { return particles_.size(); }
    const ParticleConfig& getConfig() const { return config_; }
    DrawNode* getDrawNode() const { return drawNode_; }

    void onEnter() override;

  protected:
    void stepAnimation(float dt) override;

  private:
    struct Particle {
        Vec2 position;  // node space, or world space for Free
        Vec2 velocity;
        Vec2 gravity;
        float age = 0;
        float life = 1;
    };

    void configure(const ParticleConfig& config);
    // `toWorld`: the system's node-to-world transform, for Free particles.
    void emit(const AffineTransform& toWorld);
    void redraw();
    // Whether the dots, in the draw node's space, lie wholly outside every place the frame shows.
    bool whollyOffScreen() const;
    // Whether a grid node is the system or one of its parents.
    bool isUnderGrid() const;
    float spread(float value, float variance);

    ParticleConfig config_;
    Random random_;
    std::vector<Particle> particles_;
    std::vector<DotShape> dots_;  // this step's dots, kept for their storage
    DrawNode* drawNode_ = nullptr;
    bool emitting_ = true;
    bool autoRemove_ = false;
    bool underGrid_ = false;  // isUnderGrid, noted on entering the scene (parents change only off it)
    double elapsed_ = 0;
    double emitCredit_ = 0;
};

}  // namespace platform
