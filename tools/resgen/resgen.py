#!/usr/bin/env python3
"""Writes the res/ files that the resource list (src/resList.h) names and that do not exist yet.

The output is committed; the build never runs this script. Files that exist are left alone (screens
add their widgets to the layouts by hand), unless --force is given:

    python3 tools/resgen/resgen.py [--res res] [--force]

What it writes, all deterministic (two runs give the same bytes):
- each layout (.json): our layout format with one root panel named "<code>_Genroot", where the code is
  the layout's number and the capital letters of its name ("02SL" for 02_ShengLi);
- each skeletal animation (.ExportJson): an armature manifest defining the armature of the file's stem
  with the movements the game plays on it (MOVEMENTS below), drawn as a ring and a dot;
- each sprite sheet of g_name_list_plist: a JSON atlas with its texture name and no frames yet;
- each sound (.wav): mono 8-bit 8 kHz, a short tone for effects and a 2-second loop for music, its
  pitch taken from the name;
- the loading screen "LoadingScene/loadingGui_1.json" and its armature "loadingAni".
"""

import argparse
import json
import math
import os
import re
import sys
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES_LIST = os.path.join(ROOT, "src", "resList.h")

DESIGN = [1080, 1920]
# Layout codes that do not follow the capital-letter rule.
CODE_EXCEPTIONS = {"02_Loading": "02LOD", "03_IdTianJia": "03IDTJ"}
LOADING_LAYOUT = "LoadingScene/loadingGui_1.json"
LOADING_ANIMATION = "LoadingScene/Animation/loadingAni/loadingAni.ExportJson"

# The movements each armature offers; an armature not listed gets "Idle".
MOVEMENTS = {
    "02_BaoZhaQiu_Animation": ["Element_BombBall_Normal_Animation", "Element_BombBall_Explode_Animation"],
    "02_CaiHong_Animation": ["02_CaiHongChangTai_Animation", "02_QiuShanGuang_Animation"],
    "02_ChuanRanQiu_Animation": ["02_ChuanRanQiuChuFa_Animation", "02_ChuanRanQiuXiaoChu_Animation",
                                 "Element_Infectworm_Normal_Animation", "Element_Infectworm_Drop_Animation"],
    "02_ExtraLifeBall_Animation": ["02_ExtraLife_AddBall_Animation", "02_ExtraLife_Drop_Animation",
                                   "02_ExtraLife_Normal_Animation", "02_ExtraLife_Round_Animation"],
    "02_FaSheQiu_Animation": ["Launch_Arrow_Turn_Animation", "Launch_Spit_Light_Animation",
                              "Launch_Spit_LightBack_Animation"],
    "02_HeiTieQiu_Animation": ["Stone_Idle_Animation", "Stone_Drop_Animation"],
    "02_QiuChuXian_Animation": ["UI_Star_ComeOut_Animation"],
    "Battle_ComboHit_Animation": ["Battle_ComboHit_Drop_Animation", "Battle_ComboHit_BuckeetShine_01_Animation",
                                  "Battle_ComboHit_BuckeetShine_02_Animation"],
    "Battle_Leaf_Animation": ["02_QiuDiaoLuo_Animation"],
    "Common_UI_Animation": ["UI_Cache_Animation", "UI_Teach_Show_Animation", "UI_Teach_Click_Animation",
                            "UI_Button_Shine1_Animation", "UI_Button_Shine2_Animation", "UI_Gift_Normal_Ani",
                            "UI_ItemGive_Back_Ani", "UI_RightMark_Animation", "UI_Stage_Shine_Animation"],
    "Common_UI2_Animation": ["UI_BackShine_CireCle_Ani", "UI_ShineStarBig_Animation", "UI_ShineStar_Animation",
                             "UI_Item_Prompt_Ani", "UI_Gift_Back_Ani", "UI_Gift_Fore_Ani", "UI_Item_Get_Animation",
                             "UI_Love_Shine_Ani", "UI_Share_Star_Animation", "UI_Sprot_FlowerBloom_Ani",
                             "UI_WifiIcon_Animation"],
    "Common_UI3_Animation": ["UI_Succeed_Star_Ani"],
    "Element_Dragon_Animation": ["Dragon_Original_Ani", "Dragon_Fly_Ani", "Dragon_Normal_Ani"],
    "Item_ExtraLine_Ani": ["ExtraLife_New01_Ani", "ExtraLife_New02_Ani"],
    "Map_Common_Animation": ["Map_Lock_UnLock_Animation", "Map_Role_Animation"],
    "Mode_Endless_02_Ani": ["Endless_JiaFen_02_Ani", "Endless_JiaFen_03_Ani"],
    "Mode_Endless_Ani": ["Endless_ChongCi_Ani", "Endless_FanTan_Ani", "Endless_FangHuZhao_Ani", "Endless_JiaFen_Ani",
                         "Endless_LiuXing_Ani", "Endless_ReStart_Ani", "Endless_ShiJianJingZhi_Ani",
                         "Endless_ShowTime_01_Ani", "Endless_ShowTime_Ani", "Endless_Start_Ani"],
    "Role_Animation": ["Teach_Role_Ani", "Role_Normal_Animation"],
}
# Movements whose names say they repeat until replaced.
LOOP_WORDS = ("Normal", "Idle", "ChangTai", "Cache", "Round")

RATE = 8000
EFFECT_SECONDS = 0.15
MUSIC_SECONDS = 2.0


