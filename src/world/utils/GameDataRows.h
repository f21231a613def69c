#pragma once
// The row types that the player record table holds: saved rows (stage results, props, timers, tasks,
// stage logs) and rows that only live in memory (friends, strangers, rankings, sign-in rewards).
// Saved rows list their stored fields in StoredFields<Row>, so one list writer and reader serve them all.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One placeholder value of a key pattern: `%d` takes a number, `%s` a text.
using KeyPart = std::variant<std::int64_t, std::string_view>;

// One integer field of a saved row and the key part it is stored under (its name or its number).
template <class Row>
struct StoredField {
    KeyPart key;
    std::int64_t Row::*member;
};

// Specialised for every row type that is saved as a list: `fields`, in stored order.
template <class Row>
struct StoredFields;

// The stored field of `Row` whose key part is the text `name`, or null.
template <class Row>
constexpr const StoredField<Row>* storedFieldNamed(std::string_view name) {
    for (const StoredField<Row>& field : StoredFields<Row>::fields) {
        if (const auto* text = std::get_if<std::string_view>(&field.key); text && *text == name) {
            return &field;
        }
    }
    return nullptr;
}

// ---- Saved rows ----

// One stage's best result.
struct StageScoreEntry {
    std::int64_t stageid = 0;
    std::int64_t score = 0;
    std::int64_t star = 0;  // 0 to 3
    bool operator==(const StageScoreEntry&) const = default;
};
template <>
struct StoredFields<StageScoreEntry> {
    static constexpr std::array<StoredField<StageScoreEntry>, 3> fields{{
        {"stageid", &StageScoreEntry::stageid},
        {"score", &StageScoreEntry::score},
        {"star", &StageScoreEntry::star},
    }};
};

// One prop slot of propInfos_t; the slot number `id` equals its place in the list.
struct PropInfo {
    std::int64_t id = 0;
    std::int64_t propType = 0;
    std::int64_t propSum = 0;
    std::int64_t useCount = 0;
    std::int64_t freeNum = 0;
    std::int64_t localGivNum = 0;
    std::int64_t propActive = 0;
    std::int64_t SelStatus = 0;
    bool operator==(const PropInfo&) const = default;
};
template <>
struct StoredFields<PropInfo> {
    static constexpr std::array<StoredField<PropInfo>, 8> fields{{
        {"id", &PropInfo::id},
        {"propType", &PropInfo::propType},
        {"propSum", &PropInfo::propSum},
        {"useCount", &PropInfo::useCount},
        {"freeNum", &PropInfo::freeNum},
        {"localGivNum", &PropInfo::localGivNum},
        {"propActive", &PropInfo::propActive},
        {"SelStatus", &PropInfo::SelStatus},
    }};
};

// A partial prop slot for the prop store: the slot `id` and the fields that changed.
struct PropInfoUpdate {
    std::int64_t id = 0;
    std::optional<std::int64_t> propType{};
    std::optional<std::int64_t> propSum{};
    std::optional<std::int64_t> useCount{};
    std::optional<std::int64_t> freeNum{};
    std::optional<std::int64_t> localGivNum{};
    std::optional<std::int64_t> propActive{};
    std::optional<std::int64_t> SelStatus{};

    // Every field of a whole slot.
    static PropInfoUpdate of(const PropInfo& slot) {
        return {slot.id,      slot.propType,    slot.propSum,    slot.useCount,
                slot.freeNum, slot.localGivNum, slot.propActive, slot.SelStatus};
    }
};

// The optional fields of PropInfoUpdate by name, in the order of StoredFields<PropInfo> after `id`.
struct PropUpdateField {
    std::string_view name{};
    std::optional<std::int64_t> PropInfoUpdate::*member;
};
inline constexpr std::array<PropUpdateField, 7> propUpdateFields{{
    {"propType", &PropInfoUpdate::propType},
    {"propSum", &PropInfoUpdate::propSum},
    {"useCount", &PropInfoUpdate::useCount},
    {"freeNum", &PropInfoUpdate::freeNum},
    {"localGivNum", &PropInfoUpdate::localGivNum},
    {"propActive", &PropInfoUpdate::propActive},
    {"SelStatus", &PropInfoUpdate::SelStatus},
}};

// The three friend-request timers: when energy, chapter-unlock help or a ticket was last asked of a friend.
// Stored as field 0 (the friend's role id) and field 1 (the server time of the request).
struct FriendEnergyTimer {
    std::int64_t roleid = 0;
    std::int64_t pre_time = 0;
    bool operator==(const FriendEnergyTimer&) const = default;
};
template <>
struct StoredFields<FriendEnergyTimer> {
    static constexpr std::array<StoredField<FriendEnergyTimer>, 2> fields{{
        {std::int64_t{0}, &FriendEnergyTimer::roleid},
        {std::int64_t{1}, &FriendEnergyTimer::pre_time},
    }};
};

