/*
 * Tests the key-value store on real SQLite files in a temp directory: what it keeps, when writes
 * become visible, and how it treats files it cannot use. Most tests write through a store, let it
 * close at the end of a block, and reopen the file to see what was really saved. RawDb reads the
 * same file over a second connection, which sees committed data only, and openClean() fails the
 * test if opening logs a problem. The last test goes further and kills a separate writer process
 * again and again over one growing file.
 */
#include "platform/store/KeyValueStore.h"

#include "platform/base/Log.h"
#include "support/FileModes.h"
#include "tests/support/ProblemLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {
namespace fs = std::filesystem;

// A plain SQLite connection to look at the file behind the store's back.
class RawDb {
  public:
    // Creates the file when it is missing, which foreignDbBytes() relies on. The checks are
    // EXPECTs because ASSERT returns from the function, which a constructor does not allow.
    explicit RawDb(const fs::path& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The first column of the first row, or "<none>".
    std::string scalar(const std::string& sql, const std::string& parameter = "") {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        if (!statement) {
            return "<error>";
        }
        // Only queries with a placeholder take the parameter, and the others leave it at its
        // default. SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
        if (sqlite3_bind_parameter_count(statement) > 0) {
            sqlite3_bind_text(statement, 1, parameter.data(), static_cast<int>(parameter.size()),
                              SQLITE_TRANSIENT);
        }
        std::string result = "<none>";
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // The pointer is null for an SQL NULL and stays valid only until the statement is
            // finalized, so the text is copied first. The length is asked for after the conversion
            // to text, so it counts the bytes of that text, and a NUL inside does not cut it
            // short.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result =
                text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, 0))) : "NULL";
        }
        sqlite3_finalize(statement);
        return result;
    }

  private:
    sqlite3* db_ = nullptr;
};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the caller opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class KeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { path_ = (dir_ / "store.db").string(); }

    // Opens the store and expects no warning: the file was healthy.
    std::unique_ptr<KeyValueStore> openClean() {
        testsupport::ProblemLog log;
        auto store = KeyValueStore::open(path_);
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(log.problems().empty()) << log.problems().front();
        return store;
    }
    // Names in the temp dir that start with "store.db.corrupt-".
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            if (name.rfind("store.db.corrupt-", 0) == 0) {
                names.push_back(name);
            }
        }
        // Directory order is unspecified. After sorting, a moved database comes before its own
        // -wal and -shm files, since a name sorts ahead of longer names that begin with it;
        // callers use front() on that ground.
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir dir_{"hexpop-store"};
    // Tests that need another place for the store change this before the first openClean().
    std::string path_;
};

TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopen) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    {
        auto store = openClean();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->keys().empty());
        store->setInteger("zero", 0);
        store->setInteger("min", kMin);
        store->setInteger("max", kMax);
        store->setString("name", "Bubbles");
        store->setString("empty", "");
        EXPECT_TRUE(store->flush());
        store->setInteger("unflushed", 5);  // the destructor commits this one
    }
    auto store = openClean();
    ASSERT_TRUE(store);
    // The default of 9 differs from the stored 0, so a lost key could not pass for a stored zero.
    // The empty string is checked against "default" for the same reason.
    EXPECT_EQ(store->getInteger("zero", 9), 0);
    EXPECT_EQ(store->getInteger("min"), kMin);
    EXPECT_EQ(store->getInteger("max"), kMax);
    EXPECT_EQ(store->getString("name"), "Bubbles");
    EXPECT_TRUE(store->has("empty"));
    EXPECT_EQ(store->getString("empty", "default"), "");
    EXPECT_EQ(store->getInteger("unflushed"), 5);
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"empty", "max", "min", "name", "unflushed", "zero"}));
}

