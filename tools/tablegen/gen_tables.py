#!/usr/bin/env python3
"""Writes the 25 config tables of data/ from the rules and lists below.

The output is committed; the build never runs this script. Run it after changing a rule here,
then run check_tables.py:

    python3 tools/tablegen/gen_tables.py [--out data]

Every row carries exactly the columns of columns.py, written in that order, one row per line.
"""

import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import columns  # noqa: E402
import gamefacts as gf  # noqa: E402
import texts  # noqa: E402

COLOUR_WORDS = {0: None, 1: "red", 2: "yellow", 3: "blue", 4: "green", 5: "purple", 99: "random"}
ALL_COLOURS = [99, 1, 2, 3, 4, 5]
NO_COLOUR = [0]

# ---------------------------------------------------------------------------------------------
# Bubble: one row per (kind, colour). Ids follow the kind numbers: 100-144 are the board kinds
# that stage layouts may hold (a layout byte is an id), 145-169 are id = type + 124 (props,
# countdown bombs, gift chest, fire dragon, empty vine cell), and the item numbers 2000-2006.
#
# Columns per kind: (type, name, anipath, trigger, clear, drop, isroot, colours).
# trigger: 1 contact, 2 neighbour before elimination, 3 neighbour in elimination, 4 infection,
# 5 after the drop, 0 never. drop: 0 falls, 1 goes off in place when it loses support.
BOARD_KINDS = [
    (1, "normal", "02_PuTongQiu_Animation", 0, 1, 0, 0, ALL_COLOURS),
    (2, "fog", "Element_CloudBall_Animation", 2, 1, 0, 0, ALL_COLOURS),
    (3, "lineclear", "02_XiaoHangQiu_Animation", 3, 1, 1, 0, NO_COLOUR),
    (4, "stone", "02_HeiTieQiu_Animation", 0, 1, 0, 0, NO_COLOUR),
    (5, "blackhole", "Element_BlackHole_Animation", 1, 1, 0, 0, NO_COLOUR),
    (6, "bomb", "02_BaoZhaQiu_Animation", 3, 1, 1, 0, NO_COLOUR),
    (7, "threeeyes", "Element_TristateBall_Animation", 5, 1, 0, 0, NO_COLOUR),
    (8, "bat", "02_bat_Animation", 0, 1, 0, 0, ALL_COLOURS),
    (9, "infect", "02_ChuanRanQiu_Animation", 4, 1, 0, 0, NO_COLOUR),
    (10, "extramoves", "02_ExtraLifeBall_Animation", 3, 1, 0, 0, NO_COLOUR),
    (11, "colorchange", "02_BianSeQiu_Animation", 5, 1, 0, 0, ALL_COLOURS),
    (12, "revolveright", "02_XuanZhuanQiu_Animation", 5, 1, 0, 0, NO_COLOUR),
    (13, "revolveleft", "02_XuanZhuanQiu_Animation", 5, 1, 0, 0, NO_COLOUR),
    (14, "mouse", "Mode_Save_Animation", 0, 1, 0, 0, NO_COLOUR),
    (15, "frog", "Mode_Save_Animation", 0, 1, 0, 0, NO_COLOUR),
    (16, "owl", "Mode_Save_Animation", 0, 1, 0, 0, NO_COLOUR),
    (17, "air", "Mode_Save_Animation", 0, 1, 0, 0, NO_COLOUR),
    (18, "ghost", "02_XiaoYouLing_Animation", 5, 0, 0, 1, NO_COLOUR),
]
# The boss: asleep (colour 99, not clearable) and awake in each colour (clearable).
BOSS_ROWS = [
    (138, 99, 0),
    (139, 1, 1), (140, 2, 1), (141, 3, 1), (142, 4, 1), (143, 5, 1),
]
BOSS_FILL = (144, 20, "bossfill", "Mode_Boss_Animation", 3, 0, 0, 1)

