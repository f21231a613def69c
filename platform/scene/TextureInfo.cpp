/*
 * Answers texture size queries through one replaceable, process-wide resolver, so callers need not
 * know where sizes come from.
 */
#include "platform/scene/TextureInfo.h"

#include <utility>

namespace platform {
namespace {

TextureRegistry::Resolver& currentResolver() {
    static TextureRegistry::Resolver resolver;
    return resolver;
}

}  // namespace

// Hands back the resolver it replaces, so a caller can restore it later.
TextureRegistry::Resolver TextureRegistry::setResolver(Resolver resolver) {
    Resolver previous = std::move(currentResolver());
    currentResolver() = std::move(resolver);
    return previous;
}

std::optional<Size> TextureRegistry::resolveSize(const std::string& file) {
    // An empty std::function throws when called, so a missing resolver is reported as an unknown
    // size.
    if (file.empty() || !currentResolver()) {
        return std::nullopt;
    }
    return currentResolver()(file);
}

TextureInfo TextureRegistry::info(const std::string& file) {
    TextureInfo result{file, {}, false};
    if (auto size = resolveSize(file)) {
        result.size = *size;
        result.known = true;
    }
    return result;
}

}  // namespace platform
