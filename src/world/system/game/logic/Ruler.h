#pragma once
// The playfield constants and sound volumes of the battle. Start-up shape: created once by start.
class Ruler {
  public:
    Ruler() = default;
};
