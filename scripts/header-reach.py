#!/usr/bin/env python3
"""How far a header reaches: the objects of the build that record it, and the headers that bring it in.

Reads the build's dependency log (`ninja -t deps`), which lists for every compiled object the source and
every header the compiler read. Touching a header rebuilds exactly the objects that record it, so the
count of those objects is what a change to it costs.

With no header, prints the headers of the tree that reach the most objects. With a header, prints its
reach and its gateways: for each header that includes it (directly or through others), the objects
recording that header, and the objects whose own source includes it first-hand ("entry"). An object
that reaches the header through one entry only ("sole") loses the header when that entry stops
including it.

Usage: header-reach.py [--build DIR] [--deps FILE] [--top N] [HEADER]
  --build   the build directory (default: build/default under the repository)
  --deps    read the log's text from this file ("-" for standard input) instead of running ninja
  --top     how many lines each list prints (default 25)
  HEADER    a header path relative to the repository, e.g. platform/base/Ref.h
"""

import argparse
import os
import re
import signal
import subprocess
import sys
from collections import Counter
from pathlib import Path

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
OBJECT_RE = re.compile(r"^(\S.*): #deps (\d+)")


def read_log(text, build, root):
    """{object: [source, header, ...]} with paths of the tree relative to `root`, others absolute."""
    objects = {}
    current = None
    for line in text.splitlines():
        match = OBJECT_RE.match(line)
        if match:
            current = []
            objects[match.group(1)] = current
        elif line.startswith("    ") and current is not None:
            current.append(normalise(line.strip(), build, root))
        elif not line.strip():
            current = None
    return objects


def normalise(path, build, root):
    full = Path(os.path.normpath(build / path))
    try:
        return full.relative_to(root).as_posix()
    except ValueError:
        return full.as_posix()


def includes_of(root, path, cache):
    """The include targets written in a file of the tree, as (kind, target)."""
    if path not in cache:
        found = []
        try:
            text = (root / path).read_text(encoding="utf-8", errors="replace")
        except OSError:
            text = ""
        for line in text.splitlines():
            match = INCLUDE_RE.match(line)
            if match:
                found.append(match.groups())
        cache[path] = found
    return cache[path]


def include_graph(root, deps, cache):
    """For one object: {file: [files it includes]}, resolved against the headers the object recorded
    (a quoted include beside the including file first, then any recorded header ending in the name)."""
    recorded = [d for d in deps if not d.startswith("/")]
    by_name = {}
    for header in recorded:
        parts = header.split("/")
        for i in range(len(parts)):
            by_name.setdefault("/".join(parts[i:]), []).append(header)
    recorded_set = set(recorded)
    graph = {}
    for path in recorded:
        edges = []
        for kind, target in includes_of(root, path, cache):
            beside = os.path.normpath(os.path.join(os.path.dirname(path), target))
            if kind == '"' and beside in recorded_set:
                edges.append(beside)
            elif target in by_name:
                edges.append(by_name[target][0])
        graph[path] = edges
    return graph


def reaches(graph, start, header, memo):
    if start == header:
        return True
    if start in memo:
        return memo[start]
    memo[start] = False  # guards against include cycles; pragma once ends them in the compiler too
    memo[start] = any(reaches(graph, child, header, memo) for child in graph.get(start, []))
    return memo[start]


def share(count, total):
    return f"{count} of {total} objects ({100.0 * count / total:.1f} %)" if total else "no objects"


def report_top(objects, top):
    counts = Counter()
    for deps in objects.values():
        for header in set(deps[1:]):
            if not header.startswith("/") and not header.startswith("build/"):
                counts[header] += 1
    print(f"headers of the tree by the objects recording them ({len(objects)} objects):")
    for header, count in counts.most_common(top):
        print(f"  {count:5d}  {100.0 * count / len(objects):5.1f} %  {header}")


def report_header(root, objects, header, top):
    total = len(objects)
    holding = {o: d for o, d in objects.items() if header in d[1:] or (d and d[0] == header)}
    print(f"{header}: recorded by {share(len(holding), total)}")
    cache = {}
    recorded_by = Counter()  # gateway -> objects recording it
    entry = Counter()  # gateway -> objects whose source includes it
    sole = Counter()  # gateway -> objects that reach the header through it alone
    first_hand = 0
    for deps in holding.values():
        graph = include_graph(root, deps, cache)
        memo = {}
        source = deps[0]
        for path in graph:
            if path != header and path != source and reaches(graph, path, header, memo):
                recorded_by[path] += 1
        entries = [c for c in dict.fromkeys(graph.get(source, [])) if reaches(graph, c, header, memo)]
        if header in entries:
            first_hand += 1
            continue
        for gateway in entries:
            entry[gateway] += 1
        if len(entries) == 1:
            sole[entries[0]] += 1
    print(f"  objects whose own source includes it: {first_hand}")
    print(f"gateways by objects recording them (entry: the source includes it; sole: the only entry):")
    print(f"  {'recorded':>8} {'entry':>6} {'sole':>5}  header")
    for gateway, count in recorded_by.most_common(top):
        print(f"  {count:8d} {entry[gateway]:6d} {sole[gateway]:5d}  {gateway}")
    print("entries that alone bring it in:")
    for gateway, count in sole.most_common(top):
        print(f"  {count:5d}  {gateway}")


def main():
    # Piped into head, stop quietly once the reader has had enough.
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description="Counts the objects that record a header, and its gateways.")
    parser.add_argument("--root", type=Path, default=here.parent, help=argparse.SUPPRESS)
    parser.add_argument("--build", type=Path)
    parser.add_argument("--deps")
    parser.add_argument("--top", type=int, default=25)
    parser.add_argument("header", nargs="?")
    args = parser.parse_args()
    root = args.root.resolve()
    build = (args.build or root / "build" / "default").resolve()
    if args.deps == "-":
        text = sys.stdin.read()
    elif args.deps:
        text = Path(args.deps).read_text()
    else:
        try:
            text = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], check=True, capture_output=True,
                                  text=True).stdout
        except (OSError, subprocess.CalledProcessError) as error:
            print(f"cannot read the dependency log of {build}: {error}", file=sys.stderr)
            return 1
    objects = read_log(text, build, root)
    # The log keeps entries of objects the build no longer makes; count only the ones that exist.
    objects = {o: d for o, d in objects.items() if (build / o).exists() and d}
    if not objects:
        print(f"no compiled objects in the dependency log of {build}; build first", file=sys.stderr)
        return 1
    if args.header:
        report_header(root, objects, args.header, args.top)
    else:
        report_top(objects, args.top)
    return 0


if __name__ == "__main__":
    sys.exit(main())
