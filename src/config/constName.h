#pragma once
// The name constants: every name that two parts of the game must agree on. System and object names, the
// event names of the event center, node tags and layer orders of screens and overlays, the battle scene's
// layers, physics tags and masks, the state enumerations, the analytics event names and the country table.
// Code never spells these values out; it always uses the constant.
#include <array>
#include <string>
#include <string_view>

// A constant together with its own name, for the lists that walk every constant of a kind.
struct NamedText {
    std::string_view name;
    std::string_view value;
};

struct NamedTag {
    std::string_view name;
    int value;
};

// ---- Systems and battle objects ----

inline constexpr std::string_view g_name_system_game = "game";
inline constexpr std::string_view g_name_system_loginSystem = "loginSystem";
inline constexpr std::string_view g_name_system_stageSystem = "StageSystem";

inline constexpr std::string_view g_name_atom_bubble = "bubble";
inline constexpr std::string_view g_name_atom_bullet = "bullet";
inline constexpr std::string_view g_name_atom_spider = "spider";

// ---- Event names of the event center ----
// Every value is distinct. The stage map's image loader also dispatches image paths as event names, and
// channel-SDK results arrive as "Dorviksdk_" + result type, so no value here looks like a path and the
// Dorviksdk_ values are exactly the SDK's result names.

#define CONSTNAME_EVENTS_APP(X)                                     \
    X(g_name_event_game_enter_background, "game_enter_background")  \
    X(g_name_event_game_enter_foreground, "game_engter_foreground") \
    X(g_name_event_netStatus, "netStatus")                          \
    X(g_name_event_sendVerifyLoginStatus, "sendVerifyLoginStatus")  \
    X(g_name_event_socket_all, "socket_all")                        \
    X(g_name_event_startGame, "startGame")                          \
    X(g_name_event_ticketStatus, "ticketStatus")

#define CONSTNAME_EVENTS_UI(X)                                                 \
    X(g_name_event_ui_achieve, "ui_achieve")                                   \
    X(g_name_event_ui_addSceneEffect, "ui_addSceneEffect")                     \
    X(g_name_event_ui_banPropUi, "ui_banPropUi")                               \
    X(g_name_event_ui_changeHeadIcon, "changeHeadIcon")                        \
    X(g_name_event_ui_changeHeadIconStage, "changeHeadIconStage")              \
    X(g_name_event_ui_character_finish_look_up, "ui_character_finish_look_up") \
    X(g_name_event_ui_character_look_up, "ui_character_look_up")               \
    X(g_name_event_ui_checktotalrow, "ui_checktotalrow")                       \
    X(g_name_event_ui_close_pause, "ui_close_pause")                           \
    X(g_name_event_ui_endeddrawline, "ui_endeddrawline")                       \
    X(g_name_event_ui_exchangeBall, "ui_exchangeBall")                         \
    X(g_name_event_ui_fire, "ui_fire")                                         \
    X(g_name_event_ui_friend, "ui_friend")                                     \
    X(g_name_event_ui_loginBtn, "loginBtn")                                    \
    X(g_name_event_ui_Qvadgv_showstatus, "g_name_event_ui_Qvadgv_showstatus")  \
    X(g_name_event_ui_moveddrawline, "ui_moveddrawline")                       \
    X(g_name_event_ui_music, "ui_music")                                       \
    X(g_name_event_ui_newMail, "ui_newMail")                                   \
    X(g_name_event_ui_pause, "ui_pause")                                       \
    X(g_name_event_ui_play, "ui_play")                                         \
    X(g_name_event_ui_prop, "ui_prop")                                         \
    X(g_name_event_ui_refreshAchieveUi, "ui_refreshAchieveUi")                 \
    X(g_name_event_ui_refreshPropUi, "ui_refreshPropUi")                       \
    X(g_name_event_ui_setButtonState, "ui_setButtonState")                     \
    X(g_name_event_ui_shareUI_close, "ui_shareUI_close")                       \
    X(g_name_event_ui_show_stage, "ui_show_stage")                             \
    X(g_name_event_ui_stage_image_load_complete, "stage_image_load_complete")  \
    X(g_name_event_ui_startUIFinish, "ui_startUIFinish")                       \
    X(g_name_event_ui_startdrawline, "ui_startdrawline")

