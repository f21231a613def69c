/*
 * Turns the sound names quoted in the game's resource list into levelled WAV files. Small
 * generators (tones, filtered noise, bells) are mixed into named recipes, and each effect is
 * chosen by the start of its file name, while music names go to the sequencer. A clip passes as
 * float samples through synthesis, levelling, a second measurement and then the writer, so
 * generators may overshoot ±1 and leave loudness to the levelling step. Noise seeds are fixed
 * constants or derived from the name's number, so those generators repeat exactly from run to run.
 */
#include "tools/artgen/Sounds.h"

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <regex>
#include <sstream>

#include "tools/artgen/Music.h"

namespace artgen {
namespace fs = std::filesystem;
namespace {

constexpr double kTau = 2 * std::numbers::pi;
// Targets for the loudest 100 ms of a clip, not for its average. Music sits 5 dB under the
// effects.
constexpr double kEffectRmsDb = -15;
constexpr double kMusicRmsDb = -20;
constexpr double kPeakLimitDb = -1;
// How far the RMS may miss its target after limiting, which lowers clips with high peaks.
constexpr double kRmsToleranceDb = 3;

// A small deterministic noise source (xorshift), so the same name always gives the same bytes.
class Noise {
  public:
    // Xorshift maps zero to zero forever, so a zero seed is replaced by 1.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing the 32-bit state by 2^31 gives 0..2, and subtracting 1 centres it on zero,
        // within -1..1.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

// Rounds down: 0.5 s is 11025 samples. The argument must not be negative, because the result is
// unsigned.
std::size_t samplesOf(double seconds) {
    return static_cast<std::size_t>(seconds * kSampleRate);
}

// Adds `src` into `dst` starting at `at` seconds, growing `dst` as needed.
void mixAt(Samples& dst, const Samples& src, double at, double gain = 1) {
    const std::size_t start = samplesOf(at);
    if (dst.size() < start + src.size()) {
        dst.resize(start + src.size(), 0);
    }
    // Overlapping parts simply add up, and sums beyond ±1 are kept here because level() bends them
    // back later.
    for (std::size_t i = 0; i < src.size(); ++i) {
        dst[start + i] += static_cast<float>(src[i] * gain);
    }
}

enum class Wave { Sine, Triangle, Square, Saw };

double waveAt(Wave w, double phase) {
    // Phase counts whole cycles, and only its fraction matters, so callers can let it grow without
    // wrapping it.
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTau * p);
        case Wave::Triangle:
            // Runs from 1 at p = 0 down to -1 at p = 0.5 and back up, crossing zero at 0.25 and
            // 0.75.
            return 4 * std::abs(p - 0.5) - 1;
        case Wave::Square:
            // At 0.7 the square has about the same RMS as a full sine (0.707).
            return p < 0.5 ? 0.7 : -0.7;
        case Wave::Saw:
            return 2 * p - 1;
    }
    return 0;
}

// A tone gliding from f0 to f1 (exponentially), with a short attack and an exponential decay.
Samples tone(double f0, double f1, double seconds, Wave wave, double decay = 6, double attack = 0.004) {
    Samples s(samplesOf(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Equal times give equal pitch ratios: from 200 to 400 Hz the halfway point is about 283
        // Hz, not 300. Both frequencies must be above zero for the ratio and the power to make
        // sense.
        const double f = f0 * std::pow(f1 / f0, t / seconds);
        // The phase is summed step by step. Computing it as f * t would be wrong for a changing f,
        // since the whole past would be rescaled at each sample and the glide would overshoot its
        // end pitch.
        phase += f / kSampleRate;
        // Three factors: a linear rise over `attack`, which must not be zero, the exponential
        // decay, and a linear fade over the last 10 ms. The first sample is therefore silent and
        // the end runs down towards zero, which avoids clicks at both edges.
        const double env =
            std::min(1.0, t / attack) * std::exp(-decay * t) * std::min(1.0, (seconds - t) / 0.01);
        s[i] = static_cast<float>(waveAt(wave, phase) * env);
    }
    return s;
}

// Filtered noise: `brightness` 0..1 is the one-pole low-pass coefficient; the sweep moves it over time.
Samples noise(double seconds, double brightFrom, double brightTo, double decay, uint32_t seed) {
    Noise n(seed);
    Samples s(samplesOf(seconds));
    double y = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double k = brightFrom + (brightTo - brightFrom) * t / seconds;
        // `y` moves a fraction k of the way to each new random value. With k near 1 it follows the
        // noise and sounds bright; with k near 0 only slow changes survive and it sounds dull.
        y += k * (n.next() - y);
        const double env =
            std::min(1.0, t / 0.005) * std::exp(-decay * t) * std::min(1.0, (seconds - t) / 0.01);
        // The factor 2 lifts the filtered signal, so a bright setting may pass ±1 here.
        s[i] = static_cast<float>(y * env * 2);
    }
    return s;
}

// A bell-like note: a few inharmonic partials that die away at different speeds.
Samples chime(double f, double seconds) {
    Samples s;
    // Each row holds a frequency ratio, a gain and a decay rate. For 440 Hz the partials lie at
    // 440, 884.4, 1328.8 and 1834.8 Hz, and the higher ones are quieter and fade sooner.
    const std::array<std::array<double, 3>, 4> partials = {
        {{1.0, 1.0, 4}, {2.01, 0.5, 6}, {3.02, 0.25, 9}, {4.17, 0.15, 12}}};
    for (const auto& p : partials) {
        mixAt(s, tone(f * p[0], f * p[0], seconds, Wave::Sine, p[2]), 0, p[1]);
    }
    return s;
}

// Equal temperament: 0 is 440 Hz, 12 is 880 Hz, and 3 is about 523 Hz, the C above. The recipes
// below give their melodies in these steps.
double note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Notes one after another, each `step` seconds apart.
Samples arpeggio(const std::vector<int>& notes, double step, double length, bool bells) {
    Samples s;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double f = note(notes[i]);
        // A `length` above `step` lets notes ring over each other. Three notes 0.06 s apart and
        // 0.35 s long make a clip of about 0.47 s.
        mixAt(s, bells ? chime(f, length) : tone(f, f, length, Wave::Triangle, 5), step * i);
    }
    return s;
}

