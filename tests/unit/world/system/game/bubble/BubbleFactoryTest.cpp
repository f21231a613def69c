/*
 * Checks that the factory turns a type and colour, or a table id, into a bubble of the right class
 * carrying its row's values, and that unknown input gives an empty pointer and one logged error.
 * The expected classes stand in a table which is compared with the factory's own in both
 * directions. Bubbles are built against the bubble table the fixture loads, and the log is
 * diverted for the length of each test so that errors can be counted.
 */
#include "world/system/game/bubble/BubbleFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"
#include "unit/world/system/game/bubble/BubbleFixture.h"
#include "world/system/game/bubble/NormalBubble.h"

namespace {

// Collects messages of level Error and above in `errors`, so that a test can count and read what
// the factory reports.
class BubbleFactoryTest : public BubbleFixture {
  protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        // The sink is set after the base set-up, so `errors` starts with the test's own messages.
        // It captures `this` and therefore must not outlive the fixture.
        previousSink_ = platform::setLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level >= platform::LogLevel::Error) {
                errors.emplace_back(text);
            }
        });
    }
    void TearDown() override {
        // The former sink goes back before the base tear-down, which ends the capture of `this`.
        platform::setLogSink(std::move(previousSink_));
        BubbleFixture::TearDown();
    }

    std::vector<std::string> errors;

  private:
    platform::LogSink previousSink_;
};

struct KindCase {
    int type;
    std::string_view kind;
    // Built as its own class; otherwise the plain base bubble stands in.
    bool built;
};

// Types 26 and 36 are left out on purpose: the numbers run from 1 to 45 with those two gaps, which
// makes 43 rows.
const KindCase kKinds[] = {
    {1, "NormalBubble", true},
    {2, "FogBubble", true},
    {3, "ClearRowBubble", true},
    {4, "BlackBubble", true},
    {5, "BlackHoleBubble", true},
    {6, "ScreamBubble", true},
    {7, "ThreeEyesBubble", true},
    {8, "BatBubble", true},
    {9, "InfectBubble", true},
    {10, "AddBubble", true},
    {11, "ColorChangeBubble", true},
    {12, "RevolveBubble", true},
    {13, "RevolveBubble", true},
    {14, "Mouse", true},
    {15, "Frog", true},
    {16, "Owl", true},
    {17, "AirBubble", true},
    {18, "Ghost", true},
    {19, "Morgana", true},
    {20, "FillBubble", true},
    {21, "RainbowBubble", true},
    {22, "FireBubble", true},
    {23, "MagicBubble", true},
    {24, "LavaBubble", true},
    {25, "TenStepBubble", true},
    {27, "ChangeVortexBubble", true},
    {28, "ChangeVortexBubble", true},
    {29, "ChangeVortexBubble", true},
    {30, "ChangeVortexBubble", true},
    {31, "ChangeVortexBubble", true},
    {32, "ChangeVortexBubble", true},
    {33, "ChangeVortexBubble", true},
    {34, "ChangeVortexBubble", true},
    {35, "Gift", true},
    {37, "SublineProp", true},
    {38, "FireGragonBubble", true},
    {39, "VineFillBubble", true},
    {40, "MutiScore", true},
    {41, "Impact", true},
    {42, "Shield", true},
    {43, "RebindBubble", true},
    {44, "PauseBubble", true},
    {45, "MeteorBubble", true},
};

// A colour the table holds for the type: red for the coloured kinds, else none.
int colourOf(int type) {
    // Looks for a row with colour 1 and falls back to 0 when the table has none. Type 1 gives 1,
    // for example.
    return g_mdata_Bubble->getByTypeAndColor(type, 1) ? 1 : 0;
}

TEST_F(BubbleFactoryTest, EveryTypeButTwentySixAndThirtySixMakesItsKindOrThePlainFallback) {
    // Equal sizes, together with the lookup of each listed type below, mean that the factory holds
    // no type that kKinds lacks.
    EXPECT_EQ(BubbleFactory::TypeTable.size(), std::size(kKinds));
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        ASSERT_EQ(BubbleFactory::TypeTable.count(c.type), 1u);
        const BubbleFactory::Kind& kind = BubbleFactory::TypeTable.at(c.type);
        EXPECT_EQ(kind.className, c.kind);
        EXPECT_EQ(kind.built, c.built);

        const int colour = colourOf(c.type);
        const auto bubble = BubbleFactory::createByTypeAndColor(c.type, colour);
        ASSERT_TRUE(bubble);
        // A row marked as not built would expect the base class name instead of its kind.
        EXPECT_EQ(bubble->className(), c.built ? c.kind : std::string_view("Bubble"));
        EXPECT_EQ(bubble->_type, c.type);
        EXPECT_EQ(bubble->_color, colour);
        // The id is not passed in; it has to come from the row found by type and colour.
        EXPECT_EQ(bubble->_id, g_mdata_Bubble->getByTypeAndColor(c.type, colour)->getId());
        EXPECT_EQ(bubble->_state, Bubble::State::normal);
        EXPECT_EQ(bubble->_name, g_name_atom_bubble);
        // Showing is left to the caller, through born().
        EXPECT_EQ(bubble->_view->getParent(), nullptr) << "the factory does not show the bubble";
    }
    EXPECT_EQ(BubbleFactory::TypeTable.count(26), 0u);
    EXPECT_EQ(BubbleFactory::TypeTable.count(36), 0u);
}

TEST_F(BubbleFactoryTest, ANormalBubbleByIdCarriesTheValuesOfItsRow) {
    const auto row = g_mdata_Bubble->getById(103);
    ASSERT_TRUE(row);
    const auto bubble = BubbleFactory::createById(103);
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->className(), "NormalBubble");
    EXPECT_EQ(bubble->_color, 3);
    EXPECT_EQ(bubble->_id, 103);
    EXPECT_EQ(bubble->_state, Bubble::State::normal);
    EXPECT_EQ(bubble->_trigger, row->getTrigger());
    EXPECT_EQ(bubble->_clear, row->getClear());
    EXPECT_EQ(bubble->_drop, row->getDrop());
    EXPECT_EQ(bubble->_isroot, row->getIsroot());
    EXPECT_EQ(bubble->_picpath, row->getPicpath());
}

TEST_F(BubbleFactoryTest, AnIdOfColourNinetyNineKeepsThatColour) {
    // Colour 99 must come through unchanged, not be swapped for one of the ordinary colours.
    const auto boss = BubbleFactory::createById(138);
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->_type, 19);
    EXPECT_EQ(boss->_color, 99);
    EXPECT_EQ(boss->_id, 138);
}

TEST_F(BubbleFactoryTest, UnknownIdsAndTypesMakeNoBubbleAndSaySo) {
    EXPECT_FALSE(BubbleFactory::createById(9999));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "ERROR!!! no bubble info for id:9999");
    // 0 and 46 lie just outside the range, 26 and 36 are the gaps inside it.
    for (const int type : {0, 26, 36, 46}) {
        EXPECT_FALSE(BubbleFactory::createByTypeAndColor(type, 0)) << type;
    }
    // One error from the unknown id plus one for each of the four types: 1 + 4 = 5.
    EXPECT_EQ(errors.size(), 5u);
}

}  // namespace
