/*
 * Tracks one purchase request from the tap to the server's reply. begin marks the order pending
 * and runs sendStep at once when connected, or hands it to the reconnect or login; settle then
 * accepts the reply, and cancel drops the order. Callbacks hold the shared state weakly together
 * with their order's number. Settling, cancelling and timing out all raise that number, so a late
 * callback finds a mismatch and does nothing.
 */
#include "world/system/shoping/ShopOrder.h"

#include <utility>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "world/system/WaitingOverlay.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/utils/UIUtil.h"

ShopOrder::ShopOrder() : state_(std::make_shared<State>()) {}

ShopOrder::ShopOrder(Terms terms) : state_(std::make_shared<State>()) {
    state_->terms = std::move(terms);
}

ShopOrder::~ShopOrder() {
    cancel();
}

bool ShopOrder::pending() const {
    // An alert that took the waiting overlay away (a refusal the pop-up never hears of) ends the wait.
    if (state_->terms.outlivesOverlay) {
        return state_->pending;
    }
    const platform::Scene* scene = uiRunningScene();
    return state_->pending && scene != nullptr && scene->getChildByTag(g_UI_tag_Loading_Top_UI) != nullptr;
}

void ShopOrder::cancel() {
    state_->pending = false;
    state_->sent = false;
    // Disarms a step still waiting for a connection and any overlay timeout; the overlay itself is
    // not hidden here.
    ++state_->number;
}

bool ShopOrder::settle() {
    // An order that outlives the overlay takes a reply only after its request went out, so one
    // arriving during a reconnect is left alone. Since pending is cleared below, an order settles
    // at most once.
    if (!state_->pending || (state_->terms.outlivesOverlay && !state_->sent)) {
        platform::logLine(platform::LogLevel::Info, "shop: a reply for no waiting purchase; left alone");
        return false;
    }
    state_->pending = false;
    state_->sent = false;
    ++state_->number;
    waitingOverlay::hide();
    return true;
}

void ShopOrder::sendStep(const std::weak_ptr<State>& weak, int number, const std::string& key,
                         const platform::Value& fields, const std::function<void()>& before) {
    const auto state = weak.lock();
    if (!state || !state->pending || state->number != number || g_gi == nullptr) {
        return;
    }
    // Tested at sending time, which can be well after the tap when a reconnect came between. A
    // refusal ends the order and takes the overlay down without sending anything.
    if (state->terms.ready && !state->terms.ready()) {
        state->pending = false;
        ++state->number;
        if (g_gi->uiUtil != nullptr) {
            g_gi->uiUtil->removeLoadingUI();
        }
        return;
    }
    if (g_gi->uiUtil != nullptr) {
        if (state->terms.outlivesOverlay) {
            g_gi->uiUtil->addLoadingUI(g_LoadingOutTime);
        } else {
            // Running out, the overlay raises the no-network alert and the order is over.
            g_gi->uiUtil->addLoadingUI(g_LoadingOutTime, false, false, false, [weak, number] {
                if (const auto s = weak.lock(); s && s->number == number) {
                    s->pending = false;
                    ++s->number;
                }
            });
        }
    }
    state->sent = true;
    // Runs after the last check and just ahead of the request, so it is skipped for an order that
    // was dropped or refused.
    if (before) {
        before();
    }
    g_gi->sendRequest(key, fields);
}

bool ShopOrder::begin(std::string label, std::string key, platform::Value fields,
                      std::function<void()> before) {
    // Asks pending() rather than the raw flag, so an order whose overlay has vanished no longer
    // blocks a new tap, unless its terms let it outlive the overlay.
    if (pending()) {
        platform::logf(platform::LogLevel::Info, "shop: {} waits for its reply; the tap is ignored", label);
        return false;
    }
    state_->pending = true;
    state_->sent = false;
    const int number = ++state_->number;
    std::weak_ptr<State> weak = state_;
    auto step = [weak, number, key = std::move(key), fields = std::move(fields), before = std::move(before)] {
        sendStep(weak, number, key, fields, before);
    };
    if (g_connetNetStatus) {
        platform::logf(platform::LogLevel::Info, "shop: buying {}", label);
        step();
        return true;
    }
    LoginDataManager* road = g_gi != nullptr ? g_gi->dataMana.get() : nullptr;
    if (g_gi != nullptr && g_gi->uiUtil != nullptr) {
        g_gi->uiUtil->addLoadingUI(g_LoadingOutTime, false, false, false, [weak, number] {
            // If order 5 times out before the link is back, the number becomes 6, and the step
            // still carrying 5 returns from sendStep without sending.
            if (const auto s = weak.lock(); s && s->number == number) {
                s->pending = false;
                ++s->number;
            }
        });
    }
    // True means the order was taken, not that a request went out.
    if (road == nullptr) {
        return true;
    }
    if (g_GameModel_Type == g_GameModelType_t.GameServer_Model) {
        platform::logf(platform::LogLevel::Info, "shop: buying {} after a reconnect", label);
        road->reConServer(g_LoginChannel.LOGINC_GAMING, std::move(step));
    } else if (g_GameModel_Type == g_GameModelType_t.GameSingle_Model) {
        platform::logf(platform::LogLevel::Info, "shop: buying {} after a login", label);
        road->loginHandler(g_LoginChannel.LOGINC_GAMING, std::move(step));
    } else {
        platform::logf(platform::LogLevel::Info, "shop: {} not sent: the link is broken", label);
    }
    return true;
}
