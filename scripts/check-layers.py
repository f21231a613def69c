#!/usr/bin/env python3
"""Fails when a source of platform/, src/ or tools/ includes a header of a layer above its own, when two
system folders include each other, or when a file of one of the battle's folders (src/world/system/game/)
includes a folder above its own.

Each file belongs to the first layer whose path prefix it matches (LAYERS, below); a layer may include
itself and the layers it lists. Quoted and angle includes are resolved as the compiler would (beside the
including file, then the include roots); an include that resolves to no file of the tree is a system or
library header, except the headers protoc writes into the build tree (`*.pb.h`). A quoted include that
names no file at all is reported too, since it cannot be checked.

The systems (the folders of src/world/system, and its top files as one more) include each other one way
only: an include from one system's folder into another's counts as an edge, and a pair with edges both ways
is reported with one include of each way.

Usage: check-layers.py [--root DIR]
  --root   the repository (default: the parent of this script's folder)
"""

import argparse
import re
import sys
from pathlib import Path

# Layer name, path prefixes (first match wins, so the more specific prefixes come first) and the layers
# below it that it may include. Lists name every allowed layer, not just the next one down.
LAYERS = [
    ("engine", ["platform/"], []),
    ("config", ["src/config/", "src/resList."], ["engine"]),
    ("framework", ["src/framwork/"], ["engine", "config"]),
    ("systems", ["src/world/system/", "src/game.", "src/gameClock."],
     ["engine", "config", "framework", "proto", "world"]),
    ("world", ["src/world/"], ["engine", "config", "framework", "proto"]),
    ("entry", ["src/"], ["engine", "config", "framework", "proto", "world", "systems"]),
    # The stage tools' battle player plays layouts through the game's battle, so its source (not its
    # header) may use the systems; the rest of the tools reach it only through its header.
    ("battle player", ["tools/stagegen/BattlePlayer.cpp"],
     ["engine", "config", "framework", "proto", "world", "systems", "tools"]),
    # The stage tools read and write layouts with the game's own reader and cell codec, so the layout
    # record's source (not its header) may use them.
    ("stage layout reader", ["tools/stagegen/StageLayout.cpp"],
     ["engine", "config", "framework", "proto", "world", "systems", "tools"]),
    # The battle soak plays whole battles through the game's battle and scene manager, as the player does.
    ("battle soak", ["tools/soak/battlesoak.cpp"],
     ["engine", "config", "framework", "proto", "world", "systems", "tools"]),
    ("tools", ["tools/"], ["engine", "config", "framework", "proto", "world"]),
]
SCANNED = ("platform", "src", "tools")
# Include roots in the order the build searches them.
INCLUDE_ROOTS = ("src", ".")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer_of(relative):
    for name, prefixes, _ in LAYERS:
        if any(relative.startswith(p) for p in prefixes):
            return name
    return None


def allowed_for(layer):
    for name, _, below in LAYERS:
        if name == layer:
            return set(below) | {name}
    return set()


def resolve(root, source, kind, target):
    """The included file relative to `root`, "proto" for a generated schema header, None for a header
    from outside the tree."""
    candidates = []
    if kind == '"':
        candidates.append(source.parent / target)
    candidates += [root / r / target for r in INCLUDE_ROOTS]
    for candidate in candidates:
        if candidate.is_file():
            try:
                return candidate.resolve().relative_to(root).as_posix()
            except ValueError:
                return None
    if target.endswith(".pb.h"):
        return "proto"
    return None


def includes_under(root, base):
    """Each include of the sources below `base`: (the source's path from root, the line's number, the kind of
    quote, the target as written, the resolved path or "proto" or None)."""
    for source in sorted(base.rglob("*")):
        if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        text = source.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), start=1):
            match = INCLUDE_RE.match(line)
            if match:
                kind, target = match.groups()
                yield relative, number, kind, target, resolve(root, source, kind, target)