#define CONSTNAME_EVENTS_LAUNCHER(X)                                                           \
    X(g_name_event_bulletController_changeCurrentBullet, "bulletChange_changeCurerntBullet")   \
    X(g_name_event_bulletController_exchangeBullet, "bulletController_exchangeBullet")         \
    X(g_name_event_bulletController_removeBullet, "bulletController_removeBullet")             \
    X(g_name_event_bulletController_setAssistantPause, "bulletController_setAssistantPause")   \
    X(g_name_event_bulletController_setAssistantResume, "bulletController_setAssistantResume") \
    X(g_name_event_bulletController_setLaunchArrowTurnAnimationState,                          \
      "bulletController_setLaunchArrowTurnAnimationState")

#define CONSTNAME_EVENTS_CONTROLLER(X)                                                   \
    X(g_name_event_controller_bubbleDrop, "controller_bubbleDrop")                       \
    X(g_name_event_controller_bubbleEliminate, "controller_bubbleEliminate")             \
    X(g_name_event_controller_bulletContact, "controller_bulletContact")                 \
    X(g_name_event_controller_bullet_init, "controller_bullet_init")                     \
    X(g_name_event_controller_changeCombol, "controller_changeCombol")                   \
    X(g_name_event_controller_checkFog, "controller_checkFog")                           \
    X(g_name_event_controller_createNextMorgana, "controller_createNextMorgana")         \
    X(g_name_event_controller_do_drop, "controller_do_drop")                             \
    X(g_name_event_controller_do_eliminate_and_drop, "controller_do_eliminate_and_drop") \
    X(g_name_event_controller_fireBulletTrigger, "controller_fireBulletTrigger")         \
    X(g_name_event_controller_judgeStep, "controller_judgeStep")                         \
    X(g_name_event_controller_spiderContact, "controller_spiderContact")                 \
    X(g_name_event_controller_subAnAnimal, "controller_subAnAnimal")

#define CONSTNAME_EVENTS_DATA(X)                                                     \
    X(g_name_event_data_bubble_data_changed, "data_bubble_data_changed")             \
    X(g_name_event_data_changeName, "data_changeName")                               \
    X(g_name_event_data_check_reset_random_bullet, "data_check_reset_random_bullet") \
    X(g_name_event_data_combol, "data_combol")                                       \
    X(g_name_event_data_drop, "data_drop")                                           \
    X(g_name_event_data_eliminate, "data_eliminate")                                 \
    X(g_name_event_data_energyc, "data_energyc")                                     \
    X(g_name_event_data_energys, "data_energys")                                     \
    X(g_name_event_data_energyt, "data_energyt")                                     \
    X(g_name_event_data_idSearchText, "data_idSearchText")                           \
    X(g_name_event_data_lineShow, "data_lineShow")                                   \
    X(g_name_event_data_mailcount, "data_mailcount")                                 \
    X(g_name_event_data_money, "data_money")                                         \
    X(g_name_event_data_moves, "data_moves")                                         \
    X(g_name_event_data_nettimeout, "data_nettimeout")                               \
    X(g_name_event_data_progress, "data_progress")                                   \
    X(g_name_event_data_prop, "data_prop")                                           \
    X(g_name_event_data_score, "data_score")                                         \
    X(g_name_event_data_spirit_bottle, "data_spirit_bottle")                         \
    X(g_name_event_data_starcountc, "data_starcountc")                               \
    X(g_name_event_data_starcounts, "data_starcounts")                               \
    X(g_name_event_data_sysmail, "data_sysmail")                                     \
    X(g_name_event_data_taskTime, "data_taskTime")                                   \
    X(g_name_event_data_totalDropCount, "data_totalDropCount")                       \
    X(g_name_event_data_totalElimateCount, "data_totalElimateCount")

#define CONSTNAME_EVENTS_SCENE(X)                                                \
    X(g_name_event_prop_findAllKindBubble, "prop_findAllKindBubble")             \
    X(g_name_event_prop_setIsUseMagicBubble, "prop_setIsUseMagicBubble")         \
    X(g_name_event_scene_batfly, "scene_batfly")                                 \
    X(g_name_event_scene_drop_bubble, "scene_drop_bubble")                       \
    X(g_name_event_scene_eliminate_bubble, "scene_eliminate_bubble")             \
    X(g_name_event_scene_pause, "scene_pause")                                   \
    X(g_name_event_scene_resume, "scene_resume")                                 \
    X(g_name_event_scene_sendLogsvrStageLogInfo, "scene_sendLogsvrStageLogInfo") \
    X(g_name_event_scene_updateLogsvrStageLogInfo, "scene_updateLogsvrStageLogInfo")

