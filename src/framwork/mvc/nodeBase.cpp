#include "framwork/mvc/nodeBase.h"

void NodeEventHooks::relayNodeEvents(platform::Node* node) {
    // The handler lives in the node that this object is, so `this` is alive whenever it runs.
    node->setNodeEventHandler([this](platform::NodeEvent event) {
        switch (event) {
            case platform::NodeEvent::Enter:
                beforeEnter();
                onEnter();
                break;
            case platform::NodeEvent::EnterTransitionFinish:
                onEnterTransitionFinish();
                break;
            case platform::NodeEvent::ExitTransitionStart:
                onExitTransitionStart();
                break;
            case platform::NodeEvent::Exit:
                onExit();
                break;
            case platform::NodeEvent::Cleanup:
                onCleanup();
                break;
        }
    });
}
