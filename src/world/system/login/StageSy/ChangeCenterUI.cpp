/*
 * Takes a typed gift code, sends it once the game link is up, and turns the reply into an award
 * pop-up on the parent screen. Control runs from redeem() through whenLinked() to sendCode(), and
 * comes back through the reply listener that onEnter() sets up, which ends in awardCallBack(). The
 * parent is held weakly from create() on, since it may be gone before the reply comes.
 */
#include "world/system/login/StageSy/ChangeCenterUI.h"

#include <fmt/format.h>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "resList.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/InviteMessages.h"
#include "world/system/task/freshmanTask/FreshmanTaskChangeUI.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr const char* kField = "06DH_ShuRuKuangtext";
constexpr const char* kRedeem = "06DH_DuiHuanbutton";
constexpr int kTextRedeem = 360;
// The award pop-up stands over the screen that offered the code.
constexpr int kAwardZ = 150;

}  // namespace

NodePtr<ChangeCenterUI> ChangeCenterUI::create(uiBase* parentUI) {
    NodePtr<ChangeCenterUI> popup = uiBase::create<ChangeCenterUI>(g_name_json_06_DuiHuan);
    if (parentUI != nullptr) {
        popup->parUI = platform::WeakRef<platform::Node>(parentUI->node());
    }
    return popup;
}

void ChangeCenterUI::onEnter() {
    listenReply("gsGetCDKeyAwardReq_R", [this](const platform::Value& frame) { awardCallBack(frame); });
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    platform::ui::Widget* panel = seekWidgetByName("06DH_BeiJingpanel");
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(fitRatio());
    // The swing distances are shares of the sign's own height: a sign 100 high gets offsets of 20
    // and 8.
    platform::ui::Widget* sign = seekWidgetByName("06DH_HuangPaiimage");
    const float signHeight = sign->getContentSize().height;
    UIUtil::addOpenStarAnimate(sign, {0, 0.2f * signHeight}, 0.5f, {0, 0.08f * signHeight}, 0.3f);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("06DH_DuiHuantext"), kTextRedeem);
    regEvent("06DH_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    regEvent(kRedeem, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { redeem(); }));
    UIUtil::registButtonMusic(this, "06DH_GuanBibutton");
    UIUtil::registButtonMusic(this, kRedeem);
    UIUtil::registBackKeyListener(this);
}

// The text is copied here, so edits made while the link comes up do not change what is sent. The
// callback may run after the pop-up has closed; the weak reference then yields null and nothing
// goes out.
void ChangeCenterUI::redeem() {
    const std::string typed = seekWidgetByName<platform::ui::TextField>(kField)->getString();
    showWaiting();
    platform::WeakRef<platform::ui::Widget> self(node());
    whenLinked([self, typed] {
        if (auto* popup = dynamic_cast<ChangeCenterUI*>(self.get())) {
            popup->sendCode(typed);
        }
    });
}

void ChangeCenterUI::sendCode(const std::string& code) {
    showWaiting();
    const protoData::OutgoingMessage request = protoData::getCDKeyAwardReq(code);
    platform::logLine(platform::LogLevel::Info, "gift code: sent");
    send(request.key, request.fields);
}

void ChangeCenterUI::awardCallBack(const platform::Value& frame) {
    const auto* reply = receivedMessage<gserrproto::GetCDKeyAwardRsq>(frame);
    // Without a readable award message the pop-up stays open and nothing is granted on screen.
    if (reply == nullptr) {
        return;
    }
    // This reference keeps the widget alive to the end of the method, whatever the calls below
    // release.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    hideWaiting();
    std::vector<AwardEntry> awards;
    for (const protoData::Item& item : protoData::readGetCDKeyAwardRsq(*reply)) {
        awards.push_back({static_cast<int>(item.id), static_cast<int>(item.num)});
    }
    // The list is for the log only: 2 of item 5 and 1 of item 7 read "5 x2, 7 x1". It is built and
    // logged before the awards are moved into the next pop-up, which leaves the vector unfit for
    // use.
    std::string list;
    for (const AwardEntry& award : awards) {
        list += fmt::format("{}{} x{}", list.empty() ? "" : ", ", award.awardId, award.num);
    }
    platform::logf(platform::LogLevel::Info, "gift code: {} awards ({})", awards.size(), list);
    // The awards step one at a time over the screen that offered the code; a code that grants nothing
    // has nothing to step through.
    platform::Node* parent = parUI.get();
    if (!awards.empty() && parent != nullptr) {
        parent->addChild(FreshmanTaskChangeUI::create(std::move(awards)), kAwardZ);
    }
    stop();
}
