#pragma once
// The clock simulation of the executable (--clock-sim): the game clock run headless against a new save.
#include <cstdint>
#include <ostream>

// Starts the game with a new player's save in a directory of its own (made under $HEXPOP_WRITABLE_DIR, or
// under the temporary directory), starts one stage and one endless game as a player would, poses a
// game-server link that never answers, and steps 1/60 s frames until the game clock has ticked `seconds`
// times. Prints, per tick, each request the clock sent, each save key whose stored value changed and each
// event it dispatched, then a count of each. Returns the process status (0 when it ran).
int runClockSim(std::int64_t seconds, std::ostream& out);
