/*
 * Walks through a list of awards by an index that starts at 0. Creation stores the list, dresses
 * the shared layout and shows the first entry; from then on the claim button drives next, which
 * advances the index and either shows that entry or stops the pop-up.
 */
#include "world/system/task/freshmanTask/FreshmanTaskChangeUI.h"

#include "config/desText.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/system/task/freshmanTask/FreshmanTaskAward.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kTextCongratulations = 13;
constexpr int kTextClaim = 115;  // of c_uitext: the button's caption

}  // namespace

NodePtr<FreshmanTaskChangeUI> FreshmanTaskChangeUI::create(std::vector<AwardEntry> awards) {
    NodePtr<FreshmanTaskChangeUI> popup = uiBase::create<FreshmanTaskChangeUI>(g_name_json_05_RenWuJiangLi);
    popup->awards_ = std::move(awards);
    freshmanAward::setUp(popup.get());
    FreshmanTaskChangeUI* self = popup.get();
    popup->regEvent("05RWJL_LingQubutton",
                    ccClick::create([self](platform::ui::Widget*, WidgetEventKind) { self->next(); }));
    UIUtil::reSetTextUISize(popup->seekWidgetByName<platform::ui::TextBase>("05RWJL_WenZiTiShitext"),
                            descriptionText.getTextById(kTextCongratulations));
    UIUtil::setUiText(popup->seekWidgetByName<platform::ui::TextBase>("05RWJL_LingQutext"), kTextClaim);
    popup->showAward();
    return popup;
}

void FreshmanTaskChangeUI::showAward() {
    // Guards the first display, where an empty list has no entry 0.
    if (index_ < awards_.size()) {
        freshmanAward::showAward(this, awards_[index_].awardId, awards_[index_].num);
    }
}

// The index moves before the test: with two awards the first press gives 1 and shows the second,
// the next gives 2, equal to the size, and closes.
void FreshmanTaskChangeUI::next() {
    ++index_;
    if (index_ >= awards_.size()) {
        stop();
        return;
    }
    showAward();
}

void FreshmanTaskChangeUI::onExit() {
    freshmanAward::tearDown(this);
}
