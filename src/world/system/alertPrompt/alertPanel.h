#pragma once
// The dialog panel both alert dialogs share: scaled to 0.9 of the fit ratio about its centre, with the
// header shine over its name plate.
#include "platform/ui/Widget.h"

void setUpAlertPanel(platform::ui::Widget* panel, platform::ui::Widget* plate);
