/*
 * Decides whether a share card is offered, prepares its record and opens it. The lists from before
 * and after a stage come in through the two setters; checkShareScore compares them, builds the
 * record and hands over to showShareUI, while checkShareAchievement stops at the prepared record.
 * All state is static, so what one panel sets another can use, and it lasts until it is replaced
 * or reset.
 */
#include "world/system/share/ShareDataManager.h"

#include "config/gameConfig.h"
#include "game.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"
#include "world/system/BattleLink.h"
#include "world/system/share/ShareUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"

// No value means that no list was had, which is different from an empty list: decideReason
// compares places only when both lists are there.
std::optional<std::vector<RankRow>> ShareDataManager::before_;
std::optional<std::vector<RankRow>> ShareDataManager::after_;
std::optional<ShareData> ShareDataManager::prepared_;
platform::WeakRef<platform::Node> ShareDataManager::card_;

namespace {

std::string languageText(int id) {
    if (g_mdata_c_languagetext != nullptr) {
        if (const auto row = g_mdata_c_languagetext->getById(id)) {
            return std::string(row->getText());
        }
    }
    return {};
}

// The player's position in the list, from 1; none when absent.
std::optional<std::size_t> placeOf(const std::vector<RankRow>& rows, std::int64_t ownId) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].id == ownId) {
            return k + 1;
        }
    }
    return std::nullopt;
}

}  // namespace

namespace shareRules {

std::optional<int> decideReason(const std::optional<std::vector<RankRow>>& before,
                                const std::optional<std::vector<RankRow>>& after, std::int64_t ownId,
                                int winLeftBullets) {
    if (before && after) {
        const std::optional<std::size_t> was = placeOf(*before, ownId);
        const std::optional<std::size_t> now = placeOf(*after, ownId);
        // With the player second before and first now, was is 2 and now is 1: first place is the
        // reason. A player who was already first fails *now < *was and can still get the last-shot
        // reason below.
        if (now && (!was || *now < *was) && after->size() > 1 && *now == 1) {
            return kFirstPlace;
        }
    }
    // checkShareScore passes -1 when the caller gives no number, which does not match here.
    if (winLeftBullets == 0) {
        return kLastShot;
    }
    return std::nullopt;
}

ShareData scoreRecord(int reason, std::int64_t stage) {
    ShareData data(ShareData::SCORE);
    data.level = stage;
    // Reason 1 takes texts 801 and 901 and shows the badge; reason 4, asked by the player, takes
    // 804 and 904 without it.
    data.title = languageText(800 + reason);
    data.message = languageText(900 + reason);
    data.highscore = reason < kAsked ? 1 : 0;
    return data;
}

ShareFailure failureOf(std::optional<int> result) {
    // No result is read as 1, which has no case of its own and falls to the default, a failed
    // start.
    switch (result.value_or(1)) {
        case 2:
            return {ERROE_SERVER_CODE.ERR_SHARE_NO_APPLICATION, 134};
        case 3:
            return {ERROE_SERVER_CODE.ERR_SHARE_LOW_VERSION, 135};
        case 4:
            return {ERROE_SERVER_CODE.ERR_SHARE_FILE_NOT_FOUND, 136};
        default:
            return {ERROE_SERVER_CODE.ERR_SHARE_INIT_FAILED, 133};
    }
}

}  // namespace shareRules

void ShareDataManager::setBeforeStageRank(std::optional<std::vector<RankRow>> rows) {
    before_ = std::move(rows);
    // Otherwise the list after the last stage would be compared with the one before the new stage.
    after_.reset();
}

void ShareDataManager::setAfterStageRank(std::optional<std::vector<RankRow>> rows) {
    after_ = std::move(rows);
}

bool ShareDataManager::checkShareScore(platform::Node* parent, int reason, int winLeftBullets) {
    if (!IsShareEnabled) {
        return false;
    }
    // Any other reason is taken as given, and the lists and the bullets are not looked at.
    if (reason == shareRules::kDecide) {
        const std::optional<int> decided =
            shareRules::decideReason(before_, after_, GAME_DATA_INFO.roleid_t.value, winLeftBullets);
        if (!decided) {
            return false;
        }
        reason = *decided;
    }
    const int stage = battleLink::lastStage();
    prepared_ = shareRules::scoreRecord(reason, stage);
    platform::logf(platform::LogLevel::Info, "share: offered for stage {} (reason {})", stage, reason);
    return showShareUI(parent);
}

bool ShareDataManager::checkShareAchievement(platform::Node*, const platform::Value& achievement) {
    if (!IsShareEnabled || achievement.get("starCount").asInt() != 3) {
        return false;
    }
    ShareData data(ShareData::ACHIEVEMENT);
    data.level = 3;
    data.title = achievement.get("title").asText();
    data.message = achievement.get("caption").asText();
    prepared_ = std::move(data);
    // True means here that a record is ready; the card opens when showShareUI is called.
    return true;
}

bool ShareDataManager::showShareUI(platform::Node* parent) {
    if (!IsShareEnabled || !prepared_) {
        return false;
    }
    NodePtr<ShareUI> card = ShareUI::create(parent, *prepared_);
    // Only a weak reference is kept, so card() answers null by itself once the card's node is
    // gone.
    card_ = card ? card->node() : nullptr;
    return card != nullptr;
}

void ShareDataManager::reset() {
    before_.reset();
    after_.reset();
    prepared_.reset();
    card_ = nullptr;
}
