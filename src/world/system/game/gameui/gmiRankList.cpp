/*
 * Merges a friends' score reply with the player's own result and draws the ranking.
 * friendRowsOfReply matches the reply's entries to the friend list, winRows or failRows adds the
 * player's row, and both end in rankAndFit, which sorts and numbers the places. The widget draws
 * the rows in the order it is given, so they need to be ranked before they reach create or showIn.
 * The role id in GAME_DATA_INFO marks the player's row in the merging and again in the drawing.
 */
#include "world/system/game/gameui/gmiRankList.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>

#include "platform/ui/ImageView.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "world/mdata/mdataManager.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/MessageBasics.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace resultRank {

namespace {

constexpr int kOwnNameText = 401;   // c_languagetext
constexpr int kOwnPlaceText = 280;  // c_uitext: "My place: %s"
constexpr int kNoRowsText = 281;    // c_uitext: shown over an empty list

// Gives an empty string when the text table is not loaded or has no such row, which leaves the
// label blank.
std::string uiText(int id) {
    if (g_mdata_c_uitext != nullptr) {
        if (const auto row = g_mdata_c_uitext->getById(id)) {
            return row->getText();
        }
    }
    return {};
}

}  // namespace

std::vector<ReplyEntry> readReply(const gserrproto::GetFriendScoreRankRsp& reply) {
    std::vector<ReplyEntry> out;
    for (const auto& r : reply.scoreranks()) {
        out.push_back(
            {static_cast<std::int64_t>(protoData::parseRoleId(r.roleid()).value_or(0)), r.score(), r.rank()});
    }
    return out;
}

std::string headIconPath(std::int64_t icon) {
    // Icons count from 1 and files from 0: icon 3 gives ..._02.png, while 0 and negative numbers
    // use icon 1's file, ..._00.png.
    return fmt::sprintf("CommonRes/Image/Common_pic_touxiang_0%d.png", std::max<std::int64_t>(icon, 1) - 1);
}

RankRow ownRow(std::int64_t score) {
    const GameDataInfo& d = GAME_DATA_INFO;
    std::string name;
    if (g_mdata_c_languagetext != nullptr) {
        if (const auto row = g_mdata_c_languagetext->getById(kOwnNameText)) {
            name = row->getText();
        }
    }
    return {d.roleid_t.value, 1, name, score, headIconPath(d.headIcon_t.value)};
}

std::vector<RankRow> friendRows(const std::vector<ReplyEntry>& reply, std::vector<FriendEntry>& friends,
                                std::int64_t ownRoleid) {
    std::vector<RankRow> rows;
    for (const ReplyEntry& entry : reply) {
        if (entry.roleid == ownRoleid) {
            continue;
        }
        // The loop runs on after a match, so a role listed twice among the friends gives two rows;
        // an entry without a friend gives none.
        for (FriendEntry& f : friends) {
            if (f.roleid != entry.roleid) {
                continue;
            }
            f.iconid = std::max<std::int64_t>(f.iconid, 1);
            rows.push_back({entry.roleid, entry.rank, f.name, entry.score, headIconPath(f.iconid)});
        }
    }
    return rows;
}

void rankAndFit(std::vector<RankRow>& rows, std::int64_t ownId) {
    // Stable, so equal scores keep their incoming order. winRows and failRows add the player last,
    // which places the player behind friends with the same score.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RankRow& a, const RankRow& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].rank = static_cast<std::int64_t>(i + 1);
    }
    // With 31 rows and the player last, the player moves to index 29 still carrying rank 31, and
    // the row of rank 30 moves to index 30, past what the widget draws. The size test comes first
    // because index 30 exists only from 31 rows on.
    if (rows.size() > kShownRows && rows[kShownRows].id == ownId) {
        std::swap(rows[kShownRows - 1], rows[kShownRows]);
    }
}

std::vector<RankRow> winRows(std::vector<RankRow> friends, std::int64_t runScore, std::int64_t storedBest) {
    // A run of 1200 against a stored 900 shows 1200; a run of 0 shows the stored best.
    const RankRow own = ownRow(std::max(runScore, storedBest));
    if (friends.size() < kShownRows || runScore > 0) {
        friends.push_back(own);
    }
    rankAndFit(friends, own.id);
    return friends;
}

std::vector<RankRow> failRows(std::vector<RankRow> friends, std::int64_t storedBest) {
    // Made even when it does not join the list, since rankAndFit needs its id.
    const RankRow own = ownRow(storedBest);
    if (storedBest > 0) {
        friends.push_back(own);
    }
    rankAndFit(friends, own.id);
    return friends;
}

std::int64_t storedBest(std::int64_t stage) {
    const StageScoreEntry* entry = GAME_DATA_INFO.stageScoresInfo_t.value.find(stage);
    // A negative stored score counts as 0, which keeps the player out of failRows.
    return entry != nullptr ? std::max<std::int64_t>(entry->score, 0) : 0;
}

