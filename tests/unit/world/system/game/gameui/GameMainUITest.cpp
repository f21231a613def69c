// The stage HUD: its input gate, the aiming touch, the stars on the score bar, the moves and the goal, and
// the records it keeps: energy spent and given back, the play count, and a won stage's records in the save.
#include "world/system/game/gameui/GameMainUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "world/system/game/effect/CharacterAnimate.h"
#include "world/system/game/effect/PetAnimate.h"
#include "world/system/game/gameui/endlessModeUI.h"
#include "world/system/game/gameui/gmuiStarUI.h"

namespace {

using platform::Value;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The tests drive a stage or endless HUD through touches, keys and the shared game data, or call
// its static record functions directly, and then compare widgets, captured events, network
// requests and the save file with expected values. Events and requests pile up in the fixture's
// lists, so a test empties them right before the step it measures. Game state lives in the shared
// d and g_gi objects rather than in the HUD, so it has to be set before a HUD or record function
// reads it.
class GameMainUITest : public HudFixture {
  protected:
    // The widget found is dereferenced without a check, so the name must belong to a text widget
    // of this HUD. Stage names start with 02JM_ and endless ones with 02QSJM_.
    std::string text(GameMainUI& hud, const char* widget) {
        return hud.seekWidgetByName<platform::ui::TextBase>(widget)->getString();
    }
    // Picks the star marks out of the slider's children by their dynamic type, so other children
    // do not matter. The result follows child order, which the star test relies on being star 1 to
    // star 3. The pointers are borrowed from the HUD and must not be used after it is gone.
    std::vector<gmuiStarUI*> marks(GameMainUI& hud) {
        std::vector<gmuiStarUI*> out;
        for (const auto& child : hud.seekWidgetByName("02JM_HuaDongTiaoslider")->getChildren()) {
            if (auto* mark = dynamic_cast<gmuiStarUI*>(child.get())) {
                out.push_back(mark);
            }
        }
        return out;
    }
};

// Each row: the gate calls in order, then what the controls do and what the last call sent.
TEST_F(GameMainUITest, TheInputGateHoldsAStrongDisableAgainstWeakEnables) {
    struct Case {
        const char* what;
        std::vector<std::pair<bool, bool>> calls;  // {enable, weak}
        bool enabled;
        bool strong;
        std::vector<std::string> lastSent;
    };
    // A weak disable sends both names, ban first and then close, while an enable that takes effect
    // sends ban alone.
    const std::string ban(g_name_event_ui_banPropUi), close(g_name_event_ui_close_pause);
    // The strong flag decides whether a weak enable counts. In the fifth row the strong enable
    // opens the gate, the weak disable closes it for an aim, the strong disable sets the flag, and
    // the final weak enable then changes nothing and sends nothing. In the fourth row the flag was
    // never set again, so the same weak enable opens the gate.
    const std::vector<Case> cases = {
        {"strong enable", {{true, false}}, true, false, {ban}},
        {"weak enable after the strong disable", {{true, true}}, false, true, {}},
        {"strong enable, weak disable (an aim begins)",
         {{true, false}, {false, true}},
         false,
         false,
         {ban, close}},
        {"an aim ends", {{true, false}, {false, true}, {true, true}}, true, false, {ban}},
        {"a strong disable during an aim: the release leaves it",
         {{true, false}, {false, true}, {false, false}, {true, true}},
         false,
         true,
         {}},
        {"a weak disable, then a strong enable", {{false, true}, {true, false}}, true, false, {ban}},
    };
    for (const Case& c : cases) {
        NodePtr<GameMainUI> hud = openHud(2);
        EXPECT_TRUE(hud->strongDisabled()) << "a new HUD starts strongly disabled";
        for (const auto& [enable, weak] : c.calls) {
            // Clearing before each call leaves the last call's events alone in the list, which is
            // what lastSent describes. Without it, the events of the earlier calls in a row would
            // be compared too.
            events.clear();
            enable ? hud->enableAllButton(weak) : hud->disableAllButton(weak);
        }
        EXPECT_EQ(hud->buttonsEnabled(), c.enabled) << c.what;
        EXPECT_EQ(hud->strongDisabled(), c.strong) << c.what;
        EXPECT_EQ(takeEventNames(), c.lastSent) << c.what;
        // A real button is checked as well as the HUD's own flag, since the flag could change
        // without reaching the widgets.
        EXPECT_EQ(hud->seekWidgetByName("02JM_SheZhibutton")->isEnabled(), c.enabled) << c.what;
        hud->removeFromParent();
    }
}

TEST_F(GameMainUITest, OneTouchAimsInBoardPanelSpaceAndASecondFingerIsIgnored) {
    NodePtr<GameMainUI> hud = openHud(2);
    // Called without an argument this is the strong enable. A weak one would leave a new HUD
    // closed, because it starts strongly disabled.
    hud->enableAllButton();
    events.clear();
    const platform::Vec2 at{540, 900};
    const platform::Vec2 panel = hud->getGameMapPanel()->convertToNodeSpace(at);
    // Finger 3 lands first and owns the aim until it ends. Finger 4 goes through a whole touch of
    // its own in between, so a HUD that followed the latest finger would send extra move and end
    // events here.
    input().dispatchTouchBegan(3, at);
    input().dispatchTouchBegan(4, {600, 1000});
    input().dispatchTouchMoved(4, {610, 1010});
    input().dispatchTouchEnded(4, {610, 1010});
    // Reading the names this way also empties the list, so the check after the move and the cancel
    // sees just the later events. The last two names here are the pair a weak disable sends.
    EXPECT_THAT(takeEventNames(),
                ElementsAre(g_name_event_bulletController_setAssistantPause, g_name_event_ui_startdrawline,
                            g_name_event_ui_banPropUi, g_name_event_ui_close_pause))
        << "the second finger sends nothing";
    EXPECT_FALSE(hud->buttonsEnabled()) << "aiming is a weak disable";
    input().dispatchTouchMoved(3, {500, 1100});
    // A cancelled aim ends like a release.
    input().dispatchTouchCancelled(3, platform::Vec2{480, 1200});
    // The names are copied by hand because the events must stay in the list: the end event's
    // payload is read from it below.
    std::vector<std::string> names;
    for (const auto& [name, payload] : events) {
        names.push_back(name);
    }
    EXPECT_THAT(names,
                ElementsAre(g_name_event_ui_moveddrawline, g_name_event_bulletController_setAssistantResume,
                            g_name_event_ui_endeddrawline, g_name_event_ui_banPropUi));
    // The end position must come from the cancel at (480, 1200), not from the last move at (500,
    // 1100), and it is sent in board-panel coordinates rather than screen ones.
    const Value end = eventsNamed(g_name_event_ui_endeddrawline).at(0).get("position");
    const platform::Vec2 endPanel = hud->getGameMapPanel()->convertToNodeSpace({480, 1200});
    EXPECT_FLOAT_EQ(end.get("x").asNumber(), endPanel.x);
    EXPECT_FLOAT_EQ(end.get("y").asNumber(), endPanel.y);
    EXPECT_TRUE(hud->buttonsEnabled());
    // The id of the aiming finger goes back to 0 when the aim ends. A leftover 3 would mean the
    // HUD still took itself to be in the middle of an aim.
    EXPECT_EQ(hud->_rootHitID, 0);
    EXPECT_NEAR(panel.x, at.x - hud->_gpdist, 0.01) << "board-panel space starts at the panel's x";
}

TEST_F(GameMainUITest, TheBackKeyIsSwallowedWhileTheControlsAreOff) {
    NodePtr<GameMainUI> hud = openHud(2);
    bool reachedBelow = false;
    // This listener stands in for whatever lies behind the HUD. It is told of a key just when the
    // HUD lets that key pass.
    auto below = platform::KeyListener::create();
    below->onKeyReleased = [&](platform::KeyCode, platform::KeyEvent&) { reachedBelow = true; };
    input().addKeyListener(below, scene());
    pressBack();
    EXPECT_FALSE(reachedBelow) << "swallowed during the start";
    hud->enableAllButton();
    input().dispatchKeyReleased(platform::KeyCode::Menu);
    EXPECT_TRUE(reachedBelow) << "other keys pass on while the controls respond";
    // The callback holds a reference to the local reachedBelow, so it has to be unregistered
    // before the test returns.
    input().removeListener(below.get());
}

// The stage and the endless HUD keep their event, key and touch listeners in the screen's one list: none of
// them is left behind, whether the HUD leaves the scene (its exit) or goes without ever having entered.
TEST_F(GameMainUITest, NoListenerOfTheHudOutlivesIt) {
    struct Case {
        const char* what;
        bool endless;
        bool entered;
    };
    constexpr Case kCases[] = {{"stage HUD, left", false, true},
                               {"stage HUD, never entered", false, false},
                               {"endless HUD, left", true, true},
                               {"endless HUD, never entered", true, false}};
    constexpr std::string_view kHudEvents[] = {g_name_event_data_score, g_name_event_data_moves,
                                               g_name_event_data_progress, g_name_event_ui_show_stage};
    // Taken before any HUD exists, so a listener left behind by one row also shows up in the rows
    // after it.
    const std::size_t inputBefore = input().listenerCount();
    for (const Case& c : kCases) {
        {
            // The HUD is built by hand here, not through openHud, so that a row can leave it out
            // of the scene. The data must be reset and given a stage before that. The surrounding
            // block drops the last references at its end, which for the rows that never entered is
            // the one chance to unregister before the counts are compared.
            g_gi->gameData->reset();
            g_gi->gameData->setSceneInfo(g_mdata_c_stage->getById(2));
            // This reference keeps the HUD alive once the typed pointer of either branch goes out
            // of scope; hud itself is a plain pointer and owns nothing.
            platform::RefPtr<platform::Node> node;
            GameMainUI* hud = nullptr;
            if (c.endless) {
                NodePtr<endlessModeUI> endless = endlessModeUI::create();
                hud = endless.get();
                node = endless;
            } else {
                NodePtr<GameMainUI> stage = GameMainUI::create(2);
                hud = stage.get();
                node = stage;
            }
            // Both lower bounds keep the test honest: a HUD that registered nothing would pass the
            // later checks without proving anything.
            EXPECT_GT(hud->keptListeners(), 0u) << c.what;
            EXPECT_GT(input().listenerCount(), inputBefore) << c.what << ": the HUD takes touches and keys";
            if (c.entered) {
                scene()->addChild(node);
                frames(1);
                node->removeFromParent();
                // The node is still referenced here, so a count of zero shows that leaving the
                // scene unregisters the listeners, without waiting for destruction.
                EXPECT_EQ(hud->keptListeners(), 0u) << c.what;
            }
        }
        EXPECT_EQ(input().listenerCount(), inputBefore) << c.what;
        for (const std::string_view name : kHudEvents) {
            EXPECT_FALSE(g_gi->eventCenter->hasEventListener(name)) << c.what << ": " << name;
        }
    }
}

TEST_F(GameMainUITest, TheSwapAreaSwapsOnlyWhileTheControlsRespond) {
    NodePtr<GameMainUI> hud = openHud(2);
    platform::ui::Widget* swap = hud->seekWidgetByName("02JM_HuanQiupanel");
    const platform::Vec2 centre = swap->convertToWorldSpace({swap->getContentSize().width / 2, 60});
    // The closed case has to run first. It relies on a new HUD starting disabled, and nothing in
    // the loop closes the gate again.
    for (bool enabled : {false, true}) {
        if (enabled) {
            hud->enableAllButton();
        }
        events.clear();
        input().dispatchTouchBegan(1, centre);
        input().dispatchTouchEnded(1, centre);
        EXPECT_EQ(eventsNamed(g_name_event_ui_exchangeBall).size(), enabled ? 1u : 0u) << enabled;
    }
}

// Stage rows of the shipped table: marks stand at their threshold's share of 90 % of the bar, and a score
// lights every star it passes, in order.
TEST_F(GameMainUITest, StarsStandAtTheirThresholdsAndLightInOrder) {
    for (int stage : {1, 7, 30}) {
        SCOPED_TRACE(stage);
        NodePtr<GameMainUI> hud = openHud(stage);
        const auto row = g_mdata_c_stage->getById(stage);
        const std::vector<gmuiStarUI*> stars = marks(*hud);
        ASSERT_EQ(stars.size(), 3u);
        const float width = hud->seekWidgetByName("02JM_HuaDongTiaoslider")->getContentSize().width;
        // The third threshold is the full scale. With thresholds of 1000, 2000 and 4000, for
        // example, the shares are 0.25, 0.5 and 1, and the marks stand at 22.5, 45 and 90 percent
        // of the bar's width.
        const double shares[] = {row->getScore1() / row->getScore3(), row->getScore2() / row->getScore3(), 1};
        for (int k = 0; k < 3; ++k) {
            // The node's position is taken as its left edge, so half its width is added to get the
            // centre, which is the point that has to sit on the threshold.
            const float centre =
                stars[k]->node()->getPositionX() + stars[k]->node()->getContentSize().width / 2;
            EXPECT_NEAR(centre, 0.9 * width * shares[k], 0.5) << "mark " << k + 1;
            EXPECT_FALSE(stars[k]->isLit());
        }
        EXPECT_LT(stars[0]->node()->getPositionX(), stars[1]->node()->getPositionX());

        // One point below the threshold wins nothing and reaching it exactly is enough, so the
        // comparison has to include equality.
        g_gi->gameData->setScore(static_cast<std::int64_t>(row->getScore1()) - 1);
        EXPECT_EQ(hud->starLevel, 0);
        g_gi->gameData->setScore(static_cast<std::int64_t>(row->getScore1()));
        EXPECT_EQ(hud->starLevel, 1);
        // One jump past the other two thresholds and beyond: both won now, lit a second apart.
        g_gi->gameData->setScore(static_cast<std::int64_t>(row->getScore3()) * 2);
        // The level jumps from 1 to 3 at once, while the marks light up later. Code that needs the
        // stars won must read starLevel and not wait for the marks.
        EXPECT_EQ(hud->starLevel, 3);
        EXPECT_EQ(text(*hud, "02JM_DenFenlabel"),
                  std::to_string(static_cast<std::int64_t>(row->getScore3()) * 2));
        EXPECT_FLOAT_EQ(hud->seekWidgetByName<platform::ui::Slider>("02JM_HuaDongTiaoslider")->getPercent(),
                        100)
            << "a score past the last threshold leaves the bar full";
        // Holds the first frame in which each star was seen lit, with -1 for not yet. The 360
        // frames are about six seconds at 60 frames a second, enough for all three stars to land.
        std::vector<int> litAt(3, -1);
        for (int f = 0; f < 60 * 6; ++f) {
            frames(1);
            for (int k = 0; k < 3; ++k) {
                if (litAt[k] < 0 && stars[k]->isLit()) {
                    litAt[k] = f;
                }
            }
        }
        ASSERT_GT(litAt[0], 0);
        // The limit of 59 allows one frame of rounding in a second. A star that never lights keeps
        // -1, which makes the difference negative and fails the check as well.
        EXPECT_GE(litAt[1] - litAt[0], 59) << "star 2 lands about a second after star 1";
        EXPECT_GE(litAt[2] - litAt[1], 59) << "star 3 lands about a second after star 2";
        hud->removeFromParent();
    }
}

TEST_F(GameMainUITest, MovesTurnRedAtFiveAndTheGoalCounterStopsAtItsTarget) {
    struct Moves {
        int moves;
        bool red;
    };
    NodePtr<GameMainUI> hud = openHud(2);
    // 6 and 5 sit on either side of the limit. The closing 9 checks that gaining moves brings the
    // white label back, so the red one is not a one-way switch.
    for (const Moves& m :
         {Moves{6, false}, Moves{5, true}, Moves{1, true}, Moves{0, true}, Moves{9, false}}) {
        g_gi->gameData->setMoves(m.moves);
        auto* white = hud->seekWidgetByName("02JM_BuShu00label");
        auto* red = hud->seekWidgetByName("02JM_BuShu01label");
        EXPECT_EQ(red->isVisible(), m.red) << m.moves;
        EXPECT_EQ(white->isVisible(), !m.red) << m.moves;
        // The count is read from whichever label is visible, because the two are separate widgets
        // and the hidden one is not checked.
        EXPECT_EQ(text(*hud, m.red ? "02JM_BuShu01label" : "02JM_BuShu00label"), std::to_string(m.moves));
    }
    const int target = g_gi->gameData->getTarget();
    g_gi->gameData->setProgress(target - 1);
    EXPECT_EQ(text(*hud, "02JM_ShuZiTiaoJianlabel"),
              std::to_string(target - 1) + "/" + std::to_string(target));
    // Progress may run past the target, but the counter is capped: with a target of 10, a progress
    // of 11 still reads 10/10.
    g_gi->gameData->setProgress(target + 1);
    EXPECT_EQ(text(*hud, "02JM_ShuZiTiaoJianlabel"), std::to_string(target) + "/" + std::to_string(target));
    hud->removeFromParent();

    // A release stage counts the free cells around its ghost: six free it.
    NodePtr<GameMainUI> release = openHud(5);
    // The target shown is 1, the ghost itself, although the progress value counts cells. That is
    // why 5 still reads 0/1 and 6 turns it to 1/1.
    EXPECT_EQ(text(*release, "02JM_ShuZiTiaoJianlabel"), "0/1");
    for (const auto& [value, shown] : {std::pair{5, "0/1"}, {6, "1/1"}}) {
        g_gi->gameData->setProgress(value);
        EXPECT_EQ(text(*release, "02JM_ShuZiTiaoJianlabel"), shown) << value;
    }
}

TEST_F(GameMainUITest, PotLabelsRewriteOnlyForANewMultiple) {
    NodePtr<GameMainUI> hud = openHud(2);
    hud->initPotText();
    EXPECT_FALSE(hud->seekWidgetByName("02JM_FenShu01label")->isVisible());
    hud->showPotText({100, 500, 1000, 500, 100}, 1);
    EXPECT_EQ(text(*hud, "02JM_FenShu03label"), "1000");
    // Overwriting the label by hand makes a rewrite visible: the same multiple must leave the
    // planted text alone, while multiple 2 replaces it with 1000 * 2 = 2000.
    hud->seekWidgetByName<platform::ui::TextBase>("02JM_FenShu03label")->setString("mark");
    hud->showPotText({100, 500, 1000, 500, 100}, 1);
    EXPECT_EQ(text(*hud, "02JM_FenShu03label"), "mark") << "the same multiple changes nothing";
    hud->showPotText({100, 500, 1000, 500, 100}, 2);
    EXPECT_EQ(text(*hud, "02JM_FenShu03label"), "2000");
    EXPECT_EQ(text(*hud, "02JM_FenShu05label"), "200");
    hud->hidePotText();
    EXPECT_FALSE(hud->seekWidgetByName("02JM_FenShu05label")->isVisible());
}

// The hero and the pet stand beside the board over the fifth pot: on both HUDs every pot label, with the
// widest score it shows, stays clear of what their panels draw (the armatures reach below their panels).
TEST_F(GameMainUITest, TheHeroAndThePetLeaveEveryPotLabelInSight) {
    const auto worldBox = [](const platform::Node* node) {
        const platform::Size size = node->getContentSize();
        const platform::Vec2 low = node->convertToWorldSpace({0, 0});
        // Two opposite corners are converted and then sorted by minimum and absolute difference,
        // so a mirrored node still gives a box with a positive size.
        const platform::Vec2 high = node->convertToWorldSpace({size.width, size.height});
        return platform::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                              std::abs(high.y - low.y));
    };
    // What a panel's subtree draws: the boxes of its visible nodes that have a size.
    std::function<std::vector<platform::Rect>(const platform::Node*)> drawn =
        [&](const platform::Node* node) {
            // The node passed in is not added, just what lies below it. The panel's own area would
            // otherwise count as a drawing even where it is empty.
            std::vector<platform::Rect> boxes;
            for (const auto& child : node->getChildren()) {
                // A hidden node hides its whole subtree, so the walk does not go into it.
                if (!child->isVisible()) {
                    continue;
                }
                if (child->getContentSize().width > 0 && child->getContentSize().height > 0) {
                    boxes.push_back(worldBox(child.get()));
                }
                // The walk goes on below a node without a size too, since such a node may merely
                // group children that do draw.
                const std::vector<platform::Rect> inner = drawn(child.get());
                boxes.insert(boxes.end(), inner.begin(), inner.end());
            }
            return boxes;
        };
    NodePtr<GameMainUI> stageHud = openHud(2);
    NodePtr<endlessModeUI> endlessHud = endlessModeUI::create();
    scene()->addChild(endlessHud);
    frames(1);
    GameMainUI* stage = stageHud.get();
    GameMainUI* endless = endlessHud.get();
    CharacterAnimateModule heroModule;
    PetAnimateModule petModule;
    for (GameMainUI* hud : {stage, endless}) {
        const std::string prefix = hud == stage ? "02JM_" : "02QSJM_";
        // The hero and the pet are bound to the HUD built last: each HUD in turn.
        heroModule.init(hud->getCharacterPanel());
        petModule.init(hud->seekWidgetByName(prefix + "ChongWupanel"));
        // One frame has to pass after the modules are bound, so that the figures are measured as
        // they stand in a running scene.
        frames(1);
        std::vector<platform::Rect> figures = drawn(hud->getCharacterPanel());
        const std::vector<platform::Rect> pet = drawn(hud->seekWidgetByName(prefix + "ChongWupanel"));
        figures.insert(figures.end(), pet.begin(), pet.end());
        // With no figures the loops below would compare nothing and pass, so an empty list stops
        // the test.
        ASSERT_FALSE(figures.empty()) << prefix << ": the hero and the pet are drawn";
        hud->initPotText();
        // The texts must be set before the labels are measured, because a label's box depends on
        // what it shows. Here each reads 2500 * 2 = 5000.
        hud->showPotText({2500, 2500, 2500, 2500, 2500}, 2);
        for (int pot = 1; pot <= 5; ++pot) {
            const std::string name = prefix + "FenShu0" + std::to_string(pot) + "label";
            const platform::Rect label = worldBox(hud->seekWidgetByName(name));
            for (const platform::Rect& figure : figures) {
                EXPECT_FALSE(label.intersects(figure))
                    << name << " at (" << label.minX() << ", " << label.minY() << ")-(" << label.maxX()
                    << ", " << label.maxY() << ") under a drawing at (" << figure.minX() << ", "
                    << figure.minY() << ")-(" << figure.maxX() << ", " << figure.maxY() << ")";
            }
        }
    }
    endlessHud->removeFromParent();
}

