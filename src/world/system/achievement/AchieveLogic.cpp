/*
 * Counts achievement progress, turns it into levels and sends the unsent part to the server.
 * Single changes come in through updateAchieveById, while a stage gathers its own in
 * g_stageCounters: init clears them, setStageAchieveUpdateData adds to them and
 * synStageAchieveData books them. Both paths update the player's record and an unsent amount,
 * which is sent and zeroed while the link flag is up and otherwise waits in memory and in the
 * save. getAchieveData joins a record with its table row for display, and isAvailable asks it for
 * a claimable reward.
 */
#include "world/system/achievement/AchieveLogic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/base/Log.h"
#include "world/mdata/mdataManager.h"
#include "world/system/BattleLink.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/UIUtil.h"
#include "world/utils/userDefaultData.h"

namespace {

// The reward item whose pictures are fixed files; other items take theirs from the bubble table.
constexpr int kLeavesItem = 2001;
// One counter per id; ids beyond the table's rows are never flushed.
constexpr std::size_t kMaxCounters = 64;
// Ids start at 1, so index 0 stays unused and ids 1 to 63 have a counter.
std::array<std::int64_t, kMaxCounters> g_stageCounters{};

std::optional<mdata::c_achievement> rowOf(int id) {
    if (g_mdata_c_achievement == nullptr) {
        return std::nullopt;
    }
    return g_mdata_c_achievement->getById(static_cast<std::int64_t>(id));
}

int rowCount() {
    if (g_mdata_c_achievement == nullptr || g_mdata_c_achievement->_data == nullptr) {
        return 0;
    }
    return static_cast<int>(g_mdata_c_achievement->_data->size());
}

// The entries of id in both lists, or null when the login has not loaded that id.
AchieveInfo* infoOf(int id) {
    auto& list = GAME_DATA_INFO.achieveInfos_t.value;
    // Ids count from 1 and the list from 0, so id 1 is the first entry. The pointer leads into the
    // list itself and must not be kept across a change of its size.
    return id >= 1 && static_cast<std::size_t>(id) <= list.size() ? &list[static_cast<std::size_t>(id - 1)]
                                                                  : nullptr;
}

AchieveUpdate* unsentOf(int id) {
    auto& list = GAME_DATA_INFO.achieveUpdate_t.value;
    return id >= 1 && static_cast<std::size_t>(id) <= list.size() ? &list[static_cast<std::size_t>(id - 1)]
                                                                  : nullptr;
}

userDefaultData* save() {
    return g_gi != nullptr ? g_gi->_ud.get() : nullptr;
}

void dispatchAchieve(int value) {
    if (g_gi != nullptr && g_gi->eventCenter != nullptr) {
        g_gi->eventCenter->dispatchEvent(
            platform::Value::record({{"name", std::string(g_name_event_ui_achieve)}, {"value", value}}));
    }
}

void sendValues(const platform::Value& values) {
    if (g_gi == nullptr) {
        return;
    }
    g_gi->sendRequest("gsAchieveValueUpdateReq",
                      platform::Value::record(
                          {{"roleid", std::to_string(GAME_DATA_INFO.roleid_t.value)},
                           {"achievevaluelist", platform::Value::record({{"achievevalues", values}})}}));
}

void saveProgress(int id, const AchieveInfo& info) {
    if (userDefaultData* ud = save()) {
        // Field 3 of the saved row is the level and field 4 the count; the numbers must match the
        // row's layout.
        ud->setRowField(GAME_DATA_INFO.achieveInfos_t.name, id, 3, info.level);
        ud->setRowField(GAME_DATA_INFO.achieveInfos_t.name, id, 4, info.num);
    }
}

void saveUnsent(int id, std::int64_t num) {
    if (userDefaultData* ud = save()) {
        ud->setRowField(GAME_DATA_INFO.achieveUpdate_t.name, id, 2, num);
    }
}

}  // namespace

void AchieveLogic::setLevelByNum(int id, std::int64_t num) {
    const auto row = rowOf(id);
    AchieveInfo* info = infoOf(id);
    if (!row || info == nullptr) {
        return;
    }
    const auto n = static_cast<double>(num);
    // Tested from the highest threshold down, so the first hit is the level: thresholds 10, 50 and
    // 100 with a count of 60 give 2.
    info->level = n >= row->getLevel3() ? 3 : n >= row->getLevel2() ? 2 : n >= row->getLevel1() ? 1 : 0;
    // True as long as a reached level is unclaimed, so the event goes out again on later updates
    // too, not just when the level rises.
    if (info->starCount < info->level) {
        dispatchAchieve(1);
    }
}

