#pragma once
// The friends' ranking of one stage as the result panels show it: the rules that merge the server's score
// rows with the friend list and the player's own row, and the list itself, one line per row (place, head
// icon, name, score) under the player's own place. The result panels put one into their ranking area.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gs_err.pb.h"
#include "platform/base/Value.h"
#include "platform/ui/Widget.h"
#include "world/utils/GameDataRows.h"

namespace resultRank {

// Rows a ranking shows at most; the player's own place beyond it reads "30+".
constexpr std::size_t kShownRows = 30;

// One entry of a friends' score reply.
struct ReplyEntry {
    std::int64_t roleid = 0;
    std::int64_t score = 0;
    std::int64_t rank = 0;
};
std::vector<ReplyEntry> readReply(const gserrproto::GetFriendScoreRankRsp& reply);

// "CommonRes/Image/Common_pic_touxiang_0%d.png" with the icon number - 1.
std::string headIconPath(std::int64_t icon);
// The player's own row: rank 1, the name of language text 401, the own head icon.
RankRow ownRow(std::int64_t score);

// One row per reply entry and friend of that role, in reply order (a friend's icon below 1 becomes 1 in
// the friend list). The player's own entry, and the friend list's own first entry, give no row: the own
// row is added by the caller.
std::vector<RankRow> friendRows(const std::vector<ReplyEntry>& reply, std::vector<FriendEntry>& friends,
                                std::int64_t ownRoleid);
// Sorts by score, highest first, and numbers the places from 1; when the player's `ownId` stands 31st,
// the rows at places 30 and 31 change places and keep their ranks, so the player shows last with 31.
void rankAndFit(std::vector<RankRow>& rows, std::int64_t ownId);

// The win's list: the player's row carries the better of the run's score and the stage's stored best; it
// joins fewer than 30 friend rows always, and 30 or more only with a run's score above 0.
std::vector<RankRow> winRows(std::vector<RankRow> friends, std::int64_t runScore, std::int64_t storedBest);
// The fail's list: the player's row carries the stage's stored best and joins only when that is above 0.
std::vector<RankRow> failRows(std::vector<RankRow> friends, std::int64_t storedBest);

// The stored best score of the stage, 0 when none.
std::int64_t storedBest(std::int64_t stage);

// The friends' rows of a received ranking reply (friendRows over the player's friend list), taken once:
// nothing unless `pending` is set, which it clears, and nothing for a refused or empty reply.
std::optional<std::vector<RankRow>> friendRowsOfReply(const platform::Value& event, bool& pending);

}  // namespace resultRank

// The ranking list widget: a scrolling column of the first 30 rows over the player's own place, sized to
// its area. Built anew for each list the panel shows.
class gmiRankList : public platform::ui::Widget {
  public:
    static platform::RefPtr<gmiRankList> create(const std::vector<RankRow>& rows, platform::Size area);
    // The list of `rows` in place of what `area` held, sized to it and centred on its height.
    static void showIn(platform::ui::Widget& area, const std::vector<RankRow>& rows);

    const std::vector<RankRow>& rows() const { return rows_; }
    // The own place as shown ("30+" beyond 30, "-" when the player is not in the list).
    const std::string& ownPlace() const { return ownPlace_; }

    static constexpr const char* kName = "resultRankList";

  private:
    void build(platform::Size area);

    std::vector<RankRow> rows_;
    std::string ownPlace_;
};
