/*
 * Turns a mode's style row into an eight-bar loop of mono samples by adding sine-based notes and
 * drum hits into a single buffer. composeMusic looks up the row, sizes and zeroes the buffer, then
 * walks it bar by bar. Scale degrees become semitones, then frequencies, and addNote and addDrum
 * mix the results in. Melody and drum noise use separate seeded streams, so the same stem gives
 * the same loop on every call.
 */
#include "tools/artgen/Music.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>

#include "tools/artgen/Sounds.h"

namespace artgen {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr int kBars = 8;

struct Style {
    double bpm;
    int root;  // semitones from A4 of the key's tonic
    bool minor;
    double leadBrightness;  // 0 a pure sine lead .. 1 a bright square-ish one
    bool busyDrums;
    uint32_t seed;
};

// The map is a function-local static, so composeMusic can keep a reference to a row for its whole
// run.
const std::map<std::string, Style>& styles() {
    static const std::map<std::string, Style> all = {
        {"background_normalmode", {112, 3, false, 0.35, false, 11}},
        {"background_freemode", {96, 8, false, 0.2, false, 12}},
        {"background_map", {90, 10, false, 0.15, false, 13}},
        {"background_endless", {128, 0, true, 0.6, true, 14}},
        {"background_bossmode", {120, 5, true, 0.7, true, 15}},
        {"background_savemode", {104, 6, false, 0.45, false, 16}},
    };
    return all;
}

class Rng {
  public:
    // The xorshift steps in next() would return zero forever from a zero state, so the multiply
    // and the + 1 must leave a nonzero value, as they do for the seeds in the table.
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 1) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // Gives 0 to n - 1, and n must be positive. Every call advances the state, so adding or
    // removing one changes all melody notes drawn after it.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

  private:
    uint32_t s_;
};

// Equal temperament: 12 semitones double the frequency, so 0 gives 440 Hz, 12 gives 880 Hz and 3
// about 523 Hz.
double freq(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Adds a note into the loop, wrapping past the end back to the start.
void addNote(std::vector<float>& loop, double start, double seconds, double f, double gain, double brightness,
             double decay) {
    const auto n = static_cast<std::size_t>(seconds * kSampleRate);
    const auto begin = static_cast<std::size_t>(start * kSampleRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Three factors shape the note: a 10 ms rise from zero, an exponential decay, and a fall
        // to zero over the last 30 ms. The two ramps keep its ends from clicking.
        const double env =
            std::min(1.0, t / 0.01) * std::exp(-decay * t) * std::min(1.0, (seconds - t) / 0.03);
        const double p = f * t;
        const double sine = std::sin(kTau * p);
        // Adding the third and fifth harmonics at 1/3 and 1/5 strength is the start of a square
        // wave's series; brightness blends between this and the plain sine.
        const double bright = std::sin(kTau * p) + std::sin(3 * kTau * p) / 3 + std::sin(5 * kTau * p) / 5;
        loop[(begin + i) % loop.size()] +=
            static_cast<float>(gain * env * (sine * (1 - brightness) + bright * brightness));
    }
}

// Kind 0 is the kick, 1 the snare, and any other value the hat. The noise state belongs to the
// caller and runs on from hit to hit, so successive snares and hats differ.
void addDrum(std::vector<float>& loop, double start, int kind, uint32_t& noise) {
    const double seconds = kind == 0 ? 0.25 : kind == 1 ? 0.18 : 0.05;
    const auto n = static_cast<std::size_t>(seconds * kSampleRate);
    const auto begin = static_cast<std::size_t>(start * kSampleRate);
    double y = 0, phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // Maps the 32-bit state to a value from -1 up to just under 1.
        const double white = static_cast<double>(noise) / 2147483648.0 - 1.0;
        double v = 0;
        if (kind == 0) {  // kick: a sine falling from 110 to 45 Hz
            // The pitch changes with each sample, so phase is summed step by step; multiplying t
            // by the current frequency would bend the sweep.
            phase += (45 + 65 * std::exp(-30 * t)) / kSampleRate;
            v = std::sin(kTau * phase) * std::exp(-12 * t) * 0.9;
        } else if (kind == 1) {  // snare: band of noise
            // Moving halfway to each new sample is a low-pass filter, which dulls the noise; the
            // hat's subtraction of half the previous output does the opposite and favours high
            // frequencies.
            y += 0.5 * (white - y);
            v = y * std::exp(-20 * t) * 0.45;
        } else {  // hat: bright noise, very short
            y = white - y * 0.5;
            v = y * std::exp(-70 * t) * 0.12;
        }
        loop[(begin + i) % loop.size()] += static_cast<float>(v);
    }
}

}  // namespace

