#pragma once
// What an armature manifest describes, once parsed: each armature's size, anchor and shapes (its bones),
// and its movements with their lengths, looping, frame events and keyframe tracks. The format is ours
// (docs/armature-format.md); the parser checks it strictly so a bad file is refused as a whole.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Geometry.h"

namespace platform {

// Movements are measured in frames of this rate; a manifest may give seconds or frames.
inline constexpr int kArmatureFps = 60;

enum class ShapeKind { Circle, Rect, Polygon, Label, Sprite };

// One bone: a simple shape drawn at `position` in the armature's content space (origin bottom-left).
struct ShapeData {
    std::string name;
    ShapeKind kind = ShapeKind::Circle;
    Vec2 position;
    Color4F color;
    int z = 0;
    // Rest pose, which tracks override while a movement runs.
    Vec2 scale{1, 1};
    float rotation = 0;
    std::uint8_t opacity = 255;
    // Circle: radius and segments; rect: size, centred on the position; polygon: points relative to it.
    float radius = 0;
    unsigned segments = 24;
    Size size;
    std::vector<Vec2> points;
    bool filled = true;
    float lineWidth = 1;
    // Label.
    std::string text;
    std::string font;
    float fontSize = 20;
    // Sprite: the pictures it can show (sprite-frame names, else picture files) and the one shown at rest.
    std::vector<std::string> frames;
    int display = 0;
};

struct ArmatureData {
    std::string name;
    Size size;
    Vec2 anchor{0.5f, 0.5f};
    std::vector<ShapeData> bones;
    // The sprite sheets (atlas files) of the manifest, loaded before the armature's sprites show.
    std::vector<std::string> sheets;

    // Index into bones, or -1.
    int boneIndex(std::string_view boneName) const;
};

enum class TrackProperty { Scale, Rotation, Opacity, Position, Display };

struct TrackKey {
    double time = 0;
    // Scale: (sx, sy); position: (x, y); rotation, opacity and display (a picture index) use x.
    Vec2 value;
};

// Keyframes of one property of one bone, in time order; values are interpolated linearly and held
// before the first and after the last key. A display track steps: each key holds until the next.
struct TrackData {
    int bone = 0;
    TrackProperty property = TrackProperty::Scale;
    std::vector<TrackKey> keys;

    Vec2 valueAt(double time) const;
};

struct FrameEventData {
    double time = 0;
    int frame = 0;
    std::string name;
    std::string bone;  // empty when the event names no bone
};

struct MovementData {
    std::string name;
    double duration = 0;
    bool loop = false;
    std::vector<FrameEventData> events;  // in time order
    std::vector<TrackData> tracks;

    int frameCount() const;
};

// The movements of one armature, in manifest order (playWithIndex counts in this order).
struct AnimationData {
    std::string name;
    std::vector<MovementData> movements;

    const MovementData* find(std::string_view movementName) const;
    int indexOf(std::string_view movementName) const;
};

// One armature of a manifest: shapes and movements together.
struct ArmatureDefinition {
    std::shared_ptr<const ArmatureData> armature;
    std::shared_ptr<const AnimationData> animation;
};

// Parses manifest text. On failure returns nullopt and sets `error` to a message naming `fileLabel`
// and the place in the file.
std::optional<std::vector<ArmatureDefinition>> parseArmatureManifest(std::string_view text,
                                                                     const std::string& fileLabel,
                                                                     std::string& error);

}  // namespace platform
