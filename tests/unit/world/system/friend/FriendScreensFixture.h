#pragma once
// A started game over the stage map for the friend screens: their requests caught before the network,
// the link up, a server time, the player's records, friend lists made to measure, and replies built as
// the network client hands them over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "gs.pb.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "tests/unit/support/GameFixture.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/friend/AddFriendUI.h"
#include "world/system/friend/ForwardFriendUI.h"
#include "world/system/friend/FriendUI.h"
#include "world/system/friend/NearPlayUI.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

inline constexpr std::int64_t kSelf = 77;

class FriendScreensTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        online();
    }
    // The game started again on the same save, online as at the first start.
    void start() {
        startGame();
        online();
    }
    // The link up, a server time and the player's own records.
    static void online() {
        g_connetNetStatus = true;
        serverTimeCount = 1'000'000;
        data().roleid_t.value = kSelf;
        data().otherName_t.value = "Me";
        data().headIcon_t.value = 3;
    }
    static bool active(uiBase* ui, const std::string& name) {
        platform::ui::Widget* w = ui->seekWidgetByName(name);
        return w->isVisible() && w->isTouchEnabled() && w->isBright();
    }
    static FriendEntry entry(std::int64_t roleid, std::int64_t stage, std::int64_t stars,
                             std::int64_t icon = 2) {
        FriendEntry e;
        e.roleid = roleid;
        e.stageLevel = stage;
        e.starSum = stars;
        e.iconid = icon;
        e.name = "Friend " + std::to_string(roleid);
        return e;
    }
    // The player's own row and `n` friends 1001, 1002, ... on descending stages.
    static void friends(std::size_t n) {
        data().friendList_t.value = {entry(kSelf, 1, 0)};
        for (std::size_t i = 0; i < n; ++i) {
            data().friendList_t.value.push_back(
                entry(1001 + static_cast<std::int64_t>(i), 200 - static_cast<std::int64_t>(i), 3));
        }
    }
    static FriendUI* openFriends(StageUI* map) {
        FriendUI::openOnMap(map->node());
        frames(30);
        return FriendUI::openWindow();
    }
    static std::vector<FriendItemUI*> rows(FriendUI* window) {
        std::vector<FriendItemUI*> out;
        for (const auto& item :
             window->seekWidgetByName<platform::ui::ListView>("03HY_LieBiaoChenglist")->getItems()) {
            out.push_back(dynamic_cast<FriendItemUI*>(item.get()));
        }
        return out;
    }
    static void addPlayer(google::protobuf::RepeatedPtrField<PbCommon::FriendCliInfo>* list, int id,
                          int icon = 2) {
        PbCommon::FriendCliInfo* info = list->Add();
        info->set_roleid(std::to_string(id));
        info->set_name("Player " + std::to_string(id));
        info->set_level(static_cast<std::uint32_t>(id % 70));
        info->set_score(9);
        info->set_iconid(static_cast<std::uint32_t>(icon));
    }
};
