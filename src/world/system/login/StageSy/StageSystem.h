#pragma once
// The system named by its constant; shows its scene in run and releases it in stop.
#include "framwork/mvc/systemBase.h"
#include "platform/scene/Scene.h"

class StageSystem : public systemBase {
  public:
    StageSystem();
    void run(const platform::Value& args) override;
    void stop() override;

  private:
    platform::RefPtr<platform::Scene> scene_;
};
