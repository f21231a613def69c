/*
 * Builds a loading scene whose screen, on entering, makes the component load its images
 * asynchronously. The screen and the loader reach the component through weak references, so either
 * may outlive it. The preload list and the end callback are read when the screen enters, so both
 * have to be set before then.
 */
#include "framwork/engine/preloadSceneProtocol.h"

#include <utility>

#include "framwork/engine/addImageAsync.h"
#include "framwork/fw.h"
#include "framwork/logger/PlainPrint.h"
#include "framwork/mvc/sceneBase.h"
#include "framwork/mvc/uiBase.h"
#include "platform/anim/ArmatureDataManager.h"

namespace {

// The loading screen: tells the component when it enters.
class pspLoadingUI : public uiBase {
  public:
    void onEnter() override {
        // The function is empty until psp_create assigns it, and calling an empty std::function
        // throws.
        if (entered) {
            entered();
        }
    }
    std::function<void()> entered;
};

}  // namespace

preloadSceneProtocol::preloadSceneProtocol() : Component(std::string(kName)) {}

GameObject* preloadSceneProtocol::exportMethods() {
    exportMethods_({"__psp_reg_load_callback", "__psp_load_one", "__psp_create", "__psp_is_need_to_preload"});
    return getTarget();
}

void preloadSceneProtocol::psp_reg_load_callback(std::function<void()> callback) {
    _load_callback = std::move(callback);
}

void preloadSceneProtocol::psp_load_one(const std::string& path) {
    PlainPrint::printf("loaded %s", path);
}

platform::RefPtr<platform::Scene> preloadSceneProtocol::psp_create() {
    platform::ArmatureDataManager::instance().addArmatureFileInfo(std::string(kLoadingAnimation));
    NodePtr<sceneBase> scene = sceneBase::create();
    NodePtr<pspLoadingUI> screen = uiBase::create<pspLoadingUI>(kLoadingLayout);
    // Assigned before the screen joins the scene, so the hook is in place by the time the screen
    // can enter.
    screen->entered = [weak = platform::WeakRef<preloadSceneProtocol>(this)] {
        if (preloadSceneProtocol* self = weak.get()) {
            self->startLoading();
        }
    };
    scene->addChild(screen);
    return scene;
}

void preloadSceneProtocol::startLoading() {
    // Stops for a list that was never set; a list that is set but empty passes and starts the
    // loader without images.
    if (!_preload_table) {
        fw.logger.check(false, "you can't set preload table in a scene which setuped preload com");
        return;
    }
    std::shared_ptr<addImageAsync> loader = addImageAsync::create();
    for (const std::string& path : *_preload_table) {
        loader->addImage(path);
    }
    // Both callbacks are installed before startLoad, so that even an image finishing at once would
    // be reported.
    loader->setStepCallBack([weak = platform::WeakRef<preloadSceneProtocol>(this)](const std::string& path) {
        if (preloadSceneProtocol* self = weak.get()) {
            self->psp_load_one(path);
        }
    });
    loader->setCallBack(_load_callback);
    loader->startLoad();
}
