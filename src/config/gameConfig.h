#pragma once
// The game configuration: new-player defaults, stage, chapter and energy limits, item numbers, social
// limits, feature switches, timings and the small tables that screens look values up in. Loaded after the
// general configuration and before the player record table, whose start values read new_char_money,
// new_char_ticket, max_spirit and r_spirite_time.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// ---- New-player defaults ----

inline constexpr int new_char_money = 50;  // leaves of a new player
inline constexpr int new_char_ticket = 1;  // endless tickets of a new player

// ---- Stage, chapter and energy limits ----

inline constexpr int max_level = 75;      // highest stage
inline constexpr int max_chapter = 6;     // chapters on the map
inline constexpr int max_s_chapter = 15;  // stages per chapter

// Chapter of a stage (from 1): stage s belongs to chapter ceil(s / 15).
constexpr int chapterOfStage(int stage) {
    return (stage + max_s_chapter - 1) / max_s_chapter;
}

// First stage of a chapter (from 1).
constexpr int firstStageOfChapter(int chapter) {
    return (chapter - 1) * max_s_chapter + 1;
}

// ---- Item numbers (as the server and the config tables name these goods) ----

inline constexpr int spirit_item_id = 2000;         // energy
inline constexpr int money_item_id = 2001;          // leaves
inline constexpr int spirit_bottle_item_id = 2002;  // energy bottle
inline constexpr int giftpac_item_id1 = 2003;
inline constexpr int giftpac_item_id2 = 2004;
inline constexpr int giftpac_item_id3 = 2005;
inline constexpr int ticket_item_id = 2006;  // endless ticket

// ---- Social limits ----

inline constexpr int max_friends_count = 100;
inline constexpr int mail_checkedSprite_size = 10;  // energy gifts accepted per day
inline constexpr int mail_sendSprite_size = 10;     // energy requests agreed per day
inline constexpr int r_FriendSpace_time = 86400;    // seconds before the same friend can be asked again

// ---- Timings, counts and tables ----

inline constexpr int r_spirite_time = 1800;  // seconds for one energy point
inline constexpr int g_LoadingOutTime = 10;  // seconds: time-out unit of the waiting overlay
inline constexpr int count_limit_itemlist_gift_on_stage = 5;
inline constexpr int unLockEndlessMode = 16;  // endless mode opens once the highest stage reached is this

// Newcomer task: task id of the final gift (day 8; days 1 to 7 are 101 to 107) and its two awards.
inline constexpr int beginner_present_ID = 108;
inline constexpr int beginner_awarditem1 = money_item_id;
inline constexpr int beginner_awardcount1 = 100;
inline constexpr int beginner_awarditem2 = 145;  // rainbow ball
inline constexpr int beginner_awardcount2 = 3;

// Prop slots of propInfos_t that unlock by stage, paired by position with unLockPropStage: slot
// unLockPropID[k] is active while the highest stage reached is above unLockPropStage[k]. The energy
// bottle (slot 6) and the endless ticket (slot 15) never lock.
inline constexpr std::array<int, 14> unLockPropID = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 16};

// Store products: recharge row id -> Google Play product code, equal to the row's productCode.
struct RechargeProductCode {
    int id;
    std::string_view productCode;
};

inline constexpr std::array<RechargeProductCode, 14> PayE_ItemS = {{
    {1, "hexpop.recharge.1"},
    {2, "hexpop.recharge.2"},
    {3, "hexpop.recharge.3"},
    {4, "hexpop.recharge.4"},
    {5, "hexpop.recharge.5"},
    {6, "hexpop.recharge.6"},
    {7, "hexpop.recharge.7"},
    {8, "hexpop.recharge.8"},
    {9, "hexpop.recharge.9"},
    {10, "hexpop.recharge.10"},
    {11, "hexpop.recharge.11"},
    {12, "hexpop.recharge.12"},
    {13, "hexpop.recharge.13"},
    {14, "hexpop.recharge.14"},
}};

// The product code of a recharge row; empty when the table has no such row.
constexpr std::string_view payProductCode(int rechargeId) {
    for (const RechargeProductCode& entry : PayE_ItemS) {
        if (entry.id == rechargeId) {
            return entry.productCode;
        }
    }
    return {};
}

// Payment kinds: the channel SDK or store (the only kind passed to the shop's reconnect) and the three
// carriers, numbered as the phone's SIM operator code.
struct PayTypeTable {
    static constexpr int PayType_Other = 0;
    static constexpr int PayType_ChinaMobile = 1;
    static constexpr int PayType_ChinaUnicom = 2;
    static constexpr int PayType_ChinaTelecom = 3;
};

inline constexpr PayTypeTable PayType{};

// Chapter number -> file: the layout of the chapter's section of the stage map, and the chapter's map
// decorations (animations and particles). Both hold every chapter from 1 to max_chapter.
struct ChapterFile {
    int chapter;
    std::string_view file;
};

inline constexpr std::array<ChapterFile, max_chapter> stage_map_item_config = {{
    {1, "Stage/01_ZhangJie01.json"},
    {2, "Stage/01_ZhangJie02.json"},
    {3, "Stage/01_ZhangJie03.json"},
    {4, "Stage/01_ZhangJie04.json"},
    {5, "Stage/01_ZhangJie05.json"},
    {6, "Stage/01_ZhangJie06.json"},
}};