# Ids 145 to 169: type = id - 124. (id, name, anipath, trigger, clear, drop, is a prop)
SPECIAL_ROWS = [
    (145, "rainbow", "02_CaiHong_Animation", 0, 1, 0, True),
    (146, "fireball", "Item_FireBall_Animation", 0, 1, 0, True),
    (147, "magicwand", "", 0, 1, 0, True),
    (148, "lavaball", "", 0, 1, 0, True),
    (149, "tenshots", "", 0, 1, 0, True),
    (150, "fairy", "Item_Fairy_Animation", 0, 0, 0, True),
] + [
    (150 + n, f"countdown_{n}", "Element_HoleCreate_Animation", 5, 1, 0, False)
    for n in range(1, 9)
] + [
    (159, "giftchest", "Common_UI_Animation", 3, 1, 0, False),
    (160, "reserved", "", 0, 0, 0, True),
    (161, "longaim", "", 0, 0, 0, True),
    (162, "firedragon", "Element_Dragon_Animation", 3, 1, 0, False),
    (163, "vinefill", "Element_Vine_Ani", 0, 0, 0, False),
    (164, "multiplier", "Item_SuperLifeBall_Animation", 0, 0, 0, True),
    (165, "impact", "", 0, 0, 0, True),
    (166, "shield", "", 0, 0, 0, True),
    (167, "rebound", "", 0, 0, 0, True),
    (168, "pause", "", 0, 0, 0, True),
    (169, "meteor", "", 0, 0, 0, True),
]

# Items that are no board kind: they use type 36, a kind number the bubble factory never builds.
ITEM_TYPE = 36
ITEM_ROWS = [
    (gf.ENERGY, "CommonRes/Image/Item_energy", "CommonRes/Image/Item_energy_gray"),
    (gf.LEAVES, "Achievement/Image/Achievement_pic_jinbi_00",
     "Achievement/Image/Achievement_pic_jinbi_01"),
    (gf.ENERGY_BOTTLE, "CommonRes/Image/Common_pic_tiliping_00",
     "CommonRes/Image/Common_pic_tiliping_01"),
    (2003, "Shop/Image/Shop_pic_daojv_01", "Shop/Image/Shop_pic_daojv_01_gray"),
    (2004, "Shop/Image/Shop_pic_daojv_00", "Shop/Image/Shop_pic_daojv_00_gray"),
    (2005, "Shop/Image/Shop_pic_daojv_02", "Shop/Image/Shop_pic_daojv_02_gray"),
    (gf.ENDLESS_TICKET, "CommonRes/Image/Item_ticket", "CommonRes/Image/Item_ticket_gray"),
]


def bubble_row(bubble_id, kind, colour, pic, anipath, trigger, clear, drop, isroot):
    return {
        "anipath": anipath,
        "isroot": isroot,
        "color": colour,
        "clear": clear,
        "drop": drop,
        "picpath": pic,
        "trigger": trigger,
        "picgray": pic + "_gray",
        "type": kind,
        "id": bubble_id,
    }


def board_pic(name, colour):
    word = COLOUR_WORDS[colour]
    return f"Battle/Image/Bubble_{name}" + (f"_{word}" if word else "")


def make_bubble():
    rows = []
    next_id = 100
    for kind, name, anipath, trigger, clear, drop, isroot, colours in BOARD_KINDS:
        for colour in colours:
            rows.append(bubble_row(next_id, kind, colour, board_pic(name, colour), anipath,
                                   trigger, clear, drop, isroot))
            next_id += 1
    assert next_id == 138
    for bubble_id, colour, clear in BOSS_ROWS:
        rows.append(bubble_row(bubble_id, 19, colour, board_pic("boss", colour),
                               "Mode_Boss_Animation", 0, clear, 0, 1))
    fill_id, fill_type, fill_name, fill_ani, trigger, clear, drop, isroot = BOSS_FILL
    rows.append(bubble_row(fill_id, fill_type, 0, board_pic(fill_name, 0), fill_ani, trigger,
                           clear, drop, isroot))
    for bubble_id, name, anipath, trigger, clear, drop, is_prop in SPECIAL_ROWS:
        pic = f"Battle/Image/Prop_{name}" if is_prop else board_pic(name, 0)
        rows.append(bubble_row(bubble_id, bubble_id - 124, 0, pic, anipath, trigger, clear, drop,
                               0))
    for item_id, pic, gray in ITEM_ROWS:
        row = bubble_row(item_id, ITEM_TYPE, 0, pic, "", 0, 0, 0, 0)
        row["picgray"] = gray
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------------------------
# c_stage: 90 map stages (the sixth chapter, 76-90, is built on the map but never opens) and the
# endless row 10001.

# Occupied cells of the layouts grow with the stage number within each group's range.
CELL_RANGE = {1: (35, 221), 2: (31, 67), 3: (69, 217), 4: (100, 315)}


