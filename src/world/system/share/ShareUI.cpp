/*
 * Builds the share card, turns it into a picture and passes that to the native share call. create
 * fills the panel from the record and wires the buttons; onShare writes the picture and, after a
 * short wait, share sends it and closes the card on success or reports the failure and leaves it
 * open. Three flags keep these steps apart: sharing_ while a share is under way, pauseLock_ around
 * a stay in the background, and closed_ once the card is going. Callbacks that may outlive the
 * card reach it through weak references.
 */
#include "world/system/share/ShareUI.h"

#include "config/constName.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/native/native.h"
#include "world/system/ScreenListen.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"

namespace {

constexpr std::string_view kPanel = "100FX_BeiJingpanel";
constexpr std::string_view kShareButton = "100FX_QueRenFenXiangbutton";
constexpr std::string_view kCloseButton = "100FX_GuanBibutton";
constexpr std::string_view kBackground = "CommonRes/Image/Common_pic_fenxiang_00.png";
constexpr std::string_view kLogo = "CommonRes/Image/Common_pic_logo_00.png";
constexpr std::string_view kCode = "CommonRes/Image/Common_pic_erweima.png";
// Seconds between writing the picture and the native share call.
constexpr float kShareDelay = 1.0f;
constexpr int kTextShare = 721;
constexpr int kTextBest = 722;

std::string errorText(int row) {
    if (g_mdata_c_errortext != nullptr) {
        if (const auto found = g_mdata_c_errortext->getById(row)) {
            return std::string(found->getText());
        }
    }
    return {};
}

std::string writablePath(std::string_view file) {
    return platform::FileUtils::instance().writablePath() + "/" + std::string(file);
}

// Draws `node` (its world rectangle `rect`) into a PNG of the rectangle's size.
bool drawToPng(platform::Node* node, const platform::Rect& rect, const std::string& path) {
    platform::render::OffscreenRenderer offscreen(rect.size);
    if (!offscreen.isValid()) {
        return false;
    }
    platform::render::ViewMapping mapping;
    // Shifts the world so that the rectangle's corner falls on the picture's origin: with a corner
    // at (120, 80), the point (150, 100) is drawn at (30, 20).
    mapping.offset = {-rect.origin.x, -rect.origin.y};
    mapping.targetHeight = rect.size.height;
    offscreen.setViewMapping(mapping);
    // Cleared to full transparency, so what the node does not cover stays see-through in the PNG.
    offscreen.setClearColor({0, 0, 0, 0});
    offscreen.draw(node);
    return offscreen.savePng(path);
}

}  // namespace

NodePtr<ShareUI> ShareUI::create(platform::Node* parent, const ShareData& data) {
    // The running scene stands in for a missing parent; when there is no scene either, the card is
    // still built and returned, but attached to nothing.
    if (parent == nullptr) {
        parent = uiRunningScene();
    }
    NodePtr<ShareUI> card = uiBase::create<ShareUI>(g_name_json_100_FenXiang);
    card->data_ = data;
    // onShare and onClose do nothing while this is set, so it is cleared before the buttons are
    // wired.
    card->closed_ = false;
    platform::ui::Widget* panel = card->seekWidgetByName(kPanel);
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    // Kept in a field because writePicture takes the scale off the panel and has to put it back.
    card->factor_ = uiFitRatio();
    panel->setScale(card->factor_);
    // A record without a high score counts as 0 and hides the badge.
    card->seekWidgetByName("100FX_LiShiZuiGaoimage")->setVisible(data.highscore.value_or(0) != 0);
    platform::ui::Widget* stage = card->seekWidgetByName("100FX_GuanShuimage");
    auto* stageNumber = card->seekWidgetByName<platform::ui::TextBase>("100FX_ShuZilabel");
    platform::ui::Widget* friends = card->seekWidgetByName("100FX_RenShuDiTuimage");
    auto* friendsNumber = card->seekWidgetByName<platform::ui::TextBase>("100FX_RenShulabel");
    // Stage and friends parts exclude each other, and an achievement card shows neither.
    stage->setVisible(data.shareType == ShareData::SCORE);
    stageNumber->setVisible(data.shareType == ShareData::SCORE);
    friends->setVisible(data.shareType == ShareData::FRIEND);
    friendsNumber->setVisible(data.shareType == ShareData::FRIEND);
    if (data.shareType == ShareData::SCORE) {
        stageNumber->setString(std::to_string(data.level));
    } else if (data.shareType == ShareData::FRIEND) {
        friendsNumber->setString(std::to_string(data.friends));
    }
    UIUtil::reSetTextUISize(card->seekWidgetByName<platform::ui::TextBase>("100FX_WenZiTiShi01text"),
                            data.title);
    card->seekWidgetByName<platform::ui::TextBase>("100FX_WenZiTiShi02text")->setString(data.message);
    UIUtil::setUiText(card->seekWidgetByName<platform::ui::TextBase>("100FX_FenXiangtext"), kTextShare);
    UIUtil::setUiText(card->seekWidgetByName<platform::ui::TextBase>("100FX_LiShiZuiGaotext"), kTextBest);
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    // The card's own handlers use a plain pointer: capturing the NodePtr would make the card keep
    // itself alive.
    ShareUI* self = card.get();
    card->regEvent(kShareButton,
                   ccClick::create([self](platform::ui::Widget*, WidgetEventKind) { self->onShare(); }));
    card->regEvent(kCloseButton,
                   ccClick::create([self](platform::ui::Widget*, WidgetEventKind) { self->onClose(); }));
    UIUtil::registButtonMusic(card.get(), kShareButton);
    UIUtil::registButtonMusic(card.get(), kCloseButton);
    // The shine behind the card's content, half the panel's height below its lower edge.
    const platform::Size size = panel->getContentSize();
    auto holder = platform::Node::create();
    holder->setPosition(size.width / 2, -size.height / 2);
    panel->addChild(holder, -1);
    if (auto stars = platform::Armature::create("Common_UI2_Animation")) {
        stars->setPosition(0, 50);
        stars->getAnimation()->play("UI_Share_Star_Animation");
        holder->addChild(stars);
    }
    if (auto shine = platform::Armature::create("Common_UI2_Animation")) {
        shine->getAnimation()->play("UI_BackShine_CireCle_Ani");
        holder->addChild(shine);
    }
    // Attached last, so the card is filled and wired before it can appear.
    if (parent != nullptr) {
        parent->addChild(card->nodeRef(), kZOrder);
    }
    return card;
}