#define CONSTNAME_EVENTS_GUIDE(X)                                                \
    X(g_name_event_endlessReward_refreshUI, "endlessReward_refreshUI")           \
    X(g_name_event_freshmanTask_TaskUpdateNET, "freshmanTask_TaskUpdateNET")     \
    X(g_name_event_freshmanTask_UpdateCountDown, "freshmanTask_UpdateCountDown") \
    X(g_name_event_freshmanTask_refreshAllData, "freshmanTask_refreshAllData")   \
    X(g_name_event_freshmanTask_refreshUI, "freshmanTask_refreshUI")             \
    X(g_name_event_guide_guideChange, "guide_guideChange")                       \
    X(g_name_event_guide_guidePropAim, "guide_guidePropAim")                     \
    X(g_name_event_guide_guidePropShoot, "guide_guidePropShoot")                 \
    X(g_name_event_guide_guidePropVisible, "guide_guidePropVisible")             \
    X(g_name_event_guide_spiritBottleGuidet_end, "guide_spiritBottleGuidet_end") \
    X(g_name_event_inviteFriend_refreshUI, "inviteFriend_refreshUI")

#define CONSTNAME_EVENTS_DORVIKSDK(X)                                        \
    X(g_name_event_Dorviksdk_onInitFail, "Dorviksdk_onInitFail")             \
    X(g_name_event_Dorviksdk_onInitSuccess, "Dorviksdk_onInitSuccess")       \
    X(g_name_event_Dorviksdk_onLoginCancel, "Dorviksdk_onLoginCancel")       \
    X(g_name_event_Dorviksdk_onLoginFail, "Dorviksdk_onLoginFail")           \
    X(g_name_event_Dorviksdk_onLoginFinishSDK, "Dorviksdk_onLoginFinishSDK") \
    X(g_name_event_Dorviksdk_onLoginSuccess, "Dorviksdk_onLoginSuccess")     \
    X(g_name_event_Dorviksdk_onLogoutFinish, "Dorviksdk_onLogoutFinish")     \
    X(g_name_event_Dorviksdk_onPayCancel, "Dorviksdk_onPayCancel")           \
    X(g_name_event_Dorviksdk_onPayFail, "Dorviksdk_onPayFail")               \
    X(g_name_event_Dorviksdk_onPayFinish, "Dorviksdk_onPayFinish")           \
    X(g_name_event_Dorviksdk_onPayOthers, "Dorviksdk_onPayOthers")           \
    X(g_name_event_Dorviksdk_onPayProgress, "Dorviksdk_onPayProgress")       \
    X(g_name_event_Dorviksdk_onPaySuccess, "Dorviksdk_onPaySuccess")

#define CONSTNAME_EVENTS(X)        \
    CONSTNAME_EVENTS_APP(X)        \
    CONSTNAME_EVENTS_UI(X)         \
    CONSTNAME_EVENTS_LAUNCHER(X)   \
    CONSTNAME_EVENTS_CONTROLLER(X) \
    CONSTNAME_EVENTS_DATA(X)       \
    CONSTNAME_EVENTS_SCENE(X)      \
    CONSTNAME_EVENTS_GUIDE(X)      \
    CONSTNAME_EVENTS_DORVIKSDK(X)

#define CONSTNAME_DEFINE_TEXT(name, value) inline constexpr std::string_view name = value;
#define CONSTNAME_LIST_TEXT(name, value) NamedText{#name, value},
CONSTNAME_EVENTS(CONSTNAME_DEFINE_TEXT)

// Every event-name constant with its name, in the order above.
inline constexpr std::array g_allEventNames = {CONSTNAME_EVENTS(CONSTNAME_LIST_TEXT)};

// Fields of a channel-SDK result event.
inline constexpr std::array<std::string_view, 7> g_DorviksdkResultFields = {
    "resultCode",        "resultMsg",           "resultChannelCode", "resultChannelMsg",
    "resultGameTradeNo", "resulTDorvikTradeNo", "resultAuthInfo"};

// ---- Screen tags ----
// Node tags under which screens and overlays are added to the running scene or to the stage map. They are
// distinct, spaced by 10, so that the derived tags (twice the alert tag for the map's login-status prompts,
// the waiting-overlay tag + 1 for the title's good-luck panel) meet no other tag.

