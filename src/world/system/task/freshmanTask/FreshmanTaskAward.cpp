/*
 * Fills and runs the award layout that several pop-ups share, working on whatever pop-up it is
 * handed and keeping no state of its own. A pop-up calls setUp once after its layout is loaded,
 * showAward for each award it presents, and tearDown as it leaves, which stops what setUp started
 * on the timeline.
 */
#include "world/system/task/freshmanTask/FreshmanTaskAward.h"

#include <fmt/format.h>

#include <string>

#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/anim/Armature.h"
#include "platform/input/EventListener.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "world/mdata/mdataManager.h"
#include "world/utils/UIUtil.h"

namespace freshmanAward {

namespace {

constexpr std::string_view kTimeline = "05RWJL_JiangLiLingQu_Animation";
constexpr std::string_view kLeavesPicture = "Achievement/Image/Achievement_pic_jinbi_00.png";

}  // namespace

void showAward(uiBase* popup, int item, int count) {
    auto* picture = popup->seekWidgetByName<platform::ui::Layout>("05RWJL_DaoJupanel");
    if (item == kLeavesItem) {
        picture->setBackGroundImage(std::string(kLeavesPicture));
        picture->setScale(2);
    } else {
        // The bubble table may be absent or lack the item; both cases end as an empty optional, so
        // the picture name becomes empty and no missing row is read.
        const auto row = g_mdata_Bubble != nullptr ? g_mdata_Bubble->getById(item) : std::nullopt;
        picture->setBackGroundImage(row ? row->getPicpath() + ".png" : std::string());
        // Both branches set the scale because one panel can show several awards in turn: after
        // leaves at scale 2, the next item would stay doubled without this.
        picture->setScale(1);
    }
    UIUtil::reSetTextUISize(popup->seekWidgetByName<platform::ui::TextBase>("05RWJL_DaoJuShuLianglabel"),
                            fmt::format("*{}", count));
}

void setUp(uiBase* popup) {
    if (platform::ui::Timeline* timeline = popup->getRoot()->getTimeline()) {
        timeline->play(std::string(kTimeline));
    }
    platform::ui::Widget* panel = popup->seekWidgetByName("05RWJL_BeiJingpanel");
    panel->setScale(uiFitRatio());
    if (auto shine = platform::Armature::create("Common_UI2_Animation")) {
        const platform::Size size = panel->getContentSize();
        shine->setScale(0.72f);
        shine->setPosition({size.width / 2, size.height * 0.45f});
        shine->getAnimation()->play("UI_ShineStar_Animation");
        panel->addChild(shine, 3);
    }
    platform::ui::Widget* glow = popup->seekWidgetByName("05RWJL_BeiJingGuangimage");
    popup->seekWidgetByName("05RWJL_DaoJupanel")->setPosition(glow->getPosition());
    UIUtil::registButtonMusic(popup, "05RWJL_LingQubutton");
    // The back key is taken and does nothing while the pop-up stands.
    auto keys = platform::KeyListener::create();
    keys->onKeyReleased = [](platform::KeyCode key, platform::KeyEvent& event) {
        // Other keys pass on to the remaining listeners; Back is stopped here.
        if (key == platform::KeyCode::Back) {
            event.stopPropagation();
        }
    };
    // Tied to the pop-up's node, not registered globally.
    platform::Director::instance().input().addKeyListener(keys, popup->node());
}

void tearDown(uiBase* popup) {
    if (platform::ui::Timeline* timeline = popup->getRoot()->getTimeline()) {
        timeline->stopAll();
    }
}

}  // namespace freshmanAward
