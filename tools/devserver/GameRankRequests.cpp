// The game server's endless mode and rankings: endless scores, daily boxes, tickets, the weekly and first
// awards, and the country and friend rankings.
#include <algorithm>
#include <functional>
#include <string>

#include "gs_err.pb.h"
#include "tools/devserver/GameCommands.h"
#include "tools/devserver/GameRequests.h"
#include "tools/devserver/GameService.h"

namespace devserver {

using namespace gamecmd;

// Raises the lifetime, weekly and daily bests from one result; a lower result leaves them as they
// are. The answer carries the lifetime bests, and a second message follows when the best stage of
// the day rises.
void GameService::endlessScore(Request& r) {
    gserrproto::SetElmScoreReq req;
    if (!parse(r, req)) {
        return;
    }
    // The daily state is rolled over before the week and day values are read, so the result is
    // compared with those of the current period.
    rollDailyState(r.role);
    const std::int64_t maxScore =
        std::max<std::int64_t>(store_.value(r.role, "endless_max_score", 0), req.score());
    const std::int64_t maxStage =
        std::max<std::int64_t>(store_.value(r.role, "endless_max_stage", 0), req.stageid());
    store_.setValue(r.role, "endless_max_score", maxScore);
    store_.setValue(r.role, "endless_max_stage", maxStage);
    store_.setValue(r.role, "week_max_score",
                    std::max<std::int64_t>(store_.value(r.role, "week_max_score", 0), req.score()));
    const std::int64_t daily = store_.value(r.role, "daily_max_stage", 0);
    gserrproto::SetElmScoreRsp rsp;
    rsp.set_maxelmscore(static_cast<std::uint32_t>(maxScore));
    rsp.set_maxstageid(static_cast<std::uint32_t>(maxStage));
    // These are the two conditions that firstAward tests, so the flag is set when a claim would
    // pay.
    rsp.set_firstawardflag(maxScore > 0 && store_.value(r.role, "first_award_given", 0) == 0);
    reply(r, CMD_SETEM_SCORE_RSP, rsp);
    if (req.stageid() > daily) {
        store_.setValue(r.role, "daily_max_stage", req.stageid());
        gserrproto::NotifyDailyMaxStageid push;
        push.set_dailymaxstageid(req.stageid());
        // The time is the end of the current day in seconds: day 100 gives 101 * 86400 = 8726400.
        push.set_timestamp(static_cast<std::uint32_t>((day() + 1) * 86400));
        reply(r, NOTIFY_DAILY_MAX_STAGEID, push);
    }
}

// Gives the box of one level once a day, if the best stage of the day has reached the stage of the
// box. An unknown level, too low a stage and a second claim share one error.
void GameService::dailyBox(Request& r) {
    gserrproto::GetDailyElmAwardsReq req;
    if (!parse(r, req)) {
        return;
    }
    rollDailyState(r.role);
    const auto box = tables_.dailyBoxes.find(req.level());
    const std::string name = "box" + std::to_string(req.level());
    // The test against end() has to come first, because the stage test uses the row.
    if (box == tables_.dailyBoxes.end() || store_.value(r.role, "daily_max_stage", 0) < box->second.stage ||
        store_.dailyCount(r.role, day(), name) > 0) {
        refuse(r, ERR_DAILYAWARDS_CANTNOT_GET);
        return;
    }
    // The claim is recorded before the goods are granted. The name holds the level, as in box2, so
    // boxes of different levels do not block each other.
    store_.setDailyCount(r.role, day(), name, 1);
    Changes changes;
    grant(r.role, box->second.goods, changes);
    gserrproto::GetDailyElmAwardsRsp rsp;
    fillItems(box->second.goods, *rsp.mutable_award());
    rsp.set_level(req.level());
    reply(r, CMD_GET_DAILYEMLAWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

// The id comes from the text, so the same text keeps its id while the server runs; std::hash
// promises no equal values between two runs. The mask keeps 31 bits, so the id is not negative
// even when read as a signed 32-bit number.
std::uint32_t GameService::noticeId(const std::string& text) {
    return static_cast<std::uint32_t>(std::hash<std::string>{}(text)&0x7FFFFFFF);
}

bool GameService::noticeCommand(const std::string& line, Answer& out, std::string& reply) {
    constexpr std::string_view kNotice = "notice ";
    // Searching backwards from position 0 tests the start of the line alone. Without the prefix
    // the line is left to other handlers and reply stays untouched.
    if (line.rfind(kNotice, 0) != 0) {
        return false;
    }
    std::string text;
    for (std::size_t i = kNotice.size(); i < line.size(); ++i) {
        // A typed backslash and n become one newline, and the extra step skips the n. Another
        // backslash, or one at the end of the line, is kept as it is.
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += line[i];
        }
    }
    if (text.empty()) {
        reply = "error notice needs a text";
        return true;
    }
    gserrproto::NoticeBoardMsg notice;
    notice.set_msg(text);
    notice.set_id(noticeId(text));
    // The notice goes to the roles online now and is not stored here, so a role that connects
    // later does not get it from this call.
    for (const auto& [role, conn] : online_) {
        out.send(conn, CMD_NOTICE_BOARD_MSG, notice);
    }
    reply = "ok notice to " + std::to_string(online_.size()) + " roles";
    return true;
}

void GameService::countryRank(Request& r) {
    gserrproto::GetCountryRankReq req;
    if (!parse(r, req)) {
        return;
    }
    gserrproto::GetCountryRankRsp rsp;
    std::uint32_t rank = 0;
    // The store limits the rows to kRankRows, and the ranks count from 1 in the order in which it
    // returns them.
    for (const auto& [role, score] : store_.bestScores(req.stageid(), kRankRows)) {
        auto* row = rsp.add_countryranks();
        fillFriendInfo(role, *row->mutable_friendcli());
        row->mutable_friendcli()->set_score(score);
        row->set_rank(++rank);
    }
    reply(r, CMD_GET_COUNTRY_RANK_RSP, rsp);
}

void GameService::friendStageRank(Request& r) {
    gserrproto::GetFriendScoreRankReq req;
    if (!parse(r, req)) {
        return;
    }
    std::vector<std::pair<std::uint32_t, RoleId>> rows;
    std::vector<RoleId> members = store_.friends(r.role);
    // The role is added to its own friends so that it appears in the ranking too. Members without
    // a score on the stage are left out below, so the answer can be empty.
    members.push_back(r.role);
    for (RoleId member : members) {
        const auto scores = store_.stageScores(member);
        const auto it = scores.find(req.stageid());
        if (it != scores.end() && it->second.score > 0) {
            rows.emplace_back(it->second.score, member);
        }
    }
    // Highest score first. Equal scores still get different ranks, and std::sort leaves the order
    // between them open.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    gserrproto::GetFriendScoreRankRsp rsp;
    std::uint32_t rank = 0;
    for (const auto& [score, member] : rows) {
        auto* row = rsp.add_scoreranks();
        row->set_roleid(std::to_string(member));
        row->set_score(score);
        row->set_rank(++rank);
    }
    reply(r, CMD_GET_FRIEND_SCORE_RANK_RSP, rsp);
}

void GameService::friendEndlessRank(Request& r) {
    rollDailyState(r.role);
    std::vector<std::pair<std::int64_t, RoleId>> rows;
    for (RoleId f : store_.friends(r.role)) {
        // The roll-over above was for the asking role alone, so a friend may still hold the score
        // of an earlier week; comparing week_id leaves that friend out. A friend with score 0 in
        // this week stays in.
        if (store_.value(f, "week_id", -1) == week()) {
            rows.emplace_back(store_.value(f, "week_max_score", 0), f);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    gserrproto::GetFriendElmRankRsp rsp;
    std::uint32_t rank = 0;
    for (const auto& [score, f] : rows) {
        auto* row = rsp.add_scoreranks();
        row->set_roleid(std::to_string(f));
        row->set_score(static_cast<std::uint32_t>(score));
        row->set_rank(++rank);
    }
    // The asking role is not among the rows; its own weekly best travels in this field.
    rsp.set_weekmaxelmscore(static_cast<std::uint32_t>(store_.value(r.role, "week_max_score", 0)));
    reply(r, CMD_GET_FELM_RANK_RSP, rsp);
}

void GameService::endlessRank(Request& r) {
    rollDailyState(r.role);
    std::vector<std::pair<std::int64_t, RoleId>> rows;
    // At most 1000 roles are looked at. A score from another week counts as 0, so old and empty
    // scores drop out by the same test.
    for (RoleId role : store_.roles(1000)) {
        const std::int64_t score =
            store_.value(role, "week_id", -1) == week() ? store_.value(role, "week_max_score", 0) : 0;
        if (score > 0) {
            rows.emplace_back(score, role);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    gserrproto::GetElmRankRsp rsp;
    std::uint32_t rank = 0;
    for (const auto& [score, role] : rows) {
        // The cut comes after the sorting, so the rows that remain are the highest.
        if (rank >= static_cast<std::uint32_t>(kRankRows)) {
            break;
        }
        auto* row = rsp.add_countryranks();
        fillFriendInfo(role, *row->mutable_friendcli());
        row->mutable_friendcli()->set_score(static_cast<std::uint32_t>(score));
        row->set_rank(++rank);
    }
    reply(r, CMD_GET_CTYELM_RANK_RSP, rsp);
}

// Stores the ticket count that the client reports, up to kMaxItemCount, and answers with the
// resulting state. Enough helpers guarantee one ticket and are used up by it.
void GameService::updateTicket(Request& r) {
    gserrproto::UpdateEndlessTicketReq req;
    if (!parse(r, req)) {
        return;
    }
    std::int64_t tickets = std::min<std::uint32_t>(req.curticketnum(), kMaxItemCount);
    std::vector<RoleId> helpers = store_.helpers(r.role, HelpKind::Ticket);
    if (static_cast<int>(helpers.size()) >= kHelpersToUnlock) {
        tickets = std::max<std::int64_t>(tickets, 1);
        store_.clearHelpers(r.role, HelpKind::Ticket);
        // The local list is emptied along with the stored one; otherwise the answer would name
        // friends whose help was just spent.
        helpers.clear();
    }
    store_.setValue(r.role, "ticketnum", tickets);
    store_.setValue(r.role, "ticket_timestamp", static_cast<std::int64_t>(req.timestamp()));
    gserrproto::SEndlessTicketState rsp;
    rsp.set_roleid(std::to_string(r.role));
    rsp.set_ticketnum(static_cast<std::uint32_t>(tickets));
    rsp.set_timestamp(req.timestamp());
    for (RoleId helper : helpers) {
        fillFriendInfo(helper, *rsp.add_rolelist());
    }
    rsp.set_is_friend_unlocked(false);
    reply(r, CMD_ENDLESS_TICKET_NOTIFY, rsp);
}

void GameService::weekAward(Request& r) {
    gserrproto::GetEndlessWeekAwardReq req;
    if (!parse(r, req)) {
        return;
    }
    const std::int64_t award = store_.value(r.role, "lastweekaward", 0);
    // The value has three states: 0 for no award, a positive level that can be claimed, and -1
    // once it was claimed. The level in the request must equal the stored one.
    if (award < 0) {
        refuse(r, ERR_ENDLESS_WEEK_AWARD_ALREADY);
    } else if (award == 0) {
        refuse(r, ERR_ENDLESS_WEEK_NO_AWARDLEVEL);
    } else if (award != req.level()) {
        refuse(r, ERR_ENDLESS_WEEK_DIFF_AWARDLEVEL);
    } else {
        // Claimed is written before the grant, so a repeated request is refused. Level 3 pays 3 *
        // 20 = 60.
        store_.setValue(r.role, "lastweekaward", -1);
        const std::vector<Goods> goods = {{kMoneyItem, static_cast<std::uint32_t>(20 * award)}};
        Changes changes;
        grant(r.role, goods, changes);
        gserrproto::GetEndlessWeekAwardRsp rsp;
        fillItems(goods, *rsp.mutable_awards());
        reply(r, CMD_ENDLESS_GET_WEEK_AWARD_RSP, rsp);
        pushChanges(r.role, changes, r.out);
    }
}

void GameService::firstAward(Request& r) {
    gserrproto::GetFirstAwardRsp rsp;
    // Touching the list creates it in the message, so an answer without an award still carries an
    // empty list.
    rsp.mutable_itemlist();
    Changes changes;
    if (store_.value(r.role, "endless_max_score", 0) > 0 &&
        store_.value(r.role, "first_award_given", 0) == 0) {
        store_.setValue(r.role, "first_award_given", 1);
        grant(r.role, kFirstEndlessAward, changes);
        fillItems(kFirstEndlessAward, *rsp.mutable_itemlist()->mutable_items());
    }
    reply(r, CMD_GET_FIRST_ELMAWARD_RSP, rsp);
    pushChanges(r.role, changes, r.out);
}

}  // namespace devserver
