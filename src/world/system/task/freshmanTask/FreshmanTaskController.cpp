/*
 * Runs the newcomer window's day list and its two server orders from one process-wide state: weak
 * references to window and rows, listener handles, and the waiting claim and restart. A request
 * changes nothing in the save; the matching reply settles the order first, then updates the save
 * and the screen. A claim touches its row and the window directly. A restart goes round by events:
 * it dispatches the refresh-all event, the task data recomputes and announces the UI refresh, and
 * refreshUI here repaints window and rows.
 */
#include "world/system/task/freshmanTask/FreshmanTaskController.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "config/gameConfig.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/ui/ListView.h"
#include "rank.pb.h"
#include "resList.h"
#include "world/network/network.h"
#include "world/protocol/ProtocolMessage.h"
#include "world/system/shoping/ShopBuyMoneyUI.h"
#include "world/system/shoping/ShopOrder.h"
#include "world/system/task/freshManTaskLogic.h"
#include "world/system/task/freshmanTask/FreshManTaskItemUI.h"
#include "world/system/task/freshmanTask/FreshmanTaskData.h"
#include "world/system/task/freshmanTask/FreshmanTaskRewardUI.h"
#include "world/system/task/freshmanTask/FreshmanTaskUI.h"
#include "world/utils/ERROE_SERVER_CODE.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/errorParser.h"
#include "world/utils/userDefaultData.h"

namespace {

using L = freshManTaskLogic;

constexpr int kLeavesItem = 2001;

// What the controller holds while the window is open.
struct ControllerState {
    // Weak, so a closed window or a destroyed row is found as null instead of being kept alive or
    // left dangling.
    platform::WeakRef<platform::Node> ui;
    platform::WeakRef<platform::Node> shopParent;
    // One slot more than there are days, so a day number is the index itself; slot 0 stays empty.
    std::array<platform::WeakRef<platform::Node>, L::totalTask + 1> rows{};
    std::vector<std::string> netHandles;
    std::string refreshHandle;
    // The claim and the restart on their way to the server, with the task id each waits for.
    ShopOrder claimOrder;
    // 0 means that no claim waits; task ids sent from here start at 101.
    int claimTaskid = 0;
    ShopOrder restartOrder;
    int restartTaskid = 0;
};
ControllerState g_controller;
ControllerState& state() {
    return g_controller;
}

userDefaultData* save() {
    return g_gi != nullptr ? g_gi->_ud.get() : nullptr;
}

FreshmanTaskUI* window() {
    return dynamic_cast<FreshmanTaskUI*>(state().ui.get());
}

// A null record reads as 0, so callers may pass a failed lookup straight in. For isactived,
// iscompleted and isawarded that means "no".
std::int64_t field(const platform::RefPtr<modelBase>& record, std::string_view key) {
    return record ? record->getValue(key).asInt() : 0;
}

bool claimable(const platform::RefPtr<modelBase>& record) {
    return record && L::isAvailable({field(record, "isactived"), field(record, "iscompleted"),
                                     field(record, "isawarded")});
}

void playSound(std::string_view sound) {
    platform::audio::AudioEngine::instance().playEffect(std::string(sound), false);
}

// Gives each living row its state again. Rows that are gone are skipped, so this can run while the
// list is partly built or already destroyed.
void showRows(int today) {
    for (int day = 1; day <= L::totalTask; ++day) {
        if (auto* row = FreshmanTaskController::item(day)) {
            row->freshUI(day, FreshmanTaskController::givenState(day, today));
        }
    }
}

}  // namespace

// With today = 3, days 1 to 3 get no given state, day 4 gets KAIQINEXT if day 3 is claimed or
// ready to claim and WEIKAIQI if not, and days 5 to 7 get WEIKAIQI.
std::optional<int> FreshmanTaskController::givenState(int day, int today) {
    if (day <= today) {
        return std::nullopt;
    }
    if (day == today + 1) {
        const auto record = FreshmanTaskData::getTaskItemData(today);
        if (field(record, "isawarded") == 1 || claimable(record)) {
            return L::FreshManTask_KAIQINEXT;
        }
    }
    return L::FreshManTask_WEIKAIQI;
}