void ShareUI::onEnter() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    UIUtil::registBackKeyListener(this, [this] { onClose(); });
    // The count of kept listeners stops a second entry from registering the two events twice.
    if (g_gi != nullptr && g_gi->eventCenter && keptListeners() == 0) {
        platform::WeakRef<platform::ui::Widget> self(node());
        // Turns a method into an event handler that looks the card up weakly on each event, so an
        // event after the card's end calls nothing.
        auto on = [self](void (ShareUI::*action)()) {
            return [self, action](const platform::Value&) {
                if (auto* card = dynamic_cast<ShareUI*>(self.get())) {
                    (card->*action)();
                }
            };
        };
        screenListen::onEvent(*this, g_name_event_game_enter_background, on(&ShareUI::onPause));
        screenListen::onEvent(*this, g_name_event_game_enter_foreground, on(&ShareUI::onResume));
    }
}

void ShareUI::onExit() {
    if (g_gi != nullptr && g_gi->eventCenter) {
        // Released before the close event goes out. The event is sent from here and not from
        // onClose, so it also goes out when the card is removed in some other way.
        releaseListeners();
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_ui_shareUI_close)}}));
    }
}

void ShareUI::onShare() {
    if (sharing_ || pauseLock_ || closed_) {
        return;
    }
    // Stays set through the wait until share clears it, so more presses in that second do not
    // start a second share.
    sharing_ = true;
    const bool written = writePicture();
    platform::logf(platform::LogLevel::Info, "share: picture {}", written ? "written" : "not written");
    platform::WeakRef<platform::ui::Widget> self(node());
    // The wait is an action of the card's node and looks the card up weakly, so a card closed
    // meanwhile is not shared from a dead pointer.
    node()->runAction(platform::Sequence::create(platform::DelayTime::create(kShareDelay),
                                                 platform::CallFunc::create([self] {
                                                     if (auto* card = dynamic_cast<ShareUI*>(self.get())) {
                                                         card->share();
                                                     }
                                                 })));
}

