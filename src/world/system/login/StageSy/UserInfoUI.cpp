/*
 * Fills the player info screen from the shared game data and runs the two changes a player can
 * make there. A rename starts when the keyboard closes: the typed name is checked, remembered in
 * sentName_ and sent, and only the server's reply moves it into confirmedName_ and the stored
 * record. The avatar is changed by a separate picker placed on the map, which reports back through
 * an event, so the two screens hold no reference to each other. Callbacks that may outlive the
 * screen hold a weak reference and test it before use.
 */
#include "world/system/login/StageSy/UserInfoUI.h"

#include <string>

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/system/MapHost.h"
#include "world/system/login/StageSy/StageNameRules.h"
#include "world/system/login/StageSy/changeHeadIcon.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr const char* kField = "01GRXX_NiChenglabel";
constexpr const char* kFrame = "01GRXX_TouXiangKuangimage";
constexpr float kNameFontSize = 60;

}  // namespace

// The map is kept as a weak reference, so the screen does not keep it alive. Without a map the
// screen still works, but openPicker returns without opening anything.
NodePtr<UserInfoUI> UserInfoUI::create(MapHost* map) {
    NodePtr<UserInfoUI> screen = uiBase::create<UserInfoUI>(g_name_json_01_GeRenXinXi);
    if (map != nullptr) {
        screen->parUI = platform::WeakRef<platform::Node>(map->mapScreen()->node());
    }
    return screen;
}

void UserInfoUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    GameDataInfo& d = GAME_DATA_INFO;
    // Taken once on entry as the name to compare typed text with; afterwards only a confirmed
    // rename changes it.
    confirmedName_ = d.otherName_t.value;
    // The avatar picker dispatches this event after the server's reply, which is how the avatar
    // here follows a choice made in the other screen.
    listenEvent(g_name_event_ui_changeHeadIcon,
                [this](const platform::Value& e) { changeIcon(static_cast<int>(e["value"].asInt())); });

    platform::ui::Widget* panel = seekWidgetByName("01GRXX_BeiJingpanel");
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(fitRatio());
    seekWidgetByName<platform::ui::TextBase>("01GRXX_XingShulabel")
        ->setString(std::to_string(d.starSum_t.value));
    seekWidgetByName<platform::ui::TextBase>("01GRXX_GuanKaShulabel")
        ->setString(std::to_string(d.curMaxStage_t.value));
    auto* id = seekWidgetByName<platform::ui::TextBase>("01GRXX_IdXianShitext");
    UIUtil::reSetTextUISize(id, std::to_string(d.roleid_t.value));
    // A role id of 0 is not shown to the player.
    id->setVisible(d.roleid_t.value != 0);
    changeIcon(static_cast<int>(d.headIcon_t.value));

    // The plain label is hidden and the text field takes its place, so the name can be edited
    // where it is displayed.
    seekWidgetByName("01GRXX_NiChengtext")->setVisible(false);
    seekWidgetByName<platform::ui::TextBase>("01GRXX_NiChengtext")->setString(confirmedName_);
    auto* field = seekWidgetByName<platform::ui::TextField>(kField);
    field->setVisible(true);
    field->setMaxLength(stageName::kFieldCharacters);
    field->setFontSize(kNameFontSize);
    field->setTouchAreaEnabled(true);
    field->setTouchSize(field->getContentSize());
    showSelfPlayerName();

    platform::ui::Widget* ribbon = seekWidgetByName("01GRXX_BeiJing01image");
    const float ribbonHeight = ribbon->getContentSize().height;
    // Offsets follow the ribbon's height so that they suit any size of it: a height of 200 gives
    // 70 and 24.
    UIUtil::addOpenStarAnimate(ribbon, {0, 0.35f * ribbonHeight}, 0.5f, {0, 0.12f * ribbonHeight}, 0.35f);
    const std::pair<const char*, int> captions[] = {
        {"01GRXX_Idtext", 114}, {"01GRXX_DangQianGuantext", 112}, {"01GRXX_XingShutext", 113}};
    for (const auto& [name, textId] : captions) {
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(name), textId);
    }

    regEvent(kFrame, ccEnded::create([this](platform::ui::Widget*, WidgetEventKind) {
                 whenLinked([this] { openPicker(); });
             }));
    regEvent("01GRXX_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    UIUtil::registButtonMusic(this, "01GRXX_GuanBibutton");
    regEvent("01GRXX_XiuGaibutton", ccClick::create([this](platform::ui::Widget*, WidgetEventKind) {
                 // The action handed to whenLinked may run after the screen has closed. The weak
                 // reference then yields null, the cast fails and the keyboard stays down.
                 platform::WeakRef<platform::ui::Widget> self(node());
                 whenLinked([self] {
                     if (auto* screen = dynamic_cast<UserInfoUI*>(self.get())) {
                         screen->seekWidgetByName<platform::ui::TextField>(kField)->attachWithIME();
                     }
                 });
             }));
    // Closing the keyboard is what submits the name; the edit button merely opens the keyboard.
    regEvent(kField, ccTextFieldDetachWithIME::create(
                         [this](platform::ui::Widget*, WidgetEventKind) { renameCheck(); }));

    listenReply("gsChangeName_R", [this](const platform::Value&) { ChangeName_CallBack(); });
    getRoot()->getTimeline()->play("01GRXX_XiuGai_Animation", true);
    UIUtil::registBackKeyListener(this);
}

