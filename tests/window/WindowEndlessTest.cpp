// The endless screens on a real window: the HUD with the friend to beat and the stage banner over it, the
// revive offer after a loss, and the result panel with the week's ranking. Each case keeps its screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "config/GameNumbers.h"
#include "framwork/utils/timer.h"
#include "gs_err.pb.h"
#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "platform/ui/Text.h"
#include "tests/window/WindowHudFixture.h"
#include "world/network/network.h"
#include "world/protocol/loginProtocol.h"
#include "world/system/game/gameui/endlessModeUI.h"
#include "world/system/game/gameui/gmiEndlessFaildUI.h"
#include "world/system/game/gameui/gmiResoutFrame.h"
#include "world/system/game/gameui/gmuiEndlessBanners.h"
#include "world/system/game/gameui/gmuiEndlessFailBuyUI.h"
#include "world/system/game/guide/GuideStep.h"
#include "world/system/mail/MailSysUI.h"

namespace {

using platform::Color4B;
using platform::Vec2;
using platform::render::Image;

// Looks only at the direct children of the node and returns the first whose dynamic type is T, or
// null when there is none. The cases rely on that null to show that a banner has gone. The pointer
// is borrowed from the parent, so search again after running frames that may remove the child.
template <class T>
T* childOf(platform::Node* node) {
    for (const auto& c : node->getChildren()) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

class WindowEndlessTest : public WindowHudFixture {
  protected:
    void SetUp() override {
        WindowHudFixture::SetUp();
        // A skip or fatal assertion inside the base SetUp returns only from that function, so this
        // override must look at the flag itself before it touches g_gi.
        if (!setUp_) {
            return;
        }
        director().setDesignResolutionSize(1080, 1920, platform::ResolutionPolicy::ShowAll);
        openWindow("endless window test");
        // The same holds for openWindow(): its fatal failure comes back here as a plain return and
        // has to be asked for.
        if (HasFatalFailure()) {
            return;
        }
        g_gi->regProtocol(loginProtocol());
        g_gi->timer = std::make_unique<timer>();
        // The network is built over a reference to the timer, so the timer must exist first.
        // TearDown releases the two in the opposite order.
        g_gi->network =
            std::make_unique<network>(*g_gi->timer, NetworkServices{g_gi->eventCenter, &g_gi->protocol, {}});
        d.roleid_t.value = 777;
        d.otherName_t.value = "Pip";
        d.curTicket_t.value = 2;
        // The rows run from the highest score down, and the third has the player's own role id,
        // 777. The first case takes its expected friend and gap from these scores.
        d.endlessFriendRank_t.value =
            std::vector<RankRow>{{11, 1, "Ann", 5000, "CommonRes/Image/Common_pic_touxiang_03.png"},
                                 {12, 2, "Bo", 3000, "CommonRes/Image/Common_pic_touxiang_04.png"},
                                 {777, 3, "me", 1200, "CommonRes/Image/Common_pic_touxiang_00.png"}};
        g_gi->gameData->reset();
        g_gi->gameData->setSceneInfo(g_mdata_c_stage->getById(StageId::Endless));
        hud_ = endlessModeUI::create();
        scene()->addChild(hud_);
        frames(1);
    }
    void TearDown() override {
        // The HUD leaves the scene while the network and timer still exist. The pointer is null
        // when SetUp ended early.
        if (hud_) {
            hud_->removeFromParent();
        }
        if (setUp_) {
            g_gi->network.reset();
            g_gi->timer.reset();
        }
        WindowHudFixture::TearDown();
    }

    // Maps the centre of the node from its local space to the world and then to a pixel of the
    // picture, dropping the fraction. It uses the position the node has now, so call it before any
    // frame moves the node away from where the shot caught it.
    Color4B colourAt(const Image& shot, const platform::Node* node) const {
        const platform::Size size = node->getContentSize();
        const Vec2 frame =
            director().sceneToFrame(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        return shot.at(static_cast<int>(frame.x), static_cast<int>(frame.y));
    }
    // Adds the HUD's prefix, so "DenFenlabel" looks up "02QSJM_DenFenlabel". The result is used
    // without a null check: the name must belong to a text widget.
    std::string text(const std::string& widget) const {
        return hud_->seekWidgetByName<platform::ui::TextBase>("02QSJM_" + widget)->getString();
    }

    NodePtr<endlessModeUI> hud_;
};

TEST_F(WindowEndlessTest, TheHudShowsTheFriendToBeatAndTheStageBanner) {
    hud_->enableAllButton();
    g_gi->eventCenter->dispatchEvent(
        platform::Value::record({{"name", g_name_event_ui_show_stage}, {"value", 4}}));
    // 3400 is past Bo's 3000 but short of Ann's 5000, so Ann is the friend to beat and the gap
    // shown is 5000 - 3400 = 1600.
    g_gi->gameData->setScore(3400);
    seconds(0.2);
    EXPECT_EQ(text("DenFenlabel"), "3400");
    EXPECT_EQ(text("NiChengtext"), "Ann");
    EXPECT_EQ(text("DeFenlabel"), "1600");
    EXPECT_EQ(text("GuanShulabel"), "4");
    const Image hud = screenshot("window-endless-hud.png");
    const Color4B stage = colourAt(hud, hud_->seekWidgetByName("02QSJM_GuanShuimage"));
    EXPECT_GT(stage.a, 0);

    // The banner is caught 0.7 seconds in and must be gone after another 1.5. The second search
    // starts again from the HUD because the first pointer may no longer be valid by then.
    hud_->restartMode(5, [] {});
    seconds(0.7);
    auto* banner = childOf<gmuiEndlessRestartUI>(hud_->node());
    ASSERT_NE(banner, nullptr);
    const Image shot = screenshot("window-endless-stage-banner.png");
    const Color4B ribbon = colourAt(shot, banner->seekWidgetByName("02WJKS_GuanShuimage"));
    EXPECT_GT(ribbon.b, ribbon.r) << "the blue ribbon stands in the middle";
    seconds(1.5);
    EXPECT_EQ(childOf<gmuiEndlessRestartUI>(hud_->node()), nullptr);
}

TEST_F(WindowEndlessTest, ALossOffersTheReviveAndDecliningShowsTheResult) {
    // The run is lost on stage 6, so the result further down counts five finished stages, 6 - 1.
    g_gi->eventCenter->dispatchEvent(
        platform::Value::record({{"name", g_name_event_ui_show_stage}, {"value", 6}}));
    g_gi->gameData->setScore(4200);
    g_gi->gameData->setFailCount(1);
    hud_->resultCallBack(false);
    seconds(0.6);
    auto* offer = childOf<gmuiEndlessFailBuyUI>(hud_->node());
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->armed());
    EXPECT_EQ(offer->seekWidgetByName<platform::ui::TextBase>("02WJJXYX_JiaGetext")->getString(), "30");
    const Image shot = screenshot("window-endless-revive.png");
    platform::ui::Widget* button = offer->seekWidgetByName("02WJJXYX_GouMaibutton");
    // A point 20 by 30 units in from the button's local origin, not its centre, so the colour read
    // does not hang on what is drawn in the middle.
    const Vec2 below = director().sceneToFrame(button->convertToWorldSpace({20, 30}));
    const Color4B buy = shot.at(static_cast<int>(below.x), static_cast<int>(below.y));
    EXPECT_GT(buy.g, buy.r) << "the green buy button";

    g_connetNetStatus = true;  // the result reports the run and asks for the week's ranking
    offer->close(false);
    seconds(0.8);
    auto* frame = childOf<gmiResoutFrame>(hud_->node());
    ASSERT_NE(frame, nullptr);
    // The panel sits inside the result frame, not directly under the HUD, so childOf() finds the
    // frame and hosted() leads on to the panel.
    auto* panel = dynamic_cast<gmiEndlessFaildUI*>(frame->hosted());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(d.endlessCurScroe_t.value, 4200);
    EXPECT_EQ(d.endlessCurLevel_t.value, 5);
    EXPECT_EQ(panel->seekWidgetByName<platform::ui::TextBase>("02SB_ShiBaiWenZi01text")->getString(),
              "Score 4200    Stages 5    Best 4200");
    // The week's ranking: two friends around the player's week best.
    d.friendList_t.value = {FriendEntry{}, FriendEntry{}};
    // The ranking reply below carries only role id, score and rank. The ids here match its ids, 11
    // and 12, while names and head icons exist only in this list.
    d.friendList_t.value[0].roleid = 11;
    d.friendList_t.value[0].name = "Ann";
    d.friendList_t.value[0].headIcon = 4;
    d.friendList_t.value[1].roleid = 12;
    d.friendList_t.value[1].name = "Bo";
    d.friendList_t.value[1].headIcon = 5;
    gserrproto::GetFriendElmRankRsp rank;
    rank.set_weekmaxelmscore(4200);
    for (auto [id, score] : {std::pair{11, 5000}, std::pair{12, 3000}}) {
        auto* entry = rank.add_scoreranks();
        entry->set_roleid(std::to_string(id));
        entry->set_score(score);
        // Both entries carry rank 1, so this field cannot tell the friends apart. The expected
        // order follows the scores: 5000, then the player's 4200, then 3000, which puts 4200 at
        // index 1.
        entry->set_rank(1);
    }
    // Hands the network a reply as if it had just arrived: the command number, a return code of 0
    // and the serialized message. The command must fit the message type, here 1002 with
    // GetFriendElmRankRsp.
    g_gi->network->onData(platform::Value::record(
        {{"data",
          platform::Value::record({{"cmd", 1002}, {"retcode", 0}, {"data", rank.SerializeAsString()}})}}));
    seconds(0.3);
    ASSERT_EQ(panel->rankList().size(), 3u);
    EXPECT_EQ(panel->rankList()[1].score, 4200);
    screenshot("window-endless-result.png");

    // The role's first endless score earns the first award: its items step through the award pop-up over
    // the result.
    g_connetNetStatus = true;  // the client without a socket took the last frame for a lost link
    gserrproto::SetElmScoreRsp score;
    score.set_maxelmscore(4200);
    score.set_maxstageid(5);
    // This flag marks the first award. The score reply goes in before the award reply, which then
    // brings the items.
    score.set_firstawardflag(true);
    g_gi->network->onData(platform::Value::record(
        {{"data",
          platform::Value::record({{"cmd", 848}, {"retcode", 0}, {"data", score.SerializeAsString()}})}}));
    gserrproto::GetFirstAwardRsp award;
    for (auto [id, num] : {std::pair{2001, 50}, std::pair{145, 1}}) {
        auto* item = award.mutable_itemlist()->add_items();
        item->set_id(id);
        item->set_num(num);
    }
    g_gi->network->onData(platform::Value::record(
        {{"data",
          platform::Value::record({{"cmd", 1022}, {"retcode", 0}, {"data", award.SerializeAsString()}})}}));
    seconds(0.8);
    // The pop-up hangs on the running scene under its own tag, not under the HUD, so childOf() on
    // the HUD would not find it. Its count of 2 matches the two items added above.
    auto* popup = dynamic_cast<MailSysUI*>(director().getRunningScene()->getChildByTag(g_UI_tag_SYSMAILUI));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->awardCount(), 2);
    screenshot("window-endless-first-award.png");
    popup->claim();
    seconds(0.3);
    screenshot("window-endless-first-award-2.png");
}

// The endless tutorial's bonus-stage step over the HUD: the shade darkens the HUD, the text box stands a
// quarter of the screen from the top with its text, and there is no rectangle to tap.
TEST_F(WindowEndlessTest, TheBonusStageStepShadesTheHudAndShowsItsText) {
    hud_->enableAllButton();
    seconds(0.2);
    platform::ui::Widget* sample = hud_->seekWidgetByName("02QSJM_GuanShuimage");
    // The unshaded colour has to be read before the guide opens. The same widget is sampled again
    // afterwards, so the two readings differ only by what lies over it.
    const Color4B bare = colourAt(screenshot("window-endless-guide-before.png"), sample);
    GuideStep::instance().loadUI2(scene(), {0, 0}, {0, 0},
                                  EndlessGuideNames::onEnded("endGuideEvent_IN_BonusStage"),
                                  "Bonus time! Pop as many bubbles as you can before the clock runs out.");
    seconds(0.4);
    EndlessGuideUI* overlay = GuideStep::instance().guideUI();
    ASSERT_NE(overlay, nullptr);
    const Image shot = screenshot("window-endless-guide-bonus.png");
    const Color4B shaded = colourAt(shot, sample);
    // Comparing the sums of the channels tests brightness alone, whatever the hue of the widget.
    EXPECT_LT(shaded.r + shaded.g + shaded.b, bare.r + bare.g + bare.b) << "the shade lies over the HUD";
    const Vec2 corner = director().sceneToFrame(overlay->textBox()->convertToWorldSpace({20, 20}));
    const Color4B box = shot.at(static_cast<int>(corner.x), static_cast<int>(corner.y));
    EXPECT_GT(box.r, 200) << "the light text box";
    const Vec2 boxCentre = overlay->textBox()->convertToWorldSpace(
        {overlay->textBox()->getContentSize().width / 2, overlay->textBox()->getContentSize().height / 2});
    // World y grows upwards, so a quarter from the top is 0.75 of the height: 1440 of 1920. That
    // is where the box's top edge belongs, and its centre lies half a box lower, at 1240 for a box
    // 400 high.
    EXPECT_NEAR(boxCentre.y,
                0.75f * director().getVisibleSize().height - overlay->textBox()->getContentSize().height / 2,
                1);
    // GuideStep is a singleton that outlives the case, so the overlay is stopped and the guide
    // cleaned here, before the fixture takes the HUD and scene away.
    overlay->stop();
    GuideStep::instance().clean();
}

}  // namespace
