#include "framwork/mvc/sceneManager.h"

#include "framwork/utils/assert.h"
#include "platform/scene/Director.h"

void sceneManager::display(const platform::RefPtr<platform::Scene>& scene) {
    _scene = scene;
    platform::Director::instance().replaceScene(scene);
}

void sceneManager::displayLayer(const platform::RefPtr<platform::Node>& layer) {
    fwAssert(_scene != nullptr, "you must run a scene first");
    _scene->addChild(layer);
}
