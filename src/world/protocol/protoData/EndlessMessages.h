#pragma once
// Endless mode on the game server: revive purchases, the run's score, the daily boxes and the day's best
// stage, last week's award, the tickets, the first award and the unlimited-energy push.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "gs_err.pb.h"
#include "world/protocol/protoData/MessageBasics.h"

namespace protoData {

// gsErrBuyRevive (BuyReviveReq): the revive offer is purchase row 500 plus the run's fail count. Any reply
// with return code 0 continues the run; `succ` is not read.
OutgoingMessage buyReviveReq(std::uint32_t failCount);

// gsErrElmScore (SetElmScoreReq) when a run ends or is left: the endless stage reached is the stage in
// play minus 1.
OutgoingMessage setElmScoreAfterRun(std::uint64_t roleid, std::uint32_t score, std::uint32_t stageInPlay);
// gsErrElmScore at login, with the day's best score and stage kept on the device.
OutgoingMessage setElmScoreAtLogin(std::uint64_t roleid, std::uint32_t bestScore, std::uint32_t bestStage);

// gsErrElmScore_R (SetElmScoreRsp): the best score and stage as the server keeps them.
struct ElmScoreReply {
    std::uint32_t maxScore = 0;
    std::uint32_t maxStage = 0;
    bool firstAwardDue = false;  // the first endless award is to be asked for
};
ElmScoreReply readSetElmScoreRsp(const gserrproto::SetElmScoreRsp& reply);

// gsErrDailyElmAwards (GetDailyElmAwardsReq): claims daily box `box` (from 1).
OutgoingMessage getDailyElmAwardsReq(std::uint32_t box);
// gsErrDailyElmAwards_R (GetDailyElmAwardsRsp).
struct DailyBoxAward {
    std::vector<Item> items{};
    std::uint32_t box = 0;

    // Only a reply with at least one item marks the box claimed.
    bool claimed() const { return !items.empty(); }
};
DailyBoxAward readGetDailyElmAwardsRsp(const gserrproto::GetDailyElmAwardsRsp& reply);

// gsErrDailyAwardStatus_R (DailyAwardStatus): how often each daily box was claimed today. Entries of box
// 0 or above `highestBox` name no box the client knows and are left out.
struct DailyBoxState {
    std::uint32_t box = 0;
    std::uint32_t count = 0;  // 0: not claimed today
    bool operator==(const DailyBoxState&) const = default;
};
std::vector<DailyBoxState> readDailyAwardStatus(const gserrproto::DailyAwardStatus& push,
                                                std::uint32_t highestBox);

// gsErrNotifyDailyMaxStageid_R (NotifyDailyMaxStageid): the day's best endless stage and the server time
// at which the day ends (0 when absent).
struct DailyMaxStage {
    std::uint32_t stage = 0;
    std::uint32_t dayEnd = 0;
    bool operator==(const DailyMaxStage&) const = default;

    // Replacing `stored` clears the day's box claims when the stored end time is set and differs; a pair
    // equal to the stored one changes nothing at all.
    bool clearsClaimsOf(const DailyMaxStage& stored) const {
        return stored.dayEnd != 0 && stored.dayEnd != dayEnd;
    }
};
DailyMaxStage readNotifyDailyMaxStageid(const gserrproto::NotifyDailyMaxStageid& push);

// gsErrEndlessWeekAward (GetEndlessWeekAwardReq): claims last week's award at the level last announced.
OutgoingMessage getEndlessWeekAwardReq(std::uint32_t level);
// gsErrEndlessWeekAward_R (GetEndlessWeekAwardRsp): the items granted; at least one marks it claimed.
std::vector<Item> readGetEndlessWeekAwardRsp(const gserrproto::GetEndlessWeekAwardRsp& reply);

// gsErrEndlessLwAwardAutoGivenNotify_R (EndlessLwAwardAutoGivenNotify): an earlier week's award was given
// automatically.
bool readEndlessLwAwardAutoGivenNotify(const gserrproto::EndlessLwAwardAutoGivenNotify& push);

// gsErrEndlessLwAwardTagNotify_R (EndlessLwAwardTagNotify): last week's place and award state.
struct WeekAwardTag {
    enum class State { None, Claimable, Claimed };
    std::uint32_t lastWeekRank = 0;  // 0: no place
    std::int32_t lastWeekAward = 0;  // as received: 1 or more a level to claim, 0 none, negative claimed

