#pragma once
// GAME_DATA_INFO, the player record table: every value of the player's state for the whole run, each
// record with its storage key (or key pattern) in `name` and its current value in `value`. Modules read
// and assign records directly; an assignment changes memory only, and the local save (userDefaultData)
// moves the saved records to and from the key-value store. The records are listed once, in
// GAME_DATA_RECORDS, which gives both the table's members and the list of save keys.
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/gameConfig.h"
#include "platform/base/Geometry.h"
#include "world/utils/GameDataRows.h"
#include "world/utils/StageScoreList.h"

// The display name of a player before any login.
inline constexpr std::string_view defaultOtherName = "Orvantis玩家";
// The ticket refill countdown, in seconds, when no refill time is saved.
inline constexpr std::int64_t defaultReplyTicketTime = 10800;
// Days of the newcomer-task store: the seven daily tasks and the final gift.
inline constexpr std::int64_t freshManTaskDays = 8;

// Fills a key pattern's placeholders in order: `%d` with a decimal integer, `%s` with a text unchanged.
// A placeholder without a matching part, or a part of the wrong kind, stops on an assertion.
std::string formatKey(std::string_view pattern, std::initializer_list<KeyPart> parts);

// One record: `name` is the storage key or key pattern, `value` the current value.
template <class T>
struct GameDataRecord {
    std::string name{};
    T value{};
};
using IntRecord = GameDataRecord<std::int64_t>;
using TextRecord = GameDataRecord<std::string>;
using FlagRecord = GameDataRecord<bool>;
template <class Row>
using ListRecord = GameDataRecord<std::vector<Row>>;

// Index bounds of an array record, both included.
struct IndexRange {
    std::int64_t min = 0;
    std::int64_t max = 0;
};

// An array record: index i is stored under the key pattern filled with i alone.
struct ArrayRecord {
    std::string name{};
    std::map<std::int64_t, std::int64_t> value{};
    std::int64_t minIdx = 0;
    std::int64_t maxIdx = 0;
    std::vector<IndexRange> range{};         // the bounds that are loaded
    std::vector<std::int64_t> LocHoldIds{};  // indexes set to 0 at the day's first login
};

// The endless rewards: an array record with the memory-only flag `hasAvailable` (some reward claimable).
struct EndlessRewardRecord : ArrayRecord {
    std::int64_t hasAvailable = 0;
};

// The energy-bottle guide step, with the memory-only flag that the map's hint animation is in place.
struct SpiritBottleGuideRecord {
    std::string name{};
    std::int64_t value = 0;
    bool guideIsRegister = false;
};

// The notice-board text; `textId` is its notice id, `textIdN` the key of the id of the last notice shown.
struct NoticeRecord {
    std::string name{};
    std::string value{};
    std::int64_t textId = 0;
    std::string textIdN{};
};

// The 16 prop slots; only the fields named in `storeKeys` are ever saved by the prop store.
struct PropInfosRecord {
    std::string name{};
    std::vector<PropInfo> value{};
    std::set<std::string, std::less<>> storeKeys{};
};

// Memory-only flags of the newcomer task.
struct FreshManTaskFlags {
    bool taskIsRunning = false;
    // 1: the start was just requested and the intro is due; 2 to 6: steps of the intro; 0: none.
    int isGuide = 0;
    bool guideIsRegister = false;
    bool hasAvailable = false;
    // The next midnight UTC+8 as of the last refresh.
    std::int64_t todayEndTime = 0;
    // The running days (not claimed, not run out), in day order.
    std::vector<int> activeTasks{};
    // Days claimed among days 1 to today.
    int ReceivedNum = 0;
    bool rewardAvailable = false;
};

// The seven-day newcomer task, stored per day and field: `keyNames` are the day-record fields,
// `SynStateN` the field of the day's sync state, `UpdateScheduleN` the field of its unsent progress.
struct FreshManTasksRecord {
    std::string name{};
    FreshManTaskFlags value{};
    std::vector<std::string> keyNames{};
    std::string SynStateN{};
    std::string UpdateScheduleN{};
};

// The newcomer task's start time; `clearN` is the key of its cleared flag and `clearS` that flag as last
// read.
struct FreshManTaskStartRecord {
    std::string name{};
    std::int64_t value = 0;
    std::string clearN{};
    std::int64_t clearS = 0;
};

// The queue of stage logs waiting to be sent: `value` lists the stored integer fields of a log, `nameN` is
// the key of the number of stored logs and `num` that number in memory. Each log also keeps, as text under
// the field "roleid", the role it was played under.
struct StageLogRecord {
    std::string name{};
    std::vector<std::string> value{};
    std::string nameN{};
    std::int64_t num = 0;
};

