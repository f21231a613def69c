/*
 * Forwards the scene templates' show and stop requests to the scene manager in fw.
 */
#include "framwork/mvc/sceneBase.h"

#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"

void sceneDetail::display(const platform::RefPtr<platform::Scene>& scene) {
    fw.sceneManager->display(scene);
}

void sceneDetail::popScene() {
    fw.sceneManager->popScene();
}
