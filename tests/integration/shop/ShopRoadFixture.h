#pragma once
// A game object logged in to the development servers on the bare stage map (past a new player's
// prompts), with the player's leaves and energy set through the server's GM instructions, a way to press
// widgets the way a finger does, and the server's log to count the requests it received.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "framwork/net/SocketTCP.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "tests/integration/login/LoginRoadFixture.h"
#include "tests/integration/login/MapPromptsPass.h"
#include "world/network/network.h"
#include "world/system/login/LoginSy/testDataHandler.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"
#include "world/system/shoping/ShopBuyResultUI.h"

class ShopRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.started());
        beforeStart();
        game =
            std::make_unique<LoginGame>(saveDir.path(), server.loginPort(), server.gamePort(), "device-shop");
        game->road().loginHandler(g_LoginChannel.LOGINC_START);
        ASSERT_TRUE(game->pump([&] { return game->onStageMap(); })) << "the stage map did not open";
        ASSERT_TRUE(game->pump([] { return StageUI::S_UI() != nullptr; }, 60));
        ASSERT_TRUE(passMapPrompts(*game)) << "a prompt of the map still stands";
    }
    void TearDown() override { game.reset(); }
    // What a case sets before the game starts (the desktop phone's answers).
    virtual void beforeStart() {}

    // Sets the player's leaves and energy on the server and waits for their pushes.
    void setPlayer(std::int64_t money, std::int64_t energy) {
        testDataHandler::connectGmInstruction("money " + std::to_string(money));
        testDataHandler::connectGmInstruction("spirit " + std::to_string(energy));
        ASSERT_TRUE(game->pump([&] {
            return GAME_DATA_INFO.money_t.value == money && GAME_DATA_INFO.curEnergy_t.value == energy;
        })) << "money "
            << GAME_DATA_INFO.money_t.value << ", energy " << GAME_DATA_INFO.curEnergy_t.value;
    }

    StageUI* map() const { return StageUI::S_UI(); }

    // The first node of type T (named `name` when given) in the running scene, in drawing order.
    template <class T = platform::Node>
    static T* find(std::string_view name = {}) {
        platform::Scene* scene = platform::Director::instance().getRunningScene();
        return scene != nullptr ? findUnder<T>(scene, name) : nullptr;
    }
    template <class T>
    static T* findUnder(platform::Node* node, std::string_view name) {
        for (const auto& child : node->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child.get());
                typed != nullptr && (name.empty() || child->getName() == name) && child->isVisible()) {
                return typed;
            }
            if (T* deeper = findUnder<T>(child.get(), name)) {
                return deeper;
            }
        }
        return nullptr;
    }

    // A finger's press and release on the centre of the widget; `gap` frames between them.
    void tap(platform::ui::Widget* widget, int gap = 1) {
        ASSERT_NE(widget, nullptr);
        const platform::Size size = widget->getContentSize();
        const platform::Vec2 at = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        auto& input = platform::Director::instance().input();
        input.queueTouchBegan(1, at);
        game->run(gap);
        input.queueTouchEnded(1, at);
        game->run(1);
    }
    // The purchase result pop-up that ends a purchase: waits for it, checks what it tells and closes it
    // with its Close, as a player does.
    void closeResult(bool success, bool realMoney = false) {
        ShopBuyResultUI* result = nullptr;
        ASSERT_TRUE(game->pump([&] { return (result = find<ShopBuyResultUI>()) != nullptr; }, 240))
            << "no purchase result pop-up";
        EXPECT_EQ(result->result(), success);
        EXPECT_EQ(result->isPayResult(), realMoney);
        game->run(30);
        tap(result->seekWidgetByName("02GMCGSB_GuanBibutton"));
        ASSERT_TRUE(game->pump([&] { return find<ShopBuyResultUI>() == nullptr; }, 120))
            << "the result pop-up stays after its Close";
    }
    // The recharge screen opened over `screen` (too few leaves), or null.
    static ShopBuyMoneyUI* rechargeOver(platform::Node* screen) {
        platform::Node* node = screen != nullptr ? screen->getChildByTag(g_UI_tag_GlodCoinUI) : nullptr;
        return node != nullptr ? dynamic_cast<ShopBuyMoneyUI*>(node) : nullptr;
    }
    void pressBack() {
        auto& input = platform::Director::instance().input();
        input.queueKeyPressed(platform::KeyCode::Back);
        input.queueKeyReleased(platform::KeyCode::Back);
        game->run(1);
    }

    // Requests `key` the server received so far.
    int received(const std::string& key) const {
        int n = 0;
        std::istringstream in(readWhole(serverLog));
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t at = line.find(" " + key);
            const std::size_t end = at + key.size() + 1;
            n += line.find("recv ") != std::string::npos && at != std::string::npos &&
                 (end == line.size() || line[end] == ' ' || line[end] == '{');
        }
        return n;
    }
    // Hands the client a reply frame as if the server had sent it once more.
    void replayReply(std::uint32_t cmd, int retcode = 0) {
        ReceivedFrame frame;
        frame.cmd = cmd;
        frame.retcode = static_cast<std::uint16_t>(retcode);
        game->g().network->onData(platform::Value::record({{"data", SocketTCP::frameRecord(frame)}}));
    }

    TempFolder saveDir;
    std::filesystem::path serverLog = saveDir.path() / "devserver.log";
    DevServerProcess server{std::vector<std::string>{}, serverLog.string()};
    std::unique_ptr<LoginGame> game;
};
