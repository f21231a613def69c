#pragma once
// The screen services (g_gi.uiUtil). Start-up shape: it exists; overlays, curtain and the rest arrive
// with the screen services.
class UIUtil {
  public:
    UIUtil() = default;
};
