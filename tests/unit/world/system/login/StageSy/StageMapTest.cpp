// The chapter map run on a started game: what a run's hand-over arguments open and where the view
// stands, the chapters culled as the view scrolls by finger or wheel, the stage buttons' locks and
// gates, the stars drawn once, one energy per start however often start is pressed, the endless panel
// with and without tickets and its start of the endless battle, a battle's result read back by the map, the
// counters and their pop-ups: the menu, the exit dialog and the back key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "framwork/utils/timer.h"
#include "game.h"
#include "gs.pb.h"
#include "gs_err.pb.h"
#include "platform/anim/Armature.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "tests/unit/support/GameFixture.h"
#include "world/network/network.h"
#include "world/protocol/loginProtocol.h"
#include "world/system/StageSelPropRules.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/scene/SceneManager.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/StageSy/StageAnimationParser.h"
#include "world/system/login/StageSy/StageBattleReturn.h"
#include "world/system/login/StageSy/StageEndlessSelPropUI.h"
#include "world/system/login/StageSy/StageExitUI.h"
#include "world/system/login/StageSy/StageMapItemUI.h"
#include "world/system/login/StageSy/StageSelPropUI.h"
#include "world/system/login/StageSy/StageSetUI.h"
#include "world/system/login/StageSy/StageSystem.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/login/StageSy/stageScrollFrame.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// Gives the tests views into an opened map: its panel frame, the number of children with a tag and
// the height at which the view is centred. Game data set by a test must in general be in place
// before the map opens, since the map reads it while it builds its chapters.
class StageMapTest : public GameFixture {
  protected:
    void SetUp() override {
        // As in a fresh run: no server time yet, so no countdown of the game clock runs before a login.
        serverTimeCount = 0;
        // The base set-up comes second so that it already runs with the zeroed count. The variable
        // is a global, and a value left by an earlier test would otherwise still stand.
        GameFixture::SetUp();
    }
    // The stage panel and the endless panel both sit in a frame under this one tag, so the lookup
    // serves both. Null means either no child with the tag or a child that is not a frame.
    static stageScrollFrame* openFrame(StageUI* map) {
        platform::Node* node = map->node()->getChildByTag(g_UI_tag_StageSelPropUI);
        return node != nullptr ? dynamic_cast<stageScrollFrame*>(node) : nullptr;
    }
    // Counts the matches where getChildByTag hands back a single node, so that a dialog opened
    // twice is noticed.
    static int childrenTagged(StageUI* map, int tag) {
        int n = 0;
        for (const auto& child : map->node()->getChildren()) {
            n += child->getTag() == tag ? 1 : 0;
        }
        return n;
    }
    // The view's centre in map coordinates.
    static float viewCentre(StageUI* map) {
        // The inner container stands at 0 when the bottom is in view and moves to negative values
        // as the view goes up, so its position is subtracted. With a view of 1920 and the
        // container at -2040, the centre is 960 + 2040 = 3000.
        return map->scrollView()->getContentSize().height / 2 -
               map->scrollView()->getInnerContainerPosition().y;
    }
};

// The arguments are a list of three: whether a follow-up is asked, the stage, and the code that
// returnFollowUp reads. The stage becomes the selected one just when the first value is true,
// whether or not a panel opens after it.
TEST_F(StageMapTest, TheHandOverArgumentsChooseTheStageAndTheFollowUp) {
    struct Case {
        const char* what;
        platform::Value args;
        std::int64_t lockStatus;
        std::int64_t selectedAfter;
        int panelFor;  // 0: no panel
    };
    // Code 0 under a lock opens nothing and code 1 under a lock gives the offer, yet both still
    // select their stage. Code 2 opens the panel in spite of the lock, and code 3 opens it on
    // stage 10001, the endless one.
    const Case cases[] = {
        {"a won stage, no chapter waiting", platform::Value::list({true, 12, 1}), 0, 12, 12},
        {"a won stage while chapter 2 waits: the unlock offer, no panel",
         platform::Value::list({true, 16, 1}), 1, 16, 0},
        {"a plain return while a chapter waits", platform::Value::list({true, 30, 0}), 1, 30, 0},
        {"a retry opens the panel even while a chapter waits", platform::Value::list({true, 14, 2}), 1, 14,
         14},
        {"no follow-up asked: the selection stays", platform::Value::list({false, 30, 1}), 0, 5, 0},
        {"endless retry", platform::Value::list({true, 10001, 3}), 0, 10001, 10001},
        {"no arguments", platform::Value(), 0, 5, 0},
    };
    // The game data outlives each opened map, so each row writes all the values it depends on. The
    // selection starts at 5, which is what the rows without a follow-up must still find
    // afterwards.
    for (const Case& c : cases) {
        data().curMaxStage_t.value = 20;
        data().unLockChapter.value = 2;
        data().curSelStage_t.value = 5;
        data().lockStatus.value = c.lockStatus;
        StageUI* map = openMap(c.args);
        ASSERT_NE(map, nullptr) << c.what;
        EXPECT_EQ(data().curSelStage_t.value, c.selectedAfter) << c.what;
        stageScrollFrame* frame = openFrame(map);
        // A missing frame is turned into 0, so one comparison covers both a panel on the wrong
        // stage and a panel that should not be there.
        EXPECT_EQ(frame != nullptr ? frame->cpLevel() : 0, c.panelFor) << c.what;
    }
}

// Covers the three outcomes of centring: a stage far enough from both ends, one too near the
// bottom, and a selection that has no button.
TEST_F(StageMapTest, TheViewCentresOnTheSelectedStageOrShowsTheBottom) {
    data().curMaxStage_t.value = 40;
    data().unLockChapter.value = 3;
    data().curSelStage_t.value = 40;
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    // A height of 0 is also what a selection without a button reports, as the endless case further
    // down shows, so the value must be above 0 before the centre is compared with it.
    EXPECT_GT(map->screenY(), 0);
    EXPECT_NEAR(viewCentre(map), map->screenY(), 1) << "stage 40 stands in the middle of the map";

    // Stage 2 stands less than half a view above the map's bottom. Centring on it would show space
    // below the map, so the position is held at 0.
    data().curSelStage_t.value = 2;
    map = openMap();
    EXPECT_FLOAT_EQ(map->scrollView()->getInnerContainerPosition().y, 0) << "near the bottom: the bottom";

    // The map opened just before stood on a real button. Stage 10001 has none, and the height must
    // come out as 0, not as that of the former selection.
    map = openMap(platform::Value::list({true, 10001, 3}));
    EXPECT_FLOAT_EQ(map->screenY(), 0) << "endless stands on no button";
    EXPECT_FLOAT_EQ(map->scrollView()->getInnerContainerPosition().y, 0);
}

