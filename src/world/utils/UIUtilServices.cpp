// The services of UIUtil that carry state or flow: the waiting overlay and curtain calls, server choice
// and link switch, random names, time split, the failed-stage count and the purchase-result decoding.
#include <cmath>
#include <utility>

#include "config/config.h"
#include "config/constName.h"
#include "framwork/utils/assert.h"
#include "platform/anim/Armature.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widget.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/network/network.h"
#include "world/utils/UIUtil.h"

platform::Scene* uiRunningScene() {
    return platform::Director::instance().getRunningScene();
}

float uiFitRatio() {
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    // The smaller ratio lets the whole design fit in both directions: 1080 x 2400 visible gives
    // min(1, 1.25) = 1.
    return std::min(visible.width / g_resolutionSize.width, visible.height / g_resolutionSize.height);
}

void removeWaitingOverlays() {
    platform::Scene* scene = uiRunningScene();
    if (scene == nullptr) {
        return;
    }
    // A lookup by tag yields one child at a time, so it is repeated until none is left; this also
    // clears several overlays.
    while (platform::Node* overlay = scene->getChildByTag(g_UI_tag_Loading_Top_UI)) {
        overlay->removeFromParent(true);
    }
}

void UIUtil::addLoadingUI(double outTime, bool isNotShowAni, bool isLoginLoading, bool isAutoBreakNet,
                          Callback callBack, bool isBtnLogin) {
    // Set before the early returns: the request counts as in flight even when no overlay can be
    // shown, so each call needs its removeLoadingUI.
    g_connetNet_sendStatus = true;
    platform::Scene* scene = uiRunningScene();
    if (scene == nullptr) {
        return;
    }
    // One overlay stands for the one request in flight, so a single remove always frees the screen.
    removeWaitingOverlays();
    if (!presenter_) {
        platform::logLine(platform::LogLevel::Info, "UIUtil: no alert presenter for the waiting overlay");
        return;
    }
    // The settings are filled in by position, so their order here must match the fields of the
    // presenter's parameter.
    platform::RefPtr<platform::Node> overlay = presenter_->waitingOverlay(
        {outTime, isNotShowAni, isLoginLoading, isAutoBreakNet, std::move(callBack), isBtnLogin});
    if (overlay) {
        // The tag is what removeWaitingOverlays searches for; an overlay added without it would
        // stay on screen.
        scene->addChild(overlay, g_gameUILayer.g_UI_tag_Loading, g_UI_tag_Loading_Top_UI);
    }
}

void UIUtil::removeLoadingUI() {
    g_connetNet_sendStatus = false;
    removeWaitingOverlays();
}

void UIUtil::addTransitingUI(std::optional<int> type, std::function<void(const platform::Value&)> callback,
                             const platform::Value& args, platform::Node* scene) {
    bool add = false;
    // An empty type equals none of the three numbers, so it moves no curtain and the callback runs
    // at once.
    if (type == 0) {
        add = true;
        _isTransitingSce = true;
    } else if (type == 1) {
        // An opening needs an earlier closing and uses it up. After the types 0, 1, 1 the second 1
        // finds the flag cleared and only runs the callback.
        add = _isTransitingSce;
        _isTransitingSce = false;
    } else if (type == 2) {
        add = true;
    }
    if (!add) {
        if (callback) {
            callback(args);
        }
        return;
    }
    // type has a value here, because add can become true only in the branches for 0, 1 and 2.
    const int kind = *type;
    if (!presenter_) {
        platform::logLine(platform::LogLevel::Info, "UIUtil: no alert presenter for the curtain");
        if (callback) {
            callback(args);
        }
        return;
    }
    // The lambda keeps this, so the UIUtil object must outlive the curtain's motion.
    platform::RefPtr<platform::Node> curtain = presenter_->curtain(
        kind,
        [this, kind, callback = std::move(callback)](const platform::Value& given) {
            if (callback) {
                callback(given);
            }
            // Only an opened curtain is taken away here, after the callback. Types 0 and 2 keep
            // covering the screen until removeTransitingUI is called.
            if (kind == 1) {
                removeTransitingUI();
            }
        },
        args);
    if (!curtain) {
        return;
    }
    // removeTransitingUI searches the running scene, so a curtain placed in another scene can be
    // removed only once that scene is running.
    platform::Node* parent = scene != nullptr ? scene : uiRunningScene();
    if (parent == nullptr) {
        platform::logLine(platform::LogLevel::Warning, "UIUtil: no scene for the curtain");
        return;
    }
    parent->addChild(curtain, g_gameUILayer.g_UI_tag_Transiting_UI, g_UI_tag_Transiting_UI);
}

// Removes one curtain and leaves _isTransitingSce as it is, so a pending opening still plays.
void UIUtil::removeTransitingUI() {
    if (platform::Scene* scene = uiRunningScene()) {
        if (platform::Node* curtain = scene->getChildByTag(g_UI_tag_Transiting_UI)) {
            curtain->removeFromParent(true);
        }
    }
}

