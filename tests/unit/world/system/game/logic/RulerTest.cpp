// The playfield constants' HUD positions and the two sound switches.
#include "world/system/game/logic/Ruler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioEngine.h"
#include "tests/support/TempDir.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

class RulerSwitchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(save.open((dir_ / "userDefault.sqlite").string()));
        auto& audio = platform::audio::AudioEngine::instance();
        audio.setBackend(platform::audio::createSilentBackend());
        // Half volume is neither of the values a switch can give, so a later 0 or 1 in the engine
        // proves that loadVolumes set it.
        audio.setEffectsVolume(0.5f);
        audio.setMusicVolume(0.5f);
    }
    void TearDown() override {
        auto& audio = platform::audio::AudioEngine::instance();
        // The engine is a single shared instance, so its volumes would otherwise carry over into
        // later tests.
        audio.setEffectsVolume(1);
        audio.setMusicVolume(1);
    }

    // Declared before save, which is constructed from it.
    GameDataInfo data;
    userDefaultData save{data};
    testsupport::TempDir dir_{"hexpop-ruler"};
};

}  // namespace

TEST(RulerTest, HudPositionsKeepTheirDefaultsUntilSetAndTheSetValueAfterwards) {
    Ruler ruler;
    EXPECT_EQ(ruler.getCurrentBulletBornPosition(), (platform::Vec2{534, 621}));
    EXPECT_EQ(ruler.getNextBulletBornPosition(), (platform::Vec2{655, 485}));
    EXPECT_EQ(ruler.getMovesDisplayPosition(), (platform::Vec2{455, 440}));
    EXPECT_EQ(ruler.getTargetDisplayPosition(), (platform::Vec2{900, 1800}));
    ruler.setCurrentBulletBornPosition({540, 600});
    ruler.setTargetDisplayPosition({10, 20});
    EXPECT_EQ(ruler.getCurrentBulletBornPosition(), (platform::Vec2{540, 600}));
    EXPECT_EQ(ruler.getTargetDisplayPosition(), (platform::Vec2{10, 20}));
    // Not set above, so it must still hold its default: setting one position leaves the others
    // alone.
    EXPECT_EQ(ruler.getNextBulletBornPosition(), (platform::Vec2{655, 485}));
    // 95 × √3/2 would be about 82.2724. EXPECT_DOUBLE_EQ allows only a few units in the last
    // place, so that difference would fail.
    EXPECT_DOUBLE_EQ(Ruler::getVerticalDistanceY(), 82.27) << "95 × 0.866, not 95 × √3/2";
}

TEST(RulerTest, EachSwitchTogglesAloneAndHoldsWhatIsSet) {
    Ruler ruler;
    // Both switches start at 1, so the first change gives 0 and the second brings back 1.
    ruler.chgEffectsVolume();
    EXPECT_EQ(ruler.getEffectsVolume(), 0);
    EXPECT_EQ(ruler.getMusicVolume(), 1);
    ruler.chgEffectsVolume();
    EXPECT_EQ(ruler.getEffectsVolume(), 1);
    ruler.chgMusicVolume();
    EXPECT_EQ(ruler.getMusicVolume(), 0);
    EXPECT_EQ(ruler.getEffectsVolume(), 1);
    // The switch is at 0 here. Setting 1 and then 0 must end at 0, as the setter stores its
    // argument and does not toggle.
    ruler.setMusicVolume(1);
    ruler.setMusicVolume(0);
    EXPECT_EQ(ruler.getMusicVolume(), 0);
    EXPECT_EQ(ruler.getEffectsVolume(), 1);
}

TEST_F(RulerSwitchTest, NothingStoredStartsBothSwitchesAndVolumesAtOne) {
    Ruler ruler;
    ruler.loadVolumes(save);
    EXPECT_EQ(ruler.getEffectsVolume(), 1);
    EXPECT_EQ(ruler.getMusicVolume(), 1);
    EXPECT_FLOAT_EQ(platform::audio::AudioEngine::instance().getEffectsVolume(), 1);
    EXPECT_FLOAT_EQ(platform::audio::AudioEngine::instance().getMusicVolume(), 1);
}

TEST_F(RulerSwitchTest, StoredSwitchesAreReadAndApplied) {
    // The record takes its name from data.effect_t, so the value is written under the key that
    // loadVolumes reads. Nothing is stored for music, which therefore falls back to 1.
    IntRecord effects{data.effect_t.name};
    save.setInteger_Value(effects, 0);
    Ruler ruler;
    ruler.loadVolumes(save);
    EXPECT_EQ(ruler.getEffectsVolume(), 0);
    EXPECT_EQ(ruler.getMusicVolume(), 1);
    // The switch reaches the engine as well: effects go from 0.5 to 0, music from 0.5 to 1.
    EXPECT_FLOAT_EQ(platform::audio::AudioEngine::instance().getEffectsVolume(), 0);
    EXPECT_FLOAT_EQ(platform::audio::AudioEngine::instance().getMusicVolume(), 1);
}