// Energy on entry and on a win: {old, value} in the event, the saved value, the message while online.
TEST_F(GameMainUITest, EnergyIsSpentAndGivenBackAsTheRulesSay) {
    struct Case {
        const char* what;
        std::int64_t energy;
        bool infinite;
        bool free;
        bool win;  // else the entry's spend
        bool regenerating;
        std::int64_t after;
        bool sent;
        bool regenerationStopped;
    };
    // A win adds one and then caps at 5: 2 becomes 3, 4 becomes 5, and 8 is brought down to 5.
    // Reaching 5 ends regeneration, whereas at 3 it keeps running. Infinite energy is checked
    // before anything else, so such a row leaves value, event and message untouched.
    const std::vector<Case> cases = {
        {"entry spends one", 3, false, false, false, false, 2, true, false},
        {"a free play spends none but still tells", 3, false, true, false, false, 3, true, false},
        {"infinite energy: nothing at all", 3, true, false, false, false, 3, false, false},
        {"a win at 4 fills up and stops regeneration", 4, false, false, true, true, 5, true, true},
        {"a win at the maximum stays there", 5, false, false, true, false, 5, true, true},
        {"a win above the maximum comes down to it", 8, false, false, true, false, 5, true, true},
        {"a win at 2 adds one and regeneration goes on", 2, false, false, true, true, 3, true, false},
        {"infinite energy on a win: nothing at all", 2, true, false, true, true, 2, false, false},
    };
    // This flag is global and allows the message to be sent. It is switched off again after the
    // loop for the offline check.
    g_connetNetStatus = true;
    for (const Case& c : cases) {
        // The fields are written directly, without the setters that would save or announce them,
        // so whatever is observed afterwards comes from the call under test.
        d.curEnergy_t.value = c.energy;
        d.infiniteSpriteStatus.value = c.infinite ? 1 : 0;
        d.isRestoreEnergy_t.value = c.regenerating ? 1 : 0;
        d.restoreEnergy_Time_t.value = c.regenerating ? 1000 : 0;
        events.clear();
        requests.clear();
        c.win ? GameMainUI::addWinSpirit() : GameMainUI::spendEnergy(c.free);
        EXPECT_EQ(d.curEnergy_t.value, c.after) << c.what;
        // A free play still sends its event, with old and value both 3, so listeners cannot take
        // the event as proof that energy changed.
        const auto changes = eventsNamed(g_name_event_data_energyc);
        ASSERT_EQ(changes.size(), c.infinite ? 0u : 1u) << c.what;
        if (!c.infinite) {
            EXPECT_EQ(changes[0].get("old").asInt(), c.energy) << c.what;
            EXPECT_EQ(changes[0].get("value").asInt(), c.after) << c.what;
            EXPECT_EQ(g_gi->_ud->store()->getInteger("CurEnergy", -1), c.after) << c.what << ": saved";
        }
        ASSERT_EQ(requests.size(), c.sent ? 1u : 0u) << c.what;
        if (c.sent) {
            EXPECT_EQ(requests[0].first, "gsCommitSprite");
            EXPECT_EQ(requests[0].second.get("spirit").asInt(), c.after) << c.what;
        }
        if (c.win && !c.infinite) {
            // The flag and the timer must go to zero together. They are expected at zero if this
            // win stopped regeneration or if it was not running before, and in the win from 2 to 3
            // both must still be set.
            EXPECT_EQ(d.isRestoreEnergy_t.value == 0, c.regenerationStopped || !c.regenerating) << c.what;
            EXPECT_EQ(d.restoreEnergy_Time_t.value == 0, c.regenerationStopped || !c.regenerating) << c.what;
        }
    }
    g_connetNetStatus = false;
    requests.clear();
    // The last row left infinite energy on, and that alone would suppress the message. It has to
    // be off for the empty list to be the result of being offline.
    d.infiniteSpriteStatus.value = 0;
    GameMainUI::spendEnergy(false);
    EXPECT_TRUE(requests.empty()) << "offline nothing is sent";
}

