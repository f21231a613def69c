// The map's pop-ups of the player and of the server run on a started game, the requests they send caught
// before the network: the GM console's command set, the hint frames, the recommended players' ticks and
// friend requests, the two name screens and the avatar picker, the gift code, the player info opened from
// the menu, and the battle pictures freed once the map stands. Replies from a real server are the
// integration tests' (tests/integration/login/MapPopupsRoadTest.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "tests/unit/support/GameFixture.h"
#include "world/network/network.h"
#include "world/system/login/LoginSy/SettingUI.h"
#include "world/system/login/StageSy/ArrowEffect.h"
#include "world/system/login/StageSy/ChangeCenterUI.h"
#include "world/system/login/StageSy/ChangeNameUI.h"
#include "world/system/login/StageSy/CommandToolUI.h"
#include "world/system/login/StageSy/StageFriendSendSpriteUI.h"
#include "world/system/login/StageSy/StageSetUI.h"
#include "world/system/login/StageSy/StageTextureSweep.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/login/StageSy/UserInfoUI.h"
#include "world/system/login/StageSy/changeHeadIcon.h"
#include "world/system/task/freshmanTask/FreshmanTaskChangeUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

// Drives the map's pop-ups the way a player does: a test opens a map, lays a pop-up over it with
// addOver, taps widgets by name and lets frames run. It then reads back the player's data, the
// widgets and the requests caught in `sent`. Those requests pile up over a test, so a loop that
// counts them per case clears `sent` first. The player's data is shared with the pop-ups, so a
// test writes it before creating the pop-up that shows it. A pop-up expected to close is watched
// through a weak reference, because its raw pointer may no longer be good afterwards.
class StagePopupsTest : public GameFixture {
  protected:
    // Hands the pop-up to the map as a child and returns a raw pointer to it. That pointer does
    // not own the pop-up, so it is good only while the map or the caller still holds it. The
    // single frame lets the pop-up enter the scene before the test touches it.
    template <typename T>
    static T* addOver(StageUI* map, NodePtr<T> popup) {
        T* raw = popup.get();
        map->node()->addChild(popup);
        frames(1);
        return raw;
    }
};

