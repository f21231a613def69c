/*
 * Plays a stage's opening banner, then hands the battle on. A single banner is reused, so
 * preinit() first clears what the last battle left, then picks the panel for the current stage and
 * starts its animation. The animation's end and a short delay lead to finish(), which detaches the
 * banner and opens the teaching panel or starts play.
 */
#include "world/system/game/gameui/gmuiStartUI.h"

#include <cstdio>

#include "config/constName.h"
#include "game.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/system/game/gameui/GameMainUI.h"
#include "world/system/game/gameui/gmuiTeachUI.h"
#include "world/system/game/logic/GameData.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kKinds = 5;
constexpr const char* kPreloadKey = "gmuiStartUI";

// Kind 2 with "panel" gives "02KS_KaiShi02panel". The longest name used here has 23 characters, so
// the buffer of 40 holds it.
std::string kindName(int kind, const char* suffix) {
    char name[40];
    std::snprintf(name, sizeof name, "02KS_KaiShi%02d%s", kind, suffix);
    return name;
}

}  // namespace

NodePtr<gmuiStartUI> gmuiStartUI::create() {
    return uiBase::create<gmuiStartUI>(g_name_json_02_KaiShi);
}

gmuiStartUI* gmuiStartUI::shared() {
    return preloadedPanel<gmuiStartUI>(kPreloadKey);
}

// Stage 1 has its own banner whatever its type: stage 1 of type 3 gives 0, stage 7 of type 3 gives
// 3.
int gmuiStartUI::bannerKind(int stageId, int stageType) {
    return stageId == 1 ? 0 : stageType;
}

gmuiStartUI* gmuiStartUI::preinit(GameMainUI* hud) {
    hud_ = platform::WeakRef<platform::ui::Widget>(hud != nullptr ? hud->node() : nullptr);
    getRoot()->setPositionX(GameMainUI::layoutShift());
    platform::ui::Timeline* timeline = getRoot()->getTimeline();
    for (int k = 0; k < kKinds; ++k) {
        seekWidgetByName(kindName(k, "panel"))->setVisible(false);
        timeline->stop(kindName(k, "_Animation"));
    }
    // Drops a delay still pending from an earlier showing, which would otherwise call finish() in
    // the middle of the new animation.
    node()->stopAllActions();
    const GameData* data = g_gi != nullptr ? g_gi->gameData.get() : nullptr;
    const auto& row = data != nullptr ? data->getSceneInfo() : std::nullopt;
    teaching_ = row && row->getIfguide() == 1;
    kind_ = row ? bannerKind(row->getId(), row->getType()) : 1;
    // A type outside 0 to 4 falls back to kind 1, because the panel looked up next is used without
    // a null test.
    kind_ = kind_ >= 0 && kind_ < kKinds ? kind_ : 1;
    seekWidgetByName(kindName(kind_, "panel"))->setVisible(true);
    const std::string animation = kindName(kind_, "_Animation");
    timeline->setUnitTime(animation, kUnitTime);
    platform::WeakRef<platform::ui::Widget> self(node());
    // The weak reference is checked at the animation's end and again after the delay, since the
    // banner may go away in either gap.
    timeline->play(animation, false, [self] {
        if (auto* banner = dynamic_cast<gmuiStartUI*>(self.get())) {
            banner->node()->runAction(platform::Sequence::create(
                platform::DelayTime::create(kAfterBanner), platform::CallFunc::create([self] {
                    if (auto* b = dynamic_cast<gmuiStartUI*>(self.get())) {
                        b->finish();
                    }
                })));
        }
    });
    return this;
}

void gmuiStartUI::finish() {
    // The banner stays alive for the next battle (preload_list_ui holds it).
    platform::RefPtr<platform::Node> keep = nodeRef();
    node()->removeFromParent(false);
    auto* hud = dynamic_cast<GameMainUI*>(hud_.get());
    // The banner outlives the battle, so it must not keep pointing at this HUD; the local pointer
    // serves the rest of the method.
    hud_ = {};
    if (hud == nullptr) {
        return;
    }
    const GameData* data = g_gi != nullptr ? g_gi->gameData.get() : nullptr;
    const auto& row = data != nullptr ? data->getSceneInfo() : std::nullopt;
    // The start event and the enabling of the buttons are left to the teaching panel's start(), so
    // play does not begin behind it.
    if (teaching_ && row) {
        hud->node()->addChild(gmuiTeachUI::create(hud, *row));
        return;
    }
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(platform::Value::record({{"name", g_name_event_ui_startUIFinish}}));
    }
    hud->enableAllButton();
}
