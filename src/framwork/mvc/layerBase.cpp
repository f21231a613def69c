/*
 * Shows the layer through the shared scene manager and detaches it through its own node.
 */
#include "framwork/mvc/layerBase.h"

#include "framwork/fw.h"
#include "framwork/mvc/sceneManager.h"

layerBase* layerBase::run() {
    fw.sceneManager->displayLayer(nodeRef());
    return this;
}

void layerBase::dtor() {
    node()->removeFromParent(true);
}
