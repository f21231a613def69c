/*
 * Checks when a sound request is played and when it is dropped, by recording the plays through a
 * replaced player. Two kinds of time are moved by hand and apart from each other: the monotonic
 * clock measures the gap since a type's last start, and update() counts down the plays still
 * running. A request is first matched to a type, then held against that type's limit of running
 * plays, then against the gap. Only a request that plays sets a new last start. Sounds without a
 * type skip both limits.
 */
#include "world/utils/AudioUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framwork/logger/PlainPrint.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "resList.h"

namespace {

using Type = AudioUtilModule::Type;

// Records the plays instead of sounding them and drives the gap with a hand-set monotonic clock.
class AudioUtilTest : public ::testing::Test {
  protected:
    // The manual clock goes in before any sound is asked for. The clock it replaces is kept,
    // because the setting is global and TearDown has to put it back for other tests.
    void SetUp() override {
        clock_ = std::make_shared<platform::ManualMonotonicClock>();
        previousClock_ = platform::Clocks::setMonotonic(clock_);
        util_.setPlayer([this](std::string_view name) { played_.emplace_back(name); });
    }
    void TearDown() override { platform::Clocks::setMonotonic(previousClock_); }

    // Asks for a sound and tells whether it played.
    bool request(std::string_view name) {
        // Whether a request played is read from the growth of the record, so it holds for dropped
        // requests of every kind.
        const std::size_t before = played_.size();
        util_.playEffect(name);
        return played_.size() > before;
    }

