#!/usr/bin/env python3
"""Writes the armature manifests under res/ whose movements play the generated movement pictures.

    python3 tools/artgen/armatures.py [--res res] [--check]

Each armature is one sprite bone, "fx", that lists the pictures of every picture family its movements use
(the frames of Common/Animation/Movement_Frames.plist, drawn by artgen) and shows a blank glint at rest.
A movement flips through one family's pictures, spread evenly over the first `over` frames of the movement
(all of it by default), and holds the last one. The output is committed; --check only reports files that
differ from what the table below gives.
"""

import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHEET = "Common/Animation/Movement_Frames.plist"
COLOURS = ["red", "yellow", "blue", "green", "purple"]
# The colour words of the bat's and the colour-change bubble's movements, colours 1 to 5.
BAT_WORDS = ["Hong", "Yellow", "Blue", "Green", "Zi"]
CHANGE_WORDS = ["Red", "Yellow", "Blue", "Green", "Purple"]
# The leaf bumpers' colour words, colours 1 to 3.
LEAF_WORDS = ["Yellow", "Red", "Green"]

# Pictures per family, as artgen draws them (tools/artgen/Catalogue.cpp).
FAMILIES = {"burst": 8, "shimmer": 8, "banner": 6, "star": 8, "ring": 8, "spinner": 8, "sparkle": 8,
            "leaf": 8, "arrow": 6, "check": 6, "flame": 6, "give": 8, "gift": 8}
FAMILIES.update({f"fall_{c}": 6 for c in COLOURS})

# Sprite scales that fit a family's picture (128 pixels) to a 90-pixel board ball.
BALL = {"shimmer": 0.83, "sparkle": 0.9, "burst": 1.2, "ring": 1.0, "fall": 1.17}

WHITE, GOLD, ICE, GREEN, PURPLE, ORANGE, PINK, GREY = (
    "#ffffff", "#ffd45a", "#bfe8ff", "#8fe07a", "#c9a0ff", "#ffa040", "#ffa0d0", "#c8ccd4")


def mv(name, family, frames=30, loop=False, over=None, scale=None, events=None):
    return {"name": name, "family": family, "frames": frames, "loop": loop, "over": over, "scale": scale,
            "events": events or []}


def ball(name, family, frames=30, loop=False, over=None, events=None):
    return mv(name, family, frames, loop, over, BALL.get(family.split("_")[0]), events)


