/*
 * Fills the activity window and its entries from the activity text table. On its first entering
 * the window writes row 1 to its heading and adds one item per entry number; an item writes its
 * lines when created but looks up its description only when tapped. Lookups go through
 * activityText::row, and where that gives nothing the widget stays as its layout made it. The map
 * is held weakly, so the window never keeps it alive.
 */
#include "world/system/activity/ActivityContentUI.h"

#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/GongGao/GongGaoUI.h"
#include "world/system/MapHost.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kBoardZ = 999;
constexpr int kTextDetails = 720;

void fitRow(platform::ui::TextBase* label, int id) {
    if (const std::optional<std::string> text = activityText::row(id)) {
        UIUtil::reSetTextUISize(label, *text);
    }
}

}  // namespace

// A table that is not loaded and a row that is not found both give nullopt; a found text is the
// caller's own copy.
std::optional<std::string> activityText::row(int id) {
    if (g_mdata_c_activitytext == nullptr) {
        return std::nullopt;
    }
    const auto found = g_mdata_c_activitytext->getById(id);
    if (!found) {
        return std::nullopt;
    }
    return std::string(found->getText());
}

// A row id is a block plus the entry number: entry 2 takes 102, 302 and 202 here, and 402 for its
// description.
NodePtr<ActivityContentItem> ActivityContentItem::create(int entry) {
    NodePtr<ActivityContentItem> item = uiBase::create<ActivityContentItem>(g_name_json_03_XinChunNeiRong);
    item->entry_ = entry;
    fitRow(item->seekWidgetByName<platform::ui::TextBase>("03XCNR_WenZi01text"), 100 + entry);
    fitRow(item->seekWidgetByName<platform::ui::TextBase>("03XCNR_WenZi03text"), 300 + entry);
    if (const std::optional<std::string> text = activityText::row(200 + entry)) {
        item->seekWidgetByName<platform::ui::TextBase>("03XCNR_WenZi04text")->setString(*text);
    }
    // Entries alternate between two looks: 1 and 3 show button 01 with image 02, entry 2 shows
    // button 02 with image 01. Captions and handlers go to both buttons, hidden or not.
    const bool odd = entry % 2 != 0;
    item->seekWidgetByName("03XCNR_XianShi01button")->setVisible(odd);
    item->seekWidgetByName("03XCNR_BiaoQianDi02image")->setVisible(odd);
    item->seekWidgetByName("03XCNR_XianShi02button")->setVisible(!odd);
    item->seekWidgetByName("03XCNR_BiaoQianDi01image")->setVisible(!odd);
    for (std::string_view caption : {"03XCNR_XianShi01text", "03XCNR_XianShi02text"}) {
        UIUtil::setUiText(item->seekWidgetByName<platform::ui::TextBase>(caption), kTextDetails);
    }
    // A plain pointer, so the handlers do not keep the item alive; they count on being registered
    // on the item itself.
    ActivityContentItem* self = item.get();
    for (std::string_view button : {"03XCNR_XianShi01button", "03XCNR_XianShi02button"}) {
        item->regEvent(button, ccClick::create([self](platform::ui::Widget*, WidgetEventKind) {
                           self->showDescription();
                       }));
    }
    return item;
}

void ActivityContentItem::showDescription() {
    const std::optional<std::string> text = activityText::row(400 + entry_);
    platform::Scene* scene = uiRunningScene();
    if (!text || scene == nullptr) {
        return;
    }
    platform::logf(platform::LogLevel::Info, "activity: entry {} description", entry_);
    scene->addChild(GongGaoUI::create(GongGaoUI::kFestival, *text), kBoardZ);
}

NodePtr<ActivityContentUI> ActivityContentUI::create(uiBase* map) {
    NodePtr<ActivityContentUI> window = uiBase::create<ActivityContentUI>(g_name_json_03_XinChunHuoDong);
    if (map != nullptr) {
        window->map_ = map->node();
    }
    return window;
}

void ActivityContentUI::onEnter() {
    platform::ui::Widget* panel = seekWidgetByName("03XCHD_BeiJingpanel");
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(uiFitRatio());
    // Entering again must not append the entries a second time, which would make the list six
    // long.
    if (!built_) {
        built_ = true;
        fitRow(seekWidgetByName<platform::ui::TextBase>("03XCHD_WenZitext"), 1);
        auto* list = seekWidgetByName<platform::ui::ListView>("03XCHD_LieBiaoChenglist");
        for (int k = 1; k <= kEntries; ++k) {
            list->pushBackCustomItem(ActivityContentItem::create(k)->nodeRef());
        }
    }
    regEvent("03XCHD_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    UIUtil::registButtonMusic(this, "03XCHD_GuanBibutton");
    UIUtil::registBackKeyListener(this);
}

// Runs however the window leaves the scene, not just on the close button; when MapHost::of gives
// null, nothing is reported.
void ActivityContentUI::onExit() {
    if (auto* map = MapHost::of(map_.get())) {
        map->popupClosed(node());
    }
}
