#include "tools/devserver/Store.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace devserver {

namespace {

// Tokens are kept only as their SHA-256 digest (hex): the state file never holds one in the clear.
std::string tokenDigest(std::string_view token) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    std::string hex(2 * SHA256_DIGEST_LENGTH, '0');
    for (int i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
        std::snprintf(&hex[2 * i], 3, "%02x", digest[i]);
    }
    return hex;
}

constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS roles (
    roleid INTEGER PRIMARY KEY, account TEXT NOT NULL, aid INTEGER NOT NULL, sid INTEGER NOT NULL,
    name TEXT NOT NULL, created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS roles_by_account ON roles(account);
CREATE TABLE IF NOT EXISTS tokens (
    roleid INTEGER PRIMARY KEY, token_sha256 TEXT NOT NULL UNIQUE, issued INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS role_values (
    roleid INTEGER NOT NULL, name TEXT NOT NULL, value INTEGER NOT NULL, PRIMARY KEY (roleid, name));
CREATE TABLE IF NOT EXISTS items (
    roleid INTEGER NOT NULL, id INTEGER NOT NULL, num INTEGER NOT NULL, PRIMARY KEY (roleid, id));
CREATE TABLE IF NOT EXISTS stage_scores (
    roleid INTEGER NOT NULL, stageid INTEGER NOT NULL, score INTEGER NOT NULL, star INTEGER NOT NULL,
    PRIMARY KEY (roleid, stageid));
CREATE TABLE IF NOT EXISTS achievements (
    roleid INTEGER NOT NULL, id INTEGER NOT NULL, level INTEGER NOT NULL, value INTEGER NOT NULL,
    PRIMARY KEY (roleid, id));
CREATE TABLE IF NOT EXISTS tasks (
    roleid INTEGER NOT NULL, taskid INTEGER NOT NULL, activetime INTEGER, durationtime INTEGER,
    tasktype INTEGER, collecttype INTEGER, curschedule INTEGER, totalschedule INTEGER, activestatus INTEGER,
    succstatus INTEGER, finishstatus INTEGER, settype INTEGER, isawarded INTEGER, PRIMARY KEY (roleid, taskid));
CREATE TABLE IF NOT EXISTS friends (
    roleid INTEGER NOT NULL, friendid INTEGER NOT NULL, PRIMARY KEY (roleid, friendid));
CREATE TABLE IF NOT EXISTS mails (
    id INTEGER PRIMARY KEY AUTOINCREMENT, recver INTEGER NOT NULL, sender INTEGER NOT NULL,
    sender_name TEXT NOT NULL, subject INTEGER NOT NULL, text TEXT NOT NULL, timeout_stamp INTEGER NOT NULL,
    tag INTEGER NOT NULL, iconid INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS mails_by_recver ON mails(recver);
CREATE TABLE IF NOT EXISTS mail_items (
    mail INTEGER NOT NULL, position INTEGER NOT NULL, type INTEGER NOT NULL, key INTEGER NOT NULL,
    value INTEGER NOT NULL, PRIMARY KEY (mail, position));
CREATE TABLE IF NOT EXISTS helpers (
    roleid INTEGER NOT NULL, kind INTEGER NOT NULL, helper INTEGER NOT NULL, PRIMARY KEY (roleid, kind, helper));
CREATE TABLE IF NOT EXISTS daily_counts (
    roleid INTEGER NOT NULL, day INTEGER NOT NULL, name TEXT NOT NULL, count INTEGER NOT NULL,
    PRIMARY KEY (roleid, day, name));
CREATE TABLE IF NOT EXISTS charges (
    roleid INTEGER NOT NULL, chargeid INTEGER NOT NULL, num INTEGER NOT NULL, PRIMARY KEY (roleid, chargeid));
CREATE TABLE IF NOT EXISTS orders (
    orderid TEXT PRIMARY KEY, roleid INTEGER NOT NULL, product TEXT NOT NULL, credited INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS gift_codes_used (
    roleid INTEGER NOT NULL, code TEXT NOT NULL, PRIMARY KEY (roleid, code));
CREATE TABLE IF NOT EXISTS positions (
    roleid INTEGER PRIMARY KEY, latitude REAL NOT NULL, longitude REAL NOT NULL);
CREATE TABLE IF NOT EXISTS stage_logs (
    id INTEGER PRIMARY KEY AUTOINCREMENT, roleid INTEGER NOT NULL, summary TEXT NOT NULL, received INTEGER NOT NULL);
)sql";

constexpr RoleId kFirstRoleId = 10001;

}  // namespace

Store::Store(const std::string& path) : db_(path) {
    db_.exec("PRAGMA foreign_keys = ON;");
    if (path != ":memory:") {
        db_.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
    }
    db_.exec(kSchema);
}

Store::Transaction::Transaction(Store& store) : store_(store), uncaught_(std::uncaught_exceptions()) {
    if (store_.transactionDepth_++ == 0) {
        store_.db_.exec("BEGIN");
    }
}

Store::Transaction::~Transaction() {
    if (--store_.transactionDepth_ != 0) {
        return;
    }
    // A request that failed half way leaves the state as it was before it.
    const bool failed = std::uncaught_exceptions() > uncaught_;
    try {
        store_.db_.exec(failed ? "ROLLBACK" : "COMMIT");
    } catch (const SqlError&) {
        try {
            store_.db_.exec("ROLLBACK");
        } catch (const SqlError&) {
        }
    }
}

std::vector<RoleRecord> Store::rolesOf(std::string_view account) {
    std::vector<RoleRecord> out;
    auto stmt = db_.query(
        "SELECT roleid, account, aid, sid, name, created FROM roles WHERE account = ? ORDER BY roleid",
        account);
    while (stmt.step()) {
        out.push_back({static_cast<RoleId>(stmt.integer(0)), stmt.text(1), static_cast<int>(stmt.integer(2)),
                       static_cast<int>(stmt.integer(3)), stmt.text(4), stmt.integer(5)});
    }
    return out;
}

std::optional<RoleRecord> Store::role(RoleId roleid) {
    auto stmt =
        db_.query("SELECT roleid, account, aid, sid, name, created FROM roles WHERE roleid = ?", roleid);
    if (!stmt.step()) {
        return std::nullopt;
    }
    return RoleRecord{static_cast<RoleId>(stmt.integer(0)), stmt.text(1), static_cast<int>(stmt.integer(2)),
                      static_cast<int>(stmt.integer(3)),    stmt.text(4), stmt.integer(5)};
}

RoleRecord Store::createRole(std::string_view account, int aid, int sid, std::string_view name,
                             std::int64_t now) {
    const auto next = static_cast<RoleId>(
        std::max<std::int64_t>(db_.scalar(0, "SELECT MAX(roleid) FROM roles") + 1, kFirstRoleId));
    db_.run("INSERT INTO roles (roleid, account, aid, sid, name, created) VALUES (?, ?, ?, ?, ?, ?)", next,
            account, aid, sid, name, now);
    return RoleRecord{next, std::string(account), aid, sid, std::string(name), now};
}

void Store::setRoleName(RoleId roleid, std::string_view name) {
    db_.run("UPDATE roles SET name = ? WHERE roleid = ?", name, roleid);
}

std::vector<RoleId> Store::roles(int limit) {
    std::vector<RoleId> out;
    auto stmt = db_.query("SELECT roleid FROM roles ORDER BY roleid DESC LIMIT ?", limit);
    while (stmt.step()) {
        out.push_back(static_cast<RoleId>(stmt.integer(0)));
    }
    return out;
}

void Store::setToken(RoleId roleid, std::string_view token, std::int64_t now) {
    db_.run(
        "INSERT INTO tokens (roleid, token_sha256, issued) VALUES (?, ?, ?) "
        "ON CONFLICT(roleid) DO UPDATE SET token_sha256 = excluded.token_sha256, issued = excluded.issued",
        roleid, tokenDigest(token), now);
}

std::optional<RoleId> Store::roleOfToken(std::string_view token) {
    auto stmt = db_.query("SELECT roleid FROM tokens WHERE token_sha256 = ?", tokenDigest(token));
    if (!stmt.step()) {
        return std::nullopt;
    }
    return static_cast<RoleId>(stmt.integer(0));
}

std::int64_t Store::value(RoleId roleid, std::string_view name, std::int64_t fallback) {
    return db_.scalar(fallback, "SELECT value FROM role_values WHERE roleid = ? AND name = ?", roleid, name);
}

void Store::setValue(RoleId roleid, std::string_view name, std::int64_t value) {
    db_.run(
        "INSERT INTO role_values (roleid, name, value) VALUES (?, ?, ?) "
        "ON CONFLICT(roleid, name) DO UPDATE SET value = excluded.value",
        roleid, name, value);
}

std::map<std::uint32_t, std::uint32_t> Store::items(RoleId roleid) {
    std::map<std::uint32_t, std::uint32_t> out;
    auto stmt = db_.query("SELECT id, num FROM items WHERE roleid = ? ORDER BY id", roleid);
    while (stmt.step()) {
        out[static_cast<std::uint32_t>(stmt.integer(0))] = static_cast<std::uint32_t>(stmt.integer(1));
    }
    return out;
}

std::uint32_t Store::item(RoleId roleid, std::uint32_t id) {
    return static_cast<std::uint32_t>(
        db_.scalar(0, "SELECT num FROM items WHERE roleid = ? AND id = ?", roleid, id));
}

void Store::setItem(RoleId roleid, std::uint32_t id, std::uint32_t num) {
    if (num == 0) {
        db_.run("DELETE FROM items WHERE roleid = ? AND id = ?", roleid, id);
        return;
    }
    db_.run(
        "INSERT INTO items (roleid, id, num) VALUES (?, ?, ?) "
        "ON CONFLICT(roleid, id) DO UPDATE SET num = excluded.num",
        roleid, id, num);
}

std::map<std::uint32_t, StageScore> Store::stageScores(RoleId roleid) {
    std::map<std::uint32_t, StageScore> out;
    auto stmt =
        db_.query("SELECT stageid, score, star FROM stage_scores WHERE roleid = ? ORDER BY stageid", roleid);
    while (stmt.step()) {
        out[static_cast<std::uint32_t>(stmt.integer(0))] = {static_cast<std::uint32_t>(stmt.integer(1)),
                                                            static_cast<std::uint32_t>(stmt.integer(2))};
    }
    return out;
}

void Store::setStageScore(RoleId roleid, std::uint32_t stageid, StageScore score) {
    db_.run(
        "INSERT INTO stage_scores (roleid, stageid, score, star) VALUES (?, ?, ?, ?) "
        "ON CONFLICT(roleid, stageid) DO UPDATE SET score = excluded.score, star = excluded.star",
        roleid, stageid, score.score, score.star);
}

std::vector<std::pair<RoleId, std::uint32_t>> Store::bestScores(std::uint32_t stageid, int limit) {
    std::vector<std::pair<RoleId, std::uint32_t>> out;
    auto stmt = db_.query(
        "SELECT roleid, score FROM stage_scores WHERE stageid = ? AND score > 0 ORDER BY score DESC, roleid "
        "LIMIT ?",
        stageid, limit);
    while (stmt.step()) {
        out.emplace_back(static_cast<RoleId>(stmt.integer(0)), static_cast<std::uint32_t>(stmt.integer(1)));
    }
    return out;
}

std::map<std::uint32_t, AchievementState> Store::achievements(RoleId roleid) {
    std::map<std::uint32_t, AchievementState> out;
    auto stmt = db_.query("SELECT id, level, value FROM achievements WHERE roleid = ?", roleid);
    while (stmt.step()) {
        out[static_cast<std::uint32_t>(stmt.integer(0))] = {static_cast<std::uint32_t>(stmt.integer(1)),
                                                            static_cast<std::uint64_t>(stmt.integer(2))};
    }
    return out;
}

void Store::setAchievement(RoleId roleid, std::uint32_t id, AchievementState state) {
    db_.run(
        "INSERT INTO achievements (roleid, id, level, value) VALUES (?, ?, ?, ?) "
        "ON CONFLICT(roleid, id) DO UPDATE SET level = excluded.level, value = excluded.value",
        roleid, id, state.level, static_cast<std::int64_t>(state.value));
}

namespace {

constexpr std::string_view kTaskColumns =
    "taskid, activetime, durationtime, tasktype, collecttype, curschedule, totalschedule, activestatus, "
    "succstatus, finishstatus, settype, isawarded";

TaskRecord taskOf(const SqlStatement& stmt) {
    auto u32 = [&](int c) { return static_cast<std::uint32_t>(stmt.integer(c)); };
    auto u64 = [&](int c) { return static_cast<std::uint64_t>(stmt.integer(c)); };
    return TaskRecord{u32(0), u64(1), u64(2), u32(3), u32(4),  u32(5),
                      u32(6), u32(7), u32(8), u32(9), u32(10), u32(11)};
}

}  // namespace

std::vector<TaskRecord> Store::tasks(RoleId roleid) {
    std::vector<TaskRecord> out;
    static const std::string sql =
        "SELECT " + std::string(kTaskColumns) + " FROM tasks WHERE roleid = ? ORDER BY tasktype, taskid";
    auto stmt = db_.query(sql, roleid);
    while (stmt.step()) {
        out.push_back(taskOf(stmt));
    }
    return out;
}

std::optional<TaskRecord> Store::task(RoleId roleid, std::uint32_t taskid) {
    static const std::string sql =
        "SELECT " + std::string(kTaskColumns) + " FROM tasks WHERE roleid = ? AND taskid = ?";
    auto stmt = db_.query(sql, roleid, taskid);
    if (!stmt.step()) {
        return std::nullopt;
    }
    return taskOf(stmt);
}

void Store::setTask(RoleId roleid, const TaskRecord& t) {
    static const std::string sql = "INSERT OR REPLACE INTO tasks (roleid, " + std::string(kTaskColumns) +
                                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    db_.run(sql, roleid, t.taskid, static_cast<std::int64_t>(t.activetime),
            static_cast<std::int64_t>(t.durationtime), t.tasktype, t.collecttype, t.curschedule,
            t.totalschedule, t.activestatus, t.succstatus, t.finishstatus, t.settype, t.isawarded);
}

std::vector<RoleId> Store::friends(RoleId roleid) {
    std::vector<RoleId> out;
    auto stmt = db_.query("SELECT friendid FROM friends WHERE roleid = ? ORDER BY friendid", roleid);
    while (stmt.step()) {
        out.push_back(static_cast<RoleId>(stmt.integer(0)));
    }
    return out;
}

bool Store::areFriends(RoleId a, RoleId b) {
    return db_.scalar(0, "SELECT 1 FROM friends WHERE roleid = ? AND friendid = ?", a, b) != 0;
}

void Store::addFriendship(RoleId a, RoleId b) {
    db_.run("INSERT OR IGNORE INTO friends (roleid, friendid) VALUES (?, ?)", a, b);
    db_.run("INSERT OR IGNORE INTO friends (roleid, friendid) VALUES (?, ?)", b, a);
}

void Store::removeFriendship(RoleId a, RoleId b) {
    db_.run("DELETE FROM friends WHERE (roleid = ? AND friendid = ?) OR (roleid = ? AND friendid = ?)", a, b,
            b, a);
}

std::uint32_t Store::addMail(const MailRecord& mail) {
    db_.run(
        "INSERT INTO mails (recver, sender, sender_name, subject, text, timeout_stamp, tag, iconid) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        mail.recver, mail.sender, mail.senderName, mail.subject, mail.text, mail.timeoutStamp, mail.tag,
        mail.iconid);
    const auto id = static_cast<std::uint32_t>(db_.lastInsertRowid());
    int position = 0;
    for (const MailItem& item : mail.items) {
        db_.run("INSERT INTO mail_items (mail, position, type, key, value) VALUES (?, ?, ?, ?, ?)", id,
                position++, item.type, item.key, item.value);
    }
    return id;
}

namespace {

constexpr std::string_view kMailColumns =
    "id, recver, sender, sender_name, subject, text, timeout_stamp, tag, iconid";

MailRecord mailOf(const SqlStatement& stmt) {
    MailRecord m;
    m.id = static_cast<std::uint32_t>(stmt.integer(0));
    m.recver = static_cast<RoleId>(stmt.integer(1));
    m.sender = static_cast<RoleId>(stmt.integer(2));
    m.senderName = stmt.text(3);
    m.subject = static_cast<std::uint32_t>(stmt.integer(4));
    m.text = stmt.text(5);
    m.timeoutStamp = static_cast<std::uint32_t>(stmt.integer(6));
    m.tag = static_cast<std::uint32_t>(stmt.integer(7));
    m.iconid = static_cast<std::int32_t>(stmt.integer(8));
    return m;
}

constexpr std::uint32_t kSystemSubject = 5;

}  // namespace

std::optional<MailRecord> Store::mail(std::uint32_t id) {
    static const std::string sql = "SELECT " + std::string(kMailColumns) + " FROM mails WHERE id = ?";
    std::optional<MailRecord> found;
    {
        auto stmt = db_.query(sql, id);
        if (stmt.step()) {
            found = mailOf(stmt);
        }
    }
    if (found) {
        auto items =
            db_.query("SELECT type, key, value FROM mail_items WHERE mail = ? ORDER BY position", id);
        while (items.step()) {
            found->items.push_back({static_cast<std::uint32_t>(items.integer(0)),
                                    static_cast<std::uint32_t>(items.integer(1)),
                                    static_cast<std::uint32_t>(items.integer(2))});
        }
    }
    return found;
}

std::vector<MailRecord> Store::mails(RoleId recver, bool system) {
    static const std::string systemSql = "SELECT id FROM mails WHERE recver = ? AND subject = ? ORDER BY id";
    static const std::string otherSql = "SELECT id FROM mails WHERE recver = ? AND subject <> ? ORDER BY id";
    std::vector<std::uint32_t> ids;
    {
        auto stmt = db_.query(system ? systemSql : otherSql, recver, kSystemSubject);
        while (stmt.step()) {
            ids.push_back(static_cast<std::uint32_t>(stmt.integer(0)));
        }
    }
    std::vector<MailRecord> out;
    for (std::uint32_t id : ids) {
        if (auto m = mail(id)) {
            out.push_back(std::move(*m));
        }
    }
    return out;
}

void Store::removeMail(std::uint32_t id) {
    db_.run("DELETE FROM mail_items WHERE mail = ?", id);
    db_.run("DELETE FROM mails WHERE id = ?", id);
}

int Store::mailCount(RoleId recver, bool system) {
    return static_cast<int>(
        system ? db_.scalar(0, "SELECT COUNT(*) FROM mails WHERE recver = ? AND subject = ?", recver,
                            kSystemSubject)
               : db_.scalar(0, "SELECT COUNT(*) FROM mails WHERE recver = ? AND subject <> ?", recver,
                            kSystemSubject));
}

std::vector<RoleId> Store::helpers(RoleId roleid, HelpKind kind) {
    std::vector<RoleId> out;
    auto stmt = db_.query("SELECT helper FROM helpers WHERE roleid = ? AND kind = ? ORDER BY rowid", roleid,
                          static_cast<int>(kind));
    while (stmt.step()) {
        out.push_back(static_cast<RoleId>(stmt.integer(0)));
    }
    return out;
}

void Store::addHelper(RoleId roleid, HelpKind kind, RoleId helper) {
    db_.run("INSERT OR IGNORE INTO helpers (roleid, kind, helper) VALUES (?, ?, ?)", roleid,
            static_cast<int>(kind), helper);
}

void Store::clearHelpers(RoleId roleid, HelpKind kind) {
    db_.run("DELETE FROM helpers WHERE roleid = ? AND kind = ?", roleid, static_cast<int>(kind));
}

std::int64_t Store::dailyCount(RoleId roleid, std::int64_t day, std::string_view name) {
    return db_.scalar(0, "SELECT count FROM daily_counts WHERE roleid = ? AND day = ? AND name = ?", roleid,
                      day, name);
}

void Store::setDailyCount(RoleId roleid, std::int64_t day, std::string_view name, std::int64_t count) {
    db_.run(
        "INSERT INTO daily_counts (roleid, day, name, count) VALUES (?, ?, ?, ?) "
        "ON CONFLICT(roleid, day, name) DO UPDATE SET count = excluded.count",
        roleid, day, name, count);
}

std::map<std::uint32_t, std::uint32_t> Store::charges(RoleId roleid) {
    std::map<std::uint32_t, std::uint32_t> out;
    auto stmt = db_.query("SELECT chargeid, num FROM charges WHERE roleid = ? ORDER BY chargeid", roleid);
    while (stmt.step()) {
        out[static_cast<std::uint32_t>(stmt.integer(0))] = static_cast<std::uint32_t>(stmt.integer(1));
    }
    return out;
}

void Store::addCharge(RoleId roleid, std::uint32_t chargeid) {
    db_.run(
        "INSERT INTO charges (roleid, chargeid, num) VALUES (?, ?, 1) "
        "ON CONFLICT(roleid, chargeid) DO UPDATE SET num = num + 1",
        roleid, chargeid);
}

bool Store::creditOrder(std::string_view orderid, RoleId roleid, std::string_view product, std::int64_t now) {
    if (db_.scalar(0, "SELECT 1 FROM orders WHERE orderid = ?", orderid) != 0) {
        return false;
    }
    db_.run("INSERT INTO orders (orderid, roleid, product, credited) VALUES (?, ?, ?, ?)", orderid, roleid,
            product, now);
    return true;
}

bool Store::giftCodeUsed(RoleId roleid, std::string_view code) {
    return db_.scalar(0, "SELECT 1 FROM gift_codes_used WHERE roleid = ? AND code = ?", roleid, code) != 0;
}

void Store::markGiftCodeUsed(RoleId roleid, std::string_view code) {
    db_.run("INSERT OR IGNORE INTO gift_codes_used (roleid, code) VALUES (?, ?)", roleid, code);
}

void Store::setPosition(RoleId roleid, double latitude, double longitude) {
    db_.run("INSERT OR REPLACE INTO positions (roleid, latitude, longitude) VALUES (?, ?, ?)", roleid,
            latitude, longitude);
}

std::vector<RoleId> Store::neighbours(RoleId roleid, int limit) {
    std::vector<RoleId> out;
    auto stmt = db_.query(
        "SELECT p.roleid FROM positions p, positions me WHERE me.roleid = ? AND p.roleid <> me.roleid "
        "ORDER BY (p.latitude - me.latitude) * (p.latitude - me.latitude) + "
        "(p.longitude - me.longitude) * (p.longitude - me.longitude), p.roleid LIMIT ?",
        roleid, limit);
    while (stmt.step()) {
        out.push_back(static_cast<RoleId>(stmt.integer(0)));
    }
    return out;
}

void Store::addStageLog(RoleId roleid, std::string_view summary, std::int64_t now) {
    db_.run("INSERT INTO stage_logs (roleid, summary, received) VALUES (?, ?, ?)", roleid, summary, now);
}

int Store::stageLogCount(RoleId roleid) {
    return static_cast<int>(db_.scalar(0, "SELECT COUNT(*) FROM stage_logs WHERE roleid = ?", roleid));
}

void Store::clearProgress(RoleId roleid) {
    Transaction tx(*this);
    for (std::string_view table :
         {"DELETE FROM role_values WHERE roleid = ?", "DELETE FROM items WHERE roleid = ?",
          "DELETE FROM stage_scores WHERE roleid = ?", "DELETE FROM achievements WHERE roleid = ?",
          "DELETE FROM tasks WHERE roleid = ?", "DELETE FROM helpers WHERE roleid = ?",
          "DELETE FROM daily_counts WHERE roleid = ?", "DELETE FROM charges WHERE roleid = ?"}) {
        db_.run(table, roleid);
    }
}

}  // namespace devserver
