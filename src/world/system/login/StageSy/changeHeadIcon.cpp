/*
 * Shows the avatars at a given point, sends the one touched and applies it when the server
 * replies. The choice waits in sentIcon_ between choose and ChangeIcon_CallBack, since the reply's
 * content is not read. Once confirmed, it is written to the shared game data and announced by
 * events, and the picker closes.
 */
#include "world/system/login/StageSy/changeHeadIcon.h"

#include <fmt/format.h>
#include <algorithm>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Layout.h"
#include "resList.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

// The point is only stored here; onEnter converts it, because that needs the picker's place in the
// scene.
NodePtr<changeHeadIcon> changeHeadIcon::create(platform::Vec2 worldPoint) {
    NodePtr<changeHeadIcon> picker = uiBase::create<changeHeadIcon>(g_name_json_01_TanChuTouXiang);
    picker->point_ = worldPoint;
    return picker;
}

void changeHeadIcon::onEnter() {
    listenReply("gsChangeIconidReq_R", [this](const platform::Value&) { ChangeIcon_CallBack(); });
    platform::ui::Widget* panel = seekWidgetByName("01TCTX_BeiJingKuangpanel");
    panel->setScale(fitRatio());
    panel->setAnchorPoint({0, 1});
    panel->setPosition(getRoot()->convertToNodeSpace(point_));
    // A stored value outside the range is pulled into it, so 0 frames avatar 1 and exactly one
    // frame is visible.
    const std::int64_t worn = std::clamp<std::int64_t>(GAME_DATA_INFO.headIcon_t.value, 1, kAvatars);
    for (int n = 1; n <= kAvatars; ++n) {
        seekWidgetByName(fmt::format("01TCTX_Kuang0{}image", n))->setVisible(n == worn);
        auto* cell = seekWidgetByName<platform::ui::Layout>(fmt::format("01TCTX_TouXiang0{}panel", n));
        cell->setBackGroundImage(avatarImage(n));
        regEvent(cell->getName(),
                 ccBegin::create([this, n](platform::ui::Widget*, WidgetEventKind) { choose(n); }));
    }
    regEvent("01TCTX_Genroot", ccBegin::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    UIUtil::registBackKeyListener(this);
}

void changeHeadIcon::choose(int id) {
    sentIcon_ = id;
    platform::WeakRef<platform::ui::Widget> self(node());
    // If the wait ends without a reply, the picker closes and the worn avatar stays as it was.
    showWaiting([self] {
        if (auto* picker = dynamic_cast<changeHeadIcon*>(self.get())) {
            picker->stop();
        }
    });
    platform::logf(platform::LogLevel::Info, "avatar picker: avatar {} sent", id);
    send(
        "gsChangeIconidReq",
        platform::Value::record({{"roleid", std::to_string(GAME_DATA_INFO.roleid_t.value)}, {"iconid", id}}));
}

void changeHeadIcon::ChangeIcon_CallBack() {
    // Keeps the node alive to the end of this method, as the event listeners or stop() may drop
    // the last other reference to it.
    platform::RefPtr<platform::ui::Widget> hold = nodeRef();
    hideWaiting();
    GameDataInfo& d = GAME_DATA_INFO;
    d.headIcon_t.value = sentIcon_;
    // The player can also appear in the friend list; that entry is updated so both places show the
    // same avatar.
    for (FriendEntry& entry : d.friendList_t.value) {
        if (entry.roleid == d.roleid_t.value) {
            entry.iconid = sentIcon_;
        }
    }
    // Sent after the data is updated, so a listener that reads the game data already finds the new
    // avatar.
    if (g_gi != nullptr && g_gi->eventCenter) {
        for (std::string_view name : {g_name_event_ui_changeHeadIconStage, g_name_event_ui_changeHeadIcon}) {
            g_gi->eventCenter->dispatchEvent(platform::Value::record(
                {{"name", std::string(name)}, {"value", sentIcon_}, {"old", sentIcon_}}));
        }
    }
    platform::logf(platform::LogLevel::Info, "avatar picker: avatar {} worn", sentIcon_);
    stop();
}
