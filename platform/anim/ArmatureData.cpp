/*
 * Turns the text of an armature manifest into armature and animation data, and answers the lookups
 * made on that data afterwards. parseArmatureManifest parses the JSON and walks it from the top
 * down: armatures, then each one's shapes, then its movements with their events and tracks. Each
 * level hands a path string to the next, so a bad value throws a ManifestError that already says
 * where it sits. The throw is caught at the top and becomes an error text with no result, so one
 * mistake rejects the whole manifest. Shapes must be parsed before movements, because events and
 * tracks name shapes that are looked up as they are read.
 */
#include "platform/anim/ArmatureData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/anim/JsonColor.h"
#include "platform/base/JsonText.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// Times within this of each other count as equal (frames given in seconds round-trip through floats).
constexpr double kTimeSlack = 1e-6;

// A problem in the manifest, with the path to the offending place already in the message.
struct ManifestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets callers end on a call to it with no value returned, as parseProperty does.
// The path comes first in the message, as in "armatures[0] 'fish'.size: must not be negative".
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ManifestError(where + ": " + what);
}

double number(const Json& j, const std::string& where) {
    if (!j.is_number()) {
        fail(where, "must be a number");
    }
    return j.get<double>();
}

// The fallback stands in for a missing key only. A key that is present with another type, null
// included, is an error, so a mistyped value cannot pass as the default.
double numberOr(const Json& obj, const char* key, double fallback, const std::string& where) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : number(*it, where + "." + key);
}

std::string text(const Json& j, const std::string& where) {
    if (!j.is_string()) {
        fail(where, "must be a string");
    }
    return j.get<std::string>();
}

std::string requiredName(const Json& obj, const std::string& where) {
    auto it = obj.find("name");
    if (it == obj.end()) {
        fail(where, "needs a \"name\"");
    }
    std::string name = text(*it, where + ".name");
    if (name.empty()) {
        fail(where + ".name", "must not be empty");
    }
    return name;
}

bool boolOr(const Json& obj, const char* key, bool fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        return fallback;
    }
    if (!it->is_boolean()) {
        fail(where + "." + key, "must be true or false");
    }
    return it->get<bool>();
}

// The order of the tests matters: the array and its length are checked before j[0] and j[1] are
// looked at, so both elements are known to exist by then.
Vec2 pair(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        fail(where, "must be [x, y]");
    }
    return {j[0].get<float>(), j[1].get<float>()};
}

Vec2 pairOr(const Json& obj, const char* key, Vec2 fallback, const std::string& where) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : pair(*it, where + "." + key);
}

// The result refers into the parsed document rather than copying the list, so the document has to
// outlive it. parseArmatureManifest keeps the document alive for the whole walk.
const Json& requiredArray(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array()) {
        fail(where, fmt::format("needs \"{}\" as a list", key));
    }
    return *it;
}

// Null means the key is absent, which callers treat as nothing to read. An empty list comes back
// as a valid pointer whose loop runs zero times, and a value that is not a list fails.
const Json* optionalArray(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        return nullptr;
    }
    if (!it->is_array()) {
        fail(where + "." + key, "must be a list");
    }
    return &*it;
}

// Only JSON integers pass: 255 is accepted, while 255.0 is stored as a floating-point number and
// refused. Opacity keys in tracks are looser and take fractions, see trackValue.
std::uint8_t channel(const Json& j, const std::string& where) {
    if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 255) {
        fail(where, "must be a whole number 0-255");
    }
    return static_cast<std::uint8_t>(j.get<int>());
}

Color4F colour(const Json& j, const std::string& where) {
    std::optional<Color4F> c = colorFromJson(j);
    if (!c) {
        fail(where, "must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] with channels 0-255");
    }
    return *c;
}

// "frame": n (at kArmatureFps) or "t": seconds, within [0, duration].
double timeOf(const Json& obj, double duration, const std::string& where) {
    const bool hasFrame = obj.contains("frame"), hasTime = obj.contains("t");
    // Equal flags mean both keys or neither. Past this test exactly one exists, which the lookups
    // below count on, since operator[] on a const object needs its key to be present.
    if (hasFrame == hasTime) {
        fail(where, "needs exactly one of \"frame\" and \"t\"");
    }
    double t = 0;
    if (hasFrame) {
        const Json& f = obj["frame"];
        if (!f.is_number_integer() || f.get<long long>() < 0) {
            fail(where + ".frame", "must be a whole number >= 0");
        }
        // The same division turns a movement's "frames" into its duration, so in a movement of 30
        // frames an event at frame 30 lands exactly on the end and passes the range test.
        t = static_cast<double>(f.get<long long>()) / kArmatureFps;
    } else {
        t = number(obj["t"], where + ".t");
    }
    if (t < 0 || t > duration + kTimeSlack) {
        fail(where, fmt::format("lies outside the movement (0 to {} s)", duration));
    }
    // A time let through by the slack is pulled back to the end, so no stored time lies past the
    // duration. With a duration of 1, a "t" of 1.0000005 is accepted and stored as 1.
    return std::min(t, duration);
}

