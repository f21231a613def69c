#pragma once
// The headless shot tool (`hexpop --shot-sim`): plays shots on one stage without the battle screens. It
// chooses the stage as the start panel does and has the scene manager build and show the stage's battle
// scene (the road a player's battle takes), waits for the start sequence to load the launcher, fires one
// bullet per given angle, flies it frame by frame on the fixed frame clock through the hit test, hands the
// landing to the turn driver and steps frames until the driver is idle and nothing falls any more, then
// prints what the shot did. Seeded, so a stage, a seed and the angles always print the same lines.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

struct ShotSimOptions {
    int stage = 1;
    std::uint64_t seed = 1;
    // Aims in degrees, counter-clockwise from the right (90 is straight up); the launcher fires only
    // strictly between 10 and 170.
    std::vector<double> angles;
};

// The aims of "a,b,c" in degrees; none for an empty list or an entry that is not a number.
std::optional<std::vector<double>> parseShotAngles(std::string_view text);

// Runs the shots on the running game object (g_gi, with its event center, figures and turn driver) and
// prints one line per shot; 0 when every shot was fired and resolved, 1 otherwise. An aim the launcher
// refuses is named and nothing is fired.
int runShotSim(const ShotSimOptions& options, std::ostream& out);
