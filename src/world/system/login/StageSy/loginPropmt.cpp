/*
 * Shows one line of text and closes itself through a timed sequence, with no input from the
 * player. The text is stored by create and put into the layout in onEnter.
 */
#include "world/system/login/StageSy/loginPropmt.h"

#include "platform/scene/Actions.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/utils/UIUtil.h"

// When the screen cannot be created the result is null, and the caller has to test it before
// adding the toast to a scene.
NodePtr<loginPropmt> loginPropmt::create(std::string text) {
    NodePtr<loginPropmt> toast = uiBase::create<loginPropmt>(g_name_json_100_CuoWuTiShi);
    if (toast) {
        toast->text_ = std::move(text);
    }
    return toast;
}

void loginPropmt::onEnter() {
    platform::ui::Widget* panel = seekWidgetByName("100CWTS_BeiJingKuangpanel");
    panel->setScale(uiFitRatio() * 0.8f);
    panel->setAnchorPoint({0.6f, 0.5f});
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("100CWTS_WenZitext"), text_);
    const platform::Size root = getRoot()->getContentSize();
    const platform::Vec2 at = panel->getPosition();
    // Shifts the panel from its layout position: in a root of 1000 by 600, (0, 300) becomes (500,
    // 60).
    panel->setPosition(at.x + root.width / 2, at.y - 0.4f * root.height);
    // The sequence ends 2.5 seconds later, so its last step checks that the toast still exists
    // before stopping it.
    platform::WeakRef<platform::ui::Widget> self(node());
    seekWidgetByName("100CWTS_HuangPaiimage")
        ->runAction(platform::Sequence::create(platform::DelayTime::create(kShowSeconds),
                                               platform::FadeOut::create(kFadeSeconds),
                                               platform::CallFunc::create([self] {
                                                   if (auto* toast = dynamic_cast<loginPropmt*>(self.get())) {
                                                       toast->stop();
                                                   }
                                               })));
}
