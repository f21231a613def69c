/*
 * Runs the title screen. onEnter() resets the back-key state, wires the keys and buttons, builds
 * the glows once and schedules update(), which moves them. A start press passes through two
 * deferred steps, the curtain's callback and the overlay's time-out, so each of them tests g_gi
 * again. The back key keeps its state in touchInitTime and touchEnabled and leaves through
 * native.exitGame().
 */
#include "world/system/login/LoginSy/LoginStartUI.h"

#include <string>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/input/EventListener.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Director.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timeline.h"
#include "resList.h"
#include "world/native/native.h"
#include "world/system/login/LoginMa/ListenerManager.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/system/login/LoginSy/LoadingBgUI.h"
#include "world/system/login/LoginSy/SetUI.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr const char* kStart = "00DL_KaiShibutton";
constexpr const char* kMenu = "00DL_CaiDanbutton";

int randomInt(int lo, int hi) {
    return static_cast<int>(platform::Random::shared().nextInt(lo, hi));
}

// Gives -1 for a draw of 0 and 1 for anything else, so a speed multiplied by it is never cancelled
// to zero.
int randomSign() {
    return randomInt(0, 1) == 0 ? -1 : 1;
}

// One coordinate of a glow kept between `low` and `high` with its half size `half` inside: at a border it
// stops there and its speed turns back.
void bounce(float& at, float& speed, float low, float high, float half) {
    // The sign is forced with abs rather than flipped, so a glow that still touches the border on
    // the next call isn't sent back into it. With low 0, half 50, at 30 and speed -200, the glow
    // ends at 50 with speed 200.
    if (at <= low + half) {
        at = low + half;
        speed = std::abs(speed);
    } else if (at >= high - half) {
        at = high - half;
        speed = -std::abs(speed);
    }
}

}  // namespace

NodePtr<LoginStartUI> LoginStartUI::create() {
    return uiBase::create<LoginStartUI>(g_name_json_00_DengLu);
}

void LoginStartUI::onEnter() {
    centreLoginRoot(this);
    // A negative time means no back press is pending, so a screen entered again doesn't pair a new
    // press with an old one.
    touchInitTime = -1;
    touchEnabled = true;
    platform::RefPtr<platform::KeyListener> keys = platform::KeyListener::create();
    keys->onKeyReleased = [this](platform::KeyCode key, platform::KeyEvent& event) {
        if (key != platform::KeyCode::Back) {
            return;
        }
        // Other keys have returned by now and go on to further listeners; only Back is consumed
        // here.
        event.stopPropagation();
        backKey();
    };
    platform::Director::instance().input().addKeyListener(keys, node());
    if (g_gi != nullptr) {
        ListenerManager::getInstance();
    }

    seekWidgetByName(kMenu)->setVisible(IsGameMaster);
    seekWidgetByName<platform::ui::TextBase>("00DL_BanBenHaotext")->setString(versionText());
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("00DL_KaiShitext"), 101);
    getRoot()->getTimeline()->play("00DL_KaiShi_Animation", true);
    getRoot()->getTimeline()->play("00DL_Logo_Animation", true);
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI_Animation));
    platform::ui::Widget* start = seekWidgetByName(kStart);
    platform::RefPtr<platform::Armature> shine = platform::Armature::create("Common_UI_Animation");
    // The shine becomes a child of the button, so half the button's own size centres it: a 200 by
    // 80 button gives (100, 40).
    shine->setPosition(start->getContentSize().width / 2, start->getContentSize().height / 2);
    start->addChild(shine);
    shine->getAnimation()->play("UI_Button_Shine2_Animation");

    regEvent(kStart, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { startAction(); }));
    UIUtil::registButtonMusic(this, kStart);
    regEvent(kMenu, ccClick::create([this](platform::ui::Widget*, WidgetEventKind) { menuAction(); }));

    // A later onEnter() keeps the glows already built; building again would add another holder
    // with three more.
    if (_aniBubbles.empty()) {
        buildGlows();
    }
    node()->schedule([this](float dt) { update(dt); }, 0);
    platform::logf(platform::LogLevel::Info, "title: shown at frame {}",
                   platform::Director::instance().getFrameCount());
}

void LoginStartUI::onExit() {
    getRoot()->getTimeline()->stopAll();
}

// Repeats the GM test instead of showing the button outright, so a call outside GM mode leaves it
// hidden.
void LoginStartUI::showMenuBtn() {
    seekWidgetByName(kMenu)->setVisible(IsGameMaster);
}