// A whole number that picks one of a sprite's `count` pictures.
int pictureIndex(const Json& j, std::size_t count, const std::string& where) {
    // The value is compared as a long long before it is read as an int, so a number too large for
    // an int is refused rather than cut down. Callers pass a count of at least 1; with 0, the
    // count - 1 in the message would wrap around.
    if (!j.is_number_integer() || j.get<long long>() < 0 ||
        j.get<long long>() >= static_cast<long long>(count)) {
        fail(where, fmt::format("must be a picture number 0 to {}", count - 1));
    }
    return j.get<int>();
}

// Reads the fields common to all kinds first, then those of the given type. Keys belonging to
// another type are not looked at, so a "radius" on a rect is ignored without an error.
ShapeData parseShape(const Json& j, const std::string& where, int index) {
    if (!j.is_object()) {
        fail(where, "must be an object");
    }
    ShapeData s;
    s.name = requiredName(j, where);
    // Without a "z" of its own a shape takes its place in the list, so the third shape gets 2. An
    // explicit "z" replaces that and may equal another shape's.
    s.z = index;
    // A missing "type" becomes a null value here, which text() refuses with the path, so no
    // separate test for the key is needed.
    const std::string type = text(j.value("type", Json()), where + ".type");
    s.position = pairOr(j, "position", {}, where);
    if (auto it = j.find("color"); it != j.end()) {
        s.color = colour(*it, where + ".color");
    }
    if (auto it = j.find("z"); it != j.end()) {
        if (!it->is_number_integer()) {
            fail(where + ".z", "must be a whole number");
        }
        s.z = it->get<int>();
    }
    if (auto it = j.find("scale"); it != j.end()) {
        // A single number scales both axes alike: 2 gives (2, 2). Zero and negative factors are
        // accepted.
        s.scale = it->is_number() ? Vec2{it->get<float>(), it->get<float>()} : pair(*it, where + ".scale");
    }
    s.rotation = static_cast<float>(numberOr(j, "rotation", 0, where));
    if (auto it = j.find("opacity"); it != j.end()) {
        s.opacity = channel(*it, where + ".opacity");
    }
    s.filled = boolOr(j, "filled", true, where);
    s.lineWidth = static_cast<float>(numberOr(j, "lineWidth", 1, where));
    if (type == "circle") {
        s.kind = ShapeKind::Circle;
        // The fallback of -1 sends a missing radius into the same test as a zero or negative one.
        s.radius = static_cast<float>(numberOr(j, "radius", -1, where));
        if (s.radius <= 0) {
            fail(where, "a circle needs a \"radius\" above 0");
        }
        const double segments = numberOr(j, "segments", 24, where);
        if (segments < 3 || segments > 1024) {
            fail(where + ".segments", "must be 3 to 1024");
        }
        // The range is tested before the cast, so the conversion to unsigned cannot go out of
        // range. A fraction is cut off: 24.9 gives 24.
        s.segments = static_cast<unsigned>(segments);
    } else if (type == "rect") {
        s.kind = ShapeKind::Rect;
        auto it = j.find("size");
        if (it == j.end()) {
            fail(where, "a rect needs a \"size\"");
        }
        const Vec2 size = pair(*it, where + ".size");
        if (size.x < 0 || size.y < 0) {
            fail(where + ".size", "must not be negative");
        }
        s.size = {size.x, size.y};
    } else if (type == "polygon") {
        s.kind = ShapeKind::Polygon;
        const Json& pts = requiredArray(j, "points", where);
        if (pts.size() < 3) {
            fail(where + ".points", "a polygon needs at least 3 points");
        }
        for (std::size_t i = 0; i < pts.size(); ++i) {
            s.points.push_back(pair(pts[i], fmt::format("{}.points[{}]", where, i)));
        }
    } else if (type == "label") {
        s.kind = ShapeKind::Label;
        s.text = text(j.value("text", Json("")), where + ".text");
        s.font = text(j.value("font", Json("")), where + ".font");
        s.fontSize = static_cast<float>(numberOr(j, "fontSize", 20, where));
        if (s.fontSize <= 0) {
            fail(where + ".fontSize", "must be above 0");
        }
    } else if (type == "sprite") {
        s.kind = ShapeKind::Sprite;
        const Json& frames = requiredArray(j, "frames", where);
        // At least one picture is required because picture numbers, here and in display tracks,
        // are checked against this list, and an empty one would have no valid number.
        if (frames.empty()) {
            fail(where + ".frames", "a sprite needs at least one picture");
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::string at = fmt::format("{}.frames[{}]", where, i);
            s.frames.push_back(text(frames[i], at));
            if (s.frames.back().empty()) {
                fail(at, "must not be empty");
            }
        }
        if (auto it = j.find("display"); it != j.end()) {
            s.display = pictureIndex(*it, s.frames.size(), where + ".display");
        }
    } else {
        fail(where + ".type", "must be \"circle\", \"rect\", \"polygon\", \"label\" or \"sprite\"");
    }
    return s;
}

