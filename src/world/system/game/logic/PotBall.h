#pragma once
// A ball that can fall into a pot: a board bubble or a bullet. Falls and bursts hand these around in
// events, and the bubble counters read the bubble-table id of each one.
class PotBall {
  public:
    virtual ~PotBall() = default;
    // The ball's bubble-table id (its `_id`).
    virtual int potBallId() const = 0;
};
