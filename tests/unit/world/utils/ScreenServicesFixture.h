#pragma once
// The screen services on a headless director: the shipped layouts and config tables, a game object with
// an event center, the error parser and the UI utilities, one running scene, a recording sound device
// and the link and play-mode globals back at their start values. Frames step at 60 per second.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "framwork/fw.h"
#include "framwork/mvc/sceneBase.h"
#include "framwork/mvc/sceneManager.h"
#include "framwork/mvc/uiBase.h"
#include "game.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioEngine.h"
#include "platform/files/FileUtils.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Text.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/system/alertPrompt/AlertPromptPresenter.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

// Plays nothing and writes down the file of every effect started.
class RecordingAudio final : public platform::audio::AudioBackend {
  public:
    explicit RecordingAudio(std::vector<std::string>& played) : played_(played) {}
    const char* name() const override { return "recording"; }
    bool isSilent() const override { return true; }
    bool loadEffect(const std::string&) override { return true; }
    void unloadEffect(const std::string&) override {}
    bool playEffect(platform::audio::EffectHandle, const std::string& path, bool, float) override {
        played_.push_back(path);
        return true;
    }
    void stopEffect(platform::audio::EffectHandle) override {}
    void pauseEffect(platform::audio::EffectHandle) override {}
    void resumeEffect(platform::audio::EffectHandle) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    bool playMusic(const std::string&, bool, float) override { return true; }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float) override {}

  private:
    std::vector<std::string>& played_;
};

class ScreenServicesFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        director().reset();
        fw.sceneManager = std::make_shared<sceneManager>();
        auto& files = platform::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(sourceRoot().string());
        files.setSearchPaths({"res/", ""});
        tables_ = std::make_unique<mdataManager>();
        platform::audio::AudioEngine::instance().setBackend(std::make_unique<RecordingAudio>(played));

        savedIos_ = PLATFORM_IOS;
        savedAndroid_ = PLATFORM_ANDROID;
        PLATFORM_IOS = false;
        PLATFORM_ANDROID = true;
        g_GameModelTypeAlert = false;
        g_connetNet_sendStatus = false;
        g_connetNet_logining = false;
        g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Login;
        g_GameModel_Type = g_GameModelType_t.GameServer_Model;
        GAME_DATA_INFO.showNotNetPrompet_t.value = false;
        GAME_DATA_INFO.loginPromptTag_t.value = 0;

        game_.eventCenter = EventProtocol::create();
        game_.errorParser = errorParser::create(game_.eventCenter);
        game_.uiUtil = std::make_unique<UIUtil>();
        game_.uiUtil->setNetworkSource([this] { return game_.network.get(); });
        installAlertPrompt(*game_.errorParser, *game_.uiUtil);
        g_gi = &game_;
        game_.eventCenter->addEventListener(g_name_event_netStatus, [this](const platform::Value& e) {
            netStatus.push_back(e.get("netStatus").asBool());
        });

        scene_ = sceneBase::create();
        fw.sceneManager->display(scene_);
        frames(1);
    }

    void TearDown() override {
        director().reset();
        fw.sceneManager = std::make_shared<sceneManager>();
        scene_ = nullptr;
        g_gi = nullptr;
        g_GameModelTypeAlert = false;
        g_connetNet_sendStatus = false;
        g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Login;
        PLATFORM_IOS = savedIos_;
        PLATFORM_ANDROID = savedAndroid_;
        platform::audio::AudioEngine::instance().setBackend(platform::audio::createSilentBackend());
        tables_.reset();
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
    }

    static platform::Director& director() { return platform::Director::instance(); }
    static platform::InputDispatcher& input() { return director().input(); }
    platform::Scene* scene() const { return scene_.get(); }
    errorParser& parser() { return *game_.errorParser; }
    UIUtil& uiUtil() { return *game_.uiUtil; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director().stepFrame(kDt);
        }
    }
    // Steps frames until `seconds` of frame time have passed.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }

    // The direct children of the running scene under the tag.
    int countTagged(int tag) const {
        int count = 0;
        for (const auto& child : scene_->getChildren()) {
            count += child->getTag() == tag ? 1 : 0;
        }
        return count;
    }
    platform::Node* alert() const { return scene_->getChildByTag(g_UI_tag_Alert_UI); }
    // The text the current alert shows in its text widget.
    std::string alertText(const char* widget) const {
        auto* screen = dynamic_cast<uiBase*>(alert());
        return screen == nullptr ? "<none>"
                                 : screen->seekWidgetByName<platform::ui::TextBase>(widget)->getString();
    }
    std::string toastText() const { return alertText("100CWTS_WenZitext"); }

    void pressBack() {
        input().dispatchKeyPressed(platform::KeyCode::Back);
        input().dispatchKeyReleased(platform::KeyCode::Back);
    }

    // A stage map on the running scene with windows open under the given tags.
    platform::Node* addStageMap(std::initializer_list<int> windowTags = {}) {
        platform::RefPtr<platform::Node> stage = platform::Node::create();
        scene_->addChild(stage, 0, g_UI_tag_StageUI);
        for (int tag : windowTags) {
            stage->addChild(platform::Node::create(), 0, tag);
        }
        return stage.get();
    }

    static std::string errorText(int id) { return g_mdata_c_errortext->getById(id)->getText(); }

    static std::filesystem::path sourceRoot() {
        // As the board tests do: the source tree named by the environment wins over this file's own path,
        // which the compiler may have made relative to the build directory.
        if (const char* env = std::getenv("HEXPOP_RESOURCE_DIR"); env && *env) {
            return env;
        }
        // This file sits in tests/unit/world/utils/.
        return std::filesystem::path(HEXPOP_SOURCE_DIR);
    }

    std::vector<std::string> played;
    std::vector<bool> netStatus;

  private:
    game game_;
    std::unique_ptr<mdataManager> tables_;
    NodePtr<sceneBase> scene_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
    bool savedIos_ = false;
    bool savedAndroid_ = false;
};
