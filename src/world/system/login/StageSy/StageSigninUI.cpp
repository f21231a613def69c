/*
 * Draws the sign-in cycle from GAME_DATA_INFO and carries one claim to the server and back.
 * onEnter listens for the reply, draws the slots and binds the two buttons; claim sends the
 * request, onClaimReply reads the answer, and markClaimed plays the tick on the slot and then
 * closes the board. sent_ blocks a second request and claimed_ a second marking, while is_sign_in
 * in the shared data says whether today's reward is still due.
 */
#include "world/system/login/StageSy/StageSigninUI.h"

#include <fmt/format.h>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/anim/Armature.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Helper.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/SignInMessages.h"
#include "world/system/MapHost.h"
#include "world/system/ScreenListen.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr int kTextClaim = 115;
constexpr int kTextTomorrow = 133;
constexpr int kTextHint = 502;  // of c_languagetext
constexpr std::string_view kAnimation = "100QD_QianDao_Animation";
constexpr std::string_view kClaim = "100QD_QianDaobutton";

constexpr std::string_view kDayToCome = "CommonRes/Image/Common_pic_lingquqian_00.png";
constexpr std::string_view kToday = "CommonRes/Image/Common_pic_lingquzhong_00.png";
constexpr std::string_view kDayClaimed = "CommonRes/Image/Common_pic_lingquhou_00.png";
constexpr std::string_view kLeavesIcon = "CommonRes/Image/Common_icon_jinbi_00.png";
constexpr int kCheckTag = 7501;

// Puts the slot number in place of the braces: "100QD_JiangLi0{}panel" with 3 gives
// "100QD_JiangLi03panel". The zero belongs to the pattern, so the names fit slots 1 to 9.
// fmt::runtime is needed because the pattern is a parameter and not a compile-time constant.
std::string slotName(std::string_view pattern, int k) {
    return fmt::format(fmt::runtime(pattern), k);
}

}  // namespace

NodePtr<StageSigninUI> StageSigninUI::create(MapHost* map, bool) {
    NodePtr<StageSigninUI> board = uiBase::create<StageSigninUI>(g_name_json_100_QianDao);
    if (board && map != nullptr) {
        board->map_ = map->mapScreen()->node();
    }
    return board;
}

void StageSigninUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->play(std::string(kAnimation));
    }
    // Registered before the claim button is bound, so a reply always finds its listener.
    // releaseListeners in onExit ends it.
    screenListen::onReply(*this, "gsErrGetSignAward_R",
                          [this](const platform::Value& frame) { onClaimReply(frame); });
    draw();
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("100QD_QianDaotext"), kTextClaim);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("100QD_DaoJiShitext"), kTextTomorrow);
    regEvent(kClaim, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { claim(); }));
    regEvent("100QD_GuanBibutton",
             ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { stop(); }));
    UIUtil::registButtonMusic(this, kClaim);
    UIUtil::registButtonMusic(this, "100QD_GuanBibutton");
    UIUtil::registBackKeyListener(this);
}

