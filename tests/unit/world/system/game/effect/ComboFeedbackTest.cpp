// The combo displays over a battle's HUD, driven by the figures' combo and drop events as a shot sends
// them: the counter for combos 3 to 5 and its stacking, the word and voice of each drop or combo level,
// and the pot glow that lights at 6, goes out when the combo falls and stops its looping sound once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Random.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/effect/ComboHitPotAnimate.h"
#include "world/system/game/effect/ComboTextAnimate.h"
#include "world/system/game/effect/ComboWordAnimate.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"

namespace {

constexpr float kDt = 1.0f / 60;

// Plays nothing; writes down every effect started (with its loop flag), every handle stopped and every
// file read.
class SoundLog final : public platform::audio::AudioBackend {
  public:
    struct Play {
        platform::audio::EffectHandle handle;
        std::string path;
        bool loop;
    };
    SoundLog(std::vector<Play>& plays, std::vector<platform::audio::EffectHandle>& stops,
             std::vector<std::string>& loads)
        : plays_(plays), stops_(stops), loads_(loads) {}
    const char* name() const override { return "sound log"; }
    bool isSilent() const override { return true; }
    bool loadEffect(const std::string& path) override {
        loads_.push_back(path);
        return true;
    }
    void unloadEffect(const std::string&) override {}
    bool playEffect(platform::audio::EffectHandle handle, const std::string& path, bool loop,
                    float) override {
        plays_.push_back({handle, path, loop});
        return true;
    }
    void stopEffect(platform::audio::EffectHandle handle) override { stops_.push_back(handle); }
    void pauseEffect(platform::audio::EffectHandle) override {}
    void resumeEffect(platform::audio::EffectHandle) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    bool playMusic(const std::string&, bool, float) override { return true; }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float) override {}

  private:
    std::vector<Play>& plays_;
    std::vector<platform::audio::EffectHandle>& stops_;
    std::vector<std::string>& loads_;
};

// A stage-1 battle run by the battle system, with its HUD, on the headless director.
class ComboFeedbackTest : public ShippedBattleFixture {
  protected:
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        platform::Random::shared().setSeed(3);
        platform::audio::AudioEngine::instance().setBackend(std::make_unique<SoundLog>(plays, stops, loads));
        system_.run(GameSystem::startArgs(1));
        ASSERT_NE(system_.battle(), nullptr);
        scene_ = &system_.battle()->scene();
        frames(2);
        ASSERT_NE(scene_->comboText(), nullptr) << "the HUD binds the displays";
        plays.clear();
        stops.clear();
    }
    void TearDown() override {
        system_.stop();
        platform::Director::instance().replaceScene(platform::Scene::create());
        platform::Director::instance().stepFrame(kDt);
        platform::audio::AudioEngine::instance().setBackend(platform::audio::createSilentBackend());
        ShippedBattleFixture::TearDown();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(kDt);
        }
    }
    // The files of the voices played since the last call, oldest first.
    std::vector<std::string> voices() {
        std::vector<std::string> files;
        for (const auto& play : plays) {
            std::string file = play.path.substr(play.path.rfind('/') + 1);
            if (file.rfind("Dub_", 0) == 0) {
                files.push_back(std::move(file));
            }
        }
        plays.clear();
        return files;
    }
    static std::string movementOf(const platform::Node& container) {
        for (const auto& child : container.getChildren()) {
            if (auto* armature = dynamic_cast<platform::Armature*>(child.get())) {
                return armature->getAnimation()->getCurrentMovementID();
            }
        }
        return "";
    }

    std::vector<SoundLog::Play> plays;
    std::vector<platform::audio::EffectHandle> stops;
    std::vector<std::string> loads;  // from the battle's start on
    GameSystem system_;
    BattleScene* scene_ = nullptr;
};

