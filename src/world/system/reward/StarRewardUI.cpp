/*
 * Shows the reward of the current star level, sends the claim for it and moves on when the server
 * has agreed. showLevel fills the panel from the tables and the player's data and is run again
 * after each change: on entry, after a refused or dropped claim, and after a paid one. A claim
 * goes from claim through whenLinked to sendClaim, and its reply comes back to onClaimReply.
 * claiming_ ties these together: it is set before anything is sent and must be 0 again before the
 * next level can be claimed.
 */
#include "world/system/reward/StarRewardUI.h"

#include <fmt/format.h>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/SignInMessages.h"
#include "world/system/reward/RewardEffect.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr std::string_view kClaim = "05JLLQ_LingQubutton";
constexpr std::string_view kClose = "05JLLQ_GuanBibutton";
constexpr std::string_view kPicture = "05JLLQ_DaoJupanel";
constexpr std::string_view kOpening = "05JLLQ_DaoJuJiangLi_Animation";
constexpr std::string_view kLeavesPicture = "Achievement/Image/Achievement_pic_jinbi_00.png";
constexpr int kGuideTag = 7601;

std::string textOf(const mdata::c_startasktextContainer* table, std::int64_t id) {
    if (table == nullptr) {
        return {};
    }
    const auto row = table->getById(id);
    return row ? row->getText() : std::string{};
}

}  // namespace

NodePtr<StarRewardUI> StarRewardUI::create() {
    return uiBase::create<StarRewardUI>(g_name_json_05_JiangLiLingQu);
}

std::string StarRewardUI::describe(std::string text, std::int64_t count) {
    const std::string shown = std::to_string(count);
    // The search goes on behind the inserted number: with 12, "@ of @" has its first "@" replaced
    // at 0, looks on from 2 and ends as "12 of 12".
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + shown.size())) {
        text.replace(at, 1, shown);
    }
    return text;
}

void StarRewardUI::onEnter() {
    // Both animation files are registered before showLevel runs below: the shine comes from the
    // second, and the guide's hand, which showLevel may start, from the first.
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI_Animation));
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->play(std::string(kOpening));
    }
    guide_ = false;
    listenReply("gsStarAwardItemsReq_R", [this](const platform::Value& frame) { onClaimReply(frame); });
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    platform::ui::Widget* panel = seekWidgetByName("05JLLQ_BeiJingpanel");
    // The anchor goes to the middle without moving the panel, so the scaling that follows shrinks
    // or grows it about its centre.
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(fitRatio());
    if (auto shine = platform::Armature::create("Common_UI2_Animation")) {
        const platform::Size size = panel->getContentSize();
        shine->setPosition(size.width * 0.5f, size.height * 0.93f);
        shine->setScale(0.72f);
        panel->addChild(shine, 5);
        shine->getAnimation()->play("UI_ShineStar_Animation");
    }
    platform::ui::Widget* image = seekWidgetByName("05JLLQ_BeiJing01image");
    const float height = image->getContentSize().height;
    UIUtil::addOpenStarAnimate(image, {0, 0.35f * height}, 0.5f, {0, 0.12f * height}, 0.35f);
    showLevel();
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("05JLLQ_QueRenLingQutext"), kTextClaim);
    regEvent(kClose, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    regEvent(kClaim, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { claim(); }));
    UIUtil::registButtonMusic(this, kClose);
    UIUtil::registButtonMusic(this, kClaim);
    armBackKey();
    // A claim refused or timed out takes the waiting overlay down without a reply: it can be made again.
    watch_ = node()->schedule([this](float) {
        // claim has disabled the button, and showLevel is what enables it again; claiming_ is
        // cleared first so that the next press counts as a new claim.
        if (claiming_ != 0 && !g_connetNet_sendStatus) {
            claiming_ = 0;
            showLevel();
        }
    });
}

void StarRewardUI::armBackKey() {
    // The listener holds the pop-up weakly: a key that arrives after the pop-up is gone finds null
    // and does nothing.
    platform::WeakRef<platform::ui::Widget> self(node());
    UIUtil::registBackKeyListener(this, [self] {
        auto* popup = dynamic_cast<StarRewardUI*>(self.get());
        if (popup == nullptr) {
            return;
        }
        if (popup->guide_) {
            // The guide holds the player on the claim: the key is swallowed and stays armed.
            popup->armBackKey();
            return;
        }
        popup->stop();
    });
}

