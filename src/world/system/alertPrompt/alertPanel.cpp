/*
 * Scales a dialog's panel and places the header shine relative to its plate.
 */
#include "world/system/alertPrompt/alertPanel.h"

#include "world/utils/UIUtil.h"

void setUpAlertPanel(platform::ui::Widget* panel, platform::ui::Widget* plate) {
    panel->setScale(0.9f * uiFitRatio());
    panel->setAnchorPoint({0.5f, 0.5f});
    const platform::Size panelSize = panel->getContentSize();
    // Moves the plate's position from the panel's corner to its centre as origin: with a panel 600
    // wide, a plate at x 300 gives 0.
    const platform::Vec2 plateCentre{plate->getPositionX() - panelSize.width / 2,
                                     plate->getPositionY() - panelSize.height / 2};
    const float plateHeight = plate->getContentSize().height;
    UIUtil::addOpenStarAnimate(panel, {plateCentre.x, plateCentre.y + 0.2f * plateHeight}, 0.5f,
                               {plateCentre.x, plateCentre.y + 0.05f * plateHeight}, 0.35f);
}