// The rule for visible chapters seen on the real nodes: moving the container is enough to update
// them, without a separate call by the test.
TEST_F(StageMapTest, ScrollingShowsTheLowestChapterInViewAndTheTwoAbove) {
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->chapterBottoms().size(), 6u);
    EXPECT_FLOAT_EQ(map->mapHeight(), map->scrollView()->getInnerContainerSize().height);
    auto shown = [map] {
        // chapterShown takes chapter numbers from 1, while chapterBottoms and chapterItems are
        // indexed from 0. Chapter 2's bottom is therefore element 1 and chapter 5's item element
        // 4.
        std::vector<int> out;
        for (int c = 1; c <= 6; ++c) {
            if (map->chapterShown(c)) {
                out.push_back(c);
            }
        }
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
    std::vector<uiBase*> items = map->chapterItems();
    ASSERT_EQ(items.size(), 6u);
    // The map's own record of what is shown and the nodes' visibility are checked apart, as a
    // chapter could be noted as hidden and still be drawn.
    EXPECT_FALSE(items[4]->node()->isVisible());

    const float bottom2 = map->chapterBottoms()[1];
    // A point 100 above chapter 2's bottom lies inside that chapter, so chapter 2 leads and
    // chapter 1 goes out of sight.
    map->scrollView()->setInnerContainerPosition({0, -(bottom2 + 100)});
    EXPECT_EQ(shown(), (std::vector<int>{2, 3, 4}));
    EXPECT_FALSE(items[0]->node()->isVisible());
    EXPECT_TRUE(items[3]->node()->isVisible());

    // Back to the bottom first, so that the position after the wheel equals the distance it moved.
    map->scrollView()->setInnerContainerPosition({0, 0});
    map->scrollByWheel(2);
    EXPECT_FLOAT_EQ(map->scrollView()->getInnerContainerPosition().y, -2 * StageUI::kWheelStep)
        << "a wheel step up the map";
    // A thousand steps down from two steps up would run far past the end. The position is held at
    // 0, and the chapters shown follow the wheel just as they follow a set position.
    map->scrollByWheel(-1000);
    EXPECT_FLOAT_EQ(map->scrollView()->getInnerContainerPosition().y, 0) << "the wheel stops at the bottom";
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
}

// When the view is taller than the map, the limit view - map turns positive. Neither centring nor
// the wheel may then use it, or the map would be lifted off the bottom.
TEST_F(StageMapTest, AMapNoTallerThanTheViewNeitherScrollsNorCentresAway) {
    data().curMaxStage_t.value = 40;
    data().unLockChapter.value = 3;
    data().curSelStage_t.value = 40;
    StageUI* map = openMap();
    // A view taller than the whole map, as a very tall screen would give.
    map->scrollView()->setContentSize({1080, map->mapHeight() + 500});
    // Stage 40 is centred anew in the enlarged view. The limit view - map is now +500, and the
    // position must be 0 all the same.
    map->updateCurStagePos();
    EXPECT_FLOAT_EQ(map->scrollView()->getInnerContainerPosition().y, 0);
    map->scrollByWheel(3);
    EXPECT_FLOAT_EQ(map->scrollView()->getInnerContainerPosition().y, 0);
    // The container still stands at 0, so the chapter beginning there has to be among those shown.
    map->updateChapterVisibility();
    EXPECT_TRUE(map->chapterShown(1));
}

// Unloading while a load is running cannot be finished in one go, because images already queued
// would still arrive and stay. The manager remembers the wish and clears again when the load ends.
// The steps below start a load for chapter 1, ask for chapter 5 in the middle of it, and look at
// the cache afterwards.
TEST_F(StageMapTest, ImagesFarFromThePlayedChapterLeaveTheCacheAlsoWhenTheirLoadEndsLater) {
    auto* stage = dynamic_cast<StageSystem*>(g_gi->getSystem(g_name_system_stageSystem));
    ASSERT_NE(stage, nullptr);
    StageImageManager& images = stage->images();
    auto& cache = platform::render::TextureCache::instance();
    // The texture cache is one shared instance, so pictures cached earlier could make the checks
    // below pass without any load.
    for (const std::string& path : images.textures()) {
        cache.removeTexture(path);
    }
    // The decoded images come back on the engine's thread, a few per frame.
    auto endLoad = [&] {
        // The loop has to deliver the decoded images itself and run frames so that the manager can
        // act on them. The limit of 2000 rounds makes a load that does not end show up as a failed
        // check and not as a hanging test.
        for (int i = 0; i < 2000 && images.loading(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            cache.deliverFinished();
            frames(1);
        }
    };
    data().curSelStage_t.value = 1;
    openMap();
    // Index 6 is the upper edge of chapter 1's window, 0 to 6, so its presence means that the
    // window was loaded to its end.
    EXPECT_TRUE(cache.hasTexture(images.textures()[6])) << "the window of chapter 1 loads at once";
    // The map's own load may already have ended in its first frames (the worker is quick beside slow
    // frames, as under the sanitizers); a load started anew is still running until a later frame
    // delivers it.
    endLoad();
    // The cache is emptied again so that the next call has a full load to do and is sure to leave
    // a queue behind it.
    for (const std::string& path : images.textures()) {
        cache.removeTexture(path);
    }
    // Images 0 to 6 are there when the call returns, and 7 to 12 remain queued. That is why the
    // load can be expected to be running on the next lines, where no frame has passed.
    images.loadTexturesAnsync(1);
    EXPECT_TRUE(cache.hasTexture(images.textures()[6]));
    ASSERT_TRUE(images.loading());
    // Chapter 5 keeps 7 and upwards. Images 0 to 6 are in the cache already and can go at once,
    // which the check on image 0 confirms, while needUnload stays set for whatever is still to
    // come.
    images.unloadTexture(5);
    EXPECT_TRUE(images.needUnload()) << "the load still runs";
    EXPECT_FALSE(cache.hasTexture(images.textures()[0]));
    endLoad();
    EXPECT_FALSE(images.loading());
    EXPECT_FALSE(images.needUnload());
    // The bound is inclusive because highestIndex is itself a valid image. Those expected to stay,
    // 7 and up, are the ones that chapter 1's load had queued, so the later clearing must not
    // touch them.
    for (int i = 0; i <= images.highestIndex(); ++i) {
        EXPECT_EQ(cache.hasTexture(images.textures()[static_cast<std::size_t>(i)]), i >= 7)
            << "image " << i << ": only the window of chapter 5 stays";
    }
}

// A chapter's decorations are created in groups of five nodes of the file, not of five created
// ones. A node that is left out still uses up its place in the group, which gives the sizes 4, 9
// and 11 from twelve nodes.
TEST_F(StageMapTest, DecorationsArriveFiveAtATimeAndStopWhileTheirChapterIsHidden) {
    openMap();
    const std::filesystem::path file = dir_ / "twelve.json";
    {
        // The stream stands in a block of its own so that it is closed, and the file completely
        // written, before the parser opens it.
        std::ofstream out(file);
        out << R"({"nodes": [)";
        // Node 0 is an armature with a movement, node 1 has a tag that is not taken over, and
        // nodes 2 to 11 are ten particles. Each node's y is its index, so positions can be told
        // apart.
        for (int i = 0; i < 12; ++i) {
            out << (i ? "," : "")
                << (i == 0
                        ? R"({"tag": 0, "armature": "Map_Common_Animation", "movement": "Map_Role_Animation",)"
                    : i == 1 ? R"({"tag": 7, "armature": "Map_Common_Animation",)"
                             : R"({"tag": 100, "particle": "Battle/Particle/Bluestar.plist",)")
                << R"( "position": [10, )" << i << "]}";
        }
        out << "]}";
    }
    // The two parents are put into the running scene because the groups after the first arrive
    // while frames pass.
    auto scene = platform::Director::instance().getRunningScene();
    auto armatures = platform::Node::create();
    auto particles = platform::Node::create();
    scene->addChild(armatures);
    scene->addChild(particles);
    // The list is shared with the parser, which goes on filling it after parse has returned. A
    // plain local list could be gone by the time a later group is added.
    auto list = std::make_shared<StageChapterList>();
    StageAnimationParser::parse(file.string(), armatures.get(), particles.get(), 1000, list);
    // The first batch of five at once: the armature, the node of another tag (left out) and three particles.
    EXPECT_EQ(list->size(), 4u);
    EXPECT_EQ(armatures->getChildrenCount(), 1u);
    // The file gives node 0 the y value 0, so the 1000 found here is the height passed to parse
    // and nothing else.
    EXPECT_FLOAT_EQ(armatures->getChildren().front()->getPositionY(), 1000)
        << "raised by the chapter's height";
    // An action starts at the next frame: 0.04 s and a frame.
    frames(4);
    EXPECT_EQ(list->size(), 9u) << "the second batch 0.04 s later";
    frames(4);
    EXPECT_EQ(list->size(), 11u) << "the last two";
    // The file is used up after the third group. More frames must not add a group or start the
    // file over.
    frames(6);
    EXPECT_EQ(list->size(), 11u);

    // The armature is node 0 of the file and the list keeps the order of creation, so it is the
    // first element.
    const StageChapterElement& dancer = list->front();
    auto* armature = dynamic_cast<platform::Armature*>(dancer.node.get());
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(dancer.movement, "Map_Role_Animation");
    // Hiding must stop the animation as well as the drawing, otherwise a chapter out of view would
    // still cost time in each frame. Showing starts the movement again by the name that the
    // element keeps for this purpose.
    dancer.hide();
    EXPECT_FALSE(armature->isVisible());
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    dancer.show();
    EXPECT_TRUE(armature->isVisible());
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "Map_Role_Animation");
}

