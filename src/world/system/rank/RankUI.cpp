/*
 * Shows a stage's ranking in a friends tab, filled from rows passed to create, and a national tab,
 * filled from a server reply. The rankPanel functions turn rows into what a tab displays, and
 * referstShowUI puts that into the widgets. changeRankType switches tabs and requests the national
 * ranking at its first choice after opening; the reply is stored in national_ and drawn if that
 * tab is still current. The player's own score is displayed for the Endless stage alone.
 */
#include "world/system/rank/RankUI.h"

#include <fmt/format.h>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "framwork/mvc/viewBase/ccEvents.h"
#include "game.h"
#include "gs_err.pb.h"
#include "platform/base/Log.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/RankMessages.h"
#include "world/system/ScreenListen.h"
#include "world/system/game/gameui/gmiRankList.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr std::string_view kFriendsBox = "07PH_HaoYouPaiHangbox";
constexpr std::string_view kNationalBox = "07PH_QuanGuoPaiHangbox";
// Go by the use in referstShowUI: kPlace is the label that receives the player's place, kScore the
// one that receives the score.
constexpr std::string_view kPlace = "07PH_DeFenlabel";
constexpr std::string_view kScore = "07PH_PaiMinglabel";
constexpr std::string_view kOwnNationalName = "我";
// Indexed by rank - 1, for ranks 1 to 3.
constexpr std::string_view kCrowns[] = {"Friend/Image/Friend_icon_huangguan_00.png",
                                        "Friend/Image/Friend_icon_yinguan_00.png",
                                        "Friend/Image/Friend_icon_tongguan_00.png"};
constexpr std::string_view kReplies[] = {"gsGetCountryRank_New_R", "gsErrGetElmRankReq_R"};

}  // namespace

namespace rankPanel {

// 30 gives "30", 31 gives "30+" and 0 gives "0", a text that referstShowUI hides when it is the
// player's own place.
std::string placeText(std::int64_t rank) {
    return rank > 30 ? std::string("30+") : std::to_string(rank);
}

// The loop goes through the whole list even after kShownFriends rows have been taken, so the
// player's place is found when their row is too far down to be displayed. If ownId is not in the
// list, place and score keep the defaults of Filled.
Filled friendsTab(const std::vector<RankRow>& rows, std::int64_t ownId, bool endless, std::int64_t weekBest) {
    Filled out;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].id == ownId) {
            out.place = placeText(rows[k].rank);
            if (endless) {
                out.score = std::to_string(weekBest);
            }
        }
        if (k < kShownFriends) {
            out.rows.push_back(rows[k]);
        }
    }
    return out;
}

// Takes the rows by reference and renames the player's own row in the caller's list; calling it
// again gives the same result. An empty list returns the defaults of Filled, so no "1000+" appears
// before a ranking has arrived.
Filled nationalTab(std::vector<RankRow>& rows, std::int64_t ownId, std::int64_t weekBest) {
    Filled out;
    if (rows.empty()) {
        return out;
    }
    // The assumed place until the player's row is found. A found rank of 30 gives "30", while 31
    // falls back to "1000+", unlike the "30+" of the friends tab.
    out.place = "1000+";
    out.score = std::to_string(weekBest);
    for (RankRow& row : rows) {
        if (row.id == ownId) {
            row.name = std::string(kOwnNationalName);
            out.place = row.rank > 30 ? std::string("1000+") : std::to_string(row.rank);
        }
    }
    // Copied after the loop so that the rows handed out carry the replaced name.
    out.rows = rows;
    return out;
}

}  // namespace rankPanel

