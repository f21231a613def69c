// The hero and the pet beside the board of a stage HUD, headless: the hero's reactions to the shots' drops
// and combos, its look-up while aiming, the win movement kept for the battle, the fail and the continue; the
// pet's answer to the combo.
#include "world/system/game/effect/CharacterAnimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/Armature.h"
#include "platform/base/Random.h"
#include "tests/unit/world/system/game/gameui/HudFixture.h"
#include "world/system/game/effect/PetAnimate.h"

namespace {

using Rule = CharacterAnimateModule::Rule;

// The hero and pet modules are bound to two panels of one opened HUD. Tests reach them either
// through events on the shared event centre, as the game does, or by calling the hero module
// directly, and then read the name of the movement that is playing. Time moves only when a test
// runs frames() or seconds(), so a check right after an event sees the reaction at its start. The
// list played holds the sound paths, from which voices() counts. Calling init() on the hero starts
// a new battle, which several tests use to get a clean state within one HUD.
constexpr const char* kIdle = "Role_Normal_Animation";

class CharacterAnimateTest : public HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        platform::Random::shared().setSeed(5);
        hud_ = openHud(1);
        // As the battle scene does when the HUD has been built over it.
        hero_.init(hud_->getCharacterPanel());
        pet_.init(hud_->seekWidgetByName("02JM_ChongWupanel"));
        // Voice counts start from here, so nothing sounded while the HUD opened is included.
        played.clear();
    }
    void TearDown() override {
        // The modules let go of their listeners and panels before the HUD is released and the base
        // fixture is taken down.
        hero_.clear();
        pet_.clear();
        hud_ = nullptr;
        HudFixture::TearDown();
    }

    std::string heroMovement() const {
        platform::Armature* hero = hero_.armature();
        // A missing hero gives a marker text that matches no movement, so a comparison fails with
        // a readable message instead of a null access.
        return hero != nullptr ? hero->getAnimation()->getCurrentMovementID() : "<no hero>";
    }
    std::string petMovement() const {
        platform::Armature* pet = pet_.armature();
        return pet != nullptr ? pet->getAnimation()->getCurrentMovementID() : "<no pet>";
    }
    // One shot as the figures report it: no drops at contact, the shot's drops, its combo, no drops.
    void shot(int drops, int combo) {
        dispatchValue(g_name_event_data_drop, 0);
        dispatchValue(g_name_event_data_drop, drops);
        // The reaction to a combo depends on the value before it as well as the new one, so the
        // event carries both. For example, shot(2, 6) after shot(0, 5) sends the drops 0 and 2,
        // then the combo 6 with old 5, then the drops 0.
        g_gi->eventCenter->dispatchEvent(platform::Value::record(
            {{"name", std::string(g_name_event_data_combol)}, {"value", combo}, {"old", lastCombo_}}));
        // This is updated only after the event has gone out; earlier, old and value would be equal
        // and no combo would seem to rise.
        lastCombo_ = combo;
        dispatchValue(g_name_event_data_drop, 0);
    }
    static void dispatchValue(std::string_view name, int value) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(name)}, {"value", value}}));
    }
    static void dispatch(std::string_view name) {
        g_gi->eventCenter->dispatchEvent(platform::Value::record({{"name", std::string(name)}}));
    }
    // The hero's movements as they change over the frames, the one playing first.
    std::vector<std::string> movementsOver(int count) {
        std::vector<std::string> seen{heroMovement()};
        for (int f = 0; f < count; ++f) {
            frames(1);
            // Only a change of name is recorded, so a movement that starts over looks like one
            // that goes on. Tests that need to know whether it repeats also check isPlaying().
            if (heroMovement() != seen.back()) {
                seen.push_back(heroMovement());
            }
        }
        return seen;
    }
    int voices(std::string_view word) const {
        return static_cast<int>(std::count_if(played.begin(), played.end(), [word](const std::string& path) {
            return path.find(word) != std::string::npos;
        }));
    }

    NodePtr<GameMainUI> hud_;
    CharacterAnimateModule hero_;
    PetAnimateModule pet_;
    int lastCombo_ = 0;
};