// Calls the parser directly, so neither a map nor a console pop-up is needed. Words match from the
// first character and by exact case: `Money 5` and ` money 5` both send nothing.
TEST_F(StagePopupsTest, TheMapConsoleSendsOnlyItsWordsWithAnArgument) {
    struct Case {
        std::string line;
        std::vector<std::string> cmds;
    };
    // `clear` stands alone and drops whatever follows it. The other accepted words need an
    // argument after the space and travel as the whole line, so `money 500` is sent unchanged
    // while `money ` is refused.
    const Case cases[] = {
        {"clear", {"clear"}},
        {"clear all of it", {"clear"}},
        {"clear ", {"clear"}},
        {"money 500", {"money 500"}},
        {"mail 3 2001 10", {"mail 3 2001 10"}},
        {"spirit 5", {"spirit 5"}},
        {"money", {}},
        {"money ", {}},
        {" money 5", {}},
        {"Money 5", {}},
        {"CLEAR", {}},
        {"lv 12", {}},
        {"127.0.0.1p21411", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Without this the requests of earlier lines would be counted again for this one.
        sent.clear();
        stageMap::CommandToolUI::parseCommand(c.line);
        std::vector<std::string> cmds;
        for (const SentRequest& s : sentOf("gsGmInstruction")) {
            cmds.push_back(s.fields["cmd"].asText());
        }
        EXPECT_EQ(cmds, c.cmds) << "'" << c.line << "'";
        // The comparison above looks at one kind of request only; the total shows that the line
        // caused no request of another kind either.
        EXPECT_EQ(sent.size(), c.cmds.size()) << "'" << c.line << "'";
    }
}

// Runs the same steps with the flag off and on, so the flag is the only difference between a map
// with the console and one without.
TEST_F(StagePopupsTest, TheMapSettingsOpenTheMapConsoleOnlyInGmBuilds) {
    StageUI* map = openMap();
    for (const bool gm : {false, true}) {
        // Set before the settings are created, so it holds whether it is read at creation or at
        // the tap.
        IsGameMaster = gm;
        NodePtr<SettingUI> settings = SettingUI::create(map, SettingUI::kMap);
        addOver(map, settings);
        // Both builds get the same two taps. An even number also leaves a box that flips on each
        // tap as it was found.
        for (int i = 0; i < 2; ++i) {
            tapWidget(settings->seekWidgetByName("100SZ_YinXiaobox"));
        }
        frames(20);
        bool console = false;
        for (const auto& child : map->node()->getChildren()) {
            console = console || dynamic_cast<stageMap::CommandToolUI*>(child.get()) != nullptr;
        }
        EXPECT_EQ(console, gm) << (gm ? "GM build" : "default build");
        // Walks a copy of the child list: closing a pop-up can take it out of the map's own list,
        // which would break an iteration over that list. The copied references also keep each node
        // alive until the loop ends.
        for (const auto& child : std::vector<platform::RefPtr<platform::Node>>(map->node()->getChildren())) {
            if (auto* open = dynamic_cast<uiBase*>(child.get());
                open != nullptr &&
                (dynamic_cast<stageMap::CommandToolUI*>(open) || dynamic_cast<SettingUI*>(open))) {
                open->dtor();
            }
        }
        frames(2);
    }
    // The flag is a global that outlives the test; left on, later tests would run as a GM build.
    IsGameMaster = false;
}

// Each hint number has a flag, and initAni adds a frame only while that flag is off. Cleaning a
// number resets its flag but leaves the frame already added, so switching hint 1 on, on again, off
// and on gives two frames, not one or three.
TEST_F(StagePopupsTest, HintFramesAreAddedOncePerFlagAndClearedWhenTheMapOpens) {
    StageUI* map = openMap();
    ArrowEffect& hints = map->arrowEffect();
    // Counts by hand because all hint frames carry the same tag, and a lookup by tag returns a
    // single child. The map is captured by value, so the lambda keeps looking at the map opened
    // first.
    auto framesIn = [map](const char* panel) {
        int n = 0;
        for (const auto& child : map->seekWidgetByName(panel)->getChildren()) {
            n += child->getTag() == ArrowEffect::kNodeTag ? 1 : 0;
        }
        return n;
    };
    hints.initAni(map, 1);
    hints.initAni(map, 1);
    EXPECT_EQ(framesIn("01JM_JiangLiDongHuapanel"), 1) << "a set flag adds no second frame";
    EXPECT_TRUE(hints.isOn(1));
    hints.cleanOneTag(1);
    hints.initAni(map, 1);
    EXPECT_EQ(framesIn("01JM_JiangLiDongHuapanel"), 2) << "switched on again, a further frame";
    hints.initAni(map, 3);
    // The tagged node is only a holder: the picture is its first child, and the pulse is applied
    // to the holder's scale.
    auto* holder = map->seekWidgetByName("01JM_SongSupanel")->getChildByTag(ArrowEffect::kNodeTag);
    ASSERT_NE(holder, nullptr);
    auto* picture = dynamic_cast<platform::Sprite*>(holder->getChildren().front().get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTextureFile(), "CommonRes/Image/Common_pic_tishikuang01.png");
    EXPECT_EQ(picture->getAnchorPoint().x, 1);
    // Numbers without a hint must be ignored, and their flag must not be left on as if a frame
    // were showing.
    for (const int none : {0, 4, 7}) {
        hints.initAni(map, none);
        EXPECT_FALSE(hints.isOn(none)) << none;
    }
    // The check takes one moment of the pulse, 40 frames in. A change to the pulse's timing may
    // need another count here, since the scale must be above 1 at that frame.
    frames(40);
    EXPECT_GT(holder->getScale(), 1.0f) << "the frame pulses";
    // A second map replaces the first. `hints`, `holder` and `framesIn` were taken from the
    // earlier one and are not used past this line.
    map = openMap();
    for (int n = 1; n <= ArrowEffect::kFrames; ++n) {
        EXPECT_FALSE(map->arrowEffect().isOn(n)) << n;
    }
}

// Follows the ticks from a full list to an empty one and back. Select-all is ticked only while
// every row is, and the send button works while at least one row is ticked.
TEST_F(StagePopupsTest, RecommendedPlayersAreTickedAndSentFriendRequests) {
    StageUI* map = openMap();
    // Builds the list afresh on each call, because both sending and closing empty the stored one.
    // All three players start ticked, and only 501 has avatar id 0.
    auto strangers = [] {
        std::vector<StrangerEntry> list;
        for (std::int64_t id : {501, 502, 503}) {
            StrangerEntry e;
            e.roleid = id;
            e.sel = 1;
            e.name = "Player " + std::to_string(id);
            e.iconid = id == 501 ? 0 : 4;
            list.push_back(e);
        }
        return list;
    };
    // The rows are built from this list and the mails carry the three values below, so all are in
    // place before the pop-up is created.
    data().getStranger_t.value = strangers();
    data().roleid_t.value = 77;
    data().otherName_t.value = "Me";
    data().headIcon_t.value = 3;
    auto* popup = addOver(map, StageFriendSendSpriteUI::create());
    auto* all = popup->seekWidgetByName<platform::ui::CheckBox>("100TSTL_DuoXuanKuangbox");
    platform::ui::Widget* sendButton = popup->seekWidgetByName("100TSTL_FaSongbutton");
    auto* list = popup->seekWidgetByName<platform::ui::ListView>("100TSTL_LieBiaoChenglist");
    // Stops the test here on a wrong count, since the rows are read by index further down.
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_TRUE(all->isSelected());
    EXPECT_TRUE(sendButton->isTouchEnabled());
    auto row = [list](std::size_t i) { return dynamic_cast<SFLCHItemUI*>(list->getItems()[i].get()); };
    ASSERT_NE(row(0), nullptr);
    auto* firstAvatar = row(0)->seekWidgetByName<platform::ui::Layout>("100TSXX_TouXiangpanel");
    ASSERT_NE(firstAvatar, nullptr);
    EXPECT_EQ(firstAvatar->getBackGroundImageFile(), "CommonRes/Image/Common_pic_touxiang_00.png")
        << "an avatar id of 0 shows avatar 1";

    auto box = [row](std::size_t i) {
        return row(i)->seekWidgetByName<platform::ui::CheckBox>("100TSXX_DanXuanKuangbox");
    };
    // Unticks from the top: two rows remain after row 0, one after row 1 and none after row 2,
    // which is when the send button locks. Select-all is already off after the first.
    for (std::size_t i = 0; i < 3; ++i) {
        tapWidget(box(i));
        EXPECT_FALSE(all->isSelected());
        EXPECT_EQ(sendButton->isTouchEnabled(), i < 2) << "after unticking row " << i;
    }
    // Ticks come back in the order 1, 0, 2, so select-all has to follow the number of ticked rows
    // and not the last row touched.
    tapWidget(box(1));
    EXPECT_TRUE(sendButton->isTouchEnabled()) << "one ticked row enables send again";
    tapWidget(box(0));
    EXPECT_FALSE(all->isSelected());
    tapWidget(box(2));
    EXPECT_TRUE(all->isSelected()) << "every row ticked one by one ticks select-all";
    // Leaves a gap in the middle: the mails must go to 501 and 503, which sending to the first two
    // rows would get wrong.
    tapWidget(box(1));
    // Taken before the tap, because sending closes the pop-up and `popup` must not be used after
    // that.
    const platform::WeakRef<platform::Node> open(popup->node());
    tapWidget(sendButton);
    frames(30);
    const std::vector<SentRequest> mails = sentOf("gsSendMail");
    ASSERT_EQ(mails.size(), 2u);
    const std::string receivers[] = {"501", "503"};
    for (std::size_t i = 0; i < mails.size(); ++i) {
        const platform::Value& mail = mails[i].fields["mailreq"];
        EXPECT_EQ(mail["recver_roleid"].asText(), receivers[i]);
        EXPECT_EQ(mail["sender_roleid"].asText(), "77");
        EXPECT_EQ(mail["sender_name"].asText(), "Me");
        EXPECT_EQ(mail["subject"].asInt(), 1);
        EXPECT_EQ(mail["tag"].asInt(), 1);
        EXPECT_EQ(mail["iconid"].asInt(), 3);
    }
    EXPECT_FALSE(shown(open));
    EXPECT_TRUE(data().getStranger_t.value.empty());

    // The send above emptied the list, so it is filled again; otherwise the last check would pass
    // without the close button doing anything.
    data().getStranger_t.value = strangers();
    sent.clear();
    auto* closing = addOver(map, StageFriendSendSpriteUI::create());
    tapWidget(closing->seekWidgetByName("100TSTL_GuanBibutton"));
    frames(30);
    EXPECT_TRUE(sentOf("gsSendMail").empty()) << "closing sends nothing";
    EXPECT_TRUE(data().getStranger_t.value.empty()) << "and still empties the list";
}

// Ticks live in the player's own list, not just in the boxes, so the test reads `sel` there after
// each tap on select-all.
TEST_F(StagePopupsTest, SelectAllTicksAndUnticksEveryPlayer) {
    StageUI* map = openMap();
    // Default entries are unticked, which gives the odd start checked below: select-all is ticked
    // although no row is.
    data().getStranger_t.value.assign(2, StrangerEntry{});
    data().getStranger_t.value[0].roleid = 8;
    data().getStranger_t.value[1].roleid = 9;
    auto* popup = addOver(map, StageFriendSendSpriteUI::create());
    auto* all = popup->seekWidgetByName<platform::ui::CheckBox>("100TSTL_DuoXuanKuangbox");
    EXPECT_FALSE(popup->seekWidgetByName("100TSTL_FaSongbutton")->isTouchEnabled()) << "none ticked";
    EXPECT_TRUE(all->isSelected()) << "the box starts ticked";
    // The first tap switches the ticked box off and the rows stay at 0; the second sets both rows
    // to 1 and enables sending; the third takes both back.
    for (const int tick : {0, 1, 0}) {
        tapWidget(all);
        for (const StrangerEntry& e : data().getStranger_t.value) {
            EXPECT_EQ(e.sel, tick);
        }
        EXPECT_EQ(all->isSelected(), tick == 1);
        EXPECT_EQ(popup->seekWidgetByName("100TSTL_FaSongbutton")->isTouchEnabled(), tick == 1);
    }
}

// Confirming a name has three results: a refused one keeps the pop-up open, an unchanged one
// closes it and stores nothing, and an accepted one is stored and closes it.
TEST_F(StagePopupsTest, TheNamingPopupOfflineKeepsToItsLengthsAndStoresLocally) {
    StageUI* map = openMap();
    data().otherName_t.value = "Bubbler";
    struct Case {
        std::string typed;
        bool open;
        std::string stored;
    };
    // The rows run in order on one stored name, and each pop-up starts with what the row before
    // left. The row that changes the name therefore comes last. Three characters are refused even
    // at 9 bytes, while four at 12 bytes pass.
    const Case cases[] = {
        {"Abc", true, "Bubbler"},      {"泡泡泡", true, "Bubbler"},     {"", false, "Bubbler"},
        {"Bubbler", false, "Bubbler"}, {"泡泡泡泡", false, "泡泡泡泡"},
    };
    for (const Case& c : cases) {
        auto* popup = addOver(map, ChangeNameUI::create());
        auto* field = popup->seekWidgetByName<platform::ui::TextField>("100CJNC_ShuRuWenZilabel");
        EXPECT_EQ(field->getString(), data().otherName_t.value);
        field->setString(c.typed);
        const platform::WeakRef<platform::Node> open(popup->node());
        tapWidget(popup->seekWidgetByName("100CJNC_QueDingbutton"));
        frames(30);
        EXPECT_EQ(shown(open), c.open) << "'" << c.typed << "'";
        EXPECT_EQ(data().otherName_t.value, c.stored) << "'" << c.typed << "'";
        // A refused name leaves the pop-up standing, so it is closed here before the next row puts
        // another over the map.
        if (shown(open)) {
            popup->dtor();
            frames(30);
        }
    }
    // `sent` is not cleared in the loop, so this covers every row at once, the accepted name
    // included.
    EXPECT_TRUE(sentOf("gsChangeName").empty()) << "offline nothing is sent";

    // The draw button only fills the field. The name stored by the last row above must still be
    // there until the confirm button is tapped.
    auto* popup = addOver(map, ChangeNameUI::create());
    tapWidget(popup->seekWidgetByName("100CJNC_GaiMingbutton"));
    const std::string drawn =
        popup->seekWidgetByName<platform::ui::TextField>("100CJNC_ShuRuWenZilabel")->getString();
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(data().otherName_t.value, "泡泡泡泡") << "a drawn name waits for confirm";
}

// There is no confirm button on this path: the name is judged when the field loses the input
// focus, and it stays unconfirmed until a reply comes.
TEST_F(StagePopupsTest, TheInfoScreenSendsANameOfAcceptedLengthOnly) {
    StageUI* map = openMap();
    data().otherName_t.value = "Bubbler";
    data().roleid_t.value = 4242;
    auto* info = addOver(map, UserInfoUI::create(map));
    auto* field = info->seekWidgetByName<platform::ui::TextField>("01GRXX_NiChenglabel");
    struct Case {
        std::string typed;
        bool sends;
    };
    // The held name is no change and one character is too short. `Bo` is just long enough, and
    // twelve characters pass although they take 36 bytes, as length is counted in characters.
    const Case cases[] = {
        {"Bubbler", false}, {"B", false}, {"", false}, {"Bo", true}, {"一二三四五六七八九十甲乙", true},
    };
    for (const Case& c : cases) {
        sent.clear();
        // The text has to be set between gaining and losing the focus, as when a player types; the
        // frame after it gives the field time to report the end of editing.
        field->attachWithIME();
        field->setString(c.typed);
        field->detachWithIME();
        frames(1);
        const std::vector<SentRequest> names = sentOf("gsChangeName");
        // Asserted, not just expected, because the first request is read below.
        ASSERT_EQ(names.size(), c.sends ? 1u : 0u) << "'" << c.typed << "'";
        if (c.sends) {
            EXPECT_EQ(names[0].fields["newname"].asText(), c.typed);
            EXPECT_EQ(names[0].fields["roleid"].asText(), "4242");
        }
        // No reply arrives in this test, so every row is measured against the same held name,
        // `Bubbler`, even after a request has gone out.
        EXPECT_EQ(info->confirmedName(), "Bubbler") << "nothing is confirmed before the reply";
        EXPECT_EQ(data().otherName_t.value, "Bubbler");
    }
    EXPECT_EQ(field->getString(), "一二三四五六七八九十甲乙") << "twelve characters fit the field";
}

TEST_F(StagePopupsTest, TheMenusPlayerInfoShowsThePlayer) {
    StageUI* map = openMap();
    struct Case {
        std::int64_t roleid;
        std::int64_t icon;
        const char* picture;
    };
    // The picture's number is one below the avatar id, so id 9 shows `_08`; id 0 counts as 1 and
    // shows `_00`. A role id of 0 hides the id text.
    const Case cases[] = {{0, 0, "CommonRes/Image/Common_pic_touxiang_00.png"},
                          {31, 1, "CommonRes/Image/Common_pic_touxiang_00.png"},
                          {31, 9, "CommonRes/Image/Common_pic_touxiang_08.png"}};
    for (const Case& c : cases) {
        data().roleid_t.value = c.roleid;
        data().headIcon_t.value = c.icon;
        data().starSum_t.value = 17;
        data().curMaxStage_t.value = 6;
        data().otherName_t.value = "泡泡 Hexa";
        // Goes through the menu as a player would, with frames after each tap so that the next
        // screen is there before it is looked up.
        tapWidget(map->seekWidgetByName("01JM_CaiDanbutton"));
        frames(12);
        auto* menu = dynamic_cast<StageSetUI*>(map->node()->getChildByTag(g_UI_tag_StageSetUI));
        ASSERT_NE(menu, nullptr);
        tapWidget(menu->seekWidgetByName("01SZ_XinXibutton"));
        frames(30);
        UserInfoUI* info = nullptr;
        for (const auto& child : map->node()->getChildren()) {
            info = info != nullptr ? info : dynamic_cast<UserInfoUI*>(child.get());
        }
        ASSERT_NE(info, nullptr) << "the menu's entry opens the player info";
        EXPECT_EQ(info->seekWidgetByName<platform::ui::TextBase>("01GRXX_XingShulabel")->getString(), "17");
        EXPECT_EQ(info->seekWidgetByName<platform::ui::TextBase>("01GRXX_GuanKaShulabel")->getString(), "6");
        EXPECT_EQ(info->seekWidgetByName("01GRXX_IdXianShitext")->isVisible(), c.roleid != 0);
        EXPECT_EQ(info->seekWidgetByName<platform::ui::TextField>("01GRXX_NiChenglabel")->getString(),
                  "泡泡 Hexa");
        EXPECT_EQ(
            info->seekWidgetByName<platform::ui::Layout>("01GRXX_TouXiangpanel")->getBackGroundImageFile(),
            c.picture);
        // The search above keeps the first player info it finds, so one left open would be read
        // again in place of the next row's.
        info->dtor();
        frames(30);
    }
}

TEST_F(StagePopupsTest, TheAvatarPickerSendsEveryChoiceAndClosesBesideTheAvatars) {
    StageUI* map = openMap();
    data().headIcon_t.value = 4;
    data().roleid_t.value = 9;
    auto* picker = addOver(map, changeHeadIcon::create({100, 1500}));
    // Only the frame around the worn avatar may be visible. The widget names are built with a
    // fixed `0` before the number, which holds for one-digit avatars.
    for (int n = 1; n <= changeHeadIcon::kAvatars; ++n) {
        EXPECT_EQ(picker->seekWidgetByName("01TCTX_Kuang0" + std::to_string(n) + "image")->isVisible(),
                  n == 4)
            << n;
    }
    // 4 is the avatar already worn and 7 a new one; both must send exactly one request.
    for (const int n : {4, 7}) {
        sent.clear();
        // No reply arrives here to end the wait, so the loading UI is removed by hand before the
        // next tap.
        g_gi->uiUtil->removeLoadingUI();
        tapWidget(picker->seekWidgetByName("01TCTX_TouXiang0" + std::to_string(n) + "panel"));
        const std::vector<SentRequest> choices = sentOf("gsChangeIconidReq");
        ASSERT_EQ(choices.size(), 1u) << "the worn avatar is sent like any other";
        EXPECT_EQ(choices[0].fields["iconid"].asInt(), n);
        EXPECT_EQ(choices[0].fields["roleid"].asText(), "9");
    }
    EXPECT_EQ(data().headIcon_t.value, 4) << "worn only on the reply";
    g_gi->uiUtil->removeLoadingUI();
    const platform::WeakRef<platform::Node> open(picker->node());
    auto& input = platform::Director::instance().input();
    // A raw touch is used because the point lies beside the avatars and belongs to no widget of
    // the test. Began and ended share the finger id 1, with a frame between them so that each is
    // handled.
    input.queueTouchBegan(1, {1000, 100});
    frames(1);
    input.queueTouchEnded(1, {1000, 100});
    frames(30);
    EXPECT_FALSE(shown(open));
}

// The code goes out without a check of its form: letters are raised to upper case, while digits,
// hyphens, quotes and spaces pass through as typed.
TEST_F(StagePopupsTest, AGiftCodeIsSentAsTypedInUpperCase) {
    StageUI* map = openMap();
    g_connetNetStatus = true;
    struct Case {
        std::string typed;
        std::string sentCode;
    };
    const Case cases[] = {
        {"hexpop", "HEXPOP"}, {"Props-7x", "PROPS-7X"}, {"", ""}, {"' OR 1=1 --", "' OR 1=1 --"}};
    for (const Case& c : cases) {
        sent.clear();
        auto* popup = addOver(map, ChangeCenterUI::create(map));
        popup->seekWidgetByName<platform::ui::TextField>("06DH_ShuRuKuangtext")->setString(c.typed);
        tapWidget(popup->seekWidgetByName("06DH_DuiHuanbutton"));
        const std::vector<SentRequest> codes = sentOf("gsGetCDKeyAwardReq");
        ASSERT_EQ(codes.size(), 1u) << "'" << c.typed << "'";
        EXPECT_EQ(codes[0].fields["cdkey"].asText(), c.sentCode);
        EXPECT_TRUE(inScene(popup->node())) << "open until the reply";
        // The pop-up waits for a reply that does not come in this test, so both the loading UI and
        // the pop-up are cleared away before the next row.
        g_gi->uiUtil->removeLoadingUI();
        popup->dtor();
        frames(30);
    }
}

// Feeds a successful reply straight into the network layer, then walks the awards pop-up that
// takes the place of the code's.
TEST_F(StagePopupsTest, AnAcceptedCodeStepsThroughItsAwardsOverTheMapAndCloses) {
    StageUI* map = openBareMap();
    g_connetNetStatus = true;
    auto* popup = addOver(map, ChangeCenterUI::create(map));
    popup->seekWidgetByName<platform::ui::TextField>("06DH_ShuRuKuangtext")->setString("hexpop");
    tapWidget(popup->seekWidgetByName("06DH_DuiHuanbutton"));
    const platform::WeakRef<platform::Node> open(popup->node());
    gserrproto::GetCDKeyAwardRsq reply;
    // A repeated field keeps its order, so the awards pop-up gets three entries to step through.
    for (auto [id, num] : {std::pair{2001, 100}, std::pair{2000, 2}, std::pair{145, 3}}) {
        auto* item = reply.add_award();
        item->set_id(id);
        item->set_num(num);
    }
    // The awards travel as serialised bytes inside the outer record. The partial form of
    // serialising does not insist on required fields, so the reply needs only its awards.
    g_gi->network->onData(platform::Value::record(
        {{"data", platform::Value::record(
                      {{"cmd", 562}, {"retcode", 0}, {"data", reply.SerializePartialAsString()}})}}));
    frames(1);
    EXPECT_FALSE(shown(open)) << "the code's pop-up closes";
    FreshmanTaskChangeUI* awards = nullptr;
    int z = 0;
    for (const auto& child : map->node()->getChildren()) {
        if (auto* found = dynamic_cast<FreshmanTaskChangeUI*>(child.get())) {
            awards = found;
            z = child->getLocalZOrder();
        }
    }
    ASSERT_NE(awards, nullptr) << "the awards show on the map";
    EXPECT_EQ(z, 150);
    const platform::WeakRef<platform::Node> awardsOpen(awards->node());
    // The index is read before each press and runs 0, 1, 2. The third press closes the pop-up, so
    // `awards` is not touched after the loop.
    for (std::size_t step = 0; step < 3; ++step) {
        EXPECT_EQ(awards->index(), step);
        EXPECT_TRUE(inScene(awards->node()));
        awards->next();
    }
    EXPECT_FALSE(shown(awardsOpen)) << "the press after the third award closes it";
}

// Loads three pictures and puts just the first on a node. The second battle picture must go, while
// the common one stays although the test gives it no node either.
TEST_F(StagePopupsTest, BattlePicturesNoNodeShowsLeaveTheCache) {
    StageUI* map = openMap();
    auto& cache = platform::render::TextureCache::instance();
    // Within this test the name hides the helper `shown(...)` that other tests call.
    const std::string shown = "Battle/Image/Battle_pic_jiaose_01.png";
    const std::string unused = "Battle/Image/Battle_pic_jiaose_02.png";
    const std::string mapPicture = "CommonRes/Image/Common_panel.png";
    for (const std::string& file : {shown, unused, mapPicture}) {
        cache.getTexture(file);
    }
    map->node()->addChild(platform::Sprite::create(shown));
    // Turns the sweep's delay into frames at 60 a second, with 5 to spare so that it has surely
    // run; a delay of 2 seconds would give 125.
    frames(static_cast<int>(stageSweep::kDelaySeconds * 60) + 5);
    EXPECT_TRUE(cache.hasTexture(shown)) << "a picture on screen stays";
    EXPECT_FALSE(cache.hasTexture(unused));
    EXPECT_TRUE(cache.hasTexture(mapPicture)) << "only battle pictures are swept";
}

}  // namespace