// The lock rules seen on real widgets. Button names count from 01 within each chapter, so button
// 15 of chapter 2 is stage 30 and button 01 of chapter 3 is stage 31, the highest reached.
TEST_F(StageMapTest, ButtonsAndGatesFollowTheChapterLock) {
    data().curMaxStage_t.value = 31;
    data().unLockChapter.value = 3;
    data().lockStatus.value = 1;
    data().unLockTime.value = 3600;
    StageUI* map = openMap();
    ASSERT_NE(map, nullptr);
    std::vector<uiBase*> items = map->chapterItems();
    auto* chapter1 = dynamic_cast<StageMapItemUI*>(items[0]);
    auto* chapter2 = dynamic_cast<StageMapItemUI*>(items[1]);
    auto* chapter3 = dynamic_cast<StageMapItemUI*>(items[2]);
    ASSERT_TRUE(chapter1 && chapter2 && chapter3);
    EXPECT_EQ(chapter1->eggStatus(), stageMap::egg_Status::Open);
    EXPECT_EQ(chapter2->eggStatus(), stageMap::egg_Status::Wait);
    EXPECT_EQ(chapter3->eggStatus(), stageMap::egg_Status::Close);
    EXPECT_TRUE(chapter2->seekWidgetByName("01ZJ_GuanKa15button")->isEnabled());
    EXPECT_FALSE(chapter3->seekWidgetByName("01ZJ_GuanKa01button")->isEnabled()) << "chapter 3 waits";
    // A gate's picture takes touches just while it waits. An open gate, as chapter 1's, does not
    // react, so there is nothing to unlock a second time.
    EXPECT_TRUE(chapter2->seekWidgetByName("01ZJ_JieSuoimage")->isTouchEnabled());
    EXPECT_FALSE(chapter1->seekWidgetByName("01ZJ_JieSuoimage")->isTouchEnabled());

    // The unlock completes: chapter 3 opens up to the highest stage reached.
    data().lockStatus.value = 0;
    // The chapter items exist already, so each is refreshed by its own call after the lock has
    // changed. The first argument is the chapter's number from 1, the bottom is taken by the index
    // from 0.
    chapter2->updateTagPos(2, map->chapterBottoms()[1]);
    chapter3->updateTagPos(3, map->chapterBottoms()[2]);
    EXPECT_EQ(chapter2->eggStatus(), stageMap::egg_Status::Open);
    EXPECT_TRUE(chapter3->seekWidgetByName("01ZJ_GuanKa01button")->isEnabled());
    // Unlocking the chapter does not open all its stages: 32 is above the highest stage reached,
    // 31, and stays closed.
    EXPECT_FALSE(chapter3->seekWidgetByName("01ZJ_GuanKa02button")->isEnabled());
}

// pSpreadOut goes through three values here: 0 for a closed stack, 3 while it is moving and 1 when
// it is spread. Spreading one stack closes the other, so at most one of the two is open when the
// movements have ended.
TEST_F(StageMapTest, AStackOfAvatarsSpreadsAndClosesByTouchOneAtATime) {
    data().curMaxStage_t.value = 3;
    data().roleid_t.value = 7;
    StageRankEntry friends;
    friends.pStageId = 3;
    // The second friend has icon 0 on purpose, to be replaced by icon 1. The other entry starts
    // out marked as spread, as if left so by an earlier visit to the map.
    friends.pSarsranks = {{21, 1, 2}, {22, 2, 0}, {23, 3, 4}};
    StageRankEntry other;
    other.pStageId = 2;
    other.pSarsranks = {{24, 1, 5}};
    other.pSpreadOut = 1;
    data().statgeInfos_t.value = {friends, other};
    StageUI* map = openMap();
    auto* chapter1 = dynamic_cast<StageMapItemUI*>(map->chapterItems()[0]);
    // The entries are read from the game data and not from the local copies above, because the map
    // changes them in place: it adds the player, corrects the icon and closes the stacks.
    std::vector<StageRankEntry>& entries = data().statgeInfos_t.value;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].pSarsranks.size(), 4u) << "the player first among three friends";
    EXPECT_EQ(entries[0].pSarsranks[0].roleid, 7);
    EXPECT_EQ(entries[0].pSarsranks[2].iconid, 1) << "icon 0 shows icon 1";
    EXPECT_EQ(entries[1].pSpreadOut, 0) << "the map collapses every stack when it opens";
    platform::Node* content = map->scrollView()->getInnerContainer();
    // Finds a figure by the tag computed from its place in the stack and the key of its entry,
    // both counted from 1. The heights of figures 1 and 2 of the first entry then give the
    // distance between neighbours.
    auto y = [content](int k, int key) {
        return content->getChildByTag(stageMap::avatarTag(k, key))->getPositionY();
    };
    const float ah = chapter1->seekWidgetByName("01ZJ_TouXiang03panel")->getContentSize().height;
    // In a closed stack the figures overlap, each a fifth of the anchor's height above the one
    // before.
    EXPECT_NEAR(y(2, 1) - y(1, 1), 0.2f * ah, 0.01f);

    chapter1->spreadOut(3);
    // The value 3 marks a movement under way, and it is what turns away the second call. Without
    // it a quick double touch could start two movements on the same figures.
    EXPECT_EQ(entries[0].pSpreadOut, 3);
    chapter1->spreadOut(3);
    EXPECT_EQ(entries[0].pSpreadOut, 3) << "a touch while moving does nothing";
    // Thirty frames let the movement run out. Just after that does the entry become 1 and the
    // distance settle.
    frames(30);
    EXPECT_EQ(entries[0].pSpreadOut, 1);
    EXPECT_NEAR(y(2, 1) - y(1, 1), ah, 0.5f) << "spread one anchor height apart";

    // One call moves two stacks: the stack at stage 2 spreads while the one at stage 3 folds back
    // to its overlap of a fifth.
    chapter1->spreadOut(2);
    frames(30);
    EXPECT_EQ(entries[0].pSpreadOut, 0) << "spreading another stack closes the first";
    EXPECT_EQ(entries[1].pSpreadOut, 1);
    EXPECT_NEAR(y(2, 1) - y(1, 1), 0.2f * ah, 0.5f);
}

