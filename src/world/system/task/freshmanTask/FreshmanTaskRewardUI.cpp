/*
 * Runs the pop-up from the saved record of the gift day. create wires the claim button and a
 * refresh listener, then show picks the award from the record or stops the pop-up. A tap only
 * sends the claim; the reply leads to addAnimate, which plays the effect and then asks for the
 * task data to be recomputed. The refresh event that follows comes back through refreshUI to show,
 * which turns the same window to the second award or closes it.
 */
#include "world/system/task/freshmanTask/FreshmanTaskRewardUI.h"

#include "config/config.h"
#include "config/constName.h"
#include "config/desText.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/system/task/freshmanTask/FreshmanTaskAward.h"
#include "world/system/task/freshmanTask/FreshmanTaskController.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr int kTextClaim = 115;  // of c_uitext
constexpr int kTextCongrats = 23;
// The gift is kept as one more day record after the task's own days, so it shares their lookup and
// their claim call.
constexpr int kGiftDay = freshManTaskLogic::totalTask + 1;

void setClaimable(uiBase* popup, bool on) {
    auto* button = popup->seekWidgetByName<platform::ui::Button>("05RWJL_LingQubutton");
    button->setEnabled(on);
    button->setBright(on);
}

}  // namespace

NodePtr<FreshmanTaskRewardUI> FreshmanTaskRewardUI::create() {
    NodePtr<FreshmanTaskRewardUI> popup = uiBase::create<FreshmanTaskRewardUI>(g_name_json_05_RenWuJiangLi);
    freshmanAward::setUp(popup.get());
    UIUtil::setUiText(popup->seekWidgetByName<platform::ui::TextBase>("05RWJL_LingQutext"), kTextClaim);
    FreshmanTaskRewardUI* self = popup.get();
    popup->regEvent("05RWJL_LingQubutton",
                    ccClick::create([self](platform::ui::Widget*, WidgetEventKind) { self->claim(); }));
    if (g_gi != nullptr && g_gi->eventCenter) {
        // The listener holds the widget weakly: an event that arrives after the pop-up is
        // destroyed finds null and does nothing.
        platform::WeakRef<platform::ui::Widget> weak(popup->node());
        popup->refreshHandle_ = g_gi->eventCenter->addEventListener(
            g_name_event_freshmanTask_refreshUI, [weak](const platform::Value&) {
                if (auto* gift = dynamic_cast<FreshmanTaskRewardUI*>(weak.get())) {
                    gift->refreshUI();
                }
            });
    }
    // A gift with nothing due opens nothing.
    return popup->show() ? popup : nullptr;
}

bool FreshmanTaskRewardUI::show() {
    const FreshManTaskDay gift =
        g_gi != nullptr && g_gi->_ud ? g_gi->_ud->getFreshManTaskItem(kGiftDay) : FreshManTaskDay{};
    // A taskid of 0 counts as no record. isawarded is the number of awards already claimed, so
    // only 0 and 1 leave something to show; 2 closes the pop-up.
    if (gift.taskid == 0 || gift.isawarded < 0 || gift.isawarded > 1) {
        stop();
        return false;
    }
    // With isawarded 0 the first item and count are shown, with 1 the second pair.
    item_ = gift.isawarded == 0 ? beginner_awarditem1 : beginner_awarditem2;
    count_ = gift.isawarded == 0 ? beginner_awardcount1 : beginner_awardcount2;
    // addAnimate switches the button off, so it has to be switched on again here or the second
    // award could not be claimed.
    setClaimable(this, true);
    freshmanAward::showAward(this, item_, count_);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05RWJL_WenZiTiShitext"),
                            descriptionText.getTextById(kTextCongrats));
    return true;
}

void FreshmanTaskRewardUI::claim() {
    // Nothing on screen changes here: the item shown follows the record, which is read again on
    // the next refresh.
    if (FreshmanTaskController::claim(kGiftDay)) {
        platform::logLine(platform::LogLevel::Info, "newcomer task: final gift claim sent");
    }
}

void FreshmanTaskRewardUI::refreshUI() {
    if (!GAME_DATA_INFO.freshManTasksList_t.value.taskIsRunning) {
        stop();
        return;
    }
    show();
}

// The refresh goes out with or without the effect: at once if the armature cannot be made,
// otherwise after the animation has finished and its holder has been removed.
void FreshmanTaskRewardUI::addAnimate() {
    setClaimable(this, false);
    platform::ui::Widget* picture = seekWidgetByName("05RWJL_DaoJupanel");
    auto refresh = [] {
        if (g_gi != nullptr && g_gi->eventCenter) {
            g_gi->eventCenter->dispatchEvent(
                platform::Value::record({{"name", std::string(g_name_event_freshmanTask_refreshAllData)}}));
        }
    };
    auto effect = platform::Armature::create("Common_UI_Animation");
    if (!effect) {
        refresh();
        return;
    }
    auto holder = platform::Node::create();
    holder->setScale(1.2f);
    const platform::Size size = picture->getContentSize();
    holder->setPosition({size.width / 2, size.height / 2});
    // The holder's scale multiplies this one: the leaves item gets 1.2 * 0.75 = 0.9, every other
    // item 1.2 * 1.5 = 1.8.
    effect->setScale(item_ == freshmanAward::kLeavesItem ? 0.75f : 1.5f);
    holder->addChild(effect);
    picture->addChild(holder, 10);
    platform::WeakRef<platform::Node> holderRef(holder.get());
    effect->getAnimation()->setMovementEventCallFunc([holderRef, refresh](platform::Armature* armature,
                                                                          platform::MovementEventType type,
                                                                          const std::string&) {
        if (type != platform::MovementEventType::Complete) {
            return;
        }
        armature->getAnimation()->setMovementEventCallFunc({});
        if (platform::Node* h = holderRef.get()) {
            // The removal is put off by a short action so that the armature is not taken out of
            // the scene from inside its own movement callback.
            h->runAction(platform::Sequence::create(platform::DelayTime::create(0.05f),
                                                    platform::CallFunc::create([holderRef, refresh] {
                                                        if (platform::Node* gone = holderRef.get()) {
                                                            gone->removeFromParent();
                                                        }
                                                        refresh();
                                                    })));
        }
    });
    effect->getAnimation()->play("UI_Item_Get_Animation", -1, 0);
}

// The handle is empty when no event center was there at creation. Clearing it keeps a second exit
// from removing the same listener twice.
void FreshmanTaskRewardUI::onExit() {
    if (g_gi != nullptr && g_gi->eventCenter && !refreshHandle_.empty()) {
        g_gi->eventCenter->removeEventListener(refreshHandle_);
    }
    refreshHandle_.clear();
    freshmanAward::tearDown(this);
}
