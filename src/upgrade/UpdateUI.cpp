/*
 * Drives the update screen by looking its widgets up by name on each call, so a layout that lacks
 * one simply shows less. The widgets hold the only copy of the state: percent(), status() and
 * version() read back what was last shown, and onPreOver() picks its text from the bar.
 */
#include "upgrade/UpdateUI.h"

#include <fmt/format.h>

#include "config/desText.h"
#include "platform/base/Log.h"
#include "platform/ui/Helper.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "upgrade/UpdateConfig.h"

namespace {

using platform::ui::Helper;

std::string fixedText(int id) {
    return std::string(descriptionText.getTextById(id));
}

}  // namespace

UpdateUI::UpdateUI() {
    platform::ui::LayoutFile file = platform::ui::LayoutLoader::load(std::string(g_name_json_00_GengXin));
    if (!file.ok()) {
        platform::logf(platform::LogLevel::Error, "update: the update screen cannot be built: {}",
                       file.error);
        // An empty widget stands in for the layout, so root_ can be used without a null check and
        // the update runs on without a visible screen.
        root_ = platform::ui::Widget::create();
        return;
    }
    root_ = file.root;
    if (auto* status = Helper::seekWidget<platform::ui::Text>(root_.get(), "00GX_GenXinTiShitext")) {
        status->setString(fixedText(1));
    }
    if (file.timeline) {
        file.timeline->play("00GX_Logo_Animation", true);
    }
}

void UpdateUI::refresh(const std::string& version) {
    if (auto* label = Helper::seekWidget<platform::ui::Text>(root_.get(), "00GX_BanBenHaotext")) {
        label->setString(fixedText(2) + version);
    }
    if (auto* bar = Helper::seekWidget<platform::ui::LoadingBar>(root_.get(), "00GX_JinDubar")) {
        bar->setPercent(0);
    }
}

// Each version gets an equal share of the bar. With 4 versions, 1 installed and the next at 50
// percent, 25 + 12.5 is cut to 37. Without run data the bar goes to 0 and the text stays.
void UpdateUI::onProgress(int percent) {
    int shown = 0;
    if (Update_Data && Update_Data->versionCount > 0) {
        const double share = 100.0 / Update_Data->versionCount;
        shown = static_cast<int>(Update_Data->currentCount * share + percent * share / 100);
        if (auto* status = Helper::seekWidget<platform::ui::Text>(root_.get(), "00GX_GenXinTiShitext")) {
            status->setString(fmt::format("{}...({}%)", fixedText(3), shown));
        }
    }
    if (auto* bar = Helper::seekWidget<platform::ui::LoadingBar>(root_.get(), "00GX_JinDubar")) {
        bar->setPercent(static_cast<float>(shown));
    }
}

// Shows nothing; UpdateModule::fail() logs the reason.
void UpdateUI::onError(int) {}

void UpdateUI::onSuccess() {
    close();
}

void UpdateUI::onPreOver() {
    if (auto* status = Helper::seekWidget<platform::ui::Text>(root_.get(), "00GX_GenXinTiShitext")) {
        status->setString(fixedText(percent() >= 100 ? 4 : 5));
    }
}

void UpdateUI::onOver() {
    close();
}

// Only takes the screen off its parent. root_ still holds the widget, so the getters keep working
// afterwards.
void UpdateUI::close() {
    if (root_->getTimeline()) {
        root_->getTimeline()->stopAll();
    }
    root_->removeFromParent();
}

float UpdateUI::percent() const {
    auto* bar = Helper::seekWidget<platform::ui::LoadingBar>(root_.get(), "00GX_JinDubar");
    return bar ? bar->getPercent() : 0;
}

std::string UpdateUI::status() const {
    auto* status = Helper::seekWidget<platform::ui::Text>(root_.get(), "00GX_GenXinTiShitext");
    return status ? status->getString() : std::string();
}

std::string UpdateUI::version() const {
    auto* label = Helper::seekWidget<platform::ui::Text>(root_.get(), "00GX_BanBenHaotext");
    return label ? label->getString() : std::string();
}