TEST_F(CharacterAnimateTest, TheHudBindsTheHeroToItsPanelIdlingUnderTheWinRule) {
    platform::Armature* hero = hero_.armature();
    ASSERT_NE(hero, nullptr);
    ASSERT_FALSE(hero->isEmpty()) << "the hero's armature file is registered";
    platform::Node* panel = hud_->getCharacterPanel();
    ASSERT_NE(hero->getParent(), nullptr);
    // The first parent is the container and the second is the panel, so the check above for a null
    // parent has to come first.
    EXPECT_EQ(hero->getParent()->getParent(), panel) << "in a container on the hero panel";
    EXPECT_FLOAT_EQ(hero->getPositionX(), panel->getContentSize().width * 0.5f);
    EXPECT_FLOAT_EQ(hero->getPositionY(), panel->getContentSize().height * 0.2f);
    EXPECT_FLOAT_EQ(hero->getScale(), 1.3f);
    EXPECT_EQ(heroMovement(), kIdle);
    // The rule right after init() matters later: a win called in this state alternates for good,
    // while a win after another rule plays once.
    EXPECT_EQ(hero_.rule(), Rule::Win);
    EXPECT_EQ(hero_.listenerCount(), 4u);
}

// Each case plays its shots (drops, combo) with time between them for a reaction to end, and names what the
// last shot makes the hero play: the idle when it reacts with nothing.
TEST_F(CharacterAnimateTest, EachShotReactsByItsDropsAndTheComboOnlyOnce) {
    struct Shot {
        int drops;
        int combo;
    };
    struct Case {
        const char* what;
        std::vector<Shot> shots;
        const char* reaction;
    };
    // The drop counts sit at the edges of the tiers: 8 gives the big joy, 7 and 3 the middle one,
    // and 2 none. With few drops the combo decides, and only when it passes from below 6 to 6.
    // Going from 6 to 7 gives nothing, and a miss back to 0 lets the small joy come again.
    const Case cases[] = {
        {"ten drops at combo 7: the big joy, not the small", {{10, 7}}, "Role_Happy_03_Animation"},
        {"eight drops", {{8, 1}}, "Role_Happy_03_Animation"},
        {"seven drops", {{7, 1}}, "Role_Happy_02_Animation"},
        {"three drops", {{3, 2}}, "Role_Happy_02_Animation"},
        {"two drops at combo 2", {{2, 2}}, kIdle},
        {"two drops lifting the combo from 5 to 6: the small joy",
         {{0, 5}, {2, 6}},
         "Role_Happy_01_Animation"},
        {"combo 7 after the small joy, without drops", {{0, 5}, {2, 6}, {0, 7}}, kIdle},
        {"after a miss the small joy comes again", {{0, 6}, {0, 0}, {0, 6}}, "Role_Happy_01_Animation"},
        {"a miss never reacts, whatever it dropped", {{9, 0}}, kIdle},
        {"drops are spent by the combo event", {{9, 0}, {0, 1}}, kIdle},
    };
    for (const Case& c : cases) {
        // A new battle for each case keeps earlier drops and rules out of it, and lastCombo_ goes
        // back to 0 to match.
        hero_.init(hud_->getCharacterPanel());
        lastCombo_ = 0;
        for (std::size_t i = 0; i < c.shots.size(); ++i) {
            if (i > 0) {
                seconds(1.5);
                ASSERT_EQ(heroMovement(), kIdle) << c.what << ": the reaction ended in the idle";
            }
            // No frame runs between the last shot and the check below, so the reaction must start
            // within the event itself.
            shot(c.shots[i].drops, c.shots[i].combo);
        }
        EXPECT_EQ(heroMovement(), c.reaction) << c.what;
        EXPECT_EQ(hero_._dropCount, 0) << c.what;
    }
}

TEST_F(CharacterAnimateTest, ALookUpHoldsItsVariantWhileAimingAndLooksDownWithTheSameOne) {
    // Look-ups until every variant has shown: the hero's own generator goes on from wherever the earlier
    // battles of the process left it, so the count of rounds is not fixed (60 miss one with odds of 1e-10).
    std::set<int> variants;
    int rounds = 0;
    // The loop ends as soon as all three variants have been seen. The count then equals the number
    // of look-ups made, which the voice check at the end relies on.
    for (; rounds < 60 && variants.size() < 3; ++rounds) {
        dispatch(g_name_event_ui_character_look_up);
        const int k = hero_._head_up_idx;
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 3);
        variants.insert(k);
        // All three parts of one look-up must carry the same number. If variant 2 was picked, the
        // names are Role_UpHead02_One_Ani, Role_UpHead02_Two_Ani and, after the aim ends,
        // Role_UpHead02_Three_Ani.
        const std::string prefix = "Role_UpHead0" + std::to_string(k);
        EXPECT_EQ(hero_.rule(), Rule::LookUp);
        // The rise, then the hold repeating for as long as the aim lasts.
        EXPECT_EQ(movementsOver(150), (std::vector<std::string>{prefix + "_One_Ani", prefix + "_Two_Ani"}));
        platform::Armature* hero = hero_.armature();
        EXPECT_TRUE(hero->getAnimation()->isPlaying()) << "the hold is played again at each end";
        dispatch(g_name_event_ui_character_finish_look_up);
        EXPECT_EQ(hero_.rule(), Rule::Normal);
        EXPECT_EQ(movementsOver(60), (std::vector<std::string>{prefix + "_Three_Ani", kIdle}));
    }
    EXPECT_EQ(variants, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(voices("Dub_launch_0"), rounds) << "one launch voice per look-up";
}