def estimated_cells(kind, stage):
    group = gf.STAGE_GROUPS[kind]
    first, last = CELL_RANGE[kind]
    place = group.index(stage) / (len(group) - 1)
    return first + (last - first) * place


def round_to(value, step):
    return int(step * round(value / step))


def stage_scores(kind, stage):
    # Most points come from bubbles falling into the pots (100 to 1000 each, 440 on average);
    # the thresholds scale with the board and rise a little from chapter to chapter.
    cells = estimated_cells(kind, stage)
    chapter = math.ceil(stage / gf.STAGES_PER_CHAPTER)
    factor = 1 + 0.03 * (chapter - 1)
    return (round_to(cells * 110 * factor, 500), round_to(cells * 240 * factor, 500),
            round_to(cells * 380 * factor, 500))


def stage_marks():
    marks = {}
    for stage in gf.STAGE_GROUPS[1]:
        marks[stage] = gf.CLASSIC_ROW_CELLS
    for stage in gf.STAGE_GROUPS[2]:
        marks[stage] = gf.RELEASE_GOAL
    save_animals = [3, 4, 4, 5, 5, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 10]
    for stage, animals in zip(gf.STAGE_GROUPS[3], save_animals):
        marks[stage] = animals
    for stage, bosses in zip(gf.STAGE_GROUPS[4], gf.DEFEAT_BOSS_COUNTS):
        marks[stage] = bosses
    return marks


# Random-fill bands (mean pattern weight): low weights give large one-colour patches, which is
# easier. The lower bound stays at or below 30 so that two-colour layouts can reach the band.
FILL_BANDS = {1: (18, 28), 2: (22, 32), 3: (25, 35), 4: (28, 38), 5: (30, 40), 6: (30, 40)}
FIRST_STAGES_FILL = (12, 22)  # stages 1 to 3

# Chapter unlock, read on each chapter's first stage: (hours of the countdown, leaves).
CHAPTER_UNLOCK = {2: (12, 60), 3: (24, 90), 4: (24, 120), 5: (48, 150), 6: (72, 200)}

# Teaching screens before the first stage of each stage type: (guideid, project, movement).
TEACHING = {
    1: (1, "Mode_Common_Animation", "Mode_TopClear_Point_Animation"),
    5: (2, "02_XiaoYouLing_Animation", "02_XiaoYouLingGaoXing01_Animation"),
    10: (3, "Mode_Save_Animation", "Mode_Save_Animal_Big_Normal_Animation"),
    15: (4, "Mode_Boss_Animation", "Mode_Boss_Red_Normal_Animation"),
}

# Props given once when a stage is first tried, after the prop has been unlocked.
STAGE_GIFTS = {13: 145, 15: 146, 19: 147, 31: 145, 46: 146, 61: 147}

# Squirrel tasks handed out by winning these stages.
SQUIRREL_STAGES = {7: 1, 17: 2, 27: 3, 37: 4, 47: 5, 57: 6, 67: 7}


def stage_widgets(place):
    return {
        "mapbtn": f"01ZJ_GuanKa{place:02d}button",
        "btnnum": f"01ZJ_GuanKaShu{place:02d}label",
        "headicon": f"01ZJ_TouXiang{place:02d}panel",
    }