TrackProperty parseProperty(const Json& j, const std::string& where) {
    const std::string p = text(j, where);
    if (p == "scale") {
        return TrackProperty::Scale;
    }
    if (p == "rotation") {
        return TrackProperty::Rotation;
    }
    if (p == "opacity") {
        return TrackProperty::Opacity;
    }
    if (p == "position") {
        return TrackProperty::Position;
    }
    if (p == "display") {
        return TrackProperty::Display;
    }
    fail(where, "must be \"scale\", \"rotation\", \"opacity\", \"position\" or \"display\"");
}

// Every property is stored as a Vec2 so that all tracks share one key type. Scale and position use
// both parts; display, opacity and rotation keep their number in x and leave y at 0.
Vec2 trackValue(TrackProperty property, const ShapeData& bone, const Json& j, const std::string& where) {
    switch (property) {
        case TrackProperty::Display:
            return {static_cast<float>(pictureIndex(j, bone.frames.size(), where)), 0};
        case TrackProperty::Scale:
            return j.is_number() ? Vec2{j.get<float>(), j.get<float>()} : pair(j, where);
        case TrackProperty::Position:
            return pair(j, where);
        case TrackProperty::Opacity: {
            const double v = number(j, where);
            if (v < 0 || v > 255) {
                fail(where, "opacity must be 0-255");
            }
            return {static_cast<float>(v), 0};
        }
        case TrackProperty::Rotation:
            break;
    }
    return {static_cast<float>(number(j, where)), 0};
}

