#pragma once
// The ranking panel of one stage: the player's friends (rows handed in by the screen that embeds it) and
// the whole country (fetched from the game server once per panel, while the link is up) under two tabs,
// with the player's own place below. The result and start panels put one into a placeholder of theirs
// and build a new one whenever their list changes.
#include <cstdint>
#include <string>
#include <vector>

#include "framwork/mvc/uiBase.h"
#include "world/utils/GameDataRows.h"

namespace rankPanel {

inline constexpr int kFriendsTab = 1;
inline constexpr int kNationalTab = 2;
// Friends' rows shown at most.
inline constexpr std::size_t kShownFriends = 30;

// What a tab shows: the rows in order, the player's place and score texts ("0" hides them).
struct Filled {
    std::vector<RankRow> rows;
    std::string place = "0";
    std::string score = "0";
};

// The place as a row's number shows it: the number, or "30+" above 30.
std::string placeText(std::int64_t rank);
// The friends' tab: the first 30 rows; the player's place from the own row ("30+" above 30) and, in endless
// mode, the week's best score.
Filled friendsTab(const std::vector<RankRow>& rows, std::int64_t ownId, bool endless, std::int64_t weekBest);
// The national tab over the held rows, whose own row is renamed "我": every row, the place "1000+" unless
// the player is within the first 30, the week's best score. Nothing held: nothing shown, "0" and "0".
Filled nationalTab(std::vector<RankRow>& rows, std::int64_t ownId, std::int64_t weekBest);

}  // namespace rankPanel

// One row of the ranking: the own row on its own background, the head picture, the fitted name, the
// score, and a crown for places 1 to 3 or the place's number.
class RankListItemUI : public uiBase {
  public:
    static NodePtr<RankListItemUI> create(const RankRow& row);

    const RankRow& row() const { return row_; }
    // The number the row shows beside it: empty for a crown.
    std::string placeShown() const;

  private:
    RankRow row_;
};

class RankUI : public uiBase {
  public:
    // `rows`, the friends' ranking; `stageScore` is kept and not shown; `stageId` 10001 is endless mode.
    static NodePtr<RankUI> create(std::vector<RankRow> rows, std::int64_t stageScore, int stageId);

    void onEnter() override;
    void onExit() override;

    // Chooses a tab: the friends' rows at once; the national rows, asked for on the first choice.
    void changeRankType(int tab);
    // Fills the list for a tab.
    void referstShowUI(int tab);
    // A national reply (of a stage or of endless mode): the rows held, and shown while the national tab is
    // chosen.
    void GetCountryRank_New_R_CallBack(const platform::Value& event);

    int tab() const { return tab_; }
    bool nationalAsked() const { return nationalAsked_; }
    const std::vector<RankRow>& nationalRows() const { return national_; }

  private:
    std::vector<RankRow> friends_;
    std::vector<RankRow> national_;
    std::int64_t stageScore_ = 0;
    int stageId_ = 0;
    int tab_ = rankPanel::kFriendsTab;
    bool nationalAsked_ = false;
};
