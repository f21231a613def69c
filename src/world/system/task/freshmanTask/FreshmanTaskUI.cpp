/*
 * Draws the task window from the shared flags in GAME_DATA_INFO and runs the flower flight.
 * onEnter registers the window with the controller and lets it fill the list; showState then turns
 * the flags into slots, bar and gift box. After a day claim achieveSuccess flies the flower under
 * a shield, and endFlight clears both away and asks for the data to be recomputed. onExit undoes
 * the registration and reports the closing to the map.
 */
#include "world/system/task/freshmanTask/FreshmanTaskUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Button.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/MapHost.h"
#include "world/system/ServerLink.h"
#include "world/system/task/freshmanTask/FreshmanTaskController.h"
#include "world/system/task/freshmanTask/FreshmanTaskRewardUI.h"
#include "world/system/task/freshmanTask/FreshmanTaskTiShiUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kTextDescription = 601;  // of c_languagetext
constexpr int kPulseTag = 7302;
constexpr int kFlowerZ = 1000;

// Images 1 to 6 are the ones hidden as days are claimed, and 7 to 12 take their places. The number
// has two digits, so 3 gives "05HDRW_Hua03image".
std::string slotName(int k) {
    return fmt::format("05HDRW_Hua{:02d}image", k);
}

}  // namespace

NodePtr<FreshmanTaskUI> FreshmanTaskUI::create() {
    return uiBase::create<FreshmanTaskUI>(g_name_json_05_HuaDuoRenWu);
}

// The bar measures the six steps between seven days: four claimed days give 3 / 6 = 50, and counts
// above seven stay at 100. Zero is handled apart because the formula would go negative.
float FreshmanTaskUI::progressPercent(int received) {
    if (received <= 0) {
        return 0;
    }
    return static_cast<float>(std::min(received, kDays) - 1) / static_cast<float>(kDays - 1) * 100.0f;
}

void FreshmanTaskUI::onEnter() {
    FreshmanTaskController::setS_UI(this);
    FreshmanTaskController::addListener();
    platform::ui::Widget* panel = seekWidgetByName("05HDRW_BeiJingpanel");
    panel->setScale(uiFitRatio());
    if (g_mdata_c_languagetext != nullptr) {
        // If the text table or its row is absent, the label keeps the text of the layout.
        if (const auto row = g_mdata_c_languagetext->getById(kTextDescription)) {
            UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05HDRW_WenZiTiShitext"),
                                    row->getText());
        }
    }
    showState();
    regEvent("05HDRW_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    regEvent("05HDRW_LiHebutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { openGift(); }));
    UIUtil::registButtonMusic(this, "05HDRW_GuanBibutton");
    UIUtil::registButtonMusic(this, "05HDRW_LiHebutton");
    FreshmanTaskController::initAllData(this);
    // The list recomputed the task data: the slots, the bar and the gift box follow it.
    showState();
    UIUtil::registBackKeyListener(this);
    platform::logLine(platform::LogLevel::Info, "newcomer task: window open");
}

void FreshmanTaskUI::showState() {
    const FreshManTaskFlags& flags = GAME_DATA_INFO.freshManTasksList_t.value;
    const int received = static_cast<int>(flags.ReceivedNum);
    // Three claimed days show images 7 to 9 and hide 1 to 3. A count of seven is held at six, as
    // the last day has no slot and goes to the gift box.
    for (int k = 1; k <= std::min(received, kSlots); ++k) {
        seekWidgetByName(slotName(k + kSlots))->setVisible(true);
        seekWidgetByName(slotName(k))->setVisible(false);
    }
    auto* gift = seekWidgetByName<platform::ui::Button>("05HDRW_LiHebutton");
    // This runs on every refresh, so the old pulse is stopped and the scale put back first.
    // Otherwise pulses would pile up, and one cut off halfway would leave the button at the wrong
    // size.
    gift->stopAllActions();
    gift->setScale(1);
    gift->setEnabled(flags.rewardAvailable);
    gift->setBright(flags.rewardAvailable);
    if (flags.rewardAvailable) {
        // ScaleBy multiplies the current scale: 1.2 and then 1 / 1.2 bring each beat back to where
        // it began.
        auto pulse = platform::RepeatForever::create(platform::Sequence::create(
            platform::ScaleBy::create(0.3f, 1.2f), platform::ScaleBy::create(0.3f, 1.0f / 1.2f)));
        pulse->setTag(kPulseTag);
        gift->runAction(pulse);
    }
    seekWidgetByName<platform::ui::LoadingBar>("05HDRW_RenWuJinDubar")->setPercent(progressPercent(received));
}

void FreshmanTaskUI::refreshUI() {
    if (!GAME_DATA_INFO.freshManTasksList_t.value.taskIsRunning) {
        platform::logLine(platform::LogLevel::Info, "newcomer task: the task has ended; the window closes");
        stop();
        return;
    }
    showState();
}

// The weak reference turns null by itself when the pop-up is destroyed, so closing it needs no
// call back to this window.
FreshmanTaskRewardUI* FreshmanTaskUI::rewardUI() const {
    return dynamic_cast<FreshmanTaskRewardUI*>(rewardUI_.get());
}

