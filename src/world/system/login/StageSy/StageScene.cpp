/*
 * Wraps the map screen in a scene node named stagemap, with the transiting UI added on top when
 * uiUtil exists.
 */
#include "world/system/login/StageSy/StageScene.h"

#include "game.h"
#include "world/system/login/StageSy/StageUI.h"
#include "world/utils/UIUtil.h"

NodePtr<StageScene> StageScene::create(bool replay, int cpLevel, int isShowUnlock,
                                       StageImageManager* images) {
    NodePtr<StageScene> scene = makeNodeBacked<StageScene>();
    scene->replay_ = replay;
    scene->cpLevel_ = cpLevel;
    scene->isShowUnlock_ = isShowUnlock;
    scene->images_ = images;
    scene->setName("stagemap");
    // build() reads the four members set above, so it has to come after them.
    scene->build();
    return scene;
}

void StageScene::build() {
    NodePtr<StageUI> map = StageUI::create(replay_, cpLevel_, isShowUnlock_, images_);
    node()->addChild(map);
    if (g_gi != nullptr && g_gi->uiUtil) {
        g_gi->uiUtil->addTransitingUI(1, {}, {}, node());
    }
}
