/*
 * Routes each client request to the handler of its command and carries out the login, with the run
 * of messages that brings a client up to date. A frame enters at handle, which finds the role
 * logged in on the connection, opens a store transaction and calls the handler. Two maps tie the
 * sessions together: sessions_ leads from connection to role and online_ from role to connection,
 * and login and closed must keep them in step. Replies go to the asking connection, while pushes
 * look the role up in online_ and reach nobody when it is offline. Game state stays in the store
 * under text keys, and the default passed with a read stands in for a value not stored yet, so
 * readers of one key must agree on it.
 */
#include "tools/devserver/GameService.h"

#include <algorithm>

#include "charge.pb.h"
#include "common.pb.h"
#include "gs.pb.h"
#include "gs_err.pb.h"
#include "immortaldb.pb.h"
#include "rank.pb.h"
#include "tools/devserver/GameCommands.h"

namespace devserver {

using namespace gamecmd;

GameService::GameService(Store& store, const ServerTables& tables, Config config,
                         std::function<std::int64_t()> now)
    : store_(store), tables_(tables), config_(std::move(config)), now_(std::move(now)) {
    // The friend list in sendSync advances by this many entries per turn, so a page size of 0
    // would repeat the same empty page for ever.
    config_.pageSize = std::clamp(config_.pageSize, 1, 1000);
}

// The map is built once, on the first call, and shared by all services since it holds member
// pointers and no state. A new request needs a row here, or handle only notes it and drops it.
// Several commands may name the same handler, as those of notServed do.
const std::map<std::uint32_t, GameService::Handler>& GameService::handlers() {
    static const std::map<std::uint32_t, Handler> table = {
        {CMD_LOGIN_REQ, &GameService::login},
        {CMD_LOGOUT_REQ, &GameService::logout},
        {CMD_PING_REQ, &GameService::ping},
        {CMD_SEND_MAIL_REQ, &GameService::sendMail},
        {CMD_CHECK_MAIL_REQ, &GameService::checkMail},
        {CMD_USER_INFO_REQ, &GameService::getUserInfo},
        {CMD_DELETE_FRIEND_REQ, &GameService::deleteFriend},
        {CMD_BUY_ITEM_REQ, &GameService::buyItem},
        {CMD_UPDATE_GEO_POSITION, &GameService::updateGeoPosition},
        {CMD_LBS_NEIGHBORS_REQ, &GameService::neighbours},
        {CMD_STAR_AWARD_ITEMS_REQ, &GameService::starAward},
        {CMD_BUY_CHAPTER_UNLOCK_REQ, &GameService::chapterUnlockByMoney},
        {CMD_UPDATE_CHAPTER_LOCK_STATE, &GameService::updateChapterLockState},
        {CMD_GM_INSTRUCTION, &GameService::gmInstruction},
        {CMD_CHANGE_ICON_REQ, &GameService::changeIcon},
        {CMD_LOGIN_REQ_Qv, &GameService::notServed},
        {CMD_RFRIEND_REQ, &GameService::recommendFriends},
        {CMD_ACHIEVE_AWARD_ITEMS_REQ, &GameService::achieveAward},
        {CMD_ACHIEVE_VALUE_UPDATE_REQ, &GameService::achieveValueUpdate},
        {CMD_DEL_ITEM_REQ, &GameService::deleteItem},
        {CMD_CHANGE_NAME_REQ, &GameService::changeName},
        {NTF_CLIENT_SPIRIT, &GameService::commitSpirit},
        {CMD_BINDLOGIN_REQ, &GameService::notServed},
        {CMD_GET_INVITE_INFO_REQ, &GameService::inviteInfo},
        {CMD_GET_CDKEY_AWARD_REQ, &GameService::giftCode},
        {CMD_BAT_MAIL_SEND_REQ, &GameService::batchMail},
        {NTF_DATA_DONE_GIFT_ITEM, &GameService::dataDone},
        {CMD_BUYREVIVE_REQ, &GameService::buyRevive},
        {CMD_SETEM_SCORE_REQ, &GameService::endlessScore},
        {CMD_GET_DAILYEMLAWARD_REQ, &GameService::dailyBox},
        {CMD_GET_COUNTRY_RANK_REQ, &GameService::countryRank},
        {CMD_GET_FRIEND_SCORE_RANK_REQ, &GameService::friendStageRank},
        {CMD_GET_FELM_RANK_REQ, &GameService::friendEndlessRank},
        {CMD_GET_CTYELM_RANK_REQ, &GameService::endlessRank},
        {CMD_UPDATE_ENDLESS_TICKET_REQ, &GameService::updateTicket},
        {CMD_ENDLESS_GET_WEEK_AWARD_REQ, &GameService::weekAward},
        {CMD_GET_SIGN_AWARD_REQ, &GameService::signAward},
        {NTF_STAGESCORE_REQ_EX, &GameService::stageScoreSync},
        {CMD_SET_STAGE_SCORE_REQ_EX, &GameService::setStageScore},
        {CMD_GET_FIRST_ELMAWARD_REQ, &GameService::firstAward},
        {CMD_CHARGE_NTF_REQ, &GameService::chargeNotice},
        {CMD_GETADAWARD_REQ, &GameService::adAward},
        {CMD_MAIL_LIST_REQ, &GameService::mailList},
        {CMD_SYS_MAIL_LIST_REQ, &GameService::systemMailList},
        {CMD_UPDATE_TASK_REQ, &GameService::updateTask},
        {CMD_NTF_TASKS_REQ, &GameService::syncTasks},
        {CMD_BUY_TASK_RESTART_REQ, &GameService::buyTaskRestart},
        {CMD_SET_NEWER_TASK_TIME_REQ, &GameService::newerTaskTime},
        {CMD_TASK_AWARD_REQ, &GameService::taskAward},
        {CMD_GETORDERID_REQ, &GameService::orderId},
        {CMD_STAGE_LOG_INFO, &GameService::stageLog},
    };
    return table;
}

// A connection that never logged in, or whose session a newer login has already taken away, has no
// entry here and needs no work.
void GameService::closed(ConnId conn) {
    const auto it = sessions_.find(conn);
    if (it == sessions_.end()) {
        return;
    }
    // The role counts as offline only if online_ still names this connection. Erasing without the
    // comparison could cut a role off from pushes on a newer connection. The session entry goes
    // last because its role id is read here.
    const auto online = online_.find(it->second);
    if (online != online_.end() && online->second == conn) {
        online_.erase(online);
    }
    sessions_.erase(it);
}

std::optional<RoleId> GameService::roleOf(ConnId conn) const {
    const auto it = sessions_.find(conn);
    if (it == sessions_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// The checks run from cheap to costly: an unknown command gets only a note, and a request without
// a login is refused before the store is touched. Handlers other than login and ping can therefore
// rely on r.role not being 0.
void GameService::handle(ConnId conn, const ReceivedFrame& frame, Answer& out) {
    const auto& table = handlers();
    const auto handler = table.find(frame.cmd);
    if (handler == table.end()) {
        out.note("not a game-server request: " + std::to_string(frame.cmd));
        return;
    }
    // Role id 0 stands for nobody logged in, so it can never be the id of a real role; roleIdOf
    // rejects it in text for the same reason.
    const RoleId role = roleOf(conn).value_or(0);
    Request r{conn, role, frame, out};
    const bool free = frame.cmd == CMD_LOGIN_REQ || frame.cmd == CMD_PING_REQ;
    if (role == 0 && !free) {
        out.note("no role is logged in on this connection");
        // A command without a reply of its own maps to 0, and then the note is the only trace of
        // the refusal.
        if (replyCommandOf(frame.cmd) != 0) {
            out.sendEmpty(conn, replyCommandOf(frame.cmd), ERR_NET_PLAYERNULL);
        }
        return;
    }
    // The transaction lives until handle returns, so the store calls of one request, pushes to
    // other roles included, fall inside it. A handler must not keep r or its references beyond
    // that.
    Store::Transaction transaction(store_);
    (this->*handler->second)(r);
}

// Partial parsing accepts a message whose required fields are missing, so a handler cannot take
// their presence for granted. On false nothing has been sent to the client, and the caller is
// expected to return at once.
bool GameService::parse(Request& r, google::protobuf::Message& message) {
    if (message.ParsePartialFromString(r.frame.data)) {
        return true;
    }
    r.out.note("the request does not parse as " + message.GetTypeName() + "; ignored");
    return false;
}

void GameService::reply(Request& r, std::uint32_t cmd, const google::protobuf::Message& message) {
    r.out.send(r.conn, cmd, message);
}

// Answers with an empty body and the error code, under the reply command that belongs to the
// request. The code goes into the note instead when there is no such command.
void GameService::refuse(Request& r, std::uint16_t code) {
    const std::uint32_t cmd = replyCommandOf(r.frame.cmd);
    if (cmd != 0) {
        r.out.sendEmpty(r.conn, cmd, code);
    } else {
        r.out.note("refused with " + std::to_string(code) + "; the request has no reply");
    }
}

// A push to an offline role is dropped, not queued. What it announces must therefore already be in
// the store, from where the sync of the next login can send it.
void GameService::pushTo(RoleId role, std::uint32_t cmd, const google::protobuf::Message& message,
                         Answer& out) {
    const auto it = online_.find(role);
    if (it != online_.end()) {
        out.send(it->second, cmd, message);
    }
}

// Sends the stored total and not a difference, so it must come after the write it reports. A role
// with nothing stored is told startMoney().
void GameService::pushMoney(RoleId role, Answer& out) {
    gsproto::NotifyMoney m;
    m.set_money(static_cast<std::uint32_t>(store_.value(role, "money", startMoney())));
    pushTo(role, NTF_PLAYER_MONEY, m, out);
}

// Tickets are kept as the value ticketnum and not among the stored items. The assignment adds them
// to the list and replaces an item row with the same id, so the value is what counts. A role with
// neither gets a list of one entry, the starting ticket.
std::map<std::uint32_t, std::uint32_t> GameService::listedItems(RoleId role) {
    auto items = store_.items(role);
    items[kTicketItem] = static_cast<std::uint32_t>(store_.value(role, "ticketnum", kStartTickets));
    return items;
}

// The full list goes out even when a single item changed, so the client can replace its own list
// without knowing what the change was.
void GameService::pushItems(RoleId role, Answer& out) {
    gsproto::NotifyItemList m;
    auto* list = m.mutable_itemlist();
    for (const auto& [id, num] : listedItems(role)) {
        auto* item = list->add_items();
        item->set_id(id);
        item->set_num(num);
    }
    pushTo(role, NTF_PLAYER_ITEM_LIST, m, out);
}

void GameService::pushSpirit(RoleId role, Answer& out) {
    gsproto::NotifySpirit m;
    m.set_spirit(static_cast<std::uint32_t>(store_.value(role, "spirit", kStartSpirit)));
    pushTo(role, NTF_PLAYER_SPIRIT, m, out);
}

// Called once after all grants and spends of a request. Three goods that each add items set the
// same flag and cause one item push, not three.
void GameService::pushChanges(RoleId role, const Changes& changes, Answer& out) {
    if (changes.money) {
        pushMoney(role, out);
    }
    if (changes.items) {
        pushItems(role, out);
    }
    if (changes.spirit) {
        pushSpirit(role, out);
    }
}

// The mail type is the subject of the last record the store returns, or 0 when there is no mail.
// System mail is counted apart and does not influence the type.
void GameService::pushMailCounts(RoleId role, Answer& out) {
    gsproto::MailRecverNotify m;
    m.set_roleid(std::to_string(role));
    const std::vector<MailRecord> mails = store_.mails(role, false);
    m.set_mail_count(static_cast<std::uint32_t>(mails.size()));
    m.set_mailtype(mails.empty() ? 0 : mails.back().subject);
    m.set_sysmail(static_cast<std::uint32_t>(store_.mailCount(role, true)));
    pushTo(role, CMD_RECV_MAIL_NOTIFY, m, out);
}

void GameService::pushLockState(RoleId role, std::uint32_t behavior, Answer& out) {
    rankproto::SChapterLockState m;
    m.set_roleid(std::to_string(role));
    m.set_chapter_id(static_cast<std::uint32_t>(store_.value(role, "lock_chapter", 1)));
    m.set_lock(store_.value(role, "lock_locked", 0) != 0);
    // The field is unsigned, so a negative stored end would turn into a huge time: -1 would become
    // 18446744073709551615. It is raised to 0 first.
    m.set_timestamp(static_cast<std::uint64_t>(std::max<std::int64_t>(0, store_.value(role, "lock_end", 0))));
    for (RoleId helper : store_.helpers(role, HelpKind::ChapterLock)) {
        fillFriendInfo(helper, *m.add_rolelist());
    }
    m.set_behavior(behavior);
    pushTo(role, NTF_CHAPTER_LOCK_STATE, m, out);
}

void GameService::pushAdFlag(RoleId role, Answer& out) {
    gserrproto::NotifyAdFlag ads;
    ads.set_chargeadcount(static_cast<std::uint32_t>(store_.dailyCount(role, day(), "ad501")));
    ads.set_minadcount(kAdIntervalMin);
    ads.set_maxadcount(kAdIntervalMax);
    ads.set_adisshow(config_.showAds ? 1 : 0);
    pushTo(role, NOTIFY_ADFLAG, ads, out);
}

// Only stores the goods and marks what they touched; the caller pushes afterwards. Flags are set
// and never cleared, so one Changes can collect a spend and several grants. Goods with a count of
// 0 are skipped and cause neither a write nor a push.
void GameService::grant(RoleId role, const std::vector<Goods>& goods, Changes& changes) {
    for (const Goods& g : goods) {
        if (g.count == 0) {
            continue;
        }
        if (g.item == kMoneyItem) {
            store_.setValue(role, "money", store_.value(role, "money", startMoney()) + g.count);
            changes.money = true;
        } else if (g.item == kSpiritItem) {
            // The sum is formed in 64 bits and then capped, so spirit above kMaxStoredSpirit is
            // lost. The push still follows when the cap left the figure unchanged.
            store_.setValue(role, "spirit",
                            std::min<std::int64_t>(store_.value(role, "spirit", kStartSpirit) + g.count,
                                                   kMaxStoredSpirit));
            changes.spirit = true;
        } else if (g.item == kExtraShotsItem) {
            // Extra shots of the continue offer are used by the battle at once.
        } else if (g.item == kTicketItem) {
            // This must be the same value that listedItems reads. Stored as a plain item, the
            // tickets would be hidden by it.
            store_.setValue(role, "ticketnum", store_.value(role, "ticketnum", kStartTickets) + g.count);
            changes.items = true;
        } else {
            // A stack is held at kMaxItemCount, and whatever the grant would add beyond that is
            // dropped without a note.
            store_.setItem(role, g.item,
                           std::min<std::uint32_t>(store_.item(role, g.item) + g.count, kMaxItemCount));
            changes.items = true;
        }
    }
}

// Takes the whole price or nothing. With 50 leaves a price of 50 succeeds and leaves 0, while 51
// returns false and writes nothing. Call it before grant, so that a refused purchase hands out no
// goods.
bool GameService::spend(RoleId role, std::uint32_t price, Changes& changes) {
    const std::int64_t money = store_.value(role, "money", startMoney());
    if (money < price) {
        return false;
    }
    // A free offer succeeds without a write and without the money flag, so no needless push
    // follows.
    if (price > 0) {
        store_.setValue(role, "money", money - price);
        changes.money = true;
    }
    return true;
}

// A role id without a record still gives a usable entry, with empty name and account. The level is
// the stage the role would play next and the score its sum of stars, both worked out from the
// stage scores at each call.
void GameService::fillFriendInfo(RoleId role, PbCommon::FriendCliInfo& info) {
    info.set_roleid(std::to_string(role));
    const std::optional<RoleRecord> record = store_.role(role);
    info.set_name(record ? record->name : std::string());
    info.set_level(currentStage(role));
    info.set_score(totalStars(role));
    info.set_account(record ? record->account : std::string());
    info.set_iconid(static_cast<std::uint32_t>(store_.value(role, "iconid", 1)));
}

void GameService::seedFriends(RoleId role) {
    // The mark friends_seeded makes this run once per role. It is not set while the configuration
    // asks for nothing, so a role that logged in then can still be seeded after the server is
    // started with other settings.
    if ((config_.seededFriends <= 0 && config_.reachedStage <= 1) ||
        store_.value(role, "friends_seeded", 0) != 0) {
        return;
    }
    store_.setValue(role, "friends_seeded", 1);
    // The stage reached is itself left unplayed: with reachedStage 5 the stages 1 to 4 get a
    // score. The bound kMaxStage + 1 is exclusive, so a larger setting fills the stages up to
    // kMaxStage and no further.
    for (int stage = 1; stage < std::min<int>(config_.reachedStage, kMaxStage + 1); ++stage) {
        const auto row = tables_.stages.find(static_cast<std::uint32_t>(stage));
        // The first threshold is the lowest score given here. A stage with no row, or with a
        // threshold of 0, gets 100, because currentStage ignores scores of 0 and would report the
        // role as less advanced.
        const std::uint32_t score =
            row != tables_.stages.end() && row->second.thresholds[0] > 0 ? row->second.thresholds[0] : 100;
        store_.setStageScore(role, static_cast<std::uint32_t>(stage),
                             {score, tables_.starsFor(static_cast<std::uint32_t>(stage), score)});
    }
    // The chapter of the stage reached is open.
    if (const auto reached = tables_.stages.find(static_cast<std::uint32_t>(config_.reachedStage));
        reached != tables_.stages.end()) {
        store_.setValue(role, "lock_chapter", reached->second.chapter);
        store_.setValue(role, "lock_locked", 0);
    }
    const std::optional<RoleRecord> record = store_.role(role);
    for (int i = 1; i <= config_.seededFriends; ++i) {
        const std::string name = "Friend " + std::to_string(i);
        // The account is built from the owner's id and the friend's number, so the third friend of
        // role 12 is seeded-12-3 and two owners never share one. Without a record of the owner,
        // aid and sid fall back to 1.
        const RoleRecord bot =
            store_.createRole("seeded-" + std::to_string(role) + "-" + std::to_string(i),
                              record ? record->aid : 1, record ? record->sid : 1, name, now_());
        // The bots are marked seeded too, so their own logins (none is expected) make no more.
        store_.setValue(bot.roleid, "friends_seeded", 1);
        // Icons run from 1 to 9 and start over, so friend 10 has icon 1 again.
        store_.setValue(bot.roleid, "iconid", 1 + (i - 1) % 9);
        store_.addFriendship(role, bot.roleid);
        // Scores spread out from the top: friend 1 best, each next one lower.
        for (std::uint32_t stage = 1; stage <= kMaxStage; ++stage) {
            // With three seeded friends, stage 10 gives friend 1 a score of 1000 + 800 + 100 =
            // 1900, friend 2 1500 and friend 3 1100.
            const auto score =
                static_cast<std::uint32_t>(1000 + 400 * (config_.seededFriends - i) + 10 * stage);
            store_.setStageScore(bot.roleid, stage, {score, tables_.starsFor(stage, score)});
        }
        // And an endless best of this week, spread the same way: friend 1 best.
        store_.setValue(bot.roleid, "week_id", week());
        // Three seeded friends get 4000, 3000 and 2000. The score goes with the week number stored
        // just before it.
        store_.setValue(bot.roleid, "week_max_score", 2000 + 1000 * (config_.seededFriends - i));
    }
}

// Takes the highest stage with a score above 0 and adds one, without asking for the stages
// between: scores on 1, 2 and 5 give 6. No scores give 1, and a finished last stage stays at
// kMaxStage.
std::uint32_t GameService::currentStage(RoleId role) {
    std::uint32_t highest = 0;
    for (const auto& [stage, score] : store_.stageScores(role)) {
        if (score.score > 0) {
            highest = std::max(highest, stage);
        }
    }
    return std::clamp<std::uint32_t>(highest + 1, 1, kMaxStage);
}

std::uint32_t GameService::totalStars(RoleId role) {
    std::uint32_t stars = 0;
    for (const auto& [stage, score] : store_.stageScores(role)) {
        stars += score.star;
    }
    return stars;
}

// Nothing resets these values on a timer; they are cleared when the role is next looked at after
// the day or week has changed. The default of -1 matches no real day, so a new role is set up by
// the same path. Code that reads the daily stage or weekly score needs this call first.
void GameService::rollDailyState(RoleId role) {
    if (store_.value(role, "daily_day", -1) != day()) {
        store_.setValue(role, "daily_day", day());
        store_.setValue(role, "daily_max_stage", 0);
    }
    // With now_ in Unix seconds, weeks turn on Monday at 00:00 UTC: day 3, a Sunday, gives (3 + 3)
    // / 7 = 0 and day 4 gives 1.
    if (store_.value(role, "week_id", -1) != week()) {
        store_.setValue(role, "week_id", week());
        store_.setValue(role, "week_max_score", 0);
    }
}

void GameService::login(Request& r) {
    gsproto::LoginReq req;
    if (!parse(r, req)) {
        return;
    }
    const std::optional<RoleId> tokenRole = store_.roleOfToken(req.token());
    // The token decides who logs in, and the role id in the request must agree with it. Both
    // failures send the client the same code; only the note tells them apart.
    if (!tokenRole || *tokenRole != req.roleid()) {
        r.out.note(tokenRole ? "the token belongs to another role"
                             : "the token is not one the log-on issued");
        r.out.sendEmpty(r.conn, CMD_LOGIN_RSP, ERR_NET_TOKEN);
        return;
    }
    const RoleId role = *tokenRole;
    const std::optional<RoleRecord> record = store_.role(role);
    if (!record) {
        r.out.sendEmpty(r.conn, CMD_LOGIN_RSP, ERR_NET_PLAYERNULL);
        return;
    }
    // A different account name is noted but does not stop the login, since the token has already
    // settled the role.
    if (req.account() != record->account) {
        r.out.note("the login names account " + req.account() + "; the role's account is " + record->account);
    }
    // One session per role: a newer login ends the older connection.
    if (const auto old = online_.find(role); old != online_.end() && old->second != r.conn) {
        r.out.note("role " + std::to_string(role) + " was logged in on connection " +
                   std::to_string(old->second) + "; that one is ended");
        r.out.close.push_back(old->second);
        // The old session is removed now and not when the connection closes. Requests still
        // arriving on it are then refused, and the later call of closed finds nothing and leaves
        // the new online_ entry alone.
        sessions_.erase(old->second);
    }
    // The same connection may log in again as another role. The earlier role must leave online_
    // before its session is overwritten, or pushes meant for it would reach this client.
    if (const auto previous = sessions_.find(r.conn);
        previous != sessions_.end() && previous->second != role) {
        online_.erase(previous->second);
    }
    sessions_[r.conn] = role;
    online_[role] = r.conn;
    // The request was built before the login, when the role was still 0, and sendSync reads it
    // from here.
    r.role = role;

    const std::int64_t today = day();
    // Must be read before the next line stores today, or no login would ever count as the first of
    // its day.
    const bool firstLoginOfDay = store_.value(role, "last_login_day", -1) != today;
    store_.setValue(role, "last_login_day", today);
    store_.setValue(role, "last_login_time", now_());
    // The client's icon is taken only while none is stored, so a later login cannot undo a change
    // made on the server. Values outside 1 to 9 are ignored.
    if (req.iconid() >= 1 && req.iconid() <= 9 && store_.value(role, "iconid", 0) == 0) {
        store_.setValue(role, "iconid", req.iconid());
    }
    // Both calls come before the reply is filled: the sync reads the daily stage that this one may
    // reset, and the friends, scores and chapter that seeding may create.
    rollDailyState(role);
    seedFriends(role);

    gsproto::LoginRsp rsp;
    immortaldb::Player* player = rsp.mutable_info();
    // The account is echoed as the client sent it, so that the client keeps its save.
    player->set_account(req.account());
    player->set_name(record->name);
    player->set_level(static_cast<std::uint32_t>(store_.value(role, "level", 1)));
    player->set_exp(static_cast<std::uint32_t>(store_.value(role, "exp", 0)));
    for (const auto& [id, num] : listedItems(role)) {
        auto* item = player->mutable_itemlist()->add_items();
        item->set_id(id);
        item->set_num(num);
    }
    player->set_roleid(role);
    player->set_spirit(static_cast<std::uint32_t>(store_.value(role, "spirit", kStartSpirit)));
    player->set_money(static_cast<std::uint32_t>(store_.value(role, "money", startMoney())));
    player->set_starawardlevel(static_cast<std::uint32_t>(store_.value(role, "starawardlevel", 1)));
    player->set_sign_num(static_cast<std::uint32_t>(store_.value(role, "sign_total", 0)));
    player->set_last_login_time(static_cast<std::uint64_t>(now_()));
    player->set_is_gm(config_.everyoneIsGm ? 1 : 0);
    player->set_is_ensure_inviter(0);
    for (const auto& [id, num] : store_.charges(role)) {
        auto* charge = player->mutable_chargelist()->add_chargeitems();
        charge->set_id(id);
        charge->set_num(num);
    }
    player->set_create_time(static_cast<std::uint32_t>(record->created));
    // The day's gift boxes and free items, until the client says it took them.
    if (store_.value(role, "gift_day", -1) != today) {
        auto* gifts = player->mutable_extattri()->mutable_itemlist_gift();
        for (std::uint32_t box : kDailyGiftBoxes) {
            auto* item = gifts->mutable_itemlist()->add_items();
            item->set_id(box);
            item->set_num(1);
        }
        // The stamp is the start of the current day, so repeated logins on one day carry the same
        // value.
        gifts->set_timestamp(static_cast<std::uint32_t>(today * 86400));
        auto* free = player->mutable_extattri()->mutable_itemlist_dayfree()->mutable_itemlist()->add_items();
        free->set_id(kTicketItem);
        free->set_num(1);
    }
    rsp.set_first_login(firstLoginOfDay);
    rsp.set_server_time(static_cast<std::uint64_t>(now_()));
    rsp.set_bdormg(0);
    rsp.set_server_name("devserver");
    r.out.note("role " + std::to_string(role) + " logged in");
    reply(r, CMD_LOGIN_RSP, rsp);
    // The sync follows the login reply and needs the session maps filled above, because some of
    // its messages go through pushTo.
    sendSync(r, firstLoginOfDay);
}

// Sends the rest of the role's state in a fixed order, reading it from the store as it goes. Most
// parts are sent even when they hold nothing, so that the client gets a definite value; the
// unlimited-spirit time, the notice and the strangers are left out when there is nothing to tell.
void GameService::sendSync(Request& r, bool firstLoginOfDay) {
    const RoleId role = r.role;
    const std::vector<RoleId> friends = store_.friends(role);

    rankproto::PlayerOtherInfoRsp other;
    other.set_roleid(std::to_string(role));
    for (RoleId f : friends) {
        fillFriendInfo(f, *other.add_friendlist());
    }
    other.set_iconid(static_cast<std::uint32_t>(std::max<std::int64_t>(1, store_.value(role, "iconid", 1))));
    other.set_mail_count(static_cast<std::uint32_t>(store_.mailCount(role, false)));
    other.set_sysmail_count(static_cast<std::uint32_t>(store_.mailCount(role, true)));
    auto* lock = other.mutable_lock_state();
    lock->set_roleid(std::to_string(role));
    lock->set_chapter_id(static_cast<std::uint32_t>(store_.value(role, "lock_chapter", 1)));
    lock->set_lock(store_.value(role, "lock_locked", 0) != 0);
    lock->set_timestamp(
        static_cast<std::uint64_t>(std::max<std::int64_t>(0, store_.value(role, "lock_end", 0))));
    reply(r, CMD_PLAYER_OTHER_INFO_RSP, other);

    // The friend list in pages, after the player-data push that resets the client's list.
    const std::size_t page = static_cast<std::size_t>(config_.pageSize);
    std::size_t at = 0;
    // The body runs at least once, so a role without friends still gets one empty page marked as
    // finished. With pages of 20, 45 friends go out as 20, 20 and 5, and 40 friends as two pages
    // with the second marked last.
    do {
        gserrproto::FriendList list;
        for (std::size_t i = at; i < friends.size() && i < at + page; ++i) {
            fillFriendInfo(friends[i], *list.add_friendlist());
        }
        at += page;
        list.set_finish(at >= friends.size() ? 1 : 0);
        reply(r, CMD_FRIEND_LIST, list);
    } while (at < friends.size());

    // Sign-in: the cycle's awards, today's place in it and whether it can still be claimed.
    const std::int64_t signTotal = store_.value(role, "sign_total", 0);
    const bool claimable = store_.value(role, "sign_day", -1) != day();
    gsproto::SignInRsp sign;
    for (const Goods& award : kSignInCycle) {
        auto* item = sign.add_items();
        item->set_id(award.item);
        item->set_num(award.count);
    }
    // Places count from 1. Before today's claim the place is the one to be claimed, so a total of
    // 0 gives 1; after it, the place just claimed, so a total of 1 gives 1 as well. At a total of
    // kSignInDays a claimed day shows the last place and an unclaimed one starts the cycle again
    // at 1.
    const std::int64_t place =
        claimable ? signTotal % kSignInDays + 1 : (signTotal + kSignInDays - 1) % kSignInDays + 1;
    sign.set_signin_num(static_cast<std::uint32_t>(place));
    sign.set_day(static_cast<std::uint32_t>(signTotal));
    sign.set_is_sign_in(claimable ? 1 : 0);
    reply(r, CMD_SIGN_IN_RSP, sign);

    gsproto::AchieveSynRsp achieve;
    achieve.mutable_achieves()->set_roleid(std::to_string(role));
    auto* list = achieve.mutable_achieves()->mutable_achievementlist();
    const auto stored = store_.achievements(role);
    // The highest id in the table, not its size, sets the length. The list has one entry for each
    // id from 1 up to it, gaps included, and those without stored progress go out at level 1 with
    // value 0.
    const std::uint32_t rows = tables_.achievements.empty() ? 0 : tables_.achievements.rbegin()->first;
    for (std::uint32_t id = 1; id <= rows; ++id) {
        const auto it = stored.find(id);
        auto* a = list->add_achievements();
        a->set_id(id);
        a->set_level(it != stored.end() ? it->second.level : 1);
        a->set_value(it != stored.end() ? it->second.value : 0);
    }
    reply(r, CMD_ACHIEVE_SYN_RSP, achieve);

    gsproto::NotifySpirit spirit;
    spirit.set_spirit(static_cast<std::uint32_t>(store_.value(role, "spirit", kStartSpirit)));
    reply(r, NTF_PLAYER_SPIRIT, spirit);

    pushLockState(role, 0, r.out);

    gserrproto::DailyAwardStatus boxes;
    for (const auto& [level, box] : tables_.dailyBoxes) {
        auto* entry = boxes.add_dailyelmaward();
        entry->set_level(level);
        entry->set_status(0);
        // Claims are counted per day under a key made from the level, such as box3, so a new day
        // starts again from 0 without a reset.
        entry->set_count(
            static_cast<std::uint32_t>(store_.dailyCount(role, day(), "box" + std::to_string(level))));
    }
    reply(r, NOTIFY_DAILY_AWARD_STATUS, boxes);

    gserrproto::NotifyDailyMaxStageid daily;
    daily.set_dailymaxstageid(static_cast<std::uint32_t>(store_.value(role, "daily_max_stage", 0)));
    // This is the start of the next day, the moment from which rollDailyState will clear the daily
    // stage.
    daily.set_timestamp(static_cast<std::uint32_t>((day() + 1) * 86400));
    reply(r, NOTIFY_DAILY_MAX_STAGEID, daily);

    pushMailCounts(role, r.out);

    pushAdFlag(role, r.out);

    gserrproto::EndlessLwAwardTagNotify lastWeek;
    lastWeek.set_lastweekrank(static_cast<std::uint32_t>(store_.value(role, "lastweekrank", 0)));
    lastWeek.set_lastweekaward(static_cast<std::int32_t>(store_.value(role, "lastweekaward", 0)));
    reply(r, CMD_ENDLESS_LW_AWARD_TAG_NOTIFY, lastWeek);

    const std::int64_t unlimitedEnd = store_.value(role, "el_spirit_end", 0);
    // An end that has passed, or the default of 0, sends nothing.
    if (unlimitedEnd > now_()) {
        gserrproto::NotifyElSpiritTime unlimited;
        unlimited.set_elspiritstamp(static_cast<std::uint32_t>(unlimitedEnd));
        unlimited.set_flag(0);
        reply(r, NOTIFY_ELSPIRIT_TIME, unlimited);
    }

    if (!config_.notice.empty()) {
        gserrproto::NoticeBoardMsg notice;
        notice.set_msg(config_.notice);
        notice.set_id(noticeId(config_.notice));
        reply(r, CMD_NOTICE_BOARD_MSG, notice);
    }

    // Recommended strangers on the day's first login, when there are any.
    if (firstLoginOfDay) {
        gsproto::RfriendRsp strangers;
        // At most kStrangerScan roles are looked at, which bounds the work of a login. If many of
        // them are already friends, fewer than kRecommendCount are found and the shorter list is
        // sent.
        for (RoleId other_role : store_.roles(kStrangerScan)) {
            if (other_role == role || store_.areFriends(role, other_role)) {
                continue;
            }
            fillFriendInfo(other_role, *strangers.add_rfriends());
            if (strangers.rfriends_size() >= kRecommendCount) {
                break;
            }
        }
        strangers.set_roleid(std::to_string(role));
        if (strangers.rfriends_size() > 0) {
            reply(r, CMD_GET_STRANGER_RSP, strangers);
        }
    }
}

}  // namespace devserver