// A hint needs three things at once: the last game lost, the hint still due today, and a prop with
// uses that has a slot on this panel. Each of the last three rows takes away exactly one of them.
TEST_F(StageMapTest, ThePropHintPointsAtItsSlotOnceAndGoesAtTheFirstTap) {
    struct Case {
        const char* what;
        bool lostLast, dueToday;
        std::int64_t record;  // the only prop with owned uses
        int hinted;
    };
    const Case cases[] = {
        {"lava ball", true, true, 1, 1},
        {"ten more shots", true, true, 2, 2},
        {"a prop without a slot here", true, true, 3, 0},
        {"the last game was not lost", false, true, 1, 0},
        {"already shown today", true, false, 1, 0},
    };
    for (const Case& c : cases) {
        data().curMaxStage_t.value = 40;
        data().unLockChapter.value = 3;
        // Leaving a single prop with uses makes the choice of the hint certain, whichever way it
        // is picked among several candidates.
        for (PropInfo& p : data().propInfos_t.value) {
            p.propSum = p.id == c.record ? 2 : 0;
        }
        data().maxLevelResult_t.value = c.lostLast;
        data().promptPropUser_t.value = c.dueToday;
        // The map re-arms the hint on entry unless it was shown today (the stored tag is 1).
        g_gi->_ud->setInteger_Value(data().promptPropUserTag_t, c.dueToday ? 0 : 1);
        StageUI* map = openMap();
        // The frame is made and added by hand with the tag the map uses for its own, so that the
        // panel opens on stage 20 without a touch on a button.
        auto frame = stageScrollFrame::create(map, 20, 0);
        map->node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
        frames(2);
        auto* panel = dynamic_cast<StageSelPropUI*>(frame->panel());
        ASSERT_NE(panel, nullptr) << c.what;
        EXPECT_EQ(panel->hintedProp(), c.hinted) << c.what;
        // A hint that was due but found no slot stays due, so the chance is not used up by a panel
        // that could not show it. Showing the hint clears the mark.
        EXPECT_EQ(data().promptPropUser_t.value, c.dueToday && c.hinted == 0) << c.what;
        // The tag is 1 when the hint has been shown now or was already shown today. In the rows
        // that were due but showed nothing it stays 0.
        EXPECT_EQ(data().promptPropUserTag_t.value, c.hinted != 0 || !c.dueToday ? 1 : 0) << c.what;
        if (c.hinted != 0) {
            // Slots are named from 0 in the layout and counted from 1 in hintedProp, hence the
            // minus one.
            platform::Node* countFrame =
                panel->seekWidgetByName("02KSGK_ShuLiangKuang0" + std::to_string(c.hinted - 1) + "image");
            const auto children = countFrame->getChildren().size();
            // The tap goes to slot 3, which is not a hinted one in any row, so a tap on another
            // slot is enough to remove the hint. One child fewer means that the hint's node has
            // really gone and is not just hidden.
            panel->btnProp(3);
            EXPECT_EQ(countFrame->getChildren().size(), children - 1) << c.what << ": the tap takes it away";
        }
    }
}