TEST_F(KeyValueStoreTest, WritesWaitInOneTransactionUntilFlush) {
    auto store = openClean();
    ASSERT_TRUE(store);
    // Opened before the writes, this connection stands for any other reader of the file.
    RawDb other(path_);
    store->setInteger("a", 1);
    store->setString("b", "two");
    // Removes a key whose insert is itself still uncommitted, so "a" never reaches the file at
    // all.
    store->remove("a");
    store->setInteger("c", 3);

    // The store reads its own pending writes; nobody else sees them before the commit.
    EXPECT_FALSE(store->has("a"));
    EXPECT_EQ(store->getString("b"), "two");
    EXPECT_EQ(other.scalar("SELECT count(*) FROM kv"), "0");

    EXPECT_TRUE(store->flush());
    EXPECT_EQ(other.scalar("SELECT group_concat(key) FROM (SELECT key FROM kv ORDER BY key)"), "b,c");
    // Nothing is pending here: a flush with no open transaction still counts as success.
    EXPECT_TRUE(store->flush());

    // The first write after a flush starts a new transaction, so the other connection goes on
    // seeing the two committed rows until the next flush.
    store->setInteger("d", 4);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM kv"), "2");
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(other.scalar("SELECT count(*) FROM kv"), "3");
}

TEST_F(KeyValueStoreTest, StoresNativeTypesInWalMode) {
    {
        auto store = openClean();
        ASSERT_TRUE(store);
        store->setInteger("int", 42);
        store->setString("text", "42");
        store->setInteger("changes", 1);
        // Overwriting an integer with a string changes the stored type along with the value.
        store->setString("changes", "now text");
        store->flush();

        // Looks at the file while the store still has it open, after the flush has made the rows
        // visible to others.
        RawDb raw(path_);
        // WAL mode is recorded in the database file, so a connection that never asked for it
        // reports it too.
        EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(raw.scalar("SELECT typeof(value) FROM kv WHERE key = ?1", "int"), "integer");
        EXPECT_EQ(raw.scalar("SELECT typeof(value) FROM kv WHERE key = ?1", "text"), "text");
        EXPECT_EQ(raw.scalar("SELECT typeof(value) FROM kv WHERE key = ?1", "changes"), "text");
    }
    auto store = openClean();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString("changes"), "now text");
    // Text that is not a number gives the caller's default, not 0.
    EXPECT_EQ(store->getInteger("changes", -1), -1);
}

TEST_F(KeyValueStoreTest, ConvertsBetweenIntegersAndStrings) {
    auto store = openClean();
    ASSERT_TRUE(store);
    struct TextCase {
        std::string text;
        // The default of 77 matches no parsed result in the table, so getting it back means the
        // text was refused.
        int64_t expected;  // with default 77
    };
    // The whole text must be a decimal integer, with a minus as the only sign accepted. Leading
    // zeros are fine, but spaces, a plus, a fraction or trailing letters refuse the whole text and
    // no leading part is used. One past the int64 maximum also gives the default; it is neither
    // clamped nor wrapped.
    const TextCase textCases[] = {
        {"42", 42},
        {"-7", -7},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", 77},
        {"", 77},
        {" 5", 77},
        {"5 ", 77},
        {"5x", 77},
        {"+5", 77},
        {"3.5", 77},
        {"0x10", 77},
        {"-", 77},
    };
    for (const TextCase& c : textCases) {
        SCOPED_TRACE("'" + c.text + "'");
        store->setString("k", c.text);
        EXPECT_EQ(store->getInteger("k", 77), c.expected);
    }

    // The minimum is included because its magnitude does not fit in an int64, which breaks
    // conversions that negate first.
    const int64_t integers[] = {0, 17, -17, std::numeric_limits<int64_t>::min()};
    for (int64_t value : integers) {
        store->setInteger("k", value);
        EXPECT_EQ(store->getString("k", "def"), std::to_string(value));
    }

    EXPECT_EQ(store->getInteger("missing", 123), 123);
    EXPECT_EQ(store->getString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store->has("missing"));
}

