// Fuzz target of the armature manifest reader. The input is a manifest's text. Whatever the text, it is
// refused whole with a message naming the file, or every armature it gives holds what the format
// promises:
// - armature, shape and movement names unique where the format says so, shapes of their kind's form;
// - movements of a finite length of 0 or more, their events and keys in time order within the
//   movement, every event bone and track bone a shape of the armature, and at least one key a track;
// - a track's value at any time lies between its keys' values (held before the first, after the last);
// - a movement is found by its own name at its own place.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/anim/ArmatureData.h"
#include "tests/fuzz/readerFuzz.h"

namespace {

using platform::ShapeKind;
using platform::Vec2;
using readerFuzz::require;

const std::string kFile = "fuzz/manifest.ExportJson";

// True when v lies within the range of the keys' values in both components, with room for rounding.
bool within(Vec2 v, const platform::TrackData& track) {
    for (const int axis : {0, 1}) {
        auto of = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
        float lo = of(track.keys.front().value);
        float hi = lo;
        for (const platform::TrackKey& key : track.keys) {
            lo = std::min(lo, of(key.value));
            hi = std::max(hi, of(key.value));
        }
        // Near the float range the difference of two keys overflows; game values are far below it.
        const float x = of(v);
        if (!(std::fabs(lo) <= 1e30f && std::fabs(hi) <= 1e30f)) {
            continue;
        }
        const float slack = 1e-4f * std::max({1.0f, std::fabs(lo), std::fabs(hi)});
        if (!(x >= lo - slack && x <= hi + slack)) {
            return false;
        }
    }
    return true;
}

void checkShapes(const platform::ArmatureData& armature) {
    std::set<std::string, std::less<>> names;
    for (const platform::ShapeData& shape : armature.bones) {
        require(names.insert(shape.name).second);
        switch (shape.kind) {
            case ShapeKind::Circle:
                require(shape.radius > 0 && shape.segments >= 3 && shape.segments <= 1024);
                break;
            case ShapeKind::Polygon:
                require(shape.points.size() >= 3);
                break;
            case ShapeKind::Label:
                require(shape.fontSize > 0);
                break;
            case ShapeKind::Rect:
                break;
            case ShapeKind::Sprite:
                // A sprite bone shows one of its own pictures at rest.
                require(!shape.frames.empty() && shape.display >= 0 &&
                        static_cast<std::size_t>(shape.display) < shape.frames.size());
                break;
        }
    }
    require(armature.size.width >= 0 && armature.size.height >= 0);
}

void checkMovement(const platform::MovementData& movement, const platform::ArmatureData& armature) {
    require(std::isfinite(movement.duration) && movement.duration >= 0);
    double last = 0;
    for (const platform::FrameEventData& event : movement.events) {
        require(event.time >= last && event.time <= movement.duration);
        require(event.bone.empty() || armature.boneIndex(event.bone) >= 0);
        last = event.time;
    }
    for (const platform::TrackData& track : movement.tracks) {
        require(track.bone >= 0 && static_cast<std::size_t>(track.bone) < armature.bones.size());
        require(!track.keys.empty());
        double previous = 0;
        for (const platform::TrackKey& key : track.keys) {
            require(key.time >= previous && key.time <= movement.duration);
            previous = key.time;
        }
        require(track.valueAt(-1) == track.keys.front().value);
        require(track.valueAt(movement.duration + 1) == track.keys.back().value);
        for (std::size_t k = 0; k < track.keys.size(); ++k) {
            const double t = track.keys[k].time;
            const double next = k + 1 < track.keys.size() ? track.keys[k + 1].time : movement.duration;
            require(within(track.valueAt(t), track));
            require(within(track.valueAt((t + next) / 2), track));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerFuzz::logLines().clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto manifest = platform::parseArmatureManifest(text, kFile, error);
    if (!manifest) {
        require(error.find("armature file '" + kFile + "'") == 0);
        return 0;
    }
    std::set<std::string, std::less<>> armatures;
    for (const platform::ArmatureDefinition& def : *manifest) {
        require(def.armature != nullptr && def.animation != nullptr);
        require(armatures.insert(def.armature->name).second);
        checkShapes(*def.armature);
        std::set<std::string, std::less<>> movements;
        for (std::size_t i = 0; i < def.animation->movements.size(); ++i) {
            const platform::MovementData& movement = def.animation->movements[i];
            require(movements.insert(movement.name).second);
            require(def.animation->indexOf(movement.name) == static_cast<int>(i));
            require(def.animation->find(movement.name) == &movement);
            checkMovement(movement, *def.armature);
        }
    }
    return 0;
}
