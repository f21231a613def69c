// The game server's player requests: logging out, pings, requests it does not serve, the GM console,
// the icon and name, energy and the daily gifts taken.
#include <algorithm>
#include <sstream>

#include "gs.pb.h"
#include "platform/base/Utf8.h"
#include "tools/devserver/GameCommands.h"
#include "tools/devserver/GameRequests.h"
#include "tools/devserver/GameService.h"

namespace devserver {

using namespace gamecmd;

namespace {

// Whole characters of a UTF-8 text, or -1 when it is not valid UTF-8 or holds a control character.
int characters(std::string_view text) {
    // Bytes go through unsigned char because char may be signed; without that, bytes of 0x80 and
    // above would be negative, fall below 0x20 and make an accented name look like control text.
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    if (control || !platform::utf8Valid(text)) {
        return -1;
    }
    return static_cast<int>(platform::utf8Length(text));
}

}  // namespace

// The answer is addressed by r.conn, so it needs neither of the entries erased before it. Once out
// of online_, the role is skipped by the broadcasts that loop over that map.
void GameService::logout(Request& r) {
    r.out.note("role " + std::to_string(r.role) + " logged out");
    online_.erase(r.role);
    sessions_.erase(r.conn);
    r.out.sendEmpty(r.conn, CMD_LOGOUT_RSP);
}

void GameService::ping(Request& r) {
    r.out.sendEmpty(r.conn, CMD_PING_RSP);
}

// Leaves a note with the command number and sends no answer to the client.
void GameService::notServed(Request& r) {
    r.out.note("request " + std::to_string(r.frame.cmd) + " is not served by the development server");
}

void GameService::gmInstruction(Request& r) {
    gsproto::GmInstruction req;
    if (!parse(r, req)) {
        return;
    }
    if (!config_.everyoneIsGm) {
        r.out.note("role " + std::to_string(r.role) + " is not a game master");
        return;
    }
    // At most 64 bytes are read. A missing or unreadable number leaves argument at 0, so "money"
    // alone sets the money to 0.
    std::istringstream in(req.cmd().substr(0, 64));
    std::string word;
    long long argument = 0;
    in >> word;
    in >> argument;
    // Numbers outside the range move to its nearest end: 5000000 becomes 1000000 and -5 becomes 0.
    argument = std::clamp<long long>(argument, 0, 1000000);
    Changes changes;
    if (word == "clear") {
        store_.clearProgress(r.role);
        changes = {true, true, true};
    } else if (word == "money") {
        store_.setValue(r.role, "money", argument);
        changes.money = true;
    } else if (word == "spirit") {
        store_.setValue(r.role, "spirit", std::min<long long>(argument, kMaxStoredSpirit));
        changes.spirit = true;
    } else if (word == "mail") {
        // Here the argument is a number of mails, capped at 20: "mail 500" adds 20 and "mail"
        // alone adds none. The counts are pushed once, after the loop.
        for (long long i = 0; i < std::min<long long>(argument, 20); ++i) {
            MailRecord mail;
            mail.recver = r.role;
            mail.senderName = "devserver";
            mail.subject = kMailSystem;
            mail.tag = kTagSystem;
            mail.items.push_back({kGoodsMoney, kMoneyItem, 10});
            store_.addMail(mail);
        }
        pushMailCounts(r.role, r.out);
    } else {
        r.out.note("unknown GM instruction " + word);
        return;
    }
    r.out.note("GM instruction " + word + " done");
    pushChanges(r.role, changes, r.out);
}

// An icon out of range is moved to the nearest end instead of being refused: 0 is stored as 1 and
// 12 as 9.
void GameService::changeIcon(Request& r) {
    gsproto::ChangeIconidReq req;
    if (!parse(r, req)) {
        return;
    }
    store_.setValue(r.role, "iconid", std::clamp<std::uint32_t>(req.iconid(), 1, 9));
    r.out.sendEmpty(r.conn, CMD_CHANGE_ICON_RSP);
}

void GameService::changeName(Request& r) {
    gsproto::ChangeNameReq req;
    if (!parse(r, req)) {
        return;
    }
    const int length = characters(req.newname());
    // An invalid text counts as -1 and an empty one as 0, so the lower test refuses both. The
    // upper limit is in characters, not bytes.
    if (length < 1 || length > static_cast<int>(kMaxNameCharacters)) {
        refuse(r, ERR_ILLEGALNAME);
        return;
    }
    store_.setRoleName(r.role, req.newname());
    r.out.sendEmpty(r.conn, CMD_CHANGE_NAME_RSP);
}

// Takes over the energy the client reports, with kMaxStoredSpirit as the ceiling, and sends no
// answer.
void GameService::commitSpirit(Request& r) {
    gsproto::NotifyClientSpirit req;
    if (!parse(r, req)) {
        return;
    }
    store_.setValue(r.role, "spirit", std::min<std::int64_t>(req.spirit(), kMaxStoredSpirit));
}

void GameService::dataDone(Request& r) {
    store_.setValue(r.role, "gift_day", day());
}

// Sets the progress of one achievement, as in "achieve 7 12 50". True comes back on errors too: it
// says that the verb was recognised, while reply tells success from failure. The other methods
// that prepareCommand hands a verb to keep the same rule.
bool GameService::achieveCommand(std::istringstream& words, std::string& reply) {
    RoleId role = 0;
    std::uint32_t id = 0;
    long long value = 0;
    std::string rest;
    // A further word makes the line invalid, so the last extraction has to fail for the command to
    // be accepted.
    const bool read = static_cast<bool>(words >> role >> id >> value) && !(words >> rest);
    if (!read || !store_.role(role) || !tables_.achievements.count(id) || value < 0 ||
        value > kMaxAchieveValue) {
        reply = "error achieve ROLE ID NUM: a known role and achievement, NUM 0 to " +
                std::to_string(kMaxAchieveValue);
        return true;
    }
    // The stored state is changed rather than replaced, so the level that achieveAward works with
    // survives the new value.
    auto states = store_.achievements(role);
    AchievementState state = states.count(id) ? states[id] : AchievementState{};
    state.value = static_cast<std::uint64_t>(value);
    store_.setAchievement(role, id, state);
    reply = "ok achieve " + std::to_string(role) + " " + std::to_string(id) + " " + std::to_string(value);
    return true;
}

// Prepares a weekly award that weekAward can pay out. Claiming sets lastweekaward to -1, so
// running this command again makes the award claimable once more.
bool GameService::weekAwardCommand(std::istringstream& words, std::string& reply) {
    RoleId role = 0;
    long long rank = 0;
    long long level = 0;
    std::string rest;
    const bool read = static_cast<bool>(words >> role >> rank >> level) && !(words >> rest);
    if (!read || !store_.role(role) || rank < 1 || rank > kMaxWeekRank || level < 1 ||
        level > kMaxWeekAwardLevel) {
        reply = "error weekaward ROLE RANK LEVEL: a known role, RANK 1 to " + std::to_string(kMaxWeekRank) +
                ", LEVEL 1 to " + std::to_string(kMaxWeekAwardLevel);
        return true;
    }
    store_.setValue(role, "lastweekrank", rank);
    store_.setValue(role, "lastweekaward", level);
    reply = "ok weekaward " + std::to_string(role) + " rank " + std::to_string(rank) + " level " +
            std::to_string(level);
    return true;
}

bool GameService::squirrelCommand(std::istringstream& words, std::string& reply) {
    RoleId role = 0;
    std::uint32_t id = 0;
    long long value = 0;
    std::string rest;
    const bool read = static_cast<bool>(words >> role >> id >> value) && !(words >> rest);
    // The lookup runs even when the line could not be read. The condition below tests goal against
    // end() before it uses the target, so the order of its parts matters.
    const auto goal = tables_.squirrelGoals.find(id);
    if (!read || !store_.role(role) || goal == tables_.squirrelGoals.end() || value < 0 ||
        value > static_cast<long long>(goal->second.target)) {
        reply = "error squirrel ROLE TASK NUM: a known role and squirrel task, NUM 0 to its target";
        return true;
    }
    // A role without the task gets a record built from the goal. Type 1 makes taskAward look in
    // the squirrel table, and the hours become seconds: 24 hours give 86400. An existing record
    // keeps its own target and duration.
    TaskRecord task = store_.task(role, id).value_or(TaskRecord{});
    if (task.taskid == 0) {
        task.taskid = id;
        task.durationtime = std::uint64_t{goal->second.hours} * 60 * 60;
        task.tasktype = 1;
        task.collecttype = goal->second.collecttype;
        task.totalschedule = goal->second.target;
    }
    task.curschedule = static_cast<std::uint32_t>(value);
    // The status follows the value in both directions: with a target of 10, setting 10 gives 1 and
    // setting 4 afterwards gives 0 again. isawarded is left alone.
    task.succstatus = task.curschedule >= task.totalschedule ? 1 : 0;
    store_.setTask(role, task);
    reply = "ok squirrel " + std::to_string(role) + " task " + std::to_string(id) + " " +
            std::to_string(value) + "/" + std::to_string(task.totalschedule);
    return true;
}

// Makes the newcomer period look as if it had begun some days earlier. The start time and the
// beginner tasks move back by the same span, which keeps them in step.
bool GameService::newcomerCommand(std::istringstream& words, std::string& reply) {
    RoleId role = 0;
    long long days = 0;
    std::string rest;
    const bool read = static_cast<bool>(words >> role >> days) && !(words >> rest);
    // A start of 0 stands for a period that has not begun, and the condition below refuses it.
    const std::int64_t start = read && store_.role(role) ? store_.value(role, "newertask_starttime", 0) : 0;
    if (!read || !store_.role(role) || days < 1 || days > 6 || start <= 0) {
        reply = "error newcomer ROLE DAYS: a known role whose newcomer task started, DAYS 1 to 6";
        return true;
    }
    const std::int64_t back = days * 24 * 60 * 60;
    // Two days move the start back by 172800 seconds. The floor of 1 keeps an early start from
    // reaching 0, which would read as not begun.
    store_.setValue(role, "newertask_starttime", std::max<std::int64_t>(start - back, 1));
    for (TaskRecord task : store_.tasks(role)) {
        // Tasks of another type, such as squirrel tasks with type 1, keep their times, and an
        // activetime of 0 is no start that could be moved.
        if (task.tasktype != 0 || task.activetime == 0) {
            continue;
        }
        task.activetime = static_cast<std::uint64_t>(
            std::max<std::int64_t>(static_cast<std::int64_t>(task.activetime) - back, 1));
        store_.setTask(role, task);
    }
    reply = "ok newcomer " + std::to_string(role) + " started " + std::to_string(days) + " day(s) earlier";
    return true;
}

bool GameService::adsCommand(std::istringstream& words, Answer& out, std::string& reply) {
    std::string state;
    std::string rest;
    if (!(words >> state) || (state != "on" && state != "off") || static_cast<bool>(words >> rest)) {
        reply = "error ads on|off";
        return true;
    }
    // The new state is not handed to pushAdFlag, so the setting is changed before the loop. Roles
    // that are offline get no push from here.
    config_.showAds = state == "on";
    for (const auto& [role, conn] : online_) {
        pushAdFlag(role, out);
    }
    reply = "ok ads " + state + " to " + std::to_string(online_.size()) + " roles";
    return true;
}

bool GameService::stateCommand(std::istringstream& words, std::string& reply) {
    RoleId role = 0;
    std::string rest;
    if (!(words >> role) || (words >> rest) || !store_.role(role)) {
        reply = "error state ROLE: a known role";
        return true;
    }
    std::ostringstream line;
    // Values that were not stored yet are printed with their starting values, so the line is
    // complete for a fresh role too.
    line << "ok state " << role << " money " << store_.value(role, "money", startMoney()) << " spirit "
         << store_.value(role, "spirit", kStartSpirit) << " tickets "
         << store_.value(role, "ticketnum", kStartTickets) << " lock "
         << store_.value(role, "lock_chapter", 1) << ":" << store_.value(role, "lock_locked", 0) << " items";
    for (const auto& [id, num] : store_.items(role)) {
        line << " " << id << "=" << num;
    }
    const auto scores = store_.stageScores(role);
    std::uint32_t stars = 0;
    std::uint32_t highest = 0;
    // Three figures sum up the scores: stages 1, 2 and 5 with 3, 2 and 1 stars print as stages 3,
    // highest 5, stars 6.
    for (const auto& [stage, score] : scores) {
        stars += score.star;
        highest = std::max<std::uint32_t>(highest, stage);
    }
    line << " stages " << scores.size() << " highest " << highest << " stars " << stars;
    reply = line.str();
    return true;
}

// Sets one balance and pushes it to the role. One number follows money, spirit or tickets, but two
// follow item, as in "set 7 money 500" and "set 7 item 145 2".
bool GameService::setCommand(std::istringstream& words, Answer& out, std::string& reply) {
    RoleId role = 0;
    std::string what;
    long long id = 0;
    long long value = 0;
    std::string rest;
    bool read = static_cast<bool>(words >> role >> what);
    if (read && what == "item") {
        read = static_cast<bool>(words >> id);
    }
    read = read && static_cast<bool>(words >> value) && !(words >> rest);
    const bool known = what == "money" || what == "spirit" || what == "tickets" || (what == "item" && id > 0);
    if (!read || !known || !store_.role(role) || value < 0 || value > 1'000'000'000) {
        reply = "error set ROLE money|spirit|tickets N or set ROLE item ID N: a known role, N 0 to 10^9";
        return true;
    }
    if (what == "money") {
        store_.setValue(role, "money", value);
        pushMoney(role, out);
    } else if (what == "spirit") {
        store_.setValue(role, "spirit", std::min<long long>(value, kMaxStoredSpirit));
        pushSpirit(role, out);
    } else if (what == "tickets") {
        store_.setValue(role, "ticketnum", value);
        pushItems(role, out);
    } else {
        store_.setItem(role, static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(value));
        pushItems(role, out);
    }
    reply = "ok set " + std::to_string(role) + " " + what + " " + std::to_string(value);
    return true;
}

// Takes the first word and passes the rest of the stream to the method for it; friend and lock are
// handled in place. False means that the verb is unknown here and reply was not touched, so the
// caller can try another handler.
bool GameService::prepareCommand(const std::string& line, Answer& out, std::string& reply) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "achieve") {
        return achieveCommand(words, reply);
    }
    if (verb == "weekaward") {
        return weekAwardCommand(words, reply);
    }
    if (verb == "squirrel") {
        return squirrelCommand(words, reply);
    }
    if (verb == "newcomer") {
        return newcomerCommand(words, reply);
    }
    if (verb == "ads") {
        return adsCommand(words, out, reply);
    }
    if (verb == "state") {
        return stateCommand(words, reply);
    }
    if (verb == "set") {
        return setCommand(words, out, reply);
    }
    if (verb != "friend" && verb != "lock") {
        return false;
    }
    RoleId role = 0;
    long long first = 0;
    long long second = 0;
    std::string rest;
    // friend takes two numbers and lock three, so second is read for lock alone: "friend 7 9" and
    // "lock 7 3 60" are both complete.
    const bool read = static_cast<bool>(words >> role >> first) &&
                      (verb == "friend" || static_cast<bool>(words >> second)) && !(words >> rest);
    if (!read || !store_.role(role)) {
        reply = "error friend A B or lock ROLE CHAPTER SECONDS: known roles and numbers";
        return true;
    }
    if (verb == "friend") {
        const RoleId other = static_cast<RoleId>(first);
        if (first <= 0 || other == role || !store_.role(other)) {
            reply = "error friend A B: two known roles";
            return true;
        }
        store_.addFriendship(role, other);
        reply = "ok friend " + std::to_string(role) + " " + std::to_string(other);
        return true;
    }
    if (first < 1 || first > static_cast<long long>(kMaxChapter) || second < 1 || second > 7 * 24 * 3600) {
        reply = "error lock ROLE CHAPTER SECONDS: a chapter 1 to 6 and 1 second to a week";
        return true;
    }
    // Helpers were gathered for one chapter. They are dropped when the lock moves to another, or
    // their help would count towards the new one.
    if (first != store_.value(role, "lock_chapter", 1)) {
        store_.clearHelpers(role, HelpKind::ChapterLock);
    }
    store_.setValue(role, "lock_chapter", first);
    store_.setValue(role, "lock_locked", 1);
    // The end is an absolute time: 60 means one minute after now_(), and the longest lock is
    // 604800 seconds.
    store_.setValue(role, "lock_end", now_() + second);
    pushLockState(role, 0, out);
    reply = "ok lock " + std::to_string(role) + " chapter " + std::to_string(first);
    return true;
}

}  // namespace devserver
