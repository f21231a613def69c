/*
 * Builds the blocker from the layout LoadingPropUI also uses, but schedules nothing and starts no
 * animation, so nothing here ever takes it away.
 */
#include "world/system/alertPrompt/nullUI.h"

#include "platform/ui/Layout.h"
#include "resList.h"
#include "world/utils/UIUtil.h"

NodePtr<nullUI> nullUI::create() {
    NodePtr<nullUI> blocker = uiBase::create<nullUI>(g_name_json_100_HuanChong);
    blocker->seekWidgetByName<platform::ui::Layout>("100HC_Genroot")->setBackGroundColorOpacity(0);
    platform::ui::Widget* panel = blocker->seekWidgetByName("100HC_HuanChongpanel");
    panel->setScale(0.8f * uiFitRatio());
    panel->setAnchorPoint({0.5f, 0.5f});
    return blocker;
}
