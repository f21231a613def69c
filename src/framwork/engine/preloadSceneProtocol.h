#pragma once
// A component for scenes that show a loading screen while their images load: it makes the loading scene
// and, once its screen enters, loads the component's preload list one image after another and calls the
// kept callback at the end. It is not in the registry and nothing adds it to an object.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framwork/components/Component.h"
#include "platform/base/Ref.h"
#include "platform/scene/Scene.h"

class preloadSceneProtocol : public Component {
  public:
    static constexpr std::string_view kName = "preloadSceneProtocol";
    static constexpr std::string_view kLoadingLayout = "LoadingScene/loadingGui_1.json";
    static constexpr std::string_view kLoadingAnimation =
        "LoadingScene/Animation/loadingAni/loadingAni.ExportJson";

    preloadSceneProtocol();

    // Exports __psp_reg_load_callback, __psp_load_one, __psp_create and __psp_is_need_to_preload onto
    // the target (the C++ operations below, without the leading underscores) and returns the target.
    GameObject* exportMethods() override;

    // Keeps the callback run when loading ends.
    void psp_reg_load_callback(std::function<void()> callback);
    // Prints "loaded <path>" through plain printing.
    void psp_load_one(const std::string& path);
    bool psp_is_need_to_preload() const { return true; }
    // A new plain scene holding a screen of the loading layout, after the loading armature file was
    // registered. When the screen enters, the preload list loads (step: psp_load_one, end: the kept
    // callback); without a list the check warning "you can't set preload table in a scene which
    // setuped preload com" is written and nothing loads.
    platform::RefPtr<platform::Scene> psp_create();

    // The paths to load; nothing in the game sets them.
    void setPreloadTable(std::optional<std::vector<std::string>> paths) { _preload_table = std::move(paths); }

  private:
    void startLoading();

    std::function<void()> _load_callback;
    std::optional<std::vector<std::string>> _preload_table;
};
