// The executable bought leaves on the recharge screen by script, online against the development servers
// with the desktop phone's store: headless on the paced clock, and in a window when a display exists.
// The screenshots stay in the test's folder of the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/integration/GameScriptRun.h"
#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"

namespace {

std::string runShopScript(const std::filesystem::path& dir, int loginPort, const std::string& mode) {
    writeServerSettings(
        dir / "settings.json", loginPort,
        "\"phone\": {\"platform\": \"android\", \"purchaseResult\": \"paid\", \"adReady\": false}");
    const GameRun run =
        runGame({dir, dir / "data", dir / "settings.json"},
                scriptArguments(sourceScript("tests/integration/scripts/shop-buy-leaves.txt"), mode));
    return run.output + (run.status == 0 ? "\nexit 0\n" : "\nexit failed\n");
}

void expectBought(const std::string& output, const std::filesystem::path& dir) {
    // A new role holds 50 leaves; the first row gives 100 (its 100 on top are not the store's).
    EXPECT_TRUE(std::regex_search(
        output, std::regex("scene stagemap[^]*recharge screen: balance 50[^]*recharge "
                           "screen: open[^]*charge request: order [0-9]+ [^]*charge "
                           "success: order [0-9]+[^]*recharge screen: balance "
                           "150[^]*purchase result: success \\(leaves\\)[^]*recharge screen: balance 94[^]*"
                           "script finished: 38 steps[^]*exit 0")))
        << output;
    EXPECT_EQ(output.find("script failed"), std::string::npos) << output;
    for (const char* shot :
         {"shop-top-up.png", "shop-bought.png", "shop-gifts.png", "shop-gift-result.png"}) {
        EXPECT_TRUE(std::filesystem::exists(dir / shot)) << shot;
    }
}

TEST(ShopScriptTest, LeavesBoughtOnTheRechargeScreenOnline) {
    DevServerProcess server;
    ASSERT_TRUE(server.started());
    const std::filesystem::path dir = std::filesystem::current_path() / "shop-script-headless";
    std::filesystem::remove_all(dir);
    expectBought(runShopScript(dir, server.loginPort(), "--headless --realtime"), dir);
}

TEST(ShopScriptWindowTest, LeavesBoughtOnTheRechargeScreenInAWindow) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "no display: skipped";
    }
    DevServerProcess server;
    ASSERT_TRUE(server.started());
    const std::filesystem::path dir = std::filesystem::current_path() / "shop-script-window";
    std::filesystem::remove_all(dir);
    expectBought(runShopScript(dir, server.loginPort(), ""), dir);
}

}  // namespace
