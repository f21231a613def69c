#pragma once
// The battle scene manager (g_gi.sceneManager), distinct from the framework's. Start-up shape.
class SceneManager {
  public:
    SceneManager() = default;
};
