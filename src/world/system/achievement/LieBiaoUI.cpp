/*
 * Shows one achievement as a list row and carries the claim of its next star from the tap to the
 * reward effects. flush fills the widgets from a fresh AchieveData record each time the row enters
 * the scene and after each successful claim. claim notes the star in claiming_ and sends the
 * request, after a relink when the link is down; the reply comes back through the controller to
 * achieveSuccess, which accepts it only if it matches claiming_. The guide methods put a hand on
 * the row to tap and a mask with a dead icon on the others, and freeing them must restore both,
 * since rows are reused by later openings.
 */
#include "world/system/achievement/LieBiaoUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/LayerColor.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/protoData/AchievementMessages.h"
#include "world/system/ServerLink.h"
#include "world/system/achievement/AchieveLogic.h"
#include "world/system/achievement/AchievementUI.h"
#include "world/system/reward/RewardEffect.h"
#include "world/system/share/ShareDataManager.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

constexpr std::string_view kIcon = "05LB_ZhuanTaiXianShipanel";
constexpr const char* kStars[] = {"05LB_Xing04image", "05LB_Xing05image", "05LB_Xing06image"};
constexpr float kStarScale = 0.35f;
// Tags by which the hand and the mask are found again, so that each can be removed before a new
// one is added.
constexpr int kHandTag = 7711;
constexpr int kMaskTag = 7712;
constexpr int kPulseTag = 7713;

// Points into the saved list itself, so a write through it changes the live progress. Null when
// the achievement has no record yet.
AchieveInfo* infoOf(int id) {
    for (AchieveInfo& info : GAME_DATA_INFO.achieveInfos_t.value) {
        if (info.id == id) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace

NodePtr<LieBiaoUI> LieBiaoUI::create(int id) {
    NodePtr<LieBiaoUI> row = uiBase::create<LieBiaoUI>(g_name_json_05_LieBiao);
    // Set before the row can enter a scene, because flush and the claim both look up their data by
    // _index.
    row->_index = id;
    row->regEvent(
        kIcon, ccClick::create([raw = row.get()](platform::ui::Widget*, WidgetEventKind) { raw->claim(); }));
    return row;
}

void LieBiaoUI::onEnter() {
    flush();
}

void LieBiaoUI::flush() {
    const platform::RefPtr<modelBase> record = AchieveData::getAchieveData(_index);
    if (!record) {
        return;
    }
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05LB_ChengJiuMingChengtext"),
                            record->getValue("title").asText());
    seekWidgetByName("05LB_ChengJiuMingChengtext")->setScale(0.9f);
    auto* icon = seekWidgetByName<platform::ui::Layout>(kIcon);
    icon->setBackGroundImage(record->getValue("rewardPicpath").asText());
    const std::int64_t stars = record->getValue("starCount").asInt();
    auto* count = seekWidgetByName<platform::ui::TextBase>("05LB_ShuLianglabel");
    UIUtil::reSetTextUISize(count, fmt::format("*{}", record->getValue("rewardCount").asInt()));
    count->setVisible(stars < 3);
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05LB_TiaoJiantext"),
                            record->getValue("caption").asText());
    const std::int64_t num = record->getValue("curnum").asInt();
    const std::int64_t req = record->getValue("req").asInt();
    // Capped at a full bar: 30 of 50 gives 60, while 80 of 50 would give 160 and is cut to 100. A
    // threshold of 0 counts as reached, which also avoids the division.
    const double percent =
        req > 0 ? std::min(100.0 * static_cast<double>(num) / static_cast<double>(req), 100.0) : 100.0;
    seekWidgetByName<platform::ui::LoadingBar>("05LB_JinDuTiaobar")->setPercent(static_cast<float>(percent));
    const auto row = g_mdata_c_achievement != nullptr ? g_mdata_c_achievement->getById(_index) : std::nullopt;
    // The number shown is capped by the last threshold, not by the current one. With a last
    // threshold of 500, progress 80 against 50 reads 80/50, and progress 700 against 500 reads
    // 500/500.
    const std::int64_t cap = row ? static_cast<std::int64_t>(row->getLevel3()) : num;
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("05LB_ShuLiangXianShitext"),
                            fmt::format("{}/{}", std::min(num, cap), req));
    initStars(static_cast<int>(stars));
    // The reward icon at the right end of its panel, pulsing while a star can be claimed.
    icon->stopAllActions();
    // A pulse stopped halfway leaves the icon at some scale in between, so the scale is reset
    // before the new state is applied.
    icon->setScale(1);
    icon->setAnchorPointInPlace({0.5f, 0.5f});
    platform::ui::Widget* holder = seekWidgetByName("05LB_XianShiChengpanel");
    const platform::Size area = holder->getContentSize();
    // The anchor is the centre, so half the icon's width is taken off: an icon 80 wide in an area
    // 300 wide sits at 260 and ends at the right edge.
    icon->setPosition({area.width - icon->getContentSize().width / 2, area.height / 2});
    if (record->getValue("available").asInt() == 1) {
        if (record->getValue("rewardId").asInt() != money_item_id) {
            icon->setScale(0.5f);
        }
        // The two factors cancel out, so the pulse returns to the scale it started from: 1 to 1.2
        // and back for money, 0.5 to 0.6 and back for an item.
        auto pulse = platform::RepeatForever::create(platform::Sequence::create(
            platform::ScaleBy::create(0.3f, 1.2f), platform::ScaleBy::create(0.3f, 1 / 1.2f)));
        pulse->setTag(kPulseTag);
        icon->runAction(pulse);
    }
}