def make_stage():
    marks = stage_marks()
    rows = []
    for stage in range(1, gf.MAP_STAGES + 1):
        chapter = math.ceil(stage / gf.STAGES_PER_CHAPTER)
        place = stage - (chapter - 1) * gf.STAGES_PER_CHAPTER
        # The locked sixth chapter reuses the layouts of the fifth, so that every row names a
        # layout that exists.
        layout_stage = stage if stage <= gf.MAX_LEVEL else stage - gf.STAGES_PER_CHAPTER
        kind = gf.STAGE_TYPE[layout_stage]
        score1, score2, score3 = stage_scores(kind, layout_stage)
        if stage > gf.MAX_LEVEL:
            score1, score2, score3 = (round_to(s * 1.1, 500) for s in (score1, score2, score3))
        minthr, maxthr = FILL_BANDS[chapter] if stage > 3 else FIRST_STAGES_FILL
        guideid, aniproject, aniname = TEACHING.get(stage, (0, "", ""))
        first = place == 1
        hours, money = CHAPTER_UNLOCK.get(chapter, (0, 0)) if first else (0, 0)
        widgets = stage_widgets(place)
        rows.append({
            "needlock": 1 if first and chapter > 1 else 0,
            "pic": f"Battle/Image/Battle_pic_beijing_{chapter:02d}.png",
            "minthr": minthr,
            "score1": score1,
            "score2": score2,
            "score3": score3,
            "aniname": aniname,
            "id": stage,
            "guideid": guideid,
            "headicon": widgets["headicon"],
            "mark": marks[layout_stage],
            "unlockimage1": "01ZJ_JieSuoimage" if place == gf.STAGES_PER_CHAPTER else "",
            "maxthr": maxthr,
            "type": kind,
            "btnnum": widgets["btnnum"],
            "ifguide": 1 if guideid else 0,
            "map": f"Stage.Data.Stage_{layout_stage:03d}",
            "squirrel": SQUIRREL_STAGES.get(stage, 0),
            "chapter": chapter,
            "aniproject": aniproject,
            "unlock_money": money,
            "gift": str(STAGE_GIFTS[stage]) if stage in STAGE_GIFTS else "",
            "unlock_time": hours,
            "mapbtn": widgets["mapbtn"],
        })
    rows.append({
        "needlock": 0,
        "pic": "Battle/Image/Battle_pic_beijing_wujin.png",
        "minthr": 30,
        "score1": 20000,
        "score2": 60000,
        "score3": 120000,
        "aniname": "",
        "id": gf.ENDLESS_STAGE_ID,
        "guideid": 0,
        "headicon": "",
        "mark": 0,
        "unlockimage1": "",
        "maxthr": 40,
        "type": 5,
        "btnnum": "",
        "ifguide": 0,
        "map": "Stage.Data.Endless_01_01",
        "squirrel": 0,
        "chapter": 0,
        "aniproject": "",
        "unlock_money": 0,
        "gift": "",
        "unlock_time": 0,
        "mapbtn": "",
    })
    return rows


# ---------------------------------------------------------------------------------------------
# Endless mode: ten bands of five layouts each (Endless_BB_01 .. Endless_BB_05) and three bonus
# bands of three layouts each (Relaxed_1NN_01 .. Relaxed_1NN_03).
ENDLESS_LAYOUTS_PER_BAND = 5
BONUS_LAYOUTS_PER_BAND = 3
ENDLESS_BANDS = [(14, 24), (16, 26), (17, 27), (19, 29), (20, 30), (22, 32), (24, 34),
                 (25, 35), (27, 37), (28, 38)]
BONUS_BANDS = {101: (10, 20, [146]), 102: (10, 20, [145]), 103: (10, 20, [145, 146, 148])}


def make_endless():
    rows = []
    for band, (minthr, maxthr) in enumerate(ENDLESS_BANDS, start=1):
        rows.append({"maxstage": ENDLESS_LAYOUTS_PER_BAND, "limit1": -1, "minstage": 1,
                     "limit3": -1, "limit2": -1, "paragraph": band, "minthr": minthr,
                     "maxthr": maxthr, "type": 1, "id": band})
    for band, (minthr, maxthr, bullets) in BONUS_BANDS.items():
        limits = bullets + [-1] * (3 - len(bullets))
        rows.append({"maxstage": BONUS_LAYOUTS_PER_BAND, "limit1": limits[0], "minstage": 1,
                     "limit3": limits[2], "limit2": limits[1], "paragraph": 0,
                     "minthr": minthr, "maxthr": maxthr, "type": 2, "id": band})
    return rows


def make_endless_dailyaward():
    boxes = [(3, 10, 167, 1), (6, 20, 168, 1), (10, 30, 169, 1), (15, 50, 165, 1),
             (20, 80, 166, 2)]
    return [{"item2": prop, "item1": gf.LEAVES, "quantity1": leaves, "id": box,
             "quantity2": props, "stage": stage}
            for box, (stage, leaves, prop, props) in enumerate(boxes, start=1)]