// Changes the visible card for the drawing and puts it back at the end. There is no return in
// between, so the buttons and the scale come back also when a drawing fails.
bool ShareUI::writePicture() {
    platform::ui::Widget* panel = seekWidgetByName(kPanel);
    platform::ui::Widget* shareButton = seekWidgetByName(kShareButton);
    platform::ui::Widget* closeButton = seekWidgetByName(kCloseButton);
    shareButton->setVisible(false);
    closeButton->setVisible(false);
    // The content size does not include the scale, so at scale 1 the drawn rectangle and the
    // panel's size agree; the corner below must be taken after this.
    panel->setScale(1);

    // The card alone, over its rectangle on the screen.
    const platform::Size size = panel->getContentSize();
    const platform::Vec2 corner = panel->convertToWorldSpace({0, 0});
    const std::string cardPath = writablePath(kCardPicture);
    bool written = drawToPng(panel, {corner, size}, cardPath);

    // The composed picture: background at twice its size, logo, code in the top right corner, the card in
    // the middle, the whole at 0.9.
    auto& textures = platform::render::TextureCache::instance();
    // The cache goes by path, and each share writes the same path: without this the sprite below
    // could show the card of an earlier share. It is dropped again after the drawing.
    textures.removeTexture(cardPath);
    auto layer = platform::Node::create();
    auto background = platform::Sprite::create(std::string(kBackground));
    const platform::Size bg = textures.getTexture(std::string(kBackground)).size;
    // The picture's size follows the background's scale of 2: a background of 500 by 400 gives w =
    // 1000 and h = 800.
    const float w = bg.width * 2;
    const float h = bg.height * 2;
    layer->setContentSize({w, h});
    background->setAnchorPoint({0, 0});
    background->setScale(2);
    layer->addChild(background);
    auto logo = platform::Sprite::create(std::string(kLogo));
    logo->setScale(0.3f);
    logo->setPosition(200, h - 100);
    layer->addChild(logo);
    auto code = platform::Sprite::create(std::string(kCode));
    // Anchored by its own top right corner, so the position leaves 10 to the right edge and 5 to
    // the top whatever the image's size.
    code->setAnchorPoint({1, 1});
    code->setPosition(w - 10, h - 5);
    // Order 1 keeps the code above the card, which is added later at the default order.
    layer->addChild(code, 1);
    // Without a card file there is nothing to load, so the sprite is left out.
    if (written) {
        auto card = platform::Sprite::create(cardPath);
        // Centred in the picture: with its corner at the middle the card would run off the right edge.
        card->setAnchorPoint({0.5f, 0.5f});
        card->setScale(0.8f);
        card->setContentSize({size.width * 0.8f / factor_, size.height * 0.8f / factor_});
        card->setPosition(w / 2, h / 2);
        layer->addChild(card);
    }
    // Anchored at the origin, the layer shrinks towards (0, 0) and exactly fills the rectangle
    // drawn below: with w = 1000 and h = 800 that is 900 by 720.
    layer->setAnchorPoint({0, 0});
    layer->setScale(0.9f);
    auto holder = platform::Node::create();
    holder->addChild(layer);
    // When the card could not be drawn, the second drawing is skipped and the result stays false.
    written = written && drawToPng(holder.get(), {{0, 0}, {0.9f * w, 0.9f * h}}, writablePath(kScreenshot));
    textures.removeTexture(cardPath);

    shareButton->setVisible(true);
    closeButton->setVisible(true);
    panel->setScale(factor_);
    return written;
}

void ShareUI::share() {
    // Cleared before the call, so after a failure the player can press the button again.
    sharing_ = false;
    const std::optional<int> result =
        native.share.shareImage(NativeShare::Platform::WECHAT_MOMENTS, writablePath(kScreenshot));
    platform::logf(platform::LogLevel::Info, "share: result {}", result ? std::to_string(*result) : "none");
    // Only a result of 0 is a success; no result does not equal 0 and goes on to the failure
    // below.
    if (result == 0) {
        analytics(g_name_analytics_share_success, {});
        // Set before onClose, which would otherwise log this share as failed.
        shared_ = true;
        onClose();
        return;
    }
    const shareRules::ShareFailure failure = shareRules::failureOf(result);
    // The code goes to the error parser, while the text row of the same failure is used only for
    // the log line.
    if (g_gi != nullptr && g_gi->errorParser) {
        g_gi->errorParser->parse(failure.code);
    }
    analytics(g_name_analytics_share_failed, errorText(failure.textRow));
}

void ShareUI::onClose() {
    // The close button, the back key and a finished share all lead here; the first one closes the
    // card and the rest do nothing.
    if (closed_) {
        return;
    }
    if (!shared_) {
        analytics(g_name_analytics_share_failed, "点击关闭按钮");
    }
    closed_ = true;
    stop();
}

void ShareUI::onResume() {
    platform::Scene* scene = uiRunningScene();
    // The tag marks an unlock already waiting on the scene, so coming back several times within
    // the second does not start another.
    if (closed_ || scene == nullptr || scene->getActionByTag(kUnlockTag) != nullptr) {
        return;
    }
    platform::WeakRef<platform::ui::Widget> self(node());
    auto unlock = platform::Sequence::create(
        platform::DelayTime::create(1.0f), platform::CallFunc::create([self] {
            // The action belongs to the scene and can outlast the card, so the card is looked up
            // again and left alone once it is closed.
            if (auto* card = dynamic_cast<ShareUI*>(self.get()); card != nullptr && !card->closed_) {
                card->pauseLock_ = false;
            }
        }));
    unlock->setTag(kUnlockTag);
    scene->runAction(unlock);
}

void ShareUI::analytics(std::string_view event, std::string_view reason) const {
    // A success has no reason, and a failure whose text row is missing has none either; in both
    // cases the reason field is left out.
    if (reason.empty()) {
        platform::logf(platform::LogLevel::Info, "analytics: event {} 分享类型={}", event, data_.title);
    } else {
        platform::logf(platform::LogLevel::Info, "analytics: event {} 分享类型={} 失败原因={}", event,
                       data_.title, reason);
    }
}