#define CONSTNAME_UI_TAGS(X)                   \
    X(g_UI_tag_StageUI, 10010)                 \
    X(g_UI_tag_AchievementUI, 10020)           \
    X(g_UI_tag_ActivityContentUI, 10030)       \
    X(g_UI_tag_Alert_UI, 10040)                \
    X(g_UI_tag_BAAlert_UI, 10050)              \
    X(g_UI_tag_FreshManTaskUI, 10060)          \
    X(g_UI_tag_FreshmanTaskRewardUI, 10070)    \
    X(g_UI_tag_FriendUI, 10080)                \
    X(g_UI_tag_GlodCoinUI, 10090)              \
    X(g_UI_tag_GongGaoUI, 10100)               \
    X(g_UI_tag_InviteFriendUI, 10110)          \
    X(g_UI_tag_InviteRewardUI, 10120)          \
    X(g_UI_tag_Loading_Top_UI, 10130)          \
    X(g_UI_tag_Loading_UI, 10140)              \
    X(g_UI_tag_LoginUI, 10150)                 \
    X(g_UI_tag_MailUI, 10160)                  \
    X(g_UI_tag_PlotAnimateUI, 10170)           \
    X(g_UI_tag_SYSMAILUI, 10180)               \
    X(g_UI_tag_ShopUnlockStageUI, 10190)       \
    X(g_UI_tag_ShowPropBuy, 10200)             \
    X(g_UI_tag_SquirrelTaskUI, 10210)          \
    X(g_UI_tag_StageCreateNewNameUI, 10220)    \
    X(g_UI_tag_StageExitUI, 10230)             \
    X(g_UI_tag_StageFriendSendSpriteUI, 10240) \
    X(g_UI_tag_StageSelPropUI, 10250)          \
    X(g_UI_tag_StageSetUI, 10260)              \
    X(g_UI_tag_StageSigninUI, 10270)           \
    X(g_UI_tag_StarRewardUI, 10280)            \
    X(g_UI_tag_StrengthUI, 10290)              \
    X(g_UI_tag_Transiting_UI, 10300)           \
    X(g_UI_tag_endlessRewardUI, 10310)

#define CONSTNAME_DEFINE_TAG(name, value) inline constexpr int name = value;
#define CONSTNAME_LIST_TAG(name, value) NamedTag{#name, value},
CONSTNAME_UI_TAGS(CONSTNAME_DEFINE_TAG)

// Every screen tag with its name.
inline constexpr std::array g_allUITags = {CONSTNAME_UI_TAGS(CONSTNAME_LIST_TAG)};

#undef CONSTNAME_LIST_TAG
#undef CONSTNAME_DEFINE_TAG
#undef CONSTNAME_UI_TAGS
#undef CONSTNAME_LIST_TEXT
#undef CONSTNAME_DEFINE_TEXT
#undef CONSTNAME_EVENTS
#undef CONSTNAME_EVENTS_APP
#undef CONSTNAME_EVENTS_UI
#undef CONSTNAME_EVENTS_LAUNCHER
#undef CONSTNAME_EVENTS_CONTROLLER
#undef CONSTNAME_EVENTS_DATA
#undef CONSTNAME_EVENTS_SCENE
#undef CONSTNAME_EVENTS_GUIDE
#undef CONSTNAME_EVENTS_DORVIKSDK

// ---- Layer orders on the running scene ----

// Z-orders of the overlays on the running scene, above every screen: alerts (the map's login-status
// prompts use twice this value), the waiting overlay (the title's good-luck panel uses this + 1) and the
// curtain between systems.
struct GameUILayer {
    int g_UI_tag_Alert;
    int g_UI_tag_Loading;
    int g_UI_tag_Transiting_UI;
};

inline constexpr GameUILayer g_gameUILayer{30000, 20000, 40000};

// ---- Battle scene ----

// The battle scene's layers into which effects are added (event g_name_event_ui_addSceneEffect). The
// values are only compared.
struct SceneLayerIdTable {
    static constexpr int BACKGROUND = 1;
    static constexpr int MAP_LAYER = 2;
    static constexpr int BULLET_LAYER = 3;
    static constexpr int DISPLAY_LAYER = 4;
    static constexpr int SCENE = 5;
};

inline constexpr SceneLayerIdTable SceneLayerID{};

