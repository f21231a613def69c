/*
 * Hosts a stage's start panel inside a scroll view that slides in over the map, and carries out
 * what the player chose only after it has slid out again. The hosted panel is the endless or the
 * normal one, depending on the stage. The choice is held in hasStopEvent_ and must be set before
 * stop() finishes its animation, when runStopEvent uses it to start the stage or open an energy or
 * ticket offer. Leaving the scene reports to the map, which can then show its next prompt.
 */
#include "world/system/login/StageSy/stageScrollFrame.h"

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/ui/ScrollView.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/MapHost.h"
#include "world/system/ScreenDoor.h"
#include "world/system/login/StageSy/StageEndlessSelPropUI.h"
#include "world/system/login/StageSy/StageMapRules.h"
#include "world/system/login/StageSy/StageSelPropUI.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

namespace {

constexpr std::string_view kScroll = "02PHGD_GunDongChengscroll";
constexpr int kTextNoEnergy = 150;
constexpr int kTextNoTicket = 151;

// Does nothing without the error parser or the text table, or when the id has no row.
void toast(int textId) {
    if (g_gi == nullptr || !g_gi->errorParser || g_mdata_c_uitext == nullptr) {
        return;
    }
    if (const auto row = g_mdata_c_uitext->getById(textId)) {
        g_gi->errorParser->addAlertUi(errorParser::alert_Type.alertTypeErr, row->getText());
    }
}

}  // namespace

// Without a screen to hold the shop, the player gets a short message instead. openTicketOffer
// works the same way for the endless stage.
void openEnergyOffer(uiBase* parent) {
    platform::logf(platform::LogLevel::Info, "stage map: no energy, energy offer");
    if (parent == nullptr) {
        toast(kTextNoEnergy);
        return;
    }
    DoorScreen offer = door::energyShop(parent->node(), true);
    parent->node()->addChild(offer.node);
    UIUtil::runScaleInAction(offer.screen);
}

void openTicketOffer(uiBase* parent) {
    platform::logf(platform::LogLevel::Info, "stage map: no ticket, ticket offer");
    if (parent == nullptr) {
        toast(kTextNoTicket);
        return;
    }
    DoorScreen offer = door::endlessTicketOffer(parent->node(), StageId::Endless);
    parent->node()->addChild(offer.node);
    UIUtil::runScaleInAction(offer.screen);
}

NodePtr<stageScrollFrame> stageScrollFrame::create(MapHost* map, int stage, int starSum) {
    NodePtr<stageScrollFrame> frame = uiBase::create<stageScrollFrame>(g_name_json_02_PaiHangGunDong);
    frame->map_ = map != nullptr ? map->mapScreen()->node() : nullptr;
    frame->cpLevel_ = stage;
    frame->starSum_ = starSum;
    return frame;
}

// Null once the hosted panel is gone, so callers must test the result.
uiBase* stageScrollFrame::panel() const {
    platform::ui::Widget* node = panel_.get();
    return node != nullptr ? dynamic_cast<uiBase*>(node) : nullptr;
}

void stageScrollFrame::onEnter() {
    // Entering again must not build a second panel into the same scroll view.
    if (built_) {
        return;
    }
    built_ = true;
    hasStopEvent_ = kNone;
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    getRoot()->setContentSize(visible);
    auto* scroll = seekWidgetByName<platform::ui::ScrollView>(kScroll);
    // Read before the view is resized, because it remains the height of the scrolled content. A
    // layout height of 1800 on a 1280 screen gives a view of 1280 over a content of 1800; a height
    // of 900 needs no scrolling.
    const float height = scroll->getContentSize().height;
    scroll->setContentSize({visible.width, std::min(height, visible.height)});
    scroll->setInnerContainerSize({visible.width, height});
    MapHost* map = MapHost::of(map_.get());
    platform::RefPtr<platform::ui::Widget> hosted;
    if (cpLevel_ == StageId::Endless) {
        hosted = StageEndlessSelPropUI::create(map, this, cpLevel_);
    } else {
        hosted = StageSelPropUI::create(map, this, cpLevel_, starSum_);
    }
    panel_ = hosted.get();
    // Placed at the top of the content, centred across its width.
    hosted->setPosition(scroll->getContentSize().width / 2, height);
    scroll->addChild(hosted);
    scroll->setAnchorPoint({0.5f, 0});
    scroll->setPosition(visible.width / 2, 0);
    UIUtil::runMoveUpInAction(scroll);
}

void stageScrollFrame::stop() {
    // A second call during the slide-out would start the animation again and run the chosen event
    // twice.
    if (closing_) {
        return;
    }
    closing_ = true;
    platform::WeakRef<platform::ui::Widget> self = node();
    UIUtil::runMoveUpOutAction(seekWidgetByName(kScroll), [self] {
        if (auto* frame = dynamic_cast<stageScrollFrame*>(self.get())) {
            // Holds the frame through both calls, since the event or dtor() may release it. The
            // event runs first, while the map and stage it needs are still there.
            platform::RefPtr<platform::ui::Widget> hold = frame->nodeRef();
            frame->runStopEvent();
            frame->dtor();
        }
    });
}

void stageScrollFrame::runStopEvent() {
    // Taken and reset before acting, so one choice is carried out once.
    const int event = hasStopEvent_;
    hasStopEvent_ = kNone;
    MapHost* map = MapHost::of(map_.get());
    switch (event) {
        case kNoEnergy:
            openEnergyOffer(map != nullptr ? map->mapScreen() : nullptr);
            break;
        case kNoTicket:
            openTicketOffer(map != nullptr ? map->mapScreen() : nullptr);
            break;
        case kStart:
            if (cpLevel_ == StageId::Endless) {
                StageEndlessSelPropUI::startGaming();
            } else {
                StageSelPropUI::startGaming(cpLevel_);
            }
            break;
        default:
            break;
    }
}

// Reports the closing however the frame left the scene. It passes its own node, so the map does
// not count this panel as still standing.
void stageScrollFrame::onExit() {
    if (MapHost* map = MapHost::of(map_.get())) {
        map->popupClosed(node());
    }
}