    AudioUtilModule util_;
    std::shared_ptr<platform::ManualMonotonicClock> clock_;
    std::shared_ptr<const platform::MonotonicClock> previousClock_;
    std::vector<std::string> played_;
};

TEST_F(AudioUtilTest, FirstRequestOfEveryTypePlays) {
    // The five names belong to five different types. The clock stands still between them, so a gap
    // shared across types would drop all but the first.
    for (std::string_view name : {g_name_music_affair_bucket_hit_1, g_name_music_affair_bucket_enter_2,
                                  g_name_music_affair_spider_bonuce01, g_name_music_element_blackhole_boom,
                                  g_name_music_affair_spider_bonuce04}) {
        EXPECT_TRUE(request(name)) << name;
    }
}

TEST_F(AudioUtilTest, GapBelongsToTheTypeAndIsMeasuredOnTheMonotonicClock) {
    ASSERT_TRUE(request(g_name_music_affair_bucket_enter_1));
    // Another sound of the same type within the gap is dropped; another type is not affected.
    EXPECT_FALSE(request(g_name_music_affair_bucket_enter_2));
    EXPECT_TRUE(request(g_name_music_affair_bucket_hit_1));
    // 0.015 s after the last start is still inside the gap.
    clock_->advance(0.015);
    EXPECT_FALSE(request(g_name_music_affair_bucket_enter_3));
    // Dropped requests left the last start alone: 0.025 s after it the type plays again.
    clock_->advance(0.010);
    EXPECT_TRUE(request(g_name_music_affair_bucket_enter_3));
    // Frame time alone never opens the gap.
    util_.update(1.0);
    // update(1.0) counts down running plays but leaves the monotonic clock alone, so no time has
    // passed since the last start.
    EXPECT_FALSE(request(g_name_music_affair_bucket_enter_1));
}

TEST_F(AudioUtilTest, GapOfExactlyTheMinimumIsRefused) {
    ASSERT_TRUE(request(g_name_music_affair_bucket_hit_1));
    // The gap has to be longer than minGap, not equal to it. The extra 0.001 s below is what lets
    // the sound through.
    clock_->advance(AudioUtilModule::minGap);
    EXPECT_FALSE(request(g_name_music_affair_bucket_hit_2));
    clock_->advance(0.001);
    EXPECT_TRUE(request(g_name_music_affair_bucket_hit_2));
}

TEST_F(AudioUtilTest, LeafHitAllowsTwoRunningPlaysUntilOneCountsDown) {
    ASSERT_TRUE(request(g_name_music_affair_spider_bonuce01));
    // Well past the gap, so from here on only the limit of two running plays can refuse a sound of
    // this type.
    clock_->advance(0.05);
    ASSERT_TRUE(request(g_name_music_affair_spider_bonuce02));
    clock_->advance(0.05);
    EXPECT_FALSE(request(g_name_music_affair_spider_bonuce03));
    // The full type refuses before it reads the gap, so the refusal moved no last start.
    util_.update(0.17);
    EXPECT_EQ(util_.running(Type::LEAF_HIT).size(), 2u);
    EXPECT_FALSE(request(g_name_music_affair_spider_bonuce03));
    util_.update(0.01);
    // After 0.17 + 0.01 = 0.18 s of updates the first play has ended. The second lasts 0.20 s and
    // has 0.02 s left.
    ASSERT_EQ(util_.running(Type::LEAF_HIT).size(), 1u);
    EXPECT_NEAR(util_.running(Type::LEAF_HIT)[0], 0.02, 1e-9);
    EXPECT_TRUE(request(g_name_music_affair_spider_bonuce03));
}

TEST_F(AudioUtilTest, PlayEndsInTheUpdateThatReachesExactlyZero) {
    ASSERT_TRUE(request(g_name_music_element_blackhole_boom));
    // The sound lasts 1.2 s, so 0.5 and 0.7 use it up exactly. A play whose rest reaches zero is
    // removed in that same update and does not hold its place for another frame.
    util_.update(0.5);
    EXPECT_EQ(util_.running(Type::BLACKHOLE_BOOM).size(), 1u);
    util_.update(0.7);
    EXPECT_TRUE(util_.running(Type::BLACKHOLE_BOOM).empty());
}

TEST_F(AudioUtilTest, RunningPlaysKeepTheirOrderAndRemainingTimes) {
    ASSERT_TRUE(request(g_name_music_affair_spider_bonuce07));
    clock_->advance(0.1);
    ASSERT_TRUE(request(g_name_music_affair_spider_bonuce04));
    util_.update(0.25);
    ASSERT_EQ(util_.running(Type::LEAF_HIT_LONG).size(), 2u);
    // The sounds last 0.91 s and 0.45 s, and the update takes 0.25 s off both. The 0.1 s the clock
    // moved between the two starts takes nothing off the first, since only update() shortens a
    // play.
    EXPECT_NEAR(util_.running(Type::LEAF_HIT_LONG)[0], 0.66, 1e-9);
    EXPECT_NEAR(util_.running(Type::LEAF_HIT_LONG)[1], 0.20, 1e-9);
}

TEST_F(AudioUtilTest, SoundWithoutTypePlaysEveryTimeAfterADiagnostic) {
    std::vector<std::string> lines;
    auto previousSink =
        platform::setLogSink([&](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
    const bool wasOn = PlainPrint::isOn();
    // Printing is switched on so the diagnostic reaches the sink. Both the switch and the sink are
    // global and are put back before the checks, since a failing ASSERT would leave the test
    // early.
    PlainPrint::setOn(true);
    // Four requests with no time between them: without a type there is no gap and no limit to hold
    // them back.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(request(g_name_music_element_batflapping_fly));
    }
    PlainPrint::setOn(wasOn);
    platform::setLogSink(previousSink);
    EXPECT_TRUE(util_.running(Type::BAT_FLYING).empty());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(std::string("cannot find audio name: ") +
                            std::string(g_name_music_element_batflapping_fly)),
              std::string::npos);
}

TEST_F(AudioUtilTest, ClearFreesFullTypesAndForgetsLastStarts) {
    ASSERT_TRUE(request(g_name_music_affair_spider_bonuce01));
    clock_->advance(0.05);
    ASSERT_TRUE(request(g_name_music_affair_spider_bonuce02));
    util_.clear();
    EXPECT_TRUE(util_.running(Type::LEAF_HIT).empty());
    // The clock has not moved since the second play, so this passes only if clear() dropped the
    // last start as well as the two running plays.
    EXPECT_TRUE(request(g_name_music_affair_spider_bonuce03));
}

TEST(AudioUtilTable, TypesAndDurations) {
    struct Case {
        std::string_view name;
        std::optional<Type> type;
        double duration;
    };
    // The last row is a name without a type: it gives an empty optional and a duration of 0.
    const Case cases[] = {
        {g_name_music_affair_bucket_hit_2, Type::BUCKET_HIT, 0.107},
        {g_name_music_affair_bucket_enter_2, Type::BUCKET_ENTER, 0.930},
        {g_name_music_affair_spider_bonuce03, Type::LEAF_HIT, 0.16},
        {g_name_music_affair_spider_bonuce05, Type::LEAF_HIT_LONG, 0.50},
        {g_name_music_element_blackhole_boom, Type::BLACKHOLE_BOOM, 1.2},
        {g_name_music_element_batflapping_fly, std::nullopt, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AudioUtilModule::typeOf(c.name), c.type) << c.name;
        EXPECT_DOUBLE_EQ(AudioUtilModule::durationOf(c.name), c.duration) << c.name;
    }
    // The table is indexed by the enum's number, so a new type needs its entry at the matching
    // position.
    EXPECT_EQ(AudioUtilModule::maxTable[static_cast<int>(Type::LEAF_HIT)], 2);
    EXPECT_EQ(AudioUtilModule::maxTable[static_cast<int>(Type::LEAF_HIT_LONG)], 5);
}

}  // namespace
