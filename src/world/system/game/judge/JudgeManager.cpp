/*
 * Answers whether the running stage is won or lost, through one judge per stage type. JudgeManager
 * looks the judge up by the stored type and hands it the shared context. The fail rule is common
 * to the judges and builds on each one's own win answer, so asking for a fail can also refresh the
 * published progress.
 */
#include "world/system/game/judge/JudgeManager.h"

#include <array>
#include <utility>

#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"

namespace {

// The goal of the running stage (its row's mark); 0 without a stage row, so a test battle without one
// compares against 0.
int targetOf(const GameData& gameData) {
    return gameData.getSceneInfo() ? gameData.getTarget() : 0;
}

}  // namespace

std::optional<bool> JudgeLogic::isWin(const JudgeContext&) const {
    return std::nullopt;
}

bool JudgeLogic::isFail(const JudgeContext& context) const {
    // While moves remain the method returns here, before isWin is called, so the progress is not
    // recomputed on this path.
    if (context.gameData == nullptr || context.gameData->getMoves() > 0) {
        return false;
    }
    const std::optional<bool> won = isWin(context);
    // No answer and a win both rule out a fail; the endless judge therefore returns a plain false,
    // which lets its stage be lost.
    if (!won.has_value() || *won) {
        return false;
    }
    if (context.gameData->getAddlifeAni() != 0) {
        return false;
    }
    return !(context.anyBulletMoving && context.anyBulletMoving());
}

std::optional<bool> ClassicModeJudgeLogic::isWin(const JudgeContext& context) const {
    if (context.mapData == nullptr || context.gameData == nullptr) {
        return false;
    }
    int freeCells = 0;
    const int cells = context.mapData->getColumnNumAt(1);
    // A row of 10 cells with 7 bubbles gives progress 3. The figure is counted afresh on each
    // call, so it can also fall.
    for (int col = 1; col <= cells; ++col) {
        if (!context.mapData->getDataAt(1, col)) {
            ++freeCells;
        }
    }
    context.gameData->setProgress(freeCells);
    return context.gameData->getProgress() >= targetOf(*context.gameData);
}

std::optional<bool> ReleaseModeJudgeLogic::isWin(const JudgeContext& context) const {
    if (context.mapData == nullptr || context.gameData == nullptr) {
        return false;
    }
    // The neighbours of a cell of a full (odd) row.
    static constexpr std::array<std::pair<int, int>, 6> kAround{
        {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    // Around (9, 9) these are (8, 8), (9, 8), (10, 8), (10, 9), (9, 10) and (8, 9), so the
    // progress ranges from 0 to 6.
    int freeCells = 0;
    for (const auto& [dr, dc] : kAround) {
        if (!context.mapData->getDataAt(kGhostRow + dr, kGhostCol + dc)) {
            ++freeCells;
        }
    }
    context.gameData->setProgress(freeCells);
    return context.gameData->getProgress() >= targetOf(*context.gameData);
}

std::optional<bool> SaveModeJudgeLogic::isWin(const JudgeContext& context) const {
    if (context.gameData == nullptr) {
        return false;
    }
    return context.gameData->getProgress() >= targetOf(*context.gameData);
}

std::optional<bool> EndlessModeJudgeLogic::isWin(const JudgeContext&) const {
    return false;
}

JudgeManager::JudgeManager() {
    // The table points at this manager's own members, so its entries are valid only while this
    // object lives.
    TypeTable = {{1, &classic_}, {2, &release_}, {3, &save_}, {4, &defeat_}, {5, &endless_}};
}

const JudgeLogic* JudgeManager::getGameJudge() const {
    if (!gametype) {
        return nullptr;
    }
    auto it = TypeTable.find(*gametype);
    return it == TypeTable.end() ? nullptr : it->second;
}

bool JudgeManager::isWin() const {
    const JudgeLogic* judge = getGameJudge();
    return judge != nullptr && judge->isWin(context_).value_or(false);
}

bool JudgeManager::isFail() const {
    const JudgeLogic* judge = getGameJudge();
    return judge != nullptr && judge->isFail(context_);
}