// The armature must already hold all its shapes, since bone names are resolved here. The duration
// is settled before events and tracks are read, because each of their times is checked against it.
MovementData parseMovement(const Json& j, const ArmatureData& armature, const std::string& where) {
    if (!j.is_object()) {
        fail(where, "must be an object");
    }
    MovementData m;
    m.name = requiredName(j, where);
    const bool hasDuration = j.contains("duration"), hasFrames = j.contains("frames");
    if (hasDuration == hasFrames) {
        fail(where, "needs exactly one of \"duration\" (seconds) and \"frames\"");
    }
    if (hasDuration) {
        m.duration = number(j["duration"], where + ".duration");
        // Written as a negated >= so that NaN, for which every comparison is false, fails too. A
        // duration of 0 is allowed; events and keys can then only sit at time 0.
        if (!(m.duration >= 0) || !std::isfinite(m.duration)) {
            fail(where + ".duration", "must be 0 or more seconds");
        }
    } else {
        const Json& f = j["frames"];
        if (!f.is_number_integer() || f.get<long long>() < 0) {
            fail(where + ".frames", "must be a whole number >= 0");
        }
        m.duration = static_cast<double>(f.get<long long>()) / kArmatureFps;
    }
    m.loop = boolOr(j, "loop", false, where);

    if (const Json* events = optionalArray(j, "events", where)) {
        for (std::size_t i = 0; i < events->size(); ++i) {
            const std::string at = fmt::format("{}.events[{}]", where, i);
            const Json& e = (*events)[i];
            if (!e.is_object()) {
                fail(at, "must be an object");
            }
            FrameEventData ev;
            ev.name = requiredName(e, at);
            ev.time = timeOf(e, m.duration, at);
            // Rounds instead of truncating, because a frame number divided by the rate and
            // multiplied back may land just below the whole number and would lose one. An event
            // given in seconds gets the nearest frame.
            ev.frame = static_cast<int>(std::lround(ev.time * kArmatureFps));
            if (auto b = e.find("bone"); b != e.end()) {
                ev.bone = text(*b, at + ".bone");
                if (armature.boneIndex(ev.bone) < 0) {
                    fail(at + ".bone", fmt::format("names no shape of the armature ('{}')", ev.bone));
                }
            }
            m.events.push_back(std::move(ev));
        }
        // The manifest may list events in any order. A stable sort puts them in time order while
        // events at the same time keep the order they were written in.
        std::stable_sort(m.events.begin(), m.events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.time < b.time; });
    }

    if (const Json* tracks = optionalArray(j, "tracks", where)) {
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            const std::string at = fmt::format("{}.tracks[{}]", where, i);
            const Json& t = (*tracks)[i];
            if (!t.is_object()) {
                fail(at, "must be an object");
            }
            TrackData track;
            const std::string bone = text(t.value("bone", Json()), at + ".bone");
            // The track keeps the shape's index, not its name, so the order of the armature's
            // bones must not change once movements are parsed.
            track.bone = armature.boneIndex(bone);
            if (track.bone < 0) {
                fail(at + ".bone", fmt::format("names no shape of the armature ('{}')", bone));
            }
            track.property = parseProperty(t.value("property", Json()), at + ".property");
            const ShapeData& shape = armature.bones[static_cast<std::size_t>(track.bone)];
            // Checked before the keys are read, since trackValue measures a display key against
            // the shape's picture list, which parseShape fills for sprites alone.
            if (track.property == TrackProperty::Display && shape.kind != ShapeKind::Sprite) {
                fail(at + ".property", fmt::format("\"display\" needs a sprite ('{}' is not one)", bone));
            }
            const Json& keys = requiredArray(t, "keys", at);
            if (keys.empty()) {
                fail(at + ".keys", "needs at least one key");
            }
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const std::string kat = fmt::format("{}.keys[{}]", at, k);
                if (!keys[k].is_object() || !keys[k].contains("value")) {
                    fail(kat, "must be an object with a \"value\"");
                }
                track.keys.push_back({timeOf(keys[k], m.duration, kat),
                                      trackValue(track.property, shape, keys[k]["value"], kat + ".value")});
            }
            // valueAt walks the keys in ascending order and relies on this sort. Its stability
            // lets two keys at one time make a jump: with values 2 then 5 at 0.5 s, the track
            // heads for 2 before that moment and gives 5 from it on.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const TrackKey& a, const TrackKey& b) { return a.time < b.time; });
            m.tracks.push_back(std::move(track));
        }
    }
    return m;
}

ArmatureDefinition parseArmature(const Json& j, const std::string& where,
                                 const std::vector<std::string>& sheets) {
    if (!j.is_object()) {
        fail(where, "must be an object");
    }
    auto armature = std::make_shared<ArmatureData>();
    armature->name = requiredName(j, where);
    armature->sheets = sheets;
    // From here on the path carries the name as well as the index, so later messages read like
    // "armatures[0] 'fish'.shapes[2]".
    const std::string at = fmt::format("{} '{}'", where, armature->name);
    const Vec2 size = pairOr(j, "size", {}, at);
    if (size.x < 0 || size.y < 0) {
        fail(at + ".size", "must not be negative");
    }
    armature->size = {size.x, size.y};
    armature->anchor = pairOr(j, "anchor", {0.5f, 0.5f}, at);

    if (const Json* shapes = optionalArray(j, "shapes", at)) {
        for (std::size_t i = 0; i < shapes->size(); ++i) {
            ShapeData s = parseShape((*shapes)[i], fmt::format("{}.shapes[{}]", at, i), static_cast<int>(i));
            // Names must be unique because boneIndex stops at the first match, so a second shape
            // of the same name could never be reached by a track or event.
            if (armature->boneIndex(s.name) >= 0) {
                fail(fmt::format("{}.shapes[{}]", at, i), fmt::format("repeats the shape name '{}'", s.name));
            }
            armature->bones.push_back(std::move(s));
        }
    }

    auto animation = std::make_shared<AnimationData>();
    animation->name = armature->name;
    if (const Json* movements = optionalArray(j, "movements", at)) {
        for (std::size_t i = 0; i < movements->size(); ++i) {
            const std::string mat = fmt::format("{}.movements[{}]", at, i);
            MovementData m = parseMovement((*movements)[i], *armature, mat);
            if (animation->find(m.name) != nullptr) {
                fail(mat, fmt::format("repeats the movement name '{}'", m.name));
            }
            animation->movements.push_back(std::move(m));
        }
    }
    return {std::move(armature), std::move(animation)};
}

}  // namespace

