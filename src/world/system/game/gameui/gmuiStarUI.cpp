/*
 * A star mark whose only state is the visibility of its lit image, so isLit() reads back what
 * showStar() last set.
 */
#include "world/system/game/gameui/gmuiStarUI.h"

#include "resList.h"

NodePtr<gmuiStarUI> gmuiStarUI::create() {
    NodePtr<gmuiStarUI> mark = uiBase::create<gmuiStarUI>(g_name_json_02_PingJia);
    mark->setContentSize(mark->getRoot()->getContentSize());
    return mark;
}

void gmuiStarUI::showStar(bool lit) {
    seekWidgetByName("02PJ_JiHuoimage")->setVisible(lit);
}

bool gmuiStarUI::isLit() const {
    return seekWidgetByName("02PJ_JiHuoimage")->isVisible();
}