def make_endless_rankaward():
    # Rank range and up to seven rewards; unused places hold item 0 with count 0.
    bands = [
        (1, 1, [(gf.LEAVES, 500), (145, 5), (146, 5), (147, 5), (167, 5), (168, 5), (169, 5)]),
        (2, 2, [(gf.LEAVES, 300), (145, 3), (146, 3), (147, 3), (167, 3), (168, 3), (169, 3)]),
        (3, 3, [(gf.LEAVES, 200), (145, 2), (146, 2), (147, 2), (167, 2), (168, 2)]),
        (4, 10, [(gf.LEAVES, 120), (145, 1), (146, 1), (167, 2), (168, 1)]),
        (11, 50, [(gf.LEAVES, 80), (145, 1), (167, 1)]),
        (51, 100, [(gf.LEAVES, 50), (167, 1)]),
        (101, 500, [(gf.LEAVES, 20)]),
    ]
    rows = []
    for row_id, (rank_min, rank_max, rewards) in enumerate(bands, start=1):
        rewards = rewards + [(0, 0)] * (7 - len(rewards))
        row = {}
        for column, _ in columns.TABLES["c_endless_rankaward"]:
            if column.startswith("item"):
                row[column] = rewards[int(column[4:]) - 1][0]
            elif column.startswith("quantity"):
                row[column] = rewards[int(column[8:]) - 1][1]
        row.update({"rank_min": rank_min, "rank_max": rank_max, "id": row_id})
        rows.append(row)
    return rows


def make_invite():
    quests = [(1, (gf.LEAVES, 20), (gf.ENERGY, 5)), (3, (gf.LEAVES, 60), (145, 2)),
              (5, (gf.LEAVES, 100), (146, 3)), (10, (gf.LEAVES, 200), (147, 5))]
    return [{"item2": item2, "item1": item1, "quest": quest, "count1": count1,
             "count2": count2, "id": row_id, "size": 1}
            for row_id, (quest, (item1, count1), (item2, count2)) in enumerate(quests, start=1)]


def make_colorsequence():
    # The first two stages open with a scripted alternation of the stage's first two colours.
    return [{"colorseq": "1212121212", "id": 1}, {"colorseq": "1122112211", "id": 2}]


# ---------------------------------------------------------------------------------------------
# Tasks and rewards.

ACHIEVEMENTS = [
    # (id, hide, type, levels, (item, count) per level)
    (1, 0, 0, (1, 3, 5), ((gf.LEAVES, 20), (145, 2), (gf.LEAVES, 100))),
    (2, 0, 1, (100000, 1000000, 5000000), ((gf.LEAVES, 20), (146, 2), (gf.LEAVES, 100))),
    (3, 0, 0, (5, 10, 20), ((gf.LEAVES, 10), (148, 2), (gf.LEAVES, 50))),
    (4, 0, 0, (10, 20, 40), ((gf.LEAVES, 10), (145, 1), (gf.LEAVES, 50))),
    (5, 0, 0, (15, 30, 60), ((gf.LEAVES, 10), (146, 1), (gf.LEAVES, 50))),
    (6, 0, 1, (10, 50, 200), ((gf.LEAVES, 10), (149, 1), (gf.LEAVES, 60))),
    (7, 0, 1, (10, 50, 200), ((gf.LEAVES, 10), (147, 1), (gf.LEAVES, 60))),
    (8, 0, 1, (20, 100, 400), ((gf.LEAVES, 10), (148, 1), (gf.LEAVES, 60))),
    (9, 0, 1, (5, 25, 100), ((gf.LEAVES, 10), (145, 1), (gf.LEAVES, 60))),
    (10, 0, 1, (10, 50, 200), ((gf.LEAVES, 10), (146, 1), (gf.LEAVES, 60))),
    (11, 0, 1, (20, 100, 400), ((gf.LEAVES, 10), (147, 1), (gf.LEAVES, 60))),
    (12, 0, 1, (5, 25, 100), ((gf.LEAVES, 10), (149, 1), (gf.LEAVES, 60))),
    (13, 0, 1, (5, 25, 100), ((gf.LEAVES, 10), (148, 1), (gf.LEAVES, 60))),
    (14, 0, 1, (5, 25, 100), ((gf.LEAVES, 10), (145, 1), (gf.LEAVES, 60))),
    (15, 0, 1, (10, 50, 200), ((gf.LEAVES, 10), (146, 1), (gf.LEAVES, 60))),
    (16, 0, 1, (20, 100, 500), ((gf.LEAVES, 10), (147, 1), (gf.LEAVES, 60))),
    (17, 0, 1, (5, 30, 100), ((gf.LEAVES, 10), (gf.ENERGY_BOTTLE, 1), (gf.LEAVES, 60))),
    (18, 0, 1, (5, 30, 100), ((gf.LEAVES, 10), (gf.ENERGY_BOTTLE, 1), (gf.LEAVES, 60))),
    (19, 0, 1, (3, 10, 30), ((gf.LEAVES, 10), (gf.ENDLESS_TICKET, 1), (gf.LEAVES, 60))),
    (20, 0, 1, (1, 10, 50), ((gf.LEAVES, 10), (149, 2), (gf.LEAVES, 80))),
    (21, 0, 1, (3, 7, 30), ((gf.LEAVES, 10), (gf.ENERGY_BOTTLE, 2), (gf.LEAVES, 100))),
    (22, 0, 1, (10, 50, 200), ((gf.LEAVES, 10), (148, 2), (gf.LEAVES, 50))),
    (23, 0, 0, (10, 30, 75), ((gf.LEAVES, 30), (150, 2), (gf.LEAVES, 150))),
    (24, 1, 1, (1, 2, 3), ((gf.LEAVES, 5), (gf.LEAVES, 5), (gf.LEAVES, 10))),
]