// Node tag of the glow sprite that a bubble's or bullet's view carries (at z-order 1010).
inline constexpr int g_tag_light = 7010;

// Physics tags, one per kind of body. Contact handlers order the two bodies by tag, smaller first, and test
// (smaller, larger) pairs, so the order matters: subline < bullet < bubble < container < recycler <
// drop_bubble < spider < wall < wallbottom < roof.
inline constexpr int g_physics_tag_subline = 1;
inline constexpr int g_physics_tag_bullet = 2;
inline constexpr int g_physics_tag_bubble = 3;
inline constexpr int g_physics_tag_container = 4;
inline constexpr int g_physics_tag_recycler = 5;
inline constexpr int g_physics_tag_drop_bubble = 6;
inline constexpr int g_physics_tag_spider = 7;
inline constexpr int g_physics_tag_wall = 8;
inline constexpr int g_physics_tag_wallbottom = 9;
inline constexpr int g_physics_tag_roof = 10;

// Category, collision and contact-test bits of one kind of body. Every pair the battle handles is set on
// both sides, so a contact is reported and a collision resolved whichever body the engine asks first.
struct PhysicsBitmask {
    int cat;
    int col;
    int con;
};

// Category bits of the body kinds.
inline constexpr int g_physics_category_bullet = 1 << 0;
inline constexpr int g_physics_category_drop_bubble = 1 << 1;
inline constexpr int g_physics_category_wall = 1 << 2;
inline constexpr int g_physics_category_container = 1 << 3;
inline constexpr int g_physics_category_recycler = 1 << 4;
inline constexpr int g_physics_category_spider = 1 << 5;

// Flying bullets (and board bubbles, when they carry a body): bounce off walls, meet other bullets.
inline constexpr PhysicsBitmask g_bitmask_bullet{g_physics_category_bullet,
                                                 g_physics_category_bullet | g_physics_category_wall,
                                                 g_physics_category_bullet | g_physics_category_wall};
// Falling balls: collide with walls, pot walls, the pot floor and leaf bumpers; report all but the walls.
// They pass through each other.
inline constexpr PhysicsBitmask g_bitmask_drop_bubble{
    g_physics_category_drop_bubble,
    g_physics_category_wall | g_physics_category_container | g_physics_category_recycler |
        g_physics_category_spider,
    g_physics_category_container | g_physics_category_recycler | g_physics_category_spider};
// Side walls, roof and floor (the floor keeps cat and con and clears col).
inline constexpr PhysicsBitmask g_bitmask_wall{g_physics_category_wall,
                                               g_physics_category_bullet | g_physics_category_drop_bubble,
                                               g_physics_category_bullet};
inline constexpr PhysicsBitmask g_bitmask_container{
    g_physics_category_container, g_physics_category_drop_bubble, g_physics_category_drop_bubble};
inline constexpr PhysicsBitmask g_bitmask_recycler{
    g_physics_category_recycler, g_physics_category_drop_bubble, g_physics_category_drop_bubble};
inline constexpr PhysicsBitmask g_bitmask_spider{g_physics_category_spider, g_physics_category_drop_bubble,
                                                 g_physics_category_drop_bubble};

// ---- State enumerations ----
// Each is a table of named values reached as `table.member`; the values are only compared unless said.

// Which system runs (state global g_GCStatusSystem, set by each system's run).
struct GameStatusSystemTable {
    static constexpr int StatusSystem_Login = 1;
    static constexpr int StatusSystem_Stage = 2;
    static constexpr int StatusSystem_Game = 3;
};

inline constexpr GameStatusSystemTable g_gameStatusSystem{};

// Whether the chosen play is a stage or endless mode (state global g_GModeType).
struct GameModeTypeTable {
    static constexpr int ModeType_Normal = 1;
    static constexpr int ModeType_Endless = 2;
};

inline constexpr GameModeTypeTable g_gameModeType{};

// Online, offline, or online broken off by the server (state global g_GameModel_Type).
struct GameModelTypeTable {
    static constexpr int GameServer_Model = 1;
    static constexpr int GameSingle_Model = 2;
    static constexpr int GameBreak_Model = 3;
};

inline constexpr GameModelTypeTable g_GameModelType_t{};