// Fills the texts and the picture first and compares the stars afterwards, so a level that is
// still out of reach also shows its reward. The result says whether the level exists, not whether
// it can be claimed; onClaimReply closes the pop-up on false.
bool StarRewardUI::showLevel() {
    const GameDataInfo& d = GAME_DATA_INFO;
    // A table that is not loaded is treated like a missing row: the button is disabled and the
    // panel keeps what it showed.
    const auto row =
        g_mdata_c_startask != nullptr ? g_mdata_c_startask->getById(d.starLevel_t.value) : std::nullopt;
    if (!row) {
        setClaimable(false);
        return false;
    }
    const auto count = static_cast<std::int64_t>(row->getCount());
    const auto item = static_cast<std::int64_t>(row->getItem());
    auto* description = seekWidgetByName<platform::ui::TextBase>("05JLLQ_WenZiTiShitext");
    UIUtil::reSetTextUISize(
        description,
        describe(textOf(g_mdata_c_startasktext, static_cast<std::int64_t>(row->getInfo())), count));
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05JLLQ_ShuLianglabel"),
                            fmt::format("*{}", count));
    auto* picture = seekWidgetByName<platform::ui::Layout>(kPicture);
    if (item == money_item_id) {
        picture->setBackGroundImage(std::string(kLeavesPicture));
        // The same widget serves level after level, so each branch sets its scale; without that,
        // an item following leaves would keep the scale of 2.
        picture->setScale(2);
    } else {
        const auto bubble = g_mdata_Bubble != nullptr ? g_mdata_Bubble->getById(item) : std::nullopt;
        if (bubble) {
            picture->setBackGroundImage(bubble->getPicpath() + ".png");
        } else {
            // With no row for the item the widget keeps its earlier picture, and the log is the
            // only sign of it.
            platform::logf(platform::LogLevel::Warning, "star rewards: reward {} has no picture", item);
        }
        picture->setScale(1);
    }
    // The threshold itself is enough: for a level of 30 stars, 29 disables the button and puts the
    // "too few stars" text in place of the description, while 30 goes on to enable it.
    if (d.starSum_t.value < static_cast<std::int64_t>(row->getStarlevel())) {
        setClaimable(false);
        UIUtil::reSetTextUISize(description, textOf(g_mdata_c_startasktext, kTextTooFewStars));
        return true;
    }
    setClaimable(true);
    // The guide belongs to level 1 and starts only here, after the star check, so it does not hold
    // the player on a button that cannot be pressed.
    if (d.starLevel_t.value == 1) {
        startGuide();
    }
    return true;
}

void StarRewardUI::setClaimable(bool claimable) {
    auto* button = seekWidgetByName<platform::ui::Button>(kClaim);
    button->setEnabled(claimable);
    button->setBright(claimable);
}

void StarRewardUI::startGuide() {
    // showLevel can run again while the guide shows; the flag keeps a second hand from being
    // added.
    if (guide_) {
        return;
    }
    guide_ = true;
    // With this button dead and the back key swallowed, the claim button is the way out of the
    // guide, so endGuide must give the touch back.
    seekWidgetByName(kClose)->setTouchEnabled(false);
    platform::ui::Widget* caption = seekWidgetByName("05JLLQ_QueRenLingQutext");
    if (auto hand = platform::Armature::create("Common_UI_Animation")) {
        const platform::Size size = caption->getContentSize();
        hand->setPosition(size.width / 2, size.height / 2);
        hand->setScale(3);
        // The tag is how endGuide finds the hand again.
        caption->addChild(hand, 10, kGuideTag);
        hand->getAnimation()->play("UI_Teach_Click_Animation");
    }
}

void StarRewardUI::endGuide() {
    if (!guide_) {
        return;
    }
    guide_ = false;
    seekWidgetByName("05JLLQ_QueRenLingQutext")->removeChildByTag(kGuideTag);
    seekWidgetByName(kClose)->setTouchEnabled(true);
}