TEST_F(KeyValueStoreTest, KeysAndValuesAreNeverPartOfTheSql) {
    // Strings that would change a statement if pasted into it: quotes, statement ends, comment
    // marks, LIKE wildcards and placeholder names. The rest test the bytes themselves, with an
    // empty key, control characters, multi-byte text and a 5000-byte string.
    const std::vector<std::string> hostile = {
        "",
        "'",
        "''",
        "\"",
        "a'); DROP TABLE kv; --",
        "x'; DELETE FROM kv WHERE '1'='1",
        ";",
        "%",
        "_",
        "a%b",
        "?1",
        ":key",
        "\\",
        "line\nbreak\ttab",
        "ключ 🎈 キー",
        std::string("\x01\x7f\xc3\xa9", 4),
        std::string(5000, 'q'),
    };
    {
        auto store = openClean();
        ASSERT_TRUE(store);
        for (size_t i = 0; i < hostile.size(); ++i) {
            // The mirrored index uses each string once as a key and once as a value: with 17
            // strings, the empty key gets the 5000-byte value and the one at index 8 is paired
            // with itself. The "int:" keys double the count to 34.
            ASSERT_TRUE(store->setString(hostile[i], hostile[hostile.size() - 1 - i]));
            ASSERT_TRUE(store->setInteger("int:" + hostile[i], static_cast<int64_t>(i)));
        }
        ASSERT_TRUE(store->flush());
    }
    auto store = openClean();
    ASSERT_TRUE(store);
    std::vector<std::string> expectedKeys;
    for (size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(store->has(hostile[i]));
        EXPECT_EQ(store->getString(hostile[i]), hostile[hostile.size() - 1 - i]);
        EXPECT_EQ(store->getInteger("int:" + hostile[i], -1), static_cast<int64_t>(i));
        expectedKeys.push_back(hostile[i]);
        expectedKeys.push_back("int:" + hostile[i]);
    }
    // std::string compares bytes as unsigned values, so keys() has to list in plain byte order,
    // with no locale or letter-case rules.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(store->keys(), expectedKeys);

    // Removing a key that looks like a pattern or a quote removes only itself.
    EXPECT_TRUE(store->remove("%"));
    EXPECT_TRUE(store->remove("'"));
    EXPECT_FALSE(store->has("%"));
    EXPECT_FALSE(store->has("'"));
    // Had "%" worked as a wildcard, this key would have gone as well, and the total would have
    // dropped by more than two.
    EXPECT_TRUE(store->has("a%b"));
    EXPECT_TRUE(store->has("''"));
    EXPECT_EQ(store->keys().size(), expectedKeys.size() - 2);
}

TEST_F(KeyValueStoreTest, RemoveIsPersistentAndToleratesMissingKeys) {
    {
        auto store = openClean();
        ASSERT_TRUE(store);
        store->setInteger("gone", 1);
        store->setInteger("kept", 2);
        store->flush();
        // The row is already committed, so this removes it from the file and not just from pending
        // writes. No flush follows: closing the store has to save the removal.
        EXPECT_TRUE(store->remove("gone"));
        // Removing a key that does not exist counts as success.
        EXPECT_TRUE(store->remove("never-there"));
        EXPECT_EQ(store->getInteger("gone", -1), -1);
    }
    auto store = openClean();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->keys(), std::vector<std::string>{"kept"});
}

TEST_F(KeyValueStoreTest, CreatesMissingParentDirectories) {
    // Neither "deep" nor "er" exists yet, so opening has to make more than one level.
    path_ = (dir_ / "deep/er/store.db").string();
    {
        auto store = openClean();
        ASSERT_TRUE(store);
        store->setString("k", "v");
    }
    auto store = openClean();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString("k"), "v");
}

TEST_F(KeyValueStoreTest, NewStoreAndTheFoldersMadeForItArePrivate) {
    using testsupport::modeOf;
    const testsupport::ScopedUmask umask;
    // This directory was there before the store. Its mode must still be 0755 afterwards, while the
    // two folders the store makes itself are 0700.
    fs::permissions(dir_, fs::perms(0755));
    path_ = (dir_ / "deep/er/store.db").string();
    auto store = openClean();
    ASSERT_TRUE(store);
    store->setString("account", "secret");
    store->flush();
    EXPECT_EQ(modeOf(dir_), 0755u);
    EXPECT_EQ(modeOf(dir_ / "deep"), 0700u);
    EXPECT_EQ(modeOf(dir_ / "deep/er"), 0700u);
    // The modes are read while the store is open, since SQLite normally deletes the -wal and -shm
    // files when the last connection closes.
    for (const char* file : {"store.db", "store.db-wal", "store.db-shm"}) {
        EXPECT_EQ(modeOf(dir_ / "deep/er" / file), 0600u) << file;
    }
}