void LieBiaoUI::initStars(int count) {
    for (int k = 0; k < 3; ++k) {
        platform::ui::Widget* star = seekWidgetByName(kStars[k]);
        star->setVisible(k < count);
        // getRewardAni leaves its star at 0.3, so each refresh sets the common scale again.
        star->setScale(kStarScale);
    }
}

// Ends the guide first, then checks for a claimable star, so a tap on the guided row frees the
// window whatever follows. _father is set only by guideAni, which means other rows skip that step.
void LieBiaoUI::claim() {
    if (auto* window = dynamic_cast<AchievementUI*>(_father.get());
        window != nullptr && window->controller().isGuide()) {
        window->controller().freeAllGuideFrozen();
    }
    const platform::RefPtr<modelBase> record = AchieveData::getAchieveData(_index);
    if (!record || record->getValue("available").asInt() == 0) {
        return;
    }
    // One claim at a time: a second tap while the first waits for its reply sends nothing.
    if (claiming_ != 0 && g_connetNet_sendStatus) {
        return;
    }
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_click), false);
    // Stars are claimed one at a time and in order: with level 3 and one star claimed, this tap
    // asks for star 2 and the next one for star 3.
    const int star = static_cast<int>(record->getValue("starCount").asInt()) + 1;
    // Noted before anything is sent, because achieveSuccess compares the reply with it. It is
    // cleared only there; until then a new tap gets through only while g_connetNet_sendStatus is
    // false.
    claiming_ = star;
    if (g_connetNetStatus) {
        sendClaim(star);
        return;
    }
    if (g_gi == nullptr || !g_gi->uiUtil) {
        return;
    }
    g_gi->uiUtil->addLoadingUI(g_LoadingOutTime);
    if (!g_gi->dataMana) {
        return;
    }
    // The relink may outlast the row, so the callback holds it weakly and sends nothing once it is
    // gone.
    platform::WeakRef<platform::ui::Widget> self(node());
    auto after = [self, star] {
        if (auto* row = dynamic_cast<LieBiaoUI*>(self.get())) {
            row->sendClaim(star);
        }
    };
    serverLink::relinkThen(after);
}

// Reached directly from claim while the link is up, otherwise from the relink callback. The star
// is passed along, so the request names the one chosen at the tap.
void LieBiaoUI::sendClaim(int star) {
    if (g_gi == nullptr) {
        return;
    }
    if (g_gi->uiUtil) {
        g_gi->uiUtil->addLoadingUI(g_LoadingOutTime);
    }
    const protoData::OutgoingMessage request =
        protoData::achieveAwardItemsReq(static_cast<std::uint64_t>(GAME_DATA_INFO.roleid_t.value),
                                        static_cast<std::uint32_t>(_index), static_cast<std::uint32_t>(star));
    platform::logf(platform::LogLevel::Info, "achievements: claim star {} of achievement {} sent", star,
                   _index);
    g_gi->sendRequest(request.key, request.fields);
}

void LieBiaoUI::achieveSuccess() {
    AchieveInfo* info = infoOf(_index);
    // Only the reply to this row's claim pays, once.
    if (info == nullptr || claiming_ == 0 || claiming_ != info->starCount + 1) {
        return;
    }
    claiming_ = 0;
    seekWidgetByName(kIcon)->setScale(1);
    // Read before starCount is raised, because the record is built from the current lists and the
    // reward logged must be that of the star being claimed.
    const platform::RefPtr<modelBase> before = AchieveData::getAchieveData(_index);
    const std::string title = before->getValue("title").asText();
    if (before->getValue("rewardId").asInt() == money_item_id) {
        platform::logf(platform::LogLevel::Info, "analytics: onReward {} 获赠金币 来源:成就奖励 成就名:{}",
                       before->getValue("rewardCount").asInt(), title);
    }
    const std::int64_t star = info->starCount + 1;
    platform::logf(platform::LogLevel::Info, "analytics: event {} 成就ID=ID_{}_Star_{}",
                   g_name_analytics_achievement, _index, star);
    // Changes the live record first, so that flush and the records fetched below already see the
    // new star.
    info->starCount = star;
    platform::logf(platform::LogLevel::Info, "achievements: star {} of achievement {} claimed", star, _index);
    flush();
    // Must follow flush, whose initStars would otherwise overwrite the small starting scale of the
    // animation.
    getRewardAni(static_cast<int>(star));
    addAnimate();
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_ui_achieve)}, {"value", 0}}));
    }
    // A third star offers the share card, drawn over the running scene.
    const platform::RefPtr<modelBase> after = AchieveData::getAchieveData(_index);
    const platform::Value shown =
        platform::Value::record({{"id", after->getValue("id").clone()},
                                 {"title", after->getValue("title").clone()},
                                 {"caption", after->getValue("caption").clone()},
                                 {"starCount", after->getValue("starCount").clone()}});
    if (ShareDataManager::checkShareAchievement(nullptr, shown)) {
        ShareDataManager::showShareUI(nullptr);
    }
    if (g_gi != nullptr && g_gi->_ud) {
        // Writes just the claimed star count into this achievement's saved row; the progress value
        // is not touched.
        g_gi->_ud->setRowField(GAME_DATA_INFO.achieveInfos_t.name, _index, 2, star);
    }
}

