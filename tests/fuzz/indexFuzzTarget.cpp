// Fuzz target of the hot update's two small readers: the version index and the update config. The input
// is the text of one of them: "config" before the JSON text makes it an UpdateConfig.json, else it is a
// version index. Whatever the text:
// - an index is read, or refused with a reason; a read index walks its chain of successors from any of
//   its versions in at most as many steps as it has versions before it ends or comes round again, every
//   package address starts with the index's folder unless it names a scheme, and a version without a
//   package has no address;
// - a config is always read: its version is the shipped one or a version text that parses, and the
//   version order holds on it (never below itself, never both below and above another, and as the
//   numbers of the parts order them).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "platform/base/Value.h"
#include "platform/files/FileUtils.h"
#include "tests/fuzz/readerFuzz.h"
#include "upgrade/UpdateConfig.h"
#include "upgrade/VersionIndex.h"

namespace {

namespace fs = std::filesystem;
using readerFuzz::require;

const std::string kIndexUrl = "http://127.0.0.1:8/updates/index.json";

const fs::path& scratch() {
    return readerFuzz::scratchFolder("index");
}

void checkOrder(const std::string& a, const std::string& b) {
    require(!versionLess(a, a));
    require(!(versionLess(a, b) && versionLess(b, a)));
    if (GameVersion::parse(a) && GameVersion::parse(b)) {
        require(versionLess(a, b) == (*GameVersion::parse(a) < *GameVersion::parse(b)));
    }
}

void checkConfig(const std::string& text) {
    std::error_code ec;
    fs::create_directories(scratch(), ec);
    {
        std::ofstream out(scratch() / "UpdateConfig.json", std::ios::binary | std::ios::trunc);
        out << text;
    }
    const UpdateConfig config = UpdateConfig::read(scratch().string());
    require(config.currentVersion == "1.0.0.0" || GameVersion::parse(config.currentVersion).has_value());
    checkOrder(config.currentVersion, "1.0.0.0");
    checkOrder(config.currentVersion, TEARING_VERSION.back());
}

void checkIndex(const std::string& text) {
    std::string error;
    const std::optional<VersionIndex> index = VersionIndex::parse(text, kIndexUrl, &error);
    if (!index) {
        require(!error.empty());
        return;
    }
    const std::optional<platform::Value> doc = platform::Value::parseJson(text);
    require(doc && doc->get("versions").isRecord());
    const std::size_t versions = doc->get("versions").fields().size();
    checkOrder(index->newest(), "1.0.0.0");
    for (const auto& [version, fields] : doc->get("versions").fields()) {
        const std::string address = index->packageAddress(version);
        if (fields.get("package").asText().empty()) {
            require(address.empty());
        } else {
            require(address.starts_with("http://127.0.0.1:8/updates/") ||
                    (address == fields.get("package").asText() && address.find("://") != std::string::npos));
        }
        // The chain from this version ends, or comes back to a version it passed, within the count.
        std::set<std::string> seen{version};
        std::string at = version;
        std::size_t steps = 0;
        while (true) {
            const std::string next = index->successor(at);
            if (next.empty() || !seen.insert(next).second) {
                break;
            }
            require(++steps <= versions + 1);
            checkOrder(at, next);
            at = next;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerFuzz::logLines().clear();
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.starts_with("config")) {
        checkConfig(input.substr(6));
    } else {
        checkIndex(input);
    }
    return 0;
}
