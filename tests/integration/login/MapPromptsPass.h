#pragma once
// A new player's map opens on its prompts, one after the other: the story, the naming pop-up, the daily
// sign-in board, the recommended players. passMapPrompts goes through them as a player does (taps on
// the story, the close button of each pop-up) until the bare map has stood for a while.
#include <array>
#include <string_view>
#include <utility>

#include "config/constName.h"
#include "framwork/mvc/uiBase.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Widget.h"
#include "tests/integration/login/LoginRoadFixture.h"
#include "world/system/login/StageSy/StageUI.h"

namespace mapPrompts {

// A finger's press and release on the centre of `widget`.
inline void tapCentre(LoginGame& game, platform::ui::Widget* widget) {
    const platform::Size size = widget->getContentSize();
    const platform::Vec2 at = widget->convertToWorldSpace({size.width / 2, size.height / 2});
    auto& input = platform::Director::instance().input();
    input.queueTouchBegan(1, at);
    game.run(1);
    input.queueTouchEnded(1, at);
    game.run(1);
}

// The prompt pop-ups of the map and the widget a player taps to go past each.
inline constexpr std::array<std::pair<int, std::string_view>, 4> kPrompts{{
    {g_UI_tag_PlotAnimateUI, "01GSBJ_Genroot"},
    {g_UI_tag_StageCreateNewNameUI, "100CJNC_GuanBibutton"},
    {g_UI_tag_StageSigninUI, "100QD_GuanBibutton"},
    {g_UI_tag_StageFriendSendSpriteUI, "100TSTL_GuanBibutton"},
}};

}  // namespace mapPrompts

// Goes past every prompt the map shows; true once no prompt has stood for `quietFrames` frames, false
// when one still stands after `frames` frames or the map is gone.
inline bool passMapPrompts(LoginGame& game, int frames = 3000, int quietFrames = 30) {
    constexpr int kSettleFrames = 20;  // a pop-up's drop-in, the story's fade
    int quiet = 0;
    platform::Node* last = nullptr;
    int age = 0;
    for (int i = 0; i < frames && quiet < quietFrames; ++i) {
        StageUI* map = StageUI::S_UI();
        if (map == nullptr) {
            return false;
        }
        platform::Node* popup = nullptr;
        std::string_view widget;
        for (const auto& [tag, name] : mapPrompts::kPrompts) {
            if ((popup = map->node()->getChildByTag(tag)) != nullptr) {
                widget = name;
                break;
            }
        }
        if (popup == nullptr) {
            ++quiet;
            last = nullptr;
            game.run(1);
            continue;
        }
        quiet = 0;
        if (popup != last) {
            last = popup;
            age = 0;
        }
        if (age++ < kSettleFrames) {
            game.run(1);
            continue;
        }
        auto* ui = dynamic_cast<uiBase*>(popup);
        platform::ui::Widget* next = ui != nullptr ? ui->seekWidgetByName(widget) : nullptr;
        if (next == nullptr) {
            return false;  // a prompt without the widget that closes it
        }
        age = 0;
        mapPrompts::tapCentre(game, next);
    }
    return quiet >= quietFrames;
}