void UIUtil::initIpAndPort() {
    fwAssert(!g_SerPort.empty(), "initIpAndPort needs at least one server group");
    // Both bounds can be drawn, hence the minus one below: with three groups, 1 to 3 become the
    // indexes 0 to 2. An empty list would leave no valid range, which the assertion rules out.
    const auto pick = platform::Random::shared().nextInt(1, static_cast<std::int64_t>(g_SerPort.size()));
    const ServerGroup& group = g_SerPort[static_cast<std::size_t>(pick - 1)];
    // Stored in the globals even without a client, because getNetConnetStatus reads the address
    // from there later.
    g_loginServerIp = group.g_lSIp;
    g_loginServerPort = group.g_lSPort;
    if (network* net = client()) {
        net->setConnectConfig(g_loginServerIp, g_loginServerPort);
    }
}

// Not a mere query: a live link is cut and built anew, so that it leads to the server chosen last.
bool UIUtil::getNetConnetStatus() {
    network* net = client();
    if (net == nullptr) {
        return false;
    }
    if (net->isConnected()) {
        net->stop();
    }
    net->setConnectConfig(g_loginServerIp, g_loginServerPort);
    net->start();
    // Gives the right answer only because start() blocks until the attempt has ended.
    return net->isConnected();
}

void UIUtil::changeLoginIpAndPort(const std::string& address, int port) {
    g_loginServerIp = address;
    g_loginServerPort = port;
    network* net = client();
    if (net == nullptr) {
        return;
    }
    if (net->isConnected()) {
        net->stop();
    }
    // Sets the new address without connecting; the next start, for instance in getNetConnetStatus,
    // uses it.
    net->setConnectConfig(g_loginServerIp, g_loginServerPort);
}

std::string UIUtil::randNewName() const {
    platform::Random& random = platform::Random::shared();
    const bool second = random.nextInt(0, 1) == 1;
    // The ids form two blocks of 499 rows, each drawn with equal chance. A missing table or row
    // ends in an empty name, which the caller has to handle.
    const std::int64_t id = second ? random.nextInt(20001, 20499) : random.nextInt(10001, 10499);
    if (g_mdata_c_randomname != nullptr) {
        if (auto row = g_mdata_c_randomname->getById(id)) {
            return row->getText();
        }
    }
    platform::logf(platform::LogLevel::Warning, "UIUtil: c_randomname has no row {}", id);
    return {};
}

// Each part is cut from what the larger one leaves: 3725.9 gives 1 hour, then 125.9 gives 2
// minutes, then 5.9 gives 5 seconds. Hours do not wrap at a day, so 90000 gives 25. A negative
// duration gives parts that are negative or zero.
UIUtil::TimeSplit UIUtil::getTimeStamp(double seconds) {
    TimeSplit split;
    split.hours = static_cast<std::int64_t>(getIntPart(seconds / 3600));
    const double rest = seconds - static_cast<double>(split.hours) * 3600;
    split.minutes = static_cast<std::int64_t>(getIntPart(rest / 60));
    split.seconds = static_cast<std::int64_t>(getIntPart(rest - static_cast<double>(split.minutes) * 60));
    return split;
}

double UIUtil::getIntPart(double x) {
    return std::trunc(x);
}

void UIUtil::stat_gameEnd(int stage, bool isFail, std::string_view) {
    if (stage != 0 && isFail && achieveUpdater_) {
        // Adds one failure per call, so call it once for each failed stage.
        achieveUpdater_(22, 1);
    }
}

platform::Value UIUtil::getAnalysisJsonTable(std::string_view text) {
    std::optional<platform::Value> value = platform::Value::parseJson(text);
    if (!value) {
        platform::logLine(platform::LogLevel::Warning, "UIUtil: the purchase result is not JSON");
        return platform::Value::record({});
    }
    // Valid JSON comes back whatever its kind, so an array or a number is possible too; check
    // before reading fields.
    return *value;
}

void UIUtil::addWifiAnimate() {
    platform::Scene* scene = uiRunningScene();
    if (scene == nullptr) {
        return;
    }
    if (!presenter_) {
        platform::logLine(platform::LogLevel::Info, "UIUtil: no alert presenter for the network icon");
        return;
    }
    platform::RefPtr<platform::Node> blocker = presenter_->touchBlocker();
    if (!blocker) {
        return;
    }
    scene->addChild(blocker, 999999);
    platform::ArmatureDataManager::instance().addArmatureFileInfo(
        std::string(g_name_animation_Common_UI2_Animation));
    platform::RefPtr<platform::ui::Widget> holder = platform::ui::Widget::create();
    platform::RefPtr<platform::Armature> icon = platform::Armature::create("Common_UI2_Animation");
    icon->getAnimation()->play("UI_WifiIcon_Animation");
    holder->addChild(icon);
    // The blocker takes effect at once while the icon stays hidden; whoever wants it seen shows it
    // through wifiview.
    holder->setVisible(false);
    blocker->addChild(holder);
    // Weak, since the scene owns the icon through the blocker; the reference becomes null when
    // they are destroyed.
    wifiview = platform::WeakRef<platform::Node>(holder.get());
    isShowWifi = true;
}