def read_res_list():
    """The (constant, path) pairs of the resource list and the sprite sheets of g_name_list_plist."""
    text = open(RES_LIST, encoding="utf-8").read()
    entries = re.findall(r'X\((g_name_\w+),\s*"([^"]+)"\)', text)
    plist = re.search(r"g_name_list_plist = \{([^}]*)\}", text)
    sheets = re.findall(r'"([^"]+)"', plist.group(1)) if plist else []
    return entries, sheets


def layout_code(stem):
    if stem in CODE_EXCEPTIONS:
        return CODE_EXCEPTIONS[stem]
    group, name = stem.split("_", 1)
    return group + "".join(c for c in name if c.isupper())


def hue(name):
    """A colour of its own for each name, for the placeholder shapes."""
    h = zlib.crc32(name.encode("utf-8"))
    return [80 + h % 176, 80 + (h >> 8) % 176, 80 + (h >> 16) % 176]


def layout(root_name, children=None):
    root = {"name": root_name, "kind": "Layout", "size": DESIGN}
    if children:
        root["children"] = children
    return {"version": 1, "designSize": {"width": DESIGN[0], "height": DESIGN[1]}, "root": root}


def loading_layout():
    return layout("Loading_Genroot", [
        {"name": "Loading_BeiJingpanel", "kind": "Layout", "size": DESIGN, "backgroundColor": [24, 40, 64],
         "backgroundOpacity": 255},
        {"name": "Loading_WenZitext", "kind": "Text", "position": [540, 900], "text": "Loading...", "fontSize": 48},
        {"name": "Loading_JinDubar", "kind": "LoadingBar", "position": [540, 800], "size": [600, 24],
         "percent": 0},
    ])


def movement(name, index):
    loop = any(word in name for word in LOOP_WORDS)
    return {
        "name": name,
        "duration": 0.5,
        "loop": loop,
        "tracks": [{"bone": "ring", "property": "scale",
                    "keys": [{"t": 0, "value": 0.6 + 0.1 * (index % 3)}, {"t": 0.25, "value": 1.1}, {"t": 0.5, "value": 1}]},
                   {"bone": "dot", "property": "rotation", "keys": [{"t": 0, "value": 0}, {"t": 0.5, "value": 360}]}],
    }


def armature(name, movements):
    return {"armatures": [{
        "name": name,
        "size": [160, 160],
        "anchor": [0.5, 0.5],
        "shapes": [
            {"name": "ring", "type": "circle", "position": [80, 80], "radius": 60, "color": hue(name),
             "filled": False, "lineWidth": 6},
            {"name": "dot", "type": "circle", "position": [80, 120], "radius": 14, "color": [255, 255, 255]},
        ],
        "movements": [movement(m, i) for i, m in enumerate(movements)],
    }]}


def tone(name, seconds, music):
    """8-bit unsigned mono samples: one decaying tone, or for music a loop of four notes."""
    base = 220 + zlib.crc32(name.encode("utf-8")) % 440
    count = int(RATE * seconds)
    samples = bytearray()
    for i in range(count):
        t = i / RATE
        if music:
            note = int(t * 2) % 4
            freq = base * (1, 1.25, 1.5, 1.25)[note]
            env = 0.35
        else:
            freq = base
            env = 0.6 * (1 - i / count)
        samples.append(int(128 + 127 * env * math.sin(2 * math.pi * freq * t)))
    return bytes(samples)


def dumps(value, indent=0):
    """JSON with two-space indents, and lists of plain values and small records kept on one line."""
    pad = "  " * (indent + 1)
    if isinstance(value, dict):
        flat = json.dumps(value, ensure_ascii=False)
        if not value or (len(flat) <= 90 and all(not isinstance(v, (dict, list)) or is_flat_list(v)
                                                 for v in value.values())):
            return flat
        items = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {dumps(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"
    if isinstance(value, list):
        if is_flat_list(value):
            return json.dumps(value, ensure_ascii=False)
        items = [pad + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + "  " * indent + "]"
    return json.dumps(value, ensure_ascii=False)


def is_flat_list(value):
    return isinstance(value, list) and all(not isinstance(v, (dict, list)) for v in value)


def write_json(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(doc))
        f.write("\n")


def write_wav(path, data):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--res", default=os.path.join(ROOT, "res"))
    parser.add_argument("--force", action="store_true", help="rewrite files that exist")
    args = parser.parse_args()

    entries, sheets = read_res_list()
    jobs = []
    for constant, path in entries:
        stem = os.path.splitext(os.path.basename(path))[0]
        if constant.startswith("g_name_json_"):
            jobs.append((path, lambda s=stem: ("json", layout(layout_code(s) + "_Genroot"))))
        elif constant.startswith("g_name_animation_"):
            jobs.append((path, lambda s=stem: ("json", armature(s, MOVEMENTS.get(s, ["Idle"])))))
        elif constant.startswith("g_name_music_"):
            music = path.startswith("Music/")
            seconds = MUSIC_SECONDS if music else EFFECT_SECONDS
            jobs.append((path, lambda s=stem, sec=seconds, m=music: ("wav", tone(s, sec, m))))
    for sheet in sheets:
        texture = os.path.splitext(os.path.basename(sheet))[0] + ".png"
        jobs.append((sheet, lambda t=texture: ("json", {"texture": t, "frames": {}})))
    jobs.append((LOADING_LAYOUT, lambda: ("json", loading_layout())))
    jobs.append((LOADING_ANIMATION, lambda: ("json", armature("loadingAni", ["Idle"]))))

    written = 0
    for rel, make in jobs:
        target = os.path.join(args.res, rel)
        if os.path.exists(target) and not args.force:
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        kind, content = make()
        if kind == "json":
            write_json(target, content)
        else:
            write_wav(target, content)
        written += 1
    print(f"resgen: {written} file(s) written, {len(jobs) - written} kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
