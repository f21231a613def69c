// The hit wave: bound to a battle's board, it takes the turn driver's calls in and out of a battle and
// never fails; on a shown board it shakes the rings around a landing as worked out by hand, pulls three
// rings toward a black hole, and every view ends exactly on its cell.
#include "world/system/game/effect/HitAnimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/scene/Director.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/scene/BattleScene.h"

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

// ---- The moves on a shown board ----

namespace {

constexpr int kRed = 101;
constexpr int kBlue = 103;
constexpr int kClearRow = 112;
constexpr int kBlackHole = 114;
constexpr int kScream = 115;
constexpr int kMouse = 133;
constexpr int kVineFill = 163;

// A classic battle scene showing a board of plain bubbles, with the wave bound to it.
class HitWaveTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        platform::Director::instance().reset();
        map_.setRandom(random_);
        map_.hooks().createById = [](int id) { return BubbleFactory::createById(id); };
        map_._total_col = 11;
        scene_ = BattleScene::create(1, 1, &map_);
        scene_->initPosLogic();
        platform::Director::instance().runWithScene(scene_);
        platform::Director::instance().stepFrame(kDt);
        wave_.init(map_);
    }
    void TearDown() override {
        wave_.clear();
        scene_.reset();
        platform::Director::instance().reset();
        BoardFixture::TearDown();
    }

    platform::RefPtr<Bubble> place(int row, int col, int id) {
        map_.createTestBubbleAt(row, col, id);
        platform::RefPtr<Bubble> bubble = map_.getDataAt(row, col);
        bubble->born(*scene_, scene_->getBubblePositionAt(row, col));
        return bubble;
    }
    // Full rows `first` to `last` of alternating red and blue, so nothing shown matches.
    void fillRows(int first, int last) {
        for (int row = first; row <= last; ++row) {
            for (int col = 1; col <= map_.getColumnNumAt(row); ++col) {
                place(row, col, (row + col) % 2 == 0 ? kRed : kBlue);
            }
        }
    }
    // How far the view of the cell's bubble stands from its cell.
    platform::Vec2 offsetAt(int row, int col) const {
        return map_.getDataAt(row, col)->_view->getPosition() - scene_->getBubblePositionAt(row, col);
    }
    // Every bubble of the board whose view is not exactly on its cell.
    std::vector<MapPos> displaced() const {
        std::vector<MapPos> cells;
        for (int row = 1; row <= map_._total_row; ++row) {
            for (int col = 1; col <= map_._total_col; ++col) {
                if (map_.getDataAt(row, col) && offsetAt(row, col) != platform::Vec2{}) {
                    cells.push_back({row, col});
                }
            }
        }
        return cells;
    }
    // Board bubbles whose view still carries a wave's motion.
    int moving() const {
        int count = 0;
        for (int row = 1; row <= map_._total_row; ++row) {
            for (int col = 1; col <= map_._total_col; ++col) {
                const platform::RefPtr<Bubble> bubble = map_.getDataAt(row, col);
                count += bubble && bubble->_view->getActionByTag(HitAnimateModule::kWaveTag) ? 1 : 0;
            }
        }
        return count;
    }
    static void step(float dt) { platform::Director::instance().stepFrame(dt); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            step(kDt);
        }
    }

    static constexpr float kDt = 1.0f / 60;
    MapData map_;
    platform::RefPtr<BattleScene> scene_;
    HitAnimateModule wave_;
};

struct Move {
    int row;
    int col;
    double dx;
    double dy;
};

