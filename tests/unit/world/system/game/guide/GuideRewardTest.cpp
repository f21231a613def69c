// The tutorial's reward fly-in over the stage HUD: where a gift flies, that it blocks every touch until it
// has landed, that it credits once and only on landing (or loads a restart's free prop while the free use
// stands), and that the start-of-battle sequence goes on after the free prop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/EventListener.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/game/guide/GuideUI.h"
#include "world/system/game/logic/GameData.h"

namespace {

using platform::Vec2;

// A sequence that counts how often it is asked for the next opening.
class CountingSequence : public PropSequence {
  public:
    void addProp(int) override {}
    // Only this call is counted. The other two operations are empty, because these tests look only
    // at whether the sequence is told to go on.
    void showPropEffect() override { ++asked; }
    void clear() override {}
    int asked = 0;
};

// Opens a stage HUD over a small, fixed set of prop records and collects the two events by which a
// landed reward shows its effect.
class GuideRewardTest : public HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        for (std::string_view name :
             {g_name_event_ui_refreshPropUi, g_name_event_bulletController_changeCurrentBullet}) {
            g_gi->eventCenter->addEventListener(name, [this](const platform::Value& e) {
                // The listener only borrows the event by reference, so a clone is kept for the
                // checks made after the flight.
                events.emplace_back(e.get("name").asText(), e.clone());
            });
        }
        // The order matters, since a slot is found by counting records. 149 stands between 146 and
        // 145 to show that a prop of another type does not move the count.
        d.propInfos_t.value = {
            PropInfo{.id = 1, .propType = 146, .propSum = 2},
            PropInfo{.id = 2, .propType = 149, .propSum = 0},
            PropInfo{.id = 3, .propType = 145, .propSum = 1, .localGivNum = 1},
            PropInfo{.id = 4, .propType = 147, .propSum = 0},
        };
        hud = openHud(5);
        // The game data is given the address of a fixture member, so it must be detached again
        // before the fixture goes.
        g_gi->gameData->attachPropSeqLogic(&sequence);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: first the sequence, then the HUD, and the base
        // fixture last, as both depend on what it holds.
        g_gi->gameData->attachPropSeqLogic(nullptr);
        hud = nullptr;
        HudFixture::TearDown();
    }
    // Looks for the overlay by its type among the HUD's direct children. Null means that no reward
    // is in flight.
    GuideUI* overlay() const {
        for (const auto& child : hud->node()->getChildren()) {
            if (auto* shown = dynamic_cast<GuideUI*>(child.get())) {
                return shown;
            }
        }
        return nullptr;
    }
    PropInfo& record(int prop) {
        for (PropInfo& r : d.propInfos_t.value) {
            if (r.propType == prop) {
                return r;
            }
        }
        // A prop without a record falls back to the first one, 146's, so callers must ask only for
        // props they know to be listed.
        return d.propInfos_t.value.front();
    }

    NodePtr<GameMainUI> hud;
    CountingSequence sequence;
};

TEST_F(GuideRewardTest, AGiftFliesToTheSlotOfItsPlaceAmongTheBattlePropsRecords) {
    struct Case {
        int prop;
        int slot;
    };
    // 146 comes first among the records of 145, 146 and 147, then 145 and 147; a prop's place is counted up
    // to its own record (149 stands after 146's), and a prop without a record counts all three.
    for (const Case c : {Case{146, 0}, Case{145, 1}, Case{147, 2}, Case{149, 0}, Case{2002, 2}}) {
        SCOPED_TRACE("prop " + std::to_string(c.prop));
        // The slot is the count less one. For 147 the records 146, 145 and 147 are counted, which
        // gives slot 2. For 149 only 146 comes before it, which gives slot 0.
        EXPECT_EQ(GuideStep::rewardSlotIndex(c.prop), c.slot);
    }
    // The panel with number 02 is the slot of index 2, where 2002 goes since it has no record and
    // counts all three.
    platform::ui::Widget* third = hud->seekWidgetByName("02JM_DaoJu02panel");
    const platform::Size size = third->getContentSize();
    const Vec2 centre = third->convertToWorldSpace({size.width / 2, size.height / 2});
    const Vec2 found = GuideStep::rewardSlotCentre(*hud, 2002);
    EXPECT_NEAR(found.x, centre.x, 0.01);
    EXPECT_NEAR(found.y, centre.y, 0.01);
}