    State state() const;
    // The level a claim sends; nothing unless the award is claimable.
    std::optional<std::uint32_t> claimLevel() const;
};
WeekAwardTag readEndlessLwAwardTagNotify(const gserrproto::EndlessLwAwardTagNotify& push);

// gsErrUpdateEndlessTicket (UpdateEndlessTicketReq): the tickets held and the server time at which the
// refill countdown started (0 when none runs).
OutgoingMessage updateEndlessTicketReq(std::uint64_t roleid, std::uint32_t tickets,
                                       std::uint64_t countdownStart);
// The last ticket was used now: 0 tickets, the countdown starts at `now`.
OutgoingMessage lastTicketUsed(std::uint64_t roleid, std::uint64_t now);
// The refill countdown ended: 1 ticket, no countdown.
OutgoingMessage ticketRefilled(std::uint64_t roleid);
// At login, the stored values, the countdown start replaced by `now` when a ticket is held.
OutgoingMessage ticketStateAtLogin(std::uint64_t roleid, std::uint32_t storedTickets,
                                   std::uint64_t storedCountdownStart, std::uint64_t now);

// gsErrUpdateEndlessTicket_R (SEndlessTicketState). Three or more helping friends give one ticket and no
// countdown, whatever the count says.
inline constexpr std::size_t ticketHelpersNeeded = 3;
struct TicketState {
    std::uint32_t ticketnum = 0;  // as received
    std::uint64_t timestamp = 0;  // as received: the countdown's start
    std::vector<FriendInfo> helpers{};

    bool unlockedByFriends() const { return helpers.size() >= ticketHelpersNeeded; }
    std::uint32_t tickets() const { return unlockedByFriends() ? 1u : ticketnum; }
    // The countdown's start; 0 when friends' help leaves none.
    std::uint64_t countdownStart() const { return unlockedByFriends() ? 0u : timestamp; }
    // Seconds left of the countdown at `now`: its start plus `refillSeconds`, less `now`, cut to
    // `refillSeconds` and never below 0; 0 without a countdown.
    std::int64_t waitLeft(std::uint64_t now, std::int64_t refillSeconds) const;
};
TicketState readSEndlessTicketState(const gserrproto::SEndlessTicketState& reply);

// gsErrEndlessTicketUnlockNtf_R (EndlessTicketUnlockNtf): only ticketnum 1 unlocks a ticket (one ticket,
// no countdown, no helpers); any other value changes nothing.
bool readEndlessTicketUnlockNtf(const gserrproto::EndlessTicketUnlockNtf& push);

// gsErrGetFirstAward (GetFirstAwardReq): asks for the first endless award; no field.
OutgoingMessage getFirstAwardReq();
// gsErrGetFirstAward_R (GetFirstAwardRsp): its items; an empty list shows no pop-up.
std::vector<Item> readGetFirstAwardRsp(const gserrproto::GetFirstAwardRsp& reply);

// gsErrNotifyElSpiritTime_R (NotifyElSpiritTime): the server time at which unlimited energy ends
// (0: none) and whether the push follows a purchase.
struct UnlimitedEnergy {
    std::uint32_t endTime = 0;
    std::uint32_t flag = 0;

    bool active() const { return endTime > 0; }
    // After a purchase the full energy is reported back with notifyClientSpirit().
    bool reportsFullEnergy() const { return endTime > 0 && flag == 1; }
};
UnlimitedEnergy readNotifyElSpiritTime(const gserrproto::NotifyElSpiritTime& push);

}  // namespace protoData
