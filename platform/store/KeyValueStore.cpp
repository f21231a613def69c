#include "platform/store/KeyValueStore.h"

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

// Every statement the store runs is one of these constants; keys and values only ever travel as bound
// parameters.
constexpr const char* kStatementSql[] = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "SELECT value FROM kv WHERE key = ?1",
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM kv WHERE key = ?1",
    "SELECT key FROM kv ORDER BY key",
};

// The value column has no declared type, so SQLite keeps each value's own type (INTEGER or TEXT).
constexpr const char* kCreateTable = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value)";

// Resets a statement and drops its bindings when a call is done with it, whatever the way out.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // Binds text without copying; the binding is dropped before the caller's text can go away.
    void bindText(int index, std::string_view text) {
        // A null pointer would bind SQL NULL, so an empty view still passes a real (empty) string.
        sqlite3_bind_text64(statement_, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
    }
    void bindInteger(int index, int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    int step() { return sqlite3_step(statement_); }
    sqlite3_stmt* get() const { return statement_; }

  private:
    sqlite3_stmt* statement_;
};

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Runs a constant statement and collects its rows as text. Returns SQLITE_OK or the failing code.
int runQuery(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>* rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (rows) {
            std::vector<std::string> row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                row.push_back(columnText(statement, column));
            }
            rows->push_back(std::move(row));
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Failures that say the file itself is bad (rather than busy, out of memory or an I/O fault), so that
// moving it aside and starting over is the cure.
bool fileAtFault(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
            return true;
        default:
            return false;
    }
}

bool renameIfPresent(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec))) {
        return true;
    }
    fs::rename(from, to, ec);
    return !ec;
}

// Moves the store file and its companions to "<path>.corrupt-<seconds>"; returns the new name, or "".
std::string moveAside(const std::string& path) {
    const long long seconds = static_cast<long long>(std::time(nullptr));
    std::string aside = fmt::format("{}.corrupt-{}", path, seconds);
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = fmt::format("{}.corrupt-{}-{}", path, seconds, n);
    }
    if (!renameIfPresent(path, aside)) {
        return "";
    }
    // A journal left beside a new empty file would be replayed into it, so the companions go too.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!renameIfPresent(path + suffix, aside + suffix)) {
            std::error_code ignored;
            fs::remove(path + suffix, ignored);
        }
    }
    return aside;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() {
    flush();
    close();
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path) {
    if (path.empty()) {
        logLine(LogLevel::Error, "KeyValueStore: no path given");
        return nullptr;
    }
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        if (!createPrivateDirectories(parent.string(), ec)) {
            logf(LogLevel::Error, "KeyValueStore: cannot create directory '{}' for '{}'", parent.string(),
                 path);
            return nullptr;
        }
    }
    if (fs::is_directory(path, ec)) {
        logf(LogLevel::Error, "KeyValueStore: '{}' is a directory", path);
        return nullptr;
    }

    std::unique_ptr<KeyValueStore> store(new KeyValueStore(path));
    bool damaged = false;
    std::string problem = store->connect(damaged);
    if (problem.empty()) {
        return store;
    }
    store->close();
    // A busy or failing disk is not the file's fault: leave it alone rather than hide the player's data.
    if (!damaged || !fs::exists(path, ec)) {
        logf(LogLevel::Error, "KeyValueStore: cannot open '{}': {}", path, problem);
        return nullptr;
    }

    const std::string aside = moveAside(path);
    if (aside.empty()) {
        logf(LogLevel::Error, "KeyValueStore: '{}' is not a usable store ({}) and cannot be moved aside",
             path, problem);
        return nullptr;
    }
    logf(LogLevel::Warning,
         "KeyValueStore: '{}' is not a usable store ({}); moved it to '{}' and starting empty", path, problem,
         aside);

    store.reset(new KeyValueStore(path));
    problem = store->connect(damaged);
    if (!problem.empty()) {
        store->close();
        logf(LogLevel::Error, "KeyValueStore: cannot create a new store at '{}': {}", path, problem);
        return nullptr;
    }
    return store;
}

