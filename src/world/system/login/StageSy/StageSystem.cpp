/*
 * Starts and ends the chapter map. run loads the shared sheets and armatures, sets the design
 * resolution, then builds and displays the scene from its three arguments. The scene gets a
 * pointer to images_, so this system has to outlive it. stop drops only the system's own reference
 * to the scene.
 */
#include "world/system/login/StageSy/StageSystem.h"

#include "config/config.h"
#include "config/constName.h"
#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"
#include "game.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/Director.h"
#include "platform/scene/SpriteFrameCache.h"
#include "resList.h"
#include "world/system/login/StageSy/StageScene.h"
#include "world/system/login/StageSy/StageSelPropUI.h"
#include "world/utils/userDefaultData.h"

StageSystem::StageSystem() {
    init();
}

void StageSystem::run(const platform::Value& args) {
    auto& frames = platform::SpriteFrameCache::instance();
    for (const char* sheet : {"Battle/Animation/Common.plist", "Stage/Image/Stage_Button.plist"}) {
        if (!frames.isSpriteFramesWithFileLoaded(sheet)) {
            frames.addSpriteFramesWithFile(sheet);
        }
    }
    auto& armatures = platform::ArmatureDataManager::instance();
    armatures.addArmatureFileInfo(std::string(g_name_animation_Map_Common_Animation));
    armatures.addArmatureFileInfo(std::string(g_name_animation_Common_UI_Animation));
    armatures.addArmatureFileInfo(std::string(g_name_animation_Common_UI2_Animation));
    platform::Director::instance().setDesignResolutionSize(g_resolutionSize.width, g_resolutionSize.height,
                                                           4);

    const bool replay = args.at(0).asBool();
    const int cpLevel = static_cast<int>(args.at(1).asInt());
    const int isShowUnlock = static_cast<int>(args.at(2).asInt());
    // Cleared before the new map stands; a start left over from before would otherwise make the
    // next one do nothing.
    StageSelPropUI::resetStarting();
    NodePtr<StageScene> scene = StageScene::create(replay, cpLevel, isShowUnlock, &images_);
    scene_ = platform::RefPtr<platform::Scene>(scene.get());
    fw.sceneManager->display(scene_);

    auto& audio = platform::audio::AudioEngine::instance();
    // Without a game object or user data the music counts as on, and only a stored 0 turns it off.
    // Music that is already playing is not restarted.
    const bool musicOn = g_gi == nullptr || !g_gi->_ud || g_gi->_ud->getMusicInteger_Value("music_t") != 0;
    if (!audio.isMusicPlaying() && musicOn) {
        audio.playMusic(std::string(g_name_music_background_map), true);
    }
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Stage;
}

void StageSystem::stop() {
    scene_.reset();
}
