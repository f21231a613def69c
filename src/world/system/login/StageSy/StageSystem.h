#pragma once
// The stage system ("StageSystem"): its run shows the chapter map with the hand-over arguments of the
// run (replay, the stage played, the prompt code); its stop releases the map's scene. It holds the map's
// image manager for the whole run.
#include "framwork/mvc/systemBase.h"
#include "platform/scene/Scene.h"
#include "world/system/login/StageSy/StageImageManager.h"

class StageSystem : public systemBase {
  public:
    StageSystem();
    // With {replay, cpLevel, isShowUnlock}; no arguments is a plain return.
    void run(const platform::Value& args) override;
    void stop() override;

    StageImageManager& images() { return images_; }
    platform::Scene* scene() const { return scene_.get(); }

  private:
    platform::RefPtr<platform::Scene> scene_;
    StageImageManager images_;
};