// Full rows 1 to 7 and a shot straight up that lands in (8, 5): the rings and their pushes, and the views
// at the top of the push; a second later every view is back exactly on its cell.
TEST_F(HitWaveTest, AShotStraightUpShakesThreeRingsAsWorkedOut) {
    fillRows(1, 7);
    platform::RefPtr<Bubble> landed = place(8, 5, kRed);
    const std::vector<HitWaveEntry> entries = wave_.normalHit(*landed, 90);

    const std::vector<Move> moves = {
        {7, 5, -4.8, 8.314},   {7, 6, 4.8, 8.314},      {6, 4, -1.728, 2.993},
        {6, 6, 1.728, 2.993},  {7, 4, -2.304, 0},       {7, 7, 2.304, 0},
        {6, 5, -0.576, 4.988}, {5, 5, -0.6026, 1.0437}, {5, 6, 0.9039, 1.5655},
    };
    const std::vector<std::pair<MapPos, double>> lengths = {
        {{7, 5}, 9.6}, {{6, 4}, 3.456}, {{7, 4}, 2.304}, {{6, 5}, 5.021}, {{5, 5}, 1.205}, {{5, 6}, 1.808}};
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().level, 0);
    EXPECT_NEAR(entries.front().d_y, 32, 1e-9);
    for (const HitWaveEntry& entry : entries) {
        SCOPED_TRACE(testing::Message() << "(" << entry.row << ", " << entry.col << ")");
        const auto move = std::find_if(moves.begin(), moves.end(), [&](const Move& m) {
            return m.row == entry.row && m.col == entry.col;
        });
        if (entry.level == 0) {
            continue;
        }
        if (move == moves.end()) {
            EXPECT_EQ(entry.displacement, 0) << "nothing else moves";
            continue;
        }
        EXPECT_NEAR(entry.d_x, move->dx, 5e-4);
        EXPECT_NEAR(entry.d_y, move->dy, 5e-4);
    }
    for (const auto& [cell, length] : lengths) {
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const HitWaveEntry& e) {
            return e.row == cell.row && e.col == cell.col;
        });
        ASSERT_NE(entry, entries.end());
        EXPECT_NEAR(entry->displacement, length, 5e-4) << cell.row << ", " << cell.col;
    }

    step(kDt);
    step(0.1f);
    EXPECT_NEAR(offsetAt(8, 5).x, 0, 1e-3);
    EXPECT_NEAR(offsetAt(8, 5).y, -19.776, 1e-3) << "the landed bubble recoils against its heading";
    std::vector<MapPos> moved;
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "view of (" << m.row << ", " << m.col << ")");
        EXPECT_NEAR(offsetAt(m.row, m.col).x, m.dx, 1e-3);
        EXPECT_NEAR(offsetAt(m.row, m.col).y, m.dy, 1e-3);
        moved.push_back({m.row, m.col});
        EXPECT_EQ(HitAnimateModule::restPositionOf(*map_.getDataAt(m.row, m.col)->_view),
                  scene_->getBubblePositionAt(m.row, m.col));
    }
    moved.push_back({8, 5});
    std::vector<MapPos> shaking = displaced();
    std::sort(moved.begin(), moved.end());
    std::sort(shaking.begin(), shaking.end());
    EXPECT_EQ(shaking, moved);

    frames(60);
    EXPECT_TRUE(displaced().empty());
    EXPECT_EQ(moving(), 0) << "the moves are over";
}

TEST(HitWaveRatio, APushPassesOnByTheAngleBetweenDirections) {
    struct Case {
        double from;
        double to;
        double ratio;
    };
    const Case cases[] = {{90, 90, 0.36},    {90, 150, 0.24}, {90, 0, 0.18},  {0, 119, 0.122},
                          {0, 120, 0},       {90, -120, 0},   {90, -60, 0},   {170, -120, 0.22},
                          {-170, 170, 0.32}, {-60, 180, 0},   {720, 60, 0.24}};
    for (const Case& c : cases) {
        EXPECT_NEAR(HitAnimateModule::caculateDisplacementScale(c.from, c.to), c.ratio, 1e-9)
            << c.from << " to " << c.to;
        EXPECT_NEAR(HitAnimateModule::caculateDisplacementScale(c.to, c.from), c.ratio, 1e-9);
    }
}

// A shot heading 170 degrees pushes its lower-left neighbour 7.04 pixels (70 degrees away, not 290).
TEST_F(HitWaveTest, AnAngleFoldsTheShortWayRound) {
    place(2, 4, kBlue);
    platform::RefPtr<Bubble> landed = place(1, 5, kRed);
    const std::vector<HitWaveEntry> entries = wave_.normalHit(*landed, 170);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NEAR(entries[1].displacement, 7.04, 1e-6);
}

// What the touched bubble is decides the effect: none for a line clear, a bomb or an empty vine cell
// (not even the recoil), the pull for a black hole, the wave for anything else.
TEST_F(HitWaveTest, TheTouchedKindChoosesTheEffect) {
    struct Case {
        int touched;
        bool moves;
    };
    const Case cases[] = {
        {kClearRow, false}, {kScream, false}, {kVineFill, false}, {kBlackHole, true}, {kBlue, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touched);
        map_.initMapData();
        map_._total_col = 11;
        fillRows(1, 2);
        platform::RefPtr<Bubble> touched = place(2, 5, c.touched);
        platform::RefPtr<Bubble> landed = place(3, 5, kRed);
        wave_.caculator(landed.get(), touched.get(), 90);
        step(kDt);
        step(0.07f);
        EXPECT_EQ(!displaced().empty(), c.moves);
        if (c.touched == kBlackHole) {
            EXPECT_EQ(offsetAt(3, 5), platform::Vec2{}) << "the landed bubble is not pulled";
        }
        frames(70);
        EXPECT_TRUE(displaced().empty());
    }
}

