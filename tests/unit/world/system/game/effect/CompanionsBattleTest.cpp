// The hero and the pet in battles on shipped stages, headless: the battle scene's outcome moves the hero,
// the pet celebrates once the stage's judge says won, and a second battle rebinds both without keeping a
// node or a listener of the first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "platform/anim/Armature.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "tests/unit/world/system/game/ShippedBattleFixture.h"
#include "world/system/game/GameSystem.h"
#include "world/system/game/effect/CharacterAnimate.h"
#include "world/system/game/effect/PetAnimate.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/BattleScene.h"

namespace {

constexpr float kDt = 1.0f / 60;

class CompanionsBattleTest : public ShippedBattleFixture {
  protected:
    void SetUp() override {
        ShippedBattleFixture::SetUp();
        platform::Random::shared().setSeed(9);
        SceneManager::loadBattleArmatures();
    }
    void TearDown() override { ShippedBattleFixture::TearDown(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(kDt);
        }
    }
    static std::string movementOf(const platform::Armature* armature) {
        return armature != nullptr ? armature->getAnimation()->getCurrentMovementID() : "<none>";
    }
    void combo(int value) {
        g_.eventCenter->dispatchEvent(platform::Value::record(
            {{"name", std::string(g_name_event_data_combol)}, {"value", value}, {"old", 0}}));
    }
    void drop(int value) {
        g_.eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_data_drop)}, {"value", value}}));
    }
    // The stage through the battle system, with its HUD; a battle still running is left first, as the
    // start panel's road does (its end clears the stored stage row).
    void runStage(GameSystem& system, int stage) {
        system.stop();
        system.run(GameSystem::startArgs(stage));
        ASSERT_NE(system.battle(), nullptr);
        frames(2);
    }
};

TEST_F(CompanionsBattleTest, TheSceneOutcomeMovesTheHeroThroughWinFailAndContinue) {
    struct Case {
        const char* what;
        void (*act)(BattleScene& scene);
        const char* movement;  // null: the battle's win movement
    };
    const Case cases[] = {
        {"a win", [](BattleScene& scene) { scene.setIsWin(true, true); }, nullptr},
        {"a fail with nothing falling", [](BattleScene& scene) { scene.setIsFail(); },
         "Role_Fail_01_Animation"},
        {"a continue after the fail",
         [](BattleScene& scene) {
             scene.setIsFail();
             scene.continueGame(5);
         },
         "Role_Normal_Animation"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::unique_ptr<Battle> battle = Battle::open(
            *g_mdata_c_stage->getById(17),
            {*g_.gameData, g_.eventCenter, *g_.ruler, platform::Random::shared(), g_.sceneManager.get()},
            error);
        ASSERT_TRUE(battle) << error;
        // A hero panel on the battle's own scene stands for the HUD's.
        auto panel = platform::Node::create();
        panel->setContentSize({200, 300});
        battle->scene().addChild(panel);
        CharacterAnimateModule& hero = battle->scene().hero();
        hero.init(panel.get());
        ASSERT_NE(hero.armature(), nullptr);
        c.act(battle->scene());
        const std::string expected = c.movement != nullptr ? c.movement : hero._winAni.value_or("?");
        EXPECT_EQ(movementOf(hero.armature()), expected) << c.what;
        EXPECT_EQ(hero._isWin, c.movement == nullptr) << c.what;
        battle.reset();
    }
}

TEST_F(CompanionsBattleTest, ThePetCelebratesAnyComboOnceTheJudgeSaysTheStageIsWon) {
    GameSystem system;
    runStage(system, 1);
    platform::Armature* pet = system.battle()->scene().pet().armature();
    ASSERT_NE(pet, nullptr);
    combo(6);
    EXPECT_EQ(movementOf(pet), "Pet_Combo5Hit_Animation");
    combo(2);
    EXPECT_EQ(movementOf(pet), "Pet_Normal_Animation");

    // Row 1 free is a won classic stage.
    MapData& board = system.battle()->board();
    for (int col = 1; col <= board.getColumnNumAt(1); ++col) {
        board.setDataAt(1, col, nullptr);
    }
    for (int value : {0, 6, 3}) {
        pet->getAnimation()->stop();
        combo(value);
        EXPECT_EQ(movementOf(pet), "Pet_GameEnd_Animation") << "combo " << value;
    }
    system.stop();
}

TEST_F(CompanionsBattleTest, ASecondBattleRebindsTheHeroAndThePetAndKeepsNothingOfTheFirst) {
    GameSystem system;
    runStage(system, 1);
    CharacterAnimateModule& firstModule = system.battle()->scene().hero();
    const platform::WeakRef<platform::Armature> firstHero(firstModule.armature());
    const platform::WeakRef<platform::Armature> firstPet(system.battle()->scene().pet().armature());
    ASSERT_FALSE(firstHero.expired());
    ASSERT_FALSE(firstPet.expired());
    EXPECT_EQ(firstHero.get()->getScene(), platform::Director::instance().getRunningScene());
    drop(4);
    firstModule.winAni(false);
    EXPECT_EQ(firstModule.listenerCount(), 4u);

    runStage(system, 2);
    // The next frames take the first battle's scene, with its HUD, off the director.
    frames(3);
    EXPECT_TRUE(firstHero.expired()) << "the first battle's hero is gone with its HUD";
    EXPECT_TRUE(firstPet.expired());
    // The second battle's scene, kept to look at its companions after the stop.
    const platform::RefPtr<BattleScene> second(&system.battle()->scene());
    CharacterAnimateModule& secondModule = second->hero();
    platform::Armature* hero = secondModule.armature();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getScene(), platform::Director::instance().getRunningScene());
    EXPECT_FALSE(secondModule._isWin);
    EXPECT_FALSE(secondModule._winAni.has_value());
    EXPECT_EQ(secondModule._dropCount, 0);
    EXPECT_EQ(secondModule.rule(), CharacterAnimateModule::Rule::Win);
    EXPECT_EQ(secondModule.listenerCount(), 4u) << "the listeners are not doubled";
    drop(10);
    combo(7);
    EXPECT_EQ(movementOf(hero), "Role_Happy_03_Animation") << "the events reach the new hero once";

    system.stop();
    for (std::string_view name :
         {g_name_event_data_combol, g_name_event_data_drop, g_name_event_ui_character_look_up,
          g_name_event_ui_character_finish_look_up}) {
        EXPECT_FALSE(g_.eventCenter->hasEventListener(name)) << name << " still has a listener";
    }
    EXPECT_EQ(secondModule._dropCount, 0);
    EXPECT_FALSE(second->pet().listening());
    platform::Director::instance().replaceScene(platform::Scene::create());
    frames(3);
}

}  // namespace