def make_achievement():
    rows = []
    for ach_id, hide, kind, levels, rewards in ACHIEVEMENTS:
        rows.append({
            "hide": hide,
            "item2": rewards[1][0],
            "item3": rewards[2][0],
            "item1": rewards[0][0],
            "infoid": 200 + ach_id,
            "level1": levels[0],
            "level2": levels[1],
            "level3": levels[2],
            "type": kind,
            "count1": rewards[0][1],
            "count3": rewards[2][1],
            "count2": rewards[1][1],
            "nameid": 100 + ach_id,
            "id": ach_id,
        })
    return rows


BEGINNER_DAYS = [
    # (type, condition, count, item, quantity, restart): type 0 counts cleared stages; the
    # collect days count animals (136) or bosses (138).
    (0, 0, 5, gf.LEAVES, 20, 10),
    (0, 0, 10, 148, 2, 10),
    (1, 136, 5, gf.LEAVES, 30, 15),
    (0, 0, 15, 145, 2, 15),
    (1, 138, 3, gf.LEAVES, 40, 20),
    (1, 136, 15, 146, 2, 20),
    (1, 138, 6, 147, 3, 25),
]


def make_beginner():
    rows = []
    for day, (kind, condition, count, item, quantity, restart) in enumerate(BEGINNER_DAYS,
                                                                          start=1):
        rows.append({"count": count, "item": item, "condition": condition, "type": kind,
                     "id": 100 + day, "restart": restart, "quantity": quantity})
    # The final gift pays the configured awards (100 leaves, then 3 rainbow balls); its row
    # mirrors the first of them.
    rows.append({"count": 0, "item": gf.LEAVES, "condition": 0, "type": 0,
                 "id": gf.BEGINNER_PRESENT_ID, "restart": 0, "quantity": 100})
    return rows


SQUIRREL_TASKS = [
    # (id, condition, count, hours, item, quantity)
    (1, 100, 150, 24, gf.LEAVES, 30),
    (2, 136, 10, 24, 145, 2),
    (3, 138, 3, 48, gf.LEAVES, 50),
    (4, 100, 300, 24, 146, 2),
    (5, 136, 20, 48, gf.LEAVES, 80),
    (6, 138, 6, 48, 147, 2),
    (7, 100, 500, 24, gf.LEAVES, 100),
]


def make_squirrel():
    return [{"count": count, "item": item, "time": hours, "id": task_id,
             "condition": condition, "quantity": quantity}
            for task_id, condition, count, hours, item, quantity in SQUIRREL_TASKS]


STAR_LADDER = [
    # (stars, item, count, open); the last three need the sixth chapter's stars and stay closed.
    (5, gf.LEAVES, 10, 1), (10, 148, 1, 1), (15, gf.LEAVES, 15, 1), (20, 145, 1, 1),
    (30, gf.LEAVES, 20, 1), (40, 146, 1, 1), (50, gf.LEAVES, 30, 1), (60, 147, 1, 1),
    (70, gf.ENERGY_BOTTLE, 1, 1), (80, gf.LEAVES, 40, 1), (90, 149, 2, 1),
    (100, gf.LEAVES, 50, 1), (115, 150, 2, 1), (130, gf.LEAVES, 60, 1), (145, 145, 3, 1),
    (160, gf.ENDLESS_TICKET, 2, 1), (175, gf.LEAVES, 80, 1), (190, 146, 3, 1),
    (205, 147, 3, 1), (225, gf.LEAVES, 150, 1),
    (240, gf.LEAVES, 100, 0), (255, 145, 5, 0), (270, gf.LEAVES, 200, 0),
]


