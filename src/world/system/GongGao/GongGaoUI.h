#pragma once
// The notice board: one long text in a scroll view with a slider beside it and a confirm button. The
// stage map opens it from its prompt queue for the notice the game server pushed (no mode); the activity
// pages open it with the festival look (mode 1) for an activity's description. A text holding notice
// markup is laid out line by line as labels of its own (NoticeMarkup.h); any other text is shown by the
// layout's text widget.
#include <optional>
#include <string>

#include "framwork/mvc/uiBase.h"
#include "world/system/GongGao/NoticeMarkup.h"

class GongGaoUI : public uiBase {
  public:
    // The festival look.
    static constexpr int kFestival = 1;

    // No mode: the server notice of GAME_DATA_INFO.congGao_text, whose closing empties it and hands the
    // map (`map`, the screen that added the board) its next prompt. A mode: `text` is shown; closing does
    // nothing more.
    static NodePtr<GongGaoUI> create(std::optional<int> mode, std::string text = {}, uiBase* map = nullptr);

    void onEnter() override;
    void onExit() override;

    // The slider's percentage kept in step with the scroll view's position (0 top, 100 bottom).
    void scrollChanged();
    void sliderChanged();

    const noticeMarkup::Layout& layout() const { return layout_; }
    bool isServerNotice() const { return !mode_.has_value(); }

  private:
    void layOutContent();
    void setFestivalLook();

    std::optional<int> mode_;
    std::string text_;
    platform::WeakRef<platform::ui::Widget> map_;
    noticeMarkup::Layout layout_;
    bool laidOut_ = false;
};
