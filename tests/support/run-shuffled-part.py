#!/usr/bin/env python3
"""Runs one part of a GoogleTest binary's shuffled run: the binary's suites are dealt into PARTS parts in
an order drawn from SEED, and part PART runs in one process with --gtest_shuffle --gtest_random_seed=SEED.

The PARTS parts of one seed together run every case once. A suite stays whole in its part, so its cases
still meet each other in shuffled orders; which suites share a process changes with the seed.

usage: run-shuffled-part.py BINARY SEED PART PARTS [GTEST_ARGUMENT...]
"""
import random
import subprocess
import sys


def suites(binary):
    listed = subprocess.run([binary, "--gtest_list_tests"], check=True, capture_output=True, text=True).stdout
    # A suite's line starts at the margin ("Suite." or "Prefix/Suite.  # TypeParam = ..."), its cases are
    # indented under it; GoogleTest's own main prints a line of its own first.
    heads = [line.split()[0] for line in listed.splitlines() if line and not line[0].isspace()]
    return [head for head in heads if head.endswith(".")]


def part_filter(names, seed, part, parts):
    dealt = sorted(names)
    random.Random(seed).shuffle(dealt)
    return ":".join(name + "*" for name in dealt[part::parts])


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    binary, seed, part, parts = argv[1], int(argv[2]), int(argv[3]), int(argv[4])
    if parts < 1 or not 0 <= part < parts:
        print(__doc__, file=sys.stderr)
        return 2
    names = suites(binary)
    chosen = part_filter(names, seed, part, parts)
    if not chosen:
        print(f"run-shuffled-part: part {part} of {parts} holds no suite of {len(names)}")
        return 0
    command = [binary, "--gtest_shuffle", f"--gtest_random_seed={seed}", f"--gtest_filter={chosen}"] + argv[5:]
    # The whole command, so that a failing order runs again as it was.
    print("run-shuffled-part:", " ".join(command), flush=True)
    return subprocess.run(command, check=False).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