// Compares each slot number k with today's number in the cycle. With today at 3, slots 1 and 2 are
// drawn as claimed, slot 3 as today's, and slots from 4 on as still to come under their cover.
void StageSigninUI::draw() {
    const GameDataInfo& d = GAME_DATA_INFO;
    platform::ui::Widget* panel = seekWidgetByName("100QD_BeiJingpanel");
    panel->setScale(uiFitRatio());
    panel->setAnchorPoint({0.5f, 0.5f});
    // The button starts disabled and is enabled again only at today's slot while its reward is
    // due. If today's number has no slot on the board, the button stays disabled.
    setClaimable(false);
    if (g_mdata_c_languagetext != nullptr) {
        if (const auto row = g_mdata_c_languagetext->getById(kTextHint)) {
            UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("100QD_WenZiTiShitext"),
                                    row->getText());
        }
    }
    UIUtil::reSetTextUISize(seekWidgetByName<platform::ui::TextBase>("100QD_TianShulabel"),
                            std::to_string(d.siginInfo_day_t.value));
    const std::int64_t today = d.siginInfo_num_t.value;
    int k = 0;
    for (const SignInAwardEntry& award : d.siginInfo_item_t.value) {
        ++k;
        const std::string background = slotName("100QD_JiangLi0{}panel", k);
        if (platform::ui::Helper::seekWidgetByName(getRoot(), background) == nullptr) {
            // The board has fewer slots than the cycle has days: the rest is not shown.
            platform::logf(platform::LogLevel::Warning, "sign-in: day {} has no slot on the board", k);
            break;
        }
        auto* icon = seekWidgetByName<platform::ui::Layout>(slotName("100QD_DaiJu0{}panel", k));
        auto* count = seekWidgetByName<platform::ui::TextBase>(slotName("100QD_ShuLiang0{}label", k));
        // The money item has a fixed icon and shows its amount, so 50 reads "*50". Other rewards
        // take their picture from the Bubble table and hide the amount. The table's path has no
        // extension, which is why ".png" is added.
        if (award.propId == money_item_id) {
            icon->setBackGroundImage(std::string(kLeavesIcon));
            count->setVisible(true);
            UIUtil::reSetTextUISize(count, fmt::format("*{}", award.propNum));
        } else {
            const auto row = g_mdata_Bubble != nullptr ? g_mdata_Bubble->getById(award.propId) : std::nullopt;
            if (row) {
                icon->setBackGroundImage(std::string(row->getPicpath()) + ".png");
            } else {
                platform::logf(platform::LogLevel::Warning, "sign-in: reward {} has no picture",
                               award.propId);
            }
            count->setVisible(false);
        }
        auto* slot = seekWidgetByName<platform::ui::Layout>(background);
        platform::ui::Widget* cover = seekWidgetByName(slotName("100QD_LingQuQian0{}image", k));
        platform::ui::Widget* check = seekWidgetByName(slotName("100QD_DuiHao0{}image", k));
        if (k > today) {
            cover->setVisible(true);
            slot->setBackGroundImage(std::string(kDayToCome));
        } else if (k < today) {
            cover->setVisible(false);
            slot->setBackGroundImage(std::string(kDayClaimed));
            check->setVisible(true);
        } else {
            slot->setBackGroundImage(std::string(kToday));
            // The value 1 means that today's reward can still be claimed; with another value the
            // slot is ticked like the days before it.
            if (d.is_sign_in.value == 1) {
                check->setVisible(false);
                setClaimable(true);
            } else {
                check->setVisible(true);
                cover->setVisible(false);
            }
        }
    }
    // The shine is decoration: without its armature the board is drawn all the same. Its place is
    // a share of the panel's size, 82% across and 96% up.
    auto shine = platform::Armature::create("Common_UI2_Animation");
    if (shine) {
        shine->getAnimation()->play("UI_ShineStar_Animation");
        const platform::Size size = panel->getContentSize();
        shine->setPosition(size.width * 0.82, size.height * 0.96);
        panel->addChild(shine, 5);
    }
}

void StageSigninUI::setClaimable(bool claimable) {
    auto* button = seekWidgetByName<platform::ui::Button>(kClaim);
    button->setEnabled(claimable);
    button->setBright(claimable);
}

// Does nothing after an earlier claim, without a link or without the game object. sent_ is set
// before the request goes out, so a second tap cannot send another. The loading display put up
// here is taken down by onClaimReply, or ends by its own time limit.
void StageSigninUI::claim() {
    if (sent_ || claimed_ || !g_connetNetStatus || g_gi == nullptr) {
        return;
    }
    sent_ = true;
    setClaimable(false);
    if (g_gi->uiUtil) {
        g_gi->uiUtil->addLoadingUI(g_LoadingOutTime);
    }
    const protoData::OutgoingMessage request = protoData::getSignAwardReq();
    g_gi->sendRequest(request.key, request.fields);
    platform::logLine(platform::LogLevel::Info, "sign-in: claim sent");
}