// Why a login runs. The channels are distinct and not 0; the slot LOGINC_STATUS holds the channel of the
// login in progress, 0 when none.
struct LoginChannelTable {
    static constexpr int LOGINC_START = 1;
    static constexpr int LOGINC_GAMING = 2;
    static constexpr int LOGINC_GAMINGSHOP = 3;
    static constexpr int LOGINC_BIND = 4;
    int LOGINC_STATUS = 0;
};

inline LoginChannelTable g_LoginChannel{};

// The login type, stored in the local save (recode_LoginType_t). LOGIN_STATUS is 0, the stored value before
// any login; the others are distinct.
struct LoginDemoTypeTable {
    static constexpr int LOGIN_STATUS = 0;
    static constexpr int LOGIN_YK = 1;
    static constexpr int LOGIN_Qv = 2;
    static constexpr int LOGIN_Qv_S = 3;
    static constexpr int LOGIN_DJ = 4;
    static constexpr int LOGIN_DJ_Y = 5;
    static constexpr int LOGIN_DJ_Qv = 6;
};

inline constexpr LoginDemoTypeTable g_LoginDemoType{};

// Start values of the state globals that go with the enumerations.
namespace constNameDefaults {
inline constexpr int g_GCStatusSystem = GameStatusSystemTable::StatusSystem_Login;
inline constexpr int g_GModeType = GameModeTypeTable::ModeType_Normal;
inline constexpr int g_GameModel_Type = GameModelTypeTable::GameSingle_Model;
}  // namespace constNameDefaults

inline int g_GCStatusSystem = constNameDefaults::g_GCStatusSystem;
inline int g_GModeType = constNameDefaults::g_GModeType;
inline int g_GameModel_Type = constNameDefaults::g_GameModel_Type;

// ---- Analytics event names (the values TalkingData receives) ----

inline constexpr std::string_view g_name_analytics_country = "country";
inline constexpr std::string_view g_name_analytics_unlock_chapter = "unlock_chapter";
inline constexpr std::string_view g_name_analytics_add_friends = "add_friends";
inline constexpr std::string_view g_name_analytics_ask_for_spirit = "ask_for_spirit";
inline constexpr std::string_view g_name_analytics_share_success = "share_success";
inline constexpr std::string_view g_name_analytics_share_failed = "share_failed";
inline constexpr std::string_view g_name_analytics_taskStatus_succ = "task_success";
inline constexpr std::string_view g_name_analytics_taskStatus_fail = "task_failed";
inline constexpr std::string_view g_name_analytics_achievement = "achievement";
inline constexpr std::string_view g_name_analytics_EndlessMode_enter = "endless_mode_enter";
inline constexpr std::string_view g_name_analytics_0_star_1 = "stage_0_star_1";
inline constexpr std::string_view g_name_analytics_0_star_2 = "stage_0_star_2";
inline constexpr std::string_view g_name_analytics_0_star_3 = "stage_0_star_3";

// The win screen's star event: the constant named "g_name_analytics_" + (stage / 200) + "_star_" + stars.
// Empty when no constant has that name (a stage of 200 or more, a star count outside 1 to 3).
std::string_view analyticsStarEventName(int stage, int stars);

// ---- Country table ----

// One entry: the country name as the phone reports it, and the country code that start-up passes to the
// phone and reports to analytics.
struct CountryCodeEntry {
    std::string_view name;
    std::string_view value;
};

// The first entry is the default.
inline constexpr std::array<CountryCodeEntry, 20> COUNTRY_CODE = {{
    {"United States", "US"}, {"China", "CN"},       {"Taiwan", "TW"},         {"Hong Kong", "HK"},
    {"Japan", "JP"},         {"South Korea", "KR"}, {"United Kingdom", "GB"}, {"Germany", "DE"},
    {"France", "FR"},        {"Canada", "CA"},      {"Australia", "AU"},      {"Brazil", "BR"},
    {"Russia", "RU"},        {"India", "IN"},       {"Indonesia", "ID"},      {"Thailand", "TH"},
    {"Vietnam", "VN"},       {"Malaysia", "MY"},    {"Singapore", "SG"},      {"Philippines", "PH"},
}};

// The value of the entry whose name equals the device country; the first entry's value when none does
// (also for a device that reports no country).
std::string_view countryCodeFor(std::string_view deviceCountry);

// ---- Run-time names ----

// Order id of the store purchase in progress; empty when none.
inline std::string gp_payorderId;

// Puts the entries of this unit that change at run time (the login slot, the pending order id and the
// state globals of the enumerations) back to their start values.
void resetConstNameState();
