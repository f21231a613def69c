#pragma once
// The resource list: one constant per layout file (g_name_json_ and the file's stem), skeletal animation
// file (g_name_animation_ and the stem, which is also the armature's name) and sound (g_name_music_ and
// the sound's name), whose values are paths under res/, and the lists the start-up loader and the battle
// load. Grouped by resource folder: Login (00), Stage (01), Battle (02), Endless (the endless HUD and the
// 02_WuJin layouts), Friend (03), Shop (04), Achievement (05), Gift (06), Rank (07), Mail (08) and Common
// (100). tools/resgen/resgen.py makes the files of new names; tests/unit/resListTest.cpp checks that every
// name has its file.
#include <array>
#include <optional>
#include <string_view>

// X(constant, path)
#define RESLIST_LAYOUTS(X)                                                          \
    X(g_name_json_00_DengLu, "Login/00_DengLu.json")                                \
    X(g_name_json_00_GengXin, "Login/00_GengXin.json")                              \
    X(g_name_json_00_GongGao, "Login/00_GongGao.json")                              \
    X(g_name_json_00_Loading, "Login/00_Loading.json")                              \
    X(g_name_json_00_SheZhi, "Login/00_SheZhi.json")                                \
    X(g_name_json_01_GeRenXinXi, "Stage/01_GeRenXinXi.json")                        \
    X(g_name_json_01_GuShiBeiJing, "Stage/01_GuShiBeiJing.json")                    \
    X(g_name_json_01_GuanKaSuo, "Stage/01_GuanKaSuo.json")                          \
    X(g_name_json_01_JieMian, "Stage/01_JieMian.json")                              \
    X(g_name_json_01_JingQingQiDai, "Stage/01_JingQingQiDai.json")                  \
    X(g_name_json_01_SheZhi, "Stage/01_SheZhi.json")                                \
    X(g_name_json_01_TanChuTouXiang, "Stage/01_TanChuTouXiang.json")                \
    X(g_name_json_02_DaoJu, "Battle/02_DaoJu.json")                                 \
    X(g_name_json_02_DaoJuGouMai, "Battle/02_DaoJuGouMai.json")                     \
    X(g_name_json_02_GouMaiChengGongShiBai, "Battle/02_GouMaiChengGongShiBai.json") \
    X(g_name_json_02_JiXuYouXi, "Battle/02_JiXuYouXi.json")                         \
    X(g_name_json_02_JieMian, "Battle/02_JieMian.json")                             \
    X(g_name_json_02_KaiShi, "Battle/02_KaiShi.json")                               \
    X(g_name_json_02_KaiShiGuanKa, "Battle/02_KaiShiGuanKa.json")                   \
    X(g_name_json_02_Loading, "Battle/02_Loading.json")                             \
    X(g_name_json_02_PaiHangGunDong, "Battle/02_PaiHangGunDong.json")               \
    X(g_name_json_02_PingJia, "Battle/02_PingJia.json")                             \
    X(g_name_json_02_ShengLi, "Battle/02_ShengLi.json")                             \
    X(g_name_json_02_ShiBai, "Battle/02_ShiBai.json")                               \
    X(g_name_json_02_TuiChuYouXi, "Battle/02_TuiChuYouXi.json")                     \
    X(g_name_json_02_WaiBuDaoJu, "Battle/02_WaiBuDaoJu.json")                       \
    X(g_name_json_02_YinDao, "Battle/02_YinDao.json")                               \
    X(g_name_json_02_YouHui, "Battle/02_YouHui.json")                               \
    X(g_name_json_02_ZanTing, "Battle/02_ZanTing.json")                             \
    X(g_name_json_02_QiuShengJieMian, "Endless/02_QiuShengJieMian.json")            \
    X(g_name_json_02_WuJinGuanKa, "Endless/02_WuJinGuanKa.json")                    \
    X(g_name_json_02_WuJinJiXuYouXi, "Endless/02_WuJinJiXuYouXi.json")              \
    X(g_name_json_02_WuJinJiangLi, "Endless/02_WuJinJiangLi.json")                  \
    X(g_name_json_02_WuJinKaiShi, "Endless/02_WuJinKaiShi.json")                    \
    X(g_name_json_02_WuJinKaiShiDongHua, "Endless/02_WuJinKaiShiDongHua.json")      \
    X(g_name_json_02_WuJinYinDao, "Endless/02_WuJinYinDao.json")                    \
    X(g_name_json_03_DanShuPaiMing, "Friend/03_DanShuPaiMing.json")                 \
    X(g_name_json_03_FuJinTianJia, "Friend/03_FuJinTianJia.json")                   \
    X(g_name_json_03_FuJinXianShi, "Friend/03_FuJinXianShi.json")                   \
    X(g_name_json_03_HaoYou, "Friend/03_HaoYou.json")                               \
    X(g_name_json_03_HaoYouXinXi, "Friend/03_HaoYouXinXi.json")                     \
    X(g_name_json_03_IdTianJia, "Friend/03_IdTianJia.json")                         \
    X(g_name_json_03_JianPan, "Friend/03_JianPan.json")                             \
    X(g_name_json_03_TuiJianTianJia, "Friend/03_TuiJianTianJia.json")               \
    X(g_name_json_03_TuiJianXianShi, "Friend/03_TuiJianXianShi.json")               \
    X(g_name_json_03_XinChunHuoDong, "Friend/03_XinChunHuoDong.json")               \
    X(g_name_json_03_XinChunNeiRong, "Friend/03_XinChunNeiRong.json")               \
    X(g_name_json_04_ChongZhi, "Shop/04_ChongZhi.json")                             \
    X(g_name_json_04_ChongZhiLeiXing, "Shop/04_ChongZhiLeiXing.json")               \
    X(g_name_json_04_ChongZhiLiBao, "Shop/04_ChongZhiLiBao.json")                   \
    X(g_name_json_04_GouMaiTiLi, "Shop/04_GouMaiTiLi.json")                         \
    X(g_name_json_04_GuanKaJieSuo, "Shop/04_GuanKaJieSuo.json")                     \
    X(g_name_json_04_HaoYouLieBiao, "Shop/04_HaoYouLieBiao.json")                   \
    X(g_name_json_04_HaoYouXianShi, "Shop/04_HaoYouXianShi.json")                   \
    X(g_name_json_05_ChengJiu, "Achievement/05_ChengJiu.json")                      \
    X(g_name_json_05_HuaDuoRenWu, "Achievement/05_HuaDuoRenWu.json")                \
    X(g_name_json_05_HuaDuoTiShi, "Achievement/05_HuaDuoTiShi.json")                \
    X(g_name_json_05_JiangLiLingQu, "Achievement/05_JiangLiLingQu.json")            \
    X(g_name_json_05_LieBiao, "Achievement/05_LieBiao.json")                        \
    X(g_name_json_05_RenWuJiangLi, "Achievement/05_RenWuJiangLi.json")              \
    X(g_name_json_05_RenWuTiao, "Achievement/05_RenWuTiao.json")                    \
    X(g_name_json_05_SongSuRenWu, "Achievement/05_SongSuRenWu.json")                \
    X(g_name_json_06_DuiHuan, "Gift/06_DuiHuan.json")                               \
    X(g_name_json_07_PaiHang, "Rank/07_PaiHang.json")                               \
    X(g_name_json_07_PaiHangXianShi, "Rank/07_PaiHangXianShi.json")                 \
    X(g_name_json_08_XinXiZhongXin, "Mail/08_XinXiZhongXin.json")                   \
    X(g_name_json_08_YouXiang, "Mail/08_YouXiang.json")                             \
    X(g_name_json_100_BangDingTiShi, "Common/100_BangDingTiShi.json")               \
    X(g_name_json_100_ChuangJianNiCheng, "Common/100_ChuangJianNiCheng.json")       \
    X(g_name_json_100_CuoWuTiShi, "Common/100_CuoWuTiShi.json")                     \
    X(g_name_json_100_DaoJuShiYong, "Common/100_DaoJuShiYong.json")                 \
    X(g_name_json_100_FenXiang, "Common/100_FenXiang.json")                         \
    X(g_name_json_100_HuanChong, "Common/100_HuanChong.json")                       \
    X(g_name_json_100_LianJieShiBai, "Common/100_LianJieShiBai.json")               \
    X(g_name_json_100_QianDao, "Common/100_QianDao.json")                           \
    X(g_name_json_100_SheZhi, "Common/100_SheZhi.json")                             \
    X(g_name_json_100_TuiChu, "Common/100_TuiChu.json")                             \
    X(g_name_json_100_TuiSongTiLi, "Common/100_TuiSongTiLi.json")                   \
    X(g_name_json_100_TuiSongXinXi, "Common/100_TuiSongXinXi.json")

