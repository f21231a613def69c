#pragma once
// The road a continue offer takes to its purchase while the link is down, shared by the stage's and the
// endless run's offers: the waiting overlay, a reconnection (online play) or a login (offline play), and
// the purchase sent once that is through. Each attempt is numbered: an overlay that times out gives the
// attempt up (Buy may try again), and a late or repeated callback of an attempt given up, or of an offer
// already closed, does nothing.
#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/base/Ref.h"
#include "platform/ui/Widget.h"
#include "world/system/login/LoginMa/LoginDataManager.h"
#include "world/utils/UIUtil.h"

template <class Offer>
void reconnectThenSend(Offer& offer, bool Offer::*reconnecting, int Offer::*attempts, void (Offer::*send)()) {
    if (g_gi == nullptr || !g_gi->dataMana) {
        return;
    }
    platform::WeakRef<platform::ui::Widget> self(offer.node());
    const int attempt = ++(offer.*attempts);
    auto current = [self, attempts, attempt]() -> Offer* {
        auto* open = dynamic_cast<Offer*>(self.get());
        return open != nullptr && open->*attempts == attempt ? open : nullptr;
    };
    if (g_gi->uiUtil) {
        g_gi->uiUtil->addLoadingUI(g_LoadingOutTime, false, false, false, [current, reconnecting] {
            if (Offer* open = current()) {
                open->*reconnecting = false;
            }
        });
    }
    auto resume = [current, reconnecting, send] {
        Offer* open = current();
        if (open == nullptr || !(open->*reconnecting)) {
            return;
        }
        open->*reconnecting = false;
        if (g_gi != nullptr && g_gi->uiUtil) {
            g_gi->uiUtil->removeLoadingUI();
        }
        (open->*send)();
    };
    if (g_GameModel_Type == g_GameModelType_t.GameServer_Model) {
        offer.*reconnecting = true;
        g_gi->dataMana->reConServer(g_LoginChannel.LOGINC_GAMING, resume);
    } else if (g_GameModel_Type == g_GameModelType_t.GameSingle_Model) {
        offer.*reconnecting = true;
        g_gi->dataMana->loginHandler(g_LoginChannel.LOGINC_GAMING, resume);
    }
}
