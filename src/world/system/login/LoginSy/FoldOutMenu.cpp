/*
 * Runs the scale animations of a fold-out menu and keeps open_ and closing_ in step with them.
 * Growth ends by setting open_ and calling the subclass's opened, while beginFoldIn is the gate
 * through which a fold in starts once. Taps outside the entries lead to the subclass's foldIn.
 */
#include "world/system/login/LoginSy/FoldOutMenu.h"

#include <utility>

#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/scene/Actions.h"
#include "world/utils/UIUtil.h"

void FoldOutMenu::unfold(const char* image) {
    platform::ui::Widget* picture = seekWidgetByName(image);
    picture->setAnchorPoint({0, 0});
    picture->setScale(0.2f);
    // The factor multiplies the start scale: 0.2 times 10 ends at 2.0.
    picture->runAction(platform::Sequence::create(platform::ScaleBy::create(kFoldSeconds, 10),
                                                  platform::CallFunc::create([this] {
                                                      // A tap can begin the fold in during the 0.1 s of
                                                      // growth; without this test a closing menu would be
                                                      // marked open and show its entries.
                                                      if (closing_) {
                                                          return;
                                                      }
                                                      open_ = true;
                                                      opened();
                                                  })));
}

void FoldOutMenu::foldOnTap(const char* menuButton, const char* around) {
    auto fold = [this](platform::ui::Widget*, WidgetEventKind) { foldIn(); };
    regEvent(menuButton, ccClick::create(fold));
    regEvent(around, ccClick::create(fold));
}

void FoldOutMenu::bindEntry(const char* name, std::function<void()> action) {
    regEvent(name, ccClick::create(
                       [action = std::move(action)](platform::ui::Widget*, WidgetEventKind) { action(); }));
    UIUtil::registButtonMusic(this, name);
}

bool FoldOutMenu::beginFoldIn() {
    if (closing_) {
        return false;
    }
    // Set before the shrinking starts and not reset here, so a second tap during the animation
    // gets false.
    closing_ = true;
    open_ = false;
    return true;
}

void FoldOutMenu::foldImage(const char* image, std::function<void()> then) {
    seekWidgetByName(image)->runAction(platform::Sequence::create(
        platform::ScaleBy::create(kFoldSeconds, 0.2f), platform::CallFunc::create(std::move(then))));
}