def make_startask():
    return [{"count": count, "info": texts.STAR_REWARD_INFO[item], "starlevel": stars,
             "item": item, "open": is_open, "id": level}
            for level, (stars, item, count, is_open) in enumerate(STAR_LADDER, start=1)]


# ---------------------------------------------------------------------------------------------
# Shop.

def purchase_row(offer_id, gold, discount, textid, item1=0, count1=0, item2=0, count2=0,
                 extra=()):
    more = list(extra) + [(0, 0)] * (3 - len(extra))
    return {"gold": gold, "item2": item2, "item3": more[0][0], "item1": item1,
            "textid": textid, "item5": more[2][0], "item4": more[1][0], "id": offer_id,
            "discount": discount, "type": offer_id // 100, "count1": count1,
            "count3": more[0][1], "count2": count2, "count5": more[2][1],
            "count4": more[1][1]}


ENERGY_PRICES = {1: 10, 2: 19, 3: 27, 4: 34, 5: 40}
# Three sizes of the in-battle props: counts with list price per unit and discounts.
THREE_SIZES = [(1, 1.0), (3, 0.9), (5, 0.8)]
UNIT_PRICE = {145: 30, 146: 40, 147: 50, 167: 30, 168: 30, 169: 40}
# Single offers of the pre-game props: three units at 80 % of the list price.
SINGLE_OFFERS = {148: 20, 149: 30, 150: 30, 161: 20, 164: 20, 165: 20, 166: 20}
REVIVE_PRICES = [30, 50, 80, 120, 180]


def make_purchase():
    rows = [purchase_row(100 + n, price, 1, texts.PURCHASE_ENERGY_TEXT, gf.ENERGY, n)
            for n, price in ENERGY_PRICES.items()]
    by_id = {}
    for prop, base in gf.THREE_SIZE_OFFERS.items():
        for k, (count, discount) in enumerate(THREE_SIZES):
            by_id[base + k] = purchase_row(base + k, UNIT_PRICE[prop] * count, discount,
                                           texts.prop_text_id(prop), prop, count)
    for prop, unit_price in SINGLE_OFFERS.items():
        offer = gf.PROP_OFFERS[prop]
        by_id[offer] = purchase_row(offer, unit_price * 3, 0.8, texts.prop_text_id(prop), prop, 3)
    rows += [by_id[k] for k in sorted(by_id) if k < 300]
    # Continue offers: the prop first, the extra shots (item 100) second.
    rows.append(purchase_row(301, 60, 1, texts.CONTINUE_TEXTS[301], 145, 1,
                             gf.EXTRA_SHOTS_ITEM, 5))
    rows.append(purchase_row(303, 60, 0.9, texts.CONTINUE_TEXTS[303], 148, 1,
                             gf.EXTRA_SHOTS_ITEM, 5))
    rows.append(purchase_row(401, 100, 0.57, texts.GIFT_PACK_TEXTS[401], 145, 3, 146, 3))
    rows.append(purchase_row(402, 300, 0.8, texts.GIFT_PACK_TEXTS[402], 147, 3, 148, 3))
    rows.append(purchase_row(403, 600, 0.7, texts.GIFT_PACK_TEXTS[403], 145, 5, 146, 5,
                             extra=[(147, 5)]))
    rows += [purchase_row(500 + n, price, 1, texts.REVIVE_TEXT)
             for n, price in enumerate(REVIVE_PRICES, start=1)]
    rows += [by_id[k] for k in sorted(by_id) if k > 600]
    rows.append(purchase_row(701, 30, 1, texts.TICKET_TEXT, gf.ENDLESS_TICKET, 1))
    return rows


# Leaves packs listed on the top-up tab in this order: (usd, leaves, bonus leaves). Pack 1 is the
# starter pack, sold once; pack 2 carries the popular badge and pack 5 the best-value badge.
LEAF_PACKS = [(0.99, 100, 100), (1.99, 120, 0), (4.99, 330, 30), (9.99, 700, 70),
              (19.99, 1500, 200), (29.99, 2400, 400), (49.99, 4200, 800),
              (69.99, 6000, 1200), (99.99, 9000, 2000)]
# Real-money prop packs (not listed): recharge id -> (prop, usd, units).
PROP_PACKS = {10: (148, 0.99, 5), 11: (149, 0.99, 5), 12: (145, 1.99, 5), 13: (146, 1.99, 5),
              14: (147, 1.99, 5)}