#define RESLIST_ANIMATIONS(X)                                                                                \
    X(g_name_animation_Map_Common_Animation, "Stage/Animation/Map_Common_Animation.ExportJson")              \
    X(g_name_animation_02_BaoZhaQiu_Animation, "Battle/Animation/02_BaoZhaQiu_Animation.ExportJson")         \
    X(g_name_animation_02_BianSeQiu_Animation, "Battle/Animation/02_BianSeQiu_Animation.ExportJson")         \
    X(g_name_animation_02_CaiHong_Animation, "Battle/Animation/02_CaiHong_Animation.ExportJson")             \
    X(g_name_animation_02_ChuanRanQiu_Animation, "Battle/Animation/02_ChuanRanQiu_Animation.ExportJson")     \
    X(g_name_animation_02_ExtraLifeBall_Animation, "Battle/Animation/02_ExtraLifeBall_Animation.ExportJson") \
    X(g_name_animation_02_FaSheQiu_Animation, "Battle/Animation/02_FaSheQiu_Animation.ExportJson")           \
    X(g_name_animation_02_HeiDongQiu_Animation, "Battle/Animation/02_HeiDongQiu_Animation.ExportJson")       \
    X(g_name_animation_02_HeiTieQiu_Animation, "Battle/Animation/02_HeiTieQiu_Animation.ExportJson")         \
    X(g_name_animation_02_QiuChuXian_Animation, "Battle/Animation/02_QiuChuXian_Animation.ExportJson")       \
    X(g_name_animation_Battle_ComboHit_Animation, "Battle/Animation/Battle_ComboHit_Animation.ExportJson")   \
    X(g_name_animation_Battle_Leaf_Animation, "Battle/Animation/Battle_Leaf_Animation.ExportJson")           \
    X(g_name_animation_Element_Dragon_Animation, "Battle/Animation/Element_Dragon_Animation.ExportJson")     \
    X(g_name_animation_Item_ExtraLine_Ani, "Battle/Animation/Item_ExtraLine_Ani.ExportJson")                 \
    X(g_name_animation_Item_Fairy_Animation, "Battle/Animation/Item_Fairy_Animation.ExportJson")             \
    X(g_name_animation_Role_Animation, "Battle/Animation/Role_Animation.ExportJson")                         \
    X(g_name_animation_Mode_Endless_02_Ani, "Endless/Animation/Mode_Endless_02_Ani.ExportJson")              \
    X(g_name_animation_Mode_Endless_Ani, "Endless/Animation/Mode_Endless_Ani.ExportJson")                    \
    X(g_name_animation_Common_UI2_Animation, "Common/Animation/Common_UI2_Animation.ExportJson")             \
    X(g_name_animation_Common_UI3_Animation, "Common/Animation/Common_UI3_Animation.ExportJson")             \
    X(g_name_animation_Common_UI_Animation, "Common/Animation/Common_UI_Animation.ExportJson")

