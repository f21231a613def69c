// The sound tool's levelling and WAV writing, and that every sound the game names has a recipe.
#include "tools/artgen/Sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace artgen {
namespace {
namespace fs = std::filesystem;

// A sine's RMS lies about 3 dB below its peak: amplitude 1.0 gives about -3 dB and 0.01 about -43
// dB, so the cases need gain in both directions.
Samples sine(double seconds, double amplitude, double hz = 440) {
    Samples s(static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<float>(amplitude * std::sin(2 * 3.14159265358979 * hz * i / kSampleRate));
    }
    return s;
}

TEST(SoundsTest, LevellingBringsQuietAndHotClipsToOneLoudnessUnderThePeakLimit) {
    struct Case {
        const char* what;
        Samples clip;
    };
    // The body is at about -29 dB and needs some 14 dB more, which would lift the spike of 1.0 far
    // over full scale. One plain gain cannot meet both limits, so the peak has to be held down
    // separately.
    Samples spike = sine(0.5, 0.05);
    spike[100] = 1.0f;  // one transient far above the body
    const Case cases[] = {
        {"quiet tone", sine(0.5, 0.01)},
        {"tone at full scale", sine(0.5, 1.0)},
        {"short blip", sine(0.03, 0.3, 1200)},
        {"tone with a spike", spike},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Samples s = c.clip;
        level(s, -15);
        const Loudness l = measure(s);
        EXPECT_LE(l.peakDb, -1.0 + 1e-6);
        EXPECT_NEAR(l.rmsDb, -15, 3);
    }
}

TEST(SoundsTest, WavIsSixteenBitMonoWithOneSamplePerValue) {
    const fs::path path = fs::temp_directory_path() / "hexpop-artgen-test.wav";
    // The last value lies outside the range of -1 to 1 on purpose, to exercise the clamp.
    const Samples s = {0.0f, 0.5f, -0.5f, 1.5f};
    ASSERT_TRUE(writeWav(path, s));
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    fs::remove(path);
    // A 44-byte header and two bytes per sample, 52 here; the fixed offsets read below rely on it.
    ASSERT_EQ(bytes.size(), 44u + 2 * s.size());
    auto u16 = [&](std::size_t at) {
        uint16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    uint32_t rate;
    std::memcpy(&rate, bytes.data() + 24, 4);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(u16(34), 16);  // bits
    // Samples start at byte 44, so 46 is the second and 50 the fourth.
    EXPECT_EQ(static_cast<int16_t>(u16(46)), 16384);
    EXPECT_EQ(static_cast<int16_t>(u16(50)), 32767);  // clamped, not wrapped
}

TEST(SoundsTest, EverySoundOfTheResourceListHasARecipe) {
    std::ifstream in(fs::path(ARTGEN_REPO_DIR) / "src" / "resList.h");
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    const std::regex literal("\"((?:Sound|Music)/[A-Za-z0-9_]+\\.wav)\"");
    int count = 0;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), literal); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1].str();
        Samples s;
        EXPECT_TRUE(synthesise(name, s)) << name;
        EXPECT_FALSE(s.empty()) << name;
        ++count;
    }
    // If the list could not be read, the loop would run zero times and prove nothing; this makes
    // that fail.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace artgen
