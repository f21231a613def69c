/*
 * Turns the index text into a map from version to successor, package and size, which the updater
 * walks one step at a time. Lookups never fail loudly: an unknown version gives an empty string or
 * 0, and the caller decides what that means.
 */
#include "upgrade/VersionIndex.h"

#include "platform/base/Value.h"

std::optional<VersionIndex> VersionIndex::parse(const std::string& text, const std::string& indexUrl,
                                                std::string* error) {
    auto fail = [&](const char* why) -> std::optional<VersionIndex> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    const std::optional<platform::Value> doc = platform::Value::parseJson(text);
    if (!doc || !doc->isRecord() || !doc->get("versions").isRecord()) {
        return fail("the version index is not a JSON object with a \"versions\" object");
    }
    VersionIndex index;
    index.newest_ = doc->get("newest").asText();
    const std::size_t slash = indexUrl.rfind('/');
    // Keeps the slash: "a/b/index.json" gives "a/b/", and a package "p.zip" becomes "a/b/p.zip".
    index.base_ = slash == std::string::npos ? std::string() : indexUrl.substr(0, slash + 1);
    for (const auto& [version, fields] : doc->get("versions").fields()) {
        if (!fields.isRecord()) {
            // One malformed version refuses the whole index.
            return fail("a version of the index is not an object");
        }
        Entry entry;
        entry.next = fields.get("next").asText();
        entry.package = fields.get("package").asText();
        const std::int64_t size = fields.get("size").asInt(0);
        // A negative size becomes 0 instead of wrapping to a huge unsigned number; the updater
        // refuses 0.
        entry.size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
        index.versions_[version] = entry;
    }
    return index;
}

std::string VersionIndex::successor(const std::string& version) const {
    auto it = versions_.find(version);
    // A next of "0" ends the chain just as an empty one does.
    if (it == versions_.end() || it->second.next == "0") {
        return {};
    }
    return it->second.next;
}

std::string VersionIndex::packageAddress(const std::string& version) const {
    auto it = versions_.find(version);
    if (it == versions_.end() || it->second.package.empty()) {
        return {};
    }
    const std::string& p = it->second.package;
    return p.find("://") != std::string::npos ? p : base_ + p;
}

std::uint64_t VersionIndex::packageSize(const std::string& version) const {
    auto it = versions_.find(version);
    return it == versions_.end() ? 0 : it->second.size;
}
