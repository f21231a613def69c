/*
 * Wraps a SQLite connection and its prepared statements, turning failed calls into SqlError.
 * Database creates the file with private modes before SQLite opens it, then keeps each compiled
 * statement under its SQL text. The usual path is prepare, bind, step until it returns false, and
 * column reads after each step that returned true. Statements handed out point into the Database's
 * cache, so they must not be used after it is destroyed.
 */
#include "tools/devserver/Sql.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace devserver {

namespace {

// SQLITE_ROW and SQLITE_DONE are normal results of a step, so they pass along with SQLITE_OK.
// Without a handle, the message can only be the general text for the code.
void check(sqlite3* db, int rc, std::string_view what) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        throw SqlError(std::string(what) + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
}

// The state holds player accounts: a new database file is made readable by its owner only (0600), and
// so is every folder on its path the server makes (0700). SQLite gives its journal files the mode of the
// database file. Existing files and folders keep their modes.
void createPrivately(const std::string& path) {
    // Neither of these names a file on disk, so there is nothing to create.
    if (path.empty() || path == ":memory:") {
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    // Collects missing folders from the deepest upwards: for /a/b/c/db with only /a present, the
    // list is /a/b/c, /a/b. They are then made in reverse, as mkdir needs the parent to exist.
    for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, ec);
         at = at.parent_path()) {
        missing.push_back(at);
        // A root is its own parent, so without this stop the walk could repeat forever.
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may have made the folder since the check
        // above.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            throw SqlError("cannot create the folder " + it->string() + ": " + std::strerror(errno));
        }
    }
    // O_EXCL makes this succeed only for a new file, which gets its mode before any data is in it.
    // SQLite takes the empty file as a new database.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        throw SqlError("cannot create " + path + ": " + std::strerror(errno));
    }
}

}  // namespace

// Parameter indexes start at 1, whereas the column numbers of the readers below start at 0.
// Returning the statement lets binds be chained.
SqlStatement& SqlStatement::bind(int index, std::int64_t value) {
    check(sqlite3_db_handle(stmt_), sqlite3_bind_int64(stmt_, index, value), "bind");
    return *this;
}

SqlStatement& SqlStatement::bind(int index, double value) {
    check(sqlite3_db_handle(stmt_), sqlite3_bind_double(stmt_, index, value), "bind");
    return *this;
}

SqlStatement& SqlStatement::bind(int index, std::string_view text) {
    check(sqlite3_db_handle(stmt_),
          sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8), "bind");
    return *this;
}

SqlStatement& SqlStatement::bindBlob(int index, std::string_view bytes) {
    check(sqlite3_db_handle(stmt_),
          sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT), "bind");
    return *this;
}

// True means a row is ready to read, false that the statement has finished; anything else, such as
// a lock that outlasts the busy timeout, throws.
bool SqlStatement::step() {
    const int rc = sqlite3_step(stmt_);
    check(sqlite3_db_handle(stmt_), rc, "step");
    return rc == SQLITE_ROW;
}

std::int64_t SqlStatement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqlStatement::real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqlStatement::text(int column) const {
    const auto* p = sqlite3_column_text(stmt_, column);
    // The length is asked for after the text, because fetching the text may convert the value and
    // change its size. Using it also keeps embedded zero bytes. NULL becomes an empty string;
    // isNull tells the two apart.
    const int n = sqlite3_column_bytes(stmt_, column);
    return p != nullptr ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n))
                        : std::string();
}

// Ask this before reading the column as another type: SQLite leaves the reported type undefined
// after a conversion.
bool SqlStatement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Database::Database(const std::string& path) {
    createPrivately(path);
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // A failed open can still leave a handle, and the destructor does not run when a
        // constructor throws, so it is closed here. The message is copied first because it belongs
        // to the handle.
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqlError("cannot open " + path + ": " + message);
    }
    // A locked database is retried for up to 2000 ms before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);
}

Database::~Database() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, stmt] : statements_) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db_);
}

void Database::exec(std::string_view sql) {
    char* error = nullptr;
    // The copy into a string supplies the terminating zero that sqlite3_exec needs and a view may
    // lack.
    const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error != nullptr ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqlError("exec: " + message);
    }
}

// The same SQL text always yields the same underlying statement, so preparing it again while its
// rows are still being read ends that reading. A text that fails to compile throws before it
// reaches the cache.
SqlStatement Database::prepare(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        check(db_, sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr),
              "prepare");
        it = statements_.emplace(std::string(sql), stmt).first;
    }
    sqlite3_reset(it->second);
    // A reset keeps the old bindings, so they are cleared separately; parameters left unbound then
    // read as NULL.
    sqlite3_clear_bindings(it->second);
    return SqlStatement(it->second);
}

std::int64_t Database::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(db_);
}

}  // namespace devserver