// A fast downward sine glide with a 30 ms noise burst on its front. At pitch 425.6, the first
// match sound, it falls from about 936 to 298 Hz.
Samples pop(double pitch) {
    Samples s = tone(pitch * 2.2, pitch * 0.7, 0.12, Wave::Sine, 18);
    mixAt(s, noise(0.03, 0.7, 0.2, 60, 7), 0, 0.4);
    return s;
}

// The same build as pop() but much shorter: a decay of 60 leaves about 5% of the level after 50
// ms, and the noise lasts only 15 ms.
Samples click(double pitch) {
    Samples s = tone(pitch, pitch * 0.6, 0.05, Wave::Sine, 60);
    mixAt(s, noise(0.015, 0.9, 0.5, 150, 3), 0, 0.3);
    return s;
}

// Noise alone, where `up` opens the filter from dull to bright and its opposite closes it.
Samples whoosh(double seconds, bool up, uint32_t seed) {
    return noise(seconds, up ? 0.05 : 0.6, up ? 0.6 : 0.05, 2.5, seed);
}

// A sine sinking from 120 to 40 Hz gives the body, and noise that darkens over the same time gives
// the blast.
Samples boom(double seconds, uint32_t seed) {
    Samples s = tone(120, 40, seconds, Wave::Sine, 5);
    mixAt(s, noise(seconds, 0.35, 0.03, 5, seed), 0, 0.9);
    return s;
}

