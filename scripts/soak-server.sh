#!/usr/bin/env bash
# The server soak's long form: CLIENTS players (default 500) log in as guests to one devserver and play
# for SECONDS (default 600); every request must be answered with return code 0, the server must not log
# an error or stop, and its resident size is sampled through the run. Logs go to build/soak/.
#   scripts/soak-server.sh [CLIENTS] [SECONDS] [PRESET]
# With HEXPOP_TOOLS_DIR set (the build's tools folder) nothing is built and the logs go to a temporary
# folder: the short form the test suite runs.
set -uo pipefail
cd "$(dirname "$0")/.."
clients="${1:-500}"
seconds="${2:-600}"
preset="${3:-default}"
if [ -n "${HEXPOP_TOOLS_DIR:-}" ]; then
  bin="$HEXPOP_TOOLS_DIR"
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
else
  bin="build/$preset/tools"
  cmake --build --preset "$preset" --target devserver serversoak -- -j4 >/dev/null || exit 2
  out=build/soak
  mkdir -p "$out"
fi
ulimit -n 4096 2>/dev/null || true
# A player holds one connection at a time (the login one closes before the game one opens); the
# devserver serves at most 1000.
connections=$((clients * 2 + 50))
if [ "$connections" -gt 1000 ]; then
  connections=1000
fi
"$bin/devserver/devserver" --login-port 0 --game-port 0 --max-connections "$connections" --quiet \
  --no-control --exit-after $((seconds + 300)) >"$out/server-ports.txt" 2>"$out/server.log" &
server=$!
for _ in $(seq 100); do
  grep -q "game port" "$out/server-ports.txt" 2>/dev/null && break
  sleep 0.1
done
login=$(sed -n 's/^devserver: login port //p' "$out/server-ports.txt" | head -1)
game=$(sed -n 's/^devserver: game port //p' "$out/server-ports.txt" | head -1)
if [ -z "$login" ] || [ -z "$game" ]; then
  echo "soak-server: the devserver did not start" >&2
  kill "$server" 2>/dev/null
  exit 2
fi
"$bin/soak/serversoak" --login-port "$login" --game-port "$game" --clients "$clients" --seconds "$seconds" \
  --server-pid "$server" | tee "$out/serversoak.log"
status=${PIPESTATUS[0]}
if ! kill -0 "$server" 2>/dev/null; then
  echo "soak-server: the devserver stopped during the run"
  status=1
fi
kill -TERM "$server" 2>/dev/null
wait "$server"
server_status=$?
errors=$(grep -ciE "error|sanitizer" "$out/server.log")
echo "soak-server: devserver exit status $server_status, $errors error lines in its log"
if [ "$server_status" != 0 ] || [ "$errors" != 0 ]; then
  status=1
fi
exit $status