NodePtr<RankListItemUI> RankListItemUI::create(const RankRow& row) {
    NodePtr<RankListItemUI> item = uiBase::create<RankListItemUI>(g_name_json_07_PaiHangXianShi);
    item->row_ = row;
    const bool own = row.id == GAME_DATA_INFO.roleid_t.value;
    item->seekWidgetByName("07PHXS_BeiJing01image")->setVisible(own);
    item->seekWidgetByName("07PHXS_BeiJing02image")->setVisible(!own);
    item->seekWidgetByName<platform::ui::Layout>("07PHXS_TouXiangpanel")->setBackGroundImage(row.img);
    UIUtil::reSetTextUISize(item->seekWidgetByName<platform::ui::TextBase>("07PHXS_NiChengtext"), row.name);
    UIUtil::reSetTextUISize(item->seekWidgetByName<platform::ui::TextBase>("07PHXS_ShuZilabel"),
                            std::to_string(row.score));
    auto* place = item->seekWidgetByName<platform::ui::Layout>("07PHXS_PaiMingpanel");
    auto* number = item->seekWidgetByName<platform::ui::TextBase>("07PHXS_PaiMingtext");
    // The lower bound matters as much as the upper: a rank of 0 would index kCrowns at -1. Ranks
    // outside 1 to 3 get a number instead of a crown.
    if (row.rank >= 1 && row.rank <= 3) {
        place->setBackGroundImage(std::string(kCrowns[row.rank - 1]));
        number->setVisible(false);
    } else {
        UIUtil::reSetTextUISize(number, rankPanel::placeText(row.rank));
    }
    return item;
}

// Empty for a row with a crown, whose number is hidden by create.
std::string RankListItemUI::placeShown() const {
    auto* number = seekWidgetByName<platform::ui::TextBase>("07PHXS_PaiMingtext");
    return number->isVisible() ? number->getString() : std::string();
}

NodePtr<RankUI> RankUI::create(std::vector<RankRow> rows, std::int64_t stageScore, int stageId) {
    NodePtr<RankUI> panel = uiBase::create<RankUI>(g_name_json_07_PaiHang);
    // The rows and stage id are stored here because onEnter reads them to choose the first tab's
    // content and the visible labels.
    panel->friends_ = std::move(rows);
    panel->stageScore_ = stageScore;
    panel->stageId_ = stageId;
    return panel;
}

void RankUI::onEnter() {
    // Forgets the national ranking of an earlier opening, so the tab asks the server afresh.
    national_.clear();
    nationalAsked_ = false;
    const bool endless = stageId_ == StageId::Endless;
    seekWidgetByName(kScore)->setVisible(endless);
    seekWidgetByName("07PH_WoDeDeFentext")->setVisible(endless);
    // Both replies share one callback, which tells them apart by message type. They are registered
    // before any tab can send a request.
    for (std::string_view key : kReplies) {
        screenListen::onReply(*this, key,
                              [this](const platform::Value& frame) { GetCountryRank_New_R_CallBack(frame); });
    }
    changeRankType(rankPanel::kFriendsTab);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("07PH_HaoYouPaiHangtext"), 102);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("07PH_QuanGuoPaiHangtext"), 103);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("07PH_WoDePaiMingtext"), 129);
    UIUtil::setUiText(seekWidgetByName<platform::ui::TextBase>("07PH_WoDeDeFentext"), 130);
    regEvent(kFriendsBox, ccSelect::create([this](platform::ui::Widget*, WidgetEventKind) {
                 changeRankType(rankPanel::kFriendsTab);
             }));
    regEvent(kNationalBox, ccSelect::create([this](platform::ui::Widget*, WidgetEventKind) {
                 changeRankType(rankPanel::kNationalTab);
             }));
    UIUtil::registButtonMusic(this, kFriendsBox);
    UIUtil::registButtonMusic(this, kNationalBox);
}

void RankUI::onExit() {
    // The reply callbacks capture this panel, so they must not outlive its time on screen.
    releaseListeners();
}