// Stars are child nodes added to the stage buttons, so drawing them anew has to remove the earlier
// ones first. Otherwise three stars would be six after one refresh.
TEST_F(StageMapTest, StarsAreDrawnOncePerRefresh) {
    data().curMaxStage_t.value = 4;
    // The results are stored before the map opens, because the stars are drawn while it is built.
    // The three values are the stage, the score and the stars.
    data().stageScoresInfo_t.value.put({1, 9000, 3});
    data().stageScoresInfo_t.value.put({2, 100, 1});
    StageUI* map = openMap();
    auto* chapter1 = dynamic_cast<StageMapItemUI*>(map->chapterItems()[0]);
    auto stars = [chapter1](const char* button) {
        int n = 0;
        for (const auto& child : chapter1->seekWidgetByName(button)->getChildren()) {
            // Buttons may have other children as well, so the count goes by the stars' own tag.
            n += child->getTag() == StageMapItemUI::kStarTag ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(stars("01ZJ_GuanKa01button"), 3);
    EXPECT_EQ(stars("01ZJ_GuanKa02button"), 1);
    EXPECT_EQ(stars("01ZJ_GuanKa03button"), 0);
    chapter1->updateTagPos(1, 0);
    EXPECT_EQ(stars("01ZJ_GuanKa01button"), 3) << "a refresh does not double them";
}

// The panel spends no energy of its own: the battle's HUD spends the stage's energy on entry, once however
// often the start was asked.
TEST_F(StageMapTest, AStartRunsTheBattleAndLeavesTheEnergyToIt) {
    // Five units and two starts, each asked for more than once: 4 left after the first and 3 after
    // the second show that a start costs one, however often it is requested.
    data().curEnergy_t.value = 5;
    StageUI* map = openMap();
    data().curSelStage_t.value = 1;
    // Both calls come before any frame has passed, so the first start is still under way when the
    // second arrives and must be dropped.
    StageSelPropUI::startGameDirect(map, 1);
    StageSelPropUI::startGameDirect(map, 1);
    frames(120);
    EXPECT_EQ(g_gi->_last_run_system, g_name_system_game);
    EXPECT_EQ(data().curEnergy_t.value, 4);

    // From the panel: the start button twice, then the frame's close again.
    map = openMap();
    data().curMaxStage_t.value = 3;
    data().curSelStage_t.value = 2;
    map->updateChapterVisibility();
    // The second round goes through the panel, which has more ways to ask: two presses of the
    // button and then the stop of the frame, which carries out the chosen action.
    auto frame = stageScrollFrame::create(map, 2, 0);
    map->node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
    frames(2);
    auto* panel = dynamic_cast<StageSelPropUI*>(frame->panel());
    ASSERT_NE(panel, nullptr);
    panel->btnStart();
    panel->btnStart();
    frame->stop();
    frames(120);
    EXPECT_EQ(g_gi->_last_run_system, g_name_system_game);
    EXPECT_EQ(data().curEnergy_t.value, 3);
}

// The panel's stage is the battle's: the selection moving while the frame slides out and the curtain
// closes does not change which stage plays.
TEST_F(StageMapTest, APanelStartPlaysThePanelsStageWhateverTheSelectionSaysLater) {
    // The frame is made for stage 2. Its number has to travel with the start, because the
    // selection in the game data can still change before the battle begins.
    data().curEnergy_t.value = 5;
    data().curMaxStage_t.value = 3;
    StageUI* map = openMap();
    auto frame = stageScrollFrame::create(map, 2, 0);
    map->node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
    frames(2);
    auto* panel = dynamic_cast<StageSelPropUI*>(frame->panel());
    ASSERT_NE(panel, nullptr);
    panel->btnStart();
    frame->stop();
    // Set after the start was asked and before a frame has passed. If the battle read the
    // selection on entry, it would play stage 3.
    data().curSelStage_t.value = 3;
    // Runs just as many frames as needed, so the stage is read when the battle has begun and
    // before it has run on. The limit of 120 ends the loop if it does not begin.
    for (int i = 0; i < 120 && g_gi->_last_run_system != g_name_system_game; ++i) {
        frames(1);
    }
    ASSERT_EQ(g_gi->_last_run_system, g_name_system_game);
    ASSERT_NE(g_gi->sceneManager->getCurrentScene(), nullptr) << "a battle runs";
    // The stage is held both by the manager and by the scene it made, and the two must agree.
    EXPECT_EQ(g_gi->sceneManager->currentStage, 2);
    EXPECT_EQ(g_gi->sceneManager->getCurrentScene()->stageId(), 2);
}

// A refused start must cost nothing: the battle is not run, the chosen prop is not spent, and the
// choice is saved so that a later panel can set it again.
TEST_F(StageMapTest, WithoutEnergyNothingStartsAndTheChosenPropsAreKept) {
    data().curEnergy_t.value = 0;
    data().curMaxStage_t.value = 30;
    data().unLockChapter.value = 2;
    PropInfo* lava = StagePropPanel::propRecord(1);
    ASSERT_NE(lava, nullptr);
    lava->propSum = 2;
    StageUI* map = openMap();
    auto frame = stageScrollFrame::create(map, 20, 0);
    map->node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
    frames(2);
    auto* panel = dynamic_cast<StageSelPropUI*>(frame->panel());
    ASSERT_NE(panel, nullptr);
    // Choosing a prop sets just its mark. The stock goes down when a battle starts, so it is still
    // 2 at the end.
    panel->btnProp(1);
    EXPECT_EQ(lava->SelStatus, 1);
    panel->btnStart();
    frames(60);
    // The stage map is still the system that ran last, which shows that no battle was begun in the
    // sixty frames.
    EXPECT_EQ(g_gi->_last_run_system, g_name_system_stageSystem);
    EXPECT_EQ(data().curEnergy_t.value, 0);
    EXPECT_EQ(lava->propSum, 2) << "nothing spent";
    // The saved marks are asserted to be there before the first one is read, since front on an
    // empty vector is undefined.
    ASSERT_FALSE(saveProp_t.empty());
    EXPECT_EQ(saveProp_t.front().id, 1);
    EXPECT_EQ(saveProp_t.front().SelStatus, 1);
    EXPECT_EQ(openFrame(map), nullptr) << "the frame has gone";
}

// Leaving the panel without a start has two ways in, the key and the button, and both must leave
// energy and props as they were.
TEST_F(StageMapTest, TheBackKeyAndTheCloseButtonCloseThePanelWithoutAStart) {
    data().curEnergy_t.value = 5;
    data().curMaxStage_t.value = 10;
    PropInfo* lava = StagePropPanel::propRecord(1);
    lava->propSum = 1;
    for (const char* how : {"back key", "close button"}) {
        StageUI* map = openMap();
        auto frame = stageScrollFrame::create(map, 9, 0);
        map->node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
        frames(2);
        auto* panel = dynamic_cast<StageSelPropUI*>(frame->panel());
        panel->btnProp(1);
        if (std::string(how) == "back key") {
            // Press and release are only queued here. They take effect in the frames run below, as
            // real input would.
            platform::Director::instance().input().queueKeyPressed(platform::KeyCode::Back);
            platform::Director::instance().input().queueKeyReleased(platform::KeyCode::Back);
        } else {
            panel->btnClose();
        }
        // The frame slides out before it is removed, so it is looked for after sixty frames and
        // not straight after the request.
        frames(60);
        EXPECT_EQ(openFrame(map), nullptr) << how;
        EXPECT_EQ(g_gi->_last_run_system, g_name_system_stageSystem) << how;
        EXPECT_EQ(data().curEnergy_t.value, 5) << how;
        EXPECT_EQ(lava->propSum, 1) << how;
    }
    EXPECT_EQ(lava->SelStatus, 0) << "the close button clears the marks it set";
}

// Free and owned tickets count alike: one of either kind offers the start, and none offers the
// button for getting one. The two buttons exclude each other.
TEST_F(StageMapTest, TheEndlessPanelOffersStartOrTicketByTheTicketsHeld) {
    struct Case {
        const char* what;
        std::int64_t owned, free;
        bool start;
    };
    const Case cases[] = {
        {"one owned ticket", 1, 0, true},
        {"one free ticket", 0, 1, true},
        {"no ticket", 0, 0, false},
    };
    for (const Case& c : cases) {
        data().curMaxStage_t.value = 20;
        data().curTicket_t.value = c.owned;
        data().curTicket_freeNum_t.value = c.free;
        StageUI* map = openMap();
        ASSERT_NE(map->addChildSelEndlessUI(), nullptr) << c.what;
        frames(2);
        stageScrollFrame* frame = openFrame(map);
        auto* panel = dynamic_cast<StageEndlessSelPropUI*>(frame->panel());
        ASSERT_NE(panel, nullptr) << c.what;
        EXPECT_EQ(panel->seekWidgetByName("02WJGK_KaiShiYouXibutton")->isVisible(), c.start) << c.what;
        EXPECT_EQ(panel->seekWidgetByName("02WJGK_HuoQuMenPiaobutton")->isVisible(), !c.start) << c.what;
        // btnStart is called in the row without a ticket too. It then ends the frame with
        // kNoTicket, and the marks are kept in saveProp_t, while a real start leaves that list
        // empty.
        panel->btnStart();
        EXPECT_EQ(frame->hasStopEvent(), c.start ? stageScrollFrame::kStart : stageScrollFrame::kNoTicket)
            << c.what;
        EXPECT_EQ(saveProp_t.empty(), c.start) << c.what;
        // Up to the battle's start the tickets stay; the battle spends one when it begins.
        std::int64_t heldAtStart = -1;
        // The tickets are noted before each frame, so the last note stems from the moment just
        // before the battle began. It separates a ticket spent by the panel from one spent by the
        // battle. The starting value -1 would show that the loop had not run at all.
        for (int i = 0; i < 120 && g_gi->_last_run_system != g_name_system_game; ++i) {
            heldAtStart = data().curTicket_t.value + data().curTicket_freeNum_t.value;
            frames(1);
        }
        EXPECT_EQ(heldAtStart, c.owned + c.free) << c.what << ": the panel spends no ticket";
        EXPECT_EQ(g_gi->_last_run_system, c.start ? g_name_system_game : g_name_system_stageSystem) << c.what;
        // In the rows with a start the single ticket is gone once the battle runs. In the row
        // without one the sum stays at 0.
        EXPECT_EQ(data().curTicket_t.value + data().curTicket_freeNum_t.value, c.start ? 0 : c.owned + c.free)
            << c.what;
    }

    // A ticket arriving while the panel is open swaps the buttons at once.
    data().curTicket_t.value = 0;
    data().curTicket_freeNum_t.value = 0;
    StageUI* map = openMap();
    map->addChildSelEndlessUI();
    frames(2);
    auto* panel = dynamic_cast<StageEndlessSelPropUI*>(openFrame(map)->panel());
    // The ticket counts in the game data are still 0 here, so the buttons change on the value
    // carried by the event and not on a fresh look at the counts.
    g_gi->eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_ticketStatus)}, {"value", true}}));
    EXPECT_TRUE(panel->seekWidgetByName("02WJGK_KaiShiYouXibutton")->isVisible());
    EXPECT_FALSE(panel->seekWidgetByName("02WJGK_HuoQuMenPiaobutton")->isVisible());

    // At 15 the request for the panel is refused with null. The rows above use 20, which is past
    // the limit.
    data().curMaxStage_t.value = 15;
    EXPECT_EQ(openMap()->addChildSelEndlessUI(), nullptr) << "endless mode opens at stage 16";
}

