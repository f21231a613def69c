#pragma once
// The stage map's scene: keeps the three hand-over arguments of the run and builds the map screen from
// them when it initialises.
#include "framwork/mvc/sceneBase.h"

class StageImageManager;

class StageScene : public sceneBase {
  public:
    static NodePtr<StageScene> create(bool replay, int cpLevel, int isShowUnlock, StageImageManager* images);

  private:
    void build();

    bool replay_ = false;
    int cpLevel_ = 0;
    int isShowUnlock_ = 0;
    StageImageManager* images_ = nullptr;
};
