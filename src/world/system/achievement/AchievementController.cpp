/*
 * Runs the list of the achievements window from its opening to its closing. addListener starts an
 * opening: it registers for claim replies and refresh events, then initAllData sorts the ids,
 * refills the list from the rows kept in preload_list_ui and decides whether the guide is due. A
 * claim reply goes through achieveOK to the row it names, and that row reports a third star by an
 * event that raises _forward. createItems has to run before the first opening, because an id
 * without a kept row is left out. removeListener has to run at the closing, since the handlers
 * capture this.
 */
#include "world/system/achievement/AchievementController.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/constName.h"
#include "game.h"
#include "gs.pb.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/protocol/protoData/AchievementMessages.h"
#include "world/system/WaitingOverlay.h"
#include "world/system/achievement/AchievementUI.h"
#include "world/system/achievement/LieBiaoUI.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"

namespace {

constexpr std::string_view kList = "05CJ_LieBiaoChenglist";
constexpr int kTextCompleted = 116;

int rowCount() {
    if (g_mdata_c_achievement == nullptr || g_mdata_c_achievement->_data == nullptr) {
        return 0;
    }
    return static_cast<int>(g_mdata_c_achievement->_data->size());
}

// An id the table does not know counts as hidden, so initAllData leaves it out of the list.
bool hidden(int id) {
    const auto row = g_mdata_c_achievement != nullptr ? g_mdata_c_achievement->getById(id) : std::nullopt;
    return !row || row->getHide() != 0;
}

// The progress records by id - 1, one per row of the table (missing ones empty).
std::vector<AchieveInfo> infosById() {
    std::vector<AchieveInfo> infos(static_cast<std::size_t>(rowCount()));
    // Records with an id outside 1 to the row count are dropped, which keeps the index in range.
    // Of two records with the same id the later one wins.
    for (const AchieveInfo& info : GAME_DATA_INFO.achieveInfos_t.value) {
        if (info.id >= 1 && info.id <= static_cast<std::int64_t>(infos.size())) {
            infos[static_cast<std::size_t>(info.id - 1)] = info;
        }
    }
    return infos;
}

// Null when no row was kept under this id or the kept node is not a LieBiaoUI.
LieBiaoUI* keptRow(int id) {
    const auto it = preload_list_ui.find(fmt::format(fmt::runtime(LieBiaoUI::kPreloadPattern), id));
    return it != preload_list_ui.end() ? dynamic_cast<LieBiaoUI*>(it->second.get()) : nullptr;
}

}  // namespace

std::vector<int> AchievementController::order(const std::vector<AchieveInfo>& infos) {
    const int n = static_cast<int>(infos.size());
    std::vector<int> ids(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ids[static_cast<std::size_t>(i)] = i + 1;
    }
    const auto& of = [&](int id) -> const AchieveInfo& { return infos[static_cast<std::size_t>(id - 1)]; };
    // Each pass carries one entry as far back as it may go, and entries of equal standing keep
    // their id order. With stars/level 3/3, 0/0 and 0/1 for ids 1, 2 and 3, the first pass gives
    // 2, 3, 1 and the second gives 3, 2, 1: claimable, in progress, completed.
    for (int i = 1; i < n; ++i) {
        for (int j = 0; j + i < n; ++j) {
            const AchieveInfo& a = of(ids[static_cast<std::size_t>(j)]);
            const AchieveInfo& b = of(ids[static_cast<std::size_t>(j + 1)]);
            if ((a.starCount >= 3 && b.starCount < 3) || (a.starCount == a.level && b.starCount < b.level)) {
                std::swap(ids[static_cast<std::size_t>(j)], ids[static_cast<std::size_t>(j + 1)]);
            }
        }
    }
    return ids;
}

void AchievementController::createItems() {
    // Ids are taken to run from 1 to the row count. A key already present is skipped, so a second
    // call builds nothing again.
    for (int id = 1; id <= rowCount(); ++id) {
        const std::string key = fmt::format(fmt::runtime(LieBiaoUI::kPreloadPattern), id);
        if (preload_list_ui.find(key) == preload_list_ui.end()) {
            preload_list_ui.emplace(key, platform::RefPtr<platform::Node>(LieBiaoUI::create(id)));
        }
    }
}

void AchievementController::addListener(AchievementUI* ui) {
    // Drops the handles of an earlier opening first, otherwise one reply or event would be handled
    // twice.
    removeListener();
    if (g_gi != nullptr && g_gi->network) {
        if (auto entry = g_gi->protocol.find("gsAchieveAwardItemsReq_R"); entry != g_gi->protocol.end()) {
            _event_net_handler.push_back(g_gi->network->addEventListener(
                entry->second, [this](const platform::Value& frame) { achieveOK(frame); }));
        }
    }
    initAllData(ui);
    platform::ui::Widget* root = ui->seekWidgetByName("05CJ_Genroot");
    root->setContentSize(platform::Director::instance().getVisibleSize());
    platform::ui::Widget* panel = ui->seekWidgetByName("05CJ_BeiJingpanel");
    panel->setAnchorPointInPlace({0.5f, 0.5f});
    panel->setScale(uiFitRatio());
    platform::ui::Widget* image = ui->seekWidgetByName("05CJ_BeiJing01image");
    constexpr int kShineTag = 7701;
    image->removeChildByTag(kShineTag);
    // A grown child count is the only sign used here that the helper added its animation. Tagging
    // that last child lets the next opening remove it instead of stacking a second one.
    const std::size_t before = image->getChildren().size();
    UIUtil::addOpenStarAnimate(image, {0, 0.2f * image->getContentSize().height}, 0.8f, {0, 0}, 0.5f);
    if (image->getChildren().size() > before) {
        image->getChildren().back()->setTag(kShineTag);
    }
    UIUtil::setUiText(ui->seekWidgetByName<platform::ui::TextBase>("05CJ_YiWanChengtext"), kTextCompleted);
    if (g_gi != nullptr && g_gi->eventCenter) {
        _event_handler.push_back(
            g_gi->eventCenter->addEventListener(std::string(g_name_event_ui_refreshAchieveUi),
                                                [this](const platform::Value&) { updateAllItems(); }));
    }
}