// A frozen bubble takes no push and passes none on; the wave goes round it where it can.
TEST_F(HitWaveTest, AFrozenNeighbourNeitherMovesNorPassesTheWaveOn) {
    fillRows(1, 7);
    map_.getDataAt(7, 5)->_isfreeze = true;
    platform::RefPtr<Bubble> landed = place(8, 5, kRed);
    wave_.normalHit(*landed, 90);
    step(kDt);
    step(0.1f);
    for (const MapPos& still : {MapPos{7, 5}, MapPos{6, 4}, MapPos{7, 4}, MapPos{5, 5}}) {
        EXPECT_EQ(offsetAt(still.row, still.col), platform::Vec2{}) << still.row << ", " << still.col;
    }
    EXPECT_NEAR(offsetAt(7, 6).y, 8.314, 1e-3);
    // Reached first from (7, 6), to its upper left: 0.24 of its 9.6, too weak to pass on.
    EXPECT_NEAR(offsetAt(6, 5).x, -1.152, 1e-3);
    EXPECT_NEAR(offsetAt(6, 5).y, 1.995, 1e-3);
}

// A black hole in a full board pulls three rings toward it, 8, 3.4822 and 2.1140 pixels, and nothing beyond;
// a mouse in the first ring is reached but stays.
TEST_F(HitWaveTest, ABlackHolePullsThreeRingsTowardIt) {
    fillRows(1, 10);
    platform::RefPtr<Bubble> hole = place(5, 6, kBlackHole);
    place(4, 6, kMouse);
    const platform::Vec2 centre = scene_->getBubblePositionAt(5, 6);
    const std::vector<HitWaveEntry> entries = wave_.BlackHoleHit(nullptr, *hole);
    std::vector<int> ringSizes(4, 0);
    for (const HitWaveEntry& entry : entries) {
        ASSERT_LE(entry.level, 3);
        ++ringSizes[static_cast<std::size_t>(entry.level)];
    }
    EXPECT_EQ(ringSizes, (std::vector<int>{1, 6, 12, 18}));

    step(kDt);
    step(0.07f);
    const double pulls[] = {0, 8, 3.4822, 2.1140};
    for (const HitWaveEntry& entry : entries) {
        SCOPED_TRACE(testing::Message() << "(" << entry.row << ", " << entry.col << ")");
        const platform::Vec2 offset = offsetAt(entry.row, entry.col);
        if (entry.level == 0 || (entry.row == 4 && entry.col == 6)) {
            EXPECT_EQ(offset, platform::Vec2{});
            continue;
        }
        EXPECT_NEAR(offset.length(), pulls[entry.level], 1e-3);
        const platform::Vec2 toHole = centre - scene_->getBubblePositionAt(entry.row, entry.col);
        EXPECT_NEAR(offset.x * toHole.y - offset.y * toHole.x, 0, 1e-2) << "toward the hole";
        EXPECT_GT(offset.x * toHole.x + offset.y * toHole.y, 0);
    }
    EXPECT_EQ(displaced().size(), 35u) << "the three rings but the mouse";
    frames(20);
    EXPECT_TRUE(displaced().empty());
}

// Waves that overlap on a view add up, and the view still lands exactly on its cell; a bubble that leaves
// the board while it shakes stops where its view is.
TEST_F(HitWaveTest, OverlappingWavesEndExactlyOnTheCells) {
    fillRows(1, 7);
    platform::RefPtr<Bubble> first = place(8, 5, kRed);
    wave_.normalHit(*first, 90);
    frames(12);
    platform::RefPtr<Bubble> second = place(8, 6, kBlue);
    wave_.normalHit(*second, 75);
    platform::RefPtr<Bubble> hole = map_.getDataAt(5, 5);
    wave_.BlackHoleHit(second.get(), *hole);
    frames(3);
    platform::RefPtr<Bubble> leaving = map_.getDataAt(7, 6);
    ASSERT_NE(offsetAt(7, 6), platform::Vec2{});
    const platform::Vec2 leftAt = leaving->_view->getPosition();
    leaving->_state = Bubble::State::fall;
    frames(90);
    EXPECT_EQ(leaving->_view->getPosition(), leftAt);
    leaving->_state = Bubble::State::normal;
    map_.setDataAt(7, 6, nullptr);
    EXPECT_TRUE(displaced().empty());
    EXPECT_EQ(moving(), 0);
}

}  // namespace
