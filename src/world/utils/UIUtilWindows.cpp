// The open-window tests of UIUtil: whether the stage map in the running scene has a window open.
#include "platform/scene/Scene.h"
#include "world/utils/UIUtil.h"

bool UIUtil::stageOpenWindowFrame() {
    platform::Scene* scene = uiRunningScene();
    if (scene == nullptr) {
        return false;
    }
    platform::Node* stage = scene->getChildByTag(g_UI_tag_StageUI);
    if (stage == nullptr) {
        return false;
    }
    for (int tag : stageWindowTags) {
        if (stage->getChildByTag(tag) != nullptr) {
            return true;
        }
    }
    return false;
}

bool UIUtil::gameingOpenWindowFrame() {
    return stageOpenWindowFrame();
}
