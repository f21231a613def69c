// The local save's stage store: best scores per stage, the change list of stages played since the last
// upload, and the queue of stage logs made while the game had no link.
#include <algorithm>

#include "platform/base/Log.h"
#include "world/protocol/protoData/StageLogMessages.h"
#include "world/utils/userDefaultData.h"

namespace {

// A role id that names no role: logs made before the player had one.
bool isNoRole(std::string_view roleid) {
    return roleid.empty() || roleid == "0";
}

}  // namespace

// ---- Stage scores ----

void userDefaultData::readStageScoresInfo() {
    GameDataInfo& d = data_;
    StageScoreList& stages = d.stageScoresInfo_t.value;
    const std::string& pattern = d.stageScoresInfo_t.name;
    stages.clear();
    readInto(d.stageScoresInfo_t_S, 0);
    d.stageScoresInfo_t_S.value = storedCount(d.stageScoresInfo_t_S.value);

    // Stages 1, 2, 3 ... as long as each is stored at its place; the first one missing ends the run.
    for (std::int64_t k = 1; k <= d.stageScoresInfo_t_S.value; ++k) {
        const std::int64_t stageid = readInteger(formatKey(pattern, {k, "stageid"}), 0);
        if (stageid != static_cast<std::int64_t>(stages.size()) + 1) {
            continue;
        }
        const std::int64_t score = readInteger(formatKey(pattern, {k, "score"}), 0);
        const std::int64_t star = readInteger(formatKey(pattern, {k, "star"}), 0);
        stages.put({stageid, score, getstarNum(stageid, score, star)});
    }

    // Stages played since the last upload: a stage the list lacks goes to its own place; a higher score
    // replaces the stored one together with the stars it earned.
    for (StageScoreEntry& change : d.stageScoresInfo_t_Change.value) {
        if (change.stageid < 1) {
            continue;
        }
        if (StageScoreEntry* entry = stages.find(change.stageid)) {
            if (change.score > entry->score) {
                entry->score = change.score;
                entry->star = std::max(entry->star, getstarNum(change.stageid, change.score, change.star));
                writeStageScoresInfoItem(change.stageid, *entry);
            }
            continue;
        }
        change.star = getstarNum(change.stageid, change.score, change.star);
        stages.put(change);
        writeStageScoresInfoItem(change.stageid, change);
    }
}

void userDefaultData::writeStageScoresInfo() {
    GameDataInfo& d = data_;
    for (const auto& [stageid, entry] : d.stageScoresInfo_t.value) {
        writeStageScoresInfoItem(stageid, entry);
    }
    d.starSum_t.value = d.stageScoresInfo_t.value.starSum();
    d.stageScoresInfo_t_S.value = d.stageScoresInfo_t.value.highest();
    putInteger(d.stageScoresInfo_t_S.name, d.stageScoresInfo_t_S.value);
}

void userDefaultData::writeStageScoresInfoItem(std::int64_t stageid, const StageScoreEntry& entry) {
    const std::string& pattern = data_.stageScoresInfo_t.name;
    putInteger(formatKey(pattern, {stageid, "stageid"}), stageid);
    putInteger(formatKey(pattern, {stageid, "score"}), entry.score);
    putInteger(formatKey(pattern, {stageid, "star"}), entry.star);
}

void userDefaultData::saveChangeStageDataInfo() {
    GameDataInfo& d = data_;
    putList(d.stageScoresInfo_t_Change, d.stageScoresInfo_t_Change_S);
}

std::int64_t userDefaultData::getstarNum(std::int64_t stageid, std::int64_t score, std::int64_t star) const {
    if (star != 0) {
        return star;
    }
    const std::optional<StarThresholds> thresholds =
        starThresholds_ ? starThresholds_(stageid) : std::nullopt;
    if (!thresholds) {
        return 0;
    }
    const auto points = static_cast<double>(score);
    return (points >= thresholds->score1 ? 1 : 0) + (points >= thresholds->score2 ? 1 : 0) +
           (points >= thresholds->score3 ? 1 : 0);
}

