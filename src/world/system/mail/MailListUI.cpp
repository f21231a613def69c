/*
 * Builds and refreshes the widget of one mail row. create() ties it to its box and adjusts the
 * layout once, show() fills it from a record, and changeItemStatus() updates just the tick and the
 * result mark. The widget keeps no copy of the record, only its position, and touched() passes
 * that position to the box, which has to call back with the changed record for the row to look
 * different.
 */
#include "world/system/mail/MailListUI.h"

#include <algorithm>

#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/protocol/protoData/MailMessages.h"
#include "world/system/mail/MailUI.h"
#include "world/utils/UIUtil.h"

namespace {

// The order matters: lookOf() picks from this array by index.
constexpr std::string_view kBackgrounds[] = {"08XXZX_BeiJingCheng01panel", "08XXZX_BeiJingCheng02panel",
                                             "08XXZX_BeiJingCheng03panel"};
constexpr std::string_view kTick = "08XXZX_XuanZeKuangbox";
constexpr std::string_view kStatus = "08XXZX_ZhuangTaipanel";
constexpr int kPictureTag = 8801;

struct SubjectLook {
    std::string_view background;
    std::string_view picture;
    float scale;
};

SubjectLook lookOf(std::uint32_t subject) {
    switch (subject) {
        case protoData::mailSubjectAddFriend:
            return {kBackgrounds[0], "CommonRes/Image/Common_pic_jiahaoyou_00.png", 0.7f};
        case protoData::mailSubjectGiveSpirit:
            return {kBackgrounds[2], "CommonRes/Image/Common_pic_tiliping_00.png", 0.6f};
        case protoData::mailSubjectUnlockLevel:
            return {kBackgrounds[1], "CommonRes/Image/Common_pic_suo_01.png", 1.2f};
        default:  // energy and ticket requests
            return {kBackgrounds[0], "CommonRes/Image/Common_pic_tiliping_01.png", 1.0f};
    }
}

// Old children are removed first, since a reused row would otherwise stack pictures on the panel.
void setPicture(platform::ui::Widget* status, std::string_view file, float scale) {
    status->removeAllChildren();
    platform::RefPtr<platform::Sprite> picture = platform::Sprite::create(std::string(file));
    const platform::Size size = status->getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    // The subject's scale applies to a picture fitted to the status panel, whatever size it was drawn at.
    const platform::Size drawn = picture->getContentSize();
    // The smaller ratio keeps the whole picture inside the panel: a 160x100 picture on an 80x80
    // panel gives min(0.5, 0.8) = 0.5, and a subject scale of 0.7 makes it 0.35. A picture without
    // a size keeps ratio 1, which avoids dividing by zero.
    const float fit = drawn.width > 0 && drawn.height > 0
                          ? std::min(size.width / drawn.width, size.height / drawn.height)
                          : 1.0f;
    picture->setScale(fit * scale);
    status->addChild(picture, 0, kPictureTag);
}

}  // namespace

// The shifts below are relative to the current positions, so they belong here and not in show(),
// where each reuse of the row would move the widgets further. The layout must hold the named
// widgets, as they are used without a test.
NodePtr<MailListUI> MailListUI::create(MailUI* box, const MailRow& row) {
    NodePtr<MailListUI> item = uiBase::create<MailListUI>(g_name_json_08_XinXiZhongXin);
    if (box != nullptr) {
        item->box_ = platform::WeakRef<platform::Node>(box->node());
    }
    auto* avatar = item->seekWidgetByName("08XXZX_TouXiangpanel");
    avatar->setAnchorPointInPlace({0.5f, 0.5f});
    avatar->setScaleX(0.95f);
    avatar->setScaleY(0.9f);
    // Makes up for the vertical shrink. At height 100 the centre moves from 50 to 55 and the half
    // height drops from 50 to 45, so the edge with the higher y stays at 100.
    avatar->setPositionY(avatar->getPositionY() + 0.05f * avatar->getContentSize().height);
    auto* name = item->seekWidgetByName("08XXZX_NiChengtext");
    name->setAnchorPointInPlace({0.5f, 0});
    name->setPositionY(name->getPositionY() - name->getContentSize().height / 2);
    item->show(row);
    return item;
}

// The flag keeps a repeated entry from registering the handlers twice. All three backgrounds are
// registered because show() can make a different one visible later.
void MailListUI::onEnter() {
    if (registered_) {
        return;
    }
    registered_ = true;
    for (std::string_view background : kBackgrounds) {
        regEvent(background, ccEnded::create([this](platform::ui::Widget*, WidgetEventKind) { touched(); }));
        UIUtil::registButtonMusic(this, background);
    }
}

void MailListUI::show(const MailRow& row) {
    litemid_ = row.litemid;
    const SubjectLook look = lookOf(row.subject);
    for (std::string_view background : kBackgrounds) {
        seekWidgetByName(background)->setVisible(background == look.background);
    }
    seekWidgetByName<platform::ui::Layout>("08XXZX_TouXiangpanel")->setBackGroundImage(row.headIcon);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("08XXZX_NiChengtext"), row.name);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("08XXZX_WenZiTiShi00text"), row.doc);
    setPicture(seekWidgetByName(kStatus), look.picture, look.scale);
    // Must come last: for a concluded row it replaces the subject's picture just set with the
    // agreed or ignored mark.
    changeItemStatus(row);
}

void MailListUI::changeItemStatus(const MailRow& row) {
    auto* tick = seekWidgetByName<platform::ui::CheckBox>(kTick);
    tick->setSelected(row.cb_sel);
    platform::ui::Widget* background = seekWidgetByName("08XXZX_BeiJingpanel");
    // This branch undoes what a concluded record did to a reused row, except for the picture. Only
    // show() brings the subject's picture back, so call that when the row changes to another
    // record.
    if (row.pending()) {
        tick->setVisible(true);
        background->setEnabled(true);
        background->setBright(true);
        return;
    }
    const bool agreed = row.iState == SendSMStatus::SSMS_AGREE;
    setPicture(seekWidgetByName(kStatus),
               agreed ? "CommonRes/Image/Common_button_xuankuang_01.png"
                      : "CommonRes/Image/Common_pic_shibai_00.png",
               1.0f);
    background->setEnabled(false);
    background->setBright(false);
    tick->setVisible(false);
}

void MailListUI::touched() {
    // Without a box to report to, the cast gives null and the touch is dropped.
    if (auto* box = dynamic_cast<MailUI*>(box_.get())) {
        box->rowTouched(litemid_);
    }
}