void FreshmanTaskController::addListener() {
    // Clearing first keeps a second call from registering every handler twice, which would run
    // each reply through its handler two times. It also cancels waiting orders, even when the game
    // instance is null.
    removeListener();
    ControllerState& s = state();
    if (g_gi == nullptr) {
        return;
    }
    if (g_gi->network) {
        for (const auto& [key, handler] :
             std::array<std::pair<std::string_view, void (*)(const platform::Value&)>, 2>{
                 {{"gsTaskAward_R", &achieveOK}, {"gsBuyTaskRestart_R", &buyRestartTaskOK}}}) {
            // A reply name missing from the protocol table is passed over; the other listener is
            // still added.
            if (auto entry = g_gi->protocol.find(key); entry != g_gi->protocol.end()) {
                s.netHandles.push_back(g_gi->network->addEventListener(entry->second, handler));
            }
        }
    }
    if (g_gi->eventCenter) {
        s.refreshHandle = g_gi->eventCenter->addEventListener(g_name_event_freshmanTask_refreshUI,
                                                              [](const platform::Value&) { refreshUI(); });
    }
}

void FreshmanTaskController::removeListener() {
    ControllerState& s = state();
    if (g_gi != nullptr && g_gi->network) {
        for (const std::string& handle : s.netHandles) {
            g_gi->network->removeEventListener(handle);
        }
    }
    if (g_gi != nullptr && g_gi->eventCenter && !s.refreshHandle.empty()) {
        g_gi->eventCenter->removeEventListener(s.refreshHandle);
    }
    // The state is reset even if the network or event center is already gone, because the handles
    // are of no use without them.
    s.netHandles.clear();
    s.refreshHandle.clear();
    // After the cancel and the zeroed ids, a late success reply matches no waiting task and
    // changes neither save nor screen.
    s.claimOrder.cancel();
    s.restartOrder.cancel();
    s.claimTaskid = 0;
    s.restartTaskid = 0;
}

// Held apart from the window reference that initAllData sets; passing null clears it, and showShop
// then falls back to the message.
void FreshmanTaskController::setS_UI(FreshmanTaskUI* ui) {
    state().shopParent = ui != nullptr ? ui->node() : nullptr;
}

FreshmanTaskUI* FreshmanTaskController::S_UI() {
    return dynamic_cast<FreshmanTaskUI*>(state().shopParent.get());
}

// Null for a day outside 1 to 7, which includes the final gift's day 8, and for a row that no
// longer exists.
FreshManTaskItemUI* FreshmanTaskController::item(int day) {
    if (day < 1 || day > L::totalTask) {
        return nullptr;
    }
    return dynamic_cast<FreshManTaskItemUI*>(state().rows[static_cast<std::size_t>(day)].get());
}

void FreshmanTaskController::initAllData(FreshmanTaskUI* ui) {
    ControllerState& s = state();
    s.ui = ui != nullptr ? ui->node() : nullptr;
    // Old rows are forgotten before the null test, so calling with null drops both the window and
    // its rows.
    s.rows = {};
    if (ui == nullptr) {
        return;
    }
    // Must come before the rows are built: it may create today's record and update saved progress,
    // and the rows are made from that data.
    FreshmanTaskData::initAllFTData();
    const int today = L::getTodayTask();
    auto* list = ui->seekWidgetByName<platform::ui::ListView>("05HDRW_LieBiaoChenglist");
    list->removeAllItems();
    for (int day = 1; day <= L::totalTask; ++day) {
        NodePtr<FreshManTaskItemUI> row = FreshManTaskItemUI::create(day, givenState(day, today));
        // The list owns the row once it is pushed; the state keeps only the weak reference.
        s.rows[static_cast<std::size_t>(day)] = row->node();
        list->pushBackCustomItem(row);
    }
    playSound(g_name_music_ui_popup_open);
}

void FreshmanTaskController::refreshUI() {
    FreshmanTaskUI* ui = window();
    if (ui == nullptr) {
        return;
    }
    ui->refreshUI();
    // Once the task has stopped running the window itself is still refreshed, but the rows keep
    // what they last showed and no sound plays.
    if (!GAME_DATA_INFO.freshManTasksList_t.value.taskIsRunning) {
        return;
    }
    showRows(L::getTodayTask());
    playSound(g_name_music_ui_popup_open);
}