// The login sync gate: flag k (from 1) turns true when sync step k's data has arrived.
struct EnterGameContinueRecord {
    std::string name{};
    std::vector<bool> value{};

    // Marks step `step` as arrived; a step outside 1 to the number of flags is ignored (false).
    bool setStep(std::int64_t step);
    // True when every flag from 1 to the number of flags is true.
    bool isComplete() const;
};

// Records whose value is one integer or one text: what the single-record accessors take.
template <class R>
concept IntegerRecord = requires(R& r) {
    requires std::same_as<decltype(r.name), std::string>;
    requires std::same_as<decltype(r.value), std::int64_t>;
};
template <class R>
concept TextualRecord = requires(R& r) {
    requires std::same_as<decltype(r.name), std::string>;
    requires std::same_as<decltype(r.value), std::string>;
};

// The 16 prop slots as a new player has them.
std::vector<PropInfo> defaultPropInfos();
// The endless-reward record as a new player has it.
EndlessRewardRecord defaultEndlessRewards();

// Where a record lives: one stored integer, one stored text, memory only, a stored list of rows, or a
// stored array of integers.
enum class SaveKind { Int, Text, Memory, List, Array };

// clang-format off
// Every record: X(name, kind, initial record). Keys: the documented ones where the game's saves fixed
// them; the others are ours (docs/save-keys.md lists them all).
#define GAME_DATA_RECORDS(X)                                                                           \
    /* Account, login and sync state */                                                                \
    X(recode_LoginType_t, Int, IntRecord{"loginType", 0})                                              \
    X(uuid_t, Memory, TextRecord{"uuid", ""})                                                          \
    X(account_t, Text, TextRecord{"account", ""})                                                      \
    X(account_Qv_t, Text, TextRecord{"account_Qv", ""})                                                \
    X(third_key_yk_t, Memory, TextRecord{"third_key_yk_t", g_guestKey})                                \
    X(token_t, Memory, TextRecord{"token", ""})                                                        \
    X(token_Qv_t, Memory, TextRecord{"token_Qv", ""})                                                  \
    X(roleid_t, Int, IntRecord{"RoleId", 0})                                                           \
    X(otherName_t, Text, TextRecord{"OtherName", std::string(defaultOtherName)})                       \
    X(headIcon_t, Int, IntRecord{"headIcon", 1})                                                       \
    X(level_t, Int, IntRecord{"Level", 0})                                                             \
    X(exp_t, Int, IntRecord{"Exp", 0})                                                                 \
    X(userName_t, Memory, TextRecord{"UserName", ""})                                                  \
    X(userNameInGame_t, Memory, GameDataRecord<UserNameInGame>{"userNameInGame", {}})                  \
    X(fristCreatPlayer_t, Memory, FlagRecord{"fristCreatPlayer", false})                               \
    X(firstLogin_t, Memory, IntRecord{"FirstLogin", 0})                                                \
    X(islogin, Int, IntRecord{"islogin", 0})                                                           \
    X(invitedS, Memory, IntRecord{"invitedS", 0})                                                      \
    X(gsLoginStatus_t, Memory, FlagRecord{"gsLoginStatus", false})                                     \
    X(enterGameContinue_t, Memory, EnterGameContinueRecord{"enterGameContinue",                        \
                                                           std::vector<bool>(10, false)})              \
    X(reConLoginTag_t, Memory, IntRecord{"reConLoginTag", 0})                                          \
    X(tempAllStageData, Memory, ListRecord<StageScoreEntry>{"tempAllStageData", {}})                   \
    X(loginPromptTag_t, Memory, IntRecord{"loginPromptTag", 0})                                        \
    X(showWorldAnimate_t, Memory, IntRecord{"showWorldAnimate", 0})                                    \
    /* Settings */                                                                                     \
    X(effect_t, Int, IntRecord{"effect_t", 1})                                                         \
    X(music_t, Int, IntRecord{"music_t", 1})                                                           \
    X(eneryTimeAlertTag_t, Int, IntRecord{"eneryTimeAlertTag", 1})                                     \
    /* Energy */                                                                                       \
    X(curEnergy_t, Int, IntRecord{"CurEnergy", max_spirit})                                            \
    X(curEnergyTime_t, Memory, IntRecord{"curEnergyTime", 0})                                          \
    X(energy_Time_t, Memory, IntRecord{"Energy_Time", r_spirite_time})                                 \
    X(energy_TimeStart_t, Memory, IntRecord{"Energy_TimeStart", 0})                                    \
    X(isRestoreEnergy_t, Memory, IntRecord{"RestoreEnergy", 0})                                        \
    X(restoreEnergy_Time_t, Int, IntRecord{"RestoreEnergy_Time", 0})                                   \
    X(restoreER_Time_t, Memory, IntRecord{"RestoreEnergyRemaining", 0})                                \
    X(infiniteSpriteStatus, Int, IntRecord{"infiniteSpriteStatus", 0})                                 \
    X(infiniteSpriteEndTime, Int, IntRecord{"infiniteSpriteEndTime", 0})                               \
    X(infiniteSpriteSumTime, Int, IntRecord{"infiniteSpriteSumTime", 0})                               \
    X(infiniteSpriteInitTime, Int, IntRecord{"infiniteSpriteInitTime", 0})                             \
    X(infiniteSpriteCountTime, Memory, IntRecord{"infiniteSpriteCountTime", 0})                        \
    X(spiritBottle_guide, Int, SpiritBottleGuideRecord{"spiritBottle_guide", 0, false})                \
    /* Leaves and purchases */                                                                         \
    X(money_t, Int, IntRecord{"Money", new_char_money})                                                \
    X(chargelist_t, Memory, ListRecord<ChargeEntry>{"chargelist", {}})                                 \
    X(shopTime_t, Memory, GameDataRecord<std::map<std::int64_t, std::int64_t>>{"shopTime", {}})        \
    X(showPropBuyStatus_t, Int, IntRecord{"showPropBuyStatus", 0})                                     \
    /* Stages, stars and scores */                                                                     \
    X(curMaxStage_t, Int, IntRecord{"CurMaxStage", 1})                                                 \
    X(curSelStage_t, Int, IntRecord{"CurSelStage", 1})                                                 \
    X(starSum_t, Int, IntRecord{"Stars", 0})                                                           \
    X(starLevel_t, Int, IntRecord{"star_level", 1})                                                    \
    X(gVersion, Int, IntRecord{"gVersion", 0})                                                         \
    X(stageScoresInfo_t, List, GameDataRecord<StageScoreList>{"stageScoresInfo_%d_%s", {}})            \
    X(stageScoresInfo_t_S, Int, IntRecord{"stageScoresInfo_t_S", 0})                                   \
    X(stageScoresInfo_t_Change, List, ListRecord<StageScoreEntry>{"stageScoresInfo_t_Change%d_%s", {}}) \
    X(stageScoresInfo_t_Change_S, Int, IntRecord{"stageScoresInfo_t_Change_S", 0})                     \
    X(statgeInfos_t, Memory, ListRecord<StageRankEntry>{"statgeInfos", {}})                            \
    X(maxLevelResult_t, Memory, FlagRecord{"maxLevelResult", false})                                   \
    X(localGivProp_t, Array, ArrayRecord{.name = "localGivProp_%d"})                                   \
    X(guideInBattle_level, Array, ArrayRecord{.name = "guideInBattle_level_%d",                        \
                                              .value = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, \
                                              .minIdx = 1, .maxIdx = 6})                               \
    /* Chapter unlock */                                                                               \
    X(unLockChapter, Int, IntRecord{"unLockChapter", 1})                                               \
    X(lockStatus, Int, IntRecord{"lockStatus", 0})                                                     \
    X(unLockMoney_t, Int, IntRecord{"unLockMoney", 0})                                                 \
    X(unLockTime, Int, IntRecord{"unLockTime", 0})                                                     \
    X(unLockSaveTime, Int, IntRecord{"unLockSaveTime", 0})                                             \
    X(unLockSaveServerTime, Int, IntRecord{"unLockSaveServerTime", 0})                                 \
    X(switchLock_t, Memory, IntRecord{"switchLock", 0})                                                \
    X(unLockRole_t, Memory, ListRecord<FriendHelpEntry>{"unLockRole", {}})                             \
    X(helpFriendUnluckCount_t, Int, IntRecord{"helpFriendUnluckCount", 0})                             \
    /* Endless mode and tickets */                                                                     \
    X(curTicket_t, Int, IntRecord{"curTicket", new_char_ticket})                                       \
    X(curTicket_freeNum_t, Int, IntRecord{"curTicket_freeNum", 0})                                     \
    X(replyTicketTime_t, Int, IntRecord{"replyTicketTime", defaultReplyTicketTime})                    \
    X(replyTicketSaveServerTime, Int, IntRecord{"replyTicketSaveServerTime", 0})                       \
    X(replyTicketSumTime_t, Memory, IntRecord{"replyTicketSumTime", defaultReplyTicketTime})           \
    X(replyTicketRole_t, Memory, ListRecord<FriendHelpEntry>{"replyTicketRole", {}})                   \
    X(endlessMaxScroe_t, Int, IntRecord{"endlessMaxScroe", 0})                                         \
    X(endlessMaxLevel_t, Int, IntRecord{"endlessMaxLevel", 0})                                         \
    X(endlessCurScroe_t, Memory, IntRecord{"endlessCurScroe", 0})                                      \
    X(endlessCurLevel_t, Memory, IntRecord{"endlessCurLevel", 0})                                      \
    X(endlessDayMaxScore, Int, IntRecord{"endlessDayMaxScore", 0})                                     \
    X(endlessDayMaxLevel, Int, IntRecord{"endlessDayMaxLevel", 0})                                     \
    X(endlessWeekMaxeScore_t, Memory, IntRecord{"endlessWeekMaxeScore", 0})                            \
    X(endlessFriendRank_t, Memory,                                                                     \
      GameDataRecord<std::optional<std::vector<RankRow>>>{"endlessFriendRank", std::nullopt})          \
    X(endlessDayMaxStageS, Array, ArrayRecord{.name = "endlessDayMaxStageS_%d",                        \
                                              .value = {{1, 0}, {2, 0}}, .minIdx = 1, .maxIdx = 2})     \
    X(endlessRewardS_t, Array, defaultEndlessRewards())                                                \
    X(endlessNativeRank, Int, IntRecord{"endlessNativeRank", 0})                                       \
    X(endlessBeforeRewards, Int, IntRecord{"endlessBeforeRewards", 0})                                 \
    X(endlessGuideS1, Int, IntRecord{"endlessGuideS1", 0})                                             \
    X(endlessGuideS2, Int, IntRecord{"endlessGuideS2", 0})                                             \
    X(dayelmaward_t, Memory, ListRecord<DayElmAward>{"dayelmaward", {}})                               \
    X(firstawardflag_t, Memory, IntRecord{"firstawardflag", 0})                                        \
    /* Props, gifts and prompts */                                                                     \
    X(propInfos_t, List, PropInfosRecord{"PropInfos_%d_%s", defaultPropInfos(),                        \
                                         {"propSum", "useCount", "freeNum", "localGivNum",              \
                                          "propActive"}})                                              \
    X(giftInfos_t, List, ListRecord<GiftInfo>{"giftInfos_%d_%d", {}})                                  \
    X(gametimes_t, Int, IntRecord{"gametimes", 0})                                                     \
    X(firstlogintime_t, Int, IntRecord{"firstlogintime", 0})                                           \
    X(promptPropUserEntTime_t, Int, IntRecord{"promptPropUserEntTime", 0})                             \
    X(promptPropUserTag_t, Int, IntRecord{"promptPropUserTag", 0})                                     \
    X(promptPropUser_t, Memory, FlagRecord{"promptPropUser", false})                                   \
    X(promptPropUserGaming_t, Memory, FlagRecord{"promptPropUserGaming", false})                       \
    /* Tasks and achievements */                                                                       \
    X(achieveInfos_t, List, ListRecord<AchieveInfo>{"achieveInfos_%d_%d", {}})                         \
    X(achieveUpdate_t, List, ListRecord<AchieveUpdate>{"achieveUpdate_%d_%d", {}})                     \
    X(achieveInfos_t_S, Int, IntRecord{"achieveInfos_t_S", 0})                                         \
    X(taskStatusList_t, List, ListRecord<SquirrelTaskEntry>{"taskStatusList_%d_%s", {}})               \
    X(taskStatusListSize_t, Int, IntRecord{"taskStatusListSize", 0})                                   \
    X(taskCurItem_t, Memory, GameDataRecord<std::optional<SquirrelTaskEntry>>{"taskCurItem", {}})      \
    X(taskCurStatus_t, Memory, IntRecord{"taskCurStatus", -1})                                         \
    X(freshManTasksList_t, List, FreshManTasksRecord{"freshManTask_%d_%s", {},                         \
                                                     {"taskid", "activetime", "curschedule",            \
                                                      "isawarded"},                                    \
                                                     "synState", "updateSchedule"})                    \
    X(freshManTaskStartTime, Int, FreshManTaskStartRecord{"freshManTaskStartTime", 0,                  \
                                                          "freshManTaskCleared", 0})                   \
    X(stageLogInfo, List, StageLogRecord{"stageLogInfo_%d_%s",                                         \
                                         {"stageid", "scores", "begintime_", "endtime_", "succ",        \
                                          "lastball"},                                                 \
                                         "stageLogInfo_N", 0})                                         \
    X(stageLogInfo_itemlist, List, ListRecord<std::int64_t>{"stageLogInfo_item_%d_%d",                 \
                                                            {148, 149, 145, 146, 147, 150, 164, 165,    \
                                                             166, 167, 168, 169, 161}})                \
    /* Friends, mail and sign-in */                                                                    \
    X(friendList_t, Memory, ListRecord<FriendEntry>{"FriendList", {}})                                 \
    X(friendList_rS_t, List, ListRecord<FriendEnergyTimer>{"FRS_%d_%d", {}})                           \
    X(friendList_rSSize_t, Int, IntRecord{"rSSize", 0})                                                \
    X(friendList_rCS_t, List, ListRecord<FriendUnlockTimer>{"CULS_%d_%d", {}})                         \
    X(friendList_rChapterSize_t, Int, IntRecord{"rChapterSize", 0})                                    \
    X(friendList_rT_t, List, ListRecord<FriendTicketTimer>{"FRT_%d_%d", {}})                           \
    X(friendList_rTicketSize_t, Int, IntRecord{"rTicketSize", 0})                                      \
    X(getStranger_t, Memory, ListRecord<StrangerEntry>{"getStranger", {}})                             \
    X(data_rFSCount, Int, IntRecord{"data_rFSCount", 0})                                               \
    X(mail_newTag_t, Memory, FlagRecord{"MailnewTag", false})                                          \
    X(mail_count_t, Memory, IntRecord{"MailCount", 0})                                                 \
    X(mailsys_count_t, Memory, IntRecord{"Mailsys_count", 0})                                          \
    X(mailtype_t, Memory, IntRecord{"mailtype", 0})                                                    \
    X(chechked_spirit_mailcounts_t, Memory, IntRecord{"c_s_mailcounts", 0})                            \
    X(send_spirit_mailcounts_t, Memory, IntRecord{"s_s_mailcounts", 0})                                \
    X(siginInfo_day_t, Memory, IntRecord{"siginInfo_day", 0})                                          \
    X(siginInfo_num_t, Memory, IntRecord{"siginInfo_num", 0})                                          \
    X(siginInfo_state_t, Memory, IntRecord{"siginInfo_state", 0})                                      \
    X(siginInfo_item_t, Memory, ListRecord<SignInAwardEntry>{"siginInfo_item_%d_%d", {}})              \
    X(is_sign_in, Memory, IntRecord{"is_sign_in", 0})                                                  \
    /* Video ads, notices and the stage map */                                                         \
    X(AdTimes_t, Array, ArrayRecord{.name = "AdTimes_%d", .range = {{401, 401}, {501, 504}},           \
                                    .LocHoldIds = {401, 501, 502, 503, 504}})                          \
    X(AdTimestamp_t, Array, ArrayRecord{.name = "AdTimestamp_%d", .range = {{401, 401}, {501, 504}}})  \
    X(congGao_text, Memory, NoticeRecord{"congGao_text", "", 0, "congGao_textId"})                     \
    X(showNotNetPrompet_t, Memory, FlagRecord{"showNotNetPrompet", false})                             \
    X(headiconStageTag_t, Memory, IntRecord{"headiconStageTag", 1})                                    \
    X(headiconStageOrder_t, Memory, IntRecord{"headiconStageOrder", 1})                                \
    X(headiconStagePos_t, Memory, GameDataRecord<platform::Vec2>{"headiconStagePos", {0, 0}})
// clang-format on

// The player record table; a new one holds every record's initial value, read from the configuration
// as it stands when the table is made.
struct GameDataInfo {
#define GAME_DATA_MEMBER(member, kind, ...) decltype(__VA_ARGS__) member = __VA_ARGS__;
    GAME_DATA_RECORDS(GAME_DATA_MEMBER)
#undef GAME_DATA_MEMBER
};

// The one table of the run. Made when the program loads; start calls initGameDataInfo() once the
// configuration and the deployment settings are in place.
extern GameDataInfo GAME_DATA_INFO;

// Puts every record of GAME_DATA_INFO back to its initial value (records stay where they are).
void initGameDataInfo();

// One line of the save layout: a record, where it lives, its key or key pattern and its initial value.
struct SaveKeyRow {
    std::string record{};
    SaveKind kind;
    std::string key{};
    std::string initial{};
};

// Every record of a new table, in table order, with one further line for each extra key (count keys,
// flags and ids kept beside a record).
std::vector<SaveKeyRow> saveKeyTable();
// The same as a Markdown table (the body of docs/save-keys.md).
void writeSaveKeyTable(std::ostream& out);
std::string_view saveKindName(SaveKind kind);