TEST_F(KeyValueStoreTest, FailsCleanlyWhenNoStoreCanBeMade) {
    spit(dir_ / "plainfile", "x");
    fs::create_directories(dir_ / "adir");
    // In the first case a plain file stands where a directory is needed, and in the second the
    // path itself is a directory. Neither is a damaged store, so open() returns null with one
    // logged problem and leaves what is there untouched.
    const fs::path cases[] = {dir_ / "plainfile/store.db", dir_ / "adir"};
    for (const fs::path& path : cases) {
        SCOPED_TRACE(path.string());
        testsupport::ProblemLog log;
        EXPECT_EQ(KeyValueStore::open(path.string()), nullptr);
        EXPECT_EQ(log.problems().size(), 1u);
    }
    EXPECT_EQ(slurp(dir_ / "plainfile"), "x");
    EXPECT_TRUE(fs::is_directory(dir_ / "adir"));
}

TEST_F(KeyValueStoreTest, EmptyFileIsAnEmptyStore) {
    // What a crash right after the file was created leaves behind.
    spit(path_, "");
    // SQLite takes a file of zero bytes as a database with no tables yet, so the store fills it in
    // place and moves nothing aside.
    auto store = openClean();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->keys().empty());
    EXPECT_TRUE(asideFiles().empty());
}

// The bytes of a real store with enough rows to span many pages, closed cleanly (so no -wal is left).
std::string healthyStoreBytes(const fs::path& path) {
    {
        auto store = KeyValueStore::open(path.string());
        for (int i = 0; i < 400; ++i) {
            // 400 values of 200 bytes come to 80,000 bytes before keys and overhead, well above
            // the 20,000 that the damage test requires.
            store->setString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
        }
    }
    // Read only after the block above has closed the store, so every row is in the main file.
    // Removing the file afterwards lets the next caller use the same scratch path.
    std::string bytes = slurp(path);
    fs::remove(path);
    return bytes;
}

// The bytes of a database some other program made.
std::string foreignDbBytes(const fs::path& path, const std::string& sql) {
    {
        RawDb raw(path);
        raw.exec(sql);
    }
    // The connection has closed by now, so the file holds everything the statement wrote.
    std::string bytes = slurp(path);
    fs::remove(path);
    return bytes;
}

