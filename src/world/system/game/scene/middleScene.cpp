/*
 * Bridges two battles: init covers the screen and waits, then toAction hands over to
 * toRestartGame, which writes the chosen stage, the free mark and the props into the game data
 * before running the battle system. The order matters, since the new battle starts from those
 * figures.
 */
#include "world/system/game/scene/middleScene.h"

#include <string>
#include <utility>

#include "config/constName.h"
#include "game.h"
#include "platform/scene/Actions.h"
#include "world/system/game/logic/BattleRunArgs.h"
#include "world/system/game/logic/GameData.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

platform::RefPtr<middleScene> middleScene::create(int type, platform::Value order) {
    return psceneBase::create<middleScene>(type, std::move(order));
}

middleScene::middleScene(int type, platform::Value order) : _type(type), _paraT(std::move(order)) {}

void middleScene::init() {
    if (g_gi != nullptr && g_gi->uiUtil) {
        g_gi->uiUtil->addTransitingUI(2, {}, {}, this);
    }
    beforeAction();
    // The callback belongs to an action this scene runs, so a strong reference in it would make
    // the scene keep itself alive.
    platform::WeakRef<middleScene> self(this);
    runAction(
        platform::Sequence::create(platform::DelayTime::create(kDelay), platform::CallFunc::create([self] {
                                       if (middleScene* scene = self.get()) {
                                           scene->toAction();
                                       }
                                   })));
}

void middleScene::toAction() {
    // Both known types restart the same way; with any other value the scene just stays up.
    if (_type == 0 || _type == 1) {
        toRestartGame();
    }
}

void middleScene::toRestartGame() {
    if (g_gi == nullptr || !g_gi->gameData) {
        return;
    }
    // Held while the battle system replaces it.
    platform::RefPtr<middleScene> keep(this);
    const std::int64_t stageId = _paraT.get("stageid").asInt();
    // The map and the result screens read the stage played from the player's selection.
    GAME_DATA_INFO.curSelStage_t.value = stageId;
    GameData& figures = *g_gi->gameData;
    figures.setFree(true);
    const platform::Value& props = _paraT.get("propList");
    // An empty list clears the used-prop flag; otherwise only a prop applied in the loop below
    // sets it.
    if (props.size() == 0) {
        figures.setIsUsedProp(false);
    }
    for (std::size_t i = 0; i < props.size(); ++i) {
        const int prop = static_cast<int>(props.at(i).get("propType").asInt());
        figures.addFreeProp(prop, 1);
        // With props 148 and 161, both are added as free, but only 161 is also used up, flagged
        // and added to the battle. A prop outside outPropType is likewise just added as free.
        if (outPropType.contains(prop) && prop != 148) {
            figures.useFreeProp(prop);
            figures.setIsUsedProp(true);
            figures.addProp(prop);
        }
    }
    if (g_gi->_ud) {
        // Written after all the figures are set and before the battle system takes over.
        g_gi->_ud->writeBeforeBattle();
    }
    g_gi->runSystem(g_name_system_game, battleRunArgs(stageId));
}
