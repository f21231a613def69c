// The hit wave as it stands: bound to a battle's board, it takes the turn driver's calls in and out of a
// battle, with or without bubbles, and never fails.
#include "world/system/game/effect/HitAnimate.h"

#include <gtest/gtest.h>

#include <memory>

#include "world/system/game/bubble/Bubble.h"
#include "world/system/game/logic/MapData.h"

TEST(HitAnimateTest, PlaysOnlyWithinABattleAndWithBothBalls) {
    HitAnimateModule wave;
    platform::RefPtr<Bubble> landed = Bubble::create(1, 1);
    platform::RefPtr<Bubble> touched = Bubble::create(1, 2);
    wave.caculator(landed.get(), touched.get(), 90);
    EXPECT_EQ(wave.playCount(), 0) << "no battle";

    MapData board;
    wave.init(board);
    EXPECT_EQ(wave.mapdata(), &board);
    wave.caculator(landed.get(), touched.get(), -45);
    wave.caculator(static_cast<const Bullet*>(nullptr), touched.get(), 90);
    wave.caculator(landed.get(), nullptr, 90);
    EXPECT_EQ(wave.playCount(), 1);

    wave.clear();
    EXPECT_EQ(wave.mapdata(), nullptr);
    wave.caculator(landed.get(), touched.get(), 90);
    EXPECT_EQ(wave.playCount(), 1);

    auto gone = std::make_unique<MapData>();
    wave.init(*gone);
    gone.reset();
    EXPECT_EQ(wave.mapdata(), nullptr) << "a destroyed board is not reached";
    wave.caculator(landed.get(), touched.get(), 90);
    EXPECT_EQ(wave.playCount(), 0);
}