TEST_F(KeyValueStoreTest, UnusableFilesAreMovedAsideForAFreshStore) {
    const fs::path scratch = dir_ / "scratch.db";
    std::string damagedPages = healthyStoreBytes(scratch);
    ASSERT_GT(damagedPages.size(), 20000u);
    // Starts past the first 8192 bytes, so the SQLite header stays intact and the damage shows
    // only to a check that reads further. Changing one byte in 97 spreads it over the rest of the
    // file.
    for (size_t i = 8192; i < damagedPages.size(); i += 97) {
        damagedPages[i] = static_cast<char>(i * 31);
    }
    std::string truncated = healthyStoreBytes(scratch);
    // The header is still good, but the pages in the second half are gone.
    truncated.resize(truncated.size() / 2);

    struct Case {
        const char* what;
        std::string bytes;
        bool withCompanions;  // garbage -wal and -shm files beside it
    };
    // The cases go from files that are not SQLite at all, through broken databases, to healthy
    // ones with the wrong tables. An intact database is moved aside too unless its table is a
    // primary key plus one untyped value. The explicit length of 16 keeps the NUL that ends
    // SQLite's header text.
    const Case cases[] = {
        {"text", "this is not a database at all\n", false},
        {"text with companions", std::string(5000, '#'), true},
        {"header then noise", std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a'), false},
        {"damaged pages", damagedPages, false},
        {"truncated", truncated, false},
        {"another program's database", foreignDbBytes(scratch, "CREATE TABLE scores(id INTEGER, name TEXT)"),
         false},
        {"typed value column", foreignDbBytes(scratch, "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT)"),
         false},
        {"extra column",
         foreignDbBytes(scratch, "CREATE TABLE kv(key TEXT PRIMARY KEY, value, stamp INTEGER)"), false},
        {"no primary key", foreignDbBytes(scratch, "CREATE TABLE kv(key TEXT, value)"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spit(path_, c.bytes);
        if (c.withCompanions) {
            spit(path_ + "-wal", "wal garbage");
            spit(path_ + "-shm", "shm garbage");
        }

        // Declared outside the block so that the store outlives the log capture, whose problems
        // are copied out before it ends.
        std::unique_ptr<KeyValueStore> store;
        std::vector<std::string> problems;
        {
            testsupport::ProblemLog log;
            store = KeyValueStore::open(path_);
            problems = log.problems();
        }
        ASSERT_TRUE(store);
        const std::vector<std::string> aside = asideFiles();
        ASSERT_FALSE(aside.empty());
        const fs::path moved = dir_ / aside.front();
        // Compared inside EXPECT_TRUE, so a mismatch prints this message and not the whole binary
        // content.
        EXPECT_TRUE(slurp(moved) == c.bytes) << "the moved-aside file differs from the original";
        // Moving up to three files is reported as one problem, and the text names the place they
        // went to.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(path_), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(moved.string()), std::string::npos) << problems[0];

        // One move: the file and, when present, its -wal (kept byte for byte) and -shm (an index that
        // SQLite may rebuild).
        for (const std::string& name : aside) {
            EXPECT_TRUE(name == aside.front() || name == aside.front() + "-wal" ||
                        name == aside.front() + "-shm")
                << name;
        }
        if (c.withCompanions) {
            EXPECT_EQ(slurp(moved.string() + "-wal"), "wal garbage");
            EXPECT_TRUE(fs::exists(moved.string() + "-shm"));
        }

        EXPECT_TRUE(store->keys().empty());
        EXPECT_TRUE(store->setString("fresh", c.what));
        // Closes the fresh store so that the value must come back from disk. The clean reopen also
        // shows that the replacement is not itself taken for a damaged file.
        store.reset();
        auto reopened = openClean();
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->getString("fresh"), c.what);
        reopened.reset();

        // The next case must find neither an old -wal beside its file nor an old copy among the
        // aside files. fs::remove on a missing file just returns false, so absent companions do no
        // harm.
        fs::remove(path_);
        fs::remove(path_ + "-wal");
        fs::remove(path_ + "-shm");
        for (const std::string& name : aside) {
            fs::remove(dir_ / name);
        }
    }
}

TEST_F(KeyValueStoreTest, SecondDamageInTheSameSecondKeepsTheFirstCopy) {
    for (const char* garbage : {"first garbage", "second garbage"}) {
        spit(path_, garbage);
        testsupport::ProblemLog log;
        // The returned store is a temporary that closes at once, so the next round can overwrite
        // the file. Both rounds normally fall within one second, so a time in the name would not
        // be enough to keep the two copies apart.
        ASSERT_TRUE(KeyValueStore::open(path_));
    }
    std::vector<std::string> contents;
    for (const std::string& name : asideFiles()) {
        contents.push_back(slurp(dir_ / name));
    }
    // Sorted by content, so the check does not depend on which copy got which name.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

// The writer run in a child process: sets batches of values, flushes, then reports through the pipe how
// many items are flushed. It never returns; the parent kills it.
[[noreturn]] void runWriter(const std::string& path, int reportFd) {
    auto store = KeyValueStore::open(path);
    // The early exits use _exit, which skips the exit handlers the child inherited from the test
    // process. Each has its own code, so the status shown by the parent tells which step failed.
    if (!store) {
        ::_exit(2);
    }
    // Goes on from the last committed count, so items pile up over all the rounds on one file.
    int64_t next = store->getInteger("next", 0);
    const std::string padding(300, 'p');
    for (;;) {
        for (int i = 0; i < 5; ++i, ++next) {
            // Both values follow from the index alone, so the parent can work out what item i must
            // hold without being told. For item 4 they are 11 and "4" followed by the padding.
            store->setInteger("int/" + std::to_string(next), next * 3 - 1);
            store->setString("str/" + std::to_string(next), std::to_string(next) + padding);
        }
        // Written in the same transaction as the five items it counts, so "next" can never be
        // ahead of what is stored.
        store->setInteger("next", next);
        if (!store->flush()) {
            ::_exit(3);
        }
        // The report goes out only after the flush succeeded, so a number the parent reads is one
        // the store has promised to keep.
        if (::write(reportFd, &next, sizeof next) != static_cast<ssize_t>(sizeof next)) {
            ::_exit(4);
        }
    }
}

// Kills and reaps the child if a test assertion leaves early.
class ChildGuard {
  public:
    explicit ChildGuard(pid_t pid) : pid_(pid) {}
    ~ChildGuard() {
        // The pid is positive only while the child has not been reaped.
        if (pid_ > 0) {
            killAndReap();
        }
    }
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;

    int killAndReap() {
        int status = 0;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        // Once reaped, the pid may be given to another process, so the destructor must not signal
        // it again.
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_;
};

// Reads one whole int64, however many pieces it comes in. Returns false at the end of the pipe or
// on an error; `value` may then be partly overwritten, so callers use it only after true.
bool readReport(int fd, int64_t& value) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        ssize_t n = ::read(fd, bytes + got, sizeof value - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST_F(KeyValueStoreTest, FlushedValuesSurviveSigkill) {
    // Kill moments: before any report, right after the first commits, and deep into runs that cross WAL
    // checkpoints; a random delay moves each kill off the report boundary.
    const int killAfterReports[] = {0, 0, 1, 2, 5, 17, 60, 250, 700, 2000};
    // A fixed seed repeats the same delays, 0 to 2999 microseconds, on each run. Where exactly the
    // kill lands still depends on the machine.
    std::mt19937 random(20240611);
    int64_t confirmed = 0;
    for (int reports : killAfterReports) {
        SCOPED_TRACE(::testing::Message() << "killed after " << reports << " reports");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never comes back from this branch, so it cannot go on to run the rest of the
        // test suite.
        if (pid == 0) {
            ::close(fds[0]);
            runWriter(path_, fds[1]);
        }
        ::close(fds[1]);
        ChildGuard child(pid);

        int64_t value = 0;
        for (int seen = 0; seen < reports; ++seen) {
            ASSERT_TRUE(readReport(fds[0], value)) << "the writer stopped early";
            EXPECT_GE(value, confirmed);
            confirmed = value;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        const int status = child.killAndReap();
        // Death by SIGKILL shows the writer was still working. An exit code here would mean that
        // it had failed by itself earlier.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer exit status " << status;
        // Reports still in the pipe were sent before the kill, so their items must survive too.
        // The loop ends because the parent closed its own write end after the fork; with that
        // open, the read would block forever.
        while (readReport(fds[0], value)) {
            confirmed = value;
        }
        ::close(fds[0]);

        auto store = openClean();
        ASSERT_TRUE(store);
        // The store may be ahead of the reports by one batch of five, when the kill falls between
        // a commit and its report. It must never be behind.
        EXPECT_GE(store->getInteger("next"), confirmed);
        // Misses are counted and checked once, so a broken file gives one failure and not
        // thousands.
        int64_t missing = 0;
        const std::string padding(300, 'p');
        for (int64_t i = 0; i < confirmed; ++i) {
            const bool good = store->getInteger("int/" + std::to_string(i), -1) == i * 3 - 1 &&
                              store->getString("str/" + std::to_string(i)) == std::to_string(i) + padding;
            missing += good ? 0 : 1;
        }
        EXPECT_EQ(missing, 0) << "of " << confirmed << " flushed items";
        // SQLite connections must not be carried across a fork, so both this store and the raw
        // connection end within the round.
        store.reset();
        // Opening after a kill has to recover the file in place; setting it aside and starting
        // afresh would lose the confirmed items.
        EXPECT_TRUE(asideFiles().empty());

        RawDb raw(path_);
        EXPECT_EQ(raw.scalar("PRAGMA integrity_check"), "ok");
    }
    EXPECT_GT(confirmed, 1000);
}

}  // namespace
}  // namespace platform
