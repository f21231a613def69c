#pragma once
// Background music from a small sequencer of our own: per mode a tempo, key and chord progression, a
// bass line, soft chords, a melody picked from the chord tones by a seeded generator, and drums. The loop
// is eight bars long and seamless: notes that ring past the end are folded into its start.
#include <string>
#include <vector>

namespace artgen {

// The loop of a music stem ("background_map"); false for a mode it does not know.
bool composeMusic(const std::string& stem, std::vector<float>& out);

}  // namespace artgen