std::optional<std::vector<RankRow>> friendRowsOfReply(const platform::Value& event, bool& pending) {
    if (!pending) {
        return std::nullopt;
    }
    // Cleared before the reply is examined, so a refused one uses up the query too, and further
    // replies are ignored until the caller sets the flag again.
    pending = false;
    // The leading :: is needed: without it the name finds this namespace's readReply, which takes
    // the protobuf message and not an event.
    const ReceivedReply received = ::readReply(event);
    if (!received.ok()) {
        return std::nullopt;
    }
    const auto* reply = received.as<gserrproto::GetFriendScoreRankRsp>();
    if (reply == nullptr) {
        return std::nullopt;
    }
    GameDataInfo& d = GAME_DATA_INFO;
    return friendRows(readReply(*reply), d.friendList_t.value, d.roleid_t.value);
}

}  // namespace resultRank

namespace {

constexpr float kLineHeight = 54;
constexpr float kIconSize = 46;
constexpr float kFontSize = 30;
constexpr platform::Color4B kInk{90, 60, 30, 255};
constexpr platform::Color4B kOwnInk{40, 110, 40, 255};

platform::RefPtr<platform::ui::Text> label(const std::string& text, float width,
                                           platform::TextHAlignment align, platform::Color4B colour) {
    auto t = platform::ui::Text::create();
    t->setFontSize(kFontSize);
    t->setTextColor(colour);
    t->setTextAreaSize({width, kLineHeight - 8});
    t->setTextHorizontalAlignment(align);
    t->setTextVerticalAlignment(platform::TextVAlignment::Center);
    // Names and numbers can grow: the font shrinks to the box.
    UIUtil::reSetTextUISize(t.get(), text);
    return t;
}

}  // namespace

platform::RefPtr<gmiRankList> gmiRankList::create(const std::vector<RankRow>& rows, platform::Size area) {
    auto list = platform::makeRef<gmiRankList>();
    list->rows_ = rows;
    list->build(area);
    return list;
}

void gmiRankList::showIn(platform::ui::Widget& area, const std::vector<RankRow>& rows) {
    area.removeAllChildren(true);
    const platform::Size size = area.getContentSize();
    auto list = create(rows, size);
    list->setPosition({0, size.height / 2});
    area.addChild(list);
}

void gmiRankList::build(platform::Size area) {
    using platform::TextHAlignment;
    setName(kName);
    setAnchorPoint({0, 0.5f});
    setContentSize(area);
    // Stays "-" unless a row carries the player's id. Rank 30 reads "30" and 31 reads "30+",
    // although the player's line in the column still prints 31.
    ownPlace_ = "-";
    const std::int64_t own = GAME_DATA_INFO.roleid_t.value;
    for (const RankRow& row : rows_) {
        if (row.id == own) {
            ownPlace_ = row.rank > static_cast<std::int64_t>(resultRank::kShownRows)
                            ? std::string("30+")
                            : std::to_string(row.rank);
            break;
        }
    }
    std::string caption = resultRank::uiText(resultRank::kOwnPlaceText);
    if (const auto at = caption.find("%s"); at != std::string::npos) {
        caption.replace(at, 2, ownPlace_);
    }
    auto head = label(caption, area.width - 20, TextHAlignment::Left, kOwnInk);
    head->setPosition({area.width / 2, area.height - kLineHeight / 2});
    addChild(head);

    auto column = platform::ui::ListView::create();
    column->setDirection(platform::ui::ScrollDirection::Vertical);
    // Keeps at least one line's height: an area 300 high leaves 246, while one of 80 would leave
    // 26 and gets 54.
    column->setContentSize({area.width, std::max(area.height - kLineHeight, kLineHeight)});
    column->setPosition({0, 0});
    column->setItemsMargin(4);
    addChild(column);
    if (rows_.empty()) {
        auto none =
            label(resultRank::uiText(resultRank::kNoRowsText), area.width - 20, TextHAlignment::Center, kInk);
        none->setPosition({area.width / 2, (area.height - kLineHeight) / 2});
        addChild(none);
        return;
    }
    // The name gets what the other columns leave: an area 640 wide gives 640 - 120 - 46 - 180 =
    // 294.
    const float nameWidth = area.width - 120 - kIconSize - 180;
    // Rows past the thirtieth are not built; rankAndFit has already moved a player at place 31
    // into the last line.
    for (std::size_t i = 0; i < rows_.size() && i < resultRank::kShownRows; ++i) {
        const RankRow& row = rows_[i];
        const platform::Color4B ink = row.id == own ? kOwnInk : kInk;
        auto line = platform::ui::Widget::create();
        line->setContentSize({area.width, kLineHeight});
        auto place = label(std::to_string(row.rank), 90, TextHAlignment::Center, ink);
        place->setPosition({55, kLineHeight / 2});
        line->addChild(place);
        auto icon = platform::ui::ImageView::create(row.img);
        icon->setContentSize({kIconSize, kIconSize});
        icon->setPosition({120 + kIconSize / 2, kLineHeight / 2});
        line->addChild(icon);
        auto name = label(row.name, nameWidth, TextHAlignment::Left, ink);
        name->setPosition({130 + kIconSize + nameWidth / 2, kLineHeight / 2});
        line->addChild(name);
        auto score = label(std::to_string(row.score), 170, TextHAlignment::Right, ink);
        score->setPosition({area.width - 95, kLineHeight / 2});
        line->addChild(score);
        column->pushBackCustomItem(line);
    }
    column->jumpToTop();
}
