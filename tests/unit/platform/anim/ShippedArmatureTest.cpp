// The shipped armature manifests drawn offscreen: their movements flip through the generated pictures.
// With HEXPOP_WINDOW_SHOTS set, each case also writes a strip of its frames there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "unit/platform/render/RenderFixture.h"

namespace platform {
namespace {

// An empty variable counts as unset. The fallback is a path fixed when the test is built.
std::filesystem::path sourceRoot() {
    if (const char* env = std::getenv("HEXPOP_RESOURCE_DIR"); env && *env) {
        return env;
    }
    return std::filesystem::path(HEXPOP_SOURCE_DIR);
}

// Points the shared file lookup at the real resources for one test and puts it back afterwards, so
// other tests in the same process keep their own root and search paths.
class ShippedArmatureTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        auto& files = FileUtils::instance();
        // Saved before either is changed, since TearDown has no other source to restore them from.
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(sourceRoot().string());
        files.setSearchPaths({"res/"});
        // The check for drawn pixels at the end passes this same colour as the background, so the
        // two must change together.
        offscreen->setClearColor({40, 44, 64, 255});
    }
    void TearDown() override {
        // Loaded armatures and sprite frames sit in shared instances that outlast the fixture,
        // where they could answer a later test's lookups.
        ArmatureDataManager::instance().clear();
        SpriteFrameCache::instance().removeAllSpriteFrames();
        auto& files = FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        RenderFixture::TearDown();
    }

    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(ShippedArmatureTest, MovementsFlipThroughGeneratedPicturesFrameByFrame) {
    struct Case {
        const char* file;
        const char* armature;
        const char* movement;
    };
    // Several rows share a manifest, so adding one that is already loaded must succeed as well.
    const Case cases[] = {
        {"Battle/Animation/02_PuTongQiu_Animation.ExportJson", "02_PuTongQiu_Animation",
         "02_PuTongQiuXiaoChu_Animation"},
        {"Battle/Animation/02_PuTongQiu_Animation.ExportJson", "02_PuTongQiu_Animation",
         "Ball_Drop_Red_Animation"},
        {"Battle/Animation/02_PuTongQiu_Animation.ExportJson", "02_PuTongQiu_Animation",
         "02_PuTongQiuChangTai_Animation"},
        {"Common/Animation/Common_UI2_Animation.ExportJson", "Common_UI2_Animation", "UI_Item_Prompt_Ani"},
        {"Common/Animation/Common_UI3_Animation.ExportJson", "Common_UI3_Animation", "UI_Succeed_Star_Ani"},
        {"Common/Animation/Common_UI_Animation.ExportJson", "Common_UI_Animation", "UI_Cache_Animation"},
        {"Battle/Animation/Battle_ComboHit_Animation.ExportJson", "Battle_ComboHit_Animation",
         "Battle_ComboHit_BuckeetShine_01_Animation"},
        {"Battle/Animation/02_BaoZhaQiu_Animation.ExportJson", "02_BaoZhaQiu_Animation",
         "Element_BombBall_Normal_Animation"},
    };
    const char* shots = std::getenv("HEXPOP_WINDOW_SHOTS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement);
        scene->removeAllChildren();
        // Rows share one fixture, so without this a warning from an earlier row would fail the
        // later ones.
        warnings.clear();
        ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo(c.file));
        RefPtr<Armature> a = Armature::create(c.armature);
        ASSERT_FALSE(a->isEmpty());
        a->setPosition(kSize / 2.0f, kSize / 2.0f);
        // Fits the longer side to the picture: content of 200 by 100 is scaled by kSize / 200, and
        // the shorter side then fits too.
        a->setScale(kSize / std::max(a->getContentSize().width, a->getContentSize().height));
        scene->addChild(a);
        a->getAnimation()->play(c.movement);
        const MovementData* movement = a->getAnimation()->getAnimationData()->find(c.movement);
        ASSERT_NE(movement, nullptr);

        // Four evenly spaced moments of the movement: each shows a picture of the sheet, not a stand-in,
        // and the pictures change as the movement runs.
        std::set<std::string> pictures;
        render::Image strip(kSize * 4, kSize);
        int stepped = 0;
        for (int shot = 0; shot < 4; ++shot) {
            // The step count carries over between shots, and the <= makes the first shot take one
            // step. With 40 frames the targets are 0, 10, 20 and 30, so the shots are taken after
            // 1, 11, 21 and 31 steps, before the movement's end.
            for (const int target = movement->frameCount() * shot / 4; stepped <= target; ++stepped) {
                director().stepFrame(kDt);
            }
            Sprite* sprite = a->getBone("fx")->getSprite();
            ASSERT_NE(sprite, nullptr);
            EXPECT_FALSE(sprite->isFrameMissing()) << sprite->getSpriteFrameName();
            pictures.insert(sprite->getSpriteFrameName());
            const render::Image img = draw();
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    // Each shot fills its own kSize-wide column, so shot 2 starts at x = 2 *
                    // kSize.
                    strip.set(shot * kSize + x, y, img.at(x, y));
                }
            }
        }
        // One repeated picture among the four shots is tolerated; a movement stuck on one or two
        // is not.
        EXPECT_GE(pictures.size(), 3u);
        // The message is built only when the check fails, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        // A frame name alone does not prove that anything was drawn, so the strip must also hold
        // pixels that differ from the background.
        EXPECT_FALSE(extents(strip, {40, 44, 64, 255}).empty());
        if (shots != nullptr) {
            render::savePng(
                strip,
                (std::filesystem::path(shots) / (std::string("armature-") + c.movement + ".png")).string());
        }
    }
}

}  // namespace
}  // namespace platform