bool FreshmanTaskController::claim(int day) {
    ControllerState& s = state();
    if (day < 1 || day > L::totalTask + 1) {
        return false;
    }
    // The claimable test covers the seven days; day 8 has no such test here and goes straight to
    // the order.
    if (day <= L::totalTask && !claimable(FreshmanTaskData::getTaskItemData(day))) {
        return false;
    }
    // Days go as 100 + day; the final gift as 108, its own id.
    const int taskid = day + 100;
    // begin refuses while an earlier claim waits. The task id is stored only after it succeeds,
    // otherwise a second tap on another day would overwrite the id the first reply must match.
    if (!s.claimOrder.begin(
            fmt::format("newcomer task {} claim", taskid), "gsTaskAward",
            platform::Value::record(
                {{"roleid", std::to_string(GAME_DATA_INFO.roleid_t.value)}, {"taskid", taskid}}))) {
        return false;
    }
    s.claimTaskid = taskid;
    return true;
}

bool FreshmanTaskController::buyRestart(int day) {
    ControllerState& s = state();
    const auto record = FreshmanTaskData::getTaskItemData(day);
    if (!record || day < 1 || day > L::totalTask) {
        return false;
    }
    // Holding exactly the price is enough. With less, the shop opens and no order is begun, so the
    // player has to press restart again after buying.
    if (GAME_DATA_INFO.money_t.value < field(record, "restart")) {
        showShop();
        return false;
    }
    // This is a freshly built message, so the changes below alter what is sent and not the save;
    // the local day is reset when the server agrees.
    platform::Value task = FreshmanTaskData::getFreshmanTaskMessage(day);
    const std::int64_t now = serverTimeCount;
    task.set("taskid", day + 100);
    task.set("activetime", now);
    task.set("curschedule", 0);
    task.set("isawarded", 0);
    // The restarted day runs until the midnight after its new start.
    task.set("durationtime", L::getTaskEndTime(now) - now);
    if (!s.restartOrder.begin(
            fmt::format("newcomer task {} restart", day + 100), "gsBuyTaskRestart",
            platform::Value::record(
                {{"roleid", std::to_string(GAME_DATA_INFO.roleid_t.value)}, {"task", task}}))) {
        return false;
    }
    s.restartTaskid = day + 100;
    return true;
}

// Handles refusals first, then checks that the reply belongs to the waiting claim, and only then
// writes to the save. Days 1 to 7 set a flag, the final gift raises a counter.
void FreshmanTaskController::achieveOK(const platform::Value& event) {
    ControllerState& s = state();
    const ReceivedReply received = readReply(event);
    const int code = received.code;
    const auto* reply = received.as<rankproto::TaskAwardRsp>();
    if (code != 0) {
        // A refusal answers the claim that waits; it is shown once.
        const bool shown = code == ERROE_SERVER_CODE.ERR_TASKUNINITIALIZED ||
                           code == ERROE_SERVER_CODE.ERR_NOTASK ||
                           code == ERROE_SERVER_CODE.ERR_TASKAWARDALREADY;
        // settle stands first in the condition so that it runs for every refusal. Put after the
        // code test, an error that is not shown would leave the order waiting and block later
        // claims.
        if (s.claimOrder.settle() && shown && g_gi != nullptr && g_gi->errorParser) {
            g_gi->errorParser->parse(code);
        }
        s.claimTaskid = 0;
        return;
    }
    // settle comes last because it uses up the order: a reply for a different task fails the id
    // test first and leaves the real claim waiting.
    if (reply == nullptr || static_cast<int>(reply->taskid()) != s.claimTaskid || !s.claimOrder.settle()) {
        platform::logLine(platform::LogLevel::Info,
                          "newcomer task: a claim reply for no waiting claim; left alone");
        return;
    }
    s.claimTaskid = 0;
    userDefaultData* ud = save();
    const int taskid = static_cast<int>(reply->taskid());
    const int day = L::TaskidToDay(taskid);
    if (ud == nullptr || day < 1 || day > L::totalTask + 1) {
        return;
    }
    if (taskid != beginner_present_ID) {
        ud->setFreshManTaskItemByKey(day, "isawarded", 1);
        platform::logf(platform::LogLevel::Info, "newcomer task: day {} claimed", day);
        if (FreshManTaskItemUI* row = item(day)) {
            row->addAnimate();
        }
        if (FreshmanTaskUI* ui = window()) {
            ui->achieveSuccess();
        }
        // The record serves the log line alone, which is written when the reward was leaves.
        const auto record = FreshmanTaskData::getTaskItemData(day);
        if (field(record, "item") == kLeavesItem) {
            platform::logf(platform::LogLevel::Info,
                           "analytics: onReward {} 获赠金币 来源:花儿任务奖励 任务id:{}",
                           field(record, "quantity"), taskid);
        }
        return;
    }
    // For the gift, isawarded counts claims instead of being a yes or no; the task data offers the
    // gift again until the count reaches rewardNum.
    const std::int64_t claims = ud->getFreshManTaskItem(day).isawarded + 1;
    ud->setFreshManTaskItemByKey(day, "isawarded", claims);
    platform::logf(platform::LogLevel::Info, "newcomer task: final gift claim {}", claims);
    if (FreshmanTaskUI* ui = window()) {
        if (FreshmanTaskRewardUI* gift = ui->rewardUI()) {
            gift->addAnimate();
        }
    }
}

