#!/usr/bin/env python3
"""Writes the res/ files that the resource list (src/resList.h) names and that do not exist yet.

The output is committed; the build never runs this script. Files that exist are left alone (screens
add their widgets to the layouts by hand), unless --force is given:

    python3 tools/resgen/resgen.py [--res res] [--force]

What it writes, all deterministic (two runs give the same bytes):
- each layout (.json): our layout format with one root panel named "<code>_Genroot", where the code is
  the layout's number and the capital letters of its name ("02SL" for 02_ShengLi);
- the loading screen "LoadingScene/loadingGui_1.json".

It writes no sounds, sprite sheets or armature manifests: the build's asset step draws the sheets and
synthesises the sounds (tools/artgen), and tools/artgen/armatures.py writes the manifests. A file of
those under res/ would be found before the generated one and hide it.
"""

import argparse
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES_LIST = os.path.join(ROOT, "src", "resList.h")

DESIGN = [1080, 1920]
# Layout codes that do not follow the capital-letter rule.
CODE_EXCEPTIONS = {"02_Loading": "02LOD", "03_IdTianJia": "03IDTJ"}
LOADING_LAYOUT = "LoadingScene/loadingGui_1.json"


def read_res_list():
    """The (constant, path) pairs of the resource list."""
    text = open(RES_LIST, encoding="utf-8").read()
    return re.findall(r'X\((g_name_\w+),\s*"([^"]+)"\)', text)


def layout_code(stem):
    if stem in CODE_EXCEPTIONS:
        return CODE_EXCEPTIONS[stem]
    group, name = stem.split("_", 1)
    return group + "".join(c for c in name if c.isupper())


def layout(root_name, children=None):
    root = {"name": root_name, "kind": "Layout", "size": DESIGN}
    if children:
        root["children"] = children
    return {"version": 1, "designSize": {"width": DESIGN[0], "height": DESIGN[1]}, "root": root}


def loading_layout():
    return layout("Loading_Genroot", [
        {"name": "Loading_BeiJingpanel", "kind": "Layout", "size": DESIGN,
         "backgroundImage": "CommonRes/Image/Common_bg_loading.png"},
        {"name": "Loading_WenZitext", "kind": "Text", "position": [540, 900], "text": "Loading...", "fontSize": 48},
        {"name": "Loading_JinDuDiimage", "kind": "ImageView", "position": [540, 800], "size": [616, 40],
         "image": "CommonRes/Image/Common_loading_bar_trough.png"},
        {"name": "Loading_JinDubar", "kind": "LoadingBar", "position": [540, 800], "size": [600, 24],
         "image": "CommonRes/Image/Common_loading_bar.png", "percent": 0},
    ])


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--res", default=os.path.join(ROOT, "res"))
    parser.add_argument("--force", action="store_true", help="rewrite files that exist")
    args = parser.parse_args()

    jobs = []
    for constant, path in read_res_list():
        stem = os.path.splitext(os.path.basename(path))[0]
        if constant.startswith("g_name_json_"):
            jobs.append((path, lambda s=stem: layout(layout_code(s) + "_Genroot")))
    jobs.append((LOADING_LAYOUT, loading_layout))

    written = 0
    for rel, make in jobs:
        target = os.path.join(args.res, rel)
        if os.path.exists(target) and not args.force:
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        write_json(target, make())
        written += 1
    print(f"resgen: {written} file(s) written, {len(jobs) - written} kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