// Opening may have to wait for the link, so it is a step of its own that is run at once or handed
// to relinkThen. It holds the window weakly and looks for an open pop-up only when it runs, so the
// window may close meanwhile and repeated taps still give one pop-up.
void FreshmanTaskUI::openGift() {
    platform::WeakRef<platform::ui::Widget> self(node());
    auto open = [self] {
        auto* ui = dynamic_cast<FreshmanTaskUI*>(self.get());
        if (ui == nullptr || ui->rewardUI() != nullptr) {
            return;
        }
        NodePtr<FreshmanTaskRewardUI> gift = FreshmanTaskRewardUI::create();
        // Null means that no award is due; nothing is added then.
        if (!gift) {
            return;
        }
        ui->rewardUI_ = gift->node();
        ui->node()->addChild(gift, 10, g_UI_tag_FreshmanTaskRewardUI);
    };
    if (g_connetNetStatus) {
        open();
        return;
    }
    if (g_gi == nullptr || !g_gi->dataMana) {
        return;
    }
    // The waiting overlay goes up before the relink starts, so the player sees that the tap was
    // taken.
    if (g_gi->uiUtil) {
        g_gi->uiUtil->addLoadingUI(g_LoadingOutTime);
    }
    serverLink::relinkThen(open);
}

// Must run before the task data is recomputed: ReceivedNum is read as the count before this claim.
// A count of 0 aims at image 7, 5 at image 12, and 6 at the gift box; any other count starts no
// flight.
void FreshmanTaskUI::achieveSuccess() {
    const int i = static_cast<int>(GAME_DATA_INFO.freshManTasksList_t.value.ReceivedNum);
    platform::ui::Widget* destination = nullptr;
    if (i >= 0 && i < kSlots) {
        destination = seekWidgetByName(slotName(i + kSlots + 1));
    } else if (i == kSlots) {
        destination = seekWidgetByName("05HDRW_LiHebutton");
    }
    // The weak references below describe a single flight, so a second one is not started while the
    // first is in the air.
    if (destination == nullptr || flowerFlying()) {
        return;
    }
    platform::ui::Widget* panel = seekWidgetByName("05HDRW_BeiJingpanel");
    auto flower = platform::Armature::create("Common_UI2_Animation");
    if (!flower) {
        return;
    }
    const platform::Size size = panel->getContentSize();
    const platform::Vec2 centre{size.width / 2, size.height / 2};
    auto holder = platform::Node::create();
    // The holder lies above the rest of the panel. Inside it the shield has depth 0 and the flower
    // 1, so the flower is drawn over the shield.
    panel->addChild(holder, kFlowerZ);
    if (NodePtr<FreshmanTaskTiShiUI> shield = FreshmanTaskTiShiUI::create("", this)) {
        // The shield covers the whole visible screen while the flower flies.
        shield->node()->setPosition(panel->convertToNodeSpace({0, 0}));
        holder->addChild(shield, 0);
        shield_ = shield->node();
    }
    flower->setPosition(centre);
    holder->addChild(flower, 1);
    holder_ = holder.get();
    flower_ = flower.get();
    const platform::Size destSize = destination->getContentSize();
    // The destination may have another parent than the flower, so its anchor point goes through
    // world space into the panel's. An 80 by 60 widget anchored at its middle starts from (40,
    // 30). The holder sits unscaled at the panel's origin, so the result also holds for the
    // flower.
    const platform::Vec2 target = panel->convertToNodeSpace(
        destination->convertToWorldSpace({destSize.width * destination->getAnchorPoint().x,
                                          destSize.height * destination->getAnchorPoint().y}));
    platform::WeakRef<platform::ui::Widget> self(node());
    flower->getAnimation()->setMovementEventCallFunc(
        [self, target](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
            if (type != platform::MovementEventType::Complete) {
                return;
            }
            armature->getAnimation()->setMovementEventCallFunc({});
            // The flower shrinks during the first half second, while the move and the two full
            // turns take a whole one. Spawn lasts as long as its longest part, so endFlight runs
            // on landing.
            armature->runAction(
                platform::Sequence::create(platform::Spawn::create(platform::MoveTo::create(1.0f, target),
                                                                   platform::RotateBy::create(1.0f, 720),
                                                                   platform::ScaleBy::create(0.5f, 0.27f)),
                                           platform::CallFunc::create([self] {
                                               if (auto* ui = dynamic_cast<FreshmanTaskUI*>(self.get())) {
                                                   ui->endFlight();
                                               }
                                           })));
        });
    flower->getAnimation()->play("UI_Sprot_FlowerBloom_Ani", -1, 0);
}

void FreshmanTaskUI::endFlight() {
    if (auto* flower = dynamic_cast<platform::Armature*>(flower_.get())) {
        flower->getAnimation()->stop();
    }
    if (platform::Node* shield = shield_.get()) {
        shield->removeFromParent();
    }
    if (platform::Node* holder = holder_.get()) {
        holder->removeFromParent();
    }
    // Cleared before the event goes out, so that whatever the refresh sets off finds no flight
    // under way.
    flower_ = nullptr;
    holder_ = nullptr;
    shield_ = nullptr;
    if (g_gi != nullptr && g_gi->eventCenter) {
        // The recount waits for the landing, so the slot's own flower appears only once the flying
        // one has gone.
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_freshmanTask_refreshAllData)}}));
    }
}

void FreshmanTaskUI::onExit() {
    FreshmanTaskController::removeListener();
    // The controller holds a plain pointer to this window and must not keep it after the exit.
    FreshmanTaskController::setS_UI(nullptr);
    GAME_DATA_INFO.freshManTasksList_t.value.isGuide = 0;
    platform::logLine(platform::LogLevel::Info, "newcomer task: window closed");
    // The map is told only when the window hangs directly on its screen; under another parent the
    // window closes without a report.
    if (MapHost* map = MapHost::current();
        map != nullptr && node()->getParent() == map->mapScreen()->node()) {
        map->popupClosed(node());
    }
}