// An unknown stem returns false before out is touched; a known one replaces whatever out held.
bool composeMusic(const std::string& stem, std::vector<float>& out) {
    auto it = styles().find(stem);
    if (it == styles().end()) {
        return false;
    }
    const Style& st = it->second;
    const double beat = 60.0 / st.bpm, bar = 4 * beat;
    // The length follows from the tempo: at 120 bpm a bar lasts 2 s, so the loop is 16 s long.
    out.assign(static_cast<std::size_t>(kBars * bar * kSampleRate), 0);
    const std::array<int, 7> major = {0, 2, 4, 5, 7, 9, 11}, minor = {0, 2, 3, 5, 7, 8, 10};
    const auto& scale = st.minor ? minor : major;
    // Chord roots as scale degrees: I V vi IV, or i VI III VII.
    const std::array<int, 4> progression =
        st.minor ? std::array<int, 4>{0, 5, 2, 6} : std::array<int, 4>{0, 4, 5, 3};
    // Accepts degrees outside 0 to 6 by folding them into the scale and moving the octave. In
    // major, degree 9 becomes step 2 one octave up, root + 16; degree -1 becomes step 6 one octave
    // down, root - 1.
    auto pitch = [&](int degree, int octave) {
        const int d = ((degree % 7) + 7) % 7;
        return st.root + scale[static_cast<std::size_t>(d)] + 12 * (octave + (degree - d) / 7);
    };
    Rng rng(st.seed);
    uint32_t noise = st.seed * 7919u + 3;
    std::array<int, 8> motif{};  // the first bar's melody comes back every other bar, varied
    for (int b = 0; b < kBars; ++b) {
        const int chord = progression[static_cast<std::size_t>(b % 4)];
        const double t0 = b * bar;
        // Bass on beats one and three, with a pick-up on the and of four.
        addNote(out, t0, beat * 1.8, freq(pitch(chord, -2)), 0.32, 0.1, 2);
        addNote(out, t0 + 2 * beat, beat * 1.8, freq(pitch(chord, -2)), 0.28, 0.1, 2);
        addNote(out, t0 + 3.5 * beat, beat * 0.45, freq(pitch(chord + 4, -2)), 0.2, 0.1, 4);
        // Soft chord held over the bar.
        for (int k = 0; k < 3; ++k) {
            addNote(out, t0, bar * 0.98, freq(pitch(chord + 2 * k, -1)), 0.07, 0.05, 0.8);
        }
        // Melody in eighths from the chord tones, with passing notes and rests.
        for (int e = 0; e < 8; ++e) {
            int degree;
            if (b % 2 == 1 && b != kBars - 1) {
                // Bars two, four and six move the first bar's motif onto their own chord. A rest
                // stays a rest, since -100 plus a chord of at most 6 is still below the -50 test.
                degree = motif[static_cast<std::size_t>(e)] + (chord - progression[0]);
            } else {
                const int roll = rng.below(10);
                // Six times in ten this picks the chord's root, third or fifth, otherwise any of
                // the seven degrees from the root up. Chord 4 offers 4, 6 and 8 as chord tones.
                degree = roll < 6 ? chord + 2 * rng.below(3) : chord + rng.below(7);
                if (rng.below(5) == 0) {
                    degree = -100;  // a rest
                }
            }
            if (b == 0) {
                motif[static_cast<std::size_t>(e)] = degree;
            }
            // The last two eighths land on the third and then the root of the home chord, even if
            // a rest was drawn, which leads back into the first bar.
            if (b == kBars - 1 && e >= 6) {
                degree = e == 6 ? progression[0] + 2 : progression[0];
            }
            if (degree > -50) {
                addNote(out, t0 + e * beat / 2, beat * 0.48, freq(pitch(degree, 0)), 0.16, st.leadBrightness,
                        3);
            }
        }
        for (int q = 0; q < 4; ++q) {
            const double tb = t0 + q * beat;
            if (q % 2 == 0) {
                addDrum(out, tb, 0, noise);
            } else {
                addDrum(out, tb, 1, noise);
            }
            addDrum(out, tb, 2, noise);
            addDrum(out, tb + beat / 2, 2, noise);
            // In the 128 bpm style this 0.25 s kick outlasts the remaining half beat of about
            // 0.234 s, so in the last bar its tail wraps into the loop's start.
            if (st.busyDrums && q == 3) {
                addDrum(out, tb + beat / 2, 0, noise);
            }
        }
    }
    return true;
}

}  // namespace artgen