struct FriendUnlockTimer {
    std::int64_t roleid = 0;
    std::int64_t unlock_time = 0;
    bool operator==(const FriendUnlockTimer&) const = default;
};
template <>
struct StoredFields<FriendUnlockTimer> {
    static constexpr std::array<StoredField<FriendUnlockTimer>, 2> fields{{
        {std::int64_t{0}, &FriendUnlockTimer::roleid},
        {std::int64_t{1}, &FriendUnlockTimer::unlock_time},
    }};
};

struct FriendTicketTimer {
    std::int64_t roleid = 0;
    std::int64_t ticket_time = 0;
    bool operator==(const FriendTicketTimer&) const = default;
};
template <>
struct StoredFields<FriendTicketTimer> {
    static constexpr std::array<StoredField<FriendTicketTimer>, 2> fields{{
        {std::int64_t{0}, &FriendTicketTimer::roleid},
        {std::int64_t{1}, &FriendTicketTimer::ticket_time},
    }};
};

// A gift chest of the stage map; fields 1 `id`, 2 `isget`. An absent `isget` reads 1 (taken).
struct GiftInfo {
    std::int64_t id = 0;
    std::int64_t isget = 1;
    bool operator==(const GiftInfo&) const = default;
};
template <>
struct StoredFields<GiftInfo> {
    static constexpr std::array<StoredField<GiftInfo>, 2> fields{{
        {std::int64_t{1}, &GiftInfo::id},
        {std::int64_t{2}, &GiftInfo::isget},
    }};
};

// Progress of one achievement; fields 1 `id`, 2 `starCount`, 3 `level`, 4 `num`.
struct AchieveInfo {
    std::int64_t id = 0;
    std::int64_t starCount = 0;  // stars claimed, 0 to 3
    std::int64_t level = 0;      // stars reached, 0 to 3
    std::int64_t num = 0;        // progress
    bool operator==(const AchieveInfo&) const = default;
};
template <>
struct StoredFields<AchieveInfo> {
    static constexpr std::array<StoredField<AchieveInfo>, 4> fields{{
        {std::int64_t{1}, &AchieveInfo::id},
        {std::int64_t{2}, &AchieveInfo::starCount},
        {std::int64_t{3}, &AchieveInfo::level},
        {std::int64_t{4}, &AchieveInfo::num},
    }};
};

// Achievement progress not yet sent to the game server; fields 1 `id`, 2 `num`.
struct AchieveUpdate {
    std::int64_t id = 0;
    std::int64_t num = 0;
    bool operator==(const AchieveUpdate&) const = default;
};
template <>
struct StoredFields<AchieveUpdate> {
    static constexpr std::array<StoredField<AchieveUpdate>, 2> fields{{
        {std::int64_t{1}, &AchieveUpdate::id},
        {std::int64_t{2}, &AchieveUpdate::num},
    }};
};

// One timed squirrel task, stored one key per field name.
struct SquirrelTaskEntry {
    std::int64_t taskid = 0;
    std::int64_t activetime = 0;     // server time of activation, 0 before
    std::int64_t durationtime = 0;   // seconds
    std::int64_t tasktype = 0;       // 0 newcomer task, 1 squirrel task
    std::int64_t collecttype = 0;    // kind of board element collected
    std::int64_t curschedule = 0;    // progress
    std::int64_t numschedule = 0;    // progress not yet acknowledged by the server
    std::int64_t totalschedule = 0;  // progress that completes the task
    std::int64_t activestatus = 0;
    std::int64_t succstatus = 0;
    std::int64_t tasktimestatus = 0;  // 1 once the time ran out
    std::int64_t finishstatus = 0;
    std::int64_t settype = 0;  // 1 the server adds reported progress, 2 keeps the higher value
    std::int64_t isawarded = 0;
    std::int64_t isopenawarded = 0;
    bool operator==(const SquirrelTaskEntry&) const = default;
};
template <>
struct StoredFields<SquirrelTaskEntry> {
    static constexpr std::array<StoredField<SquirrelTaskEntry>, 15> fields{{
        {"taskid", &SquirrelTaskEntry::taskid},
        {"activetime", &SquirrelTaskEntry::activetime},
        {"durationtime", &SquirrelTaskEntry::durationtime},
        {"tasktype", &SquirrelTaskEntry::tasktype},
        {"collecttype", &SquirrelTaskEntry::collecttype},
        {"curschedule", &SquirrelTaskEntry::curschedule},
        {"numschedule", &SquirrelTaskEntry::numschedule},
        {"totalschedule", &SquirrelTaskEntry::totalschedule},
        {"activestatus", &SquirrelTaskEntry::activestatus},
        {"succstatus", &SquirrelTaskEntry::succstatus},
        {"tasktimestatus", &SquirrelTaskEntry::tasktimestatus},
        {"finishstatus", &SquirrelTaskEntry::finishstatus},
        {"settype", &SquirrelTaskEntry::settype},
        {"isawarded", &SquirrelTaskEntry::isawarded},
        {"isopenawarded", &SquirrelTaskEntry::isopenawarded},
    }};
};