Samples wobble(double f, double seconds, double rate) {
    Samples s(samplesOf(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Vibrato of 15% each way, `rate` times a second: a 500 Hz wobble swings between 425 and
        // 575 Hz. The phase is summed as in tone(), so the pitch bends without jumps.
        phase += f * (1 + 0.15 * std::sin(kTau * rate * t)) / kSampleRate;
        s[i] = static_cast<float>(waveAt(Wave::Triangle, phase) * std::exp(-3 * t) * std::min(1.0, t / 0.01));
    }
    return s;
}

// A bark or a creak: a saw through a fast pitch drop, with a noisy edge.
Samples bark(double f, double seconds, uint32_t seed) {
    Samples s = tone(f * 1.6, f, seconds, Wave::Saw, 12);
    mixAt(s, noise(seconds, 0.5, 0.2, 14, seed), 0, 0.5);
    return s;
}

// The trailing number of a name ("affair_ball_match_3" is 3); 1 when there is none.
int indexOf(const std::string& stem) {
    std::size_t end = stem.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(stem[end - 1]))) {
        --end;
    }
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(stem[begin - 1]))) {
        --begin;
    }
    // The result is at least 1, even for a trailing 0, so recipes can use (n - 1) % 3 as an array
    // index without going negative. Digits inside a name do not count: "affair_ball_hit_5more"
    // gives 1.
    return begin == end ? 1 : std::max(1, std::atoi(stem.substr(begin, end - begin).c_str()));
}

// Fills `out` only on success; every false return leaves it as it was. Multi-byte fields are
// copied in the host's byte order, which must be little-endian to match WAV.
bool readWav(const fs::path& path, Samples& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF") {
        return false;
    }
    // Walk the chunks to "fmt " and "data"; espeak-ng writes 16-bit mono at 22.05 kHz.
    std::size_t pos = 12;
    // Zeros mean that no format has been seen yet, so a data chunk that comes before "fmt " is
    // rejected below.
    int rate = 0, bits = 0, channels = 0;
    while (pos + 8 <= bytes.size()) {
        const std::string id(bytes.data() + pos, 4);
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + pos + 4, 4);
        const std::size_t body = pos + 8;
        // Within the chunk body the channel count is at byte 2, the sample rate at 4 and the bits
        // per sample at 14.
        if (id == "fmt " && body + 16 <= bytes.size()) {
            uint16_t ch = 0, bps = 0;
            uint32_t sr = 0;
            std::memcpy(&ch, bytes.data() + body + 2, 2);
            std::memcpy(&sr, bytes.data() + body + 4, 4);
            std::memcpy(&bps, bytes.data() + body + 14, 2);
            channels = ch;
            rate = static_cast<int>(sr);
            bits = bps;
        } else if (id == "data") {
            if (bits != 16 || channels != 1 || rate <= 0) {
                return false;
            }
            // The declared size may exceed what the file holds, so the smaller of the two is used,
            // then halved to count 16-bit samples.
            const std::size_t count = std::min<std::size_t>(size, bytes.size() - body) / 2;
            Samples raw(count);
            for (std::size_t i = 0; i < count; ++i) {
                int16_t v = 0;
                std::memcpy(&v, bytes.data() + body + 2 * i, 2);
                raw[i] = v / 32768.0f;
            }
            // Linear resampling to our rate when the voice comes at another.
            const double ratio = static_cast<double>(rate) / kSampleRate;
            // A ratio of 2 (44100 Hz input) halves the sample count, and equal rates copy the
            // samples unchanged.
            out.assign(static_cast<std::size_t>(count / ratio), 0);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double x = i * ratio;
                const auto j = static_cast<std::size_t>(x);
                const double f = x - j;
                // Blends the two input samples around x by its fraction; past the last sample the
                // neighbour counts as silence.
                out[i] = static_cast<float>(raw[j] * (1 - f) + (j + 1 < count ? raw[j + 1] : 0) * f);
            }
            return true;
        }
        // RIFF pads chunks of odd length with one byte that the size field leaves out. Skipping it
        // keeps the walk aligned with the next header.
        pos = body + size + (size & 1);
    }
    return false;
}

