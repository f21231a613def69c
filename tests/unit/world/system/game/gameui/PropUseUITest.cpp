// The magic wand's panel: a touch on the board asks for the kind under it, Use and Cancel close the panel
// before they tell the turn driver, a greyed Use takes no touch, and the back key cancels except while
// the tutorial's wand must be used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "world/system/game/gameui/PropUseUI.h"

namespace {

using platform::Value;

// Puts the wand's panel on the running scene without a HUD and turns the two events it sends into
// short text lines in a journal. A use or cancel line gains a suffix if the panel still has a
// parent when the event arrives, so comparing the journal also proves that the panel closed first.
// The tests drive it with touches and back-key presses.
class PropUseUITest : public HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        for (std::string_view name :
             {g_name_event_prop_findAllKindBubble, g_name_event_prop_setIsUseMagicBubble}) {
            // One handler serves both events by testing which fields the payload has.
            g_gi->eventCenter->addEventListener(name, [this](const Value& e) {
                std::string line(e.get("name").asText());
                if (e.has("isUse")) {
                    line += e.get("isUse").asBool() ? " use" : " cancel";
                    line += panelShown() ? " (panel still shown)" : "";
                }
                if (e.has("pos")) {
                    line += " pos";
                    // Only the latest position is kept; an earlier touch is overwritten.
                    touchedAt = {static_cast<float>(e.get("pos").get("x").asNumber()),
                                 static_cast<float>(e.get("pos").get("y").asNumber())};
                }
                journal.push_back(line);
            });
        }
        panel = PropUseUI::create();
        // Reads the member at each call, so a test can change the answer while the panel is open.
        panel->isPropTech = [this] { return propTech; };
        scene()->addChild(panel, 10);
        frames(1);
    }
    // The null test covers events that arrive before the panel exists, as the listeners are added
    // first. The fixture's own reference keeps a closed panel alive, so its parent can still be
    // asked for.
    bool panelShown() const { return panel && panel->getParent() != nullptr; }
    void tapAt(platform::Vec2 at) {
        input().dispatchTouchBegan(3, at);
        input().dispatchTouchEnded(3, at);
        frames(1);
    }
    void tap(const char* widget) {
        platform::ui::Widget* button = panel->seekWidgetByName(widget);
        const platform::Size size = button->getContentSize();
        tapAt(button->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    NodePtr<PropUseUI> panel;
    bool propTech = false;
    std::vector<std::string> journal;
    platform::Vec2 touchedAt;
};

}  // namespace

TEST_F(PropUseUITest, TouchesOnTheBoardAskForTheKindThereAndUseClosesThePanelFirst) {
    EXPECT_EQ(panel->seekWidgetByName<platform::ui::TextBase>("100DJSY_QueRentext")->getString(), "OK");
    EXPECT_EQ(panel->seekWidgetByName<platform::ui::TextBase>("100DJSY_QuXiaotext")->getString(), "Cancel");
    tapAt({700, 1300});
    tapAt({500, 1100});
    // These are the second touch's coordinates, with half a unit allowed for rounding.
    EXPECT_NEAR(touchedAt.x, 500, 0.5);
    EXPECT_NEAR(touchedAt.y, 1100, 0.5);
    tap("100DJSY_ShiYongbutton");
    // Two board touches give two lines, and the tap on Use must not add a third request for a
    // kind.
    EXPECT_EQ(journal, (std::vector<std::string>{"prop_findAllKindBubble pos", "prop_findAllKindBubble pos",
                                                 "prop_setIsUseMagicBubble use"}));
    EXPECT_FALSE(panelShown());
}

TEST_F(PropUseUITest, AGreyedUseTakesNoTouchAndCancelStillCloses) {
    g_gi->eventCenter->dispatchEvent(Value::record({{"name", g_name_event_ui_setButtonState}}));
    EXPECT_TRUE(panel->useGreyed());
    tap("100DJSY_ShiYongbutton");
    EXPECT_TRUE(panelShown());
    tap("100DJSY_QuXiaobutton");
    EXPECT_EQ(journal.back(), "prop_setIsUseMagicBubble cancel");
    EXPECT_FALSE(panelShown());
}

TEST_F(PropUseUITest, TheBackKeyCancelsButIsSwallowedWhileTheTutorialsWandMustBeUsed) {
    propTech = true;
    pressBack();
    frames(1);
    // A second press shows that the first one did not use up the block.
    pressBack();
    frames(1);
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(journal.empty());
    propTech = false;
    pressBack();
    frames(1);
    EXPECT_FALSE(panelShown());
    // Exactly one line: the swallowed presses left nothing to be sent later.
    EXPECT_EQ(journal, (std::vector<std::string>{"prop_setIsUseMagicBubble cancel"}));
}