std::string KeyValueStore::connect(bool& damaged) {
    damaged = false;
    auto failure = [this, &damaged](int rc, std::string_view step) {
        damaged = fileAtFault(rc);
        return fmt::format("{}: {}", step, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    };
    auto badFile = [&damaged](std::string reason) {
        damaged = true;
        return reason;
    };

    // A new store is made 0600 before SQLite opens it; its journal files take the same mode.
    if (const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
        fd >= 0) {
        ::close(fd);
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        return failure(rc, "open");
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // SQLite quietly falls back to read-only for a write-protected file; such a store cannot keep progress.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        return badFile("the file is read-only");
    }

    // Until the file has passed the checks nothing may change it: closing must not checkpoint a WAL into a
    // file that is about to be moved aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<std::vector<std::string>> rows;
    if ((rc = runQuery(db_, "PRAGMA quick_check", &rows)) != SQLITE_OK) {
        return failure(rc, "quick_check");
    }
    if (rows.empty() || rows[0].empty() || rows[0][0] != "ok") {
        return badFile("quick_check: " +
                       (rows.empty() || rows[0].empty() ? std::string("no answer") : rows[0][0]));
    }

    rows.clear();
    if ((rc = runQuery(db_, "SELECT name FROM sqlite_schema WHERE type = 'table'", &rows)) != SQLITE_OK) {
        return failure(rc, "schema");
    }
    bool hasKv = false;
    for (const auto& row : rows) {
        hasKv = hasKv || row[0] == "kv";
    }
    if (!hasKv && !rows.empty()) {
        return badFile("no kv table (another program's database?)");
    }
    if (hasKv) {
        // Columns as (name, declared type, primary key position); a typed value column would convert values.
        rows.clear();
        if ((rc = runQuery(db_, "SELECT name, upper(type), pk FROM pragma_table_info('kv') ORDER BY cid",
                           &rows)) != SQLITE_OK) {
            return failure(rc, "table info");
        }
        const std::vector<std::vector<std::string>> expected = {{"key", "TEXT", "1"}, {"value", "", "0"}};
        if (rows != expected) {
            return badFile("the kv table has the wrong columns");
        }
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // WAL with synchronous=NORMAL: a commit is in the -wal file (in the OS's hands) before COMMIT returns, so
    // it survives the process being killed; only an OS crash or power cut can lose the last commits, and
    // even that never leaves the file corrupt.
    rows.clear();
    if ((rc = runQuery(db_, "PRAGMA journal_mode=WAL", &rows)) != SQLITE_OK) {
        return failure(rc, "journal mode");
    }
    if (rows.empty() || rows[0].empty() || rows[0][0] != "wal") {
        return "cannot switch to WAL journal mode";
    }
    if ((rc = runQuery(db_, "PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK) {
        return failure(rc, "synchronous");
    }
    if (!hasKv && (rc = runQuery(db_, kCreateTable, nullptr)) != SQLITE_OK) {
        return failure(rc, "create table");
    }

    for (int index = 0; index < StatementCount; ++index) {
        if ((rc = sqlite3_prepare_v3(db_, kStatementSql[index], -1, SQLITE_PREPARE_PERSISTENT,
                                     &statements_[index], nullptr)) != SQLITE_OK) {
            return failure(rc, "prepare");
        }
    }
    return "";
}

void KeyValueStore::close() {
    for (sqlite3_stmt*& statement : statements_) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool KeyValueStore::beginWrite() {
    if (!sqlite3_get_autocommit(db_)) {
        return true;
    }
    StatementUse use(statements_[Begin]);
    int rc = use.step();
    if (rc != SQLITE_DONE) {
        logf(LogLevel::Warning, "KeyValueStore: cannot start a transaction in '{}': {}", path_,
             sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool KeyValueStore::writeDone(int rc, std::string_view what, std::string_view key) {
    if (rc == SQLITE_DONE) {
        return true;
    }
    logf(LogLevel::Warning, "KeyValueStore: cannot {} '{}' in '{}': {}", what, key, path_,
         sqlite3_errmsg(db_));
    return false;
}

bool KeyValueStore::setInteger(std::string_view key, int64_t value) {
    if (!beginWrite()) {
        return false;
    }
    StatementUse use(statements_[Upsert]);
    use.bindText(1, key);
    use.bindInteger(2, value);
    return writeDone(use.step(), "set", key);
}

bool KeyValueStore::setString(std::string_view key, std::string_view value) {
    if (!beginWrite()) {
        return false;
    }
    StatementUse use(statements_[Upsert]);
    use.bindText(1, key);
    use.bindText(2, value);
    return writeDone(use.step(), "set", key);
}

bool KeyValueStore::remove(std::string_view key) {
    if (!beginWrite()) {
        return false;
    }
    StatementUse use(statements_[Delete]);
    use.bindText(1, key);
    return writeDone(use.step(), "remove", key);
}

int64_t KeyValueStore::getInteger(std::string_view key, int64_t defaultValue) const {
    StatementUse use(statements_[Select]);
    use.bindText(1, key);
    if (use.step() != SQLITE_ROW) {
        return defaultValue;
    }
    switch (sqlite3_column_type(use.get(), 0)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(use.get(), 0);
        case SQLITE_TEXT: {
            const std::string text = columnText(use.get(), 0);
            int64_t parsed = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
            return ec == std::errc() && end == text.data() + text.size() ? parsed : defaultValue;
        }
        default:
            return defaultValue;
    }
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) const {
    StatementUse use(statements_[Select]);
    use.bindText(1, key);
    if (use.step() != SQLITE_ROW) {
        return std::string(defaultValue);
    }
    switch (sqlite3_column_type(use.get(), 0)) {
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(use.get(), 0));
        case SQLITE_TEXT:
            return columnText(use.get(), 0);
        default:
            return std::string(defaultValue);
    }
}

bool KeyValueStore::has(std::string_view key) const {
    StatementUse use(statements_[Select]);
    use.bindText(1, key);
    return use.step() == SQLITE_ROW;
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> result;
    StatementUse use(statements_[AllKeys]);
    while (use.step() == SQLITE_ROW) {
        result.push_back(columnText(use.get(), 0));
    }
    return result;
}

bool KeyValueStore::flush() {
    if (!db_ || sqlite3_get_autocommit(db_)) {
        return true;
    }
    StatementUse use(statements_[Commit]);
    if (use.step() != SQLITE_DONE) {
        logf(LogLevel::Warning, "KeyValueStore: cannot commit '{}': {}", path_, sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

}  // namespace platform