bool haveEspeak() {
    // The shell lookup runs once per process, and later calls reuse the answer.
    static const bool found = std::system("command -v espeak-ng >/dev/null 2>&1") == 0;
    return found;
}

// A word spoken by espeak-ng, bright and quick like a game announcer; a rising chime without it.
Samples voice(const std::string& text, int pitch, const std::string& key) {
    if (haveEspeak()) {
        // The process id and the sound's key keep parallel runs and different words from sharing a
        // temporary file.
        const fs::path tmp =
            fs::temp_directory_path() / ("artgen-" + std::to_string(::getpid()) + "-" + key + ".wav");
        const std::string cmd = "espeak-ng -v en-us+f3 -s 155 -p " + std::to_string(pitch) + " -a 180 -w '" +
                                tmp.string() + "' \"" + text + "\" >/dev/null 2>&1";
        Samples s;
        // The order matters: the file is read only if the command succeeded, and a valid WAV with
        // no samples still counts as a failure.
        const bool ok = std::system(cmd.c_str()) == 0 && readWav(tmp, s) && !s.empty();
        std::error_code ec;
        // Runs on success and on failure alike; the error code overload keeps a file that was
        // never created from throwing.
        fs::remove(tmp, ec);
        if (ok) {
            // Trim the silence espeak leaves at both ends.
            auto loud = [](float v) { return std::abs(v) > 0.01f; };
            const auto first = std::find_if(s.begin(), s.end(), loud);
            // The base of the reverse iterator points just past the last loud sample, so the range
            // includes it. If nothing is loud, `first` is the end and `last` the beginning, the
            // test fails, and the chime is used instead.
            const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
            if (first < last) {
                return Samples(first, last);
            }
        }
        std::cerr << "artgen: espeak-ng could not speak '" << text << "'; using a chime\n";
    }
    return arpeggio({0, 4, 7, 12}, 0.07, 0.4, true);
}

// `prefix` is compared with the start of the file stem. `make` gets the whole stem plus its
// trailing number from indexOf(), so one recipe can serve a numbered family.
struct Recipe {
    const char* prefix;
    std::function<Samples(const std::string& stem, int n)> make;
};

