#!/usr/bin/env python3
"""Groups the call stacks that battle_frame_alloc_bench prints with HEXPOP_ALLOC_TRACE set by the place
that allocates, most allocations first.

    HEXPOP_ALLOC_TRACE=1 build/default/bench/battle_frame_alloc_bench 2>trace.txt >/dev/null
    bench/alloc_sites.py trace.txt [--depth N] [--top N] [--match TEXT] [--worst N] [--binary PATH]

Each group is the phase (aim, flight, falling) and the innermost N frames of the game's own code (the
standard library's, the bench's and the frame loop's frames are left out). Frames without an exported
name (functions local to a file, lambdas) are named from the bench binary's symbol table with addr2line.
With --worst N only the N frames that allocated most are grouped (the trace marks each frame with a line
"frame <phase> <allocations>").
"""
import argparse
import collections
import re
import subprocess
import sys

SKIPPED = ("std::", "__gnu", "void std::", "?", "operator new", "platform::Director::", "benchmark::",
           "BM_Battle", "main", "__libc", "_start")


def read(path, binary_name, worst):
    """The stacks: a list of (phase, [(kind, name or offset)]) with the innermost frame first."""
    stacks = []
    frames = None
    marks = []  # (allocations, first stack) of each marked frame
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("frame "):
                marks.append((int(line.split()[2]), len(stacks)))
                frames = None
            elif line.startswith("allocation in "):
                frames = []
                stacks.append((line.split()[2], frames))
            elif frames is not None and "[0x" in line:
                m = re.search(r"\(([^)+]*)\+(0x[0-9a-f]+)\)", line)
                if m and m.group(1):
                    frames.append(("symbol", m.group(1)))
                elif m and binary_name in line:
                    frames.append(("offset", m.group(2)))
                else:
                    frames.append(("symbol", "?"))
            else:
                frames = None
    if worst:
        kept = sorted(marks, reverse=True)[:worst]
        print("worst frames: " + ", ".join(f"{stacks[i][0]} {n}" for n, i in kept))
        stacks = [s for n, i in kept for s in stacks[i:i + n]]
    return stacks


def names(stacks, binary):
    symbols = sorted({v for _, fr in stacks for k, v in fr if k == "symbol"})
    offsets = sorted({v for _, fr in stacks for k, v in fr if k == "offset"})
    demangled = subprocess.run(["c++filt"], input="\n".join(symbols), capture_output=True,
                               text=True).stdout.split("\n")
    table = {("symbol", s): d for s, d in zip(symbols, demangled)}
    if offsets:
        out = subprocess.run(["addr2line", "-f", "-C", "-e", binary] + offsets, capture_output=True,
                             text=True).stdout.split("\n")
        for i, o in enumerate(offsets):
            table[("offset", o)] = out[2 * i] if 2 * i < len(out) else o
    return table


def short(name):
    name = name.replace("std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
                        "string").replace("(anonymous namespace)::", "")
    if name.startswith("std::_Function_handler"):
        m = re.search(r", (.*)>::_M_", name)
        name = "function " + (m.group(1) if m else name)
    return name[:160]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("trace")
    parser.add_argument("--depth", type=int, default=3, help="frames of the game's code per group")
    parser.add_argument("--top", type=int, default=30, help="groups shown")
    parser.add_argument("--match", default="", help="only groups whose frames contain this text")
    parser.add_argument("--worst", type=int, default=0, help="only the N frames that allocated most")
    parser.add_argument("--binary", default="build/default/bench/battle_frame_alloc_bench")
    args = parser.parse_args()

    stacks = read(args.trace, args.binary.rsplit("/", 1)[-1], args.worst)
    table = names(stacks, args.binary)
    groups = collections.Counter()
    phases = collections.Counter()
    for phase, frames in stacks:
        phases[phase] += 1
        own = [short(table.get(f, f[1])) for f in frames]
        own = [f for f in own if not f.startswith(SKIPPED)]
        key = "\n    ".join(own[: args.depth])
        if args.match in key:
            groups[(phase, key)] += 1
    print(", ".join(f"{n} in {p} frames" for p, n in sorted(phases.items())) or "no allocations")
    for (phase, key), n in groups.most_common(args.top):
        print(f"{n:5d} {phase}\n    {key}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