void LoginStartUI::startAction() {
    if (g_gi == nullptr || g_gi->uiUtil == nullptr) {
        return;
    }
    // A second tap while the curtain closes would start a second road.
    seekWidgetByName(kStart)->setTouchEnabled(false);
    platform::logLine(platform::LogLevel::Info, "title: start pressed");
    // The login steps sit in the callback, not after this call, so they wait until the curtain
    // reports back.
    g_gi->uiUtil->addTransitingUI(0, [](const platform::Value&) {
        if (g_gi == nullptr) {
            return;
        }
        // The overlay goes up before loginHandler() is called, so the offline fallback is in place
        // when the login starts. The limit is three times g_LoadingOutTime: a value of 10 gives
        // 30.
        g_gi->uiUtil->addLoadingUI(
            3.0 * g_LoadingOutTime, false, true, false,
            [] {
                if (g_gi != nullptr) {
                    platform::logLine(platform::LogLevel::Info, "title: no answer in time; playing offline");
                    g_gi->dataMana->loginStartGame(g_LoginDemoType.LOGIN_DJ);
                }
            },
            true);
        g_gi->dataMana->loginHandler(g_LoginChannel.LOGINC_START);
    });
}

void LoginStartUI::menuAction() {
    if (!IsGameMaster) {
        return;
    }
    // Hidden while the menu is open; SetUI::close() brings it back through showMenuBtn().
    seekWidgetByName(kMenu)->setVisible(false);
    scriptAddChild("", SetUI::create(this));
}

// Two presses less than kExitWindow apart leave the game. A press at 10.0 is stored and one at
// 10.8 leaves; one at 11.0 fails the strict comparison and becomes the first press of a new pair.
void LoginStartUI::backKey() {
    if (!touchEnabled) {
        return;
    }
    const double now = platform::Director::instance().getTotalTime();
    if (touchInitTime >= 0 && now - touchInitTime < kExitWindow) {
        // From here on further presses return at the top, so the exit is requested once.
        touchEnabled = false;
        getRoot()->getTimeline()->stopAll();
        node()->unscheduleAllCallbacks();
        platform::logLine(platform::LogLevel::Info, "title: back pressed twice; leaving the game");
        // The weak reference lets the screen go before exitGame() calls back; the cast then gives
        // null and the callback does nothing.
        platform::WeakRef<platform::ui::Widget> self(node());
        native.exitGame([self] {
            if (auto* screen = dynamic_cast<LoginStartUI*>(self.get())) {
                screen->stop();
            }
        });
        return;
    }
    native.personalData.setGameExitCallBack();
    touchInitTime = now;
}

void LoginStartUI::buildGlows() {
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    _aniBubblesBorder = {0, visible.width, 0, visible.height};
    platform::RefPtr<platform::Node> holder = platform::Node::create();
    // Centres a box of the visible width on the design width: 1280 and 1000 give x = 140. The
    // border and the glow positions are both in this holder's coordinates.
    holder->setPosition(g_game_resolutionSize.width / 2 - visible.width / 2, 0);
    seekWidgetByName("00DL_PaoPaoChengpanel")->addChild(holder);
    for (int i = 1; i <= 3; ++i) {
        Glow glow;
        glow.view = platform::Sprite::createWithSpriteFrameName("Common_effect_sunshine.png");
        glow.view->setScale(1 + 0.5f * static_cast<float>(i));
        glow.view->setRotation(static_cast<float>(randomInt(1, 360)));
        const platform::Size size = glow.view->getContentSize();
        const int halfW = static_cast<int>(size.width / 2);
        const int halfH = static_cast<int>(size.height / 2);
        // std::max keeps the range valid when the picture is larger than the screen: 300 visible
        // and a half width of 200 would give an upper bound of 100, which is raised to 200. The
        // half size leaves out the scale, so a glow can start over an edge until the first
        // moveGlow() pulls it in.
        glow.view->setPosition(
            static_cast<float>(randomInt(halfW, std::max(halfW, static_cast<int>(visible.width) - halfW))),
            static_cast<float>(randomInt(halfH, std::max(halfH, static_cast<int>(visible.height) - halfH))));
        glow.rotation = static_cast<float>(randomInt(-10, 10));
        glow.speed = {static_cast<float>(randomInt(200, 300) * randomSign()),
                      static_cast<float>(randomInt(300, 400) * randomSign())};
        holder->addChild(glow.view);
        _aniBubbles.push_back(std::move(glow));
    }
}

// The drift is scaled by dt and so doesn't depend on the frame rate, while the turn is added once
// per call.
void LoginStartUI::moveGlow(Glow& glow, const Border& border, float dt) {
    platform::Vec2 at = glow.view->getPosition();
    at.x += glow.speed.x * dt;
    at.y += glow.speed.y * dt;
    const platform::Size size = glow.view->getContentSize();
    // The content size leaves out the scale, so it is multiplied in: a picture 100 wide at scale
    // 1.5 bounces with a half width of 75.
    const float w = size.width * glow.view->getScaleX();
    const float h = size.height * glow.view->getScaleY();
    bounce(at.x, glow.speed.x, border.left, border.right, w / 2);
    bounce(at.y, glow.speed.y, border.bottom, border.top, h / 2);
    glow.view->setPosition(at);
    glow.view->setRotation(glow.view->getRotation() + glow.rotation);
}

void LoginStartUI::update(float dt) {
    for (Glow& glow : _aniBubbles) {
        moveGlow(glow, _aniBubblesBorder, dt);
    }
}
