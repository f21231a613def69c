#pragma once
// The share offers: the friends' ranking of a stage before and after it is played, the rule that offers a
// share card after a notable win (the player climbed to first place among friends, or won with no shots
// left) or a third achievement star, and the card's record. One for the whole run; every operation answers
// false (or offers nothing) while sharing is switched off.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/scene/Node.h"
#include "world/utils/GameDataRows.h"

// The record a share card shows.
struct ShareData {
    enum ShareType { SCORE = 1, FRIEND = 2, ACHIEVEMENT = 3 };

    explicit ShareData(int type = SCORE) : shareType(type) {}

    int shareType;
    std::optional<std::int64_t> highscore;  // other than 0: the best-ever badge
    std::int64_t level = 0;                 // the stage shown (SCORE); 3 stars (ACHIEVEMENT)
    std::string title;
    std::string message;
    std::int64_t friends = 0;  // FRIEND: the number beside the friends picture
};

namespace shareRules {

// Share reasons: climbed to first place, won with no shots left, asked by the player.
inline constexpr int kDecide = 0;
inline constexpr int kFirstPlace = 1;
inline constexpr int kLastShot = 3;
inline constexpr int kAsked = 4;

// The reason a win offers a share: first place reached among more than one row (from no place or a lower
// one), else a win with no shots left; none otherwise. A place is a position in its list, from 1.
std::optional<int> decideReason(const std::optional<std::vector<RankRow>>& before,
                                const std::optional<std::vector<RankRow>>& after, std::int64_t ownId,
                                int winLeftBullets);
// The score card of a reason: title and message from language texts 800 and 900 + reason, the badge below
// reason 4.
ShareData scoreRecord(int reason, std::int64_t stage);

// The error code and the error text row a share result stands for (no result: the share did not start).
struct ShareFailure {
    int code;
    int textRow;
};
ShareFailure failureOf(std::optional<int> result);

}  // namespace shareRules

class ShareDataManager {
  public:
    // The start panel's list before a stage (none offline); forgets the list after the stage.
    static void setBeforeStageRank(std::optional<std::vector<RankRow>> rows);
    // The win panel's list after the stage (none offline).
    static void setAfterStageRank(std::optional<std::vector<RankRow>> rows);
    // Opens a score card under `parent` (the running scene when none) for the reason, deciding it from the
    // lists and `winLeftBullets` for reason 0; true when a card opened.
    static bool checkShareScore(platform::Node* parent, int reason, int winLeftBullets = -1);
    // Prepares an achievement card from the achievement's record ("title", "caption", "starCount") when
    // its third star was claimed; opens nothing.
    static bool checkShareAchievement(platform::Node* parent, const platform::Value& achievement);
    // Opens a card for the prepared record under `parent` (the running scene when none).
    static bool showShareUI(platform::Node* parent = nullptr);

    static const std::optional<ShareData>& prepared() { return prepared_; }
    static platform::Node* card() { return card_.get(); }
    // Forgets everything (a new run, or a test).
    static void reset();

  private:
    static std::optional<std::vector<RankRow>> before_;
    static std::optional<std::vector<RankRow>> after_;
    static std::optional<ShareData> prepared_;
    static platform::WeakRef<platform::Node> card_;
};
