#!/usr/bin/env bash
# Times `hexpop` from launch to the title screen: the wall time until it logs "title: shown", over several
# runs on a fresh save each, in a window when a display exists (else headless, as `hexpop` itself runs).
# Usage: bench/title_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-build/default}"
runs="${2:-5}"
exec python3 - "$build/src/hexpop" "$runs" <<'PY'
import os, subprocess, sys, tempfile, time

program, runs = sys.argv[1], int(sys.argv[2])
times = []
for _ in range(runs):
    with tempfile.TemporaryDirectory(prefix="hexpop-title-bench-") as data:
        env = dict(os.environ, HEXPOP_WRITABLE_DIR=data, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        began = time.monotonic()
        game = subprocess.Popen([program, "--frames", "600"], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        shown = None
        for line in game.stdout:
            if "title: shown" in line:
                shown = time.monotonic() - began
                break
        game.kill()
        game.wait()
        if shown is None:
            sys.exit("hexpop never showed the title")
        times.append(shown)
mode = "window" if os.environ.get("DISPLAY") else "headless"
print(f"launch to title ({mode}): best {min(times):.3f} s, median {sorted(times)[len(times) // 2]:.3f} s, "
      f"worst {max(times):.3f} s over {runs} runs")
PY
