/*
 * Gives the shop's pop-ups their common base: table texts, the fitted panel, listeners and the
 * close. A close runs in two halves: close() records the follow-up and starts the exit motion, and
 * stopEvent() runs the follow-up afterwards, so the next screen comes after this one has moved
 * out. Listeners registered through listenReply and listenEvent last until onExit.
 */
#include "world/system/shoping/ShopPopup.h"

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/Director.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/ScreenListen.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"

// A null table counts like a missing id, so callers get an empty string and need no check of their
// own; the two lookups below work the same way.
std::string ShopPopup::uiText(int id) {
    if (g_mdata_c_uitext != nullptr) {
        if (const auto row = g_mdata_c_uitext->getById(id)) {
            return row->getText();
        }
    }
    return {};
}

std::string ShopPopup::languageText(int id) {
    if (g_mdata_c_languagetext != nullptr) {
        if (const auto row = g_mdata_c_languagetext->getById(id)) {
            return row->getText();
        }
    }
    return {};
}

std::string ShopPopup::purchaseText(int id) {
    if (g_mdata_c_purchasetext != nullptr) {
        if (const auto row = g_mdata_c_purchasetext->getById(id)) {
            return row->getText();
        }
    }
    return {};
}

void ShopPopup::close(int followUp) {
    if (closing_) {
        return;
    }
    // Set before stop() and not reset here, so later calls return above and cannot replace the
    // follow-up.
    closing_ = true;
    followUp_ = followUp;
    hasStopEvent = followUp != 0;
    stop();
}

void ShopPopup::stopEvent() {
    // Taken out and cleared before it runs: a second call finds 0 and does nothing, even from
    // inside runFollowUp.
    const int followUp = followUp_;
    followUp_ = 0;
    hasStopEvent = false;
    if (followUp != 0) {
        runFollowUp(followUp);
    }
}

void ShopPopup::onExit() {
    leave();
    releaseListeners();
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
}

void ShopPopup::openPanel(std::string_view panel) {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    platform::ui::Widget* background = seekWidgetByName(panel);
    background->setScale(uiFitRatio());
    background->setAnchorPoint({0.5f, 0.5f});
    coverVisible(this, background);
    // The drop-in moves the root by its bottom centre: the same place, held there.
    getRoot()->setAnchorPointInPlace({0.5f, 0});
}

void ShopPopup::listenReply(const std::string& key, EventListener handler) {
    screenListen::onReply(*this, key, std::move(handler));
}

void ShopPopup::listenEvent(std::string_view name, EventListener handler) {
    screenListen::onEvent(*this, name, std::move(handler));
}

void ShopPopup::onClick(std::string_view widget, std::function<void()> handler, bool sound) {
    if (sound) {
        UIUtil::registButtonMusic(this, widget);
    }
    regEvent(widget, ccClick::create([handler = std::move(handler)](platform::ui::Widget*, WidgetEventKind) {
                 handler();
             }));
}