TEST_F(CharacterAnimateTest, TheWinMovementIsChosenOnceAndAlternatesWithTheHappyIdle) {
    hero_.winAni(true);
    ASSERT_TRUE(hero_._winAni.has_value());
    const std::string win = *hero_._winAni;
    // The prefix is 12 characters long, so win[12] is the digit that tells the six movements
    // apart.
    EXPECT_EQ(win.substr(0, 12), "Role_Happy_0");
    EXPECT_GE(win[12], '1');
    EXPECT_LE(win[12], '6');
    const std::vector<std::string> seen = movementsOver(600);
    ASSERT_GE(seen.size(), 6u);
    // The sequence starts with the win movement, so even places hold it and odd places hold the
    // happy idle.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], i % 2 == 0 ? win : "Role_Normal_Happy_Ani") << "movement " << i;
    }
    // The win movement has played several times by now, yet the voice has sounded once, so the
    // repeats are silent. The count is taken before winAni() is called again.
    EXPECT_EQ(voices("Dub_succeed_0"), 1) << "the win voice only from the scene's call";
    hero_.winAni(true);
    EXPECT_EQ(heroMovement(), win) << "a second call keeps the battle's choice";

    // The next battle chooses again, among all six.
    std::set<std::string> chosen;
    for (int battle = 0; battle < 40; ++battle) {
        // Only init() empties the choice; without it each round would keep the first battle's
        // movement and the set would hold one name.
        hero_.init(hud_->getCharacterPanel());
        EXPECT_FALSE(hero_._isWin);
        EXPECT_FALSE(hero_._winAni.has_value());
        hero_.winAni(false);
        chosen.insert(*hero_._winAni);
    }
    // The set keeps distinct names, so a size of 6 means each movement was chosen at least once.
    EXPECT_EQ(chosen.size(), 6u);
}

// Under a rule other than the win rule, the win movement plays once and the idle follows.
TEST_F(CharacterAnimateTest, AfterAnotherRuleTheWinMovementPlaysOnceThenTheIdle) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to a plain function pointer, so the hero is passed in
        // as an argument.
        void (*before)(CharacterAnimateModule& hero);
    };
    const Case cases[] = {
        {"a reset", [](CharacterAnimateModule& hero) { hero.resetNormalAni(); }},
        {"a finished look-up",
         [](CharacterAnimateModule& hero) {
             hero.lookUpAnimate();
             hero.finishLookUp();
         }},
    };
    for (const Case& c : cases) {
        hero_.init(hud_->getCharacterPanel());
        // This moves the hero off the win rule that init() has just set, which is the only
        // difference from the alternating win.
        c.before(hero_);
        hero_.winAni(true);
        const std::string win = *hero_._winAni;
        // Exactly two entries over 240 frames show that the win movement did not come back after
        // the idle.
        EXPECT_EQ(movementsOver(240), (std::vector<std::string>{win, kIdle})) << c.what;
    }
}

TEST_F(CharacterAnimateTest, AFailDespairsUntilThePlayerContinues) {
    hero_.failAni();
    EXPECT_EQ(hero_.rule(), Rule::Fail);
    EXPECT_EQ(voices("Dub_fail_0"), 1);
    // The first fail movement plays once as the lead-in, and the second then holds until something
    // else is asked for.
    EXPECT_EQ(movementsOver(300),
              (std::vector<std::string>{"Role_Fail_01_Animation", "Role_Fail_02_Animation"}));
    EXPECT_TRUE(hero_.armature()->getAnimation()->isPlaying()) << "the despair repeats";

    hero_.resetNormalAni();
    EXPECT_EQ(hero_.rule(), Rule::Normal);
    // The list starts with what is playing before any frame runs, so a single idle entry means the
    // despair was cut off at once.
    EXPECT_EQ(movementsOver(300), (std::vector<std::string>{kIdle}));
    EXPECT_TRUE(hero_.armature()->getAnimation()->isPlaying());
}

