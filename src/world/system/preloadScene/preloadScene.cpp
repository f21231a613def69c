/*
 * Gives the scene its whole content, one newly created preloadUI child.
 */
#include "world/system/preloadScene/preloadScene.h"

#include "world/system/preloadScene/preloadUI.h"

void preloadScene::init() {
    node()->addChild(preloadUI::create());
}