// The order of entries is part of the logic, because synthesise() takes the first prefix that
// fits. A longer name must stand before its own prefix: "affair_bucket_hotpot_loop" comes before
// "affair_bucket_hotpot", which would otherwise claim it.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = {
        // Voiced words.
        {"Dub_Combo_",
         [](const std::string& s, int n) { return voice(n == 1 ? "Combo!" : "Super combo!", 60, s); }},
        {"Dub_cool_",
         [](const std::string& s, int n) {
             // The modulo wraps the choice, so number 4 says the first phrase again. The stem is
             // passed on as the key for the temporary file.
             return voice(std::array<const char*, 3>{"Cool!", "Very cool!", "So cool!"}[(n - 1) % 3], 55, s);
         }},
        {"Dub_fail_",
         [](const std::string& s, int n) {
             return voice(std::array<const char*, 3>{"Oh no!", "Try again!", "So close!"}[(n - 1) % 3], 40,
                          s);
         }},
        {"Dub_great_",
         [](const std::string& s, int n) {
             return voice(std::array<const char*, 3>{"Great!", "Excellent!", "Amazing!"}[(n - 1) % 3], 60, s);
         }},
        {"Dub_launch_", [](const std::string& s, int n) { return voice(n == 1 ? "Go!" : "Fire!", 55, s); }},
        {"Dub_succeed_",
         [](const std::string& s, int n) {
             return voice(std::array<const char*, 3>{"Well done!", "You win!", "Perfect!"}[(n - 1) % 3], 60,
                          s);
         }},
        {"readygo", [](const std::string& s, int) { return voice("Ready... Go!", 55, s); }},
        {"showtime", [](const std::string& s, int) { return voice("Show time!", 60, s); }},
        {"mode_boss_laugh_",
         [](const std::string& s, int n) {
             return voice(std::array<const char*, 3>{"Ha ha ha!", "Ho ho ho!", "Mwa ha ha!"}[(n - 1) % 3], 15,
                          s);
         }},
        // The ball: launch, bounce, stick, pop, fall, combo levels.
        {"affair_ball_launch",
         [](const std::string&, int) {
             Samples s = whoosh(0.22, true, 11);
             mixAt(s, tone(300, 700, 0.12, Wave::Sine, 10), 0, 0.6);
             return s;
         }},
        {"affair_ball_hitwall_",
         [](const std::string&, int n) {
             return tone(520 + 60 * n, 300 + 30 * n, 0.14, Wave::Triangle, 20);
         }},
        {"affair_ball_hit_nomatch_",
         [](const std::string&, int n) {
             Samples s = tone(200 + 25 * n, 120, 0.12, Wave::Sine, 25);
             mixAt(s, noise(0.02, 0.5, 0.2, 120, 5), 0, 0.4);
             return s;
         }},
        {"affair_ball_match_", [](const std::string&, int n) { return pop(380 * std::pow(1.12, n)); }},
        {"affair_ball_hit_5more",
         [](const std::string&, int) {
             return arpeggio({3, 7, 10}, 0.06, 0.35, true);
         }},
        {"affair_ball_hit_10more",
         [](const std::string&, int) {
             return arpeggio({3, 7, 10, 15, 19}, 0.05, 0.4, true);
         }},
        {"affair_ball_swipe_",
         [](const std::string&, int n) { return whoosh(0.18 + 0.04 * n, false, 20 + n); }},
        {"affair_ball_comeout", [](const std::string&, int) { return tone(300, 900, 0.1, Wave::Sine, 12); }},
        {"affair_ball_5left",
         [](const std::string&, int) {
             // Two beeps of 0.1 s starting 0.16 s apart, which leaves a gap of 0.06 s.
             Samples s = tone(880, 880, 0.1, Wave::Square, 8);
             mixAt(s, tone(880, 880, 0.1, Wave::Square, 8), 0.16);
             return s;
         }},
        // The pots.
        {"affair_bucket_enter_",
         [](const std::string&, int n) {
             // Both the knock and the bell rise with the pot number: n = 1 glides from 220 to 180
             // Hz and rings note 7, about 659 Hz.
             Samples s = tone(180 + 40 * n, 150 + 30 * n, 0.18, Wave::Triangle, 18);
             mixAt(s, chime(note(3 + 4 * n), 0.4), 0.03, 0.6);
             return s;
         }},
        {"affair_bucket_hit_",
         [](const std::string&, int n) { return tone(260 + 50 * n, 200, 0.1, Wave::Square, 30); }},
        {"affair_bucket_hotpot_loop",
         [](const std::string&, int) {
             Samples s;
             for (int i = 0; i < 8; ++i) {
                 mixAt(s, chime(note(15 + (i % 4) * 2), 0.3), i * 0.125, 0.6);
             }
             // Eight chimes at 0.125 s steps fill one second, but the last one would ring until
             // 1.175 s. Cutting at exactly 1 s keeps a repeated loop on the beat.
             s.resize(samplesOf(1.0));
             return s;
         }},
        {"affair_bucket_hotpot",
         [](const std::string&, int) {
             return arpeggio({12, 16, 19, 24}, 0.05, 0.5, true);
         }},
        // Results.
        {"affair_game_win",
         [](const std::string&, int) {
             return arpeggio({3, 7, 10, 15, 10, 15}, 0.12, 0.6, false);
         }},
        {"affair_game_lost",
         [](const std::string&, int) {
             return arpeggio({7, 6, 5, 3}, 0.2, 0.6, false);
         }},
        {"affair_game_bonus",
         [](const std::string&, int) {
             return arpeggio({15, 19, 22, 27}, 0.06, 0.5, true);
         }},
        {"mode_common_pass",
         [](const std::string&, int) {
             return arpeggio({3, 7, 10, 15}, 0.09, 0.5, false);
         }},
        // Spiders, stars.
        {"affair_spider_bonuce0",
         [](const std::string&, int n) {
             // Steps of a major scale, raised an octave at the call. Number 1 plays note 15, and
             // number 8 starts the scale again.
             static const std::array<int, 7> scale = {3, 5, 7, 8, 10, 12, 14};
             return chime(note(scale[static_cast<std::size_t>((n - 1) % 7)] + 12), 0.35);
         }},
        {"affair_spider_cancel",
         [](const std::string&, int) { return tone(600, 250, 0.15, Wave::Triangle, 10); }},
        {"affair_spider_new_",
         [](const std::string& s, int) {
             // The last letter of the stem picks the start pitch, with 750 Hz for anything but R
             // or G. The tone then rises by half.
             const double f = s.ends_with("R") ? 500 : s.ends_with("G") ? 620 : 750;
             return tone(f, f * 1.5, 0.12, Wave::Sine, 12);
         }},
        {"affair_star_count", [](const std::string&, int) { return click(1800); }},
        {"affair_star_get_0", [](const std::string&, int n) { return chime(note(15 + 4 * n), 0.6); }},
        // Board elements.
        {"element_batflapping_fly",
         [](const std::string&, int) {
             Samples s;
             for (int i = 0; i < 4; ++i) {
                 // A separate seed for each flap keeps the four bursts from being identical, and
                 // 0.06 s bursts at 0.08 s steps leave short gaps.
                 mixAt(s, noise(0.06, 0.3, 0.1, 30, 40 + i), i * 0.08);
             }
             return s;
         }},
        {"element_blackhole_absorb",
         [](const std::string&, int) { return tone(900, 80, 0.5, Wave::Saw, 3); }},
        {"element_blackhole_boom", [](const std::string&, int) { return boom(0.6, 51); }},
        {"element_bomb_function", [](const std::string&, int) { return boom(0.7, 52); }},
        {"element_cloud_function", [](const std::string&, int) { return noise(0.4, 0.08, 0.15, 5, 53); }},
        {"element_lineblast_function",
         [](const std::string&, int) { return tone(1500, 200, 0.3, Wave::Saw, 6); }},
        {"element_threeextraball_function",
         [](const std::string&, int) {
             return arpeggio({12, 16, 19}, 0.07, 0.2, false);
         }},
        {"element_threeeyes_shengqiu", [](const std::string&, int) { return wobble(500, 0.35, 12); }},
        {"element_zombie_chuanran", [](const std::string&, int) { return wobble(180, 0.5, 6); }},
        // Props.
        {"item_colorchange", [](const std::string&, int) { return wobble(700, 0.4, 18); }},
        {"item_extra",
         [](const std::string&, int) {
             return arpeggio({10, 14, 17, 22}, 0.05, 0.3, true);
         }},
        {"item_fireball_prepare", [](const std::string&, int) { return noise(0.5, 0.02, 0.5, 1, 61); }},
        {"item_fireball_fire",
         [](const std::string&, int) {
             Samples s = whoosh(0.3, false, 62);
             mixAt(s, boom(0.4, 63), 0.1, 0.8);
             return s;
         }},
        {"item_frozen",
         [](const std::string&, int) {
             Samples s = chime(note(27), 0.5);
             mixAt(s, chime(note(34), 0.5), 0.04, 0.6);
             return s;
         }},
        {"item_magic_change",
         [](const std::string&, int) {
             return arpeggio({19, 23, 26, 31}, 0.04, 0.3, true);
         }},
        {"item_meteor",
         [](const std::string&, int) {
             Samples s = tone(1400, 300, 0.4, Wave::Sine, 2);
             // The blast starts 0.05 s before the falling tone ends, so the two join without a
             // pause.
             mixAt(s, boom(0.4, 64), 0.35);
             return s;
         }},
        {"item_rebound", [](const std::string&, int) { return tone(250, 600, 0.2, Wave::Triangle, 8); }},
        {"item_rush", [](const std::string&, int) { return whoosh(0.35, true, 65); }},
        {"item_shield", [](const std::string&, int) { return tone(200, 400, 0.45, Wave::Square, 3); }},
        {"item_static", [](const std::string&, int) { return noise(0.25, 0.9, 0.9, 8, 66); }},
        // Modes.
        {"mode_boss_change", [](const std::string&, int) { return wobble(250, 0.5, 9); }},
        {"mode_boss_fly", [](const std::string&, int) { return whoosh(0.45, true, 71); }},
        {"mode_boss_hit", [](const std::string&, int) { return boom(0.3, 72); }},
        {"mode_save_bark_small", [](const std::string&, int) { return bark(700, 0.12, 73); }},
        {"mode_save_bark_normal", [](const std::string&, int) { return bark(450, 0.16, 74); }},
        {"mode_save_bark_big", [](const std::string&, int) { return bark(260, 0.22, 75); }},
        {"mode_wheel_creak_short", [](const std::string&, int) { return wobble(140, 0.3, 30); }},
        // Interface.
        {"switch", [](const std::string&, int) { return click(900); }},
        {"ui_click", [](const std::string&, int) { return click(1200); }},
        {"ui_popup_open",
         [](const std::string&, int) {
             Samples s = tone(400, 1000, 0.14, Wave::Sine, 8);
             mixAt(s, whoosh(0.12, true, 81), 0, 0.4);
             return s;
         }},
    };
    return all;
}