// Compares names one by one from the front and gives a position in bones, or -1 for an unknown
// name. The parser uses it both to resolve names and to detect repeats.
int ArmatureData::boneIndex(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Times before the first key give its value and times from the last key on give the last one's, so
// a track with a single key is constant. A track without keys gives a default Vec2.
Vec2 TrackData::valueAt(double time) const {
    if (keys.empty()) {
        return {};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].time) {
            // A picture number cannot be blended, so the earlier key holds until the next is
            // reached. With picture 0 at 0 s and picture 1 at 0.2 s, 0.1 s gives 0 and 0.2 s gives
            // 1.
            if (property == TrackProperty::Display) {
                return keys[i - 1].value;
            }
            const TrackKey& a = keys[i - 1];
            const TrackKey& b = keys[i];
            const double span = b.time - a.time;
            // The fraction of the way from a to b: between keys at 1 s and 3 s, a time of 1.5 s
            // gives 0.5 / 2 = 0.25.
            const float f = span > 0 ? static_cast<float>((time - a.time) / span) : 1.0f;
            return Vec2::lerp(a.value, b.value, f);
        }
    }
    return keys.back().value;
}

int MovementData::frameCount() const {
    return static_cast<int>(std::lround(duration * kArmatureFps));
}

// The pointer leads into the movements vector, so it holds only while this AnimationData lives and
// its vector is not changed. The parser merely tests it for null before adding the next movement.
const MovementData* AnimationData::find(std::string_view movementName) const {
    const int i = indexOf(movementName);
    return i < 0 ? nullptr : &movements[static_cast<std::size_t>(i)];
}

int AnimationData::indexOf(std::string_view movementName) const {
    for (std::size_t i = 0; i < movements.size(); ++i) {
        if (movements[i].name == movementName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// On failure the result is nullopt and error holds the file label and the first problem met; on
// success error is left as it was. An empty "armatures" list is valid and gives an empty vector,
// which is not the same as nullopt.
std::optional<std::vector<ArmatureDefinition>> parseArmatureManifest(std::string_view text,
                                                                     const std::string& fileLabel,
                                                                     std::string& error) {
    std::string jsonError;
    const std::optional<Json> parsed = parseJsonText(text, jsonError);
    if (!parsed) {
        error = fmt::format("armature file '{}': not valid JSON ({})", fileLabel, jsonError);
        return std::nullopt;
    }
    const Json& doc = *parsed;
    try {
        if (!doc.is_object()) {
            fail("top level", "must be an object");
        }
        const Json& list = requiredArray(doc, "armatures", "top level");
        std::vector<std::string> sheets;
        if (const Json* names = optionalArray(doc, "sheets", "top level")) {
            for (std::size_t i = 0; i < names->size(); ++i) {
                if (!(*names)[i].is_string()) {
                    fail(fmt::format("sheets[{}]", i), "must be a string");
                }
                sheets.push_back((*names)[i].get<std::string>());
            }
        }
        std::vector<ArmatureDefinition> out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            ArmatureDefinition def = parseArmature(list[i], fmt::format("armatures[{}]", i), sheets);
            // Names are compared within this manifest only, and the later of two equal ones is the
            // one reported.
            for (const auto& earlier : out) {
                if (earlier.armature->name == def.armature->name) {
                    fail(fmt::format("armatures[{}]", i),
                         fmt::format("repeats the armature name '{}'", def.armature->name));
                }
            }
            out.push_back(std::move(def));
        }
        return out;
    } catch (const ManifestError& e) {
        error = fmt::format("armature file '{}': {}", fileLabel, e.what());
        // The JSON library throws its own exception types, which are not ManifestErrors. Catching
        // them here keeps every such error inside the function's error text, though without the
        // path that fail() adds.
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        error = fmt::format("armature file '{}': {}", fileLabel, e.what());
        return std::nullopt;
    }
}

}  // namespace platform
