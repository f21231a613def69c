#pragma once
// Finds the game's read-only resources through an ordered list of search paths and writes the player's
// files into one writable directory. Every write replaces the file atomically, so a crash leaves either the
// old or the new content. Nothing here throws: failures return false / empty and log a warning.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace platform {

// The player's files hold the account: folders the game makes for them are 0700 and their files 0600.
inline constexpr unsigned kPrivateDirectoryMode = 0700;
inline constexpr unsigned kPrivateFileMode = 0600;

// Creates the missing folders of `path` with kPrivateDirectoryMode; folders that exist keep their mode.
// True when `path` is a folder afterwards; otherwise `error` says why.
bool createPrivateDirectories(const std::string& path, std::error_code& error);

class FileUtils {
  public:
    // The process-wide instance the engine and the game use.
    static FileUtils& instance();

    // Tests build their own; the resource root starts as the current working directory.
    FileUtils();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Relative search paths are taken relative to this directory.
    void setResourceRoot(const std::string& root);
    std::string resourceRoot() const;

    // A second root holding what the build generates (pictures, sprite sheets, sounds). Lookups try each
    // relative search path under the resource root first, then under this root, so a file in the source
    // tree wins over a generated one. Starts as $HEXPOP_ASSET_DIR, else the build tree's asset folder; ""
    // turns it off.
    void setAssetRoot(const std::string& root);
    std::string assetRoot() const;

    // Lookups try the search paths in order; with no search paths they try the resource root alone.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> searchPaths() const;

    // The first regular file named `name` under the search paths; an existing absolute path is returned
    // unchanged. "" when nothing matches. Hits are cached until the search paths or the root change.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
    // Forgets cached lookups (for when files appear or vanish under the search paths).
    void purgeCache();
    // Moves on whenever cached lookups are forgotten, so callers keeping answers of their own know when
    // to drop them.
    uint64_t lookupGeneration() const;

    // The directory for the player's files, created when needed (0700), without a trailing slash. Chosen
    // from: setWritablePath(), $HEXPOP_WRITABLE_DIR, $XDG_DATA_HOME/hexpop, $HOME/.local/share/hexpop.
    // "" (with a warning) when it cannot be created.
    void setWritablePath(const std::string& path);
    std::string writablePath() const;

    // The writers and helpers below take paths relative to writablePath() unless absolute. Writes create
    // missing parent directories (0700) and replace the target through a temp file and a rename; the
    // file written is 0600.
    bool writeStringToFile(std::string_view text, const std::string& path) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;
    bool createDirectory(const std::string& path) const;
    // Removes a file (not a directory); a missing file is an error.
    bool removeFile(const std::string& path) const;
    // Renames a file or directory, replacing an existing target file.
    bool renameFile(const std::string& from, const std::string& to) const;

  private:
    void clearCacheLocked();
    // The folders looked in, in order, made again after the search paths or a root change.
    std::shared_ptr<const std::vector<std::string>> basesLocked() const;
    std::string resolveWritable(const std::string& path) const;
    bool writeBytes(const char* data, size_t size, const std::string& path) const;

    mutable std::mutex mutex_;  // loader threads look files up too
    std::string resourceRoot_;
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::unordered_map<std::string, std::string> cache_;
    mutable std::shared_ptr<const std::vector<std::string>> bases_;
    uint64_t cacheGeneration_ = 0;
};

}  // namespace platform