void RankUI::changeRankType(int tab) {
    tab_ = tab;
    if (tab == rankPanel::kFriendsTab) {
        referstShowUI(tab);
    } else if (!nationalAsked_) {
        // Set before the request is sent, so going back and forth between the tabs while the reply
        // is under way does not send another. On such a return the last branch draws whatever
        // national_ holds, which may still be nothing.
        nationalAsked_ = true;
        if (g_connetNetStatus && g_gi != nullptr) {
            // Endless has a request of its own, without a stage id. For other stages a negative id
            // is raised to 0 before the cast; -1 would otherwise become 4294967295. The list keeps
            // its present rows until the reply comes.
            const protoData::OutgoingMessage request =
                stageId_ == StageId::Endless
                    ? protoData::getElmRankReq()
                    : protoData::getCountryRankReq(static_cast<std::uint32_t>(std::max(stageId_, 0)));
            g_gi->sendRequest(request.key, request.fields);
            platform::logf(platform::LogLevel::Info, "ranking: national ranking of stage {} asked", stageId_);
        } else {
            // With no request sent there is no reply to wait for, so the tab is drawn at once.
            referstShowUI(tab);
        }
    } else {
        referstShowUI(tab);
    }
    // The chosen box is disabled while its tab is shown, so it cannot be unticked by a second
    // touch; the other one stays open to choice.
    for (const auto& [box, chosen] : {std::pair{kFriendsBox, tab == rankPanel::kFriendsTab},
                                      std::pair{kNationalBox, tab == rankPanel::kNationalTab}}) {
        auto* check = seekWidgetByName<platform::ui::CheckBox>(box);
        check->setSelected(chosen);
        check->setBright(!chosen);
        check->setEnabled(!chosen);
    }
}

void RankUI::referstShowUI(int tab) {
    const GameDataInfo& d = GAME_DATA_INFO;
    const bool endless = stageId_ == StageId::Endless;
    const rankPanel::Filled filled =
        tab == rankPanel::kFriendsTab
            ? rankPanel::friendsTab(friends_, d.roleid_t.value, endless, d.endlessWeekMaxeScore_t.value)
            : rankPanel::nationalTab(national_, d.roleid_t.value, d.endlessWeekMaxeScore_t.value);
    auto* list = seekWidgetByName<platform::ui::ListView>("07PH_LieBiaoChenglist");
    // The rows are rebuilt from nothing on each call, so drawing a tab twice does not double them.
    list->removeAllItems();
    for (const RankRow& row : filled.rows) {
        list->pushBackCustomItem(RankListItemUI::create(row)->nodeRef());
    }
    auto* place = seekWidgetByName<platform::ui::TextBase>(kPlace);
    UIUtil::reSetTextUISize(place, filled.place);
    place->setVisible(filled.place != "0");
    auto* score = seekWidgetByName<platform::ui::TextBase>(kScore);
    UIUtil::reSetTextUISize(score, filled.score);
    // nationalTab fills in a score for any stage, so the Endless check here is what keeps it
    // hidden elsewhere.
    score->setVisible(filled.score != "0" && endless);
    platform::logf(platform::LogLevel::Info, "ranking: tab {} shows {} rows, place {}", tab,
                   filled.rows.size(), filled.place);
}

void RankUI::GetCountryRank_New_R_CallBack(const platform::Value& event) {
    const ReceivedReply received = readReply(event);
    // A failed reply leaves the stored ranking and the displayed rows unchanged.
    if (!received.ok()) {
        return;
    }
    std::vector<protoData::NationalRankRow> read;
    const google::protobuf::Message* message = received.message;
    // The message type decides which reader applies. A null message fails both casts and ends in
    // the plain return.
    if (const auto* stage = dynamic_cast<const gserrproto::GetCountryRankRsp*>(message)) {
        read = protoData::readGetCountryRankRsp(*stage);
    } else if (const auto* endless = dynamic_cast<const gserrproto::GetElmRankRsp*>(message)) {
        read = protoData::readGetElmRankRsp(*endless);
    } else {
        return;
    }
    // Cleared so that a new reply replaces the former ranking instead of being appended to it.
    national_.clear();
    for (const protoData::NationalRankRow& row : read) {
        national_.push_back({static_cast<std::int64_t>(row.player.roleid), row.rank, row.player.name,
                             row.player.score, resultRank::headIconPath(row.player.iconid)});
    }
    // A reply that comes after the player went back to the friends is held for the national tab.
    if (tab_ == rankPanel::kNationalTab) {
        referstShowUI(rankPanel::kNationalTab);
    }
}
