/*
 * Turns the shared top-up row layout into a video row by showing its video parts, hiding the
 * purchase parts and making the background image the button.
 */
#include "world/system/shoping/ShopVideoAdItemUI.h"

#include <string>

#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/mdata/mdataTables.h"
#include "world/native/native.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kTextWatchVideo = 905;

}  // namespace

NodePtr<ShopVideoAdItemUI> ShopVideoAdItemUI::create(ShopBuyMoneyUI*) {
    auto ui = uiBase::create<ShopVideoAdItemUI>(g_name_json_04_ChongZhiLeiXing);
    // The outer node takes the size of the loaded layout, so whoever places the row can measure it
    // by its own node.
    ui->node()->setContentSize(ui->getRoot()->getContentSize());
    return ui;
}

void ShopVideoAdItemUI::onEnter() {
    seekWidgetByName("04CZLX_ShiPinimage")->setVisible(true);
    seekWidgetByName("04CZLX_ShiPintext")->setVisible(true);
    for (const char* hidden : {"04CZLX_Song01image", "04CZLX_Song02image", "04CZLX_XianGouimage",
                               "04CZLX_YeZiDiKuangimage", "04CZLX_JinBiShulabel", "04CZLX_FuFeibutton"}) {
        seekWidgetByName(hidden)->setVisible(false);
    }
    // The text stays empty when the language table or the row is missing; the row can still be
    // tapped.
    std::string text;
    if (g_mdata_c_languagetext != nullptr) {
        if (auto row = g_mdata_c_languagetext->getById(kTextWatchVideo)) {
            text = row->getText();
        }
    }
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("04CZLX_ShiPintext"), text);
    // The image has to accept touches for the click registered below to arrive. The handler
    // captures nothing, so it does not depend on this row still existing.
    seekWidgetByName("04CZLX_BeiJing01image")->setTouchEnabled(true);
    regEvent("04CZLX_BeiJing01image",
             ccClick::create([](platform::ui::Widget*, WidgetEventKind) { native.ad.getQvAdUI("Charge"); }));
    UIUtil::registButtonMusic(this, "04CZLX_BeiJing01image");
}
