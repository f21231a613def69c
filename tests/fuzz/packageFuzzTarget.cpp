// Fuzz target of the hot update's package reader: the input is a package's bytes, unpacked into a fresh
// folder under the update rules (with small size limits, so a claimed size costs the run little).
// Whatever the bytes:
// - a package refused by the check of its entries (names, kinds, sizes) writes nothing at all; one whose
//   data turns out damaged while it is written stops there (the updater then drops the staging folder);
// - what is written, in either case, is only plain files and folders, every one under the folder, named
//   as the rules allow (under data/ or res/, or UpdateConfig.json), no link and nothing beyond the size
//   limit;
// - every entry name is judged the same way by the name check alone.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/native/PackageArchive.h"
#include "tests/fuzz/readerFuzz.h"

namespace {

namespace fs = std::filesystem;
using readerFuzz::require;

const fs::path& scratch() {
    return readerFuzz::scratchFolder("package");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerFuzz::logLines().clear();
    const fs::path dir = scratch() / "unpack";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    require(!ec);

    platform::UnpackRules rules;
    rules.maxTotalBytes = 1u << 20;
    rules.maxEntries = 64;
    const platform::Bytes package(data, data + size);
    const std::string why = platform::unpackArchive(package, dir.string(), rules);

    const std::string root = fs::canonical(dir).string() + "/";
    std::uintmax_t total = 0;
    std::size_t entries = 0;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        ++entries;
        const fs::file_status status = fs::symlink_status(it->path());
        require(fs::is_regular_file(status) || fs::is_directory(status));
        const std::string name = fs::relative(it->path(), dir).generic_string();
        const std::string full = fs::weakly_canonical(it->path()).string();
        require(full.starts_with(root));
        const std::string asEntry = fs::is_directory(status) ? name + "/" : name;
        // A folder on the way to an allowed file ("data/") is allowed by the name check as well.
        require(platform::entryNameProblem(asEntry, rules.allowedPrefixes, rules.allowedFiles).empty());
        if (fs::is_regular_file(status)) {
            total += fs::file_size(it->path());
            struct stat st;
            require(::lstat(it->path().c_str(), &st) == 0 && (st.st_mode & 07000) == 0);
        }
    }
    require(total <= rules.maxTotalBytes);
    require(entries <= 2 * rules.maxEntries + 8);
    const bool damagedData =
        why.find("truncated or damaged") != std::string::npos || why.find("cannot be") != std::string::npos;
    if (!why.empty() && !damagedData) {
        require(entries == 0);
    }
    return 0;
}
