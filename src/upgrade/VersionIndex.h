#pragma once
// The version index: the newest version, the chain of successors, and for each version the address and
// size of its package. Its text is JSON signed beside it (index address + ".sig"):
//   {"newest": "1.0.2.0",
//    "versions": {"1.0.0.0": {"next": "1.0.1.0"},
//                 "1.0.1.0": {"next": "1.0.2.0", "package": "p-1.0.1.0.zip", "size": 2048},
//                 "1.0.2.0": {"next": "", "package": "p-1.0.2.0.zip", "size": 4096}}}
// Package addresses are relative to the index's address unless they name a scheme.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

class VersionIndex {
  public:
    struct Entry {
        std::string next;
        std::string package;
        std::uint64_t size = 0;
    };

    // Nothing, with `error` set, for a text that is not such an index.
    static std::optional<VersionIndex> parse(const std::string& text, const std::string& indexUrl,
                                             std::string* error = nullptr);

    // "" when the index names none.
    const std::string& newest() const { return newest_; }
    // The version after `version`, or "" when none follows.
    std::string successor(const std::string& version) const;
    // The full address of the version's package, "" when it has none.
    std::string packageAddress(const std::string& version) const;
    std::uint64_t packageSize(const std::string& version) const;

  private:
    std::string newest_;
    std::string base_;
    std::map<std::string, Entry> versions_;
};