# file (under res/) -> (armature name, tint, movements). Existing movements keep their lengths and loops;
# idle loops run long enough for a glint or twinkle to read as calm.
ARMATURES = {
    "Battle/Animation/02_PuTongQiu_Animation.ExportJson": ("02_PuTongQiu_Animation", WHITE, [
        ball("02_PuTongQiuXiaoChu_Animation", "burst", 24),
        ball("Ball_Sit_Animation", "ring", 16),
        *[ball(f"Ball_Drop_{c.capitalize()}_Animation", f"fall_{c}", 18) for c in COLOURS],
        ball("02_PuTongQiuChangTai_Animation", "shimmer", 30),
        *[ball(f"Ball_Idle_{c.capitalize()}_Animation", "shimmer", 150, True, over=36) for c in COLOURS],
    ]),
    "Battle/Animation/02_CaiHong_Animation.ExportJson": ("02_CaiHong_Animation", WHITE, [
        ball("02_CaiHongChangTai_Animation", "sparkle", 30, True),
        ball("02_QiuShanGuang_Animation", "shimmer", 30),
        ball("02_CaiHongXiaoChu_Animation", "burst", 24),
    ]),
    "Battle/Animation/Element_FrozenBall_Ani.ExportJson": ("Element_FrozenBall_Ani", ICE, [
        ball("FrozenBall_Normal_Ani", "sparkle", 60, True),
        ball("FrozenBall_New_Ani", "ring", 20),
        ball("FrozenBall_Dispel_Ani", "burst", 20),
    ]),
    "Battle/Animation/Element_Vine_Ani.ExportJson": ("Element_Vine_Ani", GREEN, [
        ball("Vine_Center_Normal_Ani", "sparkle", 60, True),
        ball("Vine_Leaf_01_Ani", "sparkle", 48, True),
        ball("Vine_Leaf_02_Ani", "sparkle", 56, True),
        ball("Vine_Leaf_03_Ani", "sparkle", 64, True),
        mv("Vine_Branch_Drop01_Ani", "leaf", 24),
        ball("Vine_Center_Dispel_Ani", "burst", 24),
        mv("Vine_Branch_Diepel_Ani", "leaf", 20),
    ]),
    # The ghost of the release stages: pleased or downcast, in two poses, and its flight at the win.
    "Battle/Animation/02_XiaoYouLing_Animation.ExportJson": ("02_XiaoYouLing_Animation", WHITE, [
        ball("02_XiaoYouLingGaoXing01_Animation", "sparkle", 60, True),
        ball("02_XiaoYouLingGaoXing02_Animation", "star", 48, True),
        ball("02_XiaoYouLingJuSang01_Animation", "shimmer", 150, True, over=36),
        ball("02_XiaoYouLingJuSang02_Animation", "ring", 90, True, over=30),
        mv("02_XiaoYouLingFeiZou_Animation", "arrow", 30, scale=1.5),
    ]),
    # The win's top-clear flash: a ring at the middle of the top row and a light along the whole row.
    "Battle/Animation/Mode_Common_Animation.ExportJson": ("Mode_Common_Animation", GOLD, [
        mv("Mode_TopClear_Point_Animation", "ring", 24, scale=1.5),
        mv("Mode_TopClear_Line_Animation", "banner", 30, scale=[8.0, 1.2]),
    ]),
    # The boss: its show and idle in each colour, the glass shield, whose opening frame shows the
    # coloured picture, and the passages between bosses.
    "Battle/Animation/Mode_Boss_Animation.ExportJson": ("Mode_Boss_Animation", WHITE, [
        *[mv(f"Mode_Boss_{c.capitalize()}_Show_Animation", "burst", 30, scale=3.0) for c in COLOURS],
        *[mv(f"Mode_Boss_{c.capitalize()}_Normal_Animation", "sparkle", 90, True, scale=3.0) for c in COLOURS],
        mv("Mode_Boss_Glass_New_Animation", "ring", 24, scale=3.2, events=[{"frame": 12, "name": "Boss_ComeOut"}]),
        mv("Mode_Boss_Glass_Normal_Animation", "shimmer", 150, True, over=36, scale=3.2),
        mv("Mode_Boss_Glass_Break_Animation", "burst", 24, scale=3.2),
        # A beaten boss's glass flying apart, and the last boss's count at the goal counter.
        *[mv(f"Mode_Boss_{c.capitalize()}_Fly_Animation", "burst", 30, scale=3.0) for c in COLOURS],
        *[mv(f"Mode_Boss_{c.capitalize()}_Count_Animation", "star", 36, scale=2.0) for c in COLOURS],
    ]),
    # The animals to save: on the board, their rescue, the count at the goal display and the fall.
    "Battle/Animation/Mode_Save_Animation.ExportJson": ("Mode_Save_Animation", WHITE, [
        *[ball(f"Mode_Save_Animal_{size}_Normal_Animation", "sparkle", 60 + 12 * i, True)
          for i, size in enumerate(["Small", "Middle", "Big"])],
        *[mv(f"Mode_Save_Animal_{size}_Save_Animation", "star", 30, scale=1.0 + 0.5 * i)
          for i, size in enumerate(["Small", "Middle", "Big"])],
        *[mv(f"Mode_Save_Animal_{size}_Count_Animation", "check", 24) for size in ["Small", "Middle", "Big"]],
        ball("Animal_Drop_Animation", "ring", 18),
    ]),
    "Battle/Animation/Item_FireBall_Animation.ExportJson": ("Item_FireBall_Animation", WHITE, [
        mv("Item_FireBall_Normal_Animation", "flame", 24, True, scale=0.8),
        mv("Item_FireBall_Fly_Animation", "flame", 12, True, scale=0.6),
        ball("Item_FireBall_Bomb_Animation", "burst", 24),
    ]),
    "Battle/Animation/Item_IceBall_Animation.ExportJson": ("Item_IceBall_Animation", ICE, [
        ball("Item_IceBall_Frozen_Animation", "ring", 24),
    ]),
    "Battle/Animation/02_BaoZhaQiu_Animation.ExportJson": ("02_BaoZhaQiu_Animation", ORANGE, [
        ball("Element_BombBall_Normal_Animation", "sparkle", 60, True),
        mv("Element_BombBall_Explode_Animation", "ring", scale=2.0),
    ]),
    "Battle/Animation/02_BianSeQiu_Animation.ExportJson": ("02_BianSeQiu_Animation", WHITE, [
        ball("Idle", "sparkle", 60, True),
        *[ball(f"02_{c}_Normal_Animation", "sparkle", 60, True) for c in CHANGE_WORDS],
        *[ball(f"02_{c}_Drop_Animation", f"fall_{c.lower()}", 18) for c in CHANGE_WORDS],
        *[ball(f"02_{a}_{b}_Animation", "ring", 20) for a in CHANGE_WORDS for b in CHANGE_WORDS if a != b],
    ]),
    "Battle/Animation/02_XiaoHangQiu_Animation.ExportJson": ("02_XiaoHangQiu_Animation", GOLD, [
        ball("02_Lineblast_Normal_Animation", "shimmer", 150, True, over=36),
        mv("Element_Lineblast_Explode_Animation", "ring", scale=1.5),
        mv("Element_Lineblast_Line_Animation", "banner", 24, scale=2.7),
    ]),
    "Battle/Animation/Element_CloudBall_Animation.ExportJson": ("Element_CloudBall_Animation", WHITE, [
        *[ball(f"CloudBall_Normal_0{i}_Animation", "shimmer", 120 + 10 * i, True, over=36) for i in range(1, 6)],
        mv("CloudBall_Dispel_Animation", "burst", 24, scale=1.4),
    ]),
    "Battle/Animation/Element_BlackHole_Animation.ExportJson": ("Element_BlackHole_Animation", PURPLE, [
        *[mv(f"02_BlackHoleChangTai0{i}_Animation", "spinner", 48, True, scale=0.7 + 0.15 * i) for i in range(1, 4)],
        mv("02_BlackHole_dispel_Animation", "burst", 30, scale=1.6),
    ]),
    "Battle/Animation/Element_TristateBall_Animation.ExportJson": ("Element_TristateBall_Animation", GOLD, [
        *[ball(f"Tristate_State0{i}_Normal_Animation", "shimmer", 150, True, over=36) for i in range(1, 4)],
        *[ball(f"Tristate_State0{i}_Open_Animation", "ring", 20) for i in range(1, 4)],
        ball("Tristate_Drop_Animation", "ring", 20),
    ]),
    "Battle/Animation/02_bat_Animation.ExportJson": ("02_bat_Animation", GREY, [
        *[ball(f"02_BatNormal_{w}_Animation", "sparkle", 60, True) for w in BAT_WORDS],
        *[ball(f"02_BatHit_{w}_Animation", "ring", 16) for w in BAT_WORDS],
        *[ball(f"02_BatFly_{w}_Animation", "sparkle", 30, True) for w in BAT_WORDS],
        ball("02_BatFly_Empty_Animation", "sparkle", 30, True),
    ]),
    "Battle/Animation/02_XuanZhuanQiu_Animation.ExportJson": ("02_XuanZhuanQiu_Animation", GREEN, [
        ball("02_XuanZhuanQiu_RightIdle_Animation", "spinner", 96, True),
        ball("02_XuanZhuanQiu_LeftIdle_Animation", "spinner", 96, True),
        ball("02_XuanZhuanQiu_RZhuan_Animation", "spinner", 42),
        ball("02_XuanZhuanQiu_LZhuan_Animation", "spinner", 42),
        ball("02_XuanZhuanQiu_RightDrop_Animation", "ring", 20),
        ball("02_XuanZhuanQiu_LeftDrop_Animation", "ring", 20),
    ]),
    "Battle/Animation/Element_HoleCreate_Animation.ExportJson": ("Element_HoleCreate_Animation", PURPLE, [
        *[ball(f"HoleCreate_Normal0{i}_Ani", "shimmer", 150, True, over=36) for i in range(1, 9)],
        ball("HoleCreate_Trigger_Ani", "ring", 18),
        *[ball(f"HoleCreate_Convert0{i}_Ani", "ring", 18) for i in range(2, 9)],
        mv("HoleCreate_LineDispel_Ani", "banner", 24, scale=2.7),
        ball("HoleCreate_NewBall_Ani", "burst", 18),
    ]),
    "Battle/Animation/02_ChuanRanQiu_Animation.ExportJson": ("02_ChuanRanQiu_Animation", PURPLE, [
        ball("02_ChuanRanQiuChuFa_Animation", "ring"),
        ball("02_ChuanRanQiuXiaoChu_Animation", "burst"),
        ball("Element_Infectworm_Normal_Animation", "sparkle", 60, True),
        ball("Element_Infectworm_Drop_Animation", "fall_purple"),
    ]),
    "Battle/Animation/02_ExtraLifeBall_Animation.ExportJson": ("02_ExtraLifeBall_Animation", WHITE, [
        ball("02_ExtraLife_AddBall_Animation", "ring"),
        ball("02_ExtraLife_Drop_Animation", "fall_green"),
        ball("02_ExtraLife_Normal_Animation", "shimmer", 150, True, over=36),
        ball("02_ExtraLife_Round_Animation", "sparkle", 60, True),
    ]),
    "Battle/Animation/02_FaSheQiu_Animation.ExportJson": ("02_FaSheQiu_Animation", WHITE, [
        mv("Launch_Arrow_Turn_Animation", "arrow"),
        mv("Launch_Spit_Light_Animation", "ring", 30, scale=1.2),
        mv("Launch_Spit_LightBack_Animation", "ring", 30, scale=1.5),
    ]),
    "Battle/Animation/02_HeiDongQiu_Animation.ExportJson": ("02_HeiDongQiu_Animation", PURPLE, [
        ball("Idle", "spinner", 48, True),
    ]),
    "Battle/Animation/02_HeiTieQiu_Animation.ExportJson": ("02_HeiTieQiu_Animation", GREY, [
        ball("Stone_Idle_Animation", "shimmer", 150, True, over=36),
        ball("Stone_Drop_Animation", "ring"),
    ]),
    "Battle/Animation/02_QiuChuXian_Animation.ExportJson": ("02_QiuChuXian_Animation", GOLD, [
        mv("UI_Star_ComeOut_Animation", "star"),
        # The new ball shows when the ring has opened: the frame event brings the bullets in.
        ball("02_QiuChuXian_Animation", "ring", 24, events=[{"frame": 8, "name": "Ball_ComeOut_FrameEvent"}]),
    ]),
    "Battle/Animation/Battle_ComboHit_Animation.ExportJson": ("Battle_ComboHit_Animation", GOLD, [
        mv("Battle_ComboHit_Drop_Animation", "burst"),
        mv("Battle_ComboHit_BuckeetShine_01_Animation", "ring", scale=1.5),
        mv("Battle_ComboHit_BuckeetShine_02_Animation", "sparkle", scale=1.5),
        mv("Battle_ComboHit_StarUp_Animation", "star", 60, scale=4.0),
    ]),
    "Battle/Animation/Battle_Leaf_Animation.ExportJson": ("Battle_Leaf_Animation", WHITE, [
        mv("02_QiuDiaoLuo_Animation", "leaf"),
        *[mv(f"Battle_Leaf_{kind}_{word}_Animation", family, frames)
          for word in LEAF_WORDS
          for kind, family, frames in (("Fall", "leaf", 30), ("BallHit", "ring", 12), ("Dis", "burst", 24))],
        *[mv(f"Battle_Leaf_Chanege_{a}to{b}_Animation", "sparkle", 24)
          for a in "YRG" for b in "YRG" if a != b],
    ]),
    "Battle/Animation/Element_Dragon_Animation.ExportJson": ("Element_Dragon_Animation", WHITE, [
        mv("Dragon_Original_Ani", "flame"),
        mv("Dragon_Fly_Ani", "flame"),
        mv("Dragon_Normal_Ani", "flame", 24, True),
        mv("Dragon_MakeFire_Ani", "flame", 24),
        mv("Dragon_Cloud_Ani", "shimmer", 24),
        mv("Dragon_Fire_Ani", "flame", 18),
        mv("Dragon_Trigger_Ani", "burst", 18),
    ]),
    "Battle/Animation/Item_MigicWand_Animation.ExportJson": ("Item_MigicWand_Animation", GOLD, [
        ball("Item_MagicWand_SelectGen_Animation", "star", 40, True),
        ball("Item_MagicWand_SelectStar_Animation", "sparkle", 40, True),
    ]),
    "Battle/Animation/Item_ExtraLine_Ani.ExportJson": ("Item_ExtraLine_Ani", GREEN, [
        mv("ExtraLife_New01_Ani", "ring", scale=1.5),
        mv("ExtraLife_New02_Ani", "sparkle", scale=1.5),
        *[mv(f"ExtraLife_{c}_Circle_Ani", "ring", 40, True, scale=0.9)
          for c in ["Red", "Yellow", "Blue", "Green", "Purple", "White"]],
    ]),
    "Battle/Animation/Item_Fairy_Animation.ExportJson": ("Item_Fairy_Animation", PINK, [
        mv("Idle", "sparkle", 60, True),
        # The bee's visit lasts 3 s; the bubble changes under it at 2.3 s.
        mv("Item_Fairy_Come_Ani", "sparkle", 180, over=60, scale=1.5),
        mv("Item_Fairy_ExtraLife_Ani", "ring", 30),
        mv("Item_Fairy_BombBall_Ani", "burst", 30),
        mv("Item_Fairy_LineBlast_Ani", "star", 30),
    ]),
    "Battle/Animation/Item_SuperLifeBall_Animation.ExportJson": ("Item_SuperLifeBall_Animation", GREEN, [
        mv("Item_SuperBall_Add_Animation", "sparkle", 60, True, scale=2.5),
    ]),
    "Battle/Animation/Role_Animation.ExportJson": ("Role_Animation", GOLD, [
        mv("Teach_Role_Ani", "sparkle"),
        mv("Role_Normal_Animation", "sparkle", 60, True),
    ]),
    "Common/Animation/Common_UI_Animation.ExportJson": ("Common_UI_Animation", WHITE, [
        mv("UI_Cache_Animation", "spinner", 48, True),
        mv("UI_Teach_Show_Animation", "ring", scale=1.5),
        mv("UI_Teach_Click_Animation", "ring"),
        mv("UI_Button_Shine1_Animation", "shimmer", scale=1.5),
        mv("UI_Button_Shine2_Animation", "shimmer", scale=1.5),
        mv("UI_Gift_Normal_Ani", "sparkle", 60, True),
        mv("UI_Gift_Back_Ani", "ring", scale=1.5),
        mv("UI_ItemGive_Back_Ani", "give", 40, scale=1.5),
        # The confetti over an opened gift: the gift chest's reward and the endless boxes.
        mv("UI_Gift_Fore_Ani", "gift", 40, scale=1.5),
        mv("UI_RightMark_Animation", "check"),
        mv("UI_Stage_Shine_Animation", "sparkle"),
        mv("UI_Item_Get_Animation", "burst", scale=1.5),
    ]),
    "Common/Animation/Common_UI2_Animation.ExportJson": ("Common_UI2_Animation", WHITE, [
        mv("UI_BackShine_CireCle_Ani", "ring", scale=2.0),
        mv("UI_ShineStarBig_Animation", "star", scale=1.5),
        mv("UI_ShineStar_Animation", "star"),
        mv("UI_Item_Prompt_Ani", "banner"),
        mv("UI_Gift_Back_Ani", "ring", scale=1.5),
        mv("UI_Gift_Fore_Ani", "gift", 40, scale=1.5),
        # The glow behind a prop the tutorial hands over, before it flies to its slot.
        mv("UI_ItemGive_Back_Ani", "give", 40, scale=1.5),
        mv("UI_Item_Get_Animation", "burst", scale=1.5),
        mv("UI_Love_Shine_Ani", "sparkle"),
        mv("UI_Share_Star_Animation", "star"),
        mv("UI_Sprot_FlowerBloom_Ani", "burst"),
        mv("UI_Sprot_FlowerCome_Ani", "leaf", 36, scale=2.0),
        mv("UI_Sprot_FlowerGo_Ani", "leaf", 36, scale=2.0),
        mv("UI_Sprot_FlowerStatic_Ani", "sparkle", 60, True, scale=2.0),
        mv("UI_WifiIcon_Animation", "spinner"),
    ]),
    "Common/Animation/Common_UI3_Animation.ExportJson": ("Common_UI3_Animation", WHITE, [
        mv("UI_Succeed_Star_Ani", "star", scale=1.5),
    ]),
    "Stage/Animation/Map_Common_Animation.ExportJson": ("Map_Common_Animation", GOLD, [
        mv("Map_Lock_UnLock_Animation", "burst"),
        mv("Map_Role_Animation", "sparkle"),
    ]),
    "Endless/Animation/Mode_Endless_Ani.ExportJson": ("Mode_Endless_Ani", WHITE, [
        mv("Endless_ChongCi_Ani", "banner"),
        mv("Endless_FanTan_Ani", "ring", scale=1.5),
        mv("Endless_FangHuZhao_Ani", "ring", scale=2.0),
        mv("Endless_JiaFen_Ani", "star"),
        mv("Endless_LiuXing_Ani", "sparkle", scale=1.5),
        mv("Endless_ReStart_Ani", "banner"),
        mv("Endless_ShiJianJingZhi_Ani", "ring", scale=2.0),
        mv("Endless_ShowTime_01_Ani", "banner"),
        mv("Endless_ShowTime_Ani", "banner"),
        mv("Endless_Start_Ani", "banner"),
    ]),
    "Endless/Animation/Mode_Endless_02_Ani.ExportJson": ("Mode_Endless_02_Ani", WHITE, [
        mv("Endless_JiaFen_02_Ani", "star"),
        mv("Endless_JiaFen_03_Ani", "star", scale=1.3),
    ]),
    # The teaching panel's elements, one file per stage type that teaches (the stage table's aniproject).
    "CommonRes/Animation/Mode_Common_Animation.ExportJson": ("Mode_Common_Animation", GOLD, [
        mv("Mode_TopClear_Point_Animation", "star", 60, True, scale=2.0),
    ]),
    "CommonRes/Animation/02_XiaoYouLing_Animation.ExportJson": ("02_XiaoYouLing_Animation", PURPLE, [
        mv("02_XiaoYouLingGaoXing01_Animation", "sparkle", 60, True, scale=2.0),
    ]),
    "CommonRes/Animation/Mode_Save_Animation.ExportJson": ("Mode_Save_Animation", GREEN, [
        mv("Mode_Save_Animal_Big_Normal_Animation", "leaf", 60, True, scale=2.0),
    ]),
    "CommonRes/Animation/Mode_Boss_Animation.ExportJson": ("Mode_Boss_Animation", PURPLE, [
        mv("Mode_Boss_Red_Normal_Animation", "flame", 60, True, scale=2.0),
    ]),
    "LoadingScene/Animation/loadingAni/loadingAni.ExportJson": ("loadingAni", WHITE, [
        mv("Idle", "spinner", 48, True),
    ]),
}


