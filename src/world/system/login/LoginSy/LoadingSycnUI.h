#pragma once
// The preloader of a cold start: one step a frame, it keeps the shared sprite sheets and the character
// pictures loaded, registers the armature files and fills the armature pools, preloads the sound
// effects and builds the screens kept ahead in preload_list_ui, moving its bar after each step; at 100 %
// it shows the title screen and closes.
#include <array>
#include <functional>
#include <string_view>

#include "framwork/mvc/uiBase.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

class LoadingSycnUI : public uiBase {
  public:
    static constexpr std::array<std::string_view, 8> kCharacterTextures = {
        "Battle/Image/Battle_pic_jiaose_01.png", "Battle/Image/Battle_pic_jiaose_02.png",
        "Battle/Image/Battle_pic_jiaose_03.png", "Battle/Image/Battle_pic_jiaose_04.png",
        "Battle/Image/Battle_pic_jiaose_05.png", "Battle/Image/Battle_pic_jiaose_06.png",
        "Battle/Image/Battle_pic_jiaose_07.png", "Battle/Image/Battle_pic_jiaose_08.png"};
    // The armature steps: the first registers the files, each asks the plain-ball pool for 20 more.
    static constexpr int kArmatureSteps = 10;

    // One screen built ahead: its key in preload_list_ui and how it is made.
    struct AheadScreen {
        std::string_view key;
        std::function<platform::RefPtr<platform::Node>()> create;
    };
    static const std::array<AheadScreen, 4>& aheadScreens();

    // The five cumulative step bounds for `sheets` sheets and `sounds` effects.
    static std::array<int, 5> bounds(int sheets, int sounds);

    static NodePtr<LoadingSycnUI> create();

    void onEnter() override;
    // One step of the preloader; the per-frame update.
    void update(float dt);

    int _pos = 0;
    std::array<int, 5> _schedule{};
    int _len = 0;
    float _progress = 0;
    bool _start = false;
    bool _connectNet = true;

  private:
    void loadStep(int pos);
};