void AchieveLogic::updateAchieveById(int id, std::int64_t value) {
    if (id == kAchieveChapters) {
        return;
    }
    const auto row = rowOf(id);
    AchieveInfo* info = infoOf(id);
    AchieveUpdate* unsent = unsentOf(id);
    if (!row || info == nullptr || unsent == nullptr) {
        platform::logf(platform::LogLevel::Warning, "achievement {} is not loaded; value {} dropped", id,
                       value);
        return;
    }
    // A nonzero type adds up and type 0 takes the latest value: a count of 5 with value 3 becomes
    // 8 or 3.
    if (row->getType() != 0) {
        info->num += value;
        unsent->num += value;
    } else {
        info->num = value;
        unsent->num = value;
    }
    setLevelByNum(id, info->num);
    if (g_connetNetStatus) {
        platform::Value values = platform::Value::list();
        // Sends the whole unsent amount, with what gathered while the link was down: 4 waiting
        // plus 3 new sends 7.
        values.push(platform::Value::record({{"id", id}, {"value", unsent->num}}));
        sendValues(values);
        unsent->num = 0;
    }
    // Must follow the send, so that the save gets 0 after sending and the waiting amount
    // otherwise.
    saveUnsent(id, unsent->num);
    saveProgress(id, *info);
}

int AchieveLogic::isAvailable() {
    // Takes the table's ids to run from 1 to its row count. Hidden rows are skipped, and the first
    // claimable reward ends the search.
    for (int id = 1; id <= rowCount(); ++id) {
        const auto row = rowOf(id);
        if (!row || row->getHide() != 0) {
            continue;
        }
        const auto record = AchieveData::getAchieveData(id);
        if (record && record->getValue("available").asInt() == 1) {
            return 1;
        }
    }
    return 0;
}

// Gives the UI helper and the battle link the same way in, updateAchieveById, so their reports are
// booked alike.
void AchieveLogic::attach() {
    if (g_gi == nullptr) {
        return;
    }
    if (g_gi->uiUtil) {
        g_gi->uiUtil->setAchieveUpdater([](int id, int value) { updateAchieveById(id, value); });
    }
    battleLink::setFiguresAchieveReporter([](int id, std::int64_t value) { updateAchieveById(id, value); });
}

void OneStageAchieveData::init() {
    g_stageCounters.fill(0);
}

void OneStageAchieveData::setStageAchieveUpdateData(int id, std::int64_t value) {
    // An id without a counter is dropped silently, and counter() gives 0 for it.
    if (id >= 1 && static_cast<std::size_t>(id) < kMaxCounters) {
        g_stageCounters[static_cast<std::size_t>(id)] += value;
    }
}

std::int64_t OneStageAchieveData::counter(int id) {
    return id >= 1 && static_cast<std::size_t>(id) < kMaxCounters
               ? g_stageCounters[static_cast<std::size_t>(id)]
               : 0;
}

void OneStageAchieveData::synStageAchieveData() {
    if (g_gi != nullptr && g_gi->gameData) {
        // The reporter has to be set before the figures are reported through it.
        AchieveLogic::attach();
        battleLink::reportFiguresAchievements();
    }
    userDefaultData* ud = save();
    platform::Value values = platform::Value::list();
    std::vector<int> listed;
    // Stops at the last valid index: a table of 80 rows is walked up to 63.
    const int rows = std::min<int>(rowCount(), static_cast<int>(kMaxCounters) - 1);
    for (int id = 1; id <= rows; ++id) {
        auto& c = g_stageCounters[static_cast<std::size_t>(id)];
        AchieveInfo* info = infoOf(id);
        AchieveUpdate* unsent = unsentOf(id);
        // A counter whose id is not loaded is skipped without being cleared, so a later call can
        // still book it unless init comes first.
        if (c == 0 || info == nullptr || unsent == nullptr) {
            continue;
        }
        unsent->num += c;
        values.push(platform::Value::record({{"id", id}, {"value", unsent->num}}));
        listed.push_back(id);
        info->num += c;
        AchieveLogic::setLevelByNum(id, info->num);
        if (ud != nullptr) {
            // Adds to the amount in the save, so a saved 4 and a counter of 3 give 7. This is
            // written before the send, and the save is set to 0 after it.
            const auto saved = ud->getRowField(GAME_DATA_INFO.achieveUpdate_t.name, id, 2, 0);
            ud->setRowField(GAME_DATA_INFO.achieveUpdate_t.name, id, 2, saved + c);
        }
        saveProgress(id, *info);
        // Cleared once booked, so that a second call does not count the same stage progress again.
        c = 0;
    }
    if (g_connetNetStatus && !listed.empty()) {
        sendValues(values);
        for (int id : listed) {
            // No null check is needed, as the loop above listed just the ids whose entry it found.
            unsentOf(id)->num = 0;
            saveUnsent(id, 0);
        }
    }
}

