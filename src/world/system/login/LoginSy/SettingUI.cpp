/*
 * Shows the three settings and applies each change at once. The switch methods work out the new
 * value from the ruler or the reminder record, not from the box, then pass it on to the audio
 * engine or the native side and to the save. onEnter() loads the values before it binds the
 * handlers. uiType decides what the exchange button does and which GM console opens, and parUI
 * leads weakly to the screen that hosts them.
 */
#include "world/system/login/LoginSy/SettingUI.h"

#include <string>

#include "config/config.h"
#include "config/desText.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/native/native.h"
#include "world/system/MapHost.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/login/LoginSy/CommandToolUI.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"
#include "world/system/login/LoginSy/LoginStartUI.h"
#include "world/system/login/StageSy/ChangeCenterUI.h"
#include "world/system/login/StageSy/CommandToolUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr const char* kMusic = "100SZ_YinYuebox";
constexpr const char* kEffects = "100SZ_YinXiaobox";
constexpr const char* kReminder = "100SZ_TiXingbox";

// Null while there is no game object or no save, so callers test the result.
userDefaultData* save() {
    return g_gi != nullptr ? g_gi->_ud.get() : nullptr;
}

const char* onOff(int value) {
    return value != 0 ? "on" : "off";
}

// The stored reminder switch (1 when never stored). Before the first login of a run the record in memory
// still holds its start value, so the save is read.
int reminderValue() {
    // A reference, so the value read from the save below also refreshes the shared record.
    IntRecord& record = GAME_DATA_INFO.eneryTimeAlertTag_t;
    userDefaultData* ud = save();
    if (ud != nullptr && ud->store() != nullptr && ud->store()->has(record.name)) {
        record.value = ud->getInteger(record);
    }
    return static_cast<int>(record.value);
}

}  // namespace

// uiType and parUI are set before the caller adds the pop-up, since onEnter() reads uiType to
// choose the bindings.
NodePtr<SettingUI> SettingUI::create(uiBase* parent, int type) {
    NodePtr<SettingUI> settings = uiBase::create<SettingUI>(g_name_json_100_SheZhi);
    settings->uiType = type;
    if (parent != nullptr) {
        settings->parUI = platform::WeakRef<platform::Node>(parent->node());
    }
    return settings;
}

void SettingUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    // Effects changes are counted afresh each time the pop-up is entered.
    _gmCount = 0;
    platform::ui::Widget* panel = seekWidgetByName("100SZ_BeiJingpanel");
    panel->setScale(uiFitRatio());
    panel->setAnchorPoint({0.5f, 0.5f});
    coverVisible(this, panel);
    platform::ui::Widget* plate = seekWidgetByName("100SZ_HuangPaiimage");
    const float plateHeight = plate->getContentSize().height;
    // The offsets are shares of the plate's height: a plate 100 high gives 20 and 8.
    UIUtil::addOpenStarAnimate(plate, {0, 0.2f * plateHeight}, 0.5f, {0, 0.08f * plateHeight}, 0.3f);
    // Set before the handlers are registered below, so no switch can run for these first values.
    showValues();
    // Only the visibility changes; the loop below still sets the texts of the two hidden labels.
    if (!IsShowContactAndReCharge) {
        for (const char* name :
             {"100SZ_LianXibutton", "100SZ_DuiHuanbutton", "100SZ_QueRentext", "100SZ_DuiHuantext"}) {
            seekWidgetByName(name)->setVisible(false);
        }
    }
    const std::pair<const char*, int> texts[] = {{"100SZ_YinYuetext", 107},
                                                 {"100SZ_YinXiaotext", 108},
                                                 {"100SZ_TiXingtext", 109},
                                                 {"100SZ_QueRentext", 110},
                                                 {"100SZ_DuiHuantext", 111}};
    for (const auto& [name, id] : texts) {
        UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>(name), id);
    }
    seekWidgetByName<platform::ui::TextBase>("100SZ_WenZitext")
        ->setString(std::string(descriptionText.getTextById(11)));

    // Wraps an action without arguments in the signature that the events expect, dropping the
    // widget and the event kind.
    auto changed = [](auto action) { return [action](platform::ui::Widget*, WidgetEventKind) { action(); }; };
    // Select and unselect share one call because the switch methods flip the current value and
    // never read the box.
    regEvent(kMusic, ccSelect::create(changed([this] { switchMusic(); })),
             ccUnselect::create(changed([this] { switchMusic(); })));
    regEvent(kEffects, ccSelect::create(changed([this] { switchEffects(); })),
             ccUnselect::create(changed([this] { switchEffects(); })));
    regEvent(kReminder, ccSelect::create(changed([this] { switchReminder(); })),
             ccUnselect::create(changed([this] { switchReminder(); })));
    regEvent("100SZ_GuanBibutton", ccClick::create(changed([this] { stop(); })));
    UIUtil::registButtonMusic(this, "100SZ_GuanBibutton");
    UIUtil::registButtonMusic(this, "100SZ_LianXibutton");
    // The gift-code pop-up is added to the map screen, not to this one, so it remains after
    // stop(). Without a map behind parUI the button just closes the settings.
    if (uiType == kMap) {
        // On the map the exchange button opens the gift-code pop-up over the map.
        regEvent("100SZ_DuiHuanbutton", ccClick::create(changed([this] {
                     if (auto* map = MapHost::of(parUI.get())) {
                         NodePtr<ChangeCenterUI> popup = ChangeCenterUI::create(map->mapScreen());
                         map->mapScreen()->node()->addChild(popup);
                         popup->getRoot()->setAnchorPointInPlace({0.5f, 0});
                         UIUtil::runScaleInAction(popup.get());
                     }
                     stop();
                 })));
        UIUtil::registButtonMusic(this, "100SZ_DuiHuanbutton");
    }
    UIUtil::registBackKeyListener(this);
}