// A plain text search for quoted Sound/ and Music/ WAV names, not a parse of the header. A file
// that cannot be opened gives an empty list.
std::vector<std::string> soundNames(const fs::path& repo) {
    std::ifstream in(repo / "src" / "resList.h");
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    std::vector<std::string> names;
    const std::regex literal("\"((?:Sound|Music)/[A-Za-z0-9_]+\\.wav)\"");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), literal); it != std::sregex_iterator();
         ++it) {
        names.push_back((*it)[1].str());
    }
    // Sorting comes first because std::unique drops only neighbouring duplicates; it also fixes
    // the order in which files are rendered.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace

Loudness measure(const Samples& s) {
    Loudness l;
    double peak = 0;
    for (float v : s) {
        peak = std::max(peak, static_cast<double>(std::abs(v)));
    }
    // A clip shorter than 100 ms is measured as one window over its whole length.
    const std::size_t window = std::min(s.size(), samplesOf(0.1));
    double best = 0, sum = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        // `sum` holds the squares of the last `window` samples: each step adds the new one and
        // removes the one that drops out, so the cost does not depend on the window size.
        if (i >= window) {
            sum -= static_cast<double>(s[i - window]) * s[i - window];
        }
        // Only full windows compete; with 2205 samples the first one is complete at i = 2204.
        if (i + 1 >= window) {
            best = std::max(best, sum);
        }
    }
    l.peakDb = peak > 0 ? 20 * std::log10(peak) : -120;
    // The mean square is a power, hence the factor 10 where the peak uses 20. A long full-scale
    // sine measures about 0 dB peak and -3 dB RMS. Silent or empty clips report -120.
    l.rmsDb = best > 0 && window > 0 ? 10 * std::log10(best / window) : -120;
    return l;
}

