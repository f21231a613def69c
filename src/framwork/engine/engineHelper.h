#pragma once
// A timing probe with named stopwatches; nothing in the game calls it.
class engineHelper {
  public:
    engineHelper() = default;
};