// Rounds to whole thousands or millions: 999 stays as it is, 20000 gives 20K and 3000000 gives 3M.
std::string AchieveData::formatThreshold(std::int64_t req) {
    char text[32];
    if (req >= 1000000) {
        std::snprintf(text, sizeof text, "%.0fM", static_cast<double>(req) / 1000000.0);
    } else if (req >= 1000) {
        std::snprintf(text, sizeof text, "%.0fK", static_cast<double>(req) / 1000.0);
    } else {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(req));
    }
    return text;
}

// Gives null when the table row or the player's entry is missing, which callers must check.
platform::RefPtr<modelBase> AchieveData::getAchieveData(int id) {
    const auto row = rowOf(id);
    const AchieveInfo* info = infoOf(id);
    if (!row || info == nullptr) {
        return nullptr;
    }
    auto record = modelBase::create("achieve_data");
    // Gives an empty text when the text table or the row is missing.
    const auto textOf = [](double textId) -> std::string {
        if (g_mdata_c_achievementtext == nullptr) {
            return {};
        }
        const auto text = g_mdata_c_achievementtext->getById(static_cast<std::int64_t>(textId));
        return text ? text->getText() : std::string{};
    };
    // Starts from the third step, which stands for two or more claimed stars; the branches below
    // replace it for 0 and 1. With one star claimed, the second step's item, count and threshold
    // are shown.
    double item = row->getItem3();
    double count = row->getCount3();
    double req = row->getLevel3();
    if (info->starCount == 0) {
        item = row->getItem1();
        count = row->getCount1();
        req = row->getLevel1();
    } else if (info->starCount == 1) {
        item = row->getItem2();
        count = row->getCount2();
        req = row->getLevel2();
    }
    std::string caption = textOf(row->getInfoid());
    const std::string shown = formatThreshold(static_cast<std::int64_t>(req));
    // Fills in every @ of the caption, going on behind the inserted text: with a threshold of
    // 20000, "@ of @" becomes "20K of 20K".
    for (std::size_t at = caption.find('@'); at != std::string::npos;
         at = caption.find('@', at + shown.size())) {
        caption.replace(at, 1, shown);
    }
    // Steps are claimed in order: level 2 with one star claimed makes the second step's reward
    // claimable.
    const bool claimable = info->starCount < info->level;
    std::string picture;
    int available = 0;
    // With all three stars claimed the finished picture shows and available stays 0.
    if (info->starCount >= 3) {
        picture = "Achievement/Image/Achievement_pic_yiwancheng_00.png";
    } else if (static_cast<int>(item) == kLeavesItem) {
        picture = claimable ? "Achievement/Image/Achievement_pic_jinbi_00.png"
                            : "Achievement/Image/Achievement_pic_jinbi_01.png";
        available = claimable ? 1 : 0;
    } else {
        const auto bubble = g_mdata_Bubble != nullptr
                                ? g_mdata_Bubble->getById(static_cast<std::int64_t>(item))
                                : std::nullopt;
        // Without a bubble row the picture path stays empty, but available is still set.
        if (bubble) {
            picture = (claimable ? bubble->getPicpath() : bubble->getPicgray()) + ".png";
        }
        available = claimable ? 1 : 0;
    }
    record->setValue("id", id);
    record->setValue("title", textOf(row->getNameid()));
    record->setValue("starCount", info->starCount);
    record->setValue("achieveLevel", info->level);
    record->setValue("curnum", info->num);
    record->setValue("rewardId", static_cast<std::int64_t>(item));
    record->setValue("rewardCount", static_cast<std::int64_t>(count));
    record->setValue("req", static_cast<std::int64_t>(req));
    record->setValue("caption", caption);
    record->setValue("rewardPicpath", picture);
    record->setValue("available", available);
    return record;
}
