#include "upgrade/UpdateHintUI.h"

#include <algorithm>
#include <memory>

#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/Helper.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "resList.h"

namespace {

using platform::ui::Helper;

constexpr float kSlide = 1440;

}  // namespace

std::shared_ptr<UpdateHintUI> UpdateHintUI::create(const std::string& text,
                                                   std::function<void(bool)> answer) {
    platform::ui::LayoutFile file =
        platform::ui::LayoutLoader::load(std::string(g_name_json_100_BangDingTiShi));
    if (!file.ok()) {
        return nullptr;
    }
    auto dialog = std::make_shared<UpdateHintUI>();
    dialog->root_ = file.root;
    dialog->answer_ = std::move(answer);
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    const float r = std::min(visible.width / 1080, visible.height / 1920);
    // The shade covers the whole visible area of the updater's wider design; the panel stands in its middle.
    dialog->root_->setContentSize(visible);
    if (platform::ui::Widget* panel = Helper::seekWidgetByName(dialog->root_.get(), "100BDTS_BeiJingpanel")) {
        panel->setAnchorPoint({0.5f, 0.5f});
        panel->setPosition({visible.width / 2, visible.height / 2});
        panel->setScale(r * 0.9f);
    }
    if (auto* ok = Helper::seekWidget<platform::ui::Text>(dialog->root_.get(), "100BDTS_QueRentext")) {
        ok->setString("OK");
    }
    if (auto* message = Helper::seekWidget<platform::ui::Text>(dialog->root_.get(), "100BDTS_WenZitext")) {
        message->setTextAreaSize({800, 600});
        message->setFontSize(60);
        message->setString(text);
    }
    std::weak_ptr<UpdateHintUI> weak = dialog;
    for (const auto& [name, ok] :
         {std::pair{"100BDTS_QuXiaobutton", true}, std::pair{"100BDTS_GuanBibutton", false}}) {
        if (platform::ui::Widget* button = Helper::seekWidgetByName(dialog->root_.get(), name)) {
            button->setTouchEnabled(true);
            button->addClickEventListener([weak, ok = ok](platform::ui::Widget*) {
                if (auto self = weak.lock()) {
                    self->answer(ok);
                }
            });
        }
    }
    return dialog;
}

void UpdateHintUI::enter() {
    platform::ui::Widget* panel = Helper::seekWidgetByName(root_.get(), "100BDTS_BeiJingpanel");
    if (!panel) {
        return;
    }
    const float distance = kSlide + panel->getContentSize().width / 2;
    panel->setVisible(false);
    panel->runAction(platform::Sequence::create(
        platform::MoveBy::create(0.05f, {distance, 0}),
        platform::CallFunc::create([](platform::Node* n) { n->setVisible(true); }),
        platform::EaseBackOut::create(platform::MoveBy::create(0.3f, {-distance, 0}))));
}

void UpdateHintUI::answer(bool ok) {
    if (answered_) {
        return;
    }
    answered_ = true;
    // The dialog stays alive until its closing slide has run.
    platform::RefPtr<platform::ui::Widget> root = root_;
    if (std::function<void(bool)> callback = std::move(answer_)) {
        callback(ok);
    }
    platform::ui::Widget* panel = Helper::seekWidgetByName(root.get(), "100BDTS_BeiJingpanel");
    if (!panel || !root->getParent()) {
        root->removeFromParent();
        return;
    }
    const float distance = kSlide + panel->getContentSize().width / 2;
    panel->runAction(platform::Sequence::create(
        platform::EaseIn::create(platform::EaseBackIn::create(platform::MoveBy::create(0.4f, {distance, 0})),
                                 0.3f),
        platform::CallFunc::create([root] { root->removeFromParent(); })));
}