// Follows the same order as the claim reply, but a refusal just frees the order without a message,
// and the final gift's day is not accepted.
void FreshmanTaskController::buyRestartTaskOK(const platform::Value& event) {
    ControllerState& s = state();
    const ReceivedReply received = readReply(event);
    const int code = received.code;
    const auto* reply = received.as<rankproto::BuyTaskRestartRsp>();
    if (code != 0) {
        s.restartOrder.settle();
        s.restartTaskid = 0;
        return;
    }
    if (reply == nullptr || static_cast<int>(reply->taskid()) != s.restartTaskid ||
        !s.restartOrder.settle()) {
        platform::logLine(platform::LogLevel::Info,
                          "newcomer task: a restart reply for no waiting restart; left alone");
        return;
    }
    s.restartTaskid = 0;
    const int taskid = static_cast<int>(reply->taskid());
    const int day = L::TaskidToDay(taskid);
    if (day < 1 || day > L::totalTask) {
        return;
    }
    // The start time is taken from the reply, not from the local clock at arrival, so save and
    // server count the day from the same moment.
    FreshmanTaskData::resetLocalTask(day, static_cast<std::int64_t>(reply->activetime()));
    platform::logf(platform::LogLevel::Info, "newcomer task: day {} restarted", day);
    if (g_gi != nullptr && g_gi->eventCenter) {
        // Sent after the save is reset, since the listener recomputes everything from it.
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_freshmanTask_refreshAllData)}}));
    }
    const auto record = FreshmanTaskData::getTaskItemData(day);
    platform::logf(platform::LogLevel::Info,
                   "analytics: purchase 花儿任务－购买重启 任务id:{} x1 for {} leaves", taskid,
                   field(record, "restart"));
}

// Needs the window set by setS_UI as parent.
void FreshmanTaskController::showShop() {
    FreshmanTaskUI* ui = S_UI();
    if (ui == nullptr) {
        if (g_gi != nullptr && g_gi->errorParser) {
            g_gi->errorParser->parse(ERROE_SERVER_CODE.ERR_CHAPTER_LACK_MONEY);
        }
        return;
    }
    // The shop is added below under this tag, so finding a child with it means the shop is already
    // open and a second one is not stacked on top.
    if (ui->node()->getChildByTag(g_UI_tag_GlodCoinUI) != nullptr) {
        return;
    }
    NodePtr<ShopBuyMoneyUI> shop = ShopBuyMoneyUI::create(ui);
    ui->node()->addChild(shop, 0, g_UI_tag_GlodCoinUI);
    UIUtil::runScaleInAction(shop.get());
}
