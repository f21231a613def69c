/*
 * Steps the player through a list of awards in one pop-up. create() stores the list and the
 * caption kind, onEnter() lays out the panel, shows the first award and hooks up the claim button,
 * and from then on claim() moves awardIndex_ forward until it passes awardCount_ and the pop-up
 * stops. showAward() only repaints the picture and the count, so the caption chosen on entry stays
 * for the whole list.
 */
#include "world/system/mail/MailSysUI.h"

#include <fmt/format.h>

#include "config/config.h"
#include "config/desText.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr std::string_view kItemPanel = "05RWJL_DaoJupanel";
constexpr std::string_view kCoinPicture = "Achievement/Image/Achievement_pic_jinbi_00.png";
constexpr int kTextFirstPlay = 2101;  // of c_languagetext
constexpr int kTextCongratulations = 13;
constexpr int kTextClaim = 115;
constexpr int kShineZ = 10;

}  // namespace

// The list and text kind are set before the node enters, because onEnter() reads them once and
// takes the award count from them.
NodePtr<MailSysUI> MailSysUI::create(platform::Node*, std::vector<AwardEntry> awards,
                                     std::optional<int> textKind) {
    NodePtr<MailSysUI> popup = uiBase::create<MailSysUI>(g_name_json_05_RenWuJiangLi);
    popup->awards_ = std::move(awards);
    popup->textKind_ = textKind;
    return popup;
}

// Writes scale on every path, so the caller's value is always replaced. Energy and leaves are
// tested first and share the coin picture at scale 2; other ids use the bubble table's picture at
// scale 1.
std::string MailSysUI::pictureOf(std::int64_t awardId, float& scale) {
    if (awardId == money_item_id || awardId == spirit_item_id) {
        scale = 2;
        return std::string(kCoinPicture);
    }
    scale = 1;
    if (g_mdata_Bubble != nullptr) {
        if (const auto row = g_mdata_Bubble->getById(static_cast<int>(awardId))) {
            return std::string(row->getPicpath()) + ".png";
        }
    }
    // An item the bubble table does not know shows the leaf coin, so the count never stands alone.
    platform::logf(platform::LogLevel::Warning, "award pop-up: item {} has no picture", awardId);
    scale = 2;
    return std::string(kCoinPicture);
}

void MailSysUI::onEnter() {
    // A second entry would go back to the first award and register the claim button again.
    if (entered_) {
        return;
    }
    entered_ = true;
    awardIndex_ = 1;
    awardCount_ = static_cast<int>(awards_.size());
    // The animation data has to be loaded before the armature is created from it by name further
    // down.
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->play("05RWJL_JiangLiLingQu_Animation");
    }
    platform::ui::Widget* panel = seekWidgetByName("05RWJL_BeiJingpanel");
    // With the anchor in the middle the panel scales around its centre. The shine is a child of
    // the panel, so both scales apply to it: a fit ratio of 0.5 gives 0.5 * 0.72 = 0.36.
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(uiFitRatio());
    platform::RefPtr<platform::Armature> shine = platform::Armature::create("Common_UI2_Animation");
    const platform::Size size = panel->getContentSize();
    shine->setPosition(size.width / 2, 0.45f * size.height);
    shine->setScale(0.72f);
    panel->addChild(shine, kShineZ);
    shine->getAnimation()->play("UI_ShineStar_Animation");
    platform::ui::Widget* item = seekWidgetByName(kItemPanel);
    platform::ui::Widget* glow = seekWidgetByName("05RWJL_BeiJingGuangimage");
    // The centre anchor also serves showAward(), whose scale of 1 or 2 then enlarges the picture
    // around this point and not away from it.
    item->setAnchorPointInPlace({0.5f, 0.5f});
    item->setPosition(glow->getPosition());
    if (awardCount_ > 0) {
        showAward(1);
        std::string caption(descriptionText.getTextById(kTextCongratulations));
        // An unset text kind compares unequal to 1. The congratulation also stays when the text
        // table or its row is not there.
        if (textKind_ == 1 && g_mdata_c_languagetext != nullptr) {
            if (const auto row = g_mdata_c_languagetext->getById(kTextFirstPlay)) {
                caption = row->getText();
            }
        }
        UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05RWJL_WenZiTiShitext"), caption);
    } else {
        // With no awards there is nothing to caption or count, but the claim button below is still
        // hooked up so the pop-up can be closed.
        seekWidgetByName("05RWJL_WenZiTiShitext")->setVisible(false);
        seekWidgetByName("05RWJL_DaoJuShuLianglabel")->setVisible(false);
    }
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("05RWJL_LingQutext"), kTextClaim);
    regEvent("05RWJL_LingQubutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { claim(); }));
    UIUtil::registButtonMusic(this, "05RWJL_LingQubutton");
}

void MailSysUI::onExit() {
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
    uiBase::onExit();
}

// Indexes count from 1 and the vector from 0, hence the - 1 below. An index outside the list
// leaves the display as it is.
void MailSysUI::showAward(int index) {
    if (index < 1 || index > awardCount_) {
        return;
    }
    const AwardEntry& award = awards_[static_cast<std::size_t>(index - 1)];
    float scale = 1;
    auto* item = seekWidgetByName<platform::ui::Layout>(kItemPanel);
    item->setBackGroundImage(pictureOf(award.awardId, scale));
    item->setScale(scale);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05RWJL_DaoJuShuLianglabel"),
                            fmt::format("*{}", award.num));
    platform::logf(platform::LogLevel::Info, "award pop-up: award {} of {}: item {} *{}", index, awardCount_,
                   award.awardId, award.num);
}

// With 3 awards the index goes 1, 2, 3 over two presses, and the third press makes it 4 and
// closes. With an empty list the first press gives 2 > 0 and closes at once.
void MailSysUI::claim() {
    ++awardIndex_;
    if (awardIndex_ > awardCount_) {
        platform::logf(platform::LogLevel::Info, "award pop-up: closed");
        stop();
        return;
    }
    showAward(awardIndex_);
}