// The endless start is the stage start on the endless row: the chosen prop's use spent, the battle run on
// row 10001; pressed twice, one start; the battle spends one ticket, the free one first, and saves it.
TEST_F(StageMapTest, TheEndlessStartRunsTheEndlessBattleWhichSpendsOneTicket) {
    // Two owned tickets and a free one make visible which kind is spent. Ending with 0 free and 2
    // owned excludes both the wrong order and a double charge.
    data().curMaxStage_t.value = 41;  // the shield's slot is open
    data().curTicket_t.value = 2;
    data().curTicket_freeNum_t.value = 1;
    // The shield is record 10 but stands in slot 3 of this panel. propRecord takes the record's
    // number and btnProp the slot's.
    PropInfo* shield = StagePropPanel::propRecord(10);
    ASSERT_NE(shield, nullptr);
    shield->propSum = 2;
    StageUI* map = openMap();
    ASSERT_NE(map->addChildSelEndlessUI(), nullptr);
    frames(2);
    stageScrollFrame* frame = openFrame(map);
    auto* panel = dynamic_cast<StageEndlessSelPropUI*>(frame->panel());
    ASSERT_NE(panel, nullptr);
    panel->btnProp(3);
    // Two presses and the stop of the frame ask for the same start three times. One prop use and
    // one ticket less is the whole price.
    panel->btnStart();
    panel->btnStart();
    frame->stop();
    for (int i = 0; i < 120 && g_gi->_last_run_system != g_name_system_game; ++i) {
        frames(1);
    }
    ASSERT_EQ(g_gi->_last_run_system, g_name_system_game);
    // The selection, the manager's scene type and the loaded scene information all have to say
    // endless, since each is set apart from the others.
    EXPECT_EQ(data().curSelStage_t.value, StageId::Endless);
    EXPECT_EQ(g_gi->sceneManager->sceneType, StageType::Endless);
    ASSERT_TRUE(g_gi->gameData->getSceneInfo());
    EXPECT_EQ(g_gi->gameData->getSceneInfo()->getId(), StageId::Endless);
    // The use is spent and the mark taken off together, so the prop does not come back chosen on
    // the next panel without the player's doing.
    EXPECT_EQ(shield->propSum, 1) << "one use of the chosen prop";
    EXPECT_EQ(shield->SelStatus, 0);
    // The battle is given time to spend the ticket, and the further frames also show that it does
    // not take a second one.
    frames(240);
    EXPECT_EQ(data().curTicket_freeNum_t.value, 0) << "the free ticket goes first";
    EXPECT_EQ(data().curTicket_t.value, 2) << "one ticket a run";
    // Read from the stored user data and not from memory, so the count would hold after a restart.
    EXPECT_EQ(g_gi->_ud->getInteger(data().curTicket_freeNum_t), 0) << "saved";
    EXPECT_EQ(g_gi->_ud->getInteger(data().curTicket_t), 2);
}

// A win stores score and stars and moves the highest stage on by one, but just when it was won on
// the highest stage. A win on a chapter's last stage also raises unLockChapter and sets the lock,
// so the new chapter has to be waited for.
TEST_F(StageMapTest, ABattlesResultIsReadBackByTheMap) {
    struct Case {
        const char* what;
        int stage;
        std::int64_t score;
        bool won;
        std::int64_t maxBefore, maxAfter, stars, lockAfter, chapterAfter;
    };
    // Stage 15 ends chapter 1: the highest stage goes to 16, the first of chapter 2, while
    // lockStatus 1 keeps that chapter shut. On stage 3 the score alone makes the difference
    // between one star and three.
    const Case cases[] = {
        {"a win on the highest stage opens the next", 3, 100, true, 3, 4, 1, 0, 1},
        {"a high score earns its stars", 3, 1'000'000, true, 3, 4, 3, 0, 1},
        {"a win on an older stage moves nothing on", 2, 100, true, 5, 5, 1, 0, 1},
        {"a loss records nothing", 3, 100, false, 3, 3, 0, 0, 1},
        {"the chapter's last stage locks the next chapter", 15, 100, true, 15, 16, 1, 1, 2},
    };
    for (const Case& c : cases) {
        // Results keep the best, so the three stars of the second row would still be there for the
        // lost game on the same stage two rows later.
        data().stageScoresInfo_t.value.clear();
        data().curMaxStage_t.value = c.maxBefore;
        data().curSelStage_t.value = c.stage;
        data().unLockChapter.value = 1;
        data().lockStatus.value = 0;
        stageBattleReturn::recordStageResult(c.stage, c.score, c.won);
        EXPECT_EQ(data().curMaxStage_t.value, c.maxAfter) << c.what;
        const StageScoreEntry* entry = data().stageScoresInfo_t.value.find(c.stage);
        // A loss leaves no entry at all, and find gives null for it, which counts as 0 stars here.
        EXPECT_EQ(entry != nullptr ? entry->star : 0, c.stars) << c.what;
        EXPECT_EQ(data().lockStatus.value, c.lockAfter) << c.what;
        EXPECT_EQ(data().unLockChapter.value, c.chapterAfter) << c.what;
        // The stored value is compared just for rows that moved the highest stage, as the others
        // have nothing new to save.
        if (c.maxAfter != c.maxBefore) {
            EXPECT_EQ(g_gi->_ud->getInteger(data().curMaxStage_t), c.maxAfter) << c.what << ": saved";
        }
    }

    // A lower score later keeps the better result; the map shows it.
    data().stageScoresInfo_t.value.clear();
    data().curMaxStage_t.value = 3;
    data().curSelStage_t.value = 3;
    stageBattleReturn::recordStageResult(3, 1'000'000, true);
    // Stage 3 is played a second time with a score of 10. Score and stars must both remain those
    // of the better game.
    stageBattleReturn::recordStageResult(3, 10, true);
    EXPECT_EQ(data().stageScoresInfo_t.value.find(3)->star, 3);
    EXPECT_EQ(data().stageScoresInfo_t.value.find(3)->score, 1'000'000);
    // The last row left unLockChapter at 2 and the lock at 1. They are put back so that the map
    // below is drawn with chapter 1 as the current one.
    data().unLockChapter.value = 1;
    data().lockStatus.value = 0;
    StageUI* map = openMap();
    auto* chapter1 = dynamic_cast<StageMapItemUI*>(map->chapterItems()[0]);
    // The win on stage 3 has raised the highest stage to 4, and button 04 follows it when the map
    // is opened anew, while 05 stays closed.
    EXPECT_TRUE(chapter1->seekWidgetByName("01ZJ_GuanKa04button")->isEnabled()) << "the next stage is open";
    EXPECT_FALSE(chapter1->seekWidgetByName("01ZJ_GuanKa05button")->isEnabled());
}

