/*
 * Runs the real game inside the test process and drives it by hand. Each case starts it on its own
 * writable folder and shuts it down again, resetting the Director at both ends because that
 * instance is shared by the whole process. Input is only queued, and time moves only when frames
 * are stepped, so the helpers for taps, keys and the map step frames themselves. Requests leave
 * through a sink that appends them to `sent`, which restarting the game within a case does not
 * empty.
 */
#include "tests/unit/support/GameFixture.h"

#include "config/config.h"
#include "config/constName.h"
#include "entry.h"
#include "game.h"
#include "platform/base/ErrorGuard.h"
#include "platform/files/FileUtils.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widget.h"
#include "tests/support/TempDir.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/utils/errorParser.h"

void GameFixture::SetUp() {
    dir_ = folder_ / "writable";
    startGame();
}

void GameFixture::TearDown() {
    stopGame();
}

void GameFixture::startGame() {
    // The link's mode as a fresh process has it: a case that broke the link (a kick-out leaves the break
    // mode) would otherwise have the next game's toasts close its map's windows.
    resetConstNameState();
    g_GameModelTypeAlert = false;
    // The director is emptied and the writable path set before runEntry, so that the game starts
    // on this case's folder from its first step.
    platform::Director::instance().reset();
    platform::FileUtils::instance().setWritablePath(dir_.string());
    runEntry();
    ASSERT_NE(g_gi, nullptr);
    // The key arrives as a view and the fields by reference, so both are copied to outlast the
    // call. The sink holds `this` and must not be called after the fixture is gone.
    g_gi->requestSink = [this](std::string_view key, const platform::Value& fields) {
        sent.push_back({std::string(key), fields.clone()});
    };
}

void GameFixture::stopGame() {
    g_connetNetStatus = false;
    shutdownGame();
    platform::setUncaughtErrorHandler(nullptr);
    platform::Director::instance().reset();
}

void GameFixture::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // The step is fixed, whatever the real time: 3 frames are 0.05 seconds of game time.
        platform::Director::instance().stepFrame(1.0f / 60);
    }
}

StageUI* GameFixture::openMap(const platform::Value& args) {
    if (systemBase* running = g_gi->getSystem(g_gi->_last_run_system)) {
        running->stop();
    }
    g_gi->runSystem(g_name_system_stageSystem, args);
    frames(3);
    return StageUI::S_UI();
}

StageUI* GameFixture::openBareMap() {
    StageUI* map = openMap();
    if (map != nullptr) {
        map->promptQueue().clear();
        map->node()->removeChildByTag(g_UI_tag_PlotAnimateUI);
    }
    return map;
}

void GameFixture::tapWidget(platform::ui::Widget* widget) {
    const platform::Size size = widget->getContentSize();
    // The centre is given in the widget's own space, so a 100 by 40 widget is touched at (50, 20)
    // before the conversion.
    const platform::Vec2 at = widget->convertToWorldSpace({size.width / 2, size.height / 2});
    auto& input = platform::Director::instance().input();
    input.queueTouchBegan(1, at);
    frames(1);
    input.queueTouchEnded(1, at);
    frames(1);
}

void GameFixture::pressBack(int framesAfter) {
    auto& input = platform::Director::instance().input();
    input.queueKeyPressed(platform::KeyCode::Back);
    input.queueKeyReleased(platform::KeyCode::Back);
    frames(framesAfter);
}

// Climbs the parents up to the running scene. The scene itself counts as inside; a null or
// detached node does not.
bool GameFixture::inScene(platform::Node* node) {
    for (platform::Node* n = node; n != nullptr; n = n->getParent()) {
        if (n == platform::Director::instance().getRunningScene()) {
            return true;
        }
    }
    return false;
}

// Two records are nested, so listeners find the code at data.retcode and the message at data.data.
// Ownership of the message passes to the ProtocolMessage; without one the inner data is a default
// Value.
platform::Value GameFixture::replyFrame(int retcode, std::unique_ptr<google::protobuf::Message> message) {
    platform::Value body;
    if (message) {
        body = platform::Value(
            platform::RefPtr<platform::Ref>(platform::makeRef<ProtocolMessage>(std::move(message))));
    }
    return platform::Value::record(
        {{"data", platform::Value::record({{"retcode", retcode}, {"data", body}})}});
}

std::vector<std::string> GameFixture::sentKeys() const {
    std::vector<std::string> keys;
    for (const SentRequest& request : sent) {
        keys.push_back(request.key);
    }
    return keys;
}

std::vector<SentRequest> GameFixture::sentOf(std::string_view key) const {
    std::vector<SentRequest> found;
    for (const SentRequest& request : sent) {
        if (request.key == key) {
            found.push_back(request);
        }
    }
    return found;
}
