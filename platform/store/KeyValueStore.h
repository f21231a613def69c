#pragma once
// The game's persistent settings and progress: integers and strings by key, in one SQLite file.
// Writes gather in one open transaction until flush(); a flushed value survives the process being killed.
// A file that is not a usable store is moved aside and replaced by an empty one, so the game always starts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class KeyValueStore {
  public:
    // Opens or creates the store at `path`, creating missing parent directories. A damaged file is renamed
    // to "<path>.corrupt-<unix-seconds>" (with its -wal/-shm files) and a fresh store is used. nullptr only
    // when not even a fresh store can be made.
    static std::unique_ptr<KeyValueStore> open(const std::string& path);

    // Commits pending writes.
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Writers return false (and log a warning) when SQLite refuses the write.
    bool setInteger(std::string_view key, int64_t value);
    bool setString(std::string_view key, std::string_view value);
    bool remove(std::string_view key);

    // A string value reads as an integer only when it is entirely a decimal integer; an integer value
    // reads as its decimal text. Anything else gives the default.
    int64_t getInteger(std::string_view key, int64_t defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    bool has(std::string_view key) const;
    // All keys, sorted.
    std::vector<std::string> keys() const;

    // Commits the pending writes; true when nothing is left uncommitted.
    bool flush();

    const std::string& path() const { return path_; }

  private:
    enum Statement { Begin, Commit, Select, Upsert, Delete, AllKeys, StatementCount };

    explicit KeyValueStore(std::string path);
    // Opens the file and checks it is a usable store. Returns "" or why not; `damaged` tells whether the
    // file itself is to blame (so moving it aside helps).
    std::string connect(bool& damaged);
    void close();
    bool beginWrite();
    bool writeDone(int rc, std::string_view what, std::string_view key);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[StatementCount] = {};
};

}  // namespace platform
