/*
 * Picks the way back into the game by the current game model and hands the caller's continuation
 * on; without a data manager, or in any other model, `then` is dropped uncalled.
 */
#include "world/system/ServerLink.h"

#include "config/constName.h"
#include "game.h"
#include "world/system/login/LoginMa/LoginDataManager.h"

namespace serverLink {

void relinkThen(std::function<void()> then) {
    if (g_gi == nullptr || !g_gi->dataMana) {
        return;
    }
    if (g_GameModel_Type == GameModelTypeTable::GameServer_Model) {
        g_gi->dataMana->reConServer(LoginChannelTable::LOGINC_GAMING, std::move(then));
    } else if (g_GameModel_Type == GameModelTypeTable::GameSingle_Model) {
        g_gi->dataMana->loginHandler(LoginChannelTable::LOGINC_GAMING, std::move(then));
    }
}

}  // namespace serverLink
