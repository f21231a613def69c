/*
 * Makes the overlay in one of two forms, chosen by whether the text is empty: a framed tip, or a
 * touch-taking root with its frame hidden. Before placing anything it plays the pop-up sound and
 * clears waiting screens and an open alert off the running scene. The overlay comes back without a
 * parent, so the caller must add it.
 */
#include "world/system/task/freshmanTask/FreshmanTaskTiShiUI.h"

#include <algorithm>
#include <string>

#include "config/constName.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/utils/UIUtil.h"

NodePtr<FreshmanTaskTiShiUI> FreshmanTaskTiShiUI::create(std::string_view text, uiBase* window) {
    NodePtr<FreshmanTaskTiShiUI> overlay = uiBase::create<FreshmanTaskTiShiUI>(g_name_json_100_CuoWuTiShi);
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    if (platform::Scene* scene = uiRunningScene()) {
        if (platform::Node* waiting = scene->getChildByTag(g_UI_tag_Loading_Top_UI)) {
            waiting->removeFromParent();
        }
        // This loading screen is a child of the login screen, so a search of the scene's own
        // children would miss it.
        if (platform::Node* login = scene->getChildByTag(g_UI_tag_LoginUI)) {
            if (platform::Node* loading = login->getChildByTag(g_UI_tag_Loading_UI)) {
                loading->removeFromParent();
            }
        }
        if (platform::Node* alert = scene->getChildByTag(g_UI_tag_BAAlert_UI)) {
            alert->removeFromParent();
        }
    }
    const float k = uiFitRatio();
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    auto* root = overlay->seekWidgetByName<platform::ui::Layout>("100CWTS_Genroot");
    platform::ui::Widget* frame = overlay->seekWidgetByName("100CWTS_BeiJingKuangpanel");
    frame->setScale(k * 0.7f);
    const platform::Size frameSize = frame->getContentSize();
    overlay->seekWidgetByName("100CWTS_WenZitext")->setPositionY(frameSize.height / 2);
    overlay->seekWidgetByName("100CWTS_HuangPaiimage")->setPositionY(frameSize.height / 2);
    // Height above the middle of the screen; without a window it stays 0 and the frame is centred.
    float d = 0;
    if (window != nullptr) {
        platform::ui::Widget* list = window->seekWidgetByName("05HDRW_LieBiaoChenglist");
        const float l = list->getContentSize().height;
        const float b = window->seekWidgetByName("05HDRW_BeiJingpanel")->getContentSize().height;
        // Example with k = 1, l = 700, b = 1000 and the list at y = 100: 700 - (500 - 100) - 150 =
        // 150 above the middle.
        d = l - (b / 2 - list->getPositionY() * k) - 1.5f * l / 7;
    }
    frame->setPosition({visible.width / 2, visible.height / 2 + d});
    if (!text.empty()) {
        root->setBackGroundColorOpacity(0);
        overlay->seekWidgetByName<platform::ui::TextBase>("100CWTS_WenZitext")->setString(std::string(text));
    } else {
        // The task window hangs the shield under its panel, which is scaled by k; 1 / k cancels
        // that, for example 0.8 * 1.25 = 1.
        root->setScale(1 / k);
        root->setTouchEnabled(true);
        frame->setVisible(false);
    }
    return overlay;
}