TEST_F(GuideRewardTest, TheGiftsBlockEveryTouchUntilLandedAndCreditOnce) {
    struct Case {
        GuideStep::RewardKind kind;
        int prop;
        bool credited;  // the prop has a record
    };
    // The last row has no record to credit. Its flight must still run, block touches and close
    // like the others.
    for (const Case c : {Case{GuideStep::RewardKind::StageGift, 145, true},
                         Case{GuideStep::RewardKind::GiftChest, 146, true},
                         Case{GuideStep::RewardKind::StageGift, 2002, false}}) {
        SCOPED_TRACE("prop " + std::to_string(c.prop));
        events.clear();
        const std::int64_t before = c.credited ? record(c.prop).localGivNum : 0;
        GuideStep::showReward(c.kind, *hud, c.prop, Vec2{540, 1000}, std::nullopt);
        ASSERT_NE(overlay(), nullptr);
        // A touch during the flight reaches nothing beneath.
        const std::size_t aimed = eventsNamed(g_name_event_ui_startdrawline).size();
        // This touch would start aiming on a free HUD. The count of such events is compared with
        // the one taken just before it, so earlier events do not matter.
        input().dispatchTouchBegan(2, {540, 1200});
        input().dispatchTouchEnded(2, {540, 1200});
        frames(1);
        EXPECT_EQ(eventsNamed(g_name_event_ui_startdrawline).size(), aimed);
        EXPECT_NE(overlay(), nullptr);
        EXPECT_EQ(c.credited ? record(c.prop).localGivNum : 0, before)
            << "nothing is credited before it lands";
        // Long enough for the whole flight, after which the overlay has removed itself.
        seconds(4);
        EXPECT_EQ(overlay(), nullptr) << "the overlay closes after the flight";
        const std::vector<platform::Value> refreshed = eventsNamed(g_name_event_ui_refreshPropUi);
        ASSERT_EQ(refreshed.size(), 1u);
        EXPECT_EQ(refreshed[0].get("id").asInt(), c.prop);
        // The event carries a number only if a record was credited. For 2002 it names the prop and
        // nothing more.
        EXPECT_EQ(refreshed[0].has("num"), c.credited);
        if (c.credited) {
            EXPECT_EQ(record(c.prop).localGivNum, before + 1);
            // The number is the stock plus the local gifts, after the credit. For 145 that is 1 +
            // 2 = 3, and for 146 it is 2 + 1 = 3.
            EXPECT_EQ(refreshed[0].get("num").asInt(), record(c.prop).propSum + record(c.prop).localGivNum);
        }
    }
    EXPECT_EQ(record(145).localGivNum, 2);
    EXPECT_EQ(record(146).localGivNum, 1);
}

TEST_F(GuideRewardTest, TheRestartsFreePropLoadsOnlyWhileItsFreeUseStandsAndTheSequenceGoesOn) {
    for (const bool stillFree : {true, false}) {
        SCOPED_TRACE(stillFree ? "free use left" : "free use spent");
        events.clear();
        sequence.asked = 0;
        // Empties what the previous round may have left, so that the second round really starts
        // with no free use.
        g_gi->gameData->_freePropT.clear();
        if (stillFree) {
            g_gi->gameData->addFreeProp(148, 1);
        }
        GuideStep::showReward(GuideStep::RewardKind::FreeProp, *hud, 148, Vec2{540, 1020}, Vec2{540, 400});
        seconds(4);
        EXPECT_EQ(overlay(), nullptr);
        const std::vector<platform::Value> loads =
            eventsNamed(g_name_event_bulletController_changeCurrentBullet);
        // With the free use spent, the flight still plays but loads nothing. The check is fatal
        // because loads[0] is read below.
        ASSERT_EQ(loads.size(), stillFree ? 1u : 0u);
        if (stillFree) {
            EXPECT_EQ(loads[0].get("id").asInt(), 148);
            EXPECT_TRUE(loads[0].get("isFirst").asBool());
            EXPECT_TRUE(loads[0].get("isPropTech").asBool());
        }
        // Asked once in both rounds: a spent free use must not leave the start-of-battle sequence
        // waiting, and a loaded prop must not advance it twice.
        EXPECT_EQ(sequence.asked, 1);
    }
}

}  // namespace