// Sound effects, preloaded at start-up.
#define RESLIST_EFFECTS(X)                                                                       \
    X(g_name_music_affair_ball_5left, "Sound/affair_ball_5left.wav")                             \
    X(g_name_music_affair_ball_comeout, "Sound/affair_ball_comeout.wav")                         \
    X(g_name_music_affair_ball_hit_10more, "Sound/affair_ball_hit_10more.wav")                   \
    X(g_name_music_affair_ball_hit_5more, "Sound/affair_ball_hit_5more.wav")                     \
    X(g_name_music_affair_ball_launch, "Sound/affair_ball_launch.wav")                           \
    X(g_name_music_affair_ball_hit_nomatch_1, "Sound/affair_ball_hit_nomatch_1.wav")             \
    X(g_name_music_affair_ball_hit_nomatch_2, "Sound/affair_ball_hit_nomatch_2.wav")             \
    X(g_name_music_affair_ball_hit_nomatch_3, "Sound/affair_ball_hit_nomatch_3.wav")             \
    X(g_name_music_affair_ball_hitwall_1, "Sound/affair_ball_hitwall_1.wav")                     \
    X(g_name_music_affair_ball_hitwall_2, "Sound/affair_ball_hitwall_2.wav")                     \
    X(g_name_music_affair_ball_hitwall_3, "Sound/affair_ball_hitwall_3.wav")                     \
    X(g_name_music_affair_ball_match_1, "Sound/affair_ball_match_1.wav")                         \
    X(g_name_music_affair_ball_match_2, "Sound/affair_ball_match_2.wav")                         \
    X(g_name_music_affair_ball_match_3, "Sound/affair_ball_match_3.wav")                         \
    X(g_name_music_affair_ball_swipe_1, "Sound/affair_ball_swipe_1.wav")                         \
    X(g_name_music_affair_ball_swipe_2, "Sound/affair_ball_swipe_2.wav")                         \
    X(g_name_music_affair_ball_swipe_3, "Sound/affair_ball_swipe_3.wav")                         \
    X(g_name_music_affair_bucket_enter_1, "Sound/affair_bucket_enter_1.wav")                     \
    X(g_name_music_affair_bucket_enter_2, "Sound/affair_bucket_enter_2.wav")                     \
    X(g_name_music_affair_bucket_enter_3, "Sound/affair_bucket_enter_3.wav")                     \
    X(g_name_music_affair_bucket_hit_1, "Sound/affair_bucket_hit_1.wav")                         \
    X(g_name_music_affair_bucket_hit_2, "Sound/affair_bucket_hit_2.wav")                         \
    X(g_name_music_affair_bucket_hotpot, "Sound/affair_bucket_hotpot.wav")                       \
    X(g_name_music_affair_bucket_hotpot_loop, "Sound/affair_bucket_hotpot_loop.wav")             \
    X(g_name_music_affair_game_bonus, "Sound/affair_game_bonus.wav")                             \
    X(g_name_music_affair_game_lost, "Sound/affair_game_lost.wav")                               \
    X(g_name_music_affair_game_win, "Sound/affair_game_win.wav")                                 \
    X(g_name_music_affair_spider_bonuce01, "Sound/affair_spider_bonuce01.wav")                   \
    X(g_name_music_affair_spider_bonuce02, "Sound/affair_spider_bonuce02.wav")                   \
    X(g_name_music_affair_spider_bonuce03, "Sound/affair_spider_bonuce03.wav")                   \
    X(g_name_music_affair_spider_bonuce04, "Sound/affair_spider_bonuce04.wav")                   \
    X(g_name_music_affair_spider_bonuce05, "Sound/affair_spider_bonuce05.wav")                   \
    X(g_name_music_affair_spider_bonuce06, "Sound/affair_spider_bonuce06.wav")                   \
    X(g_name_music_affair_spider_bonuce07, "Sound/affair_spider_bonuce07.wav")                   \
    X(g_name_music_affair_spider_cancel, "Sound/affair_spider_cancel.wav")                       \
    X(g_name_music_affair_spider_new_G, "Sound/affair_spider_new_G.wav")                         \
    X(g_name_music_affair_spider_new_R, "Sound/affair_spider_new_R.wav")                         \
    X(g_name_music_affair_spider_new_Y, "Sound/affair_spider_new_Y.wav")                         \
    X(g_name_music_affair_star_count, "Sound/affair_star_count.wav")                             \
    X(g_name_music_affair_star_get_01, "Sound/affair_star_get_01.wav")                           \
    X(g_name_music_affair_star_get_02, "Sound/affair_star_get_02.wav")                           \
    X(g_name_music_affair_star_get_03, "Sound/affair_star_get_03.wav")                           \
    X(g_name_music_Dub_cool_01, "Sound/Dub_cool_01.wav")                                         \
    X(g_name_music_Dub_cool_02, "Sound/Dub_cool_02.wav")                                         \
    X(g_name_music_Dub_cool_03, "Sound/Dub_cool_03.wav")                                         \
    X(g_name_music_Dub_fail_01, "Sound/Dub_fail_01.wav")                                         \
    X(g_name_music_Dub_fail_02, "Sound/Dub_fail_02.wav")                                         \
    X(g_name_music_Dub_fail_03, "Sound/Dub_fail_03.wav")                                         \
    X(g_name_music_Dub_great_01, "Sound/Dub_great_01.wav")                                       \
    X(g_name_music_Dub_great_02, "Sound/Dub_great_02.wav")                                       \
    X(g_name_music_Dub_great_03, "Sound/Dub_great_03.wav")                                       \
    X(g_name_music_Dub_succeed_01, "Sound/Dub_succeed_01.wav")                                   \
    X(g_name_music_Dub_succeed_02, "Sound/Dub_succeed_02.wav")                                   \
    X(g_name_music_Dub_succeed_03, "Sound/Dub_succeed_03.wav")                                   \
    X(g_name_music_Dub_Combo_01, "Sound/Dub_Combo_01.wav")                                       \
    X(g_name_music_Dub_Combo_02, "Sound/Dub_Combo_02.wav")                                       \
    X(g_name_music_Dub_launch_01, "Sound/Dub_launch_01.wav")                                     \
    X(g_name_music_Dub_launch_02, "Sound/Dub_launch_02.wav")                                     \
    X(g_name_music_element_batflapping_fly, "Sound/element_batflapping_fly.wav")                 \
    X(g_name_music_element_blackhole_absorb, "Sound/element_blackhole_absorb.wav")               \
    X(g_name_music_element_blackhole_boom, "Sound/element_blackhole_boom.wav")                   \
    X(g_name_music_element_bomb_function, "Sound/element_bomb_function.wav")                     \
    X(g_name_music_element_cloud_function, "Sound/element_cloud_function.wav")                   \
    X(g_name_music_element_lineblast_function, "Sound/element_lineblast_function.wav")           \
    X(g_name_music_element_threeextraball_function, "Sound/element_threeextraball_function.wav") \
    X(g_name_music_element_threeeyes_shengqiu, "Sound/element_threeeyes_shengqiu.wav")           \
    X(g_name_music_element_zombie_chuanran, "Sound/element_zombie_chuanran.wav")                 \
    X(g_name_music_item_colorchange, "Sound/item_colorchange.wav")                               \
    X(g_name_music_item_extra, "Sound/item_extra.wav")                                           \
    X(g_name_music_item_fireball_fire, "Sound/item_fireball_fire.wav")                           \
    X(g_name_music_item_fireball_prepare, "Sound/item_fireball_prepare.wav")                     \
    X(g_name_music_item_frozen, "Sound/item_frozen.wav")                                         \
    X(g_name_music_item_magic_change, "Sound/item_magic_change.wav")                             \
    X(g_name_music_item_meteor, "Sound/item_meteor.wav")                                         \
    X(g_name_music_item_rebound, "Sound/item_rebound.wav")                                       \
    X(g_name_music_item_rush, "Sound/item_rush.wav")                                             \
    X(g_name_music_item_shield, "Sound/item_shield.wav")                                         \
    X(g_name_music_item_static, "Sound/item_static.wav")                                         \
    X(g_name_music_mode_boss_change, "Sound/mode_boss_change.wav")                               \
    X(g_name_music_mode_boss_fly, "Sound/mode_boss_fly.wav")                                     \
    X(g_name_music_mode_boss_hit, "Sound/mode_boss_hit.wav")                                     \
    X(g_name_music_mode_boss_laugh_1, "Sound/mode_boss_laugh_1.wav")                             \
    X(g_name_music_mode_boss_laugh_2, "Sound/mode_boss_laugh_2.wav")                             \
    X(g_name_music_mode_boss_laugh_3, "Sound/mode_boss_laugh_3.wav")                             \
    X(g_name_music_mode_common_pass, "Sound/mode_common_pass.wav")                               \
    X(g_name_music_mode_save_bark_big, "Sound/mode_save_bark_big.wav")                           \
    X(g_name_music_mode_save_bark_normal, "Sound/mode_save_bark_normal.wav")                     \
    X(g_name_music_mode_save_bark_small, "Sound/mode_save_bark_small.wav")                       \
    X(g_name_music_mode_wheel_creak_short, "Sound/mode_wheel_creak_short.wav")                   \
    X(g_name_music_readygo, "Sound/readygo.wav")                                                 \
    X(g_name_music_showtime, "Sound/showtime.wav")                                               \
    X(g_name_music_switch, "Sound/switch.wav")                                                   \
    X(g_name_music_ui_click, "Sound/ui_click.wav")                                               \
    X(g_name_music_ui_popup_open, "Sound/ui_popup_open.wav")

