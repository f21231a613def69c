#pragma once
// The per-shot turn driver. Start-up shape: it exists once the event center does.
class GameController {
  public:
    GameController() = default;
};
