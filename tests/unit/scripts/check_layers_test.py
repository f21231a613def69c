#!/usr/bin/env python3
"""The layer check on small trees: one file that includes one header, and whether the check lets it pass;
and the systems' folders, which include each other one way only."""

import importlib.util
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[3] / "scripts" / "check-layers.py"

# Headers every tree has, one per layer, so that an include can name any layer.
HEADERS = [
    "platform/base/Ref.h",
    "src/config/constName.h",
    "src/resList.h",
    "src/framwork/fw.h",
    "src/world/utils/UIUtil.h",
    "src/world/system/alertPrompt/nullUI.h",
    "src/game.h",
    "src/entry.h",
    "tools/devserver/Service.h",
    # One header of a few of the battle's folders, lowest first.
    "src/world/system/game/logic/MapData.h",
    "src/world/system/game/bubble/NormalBubble.h",
    "src/world/system/game/effect/HitAnimate.h",
    "src/world/system/game/rules/GameController.h",
    "src/world/system/game/scene/SceneManager.h",
    "src/world/system/game/Battle.h",
]

# (including file, include line, passes). A failing case must name the file and the include.
CASES = [
    # Downward and same-layer includes.
    ("src/world/system/login/Login.cpp", '#include "world/utils/UIUtil.h"', True),
    ("src/world/system/login/Login.cpp", '#include "game.h"', True),
    ("src/game.cpp", '#include "world/system/alertPrompt/nullUI.h"', True),
    ("src/entry.cpp", '#include "game.h"', True),
    ("src/framwork/net/Socket.cpp", '#include "config/constName.h"', True),
    ("src/world/utils/Audio.cpp", '#include "resList.h"', True),
    ("src/world/utils/Other.cpp", '#include "UIUtil.h"', True),
    ("src/world/protocol/Msg.cpp", '#include "gs.pb.h"', True),
    ("tools/devserver/Server.cpp", '#include "world/utils/UIUtil.h"', True),
    ("tools/devserver/Server.cpp", '#include "Service.h"', True),
    ("src/world/utils/Other.cpp", "#include <vector>", True),
    # Upward includes, spelled each way the compiler would find them.
    ("src/world/utils/errors.cpp", '#include "world/system/alertPrompt/nullUI.h"', False),
    ("src/world/utils/errors.cpp", '#include "../system/alertPrompt/nullUI.h"', False),
    ("src/world/utils/errors.cpp", "#include <world/system/alertPrompt/nullUI.h>", False),
    ("src/world/network/net.cpp", '#include "game.h"', False),
    ("src/world/network/net.cpp", '#include "entry.h"', False),
    ("src/world/system/login/Login.cpp", '#include "entry.h"', False),
    ("src/framwork/mvc/view.cpp", '#include "world/utils/UIUtil.h"', False),
    ("src/framwork/net/coder.cpp", '#include "gs.pb.h"', False),
    ("src/config/config.cpp", '#include "framwork/fw.h"', False),
    ("platform/scene/Node.cpp", '#include "config/constName.h"', False),
    ("tools/devserver/Server.cpp", '#include "game.h"', False),
    ("src/entry.cpp", '#include "tools/devserver/Service.h"', False),
    # An include that names no file cannot be checked.
    ("src/world/utils/Other.cpp", '#include "world/utils/Gone.h"', False),
    # The battle's folders: down a tier, within a folder, and the files directly in game/ over them all.
    ("src/world/system/game/bubble/Gift.cpp", '#include "world/system/game/logic/MapData.h"', True),
    ("src/world/system/game/rules/walls.cpp", '#include "../effect/HitAnimate.h"', True),
    ("src/world/system/game/scene/Other.cpp", '#include "SceneManager.h"', True),
    ("src/world/system/game/GameSystem.cpp", '#include "world/system/game/scene/SceneManager.h"', True),
    ("src/world/system/game/GameSystem.cpp", '#include "Battle.h"', True),
    # Up a tier, relative or not, into the files directly in game/, across one tier, or from a new folder
    # that has no tier yet.
    ("src/world/system/game/logic/MapData.cpp", '#include "world/system/game/bubble/NormalBubble.h"', False),
    ("src/world/system/game/logic/MapData.cpp", '#include "../rules/GameController.h"', False),
    ("src/world/system/game/rules/walls.cpp", '#include "world/system/game/Battle.h"', False),
    ("src/world/system/game/bubble/Gift.cpp", '#include "world/system/game/effect/HitAnimate.h"', False),
    ("src/world/system/game/shop/Stall.cpp", '#include "world/system/game/logic/MapData.h"', False),
]