// Pops in the star just won, star 1 being kStars[0]; a number outside 1 to 3 is ignored because it
// would index past the array. The image grows from 0.075 to 0.375 and settles at 0.3.
void LieBiaoUI::getRewardAni(int star) {
    if (star < 1 || star > 3) {
        return;
    }
    platform::ui::Widget* image = seekWidgetByName(kStars[star - 1]);
    image->setVisible(true);
    image->setScale(0.075f);
    image->runAction(platform::Sequence::create(platform::ScaleTo::create(0.1f, 0.375f),
                                                platform::ScaleTo::create(0.2f, 0.3f)));
    platform::WeakRef<platform::ui::Widget> self(node());
    const int id = _index;
    // Given to the armature effect as its completion callback. Only a third star sends the refresh
    // event, which makes the controller raise its completed count. The id is captured by value and
    // the row weakly, so a destroyed row is never touched.
    auto done = [self, star, id] {
        if (star != 3 || self.get() == nullptr || g_gi == nullptr || !g_gi->eventCenter) {
            return;
        }
        g_gi->eventCenter->dispatchEvent(platform::Value::record(
            {{"name", std::string(g_name_event_ui_refreshAchieveUi)}, {"index", id}}));
    };
    platform::Node* parent = image->getParent();
    // One below the star's own order, so the burst is drawn behind the star.
    rewardEffect::playArmatureOnce(parent, std::string(g_name_animation_02_ExtraLifeBall_Animation),
                                   "02_ExtraLifeBall_Animation", "02_ExtraLife_AddBall_Animation",
                                   image->getPosition(), 1.2f, image->getLocalZOrder() - 1, done);
}

// Runs after flush, so the record already describes the next star. The effect is added to the
// icon's parent and therefore does not take on the icon's pulse; it is twice as large when another
// item reward is ready.
void LieBiaoUI::addAnimate() {
    const platform::RefPtr<modelBase> record = AchieveData::getAchieveData(_index);
    const bool itemIcon = record && record->getValue("available").asInt() == 1 &&
                          record->getValue("rewardId").asInt() != money_item_id;
    platform::ui::Widget* icon = seekWidgetByName(kIcon);
    rewardEffect::playOnce(icon->getParent(), "UI_Item_Get_Animation", icon->getPosition(),
                           itemIcon ? 1.4f : 0.7f, icon->getLocalZOrder() + 1);
}

void LieBiaoUI::guideAni(AchievementUI* window) {
    // Lets claim reach the controller through the window and end the guide; revertGuideAni clears
    // it again.
    _father = window->node();
    platform::ui::Widget* panel = seekWidgetByName("05LB_ShuLiangChengpanel");
    panel->removeChildByTag(kHandTag);
    // The armature's data has to be loaded before create can find it by name.
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI_Animation));
    if (auto hand = platform::Armature::create("Common_UI_Animation")) {
        const platform::Size size = panel->getContentSize();
        // A fifth of the way across and 0.7 of the way up: in a panel of 200 by 100 the hand
        // stands at 40, 70.
        hand->setPosition(size.width / 5, size.height * 0.7f);
        hand->setScale(2.2f);
        panel->addChild(hand, 100, kHandTag);
        hand->getAnimation()->play("UI_Teach_Click_Animation");
    }
}

void LieBiaoUI::revertGuideAni() {
    if (platform::ui::Widget* panel = seekWidgetByName("05LB_ShuLiangChengpanel")) {
        panel->removeChildByTag(kHandTag);
    }
    _father.reset();
}

// Switching off the icon's touch is what prevents the claim, while the half-transparent black
// layer dims the row. An old mask is removed first, so freezing twice does not darken it further.
void LieBiaoUI::guideFrozen() {
    frozen_ = true;
    seekWidgetByName(kIcon)->setTouchEnabled(false);
    platform::ui::Widget* root = seekWidgetByName("05LB_Genroot");
    root->removeChildByTag(kMaskTag);
    const platform::Size size = root->getContentSize();
    root->addChild(platform::LayerColor::create({0, 0, 0, 100}, size.width, size.height + 1), 1000, kMaskTag);
}

// May be called on a row that was never frozen, which initAllData does for each row it lists.
void LieBiaoUI::freeGuideFrozen() {
    frozen_ = false;
    seekWidgetByName(kIcon)->setTouchEnabled(true);
    seekWidgetByName("05LB_Genroot")->removeChildByTag(kMaskTag);
}