def check(root):
    problems = []
    for top in SCANNED:
        for relative, number, kind, target, included in includes_under(root, root / top):
            layer = layer_of(relative)
            allowed = allowed_for(layer)
            if included is None:
                if kind == '"':
                    problems.append(f"{relative}:{number}: includes \"{target}\", which names no file")
                continue
            included_layer = "proto" if included == "proto" else layer_of(included)
            if included_layer is None or included_layer in allowed:
                continue
            problems.append(f"{relative}:{number}: {layer} includes {included_layer} header \"{target}\"")
    return problems


SYSTEMS_ROOT = "src/world/system/"
SYSTEMS_TOP = "(top files)"


def system_of(relative):
    """The system folder of a file under src/world/system, SYSTEMS_TOP for its top files, None elsewhere."""
    if not relative.startswith(SYSTEMS_ROOT):
        return None
    rest = relative[len(SYSTEMS_ROOT):]
    return rest.split("/", 1)[0] if "/" in rest else SYSTEMS_TOP


def check_system_pairs(root):
    first_edge = {}
    base = root / SYSTEMS_ROOT
    if not base.is_dir():
        return []
    for relative, number, kind, target, included in includes_under(root, base):
        system = system_of(relative)
        other = system_of(included) if included not in (None, "proto") else None
        if other is None or other == system:
            continue
        first_edge.setdefault((system, other), f"{relative}:{number} includes \"{target}\"")
    problems = []
    for (one, other), edge in sorted(first_edge.items()):
        if one < other and (other, one) in first_edge:
            problems.append(f"systems {one} and {other} include each other: {edge}; "
                            f"{first_edge[(other, one)]}")
    return problems


# ---- The battle's folders ----
# The folders of src/world/system/game/, lowest first; "top" is the files directly in game/. A file
# includes its own folder and the folders of the tiers below, never a folder of its own tier or above,
# so no two folders include each other. docs/layers.md says what each folder holds and why it sits there.
GAME_ROOT = "src/world/system/game/"
GAME_TIERS = [
    ["logic"],
    ["bubble", "effect", "icesystem"],
    ["bullet", "judge", "spider"],
    ["trigger"],
    ["rules"],
    ["scene"],
    ["gameui"],
    ["guide"],
    ["top"],
]
# Upward includes the code still has (including file, included file), each waiting for its inversion
# (docs/layers.md). Every other upward include fails, and so does an entry whose include is gone.
GAME_PENDING = set()


def game_folder(relative):
    """The battle's folder of a path under GAME_ROOT ("top" for a file directly in it), None elsewhere."""
    if not relative.startswith(GAME_ROOT):
        return None
    rest = relative[len(GAME_ROOT):]
    return rest.split("/", 1)[0] if "/" in rest else "top"


def game_tier(folder):
    for number, folders in enumerate(GAME_TIERS):
        if folder in folders:
            return number
    return None


def check_game_folders(root):
    problems = []
    seen = set()
    game = root / GAME_ROOT
    if not game.is_dir():
        return problems
    for relative, number, kind, target, included in includes_under(root, game):
        folder = game_folder(relative)
        tier = game_tier(folder)
        other = game_folder(included) if included else None
        if other is None or other == folder:
            continue
        if (relative, included) in GAME_PENDING:
            seen.add((relative, included))
            continue
        other_tier = game_tier(other)
        if tier is not None and other_tier is not None and other_tier < tier:
            continue
        if tier is None or other_tier is None:
            where = "a folder with no tier in GAME_TIERS"
        else:
            where = "its own tier" if other_tier == tier else "above it"
        problems.append(f"{relative}:{number}: game folder {folder} includes {other} ({where}) "
                        f"header \"{target}\"")
    for relative, included in sorted(GAME_PENDING - seen):
        if (root / relative).is_file():
            problems.append(f"{relative}:1: no longer includes {included}; remove it from GAME_PENDING")
    return problems


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description="Checks that no source includes a higher layer.")
    parser.add_argument("--root", type=Path, default=here.parent)
    args = parser.parse_args()
    root = args.root.resolve()
    problems = check(root) + check_system_pairs(root) + check_game_folders(root)
    for problem in problems:
        print(problem)
    if problems:
        print("layer check failed: the layers and what each may include are in docs/layers.md")
        return 1
    print("layer check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
