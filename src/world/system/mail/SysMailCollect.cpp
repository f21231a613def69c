/*
 * Claims the system mails through a short-lived node on the map. start() adds the node, listens
 * for list pages and sends the request, directly or after a relink; onPage agrees to the mails of
 * a page and gathers their awards. On the last page or a failed reply the node removes itself, and
 * gathered awards go to the pop-up.
 */
#include "world/system/mail/SysMailCollect.h"

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "rank.pb.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/MailMessages.h"
#include "world/system/MapHost.h"
#include "world/system/ServerLink.h"
#include "world/system/WaitingOverlay.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kAwardZ = 99999;

void sendRequest(const protoData::OutgoingMessage& message) {
    if (g_gi != nullptr) {
        g_gi->sendRequest(message.key, message.fields);
    }
}

void requestList() {
    if (g_gi != nullptr && g_gi->uiUtil) {
        g_gi->uiUtil->addLoadingUI(g_LoadingOutTime);
    }
    sendRequest(protoData::sysMailListReq(static_cast<std::uint64_t>(GAME_DATA_INFO.roleid_t.value)));
}

}  // namespace

void SysMailCollect::start(platform::Node* map) {
    // The tagged child marks a running claim, so a second start on the same map does nothing until
    // the first has removed itself.
    if (map == nullptr || map->getChildByTag(kTag) != nullptr || g_gi == nullptr || !g_gi->network) {
        return;
    }
    // A waiting overlay that runs out on the map shows the connection-failed dialog.
    GAME_DATA_INFO.showNotNetPrompet_t.value = true;
    platform::RefPtr<SysMailCollect> collect = platform::makeRef<SysMailCollect>();
    map->addChild(collect, 0, kTag);
    if (auto entry = g_gi->protocol.find("gsSysMailList_R"); entry != g_gi->protocol.end()) {
        // A raw pointer suffices for the listener, because onExit removes it when the node leaves
        // the map. A strong reference would keep the node alive through its own callback.
        SysMailCollect* self = collect.get();
        collect->handle_ = g_gi->network->addEventListener(
            entry->second, [self](const platform::Value& event) { self->onPage(event); });
    }
    if (g_connetNetStatus) {
        requestList();
        return;
    }
    // Not linked: the request goes out once the login or reconnect has completed, while the claim stands.
    if (g_gi != nullptr && g_gi->uiUtil) {
        g_gi->uiUtil->addLoadingUI(g_LoadingOutTime);
    }
    // Held weakly because the claim may have left the map before the relink completes; then no
    // request goes out.
    platform::WeakRef<platform::Node> weak(collect.get());
    auto guarded = [weak] {
        if (weak.get() != nullptr) {
            requestList();
        }
    };
    serverLink::relinkThen(guarded);
}

void SysMailCollect::onPage(const platform::Value& event) {
    // removeFromParent below may drop the last other reference; this one keeps the node and
    // awards_ valid until the method returns.
    platform::RefPtr<platform::Node> hold(this);
    waitingOverlay::hide();
    const ReceivedReply received = readReply(event);
    const auto* page = received.as<rankproto::MailListRsp>();
    if (!received.ok() || page == nullptr) {
        removeListener();
        removeFromParent();
        return;
    }
    const protoData::MailListPage read = protoData::readMailListRsp(*page);
    for (const protoData::MailEntry& mail : read.mails) {
        sendRequest(protoData::checkMailReq(mail.id, true, mail.tag));
    }
    // Awards add up over the pages: 3 from the first and 2 from the last give a pop-up of 5.
    for (const protoData::Item& item : protoData::systemMailAwards(read.mails)) {
        awards_.push_back({item.id, item.num});
    }
    if (!read.last) {
        return;
    }
    platform::logf(platform::LogLevel::Info, "system mail: {} mails, {} awards", read.mails.size(),
                   awards_.size());
    // Read before removeFromParent, after which the node has no parent to ask.
    platform::Node* map = getParent();
    removeListener();
    removeFromParent();
    if (map != nullptr && !awards_.empty() && map->getChildByTag(g_UI_tag_SYSMAILUI) == nullptr) {
        // The mails are collected: the map's system-mail icon goes before the awards show, and stays
        // away until the server announces new system mails.
        if (auto* stageMap = MapHost::of(map)) {
            stageMap->sysmailCallBack(platform::Value::record({{"value", 0}}));
        }
        NodePtr<MailSysUI> popup = MailSysUI::create(map, std::move(awards_));
        map->addChild(popup, kAwardZ, g_UI_tag_SYSMAILUI);
    }
}

void SysMailCollect::onExit() {
    removeListener();
    platform::Node::onExit();
}

void SysMailCollect::removeListener() {
    if (!handle_.empty() && g_gi != nullptr && g_gi->network) {
        g_gi->network->removeEventListener(handle_);
    }
    // An empty handle marks the listener as gone, so the further call from onExit after onPage has
    // removed it does nothing.
    handle_.clear();
}