void StarRewardUI::claim() {
    // One claim at a time: a second press while the first waits for its reply sends nothing.
    if (claiming_ != 0 && g_connetNet_sendStatus) {
        return;
    }
    const GameDataInfo& d = GAME_DATA_INFO;
    if (d.starLevel_t.value == 1) {
        endGuide();
    }
    // The level is read once and handed on to the request, so what is checked here, kept in
    // claiming_ and sent is the same number even if the link takes a while.
    const std::int64_t level = d.starLevel_t.value;
    const auto row = g_mdata_c_startask != nullptr ? g_mdata_c_startask->getById(level) : std::nullopt;
    // The stars are checked again at the press, since claim is public and can be called without
    // the button that showLevel guards.
    if (!row || d.starSum_t.value < static_cast<std::int64_t>(row->getStarlevel())) {
        return;
    }
    // Set before whenLinked, because onClaimReply ignores a reply while this is 0.
    claiming_ = level;
    setClaimable(false);
    // If the pop-up has gone by the time the link is up, the weak reference is empty and no claim
    // is sent.
    platform::WeakRef<platform::ui::Widget> self(node());
    whenLinked([self, level] {
        if (auto* popup = dynamic_cast<StarRewardUI*>(self.get())) {
            popup->sendClaim(level);
        }
    });
}

void StarRewardUI::sendClaim(std::int64_t level) {
    showWaiting();
    const protoData::OutgoingMessage request = protoData::starAwardItemsReq(
        static_cast<std::uint64_t>(GAME_DATA_INFO.roleid_t.value), static_cast<std::uint32_t>(level));
    platform::logf(platform::LogLevel::Info, "star rewards: claim level {} sent", level);
    send(request.key, request.fields);
}

void StarRewardUI::onClaimReply(const platform::Value& frame) {
    // The overlay comes down before any check, so a reply that is then ignored does not leave the
    // screen covered.
    hideWaiting();
    GameDataInfo& d = GAME_DATA_INFO;
    const std::int64_t level = claiming_;
    // A reply with no claim in flight, or for a level already passed, pays nothing again.
    if (level == 0 || level != d.starLevel_t.value) {
        return;
    }
    // A refused claim leaves the star level as it was; showLevel enables the button so that the
    // player can try again.
    if (!readReply(frame).ok()) {
        claiming_ = 0;
        showLevel();
        return;
    }
    claiming_ = 0;
    const auto row = g_mdata_c_startask != nullptr ? g_mdata_c_startask->getById(level) : std::nullopt;
    if (row && static_cast<std::int64_t>(row->getItem()) == money_item_id) {
        platform::logf(platform::LogLevel::Info, "analytics: onReward {} 获赠金币 来源:星星奖励 星星等级:{}",
                       static_cast<std::int64_t>(row->getCount()), level);
    }
    // Moved on before showLevel, which reads this value to choose the row; the reward logged above
    // was looked up with the old level.
    d.starLevel_t.value = level + 1;
    platform::logf(platform::LogLevel::Info, "star rewards: level {} claimed", level);
    const bool hasNext = showLevel();
    if (hasNext && g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_data_starcounts)}}));
    }
    if (hasNext) {
        // hasNext is true only when showLevel found a row, so the table is known to be loaded
        // here.
        const auto next = g_mdata_c_startask->getById(d.starLevel_t.value);
        // The next level's item decides the size, because showLevel has already scaled the picture
        // for it. The effect is a child of the picture: 0.75 under a picture scaled 2 and 1.5
        // under one scaled 1 both come out at 1.5.
        const bool leaves = next && static_cast<std::int64_t>(next->getItem()) == money_item_id;
        platform::ui::Widget* picture = seekWidgetByName(kPicture);
        const platform::Size size = picture->getContentSize();
        rewardEffect::playOnce(picture, "UI_Item_Get_Animation", {size.width / 2, size.height / 2},
                               leaves ? 0.75f : 1.5f, 10);
    }
    // The new level is stored whether or not there is a next reward, and before stop, so the last
    // step of the ladder is kept too.
    if (g_gi != nullptr && g_gi->_ud) {
        g_gi->_ud->setInteger_Value(d.starLevel_t, d.starLevel_t.value);
    }
    if (!hasNext) {
        // The ladder is climbed to its end: nothing is left to show.
        stop();
    }
}

void StarRewardUI::onExit() {
    // The scheduled check captures a plain `this`, so it must not run on after the pop-up has
    // left.
    if (watch_ != 0) {
        node()->unschedule(watch_);
        watch_ = 0;
    }
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
    StageNetPopup::onExit();
}
