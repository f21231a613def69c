/*
 * Lets the player edit or draw a name and stores it, either at once or after the server's reply.
 * confirm() is the centre: it checks the text, then stores it offline or remembers it in sentName_
 * and sends it. ChangeName_CallBack() finishes the online path from sentName_, so that field must
 * be set before the request goes out. An empty sentName_ means that no reply is expected.
 */
#include "world/system/login/StageSy/ChangeNameUI.h"

#include "config/config.h"
#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "resList.h"
#include "world/system/MapHost.h"
#include "world/system/login/StageSy/StageNameRules.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr const char* kField = "100CJNC_ShuRuWenZilabel";
constexpr float kNameFontSize = 60;

}  // namespace

NodePtr<ChangeNameUI> ChangeNameUI::create() {
    return uiBase::create<ChangeNameUI>(g_name_json_100_ChuangJianNiCheng);
}

void ChangeNameUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    platform::ui::Widget* panel = seekWidgetByName("100CJNC_BeiJingpanel");
    panel->setScale(fitRatio());
    panel->setAnchorPointInPlace({0.5f, 0});
    // The position refers to the anchor, now at the bottom middle, so half the visible width
    // centres the panel: a width of 1080 gives x = 540.
    panel->setPositionX(platform::Director::instance().getVisibleSize().width / 2);
    auto* field = seekWidgetByName<platform::ui::TextField>(kField);
    // The current name is both text and placeholder, so a field the player empties still shows it
    // as a hint.
    field->setString(GAME_DATA_INFO.otherName_t.value);
    field->setPlaceHolder(GAME_DATA_INFO.otherName_t.value);
    platform::ui::Widget* ribbon = seekWidgetByName("100CJNC_BeiJing05image");
    const float ribbonHeight = ribbon->getContentSize().height;
    UIUtil::addOpenStarAnimate(ribbon, {0, 0.35f * ribbonHeight}, 0.5f, {0, 0.12f * ribbonHeight}, 0.35f);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("100CJNC_QueDingtext"), 123);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("100CJNC_WenZitext"), 131);
    regEvent("100CJNC_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    regEvent("100CJNC_GaiMingbutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { randomName(); }));
    regEvent("100CJNC_QueDingbutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { confirm(); }));
    UIUtil::registButtonMusic(this, "100CJNC_GuanBibutton");
    UIUtil::registButtonMusic(this, "100CJNC_GaiMingbutton");
    listenReply("gsChangeName_R", [this](const platform::Value&) { ChangeName_CallBack(); });
    UIUtil::registBackKeyListener(this);
}

// The map's next prompt is asked for here and not in the button handlers, so the cross, the back
// key and a finished rename all lead to it. With no current map there is nothing to go on with.
void ChangeNameUI::_dtor() {
    if (MapHost* map = MapHost::current()) {
        map->showPromptUI();
    }
}

void ChangeNameUI::randomName() {
    if (g_gi == nullptr || !g_gi->uiUtil) {
        return;
    }
    // Drawing only fills the field; the name is checked and stored in confirm(), so the player may
    // draw again or edit it first.
    const std::string name = g_gi->uiUtil->randNewName();
    auto* field = seekWidgetByName<platform::ui::TextField>(kField);
    field->setString(name);
    field->setPlaceHolder(name);
}

// Both branches write the same entry, otherName_t, which confirm() compares the typed text with.
// The second branch sets just the value in memory.
void ChangeNameUI::storeName(const std::string& name) {
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setString_Value(GAME_DATA_INFO.otherName_t, name);
    } else {
        GAME_DATA_INFO.otherName_t.value = name;
    }
}

void ChangeNameUI::confirm() {
    // A name in flight waits for its answer; a refusal's toast takes the waiting overlay away, and the
    // player may then try another name.
    if (!sentName_.empty() && waitingShown()) {
        return;
    }
    auto* field = seekWidgetByName<platform::ui::TextField>(kField);
    field->setMaxLength(stageName::kFieldCharacters);
    field->setFontSize(kNameFontSize);
    const std::string typed = field->getString();
    // An unchanged name closes the pop-up with no request and no write. A refused one shows the
    // error and leaves the pop-up open with the text in place.
    switch (stageName::onNamingPopup(typed, GAME_DATA_INFO.otherName_t.value)) {
        case stageName::Verdict::Unchanged:
            stop();
            return;
        case stageName::Verdict::Refused:
            platform::logLine(platform::LogLevel::Info, "naming: name refused by its length");
            if (g_gi != nullptr && g_gi->errorParser) {
                g_gi->errorParser->parse(ErrorServerCodeTable::ERR_CHANGENAME_ILLEGAL);
            }
            return;
        case stageName::Verdict::Accepted:
            break;
    }
    if (!g_connetNetStatus) {
        // Offline the name stays in the save; the next login carries it to the servers.
        storeName(typed);
        platform::logLine(platform::LogLevel::Info, "naming: name stored offline");
        stop();
        return;
    }
    // Online the name is stored once the game server agrees, so a refused name leaves the old one.
    sentName_ = typed;
    platform::WeakRef<platform::ui::Widget> self(node());
    // The callback drops the pending name, after which a reply finds sentName_ empty and is
    // ignored. It holds the pop-up weakly because it may run after the pop-up is gone.
    showWaiting([self] {
        if (auto* popup = dynamic_cast<ChangeNameUI*>(self.get())) {
            popup->sentName_.clear();
        }
    });
    platform::logLine(platform::LogLevel::Info, "naming: new name sent");
    send("gsChangeName", platform::Value::record({{"roleid", std::to_string(GAME_DATA_INFO.roleid_t.value)},
                                                  {"newname", typed}}));
}

bool ChangeNameUI::waitingShown() {
    const platform::Scene* scene = uiRunningScene();
    return scene != nullptr && scene->getChildByTag(g_UI_tag_Loading_Top_UI) != nullptr;
}

// The reply's content is not read: the name stored is the one remembered at sending. sentName_ is
// cleared after storeName(), which takes it by reference and would otherwise store an empty name.
void ChangeNameUI::ChangeName_CallBack() {
    if (sentName_.empty()) {
        return;
    }
    hideWaiting();
    storeName(sentName_);
    platform::logLine(platform::LogLevel::Info, "naming: name changed");
    sentName_.clear();
    stop();
}