TEST_F(CharacterAnimateTest, ClearForgetsTheDropsAndStopsListening) {
    // Drops are sent without a combo event, which would have spent them, so the count stays at 5
    // for clear() to forget.
    dispatchValue(g_name_event_data_drop, 5);
    EXPECT_EQ(hero_._dropCount, 5);
    hero_.clear();
    EXPECT_EQ(hero_._dropCount, 0);
    EXPECT_EQ(hero_.listenerCount(), 0u);
    EXPECT_FALSE(g_gi->eventCenter->hasEventListener(g_name_event_ui_character_look_up));
    // This same shot gives the big joy while the hero is listening, so staying idle shows that the
    // listeners are gone.
    shot(10, 7);
    EXPECT_EQ(heroMovement(), kIdle) << "no reaction once cleared";
}

TEST_F(CharacterAnimateTest, WithoutAHeroShownNothingPlaysAndNoVoiceSounds) {
    hud_->removeFromParent();
    // The test's own reference has to go too, or the HUD and the hero in it would live on after
    // leaving the scene.
    hud_ = nullptr;
    frames(1);
    EXPECT_EQ(hero_.armature(), nullptr) << "the hero went with its HUD";
    // Both ways into the module, direct calls and events, are tried with no hero, and each must
    // pass without a crash or a sound.
    hero_.winAni(true);
    hero_.failAni();
    dispatch(g_name_event_ui_character_look_up);
    shot(10, 7);
    EXPECT_TRUE(played.empty());
}

// ---- The pet ----

TEST_F(CharacterAnimateTest, ThePetJumpsAtAComboOfExactlySixAndIdlesAgainAfterwards) {
    platform::Armature* pet = pet_.armature();
    ASSERT_NE(pet, nullptr);
    ASSERT_FALSE(pet->isEmpty()) << "the pet's armature file is registered";
    platform::Node* panel = hud_->seekWidgetByName("02JM_ChongWupanel");
    EXPECT_EQ(pet->getParent()->getParent(), panel);
    EXPECT_FLOAT_EQ(pet->getPositionY(), panel->getContentSize().height * 0.25f);
    EXPECT_EQ(petMovement(), "Pet_Normal_Animation");

    struct Case {
        int combo;
        const char* movement;
    };
    // Only 6 itself makes the pet jump; 5, 7 and 12 leave it idling. The last case is 6 again
    // because the check of the jump's end below needs a jump that has just begun.
    const Case cases[] = {{6, "Pet_Combo5Hit_Animation"}, {7, "Pet_Normal_Animation"},
                          {5, "Pet_Normal_Animation"},    {0, "Pet_Normal_Animation"},
                          {12, "Pet_Normal_Animation"},   {6, "Pet_Combo5Hit_Animation"}};
    for (const Case& c : cases) {
        // Half a second moves the current movement well away from its start. A time near 0 after
        // the shot then proves a restart, even where the name stays the same, as from combo 7 to
        // combo 5.
        seconds(0.5);
        shot(0, c.combo);
        EXPECT_EQ(petMovement(), c.movement) << "combo " << c.combo;
        EXPECT_LT(pet->getAnimation()->getCurrentTime(), 1e-6) << "combo " << c.combo << ": from its start";
    }
    // The jump ends, the pet stands still for 0.05 s, then idles.
    int still = 0;
    // Both loops have a frame limit, so a jump that never ends fails the checks below instead of
    // hanging the run.
    for (int f = 0; f < 120 && pet->getAnimation()->isPlaying(); ++f) {
        frames(1);
    }
    while (!pet->getAnimation()->isPlaying() && still < 30) {
        EXPECT_EQ(petMovement(), "Pet_Combo5Hit_Animation");
        frames(1);
        ++still;
    }
    // At 60 frames a second, 0.05 s is three frames; one frame either way is allowed for where the
    // jump ends within a frame.
    EXPECT_GE(still, 2);
    EXPECT_LE(still, 4) << "about 0.05 s";
    EXPECT_EQ(petMovement(), "Pet_Normal_Animation");
    EXPECT_TRUE(pet->getAnimation()->isPlaying());
}

}  // namespace