TEST_F(GameMainUITest, ThePlayCountRunsOneToFiveWhileTheThreePropsAreUnlocked) {
    struct Case {
        std::int64_t before;
        bool allUnlocked;
        std::int64_t after;
    };
    // The count wraps from 5 to 1 and never returns to 0, which is just the starting value. With
    // one prop locked it stays at 3.
    for (const Case& c : {Case{0, true, 1}, Case{4, true, 5}, Case{5, true, 1}, Case{3, false, 3}}) {
        d.gametimes_t.value = c.before;
        for (PropInfo& record : d.propInfos_t.value) {
            if (record.propType >= 145 && record.propType <= 147) {
                // The condition groups as (allUnlocked or not 146) ? 1 : 0, so the locked case
                // turns off 146 alone. One locked prop of the three is enough to stop the count.
                record.propActive = c.allUnlocked || record.propType != 146 ? 1 : 0;
            }
        }
        GameMainUI::updateGameTimes();
        EXPECT_EQ(d.gametimes_t.value, c.after) << c.before << " " << c.allUnlocked;
        if (c.allUnlocked) {
            EXPECT_EQ(g_gi->_ud->store()->getInteger("gametimes", -1), c.after);
        }
    }
}

// A won stage's records against the save: the best score and stars stay, the stage is written again,
// the star total is recounted over every stage, and the change list follows its own rule.
TEST_F(GameMainUITest, AWinStoresTheBestRecordsAndRecountsTheStars) {
    // Entries are stage, score and stars. These give a total of 2 + 3 + 1 = 6 stars in memory,
    // while starSum_t is not set, so a right total in the first row must come from a recount.
    d.stageScoresInfo_t.value.put({1, 9000, 2});
    d.stageScoresInfo_t.value.put({2, 5000, 3});
    d.stageScoresInfo_t.value.put({3, 7000, 1});
    d.stageScoresInfo_t_Change.value = {{3, 8000, 2}};
    struct Case {
        const char* what;
        int stage;
        std::int64_t score;
        int stars;
        std::int64_t storedScore;
        std::int64_t storedStar;
        std::int64_t starSum;
        std::int64_t highest;
        std::vector<StageScoreEntry> changes;
    };
    // The rows build on each other, so their order matters. The change list takes the result just
    // played, not the best: stage 1 goes in as 4000 with 1 star while its record stays at 9000
    // with 2. In the third row stage 3 rises to 8000 with 3 stars, making the total 2 + 3 + 3 = 8,
    // but its listed entry already has 8000 and keeps its 2 stars. The fourth row adds 1 star for
    // 9.
    const std::vector<Case> cases = {
        {"a lower replay keeps the record", 1, 4000, 1, 9000, 2, 6, 3, {{3, 8000, 2}, {1, 4000, 1}}},
        {"a better score with fewer stars keeps the better stars",
         2,
         6000,
         1,
         6000,
         3,
         6,
         3,
         {{3, 8000, 2}, {1, 4000, 1}, {2, 6000, 1}}},
        {"an equal score on the change list changes nothing there",
         3,
         8000,
         3,
         8000,
         3,
         8,
         3,
         {{3, 8000, 2}, {1, 4000, 1}, {2, 6000, 1}}},
        {"a first win appends to both lists",
         4,
         3000,
         1,
         3000,
         1,
         9,
         4,
         {{3, 8000, 2}, {1, 4000, 1}, {2, 6000, 1}, {4, 3000, 1}}},
    };
    for (const Case& c : cases) {
        events.clear();
        GameMainUI::saveStageRecords(c.stage, c.score, c.stars);
        const StageScoreEntry* entry = d.stageScoresInfo_t.value.find(c.stage);
        ASSERT_NE(entry, nullptr) << c.what;
        EXPECT_EQ(entry->score, c.storedScore) << c.what;
        EXPECT_EQ(entry->star, c.storedStar) << c.what;
        EXPECT_EQ(d.starSum_t.value, c.starSum) << c.what;
        EXPECT_THAT(d.stageScoresInfo_t_Change.value, ElementsAreArray(c.changes)) << c.what;
        EXPECT_EQ(eventsNamed(g_name_event_data_starcountc).size(), 1u) << c.what;

        // What another reader of the file sees: everything committed.
        auto reader = platform::KeyValueStore::open(savePath());
        const std::string key = "stageScoresInfo_" + std::to_string(c.stage) + "_";
        EXPECT_EQ(reader->getInteger(key + "score"), c.storedScore) << c.what;
        EXPECT_EQ(reader->getInteger(key + "star"), c.storedStar) << c.what;
        EXPECT_EQ(reader->getInteger("Stars"), c.starSum) << c.what;
        EXPECT_EQ(reader->getInteger("stageScoresInfo_t_S"), c.highest) << c.what;
        EXPECT_EQ(reader->getInteger("stageScoresInfo_t_Change_S"),
                  static_cast<std::int64_t>(c.changes.size()))
            << c.what;
    }
}