// One day of the newcomer task: the four fields of a day record (the record's `keyNames`).
struct FreshManTaskDay {
    std::int64_t taskid = 0;      // 0 while the day's task has not been started
    std::int64_t activetime = 0;  // server time at which it started
    std::int64_t curschedule = 0;
    std::int64_t isawarded = 0;  // days 1 to 7: 1 once claimed; day 8: times claimed
    bool operator==(const FreshManTaskDay&) const = default;
};
template <>
struct StoredFields<FreshManTaskDay> {
    static constexpr std::array<StoredField<FreshManTaskDay>, 4> fields{{
        {"taskid", &FreshManTaskDay::taskid},
        {"activetime", &FreshManTaskDay::activetime},
        {"curschedule", &FreshManTaskDay::curschedule},
        {"isawarded", &FreshManTaskDay::isawarded},
    }};
};

// One item count of a stage log.
struct StageLogItem {
    std::int64_t id = 0;
    std::int64_t num = 0;
    bool operator==(const StageLogItem&) const = default;
};

// A finished battle's log as the battle scene hands it; `roleid` is the role the battle was played under.
struct StageLog {
    std::string roleid{};
    std::int64_t stageid = 0;
    std::int64_t scores = 0;
    std::int64_t begintime_ = 0;
    std::int64_t endtime_ = 0;
    std::int64_t succ = 0;  // 1 won
    std::int64_t lastball = 0;
    std::vector<StageLogItem> itemlist{};
    bool operator==(const StageLog&) const = default;
};
template <>
struct StoredFields<StageLog> {
    static constexpr std::array<StoredField<StageLog>, 6> fields{{
        {"stageid", &StageLog::stageid},
        {"scores", &StageLog::scores},
        {"begintime_", &StageLog::begintime_},
        {"endtime_", &StageLog::endtime_},
        {"succ", &StageLog::succ},
        {"lastball", &StageLog::lastball},
    }};
};

// ---- Rows kept in memory only ----

// One friend of friendList_t (the first entry is the player).
struct FriendEntry {
    std::int64_t orderId = 0;
    std::int64_t roleid = 0;
    std::int64_t headIcon = 0;
    std::string name{};
    std::int64_t stageLevel = 0;
    std::int64_t starSum = 0;
    std::string account{};
    std::int64_t pre_time = 0;
    std::int64_t unlock_chapter = 0;
    std::int64_t unlock_time = 0;
    std::int64_t ticket_time = 0;
    std::int64_t iconid = 0;
    bool operator==(const FriendEntry&) const = default;
};

// A friend's avatar on one map stage.
struct StageRankFriend {
    std::int64_t roleid = 0;
    std::int64_t rank = 0;
    std::int64_t iconid = 0;
    bool operator==(const StageRankFriend&) const = default;
};

// Friends' avatars on one map stage (statgeInfos_t).
struct StageRankEntry {
    std::int64_t pStageId = 0;
    std::int64_t pClock = 0;
    std::int64_t pSpreadOut = 0;
    std::int64_t pSarsranksSum = 0;
    std::vector<StageRankFriend> pSarsranks{};  // at most 3
    bool operator==(const StageRankEntry&) const = default;
};

// One recommended stranger of getStranger_t.
struct StrangerEntry {
    std::int64_t roleid = 0;
    std::int64_t sel = 0;
    std::int64_t headIcon = 0;
    std::string name{};
    std::int64_t stageLevel = 0;
    std::int64_t starNum = 0;
    std::string Account{};
    std::int64_t iconid = 0;
    bool operator==(const StrangerEntry&) const = default;
};

// The reward of one sign-in day.
struct SignInAwardEntry {
    std::int64_t propId = 0;
    std::int64_t propNum = 0;
    bool operator==(const SignInAwardEntry&) const = default;
};

// One ranking row as the ranking panel reads it.
struct RankRow {
    std::int64_t id = 0;  // role id
    std::int64_t rank = 0;
    std::string name{};
    std::int64_t score = 0;
    std::string img{};  // head-icon path
    bool operator==(const RankRow&) const = default;
};

// A friend who helped with a chapter unlock or sent a ticket.
struct FriendHelpEntry {
    std::int64_t roleid = 0;
    std::string name{};
    std::int64_t level = 0;
    std::int64_t score = 0;
    std::string account{};
    std::int64_t iconid = 0;
    bool operator==(const FriendHelpEntry&) const = default;
};

// A limited charge item bought.
struct ChargeEntry {
    std::int64_t chargeid = 0;
    std::int64_t chargenum = 0;
    bool operator==(const ChargeEntry&) const = default;
};

// One endless daily award state from the login data.
struct DayElmAward {
    std::int64_t level = 0;
    std::int64_t status = 0;
    std::int64_t count = 0;
    bool operator==(const DayElmAward&) const = default;
};

// Account id and name of the channel-SDK analytics batches.
struct UserNameInGame {
    std::string accountId{};
    std::string accountName{};
    bool operator==(const UserNameInGame&) const = default;
};