void AchievementController::initAllData(AchievementUI* ui) {
    _ui = ui->node();
    _isGuide = false;
    _pItemList.clear();
    _listed.clear();
    _orderTable = order(infosById());
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_ui_popup_open), false);
    auto* list = ui->seekWidgetByName<platform::ui::ListView>(kList);
    // Emptying the list does not destroy the rows, because preload_list_ui still holds a reference
    // to each.
    list->removeAllItems();
    for (const int id : _orderTable) {
        LieBiaoUI* row = keptRow(id);
        if (row == nullptr || hidden(id)) {
            continue;
        }
        // A kept row may still carry the hand or the mask of an earlier guide. Both calls are
        // harmless on a row that has neither.
        row->revertGuideAni();
        row->freeGuideFrozen();
        list->pushBackCustomItem(row->nodeRef());
        _pItemList[id] = row->node();
        _listed.push_back(id);
    }
    judgeFinishAndGuide();
}

// Counts every achievement with three stars claimed, hidden ones included, and starts the guide
// only while no star at all has been claimed.
void AchievementController::judgeFinishAndGuide() {
    int completed = 0;
    bool anyClaimed = false;
    for (const AchieveInfo& info : infosById()) {
        completed += info.starCount >= 3 ? 1 : 0;
        anyClaimed = anyClaimed || info.starCount > 0;
    }
    _forward = completed;
    showForward();
    if (anyClaimed || _listed.empty()) {
        return;
    }
    const std::vector<AchieveInfo> infos = infosById();
    const AchieveInfo& first = infos[static_cast<std::size_t>(_listed.front() - 1)];
    // With nothing claimed, a level above 0 means a star is waiting. Looking at the first row is
    // enough, since order puts the claimable ones in front.
    if (first.level > 0) {
        hasGuide();
    }
}

void AchievementController::showForward() {
    if (auto* ui = dynamic_cast<AchievementUI*>(_ui.get())) {
        UIUtil::reSetTextUISize(ui->seekWidgetByName<platform::ui::TextBase>("05CJ_ShuLianglabel"),
                                std::to_string(_forward));
    }
}

// Adds one without counting again, so the refresh event must come once for each achievement that
// reaches its third star.
void AchievementController::updateAllItems() {
    ++_forward;
    showForward();
}

void AchievementController::hasGuide() {
    auto* ui = dynamic_cast<AchievementUI*>(_ui.get());
    if (ui == nullptr || _listed.empty()) {
        return;
    }
    _isGuide = true;
    // With the button off and the back key ignored while _isGuide is set, the claim on the first
    // row is the way out of the guide.
    ui->seekWidgetByName("05CJ_GuanBibutton")->setTouchEnabled(false);
    std::vector<LieBiaoUI*> rows = listedRows();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        rows[i]->guideFrozen();
    }
    rows.front()->guideAni(ui);
}

// Undoes hasGuide on every listed row, and is called by the row whose icon was tapped. The rows'
// _father references are cleared here as well.
void AchievementController::freeAllGuideFrozen() {
    for (LieBiaoUI* row : listedRows()) {
        row->revertGuideAni();
        row->freeGuideFrozen();
    }
    if (auto* ui = dynamic_cast<AchievementUI*>(_ui.get())) {
        ui->seekWidgetByName("05CJ_GuanBibutton")->setTouchEnabled(true);
    }
    _isGuide = false;
}

void AchievementController::achieveOK(const platform::Value& frame) {
    // Hidden before the reply is examined, so an unreadable reply does not leave the player behind
    // the overlay.
    waitingOverlay::hide();
    const auto* reply = receivedMessage<gsproto::AchieveAwardItemsRsp>(frame);
    if (reply == nullptr) {
        return;
    }
    const int id = static_cast<int>(protoData::readAchieveAwardItemsRsp(*reply));
    if (LieBiaoUI* found = row(id)) {
        found->achieveSuccess();
    }
}

// Both handle lists are emptied even when the network or the event centre is gone, so a repeated
// call has nothing left to remove.
void AchievementController::removeListener() {
    if (g_gi != nullptr && g_gi->network) {
        for (const std::string& handle : _event_net_handler) {
            g_gi->network->removeEventListener(handle);
        }
    }
    if (g_gi != nullptr && g_gi->eventCenter) {
        for (const std::string& handle : _event_handler) {
            g_gi->eventCenter->removeEventListener(handle);
        }
    }
    _event_net_handler.clear();
    _event_handler.clear();
}

// The stored references are weak: a row that has been destroyed gives null here, just like an
// unknown id.
LieBiaoUI* AchievementController::row(int id) const {
    const auto it = _pItemList.find(id);
    return it != _pItemList.end() ? dynamic_cast<LieBiaoUI*>(it->second.get()) : nullptr;
}

std::vector<LieBiaoUI*> AchievementController::listedRows() const {
    std::vector<LieBiaoUI*> rows;
    for (const int id : _listed) {
        if (LieBiaoUI* r = row(id)) {
            rows.push_back(r);
        }
    }
    return rows;
}
