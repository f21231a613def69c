#!/usr/bin/env python3
"""Fails when a CTest entry declares no RESOURCE_GROUPS, or a window test takes no real-time place.

Reads `ctest --show-only=json-v1` from standard input. Under scripts/test.sh's resource spec a test
without RESOURCE_GROUPS takes no slots at all and would run beside everything else.
"""
import json
import sys


def main():
    tests = json.load(sys.stdin)["tests"]
    bad = []
    for test in tests:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        groups = props.get("RESOURCE_GROUPS")
        if not groups:
            bad.append(f"{test['name']}: no RESOURCE_GROUPS")
            continue
        kinds = {r[".type"] for g in groups for r in g["requirements"]}
        if "cpus" not in kinds:
            bad.append(f"{test['name']}: no cpus slots")
        if "window" in props.get("LABELS", []) and "realtime" not in kinds:
            bad.append(f"{test['name']}: a window test without a realtime place")
    for line in bad:
        print(line, file=sys.stderr)
    print(f"check-test-slots: {len(tests)} tests, {len(bad)} without their slots")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
