/*
 * Drives the shared audio engine without needing a sound card and checks the handles, volumes,
 * play states and warnings it gives back. Each test starts with a silent backend and a small WAV
 * file written to a temporary folder, while a log sink collects warnings so that a test can count
 * them. Two cases replace that backend: one shuts the engine down and lets the environment decide,
 * the other installs the mixer on SDL's dummy driver. The engine is a single instance for the
 * process, so TearDown shuts it down after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "support/ScopedEnv.h"

namespace platform::audio {
namespace {

// A fresh engine on the silent backend, captured warnings, and a short WAV clip on disk.
class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink captures this fixture and writes to its warnings list, so it must not stay
        // installed once the fixture is gone.
        previousSink_ = setLogSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) {
                warnings.emplace_back(text);
            }
        });
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("hexpop-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        clip = writeWav("click.wav");
        engine.setBackend(createSilentBackend());
    }
    void TearDown() override {
        // The engine stops first, while its sound files and the capturing sink are still there.
        // The error code overload below keeps a failed clean-up from throwing.
        engine.shutdown();
        setLogSink(std::move(previousSink_));
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // 0.05 s of a quiet square wave, 16-bit mono PCM at 22050 Hz.
    std::string writeWav(const std::string& name) {
        // Integer division gives 22050 / 20 = 1102 samples, which is 2204 bytes of data.
        const std::uint32_t rate = 22050, samples = rate / 20;
        std::vector<std::int16_t> pcm(samples);
        for (std::uint32_t i = 0; i < samples; ++i) {
            // The sign flips every 25 samples, so one period is 50 samples, or 441 Hz.
            pcm[i] = (i / 25) % 2 ? 2000 : -2000;
        }
        auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
        std::string path = (dir / name).string();
        std::ofstream out(path, std::ios::binary);
        const std::uint32_t bytes = samples * 2;
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the
        // data, here 2240.
        u32(out, 36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(out, 16);
        // Format 1 is plain PCM, followed by one channel, the sample rate, bytes per second, bytes
        // per sample frame and bits per sample. These must agree with the mono 16-bit data written
        // below.
        u16(out, 1);
        u16(out, 1);
        u32(out, rate);
        u32(out, rate * 2);
        u16(out, 2);
        u16(out, 16);
        out.write("data", 4);
        u32(out, bytes);
        out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
        // The stream is flushed and closed as the function returns, so the caller gets the path of
        // a complete file.
        return path;
    }

    // The engine remembers names it failed to find, so a test that counts warnings needs one not
    // used before in this process.
    static std::string uniqueName(const std::string& stem) {
        static int counter = 0;
        return stem + "-" + std::to_string(++counter) + ".ogg";
    }

    AudioEngine& engine = AudioEngine::instance();
    std::filesystem::path dir;
    std::string clip;
    std::vector<std::string> warnings;

  private:
    LogSink previousSink_;
};

TEST_F(AudioEngineTest, SilentBackendHandsOutDistinctHandles) {
    ASSERT_TRUE(engine.isSilent());
    EXPECT_TRUE(engine.preloadEffect(clip));
    std::set<EffectHandle> handles;
    for (int i = 0; i < 5; ++i) {
        // Even passes loop and odd ones play once; both kinds must give a handle of their own.
        EffectHandle h = engine.playEffect(clip, i % 2 == 0);
        EXPECT_NE(h, 0u);
        handles.insert(h);
    }
    EXPECT_EQ(handles.size(), 5u);
    // Stopping, pausing and resuming known, stale or null handles are all harmless.
    engine.pauseEffect(*handles.begin());
    engine.resumeEffect(*handles.begin());
    engine.stopEffect(*handles.begin());
    // The same handle again, stale by now. Zero, passed next, is what a failed play returns, so
    // callers may stop it without checking.
    engine.stopEffect(*handles.begin());
    engine.stopEffect(0);
    engine.stopAllEffects();
    engine.unloadEffect(clip);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AudioEngineTest, MissingSoundsLogOnceAndGiveNothing) {
    const std::string effect = uniqueName("no_such_effect");
    EXPECT_EQ(engine.playEffect(effect), 0u);
    EXPECT_EQ(engine.playEffect(effect), 0u);
    EXPECT_FALSE(engine.preloadEffect(effect));
    // Three failed requests for one name, across play and preload, leave a single warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(effect), std::string::npos);

    const std::string music = uniqueName("no_such_music");
    EXPECT_FALSE(engine.playMusic(music));
    EXPECT_FALSE(engine.isMusicPlaying());
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(engine.playEffect(""), 0u);
}

// Effects play many times a second, so the engine keeps its file answers, misses included; a sound that
// arrives later (an update unpacked under the search paths) is found once the lookups are forgotten.
TEST_F(AudioEngineTest, ASoundThatArrivesLaterIsFoundOnceLookupsAreForgotten) {
    const std::string late = (dir / "late.wav").string();
    EXPECT_EQ(engine.playEffect(late), 0u);
    writeWav("late.wav");
    // The file exists now, but the miss kept from the first call still answers.
    EXPECT_EQ(engine.playEffect(late), 0u);
    FileUtils::instance().purgeCache();
    EXPECT_NE(engine.playEffect(late), 0u);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndKeptAcrossBackends) {
    struct Case {
        float set;
        float expected;
    };
    // Values outside 0 to 1 land on the nearest end, so -0.5 reads back as 0 and 2 as 1.
    for (const Case& c : {Case{0.3f, 0.3f}, Case{-0.5f, 0}, Case{2, 1}, Case{0, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.set);
        engine.setMusicVolume(c.set);
        engine.setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(engine.getMusicVolume(), c.expected);
        EXPECT_FLOAT_EQ(engine.getEffectsVolume(), c.expected);
    }
    // The loop ended on 1, so reading 0.25 after the change of backend shows a kept value and not
    // a leftover or a default.
    engine.setMusicVolume(0.25f);
    engine.setBackend(createSilentBackend());
    EXPECT_FLOAT_EQ(engine.getMusicVolume(), 0.25f);
}

// The silent backend makes no sound but still tracks play, pause, resume and stop, so code that
// asks whether music is playing behaves as it would with a real device.
TEST_F(AudioEngineTest, SilentMusicReadsAsPlayingUntilStopped) {
    EXPECT_FALSE(engine.isMusicPlaying());
    ASSERT_TRUE(engine.playMusic(clip));
    EXPECT_TRUE(engine.isMusicPlaying());
    engine.pauseMusic();
    EXPECT_FALSE(engine.isMusicPlaying());
    engine.resumeMusic();
    EXPECT_TRUE(engine.isMusicPlaying());
    engine.stopMusic();
    EXPECT_FALSE(engine.isMusicPlaying());
}

TEST_F(AudioEngineTest, DummyDriverMeansSilence) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // Dropping the backend set up by the fixture makes the engine choose again, now with the dummy
    // driver named in the environment.
    engine.shutdown();
    EXPECT_TRUE(engine.isSilent());
    EXPECT_NE(engine.playEffect(clip), 0u);
}

TEST_F(AudioEngineTest, MixerPlaysOnTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // Creation gives null when the audio device cannot be opened, and the test is then skipped
    // instead of failed.
    std::unique_ptr<AudioBackend> mixer = createMixerBackend();
    if (!mixer) {
        GTEST_SKIP() << "SDL2_mixer cannot open the dummy audio device";
    }
    engine.setBackend(std::move(mixer));
    ASSERT_FALSE(engine.isSilent());
    EXPECT_TRUE(engine.preloadEffect(clip));
    EffectHandle looped = engine.playEffect(clip, true);
    EffectHandle once = engine.playEffect(clip);
    EXPECT_NE(looped, 0u);
    EXPECT_NE(once, 0u);
    EXPECT_NE(looped, once);
    engine.pauseEffect(looped);
    engine.resumeEffect(looped);
    engine.stopEffect(looped);
    engine.stopAllEffects();

    // Not a sound file: it exists, so the failure is a decoding one.
    std::string bogus = (dir / "bogus.wav").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // engine tries to load it.
    std::ofstream(bogus) << "noise";
    EXPECT_EQ(engine.playEffect(bogus), 0u);
    // This also shows that the plays, pauses and stops above logged nothing.
    EXPECT_EQ(warnings.size(), 1u);

    ASSERT_TRUE(engine.playMusic(clip, true));
    EXPECT_TRUE(engine.isMusicPlaying());
    engine.stopMusic();
    EXPECT_FALSE(engine.isMusicPlaying());
    engine.unloadEffect(clip);
}

}  // namespace
}  // namespace platform::audio