TEST_F(ComboFeedbackTest, CombosThreeToFiveShowACounterAndQuickOnesStackUp) {
    ComboTextAnimate& text = *scene_->comboText();
    for (const int combo : {1, 2, 6, 7, 12}) {
        g_.gameData->setCombol(combo);
    }
    EXPECT_TRUE(text._container.empty()) << "no counter below 3 or from 6 on";

    g_.gameData->setCombol(3);
    frames(3);
    g_.gameData->setCombol(4);
    frames(3);
    g_.gameData->setCombol(5);
    ASSERT_EQ(text._container.size(), 3u);
    frames(25);
    const std::vector<float> heights = {820, 1020, 1120};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(text._container[i]->getPosition().y, heights[i]) << "counter " << i << ", newest first";
        EXPECT_EQ(text._container[i]->getPosition().x, text._positions[0].x);
        EXPECT_EQ(text._container[i]->getParent(), scene_->getLayer(SceneLayerID.DISPLAY_LAYER));
    }
    // The newest counter's pictures come with its armature's frame event: its number and the word.
    std::vector<std::string> pictures;
    for (int f = 0; f < 30 && pictures.empty(); ++f) {
        frames(1);
        for (const auto& child : text._container[0]->getChildren()) {
            if (auto* sprite = dynamic_cast<platform::Sprite*>(child.get())) {
                pictures.push_back(sprite->getTextureFile());
            }
        }
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"Battle/Image/Battle_pic_5_00.png",
                                                  "Battle/Image/Battle_pic_lianji_00.png"}));
    frames(120);
    EXPECT_TRUE(text._container.empty()) << "each counter leaves once it has flown off";

    g_.sceneManager->sceneType = StageType::Endless;
    g_.gameData->setCombol(3);
    EXPECT_TRUE(text._container.empty()) << "endless mode shows no counter";
}

TEST_F(ComboFeedbackTest, EachDropAndComboLevelShowsItsWordWithItsVoice) {
    struct Case {
        int combo;  // the combo before the event
        const char* event;
        int value;
        const char* word;   // none for no word
        const char* voice;  // the voice's file stem, a digit follows it
        char lastDigit;
    };
    const Case cases[] = {
        {0, "drop", 2, nullptr, nullptr, 0},          {0, "drop", 3, "Cool", "Dub_cool_0", '3'},
        {0, "drop", 8, "Cool", "Dub_cool_0", '3'},    {0, "drop", 9, "Great", "Dub_great_0", '3'},
        {0, "drop", 30, "Great", "Dub_great_0", '3'}, {5, "combo", 6, "Magical", "Dub_Combo_0", '2'},
        {6, "combo", 7, nullptr, nullptr, 0},         {4, "combo", 8, "Magical", "Dub_Combo_0", '2'},
        {9, "combo", 2, nullptr, nullptr, 0},
    };
    ComboWordAnimate& words = *scene_->comboWord();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.event << " " << c.value << " after combo " << c.combo);
        g_.gameData->setCombol(c.combo);
        frames(200);
        ASSERT_TRUE(words._container.empty()) << "a word goes 2 s after it showed";
        voices();
        if (std::string(c.event) == "drop") {
            g_.gameData->setDropCount(c.value);
        } else {
            g_.gameData->setCombol(c.value);
        }
        if (c.word == nullptr) {
            EXPECT_TRUE(words._container.empty());
        } else {
            ASSERT_EQ(words._container.size(), 1u);
            EXPECT_EQ(movementOf(*words._container[0]),
                      std::string("Battle_letter_") + c.word + "_Animation");
            EXPECT_EQ(words._container[0]->getPosition(), (platform::Vec2{540, 1000}));
        }
        frames(70);
        const std::vector<std::string> spoken = voices();
        if (c.voice == nullptr) {
            EXPECT_TRUE(spoken.empty()) << testing::PrintToString(spoken);
            continue;
        }
        ASSERT_EQ(spoken.size(), 1u) << testing::PrintToString(spoken);
        const std::string& file = spoken[0];
        ASSERT_EQ(file.size(), std::string(c.voice).size() + 5) << file;
        EXPECT_EQ(file.rfind(c.voice, 0), 0u) << file;
        const char digit = file[file.size() - 5];
        EXPECT_TRUE(digit >= '1' && digit <= c.lastDigit) << file;
    }
}

// A shot that drops many and lifts the combo to 6 shows its drop word, then "Magical", which pushes the
// drop word up; the Magical voice comes a second after its word.
TEST_F(ComboFeedbackTest, MagicalPushesTheDropWordUpAndSpeaksASecondLater) {
    ComboWordAnimate& words = *scene_->comboWord();
    g_.gameData->setCombol(4);
    frames(1);
    g_.gameData->setDropCount(10);
    g_.gameData->setCombol(7);
    ASSERT_EQ(words._container.size(), 2u);
    EXPECT_EQ(movementOf(*words._container[0]), "Battle_letter_Great_Animation");
    EXPECT_EQ(movementOf(*words._container[1]), "Battle_letter_Magical_Animation");
    frames(10);
    EXPECT_EQ(words._container[0]->getPosition(), (platform::Vec2{540, 1180}));
    EXPECT_EQ(words._container[1]->getPosition(), (platform::Vec2{540, 1000}));
    EXPECT_EQ(voices().size(), 1u) << "only the drop word's voice so far";
    frames(55);
    const std::vector<std::string> spoken = voices();
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken[0].rfind("Dub_Combo_0", 0), 0u) << spoken[0];
}