void SettingUI::showValues() {
    // Without a ruler both sounds count as 1, which leaves their boxes unselected.
    const int music = g_gi != nullptr && g_gi->ruler ? g_gi->ruler->getMusicVolume() : 1;
    const int effects = g_gi != nullptr && g_gi->ruler ? g_gi->ruler->getEffectsVolume() : 1;
    seekWidgetByName<platform::ui::CheckBox>(kMusic)->setSelected(music == 0);
    seekWidgetByName<platform::ui::CheckBox>(kEffects)->setSelected(effects == 0);
    const int reminder = reminderValue();
    seekWidgetByName<platform::ui::CheckBox>(kReminder)->setSelected(reminder == 0);
    platform::logf(platform::LogLevel::Info, "settings: music {}, effects {}, reminder {}", onOff(music),
                   onOff(effects), onOff(reminder));
}

void SettingUI::switchMusic() {
    if (g_gi == nullptr || !g_gi->ruler) {
        return;
    }
    // The change takes no target value, so the result is read back, and that one number goes to
    // the engine, the save and the log.
    g_gi->ruler->chgMusicVolume();
    const int value = g_gi->ruler->getMusicVolume();
    platform::audio::AudioEngine::instance().setMusicVolume(static_cast<float>(value));
    // Without a save the change still applies to the ruler and the engine but isn't stored.
    if (userDefaultData* ud = save()) {
        ud->setInteger_Value(GAME_DATA_INFO.music_t, value);
    }
    platform::logf(platform::LogLevel::Info, "settings: music {}", onOff(value));
}

void SettingUI::switchEffects() {
    if (g_gi == nullptr || !g_gi->ruler) {
        return;
    }
    g_gi->ruler->chgEffectsVolume();
    const int value = g_gi->ruler->getEffectsVolume();
    platform::audio::AudioEngine::instance().setEffectsVolume(static_cast<float>(value));
    if (userDefaultData* ud = save()) {
        ud->setInteger_Value(GAME_DATA_INFO.effect_t, value);
    }
    platform::logf(platform::LogLevel::Info, "settings: effects {}", onOff(value));
    ++_gmCount;
    // The first change makes the count 1; the second makes it 2, which resets it and queues the
    // console, so a third starts a new pair. Outside GM mode the count has no effect.
    if (_gmCount >= 2 && IsGameMaster) {
        _gmCount = 0;
        node()->runAction(platform::Sequence::create(platform::DelayTime::create(kConsoleDelay),
                                                     platform::CallFunc::create([this] { openConsole(); })));
    }
}

void SettingUI::switchReminder() {
    // A value of 1 becomes 0 and any other becomes 1, so the result is one of the two.
    const int value = reminderValue() == 1 ? 0 : 1;
    if (userDefaultData* ud = save()) {
        ud->setInteger_Value(GAME_DATA_INFO.eneryTimeAlertTag_t, value);
    } else {
        // With no save, reminderValue() returns the record in memory, so writing it here lets the
        // next switch flip back.
        GAME_DATA_INFO.eneryTimeAlertTag_t.value = value;
    }
    // The box is set from the new value, so it agrees with the setting even when the method is
    // called without a tap.
    seekWidgetByName<platform::ui::CheckBox>(kReminder)->setSelected(value == 0);
    native.personalData.eneryTimeAlertTag(value);
    platform::logf(platform::LogLevel::Info, "settings: reminder {}", onOff(value));
}

void SettingUI::openConsole() {
    // Keeps the pop-up alive to the end of the method, since stop() may release it.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    // The two consoles are different classes with the same name, one for each host. Each is added
    // to the host and not to this pop-up, so it outlives stop(); if the host is gone, the settings
    // close without a console.
    if (uiType == kTitle) {
        if (auto* title = dynamic_cast<LoginStartUI*>(parUI.get())) {
            title->scriptAddChild("", CommandToolUI::create(title));
        }
    } else if (auto* map = MapHost::of(parUI.get())) {
        map->mapScreen()->node()->addChild(stageMap::CommandToolUI::create(map));
    }
    stop();
}