# The battle's companions beside the board and the endless death line.
ROLE = "Battle/Animation/Role_Animation.ExportJson"
# The hero is a golden star: its idle twinkles, its joys grow, its despair is a falling tear.
ARMATURES[ROLE][2][:] = [m for m in ARMATURES[ROLE][2] if m["name"] != "Role_Normal_Animation"]
ARMATURES[ROLE][2].extend([
    mv("Role_Normal_Animation", "star", 60, True, over=24),
    mv("Role_Normal_Happy_Ani", "star", 40, scale=1.15),
    # Reactions to big shots (01 to 03), and the win movements (01 to 06).
    mv("Role_Happy_01_Animation", "star", 45, scale=1.2),
    mv("Role_Happy_02_Animation", "star", 45, scale=1.4),
    mv("Role_Happy_03_Animation", "star", 45, scale=1.7),
    mv("Role_Happy_04_Animation", "star", 50, scale=1.8),
    mv("Role_Happy_05_Animation", "check", 50, scale=1.3),
    mv("Role_Happy_06_Animation", "flame", 50, scale=1.3),
    mv("Role_Fail_01_Animation", "fall_blue", 40),
    mv("Role_Fail_02_Animation", "fall_blue", 60, over=40),
    # Looking up while the player aims: the star swells, holds and settles back, a size per variant.
    *[mv(f"Role_UpHead0{k}_{part}_Ani", "star", frames, over=over, scale=scale)
      for k, scale in ((1, 1.3), (2, 1.45), (3, 1.6))
      for part, frames, over in (("One", 12, None), ("Two", 40, 8), ("Three", 12, None))],
])
# The pet is a pink ball that bobs, jumps at a combo of 6 and shines at the end of a won stage.
ARMATURES["Battle/Animation/Pet_Animation.ExportJson"] = ("Pet_Animation", PINK, [
    mv("Pet_Normal_Animation", "fall_purple", 90, True, over=45, scale=0.8),
    mv("Pet_Combo5Hit_Animation", "star", 45, scale=1.2),
    mv("Pet_GameEnd_Animation", "star", 60, scale=1.6),
])
# The death line pulses across the board's width.
ARMATURES["Endless/Animation/Mode_Endless_Ani.ExportJson"][2].append(
    mv("Endless_Life_Ani", "banner", 60, True, scale=[2.6, 0.35]))

