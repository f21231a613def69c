#pragma once
// The development server's whole state in one SQLite database: accounts and their roles, the login
// tokens the log-on issued, each role's values, items, stage scores, achievements, tasks, friends and
// mail, and the records of purchases and stage logs. Every statement binds its values.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/devserver/Sql.h"

namespace devserver {

using RoleId = std::uint64_t;

// One role of an account as the login server lists it.
struct RoleRecord {
    RoleId roleid = 0;
    std::string account;
    int aid = 1;
    int sid = 1;
    std::string name;
    std::int64_t created = 0;
};

struct StageScore {
    std::uint32_t score = 0;
    std::uint32_t star = 0;
};

// One achievement as the server keeps it: the next star to claim (1 to 4) and the value reached.
struct AchievementState {
    std::uint32_t level = 1;
    std::uint64_t value = 0;
};

// One task in the twelve fields of its record.
struct TaskRecord {
    std::uint32_t taskid = 0;
    std::uint64_t activetime = 0;
    std::uint64_t durationtime = 0;
    std::uint32_t tasktype = 0;
    std::uint32_t collecttype = 0;
    std::uint32_t curschedule = 0;
    std::uint32_t totalschedule = 0;
    std::uint32_t activestatus = 0;
    std::uint32_t succstatus = 0;
    std::uint32_t finishstatus = 0;
    std::uint32_t settype = 0;
    std::uint32_t isawarded = 0;
};

// One element of a mail's item list: what kind of good, which one, how many.
struct MailItem {
    std::uint32_t type = 0;
    std::uint32_t key = 0;
    std::uint32_t value = 0;
};

// One mail waiting for its recipient.
struct MailRecord {
    std::uint32_t id = 0;
    RoleId recver = 0;
    RoleId sender = 0;
    std::string senderName;
    std::uint32_t subject = 0;
    std::string text;
    std::vector<MailItem> items;
    std::uint32_t timeoutStamp = 0;
    std::uint32_t tag = 0;
    std::int32_t iconid = 1;
};

// Who helped with a chapter unlock or an endless ticket.
enum class HelpKind { ChapterLock = 1, Ticket = 2 };

class Store {
  public:
    // Opens the database at `path` (":memory:" for none) and creates what is missing.
    explicit Store(const std::string& path);

    // Groups statements into one transaction; the destructor commits, or rolls back when an exception
    // leaves the scope. Nested ones join the outer one.
    class Transaction {
      public:
        explicit Transaction(Store& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        Store& store_;
        int uncaught_;
    };

    // Accounts and roles. Role ids count from 10001.
    std::vector<RoleRecord> rolesOf(std::string_view account);
    std::optional<RoleRecord> role(RoleId roleid);
    RoleRecord createRole(std::string_view account, int aid, int sid, std::string_view name,
                          std::int64_t now);
    void setRoleName(RoleId roleid, std::string_view name);
    // Every role, newest first, at most `limit`.
    std::vector<RoleId> roles(int limit);

    // The token of a role's last log-on replaces its earlier one; a token names one role and account.
    void setToken(RoleId roleid, std::string_view token, std::int64_t now);
    std::optional<RoleId> roleOfToken(std::string_view token);

    // A role's named whole-number values; a value never set reads as `fallback`.
    std::int64_t value(RoleId roleid, std::string_view name, std::int64_t fallback = 0);
    void setValue(RoleId roleid, std::string_view name, std::int64_t value);

    // Items held: id to count; a count of 0 is not kept.
    std::map<std::uint32_t, std::uint32_t> items(RoleId roleid);
    std::uint32_t item(RoleId roleid, std::uint32_t id);
    void setItem(RoleId roleid, std::uint32_t id, std::uint32_t num);

    std::map<std::uint32_t, StageScore> stageScores(RoleId roleid);
    void setStageScore(RoleId roleid, std::uint32_t stageid, StageScore score);
    // Every role's score on one stage, best first, at most `limit`.
    std::vector<std::pair<RoleId, std::uint32_t>> bestScores(std::uint32_t stageid, int limit);

    std::map<std::uint32_t, AchievementState> achievements(RoleId roleid);
    void setAchievement(RoleId roleid, std::uint32_t id, AchievementState state);

    std::vector<TaskRecord> tasks(RoleId roleid);
    std::optional<TaskRecord> task(RoleId roleid, std::uint32_t taskid);
    void setTask(RoleId roleid, const TaskRecord& task);

    std::vector<RoleId> friends(RoleId roleid);
    bool areFriends(RoleId a, RoleId b);
    void addFriendship(RoleId a, RoleId b);
    void removeFriendship(RoleId a, RoleId b);

    // Mail: system mail (subject 5) and the rest are listed apart.
    std::uint32_t addMail(const MailRecord& mail);
    std::optional<MailRecord> mail(std::uint32_t id);
    std::vector<MailRecord> mails(RoleId recver, bool system);
    void removeMail(std::uint32_t id);
    int mailCount(RoleId recver, bool system);

    std::vector<RoleId> helpers(RoleId roleid, HelpKind kind);
    void addHelper(RoleId roleid, HelpKind kind, RoleId helper);
    void clearHelpers(RoleId roleid, HelpKind kind);

    // Counters kept per role and day (endless daily boxes, advert plays), keyed by a name.
    std::int64_t dailyCount(RoleId roleid, std::int64_t day, std::string_view name);
    void setDailyCount(RoleId roleid, std::int64_t day, std::string_view name, std::int64_t count);

    // Limited purchases: recharge id to how often it was bought.
    std::map<std::uint32_t, std::uint32_t> charges(RoleId roleid);
    void addCharge(RoleId roleid, std::uint32_t chargeid);

    // An order id is credited once; false when it already was.
    bool creditOrder(std::string_view orderid, RoleId roleid, std::string_view product, std::int64_t now);

    bool giftCodeUsed(RoleId roleid, std::string_view code);
    void markGiftCodeUsed(RoleId roleid, std::string_view code);

    void setPosition(RoleId roleid, double latitude, double longitude);
    // Roles with a known position, nearest to `roleid`'s first (none when it has none), at most `limit`.
    std::vector<RoleId> neighbours(RoleId roleid, int limit);

    // A stage log as it came, kept for inspection.
    void addStageLog(RoleId roleid, std::string_view summary, std::int64_t now);
    int stageLogCount(RoleId roleid);

    // Clears a role's progress (the GM "clear").
    void clearProgress(RoleId roleid);

  private:
    Database db_;
    int transactionDepth_ = 0;
};

}  // namespace devserver