// A store write refused in the middle of the end-of-battle batch: the file keeps the old records whole
// (what a kill at that moment leaves), and once the store takes writes again the next commit brings all
// of the new ones.
TEST_F(GameMainUITest, TheEndOfBattleRecordsLandWholeOrNotAtAll) {
    // Puts a complete older state into the file first: energy 3, stage 1 and 2 stars. The checks
    // during the refusal can then tell old values from missing ones.
    d.curEnergy_t.value = 3;
    g_gi->_ud->setInteger_Value(d.curEnergy_t, 3);
    d.stageScoresInfo_t.value.put({1, 9000, 2});
    d.starSum_t.value = 2;
    g_gi->_ud->writeStageResult(1);
    const std::string failing = "stageScoresInfo_t_S";  // written between the stage entry and the energy
    // The fault callback reads this by reference, so changing the variable later lets writes
    // through again without installing a new callback.
    bool refuse = true;
    g_gi->_ud->setWriteFault([&](std::string_view key) { return refuse && key == failing; });

    // Changed in memory alone. Finding 4 in the file at the end therefore shows that the batch of
    // saveStageRecords carries the energy along with the stage records.
    d.curEnergy_t.value = 4;
    GameMainUI::saveStageRecords(2, 7000, 3);
    EXPECT_TRUE(g_gi->_ud->batchPending());
    {
        // A separately opened store sees what is committed in the file, not what the game's own
        // store still holds back. It is opened anew for each look.
        auto reader = platform::KeyValueStore::open(savePath());
        EXPECT_FALSE(reader->has("stageScoresInfo_2_score")) << "no part of the new records";
        EXPECT_EQ(reader->getInteger("Stars"), 2);
        EXPECT_EQ(reader->getInteger("CurEnergy"), 3);
        EXPECT_EQ(reader->getInteger("stageScoresInfo_t_S"), 1);
    }
    // Another record saved meanwhile waits with the batch rather than committing half of it.
    g_gi->_ud->setInteger_Value(d.money_t, 77);
    EXPECT_FALSE(platform::KeyValueStore::open(savePath())->has("stageScoresInfo_2_score"));

    refuse = false;
    // Nothing retries on its own here: this later save is what pushes the held batch through. The
    // stars then read 2 + 3 = 5, and Money holds 78, the newer of the two values.
    g_gi->_ud->setInteger_Value(d.money_t, 78);
    EXPECT_FALSE(g_gi->_ud->batchPending());
    auto reader = platform::KeyValueStore::open(savePath());
    EXPECT_EQ(reader->getInteger("stageScoresInfo_2_score"), 7000);
    EXPECT_EQ(reader->getInteger("Stars"), 5);
    EXPECT_EQ(reader->getInteger("CurEnergy"), 4);
    EXPECT_EQ(reader->getInteger("stageScoresInfo_t_S"), 2);
    EXPECT_EQ(reader->getInteger("Money"), 78);
}

TEST_F(GameMainUITest, ABatchStillRefusedAtExitLeavesTheOldRecords) {
    d.stageScoresInfo_t.value.put({1, 9000, 2});
    g_gi->_ud->writeStageResult(1);
    // Here the refusal is never lifted, and it hits the star total instead of the stage list, so a
    // different key in the batch is enough to hold all of it back.
    g_gi->_ud->setWriteFault([](std::string_view key) { return key == "Stars"; });
    GameMainUI::saveStageRecords(2, 7000, 3);
    // After this the save object is gone, so the result can be read through a new store alone.
    // Closing must drop the held batch, not write the parts that would be accepted.
    g_gi->_ud.reset();  // the game closes the save with the batch still held back
    auto reader = platform::KeyValueStore::open(savePath());
    EXPECT_FALSE(reader->has("stageScoresInfo_2_score"));
    EXPECT_EQ(reader->getInteger("stageScoresInfo_t_S"), 1);
}

}  // namespace