// Background music, played as music and never preloaded.
#define RESLIST_MUSIC(X)                                                     \
    X(g_name_music_background_bossmode, "Music/background_bossmode.wav")     \
    X(g_name_music_background_endless, "Music/background_endless.wav")       \
    X(g_name_music_background_freemode, "Music/background_freemode.wav")     \
    X(g_name_music_background_map, "Music/background_map.wav")               \
    X(g_name_music_background_normalmode, "Music/background_normalmode.wav") \
    X(g_name_music_background_savemode, "Music/background_savemode.wav")

#define RESLIST_DEFINE(name, path) inline constexpr std::string_view name = path;
RESLIST_LAYOUTS(RESLIST_DEFINE)
RESLIST_ANIMATIONS(RESLIST_DEFINE)
RESLIST_EFFECTS(RESLIST_DEFINE)
RESLIST_MUSIC(RESLIST_DEFINE)
#undef RESLIST_DEFINE

#define RESLIST_VALUE(name, path) name,
// The sprite sheets the start-up loader loads and retains, in this order.
inline constexpr std::array<std::string_view, 3> g_name_list_plist = {
    "Battle/Animation/Common.plist", "Battle/Animation/Element.plist", "Stage/Image/Stage_Button.plist"};
// The animation files the start-up loader registers and the battle registers again: all of them.
inline constexpr std::array g_name_list_animation = {RESLIST_ANIMATIONS(RESLIST_VALUE)};
// The sound effects the start-up loader preloads one by one: every sound but the music.
inline constexpr std::array g_name_list_sound = {RESLIST_EFFECTS(RESLIST_VALUE)};
#undef RESLIST_VALUE

// The value of the resource constant of that name ("g_name_music_affair_star_get_0" + "1"), for the names
// that screens build at run time; none for a name the list does not have.
std::optional<std::string_view> resListValue(std::string_view constantName);
