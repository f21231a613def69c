/*
 * Fills the notice board and keeps its scroll view and slider in step. create only stores the
 * inputs; onEnter does the visible work, laying the text out once through noticeMarkup and then
 * registering the events. A slider event moves the scroll view and a scroll event moves the
 * slider. onExit releases the server's notice and tells the map, which it does only when no mode
 * was given.
 */
#include "world/system/GongGao/GongGaoUI.h"

#include <algorithm>

#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/system/MapHost.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr std::string_view kAnimation = "00GG_GongGao_Animation";
constexpr std::string_view kScroll = "00GG_GongDongChengscroll";
constexpr std::string_view kText = "00GG_GongGaotext";
constexpr std::string_view kSlider = "00GG_HuaDongTiaoslider";
constexpr std::string_view kConfirm = "00GG_QueDingbutton";
constexpr int kTextConfirm = 123;
constexpr int kTextNotice = 723;
constexpr int kTextFestival = 724;

}  // namespace

NodePtr<GongGaoUI> GongGaoUI::create(std::optional<int> mode, std::string text, uiBase* map) {
    NodePtr<GongGaoUI> board = uiBase::create<GongGaoUI>(g_name_json_00_GongGao);
    board->mode_ = mode;
    board->text_ = std::move(text);
    // The map is held by a weak reference, so the board does not keep it alive and onExit has to
    // cope with it being gone.
    if (map != nullptr) {
        board->map_ = map->node();
    }
    return board;
}

void GongGaoUI::onEnter() {
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->play(std::string(kAnimation));
    }
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    platform::ui::Widget* panel = seekWidgetByName("00GG_BeiJingpanel");
    // The anchor moves to the middle before the scale is set, so the panel scales around its
    // centre.
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(uiFitRatio());
    // An empty mode never equals kFestival, so the server notice keeps the standard look.
    if (mode_ == kFestival) {
        setFestivalLook();
    }
    // Entering again must not lay out again: that would add a second content panel, measure a text
    // widget already resized, and for a server notice read a text that onExit has emptied.
    if (!laidOut_) {
        layOutContent();
        laidOut_ = true;
    }
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("00GG_WenZitext"), kTextConfirm);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("00GG_BiaoTi01text"), kTextNotice);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("00GG_BiaoTi02text"), kTextFestival);
    regEvent(kConfirm, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    UIUtil::registButtonMusic(this, kConfirm);
    regEvent(kSlider,
             ccSliderChanged::create([this](platform::ui::Widget*, WidgetEventKind) { sliderChanged(); }));
    regEvent(kScroll,
             ccScrolling::create([this](platform::ui::Widget*, WidgetEventKind) { scrollChanged(); }));
    UIUtil::registBackKeyListener(this);
}

void GongGaoUI::setFestivalLook() {
    seekWidgetByName("00GG_BiaoTi01image")->setVisible(false);
    for (std::string_view shown : {"00GG_BiaoTi02image", "00GG_DengLong01image", "00GG_DengLong02image"}) {
        seekWidgetByName(shown)->setVisible(true);
    }
}

void GongGaoUI::layOutContent() {
    const std::string& text = isServerNotice() ? GAME_DATA_INFO.congGao_text.value : text_;
    auto* scroll = seekWidgetByName<platform::ui::ScrollView>(kScroll);
    auto* widget = seekWidgetByName<platform::ui::Text>(kText);
    const platform::Size area = widget->getContentSize();
    // The widget's size is read before anything below changes it: its width sets the wrapping and
    // its height is the least content height.
    const noticeMarkup::Box box{area.width, widget->getFontSize(), area.height};
    if (noticeMarkup::hasMarkup(text)) {
        layout_ = noticeMarkup::layOutMarkup(text, box);
        auto content = platform::ui::Layout::create();
        content->setName("00GG_NeiRongpanel");
        content->setAnchorPoint({0, 0});
        content->setContentSize({box.width, layout_.height});
        const platform::Color4B base = widget->getTextColor();
        for (const noticeMarkup::Line& line : layout_.lines) {
            auto label =
                platform::ui::Text::create(line.text, std::string(noticeMarkup::kFont), line.fontSize);
            // Each label is as wide as the whole box and one font size high, so the horizontal
            // alignment works across the box.
            label->setTextAreaSize({box.width, line.fontSize});
            label->setTextHorizontalAlignment(line.align);
            label->setTextVerticalAlignment(platform::TextVAlignment::Center);
            label->setTextColor(
                line.colour ? platform::Color4B(line.colour->r, line.colour->g, line.colour->b, 255) : base);
            // Depth counts down from the content's top while y counts up from its bottom: with a
            // height of 300, a line at depth 20 sits at y 280.
            label->setPosition(line.x, layout_.height - line.depth);
            content->addChild(label);
        }
        scroll->addChild(content);
        content->setPosition(0, 0);
    } else {
        layout_ = noticeMarkup::layOutPlain(text, box);
        // The text is cut where the layout stopped counting, which shortens it only when it has
        // more than kMaxLines lines.
        widget->setString(text.substr(0, layout_.shownBytes));
    }
    widget->setContentSize({box.width, layout_.height});
    widget->setAnchorPoint({0.5f, 0});
    // The widget is centred in the wider of the box and the scroll view, so a box narrower than
    // the view still sits in the middle.
    const float innerWidth = std::max(box.width, scroll->getContentSize().width);
    widget->setPosition(innerWidth / 2, 0);
    scroll->setInnerContainerSize({box.width, layout_.height});
    scroll->jumpToTop();
    auto* slider = seekWidgetByName<platform::ui::Slider>(kSlider);
    slider->setPercent(0);
    if (layout_.scrollShare == 0) {
        slider->setVisible(false);
    }
    platform::logf(platform::LogLevel::Info, "notice board: {} lines, {}", layout_.lineCount,
                   layout_.lines.empty() ? "plain" : "markup");
}

void GongGaoUI::sliderChanged() {
    auto* slider = seekWidgetByName<platform::ui::Slider>(kSlider);
    seekWidgetByName<platform::ui::ScrollView>(kScroll)->jumpToPercentVertical(slider->getPercent());
}

void GongGaoUI::scrollChanged() {
    auto* scroll = seekWidgetByName<platform::ui::ScrollView>(kScroll);
    // The distance the content can travel. With an inner height of 500 and a view of 300 it is
    // 200, and y runs from -200 at the top to 0 at the bottom.
    const float m = scroll->getInnerContainerSize().height - scroll->getContentSize().height;
    if (m <= 0) {
        // Everything is in view: the slider stays where it is.
        return;
    }
    const float y = scroll->getInnerContainerPosition().y;
    // With a travel of 200, y -200 gives 0, -50 gives 75 and 0 gives 100. The clamp holds
    // positions beyond either end.
    seekWidgetByName<platform::ui::Slider>(kSlider)->setPercent(std::clamp((y + m) / m * 100, 0.0f, 100.0f));
}

void GongGaoUI::onExit() {
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
    if (!isServerNotice()) {
        return;
    }
    // Emptied before the map is told, so the notice is already gone when popupClosed looks for the
    // next prompt.
    GAME_DATA_INFO.congGao_text.value.clear();
    // MapHost::of gives null for a map that is gone and for a screen that is no map; the board
    // then closes without telling anyone.
    if (auto* map = MapHost::of(map_.get())) {
        map->popupClosed(node());
    }
}