def make_tree(root, source, line):
    for header in HEADERS:
        path = root / header
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("#pragma once\n")
    path = root / source
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(f"// a test source\n{line}\n")


def run_check(root, *extra):
    return subprocess.run([sys.executable, str(SCRIPT), "--root", str(root), *extra], capture_output=True,
                          text=True, check=False)


class LayerCheckTest(unittest.TestCase):
    def test_each_include_passes_or_fails_naming_file_and_include(self):
        for source, line, passes in CASES:
            with self.subTest(source=source, line=line), tempfile.TemporaryDirectory() as tmp:
                root = Path(tmp)
                make_tree(root, source, line)
                result = run_check(root)
                if passes:
                    self.assertEqual(result.returncode, 0, result.stdout)
                    continue
                self.assertNotEqual(result.returncode, 0, result.stdout)
                target = line.split(None, 1)[1][1:-1]
                self.assertIn(f"{source}:2:", result.stdout)
                self.assertIn(f'"{target}"', result.stdout)

    def test_system_folders_include_each_other_one_way_only(self):
        # (files and the system headers they include, passes). A failing case names both includes.
        cases = [
            ({"src/world/system/login/Map.cpp": "world/system/shoping/Shop.h"}, True),
            ({"src/world/system/login/Map.cpp": "world/system/shoping/Shop.h",
              "src/world/system/shoping/Shop.cpp": "world/system/Door.h"}, True),
            ({"src/world/system/login/Map.cpp": "world/system/shoping/Shop.h",
              "src/world/system/shoping/Shop.cpp": "world/system/login/Map.h"}, False),
            ({"src/world/system/login/Map.cpp": "world/system/Door.h",
              "src/world/system/Door.cpp": "world/system/login/Map.h"}, False),
            # Inside one system's folder any include goes.
            ({"src/world/system/login/a/A.cpp": "world/system/login/b/B.h",
              "src/world/system/login/b/B.cpp": "world/system/login/a/A.h"}, True),
        ]
        headers = ["src/world/system/login/Map.h", "src/world/system/shoping/Shop.h",
                   "src/world/system/Door.h", "src/world/system/login/a/A.h", "src/world/system/login/b/B.h"]
        for files, passes in cases:
            with self.subTest(files=files), tempfile.TemporaryDirectory() as tmp:
                root = Path(tmp)
                make_tree(root, "src/world/utils/Other.cpp", "")
                for header in headers:
                    path = root / header
                    path.parent.mkdir(parents=True, exist_ok=True)
                    path.write_text("#pragma once\n")
                for source, target in files.items():
                    (root / source).write_text(f'// a test source\n#include "{target}"\n')
                result = run_check(root)
                if passes:
                    self.assertEqual(result.returncode, 0, result.stdout)
                    continue
                self.assertNotEqual(result.returncode, 0, result.stdout)
                for source, target in files.items():
                    self.assertIn(f'{source}:2 includes "{target}"', result.stdout)


    def test_a_waiting_upward_include_passes_until_it_is_gone(self):
        # The waiting list is read from the script and replaced by one upward include of the scene into the
        # tutorial, so the rule holds whether or not the tree has such includes today.
        spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
        script = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(script)
        source = "src/world/system/game/scene/Other.cpp"
        included = "src/world/system/game/guide/Guide.h"
        script.GAME_PENDING = {(source, included)}
        target = included[len("src/"):]
        for line, passes in ((f'#include "{target}"', True), ('#include "world/utils/UIUtil.h"', False)):
            with self.subTest(line=line), tempfile.TemporaryDirectory() as tmp:
                root = Path(tmp).resolve()
                make_tree(root, source, line)
                (root / included).parent.mkdir(parents=True, exist_ok=True)
                (root / included).write_text("#pragma once\n")
                problems = script.check_game_folders(root)
                if passes:
                    self.assertEqual(problems, [])
                else:
                    self.assertIn(f"{source}:1: no longer includes {included}", "\n".join(problems))


if __name__ == "__main__":
    unittest.main()
