/*
 * Finds files by name under a list of search paths, reads them whole, and writes files so that a
 * reader sees the old contents or the new, not half of each. Reads go through fullPathForFilename,
 * which tries each base directory in order and remembers hits. Writes, removals and renames go
 * through resolveWritable, which puts relative paths under the writable directory. One mutex
 * guards the roots, search paths, base list and cache; methods ending in Locked expect it to be
 * held already. It is not held during file access, so a generation count tells a lookup whether
 * the settings changed meanwhile.
 */
#include "platform/files/FileUtils.h"

#include "platform/base/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

// The build sets this to its asset folder; a platform library built on its own has none.
#ifndef HEXPOP_GENERATED_ASSET_DIR
#define HEXPOP_GENERATED_ASSET_DIR ""
#endif

namespace platform {
namespace fs = std::filesystem;

bool createPrivateDirectories(const std::string& path, std::error_code& error) {
    error.clear();
    // An existing directory is accepted as it is; its mode is not changed.
    if (fs::is_directory(path, error)) {
        return true;
    }
    fs::path made;
    for (const fs::path& part : fs::path(path).lexically_normal()) {
        made /= part;
        // A trailing slash leaves an empty last part, which names nothing to make.
        if (part.empty() || fs::is_directory(made, error)) {
            continue;
        }
        // EEXIST is no failure here: another process may have made the directory since the check
        // above. If a plain file has the name instead, a later mkdir or the final check reports
        // it.
        if (::mkdir(made.c_str(), kPrivateDirectoryMode) != 0 && errno != EEXIST) {
            error = std::error_code(errno, std::generic_category());
            return false;
        }
    }
    error.clear();
    if (!fs::is_directory(path, error)) {
        error = error ? error : std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

namespace {

std::string errnoText(int err) {
    return std::generic_category().message(err);
}

std::string envValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string withoutTrailingSlash(std::string path) {
    // Stops at one character so that the root "/" stays whole.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Reads a whole file into any byte container; nullopt (and a warning) when it cannot be read.
template <typename Bytes>
std::optional<Bytes> readWholeFile(const std::string& fullPath) {
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        logf(LogLevel::Warning, "FileUtils: cannot open '{}': {}", fullPath, errnoText(errno));
        return std::nullopt;
    }
    Bytes bytes;
    struct stat info {};
    // The size is only a hint for reserving memory. Reading goes on to end of file, so a file that
    // grows, or reports size 0, is still read whole.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        bytes.reserve(static_cast<size_t>(info.st_size));
    }
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; trying again loses nothing.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            logf(LogLevel::Warning, "FileUtils: cannot read '{}': {}", fullPath, errnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return bytes;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was taken. On
        // failure errno is left for the caller to report.
        ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done < 0) {
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// Makes a rename inside `dir` durable; failures only cost durability, not correctness.
void syncDirectory(const fs::path& dir) {
    // An empty path cannot be opened, so it stands for the current directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils shared;
    return shared;
}

FileUtils::FileUtils() {
    std::error_code ec;
    // The error-code form does not throw; if the current directory is unknown, the root is left
    // empty.
    resourceRoot_ = fs::current_path(ec).string();
    // A variable that is set but empty still wins over the build's folder, and basesLocked then
    // leaves the asset root out.
    if (const char* env = std::getenv("HEXPOP_ASSET_DIR"); env != nullptr) {
        assetRoot_ = env;
    } else {
        assetRoot_ = HEXPOP_GENERATED_ASSET_DIR;
    }
}

void FileUtils::setResourceRoot(const std::string& root) {
    std::lock_guard lock(mutex_);
    resourceRoot_ = root;
    // Cached paths and bases were worked out from the old root, so they go under the same lock as
    // the change.
    clearCacheLocked();
}

std::string FileUtils::resourceRoot() const {
    std::lock_guard lock(mutex_);
    return resourceRoot_;
}

void FileUtils::setAssetRoot(const std::string& root) {
    std::lock_guard lock(mutex_);
    assetRoot_ = root;
    clearCacheLocked();
}

std::string FileUtils::assetRoot() const {
    std::lock_guard lock(mutex_);
    return assetRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    searchPaths_ = paths;
    clearCacheLocked();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard lock(mutex_);
    if (front) {
        // Earlier paths win, so a path put in front overrides files of the same name further back.
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
    clearCacheLocked();
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

void FileUtils::purgeCache() {
    std::lock_guard lock(mutex_);
    clearCacheLocked();
}

uint64_t FileUtils::lookupGeneration() const {
    std::lock_guard lock(mutex_);
    return cacheGeneration_;
}

void FileUtils::clearCacheLocked() {
    cache_.clear();
    // Drops only this reference: a lookup already running keeps its own list alive through the
    // shared pointer.
    bases_.reset();
    // Tells running lookups that their result belongs to the old settings and must not be cached.
    ++cacheGeneration_;
}

namespace {

// True when `name` (relative) has no empty, "." or ".." part, so that a normal base path followed by it
// is already in normal form.
bool isPlainRelative(std::string_view name) {
    std::size_t start = 0;
    // The <= lets an empty part at the very end be seen: "snd/" is refused for it, as are "a//b"
    // and an empty name, while "snd/pop" passes.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool isRegularFile(const char* path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as one; a directory does
    // not.
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// Call with mutex_ held. The list is built once and kept until clearCacheLocked. With roots
// "/game" and "/gen", the search path "res" gives "/game/res/" and then "/gen/res/".
std::shared_ptr<const std::vector<std::string>> FileUtils::basesLocked() const {
    if (bases_) {
        return bases_;
    }
    // Each search path under the resource root, then under the asset root (absolute ones only once), in
    // normal form and ending in a separator, so a plain name is found by appending it.
    auto bases = std::make_shared<std::vector<std::string>>();
    auto add = [&](const fs::path& base) {
        std::string text = base.lexically_normal().string();
        // The current directory becomes an empty prefix, so appending a name leaves it relative.
        if (text == ".") {
            text.clear();
        } else if (!text.empty() && text.back() != '/') {
            text += '/';
        }
        bases->push_back(std::move(text));
    };
    // With no search paths set, one empty entry stands for the roots themselves.
    const std::vector<std::string> dirs = searchPaths_.empty() ? std::vector<std::string>{""} : searchPaths_;
    for (const std::string& dir : dirs) {
        const fs::path base(dir);
        if (base.is_absolute()) {
            add(base);
            continue;
        }
        add(fs::path(resourceRoot_) / base);
        if (!assetRoot_.empty()) {
            add(fs::path(assetRoot_) / base);
        }
    }
    bases_ = std::move(bases);
    return bases_;
}

// Returns the first match in base order, or an empty string. A hit is answered from the cache
// without looking at the disk again, so purgeCache is needed once files have moved. A miss is not
// cached, so a file created later is found.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return "";
    }
    std::error_code ec;
    // An absolute name skips both the search paths and the cache.
    if (name.front() == '/') {
        return fs::is_regular_file(name, ec) ? name : "";
    }

    std::shared_ptr<const std::vector<std::string>> bases;
    uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (auto hit = cache_.find(name); hit != cache_.end()) {
            return hit->second;
        }
        // The bases and the generation are taken under one lock so that they belong together; the
        // disk is then searched without holding up other threads.
        bases = basesLocked();
        generation = cacheGeneration_;
    }

    // A plain name is tried by appending it to each base in one buffer (a first look-up of a sound or a
    // picture happens in play); other names are put in normal form with each base.
    const bool plain = isPlainRelative(name);
    std::string candidate;
    for (const std::string& base : *bases) {
        if (plain) {
            candidate.assign(base).append(name);
        } else {
            candidate = (fs::path(base) / name).lexically_normal().string();
        }
        if (isRegularFile(candidate.c_str())) {
            std::lock_guard lock(mutex_);
            // A lookup racing with a search path change must not put a stale answer back in the cache.
            if (generation == cacheGeneration_) {
                cache_.emplace(name, candidate);
            }
            return candidate;
        }
    }
    logf(LogLevel::Debug, "FileUtils: '{}' is not under any search path", name);
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) {
        return std::nullopt;
    }
    // An empty file gives an empty string, while a missing or unreadable one gives nullopt.
    return readWholeFile<std::string>(full);
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) {
        return std::nullopt;
    }
    return readWholeFile<std::vector<uint8_t>>(full);
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard lock(mutex_);
    writablePath_ = path;
}

// Takes the first that is set: the explicit path, HEXPOP_WRITABLE_DIR, XDG_DATA_HOME, then HOME.
// The choice is made again on each call, and the directory is created if it is missing, so even
// asking for the path can touch the disk.
std::string FileUtils::writablePath() const {
    std::string chosen;
    {
        std::lock_guard lock(mutex_);
        chosen = writablePath_;
    }
    if (chosen.empty()) {
        chosen = envValue("HEXPOP_WRITABLE_DIR");
    }
    if (chosen.empty()) {
        // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
        std::string xdg = envValue("XDG_DATA_HOME");
        if (!xdg.empty() && xdg.front() == '/') {
            // Both "/data" and "/data/" give "/data/hexpop".
            chosen = withoutTrailingSlash(xdg) + "/hexpop";
        }
    }
    if (chosen.empty()) {
        std::string home = envValue("HOME");
        if (!home.empty()) {
            chosen = withoutTrailingSlash(home) + "/.local/share/hexpop";
        }
    }
    if (chosen.empty()) {
        logLine(LogLevel::Warning, "FileUtils: no writable directory (HOME is not set)");
        return "";
    }

    std::error_code ec;
    fs::path absolute = fs::absolute(chosen, ec);
    if (!ec) {
        // Made absolute so that the returned path still holds if the current directory changes
        // later.
        chosen = absolute.lexically_normal().string();
    }
    // Normal form keeps a trailing slash, which would double the one resolveWritable adds.
    chosen = withoutTrailingSlash(chosen);
    createPrivateDirectories(chosen, ec);
    if (!fs::is_directory(chosen)) {
        logf(LogLevel::Warning, "FileUtils: cannot create writable directory '{}': {}", chosen,
             ec ? ec.message() : "not a directory");
        return "";
    }
    return chosen;
}

std::string FileUtils::resolveWritable(const std::string& path) const {
    if (path.empty()) {
        logLine(LogLevel::Warning, "FileUtils: empty path");
        return "";
    }
    if (path.front() == '/') {
        // Absolute paths are used as given, without the writable directory.
        return path;
    }
    std::string base = writablePath();
    if (base.empty()) {
        return "";
    }
    // When the base is the root, adding a separator would give "//name".
    return base == "/" ? base + path : base + "/" + path;
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& path) const {
    return writeBytes(text.data(), text.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    return writeBytes(reinterpret_cast<const char*>(data.data()), data.size(), path);
}

// The order matters: write a temp file, flush it, close it, rename it over the target, then sync
// the directory. Until the rename, the old file is untouched, so a failure at an earlier step
// leaves it whole.
bool FileUtils::writeBytes(const char* data, size_t size, const std::string& path) const {
    const std::string target = resolveWritable(path);
    if (target.empty()) {
        return false;
    }
    const fs::path targetPath(target);
    const std::string fileName = targetPath.filename().string();
    // A path such as "saves/" has an empty last part and cannot be a rename target.
    if (fileName.empty() || fileName == "." || fileName == "..") {
        logf(LogLevel::Warning, "FileUtils: '{}' does not name a file", target);
        return false;
    }
    const fs::path dir = targetPath.parent_path();
    std::error_code ec;
    if (!dir.empty() && !fs::is_directory(dir, ec)) {
        if (!createPrivateDirectories(dir.string(), ec)) {
            logf(LogLevel::Warning, "FileUtils: cannot create '{}': {}", dir.string(), ec.message());
            return false;
        }
    }

    // The temp file lives next to the target so the rename never crosses file systems.
    static std::atomic<unsigned> counter{0};
    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // For "save.json" this gives a name like ".save.json.tmp-812-0". The process id keeps
        // processes apart and the atomic counter keeps threads apart.
        tempPath = (dir / fmt::format(".{}.tmp-{}-{}", fileName, ::getpid(), counter++)).string();
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
        // O_EXCL refuses a name already in use, perhaps left by an earlier run, and the next
        // number is tried. Other errors would only repeat, so they end the loop.
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        logf(LogLevel::Warning, "FileUtils: cannot write '{}': {}", target, errnoText(errno));
        return false;
    }

    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    bool written = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    int err = errno;
    // close can report a late write error. It counts only if all went well so far, so the first
    // error is the one logged.
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    // The rename is tried only after a complete write; in that case errno comes from the rename
    // and replaces the saved value.
    if (!written || ::rename(tempPath.c_str(), target.c_str()) != 0) {
        if (written) {
            err = errno;
        }
        ::unlink(tempPath.c_str());
        logf(LogLevel::Warning, "FileUtils: cannot write '{}': {}", target, errnoText(err));
        return false;
    }
    syncDirectory(dir);
    return true;
}

bool FileUtils::createDirectory(const std::string& path) const {
    const std::string target = resolveWritable(path);
    if (target.empty()) {
        return false;
    }
    std::error_code ec;
    createPrivateDirectories(target, ec);
    // The directory's presence decides the result, so one that already existed counts as success.
    if (!fs::is_directory(target)) {
        logf(LogLevel::Warning, "FileUtils: cannot create directory '{}': {}", target,
             ec ? ec.message() : "a file is in the way");
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    const std::string target = resolveWritable(path);
    if (target.empty()) {
        return false;
    }
    // A file that is already gone counts as a failure and is logged.
    if (::unlink(target.c_str()) != 0) {
        logf(LogLevel::Warning, "FileUtils: cannot remove '{}': {}", target, errnoText(errno));
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    const std::string source = resolveWritable(from);
    const std::string target = resolveWritable(to);
    if (source.empty() || target.empty()) {
        return false;
    }
    std::error_code ec;
    // An existing target file is replaced. Missing parent directories are not created, and a move
    // to another file system fails rather than falling back to a copy.
    fs::rename(source, target, ec);
    if (ec) {
        logf(LogLevel::Warning, "FileUtils: cannot rename '{}' to '{}': {}", source, target, ec.message());
        return false;
    }
    return true;
}

}  // namespace platform