# The combo displays' armature, written beside the table: the counter's fly-in (its frame event brings the
# counter's pictures) and fly-out, and the three words, each a label that pops up during its own movement
# over a burst of stars and fades before the word is taken away.
COMBO_FILE = "Battle/Animation/Common_Combo_Animation.ExportJson"
COMBO_WORDS = {"Cool": "#8fe07a", "Great": "#ffd45a", "Magical": "#d9a0ff"}


def combo_manifest():
    doc = manifest("Common_Combo_Animation", GOLD, [
        mv("Battle_Rainbow_ShowUp_Animation", "banner", 40, events=[{"frame": 20, "name": "ComboCount"}]),
        mv("Battle_Rainbow_TakeOff_Animation", "burst", 24),
        *[mv(f"Battle_letter_{word}_Animation", "star", 120, over=40, scale=2.5) for word in COMBO_WORDS],
    ])
    armature = doc["armatures"][0]
    middle = [armature["size"][0] // 2, 64]
    # The counter stands at the right edge of the board: its ribbon flies in to the left of it.
    for movement in armature["movements"][:2]:
        movement["tracks"].append({"bone": "fx", "property": "position", "keys": [{"frame": 0, "value": [0, 64]}]})
    for word, colour in COMBO_WORDS.items():
        armature["shapes"].append({"name": word.lower(), "type": "label", "position": middle, "text": word,
                                   "fontSize": 110, "color": colour, "opacity": 0})
        movement = next(m for m in armature["movements"] if m["name"] == f"Battle_letter_{word}_Animation")
        movement["tracks"] += [
            {"bone": word.lower(), "property": "opacity",
             "keys": [{"frame": 0, "value": 0}, {"frame": 6, "value": 255}, {"frame": 100, "value": 255},
                      {"frame": 120, "value": 0}]},
            {"bone": word.lower(), "property": "scale",
             "keys": [{"frame": 0, "value": 0.3}, {"frame": 8, "value": 1.25}, {"frame": 14, "value": 1}]},
        ]
    return doc


def picture(family, index):
    return f"Movement_{family}_{index:02d}.png"


def manifest(name, tint, movements):
    families = []
    for m in movements:
        if m["family"] not in families:
            families.append(m["family"])
    # A blank glint at rest, so an armature shows nothing until a movement plays.
    if "shimmer" not in families:
        families.append("shimmer")
    frames, first = [], {}
    for family in families:
        first[family] = len(frames)
        frames += [picture(family, i) for i in range(FAMILIES[family])]
    size = 400 if "banner" in families else 128
    shape = {"name": "fx", "type": "sprite", "position": [size // 2, 64], "color": tint, "frames": frames,
             "display": first["shimmer"]}
    out = []
    for m in movements:
        count = FAMILIES[m["family"]]
        over = m["over"] or m["frames"]
        keys = [{"frame": round(i * over / count), "value": first[m["family"]] + i} for i in range(count)]
        tracks = [{"bone": "fx", "property": "display", "keys": keys}]
        if m["scale"] is not None:
            tracks.append({"bone": "fx", "property": "scale", "keys": [{"frame": 0, "value": m["scale"]}]})
        movement = {"name": m["name"], "frames": m["frames"], "loop": m["loop"]}
        if m["events"]:
            movement["events"] = m["events"]
        movement["tracks"] = tracks
        out.append(movement)
    return {"sheets": [SHEET], "armatures": [{"name": name, "size": [size, 128], "anchor": [0.5, 0.5],
                                             "shapes": [shape], "movements": out}]}


def dumps(doc):
    """Indented JSON with short lists and key objects kept on one line."""
    def flat(v):
        return isinstance(v, (int, float, str)) or (isinstance(v, dict) and "frame" in v and len(v) <= 2)

    def emit(v, indent):
        pad = "  " * indent
        if isinstance(v, dict):
            if flat(v) or all(not isinstance(x, (dict, list)) for x in v.values()) and len(v) <= 2:
                return json.dumps(v)
            items = [f'{pad}  {json.dumps(k)}: {emit(x, indent + 1)}' for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list):
            if all(flat(x) for x in v) and len(json.dumps(v)) < 100:
                return json.dumps(v)
            if all(isinstance(x, str) for x in v):
                return "[\n" + ",\n".join(f"{pad}  {json.dumps(x)}" for x in v) + "\n" + pad + "]"
            return "[\n" + ",\n".join(f"{pad}  {emit(x, indent + 1)}" for x in v) + "\n" + pad + "]"
        return json.dumps(v)

    return emit(doc, 0) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--res", default=os.path.join(ROOT, "res"))
    parser.add_argument("--check", action="store_true", help="report differing files, write nothing")
    args = parser.parse_args()
    differing = 0
    docs = [(rel, manifest(name, tint, movements)) for rel, (name, tint, movements) in ARMATURES.items()]
    docs.append((COMBO_FILE, combo_manifest()))
    for rel, doc in docs:
        text = dumps(doc)
        target = os.path.join(args.res, rel)
        old = open(target, encoding="utf-8").read() if os.path.exists(target) else None
        if old == text:
            continue
        differing += 1
        if args.check:
            print(f"armatures: {rel} differs from the table")
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as f:
            f.write(text)
    print(f"armatures: {len(docs)} manifests, {differing} {'differing' if args.check else 'written'}")
    return 1 if args.check and differing else 0


if __name__ == "__main__":
    sys.exit(main())
