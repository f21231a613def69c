#pragma once
// A SQLite connection for the development server's state. Every statement takes its values as bound
// parameters; statements are prepared once and kept by their text. Errors throw SqlError.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

// What a failed statement throws, with SQLite's message.
class SqlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One prepared statement, reset before each use. Parameters are numbered from 1, columns from 0.
class SqlStatement {
  public:
    explicit SqlStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}

    SqlStatement& bind(int index, std::int64_t value);
    SqlStatement& bind(int index, double value);
    SqlStatement& bind(int index, std::string_view text);
    SqlStatement& bindBlob(int index, std::string_view bytes);
    template <typename T>
    requires(std::is_integral_v<T>) SqlStatement& bind(int index, T value) {
        return bind(index, static_cast<std::int64_t>(value));
    }
    SqlStatement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    SqlStatement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }

    // Runs to the next row: true while a row is there, false when done.
    bool step();
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

  private:
    sqlite3_stmt* stmt_;
};

// One open database; statements are prepared on first use and kept for the connection's life.
class Database {
  public:
    // Opens the file at `path`, creating it (mode 0600) and its missing folders (0700) when needed;
    // ":memory:" keeps everything in memory.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs statements without parameters (the schema).
    void exec(std::string_view sql);

    // The statement of `sql`, reset and with its parameters bound to `args` in order.
    template <typename... Args>
    SqlStatement query(std::string_view sql, const Args&... args) {
        SqlStatement stmt = prepare(sql);
        int index = 1;
        (stmt.bind(index++, args), ...);
        return stmt;
    }
    // Runs a statement that returns no rows.
    template <typename... Args>
    void run(std::string_view sql, const Args&... args) {
        SqlStatement stmt = query(sql, args...);
        while (stmt.step()) {
        }
    }
    // The first column of the first row as an integer, or `fallback` when there is no row or it is null.
    template <typename... Args>
    std::int64_t scalar(std::int64_t fallback, std::string_view sql, const Args&... args) {
        SqlStatement stmt = query(sql, args...);
        if (!stmt.step() || stmt.isNull(0)) {
            return fallback;
        }
        return stmt.integer(0);
    }

    std::int64_t lastInsertRowid() const;

  private:
    SqlStatement prepare(std::string_view sql);

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace devserver