void level(Samples& s, double targetRmsDb) {
    const Loudness l = measure(s);
    // Silence has no level to scale from, and the gain would be enormous, so the clip is left
    // alone.
    if (l.rmsDb <= -119) {
        return;
    }
    // Decibels to a linear factor: a clip at -21 dB with a target of -15 dB is multiplied by about
    // 2.
    const double gain = std::pow(10.0, (targetRmsDb - l.rmsDb) / 20);
    const double ceiling = std::pow(10.0, kPeakLimitDb / 20);
    for (float& v : s) {
        const double x = v * gain;
        // Soft knee above half the ceiling, so loud transients bend instead of clipping.
        const double knee = ceiling * 0.5;
        const double ax = std::abs(x);
        // Below the knee samples pass unchanged. Above it tanh, which starts with slope 1 and does
        // not exceed 1, joins smoothly and keeps the result within the ceiling. With a ceiling of
        // 0.891, an input of 0.891 comes out near 0.785. This bending can pull the RMS under its
        // target.
        const double y =
            ax <= knee ? ax : knee + (ceiling - knee) * std::tanh((ax - knee) / (ceiling - knee));
        v = static_cast<float>(x < 0 ? -y : y);
    }
}

bool writeWav(const fs::path& path, const Samples& s) {
    std::error_code ec;
    // The error is not checked here: if the folder is missing, opening the file fails and the
    // final stream test returns false.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The 16-byte format body, in fixed order: PCM, one channel, sample rate, bytes per second,
    // bytes per frame, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float v : s) {
        // Clamping first keeps the rounded value inside 16 bits, and the cast to unsigned
        // preserves the bit pattern of negative samples.
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    }
    return static_cast<bool>(out);
}

