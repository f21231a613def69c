#include "world/system/login/StageSy/StageSystem.h"

#include "config/config.h"
#include "config/constName.h"
#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"
#include "platform/scene/Director.h"
#include "world/system/PlaceholderScene.h"

StageSystem::StageSystem() {
    init();
}

void StageSystem::run(const platform::Value&) {
    platform::Director::instance().setDesignResolutionSize(g_resolutionSize.width, g_resolutionSize.height,
                                                           4);
    scene_ = makePlaceholderScene(std::string(g_name_system_stageSystem));
    fw.sceneManager->display(scene_);
    g_GCStatusSystem = g_gameStatusSystem.StatusSystem_Stage;
}

void StageSystem::stop() {
    scene_.reset();
}
