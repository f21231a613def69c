// The share card over the map on a real window: the card in generated art, its share button pressed by
// touch, the composed picture written as a PNG and handed to the desktop phone, which keeps it under
// share/. The card's screenshot and the composed picture are kept beside the test's other pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/constName.h"
#include "entry.h"
#include "game.h"
#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/input/InputDispatcher.h"
#include "platform/native/DesktopPhone.h"
#include "platform/render/Window.h"
#include "platform/scene/Director.h"
#include "world/native/native.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/system/share/ShareDataManager.h"
#include "world/system/share/ShareUI.h"

namespace {

// Prefixes the name with the directory in HEXPOP_WINDOW_SHOTS: "shots" gives
// "shots/share-card.png". When the variable is unset the bare name is returned, which lands in the
// working directory.
std::string keptPath(const std::string& name) {
    const char* dir = std::getenv("HEXPOP_WINDOW_SHOTS");
    return (dir ? std::string(dir) + "/" : std::string()) + name;
}

// Advances the game by `n` steps of 1/60 s; the 90 after the touch are a second and a half.
void frames(int n) {
    for (int i = 0; i < n; ++i) {
        platform::Director::instance().stepFrame(1.0f / 60);
    }
}

TEST(WindowShareTest, TheShareButtonWritesTheComposedPictureAndThePhoneKeepsIt) {
    // Either variable is enough, for X11 or Wayland. The check comes before anything global is
    // changed, so a skip has nothing to undo.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display: skipped";
    }
    std::vector<std::string> log;
    // The lambda writes into the local `log`, so the former sink has to be back before the test
    // returns.
    platform::LogSink previous =
        platform::setLogSink([&log](platform::LogLevel, std::string_view line) { log.emplace_back(line); });
    platform::Director::instance().reset();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hexpop-window-share";
    std::filesystem::remove_all(dir);
    platform::FileUtils::instance().setWritablePath(dir.string());
    platform::Director::instance().setDesignResolutionSize(1080, 1920, platform::ResolutionPolicy::ShowAll);
    platform::render::Window window;
    ASSERT_TRUE(window.open({"share window test", {540, 960}, {540, 960}, true, false, false}));
    runEntry();
    ASSERT_NE(g_gi, nullptr);
    // Loaded once the game has started and before the button is pressed, so that the share goes to
    // the desktop phone.
    native.load(std::make_unique<platform::DesktopPhone>(platform::DesktopPhoneSettings{}));
    g_gi->runSystem(g_name_system_stageSystem, {});
    frames(30);
    StageUI* map = StageUI::S_UI();
    ASSERT_NE(map, nullptr);
    // Clears the manager's static state first, so that an earlier share cannot influence whether
    // the card is offered.
    ShareDataManager::reset();
    ASSERT_TRUE(ShareDataManager::checkShareScore(map->node(), shareRules::kFirstPlace));
    frames(40);
    auto* card = dynamic_cast<ShareUI*>(ShareDataManager::card());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(window.saveScreenshot(keptPath("share-card.png")));

    platform::ui::Widget* button = card->seekWidgetByName("100FX_QueRenFenXiangbutton");
    const platform::Size size = button->getContentSize();
    const platform::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
    auto& input = platform::Director::instance().input();
    // Queued touches are taken up by a frame, so the press gets a frame of its own before the
    // release is queued.
    input.queueTouchBegan(1, at);
    frames(1);
    input.queueTouchEnded(1, at);
    frames(90);
    EXPECT_TRUE(std::filesystem::exists(dir / "share/moments-1.png"));
    // Asks the manager and not `card`, a raw pointer that must not be used once the card may have
    // closed.
    EXPECT_EQ(ShareDataManager::card(), nullptr) << "the shared card closes";
    std::error_code ec;
    // Overwriting lets the test run again over its old picture. With `ec` a failed copy is
    // reported by the EXPECT and does not throw, so the clean-up below still runs.
    std::filesystem::copy_file(dir / ShareUI::kScreenshot, keptPath("share-picture.png"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << ec.message();
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("placeholder"), std::string::npos) << line;
    }

    // Undone from the top down: the share state, the game, its error handler, the window, the
    // director. The sink goes last, so it still takes what the shutdown logs.
    ShareDataManager::reset();
    shutdownGame();
    platform::setUncaughtErrorHandler(nullptr);
    window.close();
    platform::Director::instance().reset();
    std::filesystem::remove_all(dir);
    platform::setLogSink(previous);
}

}  // namespace
