/*
 * Translates between endless mode's values and its messages: request functions fill a record by
 * field name, read functions copy a decoded message into plain values or a small struct. Requests
 * that differ only in their arguments share a builder, setElmScore() for scores and
 * updateEndlessTicketReq() for tickets, so a field changed there changes for all their callers.
 * Rules on received values sit mostly in the structs' methods, so code that reads the raw members
 * directly bypasses them.
 */
#include "world/protocol/protoData/EndlessMessages.h"

#include <algorithm>

namespace protoData {

using platform::Value;

namespace {

OutgoingMessage setElmScore(std::uint64_t roleid, std::uint32_t score, std::uint32_t stage) {
    return {"gsErrElmScore",
            Value::record({{"score", score}, {"roleid", roleIdText(roleid)}, {"stageid", stage}})};
}

}  // namespace

OutgoingMessage buyReviveReq(std::uint32_t failCount) {
    // A fail count of 2 asks for row 502; the count is not bounded here, so the caller must keep
    // it within the rows that exist.
    return {"gsErrBuyRevive", Value::record({{"id", 500u + failCount}})};
}

OutgoingMessage setElmScoreAfterRun(std::uint64_t roleid, std::uint32_t score, std::uint32_t stageInPlay) {
    // The test for 0 keeps the unsigned subtraction from wrapping to 4294967295. Stage 8 in play
    // reports 7; stages 1 and 0 both report 0.
    return setElmScore(roleid, score, stageInPlay > 0 ? stageInPlay - 1 : 0);
}

OutgoingMessage setElmScoreAtLogin(std::uint64_t roleid, std::uint32_t bestScore, std::uint32_t bestStage) {
    // Unlike after a run, the stage goes out unchanged: the stored best is already a stage
    // reached, and subtracting again would lose one at each login.
    return setElmScore(roleid, bestScore, bestStage);
}

ElmScoreReply readSetElmScoreRsp(const gserrproto::SetElmScoreRsp& reply) {
    return {reply.maxelmscore(), reply.maxstageid(), reply.firstawardflag()};
}

OutgoingMessage getDailyElmAwardsReq(std::uint32_t box) {
    return {"gsErrDailyElmAwards", Value::record({{"level", box}})};
}

DailyBoxAward readGetDailyElmAwardsRsp(const gserrproto::GetDailyElmAwardsRsp& reply) {
    return {readItems(reply.award()), reply.level()};
}

std::vector<DailyBoxState> readDailyAwardStatus(const gserrproto::DailyAwardStatus& push,
                                                std::uint32_t highestBox) {
    std::vector<DailyBoxState> out;
    for (const PbCommon::DayElmAward& award : push.dailyelmaward()) {
        // With `highestBox` 3, levels 0, 1 and 4 leave only box 1. Entries keep the order of the
        // push, repeated boxes are not merged, and a `highestBox` of 0 gives an empty list.
        if (award.level() >= 1 && award.level() <= highestBox) {
            out.push_back({award.level(), award.count()});
        }
    }
    return out;
}

DailyMaxStage readNotifyDailyMaxStageid(const gserrproto::NotifyDailyMaxStageid& push) {
    // Both members are 32-bit numbers set by position; in the wrong order they would compile and
    // make clearsClaimsOf() compare stages instead of end times.
    return {push.dailymaxstageid(), push.timestamp()};
}

OutgoingMessage getEndlessWeekAwardReq(std::uint32_t level) {
    return {"gsErrEndlessWeekAward", Value::record({{"level", level}})};
}

std::vector<Item> readGetEndlessWeekAwardRsp(const gserrproto::GetEndlessWeekAwardRsp& reply) {
    return readItems(reply.awards());
}

bool readEndlessLwAwardAutoGivenNotify(const gserrproto::EndlessLwAwardAutoGivenNotify& push) {
    return push.autogiven();
}

WeekAwardTag::State WeekAwardTag::state() const {
    // The sign carries the state: 2 is claimable at level 2, 0 is none, -1 is claimed.
    if (lastWeekAward >= 1) {
        return State::Claimable;
    }
    return lastWeekAward < 0 ? State::Claimed : State::None;
}

std::optional<std::uint32_t> WeekAwardTag::claimLevel() const {
    // The state is tested before the cast, so a negative "claimed" value cannot turn into a huge
    // unsigned level.
    if (state() != State::Claimable) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(lastWeekAward);
}

WeekAwardTag readEndlessLwAwardTagNotify(const gserrproto::EndlessLwAwardTagNotify& push) {
    return {push.lastweekrank(), push.lastweekaward()};
}

OutgoingMessage updateEndlessTicketReq(std::uint64_t roleid, std::uint32_t tickets,
                                       std::uint64_t countdownStart) {
    return {"gsErrUpdateEndlessTicket",
            Value::record(
                {{"roleid", roleIdText(roleid)}, {"curticketnum", tickets}, {"timestamp", countdownStart}})};
}

OutgoingMessage lastTicketUsed(std::uint64_t roleid, std::uint64_t now) {
    return updateEndlessTicketReq(roleid, 0, now);
}

OutgoingMessage ticketRefilled(std::uint64_t roleid) {
    return updateEndlessTicketReq(roleid, 1, 0);
}

OutgoingMessage ticketStateAtLogin(std::uint64_t roleid, std::uint32_t storedTickets,
                                   std::uint64_t storedCountdownStart, std::uint64_t now) {
    // A held ticket means no countdown is pending, so the old start is dropped: 1 ticket stored
    // with start 500 sends `now`, while 0 tickets send 500 and the running wait goes on.
    return updateEndlessTicketReq(roleid, storedTickets, storedTickets > 0 ? now : storedCountdownStart);
}

TicketState readSEndlessTicketState(const gserrproto::SEndlessTicketState& reply) {
    return {reply.ticketnum(), reply.timestamp(), readFriendInfos(reply.rolelist())};
}

std::int64_t TicketState::waitLeft(std::uint64_t now, std::int64_t refillSeconds) const {
    // Read through countdownStart() and not `timestamp`, so that enough helpers end the wait even
    // when the server still sent a start.
    const std::uint64_t start = countdownStart();
    // A refill time of 0 or less must leave here, as std::clamp below requires its upper bound not
    // to be under its lower one.
    if (start == 0 || refillSeconds <= 0) {
        return 0;
    }
    // Signed arithmetic lets an elapsed wait go below 0. Start 1000 and refill 600 leave 400 at
    // 1200 and -100 at 1700, read as 0; at 900 the 700 left is cut to 600.
    const std::int64_t left =
        static_cast<std::int64_t>(start) + refillSeconds - static_cast<std::int64_t>(now);
    return std::clamp<std::int64_t>(left, 0, refillSeconds);
}

bool readEndlessTicketUnlockNtf(const gserrproto::EndlessTicketUnlockNtf& push) {
    return push.ticketnum() == 1;
}

OutgoingMessage getFirstAwardReq() {
    return {"gsErrGetFirstAward", Value::record()};
}

std::vector<Item> readGetFirstAwardRsp(const gserrproto::GetFirstAwardRsp& reply) {
    return readItems(reply.itemlist());
}

UnlimitedEnergy readNotifyElSpiritTime(const gserrproto::NotifyElSpiritTime& push) {
    return {push.elspiritstamp(), push.flag()};
}

}  // namespace protoData