inline constexpr std::array<ChapterFile, max_chapter> stage_animation_config = {{
    {1, "Stage/Decoration/Chapter01.json"},
    {2, "Stage/Decoration/Chapter02.json"},
    {3, "Stage/Decoration/Chapter03.json"},
    {4, "Stage/Decoration/Chapter04.json"},
    {5, "Stage/Decoration/Chapter05.json"},
    {6, "Stage/Decoration/Chapter06.json"},
}};

// The file of a chapter in one of the two tables; empty when the chapter has no entry.
constexpr std::string_view chapterFileOf(std::span<const ChapterFile> table, int chapter) {
    for (const ChapterFile& entry : table) {
        if (entry.chapter == chapter) {
            return entry.file;
        }
    }
    return {};
}

// ---- Values that nothing in the game reads ----

struct ItemCount {
    int item_id;
    int item_count;
};

inline constexpr int new_char_spirit = 5;
inline constexpr std::array<ItemCount, 13> new_char_itemlist = {{
    {145, 1},
    {146, 1},
    {147, 1},
    {148, 1},
    {149, 1},
    {150, 1},
    {161, 1},
    {164, 1},
    {165, 1},
    {166, 1},
    {167, 1},
    {168, 1},
    {169, 1},
}};
inline constexpr std::array<ItemCount, 1> new_char_endless_itemlist = {{{money_item_id, 20}}};
inline constexpr int new_char_level = 1;
inline constexpr int new_char_is_gm = 1;
inline constexpr int max_level_all = 90;
inline constexpr int max_chapter_all = 7;
inline constexpr int spirit_per_given = 1;
inline constexpr int repair_spirit_need_money = 10;
inline constexpr int mail_list_type_size = 50;
inline constexpr int mail_list_type_ext_size = 60;
inline constexpr int conf_padmaxcount = 3;
inline constexpr std::string_view g_language = "chn";
inline constexpr std::string_view g_path_protobuf = "src.world.protocol.protobuf.";
inline constexpr std::string_view g_path_parser = "src.world.protocol.parser.";

// ---- Values the game or its tests change at run time ----

// Start values of the globals below.
namespace gameConfigDefaults {
inline constexpr int max_spirit = 5;
inline constexpr bool IsShareEnabled = true;
inline constexpr bool IsFriendEnabled = true;
inline constexpr bool IsShowBuyUI = true;
inline constexpr bool IsShowBuyUI_RMB = true;
inline constexpr bool IsShowActivity = true;
inline constexpr bool IsShowContactAndReCharge = false;
inline constexpr bool IsShowEndless = true;
inline constexpr std::optional<int> conf_chargeadcount = 3;
inline constexpr std::array<int, 14> unLockPropStage = {8,  19, 11, 13, 17, 25, 30,
                                                        35, 40, 15, 15, 15, 90, 45};
inline constexpr std::string_view guestKey = "bubbles";
}  // namespace gameConfigDefaults

// Maximum energy; regeneration stops at it. The stage map takes the value of the maximum-energy event.
inline int max_spirit = gameConfigDefaults::max_spirit;

// Feature switches: a switch that is off removes the feature's buttons and screens. The game never changes
// them; tests switch them per case.
inline bool IsShareEnabled = gameConfigDefaults::IsShareEnabled;
inline bool IsFriendEnabled = gameConfigDefaults::IsFriendEnabled;
inline bool IsShowBuyUI = gameConfigDefaults::IsShowBuyUI;
inline bool IsShowBuyUI_RMB = gameConfigDefaults::IsShowBuyUI_RMB;  // needs IsShowBuyUI
inline bool IsShowActivity = gameConfigDefaults::IsShowActivity;
inline bool IsShowContactAndReCharge = gameConfigDefaults::IsShowContactAndReCharge;
inline bool IsShowEndless = gameConfigDefaults::IsShowEndless;

// GM and test switches: deployment settings, off unless the settings file turns them on.
inline bool IsGameMaster = false;   // the GM console is reachable
inline bool IsOpenAllProp = false;  // 100 of every prop, all unlocked, after each login
inline bool IsTestQvAdSdk = false;  // video ads always available, rewards granted without playing

// Video ads; false until the game server's ad-flag message switches them.
inline bool IsShowAdSDK = false;

// Plays per day of the recharge screen's video ad; when empty the ad part uses 1.
inline std::optional<int> conf_chargeadcount = gameConfigDefaults::conf_chargeadcount;

// Unlock stage of each entry of unLockPropID; the login fills it with 1s under IsOpenAllProp.
inline std::array<int, 14> unLockPropStage = gameConfigDefaults::unLockPropStage;

// Deployment settings: the key of the guest verify-login request (secret: never logged) and the address of
// the game's web forum.
inline std::string g_guestKey{gameConfigDefaults::guestKey};
inline std::string g_contect_website;

// Puts max_spirit, the feature switches, IsShowAdSDK, conf_chargeadcount and unLockPropStage back to their
// start values (the deployment settings are reset by resetGameSettings).
void resetGameConfigState();
