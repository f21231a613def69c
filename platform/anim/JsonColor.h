#pragma once
// The colour notation of our animation files: "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a], channels
// 0-255. Shared by armature manifests and particle files.
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/base/Geometry.h"

namespace platform {

// Null when the value is not a colour in that notation.
std::optional<Color4F> colorFromJson(const nlohmann::json& value);

}  // namespace platform
