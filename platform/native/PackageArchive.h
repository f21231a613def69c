#pragma once
// The hot update's packages on disk: Ed25519 signatures (OpenSSL), zip archives of data files unpacked
// with libzip into a staging folder, every entry checked first, and the installed content switched to a
// new folder by one atomic rename of a pointer file. What stands installed is always one whole version:
// a failed check, a crash or a kill at any point leaves the previous content in use.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// True when `signature` is a valid Ed25519 signature of `data` under the PEM public key.
bool verifyEd25519(const std::string& publicKeyPem, const Bytes& data, const Bytes& signature);
// The Ed25519 signature of `data` under the PEM private key; nothing when the key is unusable.
std::optional<Bytes> signEd25519(const std::string& privateKeyPem, const Bytes& data);

// A new Ed25519 key pair in PEM (private, public); nothing when OpenSSL cannot make one.
std::optional<std::pair<std::string, std::string>> generateEd25519();

// One entry of an archive to make: a file (or a folder when the name ends in '/'), with its Unix mode
// (0 for none); the packaging tool and the tests make archives with these.
struct ArchiveEntry {
    std::string name;
    std::string data;
    unsigned unixMode = 0100644;
};
// A zip archive of the entries, in order; nothing when libzip fails.
std::optional<Bytes> makeArchive(const std::vector<ArchiveEntry>& entries);

// Why an entry name is refused, or "" when it may be unpacked: no absolute path, no "." or ".." part, no
// backslash, no empty part, and only under one of `allowedPrefixes` (each ending in '/') or equal to one
// of `allowedFiles`.
std::string entryNameProblem(const std::string& name, const std::vector<std::string>& allowedPrefixes,
                             const std::vector<std::string>& allowedFiles);

struct UnpackRules {
    std::vector<std::string> allowedPrefixes{"data/", "res/"};
    std::vector<std::string> allowedFiles{"UpdateConfig.json"};
    std::uint64_t maxTotalBytes = 256ull << 20;
    std::uint64_t maxEntries = 20000;
    // An entry of at least ratioFloorBytes may unpack to at most maxRatio times its packed size: data
    // files pack a few times smaller, a zip bomb thousands of times.
    std::uint64_t maxRatio = 100;
    std::uint64_t ratioFloorBytes = 1u << 20;
};

// Unpacks the zip in `archive` into the existing folder `dir`, replacing files of the same name. Every
// entry is checked before anything is written: its name, that it is a plain file or folder (no link,
// device or other kind) and the sizes (the total, and the ratio of each large entry to its packed size);
// an entry that holds more than it declares stops the unpacking. Returns "" on success, else the reason.
std::string unpackArchive(const Bytes& archive, const std::string& dir, const UnpackRules& rules = {});

// The installed content under `root`: folders "v<version>", the pointer file "active" naming the one in
// use, and staging folders "staging-<version>" while a version is put together.
class InstalledContent {
  public:
    explicit InstalledContent(std::string root) : root_(std::move(root)) {}

    const std::string& root() const { return root_; }
    // The folder in use, or "" when nothing was installed (or the pointer names no folder).
    std::string activeDir() const;
    // A fresh staging folder for `version`, holding a copy of the content in use; "" on failure.
    std::string beginStaging(const std::string& version, std::string* error = nullptr);
    // Makes the staged version the one in use: renames it to its folder, then swaps the pointer file
    // atomically. Returns "" on success.
    std::string commit(const std::string& version);
    // Removes staging folders and versions that are not in use (left by a crash or an older run).
    void sweep();

    // Called between the steps of staging, unpacking ("check-entry" and "write-entry" for each entry)
    // and commit(), for tests that stop a process there.
    static void (*stepHook)(const char* step);

  private:
    std::string root_;
};

}  // namespace platform