TEST_F(ComboFeedbackTest, ThePotsGlowFromComboSixAndGoBackToRestWhenItFalls) {
    ComboHitPotAnimate& pots = *scene_->comboHitPot();
    ASSERT_NE(pots.glow(0), nullptr);
    for (const auto& pot : pots.pots()) {
        ASSERT_TRUE(pot) << "the HUD has all ten pot pictures";
    }
    EXPECT_FALSE(pots.glowOn());
    EXPECT_FALSE(pots.glow(0)->isVisible());

    g_.gameData->setCombol(5);
    EXPECT_FALSE(pots.glowOn());
    g_.gameData->setCombol(6);
    g_.gameData->setCombol(9);
    EXPECT_TRUE(pots.glowOn());
    int loops = 0;
    int starts = 0;
    for (const auto& play : plays) {
        loops += play.loop && play.path.ends_with("affair_bucket_hotpot_loop.wav") ? 1 : 0;
        starts += !play.loop && play.path.ends_with("affair_bucket_hotpot.wav") ? 1 : 0;
    }
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(pots.glow(0)->isVisible());
    EXPECT_TRUE(pots.glow(1)->isVisible());
    ASSERT_NE(pots.particles(), nullptr);
    ASSERT_NE(pots.starUp(), nullptr);
    EXPECT_EQ(pots.starUp()->getParent(), scene_->getLayer(SceneLayerID.BACKGROUND));
    frames(9);
    bool bobbing = false;
    for (std::size_t i = 0; i < pots.pots().size(); ++i) {
        bobbing = bobbing || pots.pots()[i]->getPosition() != pots.potPositions()[i];
    }
    EXPECT_TRUE(bobbing);

    const platform::audio::EffectHandle loop = pots.loopEffect();
    g_.gameData->setCombol(0);
    EXPECT_FALSE(pots.glowOn());
    EXPECT_EQ(stops, (std::vector<platform::audio::EffectHandle>{loop}));
    for (std::size_t i = 0; i < pots.pots().size(); ++i) {
        EXPECT_EQ(pots.pots()[i]->getPosition(), pots.potPositions()[i]) << "pot " << i;
    }
    EXPECT_FALSE(pots.glow(0)->isVisible());
    EXPECT_EQ(pots.particles(), nullptr);
    g_.gameData->setCombol(2);
    frames(30);
    EXPECT_EQ(stops.size(), 1u) << "the loop is stopped once";
    for (std::size_t i = 0; i < pots.pots().size(); ++i) {
        EXPECT_EQ(pots.pots()[i]->getPosition(), pots.potPositions()[i]) << "pot " << i;
    }
}

// The sounds a landing, a combo word and the pot glow play are read when the battle binds them, so a
// shot's first sound of each reads no file in its frame.
TEST_F(ComboFeedbackTest, TheShotsSoundsAreReadWhenTheBattleBinds) {
    const char* const files[] = {"affair_ball_hit_nomatch_1.wav",
                                 "affair_ball_hit_nomatch_2.wav",
                                 "affair_ball_hit_nomatch_3.wav",
                                 "affair_ball_match_1.wav",
                                 "affair_ball_match_2.wav",
                                 "affair_ball_match_3.wav",
                                 "affair_ball_hit_5more.wav",
                                 "affair_ball_hit_10more.wav",
                                 "Dub_Combo_01.wav",
                                 "Dub_Combo_02.wav",
                                 "Dub_cool_01.wav",
                                 "Dub_cool_03.wav",
                                 "Dub_great_01.wav",
                                 "Dub_great_03.wav",
                                 "affair_bucket_hotpot.wav",
                                 "affair_bucket_hotpot_loop.wav"};
    for (const char* file : files) {
        EXPECT_TRUE(std::any_of(loads.begin(), loads.end(), [&](const std::string& path) {
            return path.ends_with(std::string("/") + file);
        })) << file;
    }
}