// Takes the loading display down before it tests anything, so that a failed or repeated reply
// clears it too.
void StageSigninUI::onClaimReply(const platform::Value& event) {
    const ReceivedReply received = readReply(event);
    if (g_gi != nullptr && g_gi->uiUtil) {
        g_gi->uiUtil->removeLoadingUI();
    }
    if (claimed_ || !received.ok()) {
        return;
    }
    const auto* message = received.as<gserrproto::GetSignAwardRsp>();
    if (message == nullptr) {
        return;
    }
    const protoData::SignAwardReply reply = protoData::readGetSignAwardRsp(*message);
    // Stored before the claimed test, so the shared data follows the server's status even when
    // this reply marks no day.
    GAME_DATA_INFO.is_sign_in.value = reply.status;
    if (!reply.claimed()) {
        return;
    }
    // Set before the animation starts: a further reply that arrives while the tick plays is turned
    // away by the test above.
    claimed_ = true;
    platform::logf(platform::LogLevel::Info, "sign-in: day {} claimed", reply.signNum);
    // The slot to mark is the day number in the reply, not the one the board was drawn with.
    markClaimed(static_cast<int>(reply.signNum));
}

// Plays the tick over the slot's cover, then swaps the cover for the check mark and closes the
// board. A day without a slot on the board has nothing to mark, so the board closes at once.
void StageSigninUI::markClaimed(int slot) {
    const std::string coverName = slotName("100QD_LingQuQian0{}image", slot);
    if (platform::ui::Helper::seekWidgetByName(getRoot(), coverName) == nullptr) {
        stop();
        return;
    }
    platform::ui::Widget* cover = seekWidgetByName(coverName);
    platform::WeakRef<platform::ui::Widget> self(node());
    // Runs after the animation and starts a further delay, and the board may be closed during
    // either. Both steps therefore go through the weak reference and end quietly when it is empty.
    auto finish = [self, slot] {
        auto* board = dynamic_cast<StageSigninUI*>(self.get());
        if (board == nullptr) {
            return;
        }
        board->seekWidgetByName(slotName("100QD_LingQuQian0{}image", slot))->setVisible(false);
        board->seekWidgetByName(slotName("100QD_DuiHao0{}image", slot))->setVisible(true);
        board->setClaimable(false);
        board->node()->runAction(platform::Sequence::create(
            platform::DelayTime::create(kCloseDelay), platform::CallFunc::create([self] {
                if (auto* b = dynamic_cast<StageSigninUI*>(self.get())) {
                    b->stop();
                }
            })));
    };
    auto mark = platform::Armature::create("Common_UI_Animation");
    // Without the armature no completion event would come, so the slot is marked directly.
    if (!mark) {
        finish();
        return;
    }
    const platform::Size size = cover->getContentSize();
    mark->setPosition(0.05f * mark->getContentSize().width, 0.95f * size.height);
    cover->addChild(mark, 1, kCheckTag);
    // The callback is kept by the mark's own animation. A strong reference in it would make the
    // mark keep itself alive, so it holds a weak one.
    platform::WeakRef<platform::Node> markRef(mark.get());
    mark->getAnimation()->setMovementEventCallFunc(
        [finish, markRef](platform::Armature*, platform::MovementEventType type, const std::string&) {
            if (type != platform::MovementEventType::Complete) {
                return;
            }
            if (platform::Node* m = markRef.get()) {
                m->setVisible(false);
            }
            finish();
        });
    mark->getAnimation()->play("UI_RightMark_Animation", -1, 0);
}

void StageSigninUI::onExit() {
    GameDataInfo& d = GAME_DATA_INFO;
    // Only a first-login flag of 1 is cleared; another value stays as it is.
    if (d.firstLogin_t.value == 1) {
        d.firstLogin_t.value = 0;
    }
    releaseListeners();
    if (auto* map = MapHost::of(map_.get())) {
        map->popupClosed(node());
    }
    if (platform::ui::Timeline* timeline = getRoot()->getTimeline()) {
        timeline->stopAll();
    }
}
