#pragma once
// The story a new player sees on first entering the map: three full-screen pictures over one line of
// text, stepped through by taps or the back key, each picture fading out before the next shows. When
// the last has faded the story closes and the map's prompts go on (the name is asked next).
#include <string>
#include <vector>

#include "framwork/mvc/uiBase.h"
#include "platform/input/EventListener.h"

class MapHost;

class PlotAnitmeUI : public uiBase {
  public:
    static NodePtr<PlotAnitmeUI> create(MapHost* parentUI);

    void onEnter() override;
    void onExit() override;

    // A tap or the back key: fades the picture shown; the next shows once the fade has ended.
    void step();
    // The picture shown, from 1.
    int current() const { return current_; }

    static constexpr int kPictures = 3;
    static constexpr float kFadeSeconds = 0.12f;
    static constexpr int kFadeTag = 10010;

  private:
    void fadeEnded();

    platform::WeakRef<platform::ui::Widget> map_;
    std::vector<platform::ui::Widget*> pictures_;
    std::vector<std::string> textures_;
    int current_ = 1;
    platform::RefPtr<platform::KeyListener> keyListener_;
};
