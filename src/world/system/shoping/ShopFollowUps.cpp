#include "world/system/shoping/ShopFollowUps.h"

#include <string>

#include "game.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"
#include "world/system/friend/ShopFriendListUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/utils/errorParser.h"

namespace {

constexpr int kTextNotEnoughLeaves = 120;  // c_errortext

void toast(const std::string& text) {
    if (g_gi != nullptr && g_gi->errorParser && !text.empty()) {
        g_gi->errorParser->addAlertUi(errorParser::alert_Type.alertTypeErr, text);
    }
}

}  // namespace

int shopResultTextId(bool result, bool isPayResult) {
    if (isPayResult) {
        return result ? 107 : 109;
    }
    return result ? 101 : 103;
}

void showShopBuyResult(platform::Node*, const ShopResult& r) {
    const int id = shopResultTextId(r.result, r.isPayResult);
    platform::logf(platform::LogLevel::Info, "shop: purchase {} (result text {})",
                   r.result ? "succeeded" : "failed", id);
    if (g_mdata_c_purchasetext != nullptr) {
        if (const auto row = g_mdata_c_purchasetext->getById(id)) {
            toast(row->getText());
        }
    }
    // The result's close hands over to the endless start panel.
    if (auto* map = dynamic_cast<StageUI*>(r.endlessMap.get())) {
        map->addChildSelEndlessUI();
    }
}

void openRechargeScreen(uiBase*) {
    platform::logLine(platform::LogLevel::Info, "shop: too few leaves; the recharge screen");
    if (g_gi != nullptr && g_gi->errorParser) {
        toast(g_gi->errorParser->idToStr(kTextNotEnoughLeaves));
    }
}

void openAskFriends(platform::Node* parent, int tag) {
    ShopFriendListUI::openOn(parent, tag);
}
