#pragma once
// The loading screen of the common preload scene, built from "LoadingScene/loadingGui_1.json". It shows
// the layout as it is; its init is empty.
#include <string_view>

#include "framwork/mvc/uiBase.h"

class preloadUI : public uiBase {
  public:
    static constexpr std::string_view kLayout = "LoadingScene/loadingGui_1.json";

    static NodePtr<preloadUI> create() { return uiBase::create<preloadUI>(kLayout); }
};