// The labels and clocks depend on each other: unlimited energy hides the button for more energy,
// and the clock for missing energy runs just below the full five.
TEST_F(StageMapTest, TheCountersShowTicketsEnergyAndTheUnlimitedCountdown) {
    struct Case {
        const char* what;
        std::int64_t owned, free, energy, unlimited, unlimitedLeft;
        bool ticketShown;
        const char* energyLabel;
        bool energyClock, energyButton, unlimitedClock;
    };
    // The ticket label adds both kinds, 1 + 2 = 3, and is hidden at 0. The countdown of unlimited
    // energy is shown at 61 seconds and no longer at 60, so the limit itself is excluded.
    const Case cases[] = {
        {"no tickets, full energy", 0, 0, 5, 0, 0, false, "5/5", false, true, false},
        {"three tickets, 4 of 5", 1, 2, 4, 0, 0, true, "4/5", true, true, false},
        {"unlimited with 61 s", 0, 0, 5, 1, 61, false, "5/5", false, false, true},
        {"unlimited with 60 s", 0, 0, 5, 1, 60, false, "5/5", false, false, false},
    };
    for (const Case& c : cases) {
        data().curTicket_t.value = c.owned;
        data().curTicket_freeNum_t.value = c.free;
        data().curEnergy_t.value = c.energy;
        data().infiniteSpriteStatus.value = c.unlimited;
        data().infiniteSpriteCountTime.value = c.unlimitedLeft;
        StageUI* map = openMap();
        EXPECT_EQ(map->seekWidgetByName("01JM_MenPiaoimage")->isVisible(), c.ticketShown) << c.what;
        // The label's text is compared just where the ticket picture is visible. The one such row
        // holds three tickets, hence the fixed "3".
        if (c.ticketShown) {
            EXPECT_EQ(map->seekWidgetByName<platform::ui::TextBase>("01JM_ShuZi02label")->getString(), "3");
        }
        EXPECT_EQ(map->seekWidgetByName<platform::ui::TextBase>("01JM_TiLiShulabel")->getString(),
                  c.energyLabel)
            << c.what;
        EXPECT_EQ(map->seekWidgetByName("01JM_DaoJiShi01text")->isVisible(), c.energyClock) << c.what;
        EXPECT_EQ(map->seekWidgetByName("01JM_TiLi00button")->isVisible(), c.energyButton) << c.what;
        // The last column is checked for the unlimited rows alone. In the other rows its value has
        // no effect.
        if (c.unlimited == 1) {
            EXPECT_EQ(map->seekWidgetByName("01JM_DaoJiShi11text")->isVisible(), c.unlimitedClock) << c.what;
        }
    }
}

// The menu and its button take turns on the screen. The button must come back on both ways out, by
// folding in and by choosing an entry, or the player could not open the menu again.
TEST_F(StageMapTest, TheMenuHidesItsButtonUntilItFoldsInAndOpensTheExitDialog) {
    StageUI* map = openMap();
    platform::ui::Widget* menuButton = map->seekWidgetByName("01JM_CaiDanbutton");
    tapWidget(menuButton);
    auto* menu = dynamic_cast<StageSetUI*>(map->node()->getChildByTag(g_UI_tag_StageSetUI));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menuButton->isVisible()) << "hidden while the menu is open";
    EXPECT_FALSE(menu->seekWidgetByName("01SZ_TuiChubutton")->isVisible()) << "entries wait for the fold-out";
    // Twelve frames let the fold-out finish. The menu has to be open before foldIn is called,
    // which is why this is an assertion that ends the test.
    frames(12);
    ASSERT_TRUE(menu->isOpen());
    menu->foldIn();
    frames(12);
    EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_StageSetUI), nullptr);
    EXPECT_TRUE(menuButton->isVisible()) << "back when the menu has folded in";

    tapWidget(menuButton);
    frames(12);
    // The first menu was removed when it folded in, so its pointer is stale and the new menu is
    // looked up. The button belongs to the map and its pointer stays valid.
    menu = dynamic_cast<StageSetUI*>(map->node()->getChildByTag(g_UI_tag_StageSetUI));
    ASSERT_NE(menu, nullptr);
    tapWidget(menu->seekWidgetByName("01SZ_TuiChubutton"));
    frames(30);
    EXPECT_EQ(map->node()->getChildByTag(g_UI_tag_StageSetUI), nullptr) << "an entry closes the menu";
    // Exactly one dialog is expected, so a tap that is handled twice would be noticed.
    EXPECT_EQ(childrenTagged(map, g_UI_tag_StageExitUI), 1);
    EXPECT_TRUE(menuButton->isVisible());
}

// One key both opens and closes, depending on whether the dialog is there. Two presses must leave
// none open, not two on top of each other.
TEST_F(StageMapTest, TheBackKeyOpensOneExitDialogWhichItClosesAgain) {
    StageUI* map = openMap();
    pressBack(1);
    pressBack(1);
    // The dialog needs some frames to go away, so it is counted after them.
    frames(30);
    EXPECT_EQ(childrenTagged(map, g_UI_tag_StageExitUI), 0) << "the second press closes the dialog";
    pressBack(1);
    frames(30);
    ASSERT_EQ(childrenTagged(map, g_UI_tag_StageExitUI), 1);
    auto* dialog = dynamic_cast<StageExitUI*>(map->node()->getChildByTag(g_UI_tag_StageExitUI));
    tapWidget(dialog->seekWidgetByName("100TC_JiXiYouXibutton"));
    frames(30);
    EXPECT_EQ(childrenTagged(map, g_UI_tag_StageExitUI), 0) << "continue keeps the player on the map";
    EXPECT_EQ(g_gi->_last_run_system, g_name_system_stageSystem);

    pressBack(1);
    frames(30);
    // The earlier dialog has been closed, so the pointer is fetched again and checked before use.
    dialog = dynamic_cast<StageExitUI*>(map->node()->getChildByTag(g_UI_tag_StageExitUI));
    ASSERT_NE(dialog, nullptr);
    // The second call arrives while the first exit is under way and must not disturb it.
    dialog->exitGame();
    dialog->exitGame();
    frames(120);
    EXPECT_EQ(g_gi->_last_run_system, g_name_system_loginSystem) << "exit runs the title";
    // Going back to the title also resets the connection's globals. They outlive the map, so
    // values from the session would otherwise carry over to the next login.
    EXPECT_EQ(serverType, serverType_Login);
    EXPECT_TRUE(g_connetNet_isPing);
    EXPECT_EQ(g_connetNet_timeout, 0);
}