bool synthesise(const std::string& name, Samples& out) {
    // Drops folder and extension, so "Sound/ui_click.wav" is looked up as "ui_click".
    const std::string stem = fs::path(name).stem().string();
    if (name.starts_with("Music/")) {
        return composeMusic(stem, out);
    }
    for (const Recipe& r : recipes()) {
        if (stem.starts_with(r.prefix)) {
            out = r.make(stem, indexOf(stem));
            // A recipe that yields no samples is reported to the caller just like an unknown name.
            return !out.empty();
        }
    }
    return false;
}

int renderSounds(const fs::path& repo, const fs::path& out) {
    int failures = 0;
    // Start values at the opposite ends of the scale, so the first effect measured replaces both.
    double quietest = 0, loudest = -120;
    if (!haveEspeak()) {
        std::cerr << "artgen: espeak-ng is not installed; spoken words become chimes\n";
    }
    for (const std::string& name : soundNames(repo)) {
        Samples s;
        if (!synthesise(name, s)) {
            std::cerr << "artgen: no recipe for sound '" << name << "' (the asset check will report it)\n";
            continue;
        }
        const bool music = name.starts_with("Music/");
        const double target = music ? kMusicRmsDb : kEffectRmsDb;
        level(s, target);
        // Measured again after levelling, because the limiter may have changed both values. A
        // silent clip, which level() skips, still reads -120 dB and fails the check.
        const Loudness l = measure(s);
        // The extra 0.01 dB absorbs rounding at the ceiling. A clip outside the limits is counted
        // as a failure but is still written below.
        if (l.peakDb > kPeakLimitDb + 0.01 || std::abs(l.rmsDb - target) > kRmsToleranceDb) {
            std::cerr << "artgen: " << name << " is out of level: peak " << l.peakDb << " dB, RMS " << l.rmsDb
                      << " dB (target " << target << " dB)\n";
            ++failures;
        }
        if (!music) {
            quietest = std::min(quietest, l.rmsDb);
            loudest = std::max(loudest, l.rmsDb);
        }
        if (!writeWav(out / "res" / name, s)) {
            std::cerr << "artgen: cannot write " << (out / "res" / name).string() << "\n";
            ++failures;
        }
    }
    char line[160];
    std::snprintf(line, sizeof line, "artgen: effects levelled to %.1f..%.1f dB RMS, peaks under %.0f dB\n",
                  quietest, loudest, kPeakLimitDb);
    std::cout << line;
    return failures;
}

}  // namespace artgen