// Stops the edit animation that onEnter started.
void UserInfoUI::_dtor() {
    getRoot()->getTimeline()->stopAll();
}

// Goes back to the stored name, dropping whatever was typed. The placeholder gets it as well, so a
// field the player empties still shows the current name.
void UserInfoUI::showSelfPlayerName() {
    auto* field = seekWidgetByName<platform::ui::TextField>(kField);
    field->setString(GAME_DATA_INFO.otherName_t.value);
    field->setPlaceHolder(GAME_DATA_INFO.otherName_t.value);
}

// Compares with confirmedName_, so closing the keyboard without an edit sends nothing. A refused
// name raises the server's own error message locally, without a request, and the typed text stays
// in the field to be corrected.
void UserInfoUI::renameCheck() {
    const std::string typed = seekWidgetByName<platform::ui::TextField>(kField)->getString();
    switch (stageName::onInfoScreen(typed, confirmedName_)) {
        case stageName::Verdict::Unchanged:
            return;
        case stageName::Verdict::Refused:
            platform::logLine(platform::LogLevel::Info, "player info: name refused by its length");
            if (g_gi != nullptr && g_gi->errorParser) {
                g_gi->errorParser->parse(ErrorServerCodeTable::ERR_CHANGENAME_ILLEGAL);
            }
            return;
        case stageName::Verdict::Accepted:
            break;
    }
    // Must be set before sending, because ChangeName_CallBack ignores the reply's content and
    // takes the name from here.
    sentName_ = typed;
    platform::WeakRef<platform::ui::Widget> self(node());
    // If the wait ends without a reply, the field returns to the stored name, so an unconfirmed
    // one is not left on display.
    showWaiting([self] {
        if (auto* screen = dynamic_cast<UserInfoUI*>(self.get())) {
            screen->showSelfPlayerName();
        }
    });
    platform::logLine(platform::LogLevel::Info, "player info: new name sent");
    send("gsChangeName", platform::Value::record({{"roleid", std::to_string(GAME_DATA_INFO.roleid_t.value)},
                                                  {"newname", typed}}));
}

void UserInfoUI::ChangeName_CallBack() {
    hideWaiting();
    // An empty sentName_ means no rename is pending. It is cleared after use, so a repeated reply
    // ends the waiting state and changes nothing else.
    if (sentName_.empty()) {
        return;
    }
    confirmedName_ = sentName_;
    sentName_.clear();
    // The record has to be updated before showSelfPlayerName, which reads the name back from it.
    // Without a save the new name lives in memory only.
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setString_Value(GAME_DATA_INFO.otherName_t, confirmedName_);
    } else {
        GAME_DATA_INFO.otherName_t.value = confirmedName_;
    }
    showSelfPlayerName();
    platform::logLine(platform::LogLevel::Info, "player info: name changed");
}

void UserInfoUI::changeIcon(int id) {
    if (auto* avatar = seekWidgetByName<platform::ui::Layout>("01GRXX_TouXiangpanel")) {
        avatar->setBackGroundImage(avatarImage(id));
    }
}

void UserInfoUI::openPicker() {
    auto* map = MapHost::of(parUI.get());
    platform::ui::Widget* frame = seekWidgetByName(kFrame);
    // The frame's parent is needed below to convert its position to world space.
    if (map == nullptr || frame == nullptr || frame->getParent() == nullptr) {
        return;
    }
    const platform::Size size = frame->getContentSize();
    // Position minus anchor times size gives the frame's (0, 0) corner. For a frame of 80 by 80 at
    // (100, 100) with a centred anchor that is (60, 60), and the picker's point becomes (100,
    // 112). It is passed in world space because the picker is added to the map and not to this
    // screen.
    const platform::Vec2 corner =
        frame->getPosition() -
        platform::Vec2{frame->getAnchorPoint().x * size.width, frame->getAnchorPoint().y * size.height};
    const platform::Vec2 local{corner.x + 0.5f * size.width, corner.y + 0.65f * size.height};
    map->mapScreen()->node()->addChild(
        changeHeadIcon::create(frame->getParent()->convertToWorldSpace(local)));
}