# App-store price tiers in yuan for the iOS table.
CNY_TIERS = {0.99: 6, 1.99: 12, 4.99: 30, 9.99: 68, 19.99: 128, 29.99: 198, 49.99: 328,
             69.99: 448, 99.99: 648}


def recharge_pic(item):
    pictures = {row["id"]: row["picpath"] for row in make_bubble()}
    return pictures[item]


def make_recharge():
    rows = []
    for order, (usd, leaves, bonus) in enumerate(LEAF_PACKS, start=1):
        rows.append({"productCode": gf.product_code(order), "usd": usd, "power": 0,
                     "unlimitedtime": 0, "itempic": recharge_pic(gf.LEAVES), "order": order,
                     "item": gf.LEAVES, "limit": 1 if order == 1 else 0, "unlimitedlife": 0,
                     "type": 1, "id": order, "present": bonus, "quantity": leaves})
    for recharge_id, (prop, usd, units) in PROP_PACKS.items():
        rows.append({"productCode": gf.product_code(recharge_id), "usd": usd, "power": 0,
                     "unlimitedtime": 0, "itempic": recharge_pic(prop),
                     "order": recharge_id - 9, "item": prop, "limit": 0, "unlimitedlife": 0,
                     "type": 2, "id": recharge_id, "present": 0, "quantity": units})
    assert [r["id"] for r in rows] == gf.RECHARGE_IDS
    return rows


def make_recharge_ios(recharge):
    rows = []
    for row in recharge:
        rows.append({"power": row["power"], "unlimitedtime": row["unlimitedtime"],
                     "itempic": row["itempic"],
                     "rmb": CNY_TIERS[row["usd"]],
                     "item": row["item"], "limit": row["limit"],
                     "unlimitedlife": row["unlimitedlife"], "quantity": row["quantity"],
                     "id": row["id"], "present": row["present"],
                     "productid": row["productCode"]})
    return rows


# ---------------------------------------------------------------------------------------------

def text_rows(table):
    return [{"text": text, "id": text_id} for text_id, text in sorted(table.items())]


def make_all():
    recharge = make_recharge()
    tables = {
        "Bubble": make_bubble(),
        "c_achievement": make_achievement(),
        "c_achievementtext": text_rows(texts.achievement_texts(ACHIEVEMENTS)),
        "c_activitytext": text_rows(texts.ACTIVITY),
        "c_beginner": make_beginner(),
        "c_colorsequence": make_colorsequence(),
        "c_endless": make_endless(),
        "c_endless_dailyaward": make_endless_dailyaward(),
        "c_endless_rankaward": make_endless_rankaward(),
        "c_errortext": text_rows(texts.ERRORS),
        "c_invite": make_invite(),
        "c_languagetext": text_rows(texts.LANGUAGE),
        "c_logintext": text_rows(texts.LOGIN),
        "c_purchase": make_purchase(),
        "c_purchasetext": text_rows(texts.PURCHASE),
        "c_randomname": text_rows(texts.random_names()),
        "c_recharge": recharge,
        "c_recharge_ios": make_recharge_ios(recharge),
        "c_squirrel": make_squirrel(),
        "c_stage": make_stage(),
        "c_startask": make_startask(),
        "c_startasktext": text_rows(texts.STAR_REWARD),
        "c_tipstext": text_rows(texts.TIPS),
        "c_tutorialtext": text_rows(texts.TUTORIAL),
        "c_uitext": text_rows(texts.UI),
    }
    assert list(tables) == list(columns.TABLES)
    return tables


def plain_number(value):
    # Whole factors are written as integers (a discount of 1, not 1.0).
    if isinstance(value, float) and value.is_integer():
        return int(value)
    return value


def dump_table(name, rows):
    order = [column for column, _ in columns.TABLES[name]]
    lines = []
    for row in rows:
        assert set(row) == set(order), (name, sorted(set(row) ^ set(order)))
        ordered = {column: plain_number(row[column]) for column in order}
        lines.append(json.dumps(ordered, ensure_ascii=False, separators=(", ", ": ")))
    return "[\n" + ",\n".join(lines) + "\n]\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "data"),
                        help="folder to write the tables into (default: the repo's data/)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, rows in make_all().items():
        path = os.path.join(args.out, name + ".json")
        with open(path, "w", encoding="utf-8") as out:
            out.write(dump_table(name, rows))
        print(f"{os.path.relpath(path)}: {len(rows)} rows")


if __name__ == "__main__":
    main()