// ---- Stage logs ----

void userDefaultData::writeStageLog(std::int64_t index, const StageLog& log) {
    const StageLogRecord& record = data_.stageLogInfo;
    putString(formatKey(record.name, {index, "roleid"}), log.roleid);
    for (const std::string& name : record.value) {
        if (const StoredField<StageLog>* field = storedFieldNamed<StageLog>(name)) {
            putInteger(formatKey(record.name, {index, name}), log.*field->member);
        }
    }
    // Every counted item is written, 0 included, so no count of an older log at this place survives.
    for (std::int64_t id : data_.stageLogInfo_itemlist.value) {
        std::int64_t count = 0;
        for (const StageLogItem& item : log.itemlist) {
            count += item.id == id ? item.num : 0;
        }
        putInteger(formatKey(data_.stageLogInfo_itemlist.name, {index, id}), count);
    }
}

StageLog userDefaultData::readStageLog(std::int64_t index) const {
    const StageLogRecord& record = data_.stageLogInfo;
    StageLog log;
    log.roleid = readString(formatKey(record.name, {index, "roleid"}));
    for (const std::string& name : record.value) {
        if (const StoredField<StageLog>* field = storedFieldNamed<StageLog>(name)) {
            log.*field->member = readInteger(formatKey(record.name, {index, name}), 0);
        }
    }
    for (std::int64_t id : data_.stageLogInfo_itemlist.value) {
        const std::int64_t count = readInteger(formatKey(data_.stageLogInfo_itemlist.name, {index, id}), 0);
        if (count > 0) {
            log.itemlist.push_back({id, count});
        }
    }
    return log;
}

void userDefaultData::setStageLogInfo(const StageLog& log) {
    StageLogRecord& record = data_.stageLogInfo;
    // The stored count is the truth: logs left by an earlier run are never overwritten.
    record.num = readInteger(record.nameN, 0) + 1;
    writeStageLog(record.num, log);
    putInteger(record.nameN, record.num);
    flush();
}

std::vector<StageLog> userDefaultData::storedStageLogs() const {
    std::vector<StageLog> logs;
    const std::int64_t count = storedCount(readInteger(data_.stageLogInfo.nameN, 0));
    for (std::int64_t i = 1; i <= count; ++i) {
        logs.push_back(readStageLog(i));
    }
    return logs;
}

std::size_t userDefaultData::getAndSendStageLogInfo(const StageLogSender& send, const LinkState& linkUp) {
    StageLogRecord& record = data_.stageLogInfo;
    const std::int64_t roleid = data_.roleid_t.value;
    if (roleid == 0 || !send || !linkUp) {
        return 0;
    }
    const std::string role = std::to_string(roleid);
    const std::vector<StageLog> logs = storedStageLogs();
    std::vector<StageLog> kept;
    std::size_t sent = 0;
    for (const StageLog& log : logs) {
        if (isNoRole(log.roleid)) {
            platform::logf(platform::LogLevel::Info,
                           "userDefaultData: dropped the log of stage {} made without a role", log.stageid);
            continue;
        }
        if (log.roleid != role || !linkUp()) {
            kept.push_back(log);
            continue;
        }
        send(stageLogMessage(log));
        if (linkUp()) {
            ++sent;
        } else {
            kept.push_back(log);
        }
    }
    if (kept.size() == logs.size()) {
        record.num = static_cast<std::int64_t>(logs.size());
        return sent;
    }
    std::int64_t index = 0;
    for (const StageLog& log : kept) {
        writeStageLog(++index, log);
    }
    record.num = index;
    putInteger(record.nameN, record.num);
    flush();
    return sent;
}

platform::Value userDefaultData::stageLogMessage(const StageLog& log) {
    // The message rule lives with the other message builders; a log goes out under the role it was made
    // under.
    return protoData::stageLogInfo(protoData::parseRoleId(log.roleid).value_or(0), log).fields;
}
