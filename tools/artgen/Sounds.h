#pragma once
// The game's sounds, synthesised: every effect and music file the resource list (src/resList.h) names,
// written as 16-bit mono WAV at 22.05 kHz under `out`/res. Short words are spoken by espeak-ng when it
// is installed; music loops come from a small sequencer. Every clip is levelled to one loudness and its
// peak and RMS are checked before it is written.
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

constexpr int kSampleRate = 22050;

using Samples = std::vector<float>;

struct Loudness {
    double peakDb = -120;  // highest sample, dB below full scale
    double rmsDb = -120;   // RMS of the loudest 100 ms window
};

Loudness measure(const Samples& s);
// Scales the clip so its loudest window reaches `targetRmsDb`, then keeps the peak under -1 dBFS with a
// soft limiter.
void level(Samples& s, double targetRmsDb);
bool writeWav(const std::filesystem::path& path, const Samples& s);

// The sound of a resource-list name ("Sound/ui_click.wav"); false when no recipe knows the name.
bool synthesise(const std::string& name, Samples& out);

// Returns the number of files that failed (a level out of range or a write error); a name without a
// recipe is reported and left to the asset check.
int renderSounds(const std::filesystem::path& repo, const std::filesystem::path& out);

}  // namespace artgen
