#pragma once
// A headless battle for bubble tests: a fresh director running a battle scene of the classic type, the
// shipped bubble table as g_mdata_Bubble, a game object with an event center that records the fall and
// burst events, a physics world bound to the scene, and small armature manifests with the movements the
// bubbles play (bursts 0.2 s long, idles looping).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Random.h"
#include "platform/base/Value.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Director.h"
#include "tests/unit/world/system/game/logic/BoardFixture.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/logic/Bubble.h"
#include "world/system/game/scene/BattleScene.h"

// Movements of 0.2 s (once) or looping 0.5 s passes, with one circle shape.
inline std::string bubbleArmature(const std::string& name, const std::vector<std::string>& once,
                                  const std::vector<std::string>& looping) {
    std::string text =
        R"({"name": ")" + name +
        R"(", "size": [90, 90], "shapes": [{"name": "ball", "type": "circle", "position": [45, 45],
                       "radius": 45}], "movements": [)";
    // Appended piecewise: GCC 12 at -O3 warns (-Wrestrict) on a literal + temporary string.
    bool first = true;
    for (const auto& movement : once) {
        text += first ? R"({"name": ")" : R"(,{"name": ")";
        text += movement;
        text += R"(", "duration": 0.2})";
        first = false;
    }
    for (const auto& movement : looping) {
        text += first ? R"({"name": ")" : R"(,{"name": ")";
        text += movement;
        text += R"(", "duration": 0.5, "loop": true})";
        first = false;
    }
    return text + "]}";
}

class BubbleFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        platform::Director::instance().reset();
        // The cases time the bubbles' movements on the fixture's own manifests: armatures an earlier test
        // loaded or left pooled would play the shipped movements instead.
        platform::ArmatureDataManager::instance().clear();
        platform::ArmaturePool::instance().clear();
        platform::Random::shared().setSeed(7);
        savedBubble_ = g_mdata_Bubble;
        bubbles_ =
            std::make_unique<mdata::BubbleContainer>((boardSourceRoot() / "data/Bubble.json").string());
        ASSERT_GT(bubbles_->_data->size(), 0u) << "data/Bubble.json did not load";
        g_mdata_Bubble = bubbles_.get();

        g.eventCenter = EventProtocol::create();
        g_gi = &g;
        for (const std::string_view name :
             {g_name_event_scene_drop_bubble, g_name_event_scene_eliminate_bubble,
              g_name_event_ui_addSceneEffect}) {
            g.eventCenter->addEventListener(name, [this](const platform::Value& e) { events.push_back(e); });
        }

        const std::string manifest =
            R"({"armatures": [)" +
            bubbleArmature(
                "02_PuTongQiu_Animation",
                {"02_PuTongQiuXiaoChu_Animation", "Ball_Sit_Animation", "Ball_Drop_Red_Animation",
                 "Ball_Drop_Yellow_Animation", "Ball_Drop_Blue_Animation", "Ball_Drop_Green_Animation",
                 "Ball_Drop_Purple_Animation", "02_PuTongQiuChangTai_Animation"},
                {"Ball_Idle_Red_Animation", "Ball_Idle_Yellow_Animation", "Ball_Idle_Blue_Animation",
                 "Ball_Idle_Green_Animation", "Ball_Idle_Purple_Animation"}) +
            "," +
            bubbleArmature("02_CaiHong_Animation", {"02_CaiHongXiaoChu_Animation"},
                           {"02_CaiHongChangTai_Animation", "02_QiuShanGuang_Animation"}) +
            "," +
            bubbleArmature("Element_FrozenBall_Ani", {"FrozenBall_New_Ani", "FrozenBall_Dispel_Ani"},
                           {"FrozenBall_Normal_Ani"}) +
            "," +
            bubbleArmature(
                "Element_Vine_Ani", {"Vine_Branch_Drop01_Ani"},
                {"Vine_Center_Normal_Ani", "Vine_Leaf_01_Ani", "Vine_Leaf_02_Ani", "Vine_Leaf_03_Ani"}) +
            "," + bubbleArmature("Battle_Leaf_Animation", {"02_QiuDiaoLuo_Animation"}, {}) + "," +
            bubbleArmature("Battle_ComboHit_Animation", {"Battle_ComboHit_Drop_Animation"}, {}) + "]}";
        ASSERT_TRUE(platform::ArmatureDataManager::instance().addArmatureFileText("bubbles.json", manifest));

        scene = BattleScene::create(sceneType(), 1, nullptr);
        scene->setBubbleHooks(bubbleHooks);
        platform::Director::instance().runWithScene(scene);
        platform::Director::instance().stepFrame(0);
        // The fixture's world stands in for the battle's, in place of the one the scene owns.
        scene->getPhysicsWorld().bindNode(nullptr);
        world.bindNode(scene.get());
    }
    void TearDown() override {
        world.bindNode(nullptr);
        scene.reset();
        platform::Director::instance().reset();
        platform::ArmatureDataManager::instance().clear();
        platform::ArmaturePool::instance().clear();
        g_gi = nullptr;
        g_mdata_Bubble = savedBubble_;
    }
    virtual int sceneType() const { return 1; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Director::instance().stepFrame(kDt);
        }
    }
    // Steps whole frames until `seconds` have passed.
    void wait(double seconds) { frames(static_cast<int>(seconds / kDt + 0.5)); }

    // The events recorded under a name.
    std::vector<platform::Value> eventsNamed(std::string_view name) const {
        std::vector<platform::Value> found;
        for (const auto& e : events) {
            if (e["name"].asText() == name) {
                found.push_back(e);
            }
        }
        return found;
    }

    // A bubble shown on the board layer at a cell.
    template <class T>
    platform::RefPtr<T> onBoard(platform::RefPtr<T> bubble, int row = 3, int col = 4) {
        bubble->_row = row;
        bubble->_col = col;
        bubble->born(*scene, {200, -100});
        return bubble;
    }

    game g;
    std::vector<platform::Value> events;
    platform::RefPtr<BattleScene> scene;
    // The hooks of the battle the fixture stands in for; the scene hands them to the bubbles born in it.
    std::shared_ptr<Bubble::Hooks> bubbleHooks = std::make_shared<Bubble::Hooks>();
    platform::PhysicsWorld world{{0, -1800}};

  private:
    const mdata::BubbleContainer* savedBubble_ = nullptr;
    std::unique_ptr<mdata::BubbleContainer> bubbles_;
};