// The stars the pots show are those the stars' file makes (its settings and its name's seed), though the
// pots read the file when the HUD binds them: a made-alike system beside them draws the same dots.
TEST_F(ComboFeedbackTest, ThePotsStarsAreTheStarsFilesOwn) {
    ComboHitPotAnimate& pots = *scene_->comboHitPot();
    g_.gameData->setCombol(6);
    ASSERT_NE(pots.particles(), nullptr);
    platform::RefPtr<platform::ParticleSystem> alike =
        platform::ParticleSystem::create(ComboHitPotAnimate::kStars);
    pots.particles()->getParent()->addChild(alike);
    frames(20);
    const auto& shown = pots.particles()->getDrawNode()->getItems();
    const auto& made = alike->getDrawNode()->getItems();
    ASSERT_EQ(shown.size(), made.size());
    ASSERT_FALSE(shown.empty()) << "the stars have risen";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].points, made[i].points) << "dot " << i;
        EXPECT_EQ(shown[i].radius, made[i].radius) << "dot " << i;
        EXPECT_EQ(shown[i].color, made[i].color) << "dot " << i;
    }
}

// Each show of the glow starts its stars over from the file's seed, in the system the pots keep from show to
// show: halfway through a first show, then after the glow went out and came back, a system made at that
// moment draws the same dots.
TEST_F(ComboFeedbackTest, ThePotsStarsStartOverAtEachShow) {
    ComboHitPotAnimate& pots = *scene_->comboHitPot();
    const platform::ParticleSystem* first = nullptr;
    for (int show = 0; show < 3; ++show) {
        g_.gameData->setCombol(6);
        ASSERT_NE(pots.particles(), nullptr);
        if (show == 0) {
            first = pots.particles();
        }
        EXPECT_EQ(pots.particles(), first) << "show " << show << ": the kept stars are shown again";
        platform::RefPtr<platform::ParticleSystem> alike =
            platform::ParticleSystem::create(ComboHitPotAnimate::kStars);
        pots.particles()->getParent()->addChild(alike);
        frames(show == 1 ? 40 : 12);
        const auto& shown = pots.particles()->getDrawNode()->getItems();
        const auto& made = alike->getDrawNode()->getItems();
        ASSERT_EQ(shown.size(), made.size()) << "show " << show;
        ASSERT_FALSE(shown.empty()) << "show " << show;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].points, made[i].points) << "show " << show << " dot " << i;
            EXPECT_EQ(shown[i].color, made[i].color) << "show " << show << " dot " << i;
        }
        alike->removeFromParent();
        g_.gameData->setCombol(0);
        EXPECT_EQ(pots.particles(), nullptr);
        frames(5);
    }
}

// Leaving the battle while the pots glow stops the loop once; the displays hear no combo afterwards.
TEST_F(ComboFeedbackTest, LeavingTheBattleStopsTheGlowsLoopOnce) {
    g_.gameData->setCombol(6);
    const platform::audio::EffectHandle loop = scene_->comboHitPot()->loopEffect();
    ASSERT_NE(loop, 0u);
    scene_->leaveBattle();
    EXPECT_EQ(stops, (std::vector<platform::audio::EffectHandle>{loop}));
    plays.clear();
    g_.gameData->setCombol(0);
    g_.gameData->setCombol(8);
    g_.gameData->setDropCount(12);
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(stops.size(), 1u);
}

// One shot's figures arrive in the order the displays rely on: the drop count reset at contact, then at
// the close the shot's drops, its combo and the drop count reset.
TEST_F(ComboFeedbackTest, AShotSendsItsDropsAndComboInOrder) {
    Battle& battle = *system_.battle();
    // Stage 1 opens with its teaching panel after the start banner; the back key starts play.
    for (int f = 0; f < 900 && !battle.canFire(); ++f) {
        if (f == 200) {
            platform::Director::instance().input().queueKeyPressed(platform::KeyCode::Back);
            platform::Director::instance().input().queueKeyReleased(platform::KeyCode::Back);
        }
        frames(1);
    }
    ASSERT_TRUE(battle.canFire());
    std::vector<std::string> sent;
    for (const std::string_view name : {g_name_event_data_drop, g_name_event_data_combol}) {
        g_.eventCenter->addEventListener(name, [&sent](const platform::Value& e) {
            sent.push_back(e.get("name").asText().substr(5) + " " + std::to_string(e.get("value").asInt()));
        });
    }
    ASSERT_TRUE(battle.fire(95 * std::numbers::pi / 180));
    for (int f = 0; f < 600 && (f < 2 || !battle.isSettled()); ++f) {
        frames(1);
    }
    ASSERT_EQ(sent.size(), 4u) << testing::PrintToString(sent);
    EXPECT_EQ(sent[0], "drop 0");
    EXPECT_EQ(sent[1].rfind("drop ", 0), 0u);
    EXPECT_EQ(sent[2].rfind("combol ", 0), 0u);
    EXPECT_EQ(sent[3], "drop 0");
}

}  // namespace