// The start panel's friends' ranking comes as a received frame: its reply is read and its rows shown; a
// refused reply shows nothing.
TEST_F(StageMapTest, TheStartPanelShowsTheFriendsRankingOfItsReply) {
    // Protocol, timer and network are set up in this order, because the network is given a
    // reference to the timer and a pointer to the protocol and uses both while it lives.
    g_gi->regProtocol(loginProtocol());
    g_gi->timer = std::make_unique<timer>();
    g_gi->network =
        std::make_unique<network>(*g_gi->timer, NetworkServices{g_gi->eventCenter, &g_gi->protocol, {}});
    FriendEntry buddy;
    buddy.roleid = 4242;
    buddy.name = "buddy";
    buddy.iconid = 2;
    // The friend must be in the list before the reply comes: a score whose id belongs to no friend
    // makes no row, and the reply names the friend by id alone.
    data().friendList_t.value = {buddy};
    data().curMaxStage_t.value = 40;
    StageUI* map = openMap();
    auto frame = stageScrollFrame::create(map, 20, 0);
    map->node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
    frames(2);
    auto* panel = dynamic_cast<StageSelPropUI*>(frame->panel());
    ASSERT_NE(panel, nullptr);
    // The panel may already have rows, such as the player's own, so the refused reply is measured
    // against this count and not against zero.
    const std::size_t before = panel->rankRows().size();
    gserrproto::GetFriendScoreRankRsp reply;
    auto* row = reply.add_scoreranks();
    // The reply carries the id as text, the friend list as a number. The row appears just if the
    // two are matched after conversion.
    row->set_roleid("4242");
    row->set_score(9000);
    row->set_rank(1);
    // Feeds the network a frame as if it had been received, with the message in serialized form,
    // so that reading it is part of the test. The payload is the same both times and the return
    // code alone differs. The partial form of serializing does not insist on required fields that
    // are left unset.
    auto deliver = [&](int retcode) {
        g_gi->network->onData(platform::Value::record(
            {{"data",
              platform::Value::record(
                  {{"cmd", 854}, {"retcode", retcode}, {"data", reply.SerializePartialAsString()}})}}));
        frames(1);
    };
    deliver(10001);
    EXPECT_EQ(panel->rankRows().size(), before) << "a refused reply changes nothing";
    deliver(0);
    bool shown = false;
    // The rows are searched and not indexed, since the player's own row may stand before or after
    // the friend's.
    for (const RankRow& r : panel->rankRows()) {
        shown = shown || (r.id == 4242 && r.score == 9000);
    }
    EXPECT_TRUE(shown) << "the friend's best of the reply is a row";
    // Taken down in reverse order: first the panel that shows the reply, then the network, and
    // last the timer, which the network refers to.
    frame->removeFromParent();
    g_gi->network.reset();
    g_gi->timer.reset();
}

}  // namespace

// A prop bought while the start panel is open: the item push recounts every prop, and the panel keeps the
// props chosen ticked, the records and the marks alike, also a free one that the push does not name and
// that comes after the bought ones in the records.
TEST_F(StageMapTest, AnItemPushWhileTheStartPanelIsOpenKeepsTheChosenPropsTicked) {
    // Each item is a pair of prop type and count. The types are not the record numbers: 148
    // belongs to the lava ball, record 1, and 161 to the long line, record 16.
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> items;
        bool freeLongLine;
    };
    // In the second row the push does not name 161, because the long line is held as a free use
    // and not as an owned one. Its tick must survive although the push says nothing about it.
    const Case cases[] = {
        {"lava balls bought, the long line held", {{148, 3}, {161, 2}, {149, 1}}, false},
        {"lava balls bought, the long line a free one", {{148, 4}, {149, 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Far enough for the four props to be open.
        data().curMaxStage_t.value = 60;
        data().unLockChapter.value = 5;
        // The records outlive a round, and the first one leaves marks and counts behind. Each
        // round therefore starts with one owned use, no free use and no mark for the four slots.
        for (std::int64_t id : StageSelPropUI::kSlotRecords) {
            PropInfo* p = StagePropPanel::propRecord(id);
            ASSERT_NE(p, nullptr);
            p->propSum = 1;
            p->freeNum = 0;
            p->SelStatus = 0;
        }
        // Changes the long line from one owned use to one free use, so that it can still be
        // chosen.
        if (c.freeLongLine) {
            StagePropPanel::propRecord(16)->propSum = 0;
            StagePropPanel::propRecord(16)->freeNum = 1;
        }
        StageUI* map = openBareMap();
        auto frame = stageScrollFrame::create(map, 20, 0);
        map->node()->addChild(frame, 999, g_UI_tag_StageSelPropUI);
        frames(2);
        auto* panel = dynamic_cast<StageSelPropUI*>(frame->panel());
        ASSERT_NE(panel, nullptr);
        // The ten-shots prop (slot 2) and the long line (slot 4) chosen; the lava ball (slot 1) not.
        panel->btnProp(2);
        panel->btnProp(4);
        auto push = std::make_unique<gsproto::NotifyItemList>();
        for (const auto& [id, num] : c.items) {
            auto* item = push->mutable_itemlist()->add_items();
            item->set_id(id);
            item->set_num(num);
        }
        // The push as the sync's listeners get it: the received frame itself.
        const platform::Value received = replyFrame(0, std::move(push));
        // The callback is called directly with the data part of the frame. That recounts the
        // records while the panel is open, the moment at which a choice could be lost.
        g_gi->dataMana->notifyItemList_CallBack(received.get("data"));
        frames(1);
        // One pair per slot, in slot order: the record's number and whether it was chosen above.
        // Slot 4 is record 16, so a slot number cannot be used to look up a record.
        const std::pair<std::int64_t, bool> slots[] = {{1, false}, {2, true}, {7, false}, {16, true}};
        for (int slot = 1; slot <= 4; ++slot) {
            const auto [record, chosen] = slots[slot - 1];
            // The mark in the record and the tick on the panel are checked separately, because the
            // recount could clear one and leave the other.
            EXPECT_EQ(StagePropPanel::propRecord(record)->SelStatus, chosen ? 1 : 0) << "slot " << slot;
            EXPECT_EQ(
                panel->seekWidgetByName("02KSGK_DuiHao0" + std::to_string(slot - 1) + "image")->isVisible(),
                chosen)
                << "slot " << slot;
        }
        // Slot 1 was not chosen, so it shows its count and not a tick. The expected number is that
        // of the first item pushed, 3 or 4.
        EXPECT_EQ(panel->seekWidgetByName<platform::ui::TextBase>("02KSGK_ShuZi00label")->getString(),
                  std::to_string(c.items[0].second))
            << "the bought count is drawn";
        // The frame is closed and given time to leave before the next round opens a map of its
        // own.
        frame->stop();
        frames(30);
    }
}
