// The executable bought leaves on the recharge screen by script, online against the development servers
// with the desktop phone's store: headless on the paced clock, and in a window when a display exists.
// The screenshots stay in the test's folder of the build tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/integration/devserver/DevServerProcess.h"
#include "tests/integration/login/LoginRoadFixture.h"

namespace {

std::string runShopScript(const std::filesystem::path& dir, int loginPort, const std::string& mode) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json")
        << "{\"g_SerPort\": [{\"g_lSIp\": \"127.0.0.1\", \"g_lSPort\": " << loginPort
        << "}], \"phone\": {\"platform\": \"android\", \"purchaseResult\": "
           "\"paid\", \"adReady\": false}}\n";
    const std::string command = "cd '" + dir.string() + "' && HEXPOP_WRITABLE_DIR='" +
                                (dir / "data").string() + "' HEXPOP_SETTINGS='" +
                                (dir / "settings.json").string() + "' SDL_AUDIODRIVER=dummy '" +
                                HEXPOP_PROGRAM + "' " + mode + " --script '" + HEXPOP_SOURCE_ROOT +
                                "/tests/integration/scripts/shop-buy-leaves.txt' 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        output.append(chunk, n);
    }
    output += ::pclose(pipe) == 0 ? "\nexit 0\n" : "\nexit failed\n";
    return output;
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
