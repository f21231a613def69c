/*
 * Replaces the running scene, either directly or by way of a preload scene while textures load.
 * Both ways end in show, which records the scene that displayLayer later adds to.
 */
#include "framwork/mvc/sceneManager.h"

#include "framwork/engine/addImageAsync.h"
#include "framwork/mvc/sceneBase.h"
#include "framwork/utils/assert.h"
#include "platform/scene/Director.h"

void sceneManager::display(const platform::RefPtr<platform::Scene>& scene) {
    const auto* preload = dynamic_cast<const ScenePreload*>(scene.get());
    if (preload == nullptr || !preload->isNeedPreload()) {
        show(scene);
        return;
    }
    fwAssert(static_cast<bool>(preload->getPreloadScene()),
             "you must set a prelaod scene to display when loading res");
    // Must come before startLoad: an empty list completes inside that call, and the target's show
    // has to be the last one.
    show(preload->getPreloadScene()());

    std::shared_ptr<addImageAsync> loader = addImageAsync::create();
    for (const std::string& path : *preload->getPreloadRes()) {
        loader->addImage(path);
    }
    // The hold keeps the target scene alive while it is in no scene tree.
    loader->setCallBack([this, alive = std::weak_ptr<char>(alive_), hold = scene]() mutable {
        // Moved to a local so the extra reference ends with this call, not with the loader's
        // callback.
        platform::RefPtr<platform::Scene> target = std::move(hold);
        if (!alive.expired() && target != nullptr) {
            show(target);
        }
    });
    loader->startLoad();
}

void sceneManager::show(const platform::RefPtr<platform::Scene>& scene) {
    // The reference is weak, so displayLayer also asserts once the recorded scene has died.
    _scene = platform::WeakRef<platform::Scene>(scene.get());
    platform::Director::instance().replaceScene(scene);
}

void sceneManager::displayLayer(const platform::RefPtr<platform::Node>& layer) {
    platform::Scene* scene = _scene.get();
    fwAssert(scene != nullptr, "you must run a scene first");
    scene->addChild(layer);
}
