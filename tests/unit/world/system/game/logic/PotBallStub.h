#pragma once
// A ball the bubble counters count by its bubble-table id that is no board bubble (a bullet, as they see
// it), for tests that hand balls around in fall and burst events.
#include "platform/base/Ref.h"
#include "world/system/game/logic/PotBall.h"

class PotBallStub : public platform::Ref, public PotBall {
  public:
    explicit PotBallStub(int id) : id_(id) {}
    int potBallId() const override { return id_; }

  private:
    int id_;
};
