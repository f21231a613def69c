/*
 * Keeps the player's progress both as records in memory and in a key-value store, and moves values
 * between the two. Writes go through putInteger or putString, and flush commits them; a refused
 * write is counted and logged while the game goes on with its value in memory. writeBatch gathers
 * a group of writes in collecting_, moves them to pendingBatch_ and lets flush commit them
 * together. A store has to be opened or attached before readUserDefault, or its numbers come out
 * as their fallbacks.
 */
#include "world/utils/userDefaultData.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "config/gameConfig.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"
#include "world/mdata/mdataManager.h"

namespace {

// Whether `key` is one of the keys that the key pattern produces: `%d` stands for a whole number, `%s` for
// any non-empty text.
bool matchesKeyPattern(std::string_view pattern, std::string_view key) {
    // Takes the longest run of digits first and gives digits back one at a time if the rest does
    // not fit. For "%d%d" and "12", the first try uses up "12" and leaves nothing for the second
    // "%d"; the next takes "1" and leaves "2", which matches.
    if (pattern.starts_with("%d")) {
        const std::size_t sign = key.starts_with('-') ? 1 : 0;
        std::size_t digits = sign;
        while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') {
            ++digits;
        }
        // Stopping above `sign` demands at least one digit, so a lone "-" is not a number.
        for (std::size_t end = digits; end > sign; --end) {
            if (matchesKeyPattern(pattern.substr(2), key.substr(end))) {
                return true;
            }
        }
        return false;
    }
    if (pattern.starts_with("%s")) {
        // Ends at 1 because the text must not be empty. That also keeps the unsigned counter from
        // passing below zero, and an empty key skips the loop.
        for (std::size_t end = key.size(); end >= 1; --end) {
            if (matchesKeyPattern(pattern.substr(2), key.substr(end))) {
                return true;
            }
        }
        return false;
    }
    // Pattern and key must run out together: "a%d" matches "a12" but not "a12b".
    if (pattern.empty() || key.empty()) {
        return pattern.empty() && key.empty();
    }
    return pattern.front() == key.front() && matchesKeyPattern(pattern.substr(1), key.substr(1));
}

}  // namespace

// The default source of star thresholds. No value means that the stage table is not loaded or has
// no row for the stage, which lets a caller tell this from thresholds of 0.
std::optional<StarThresholds> stageTableThresholds(std::int64_t stageid) {
    if (g_mdata_c_stage == nullptr) {
        return std::nullopt;
    }
    const auto row = g_mdata_c_stage->getById(stageid);
    if (!row) {
        return std::nullopt;
    }
    return StarThresholds{row->getScore1(), row->getScore2(), row->getScore3()};
}

userDefaultData::userDefaultData() : userDefaultData(GAME_DATA_INFO) {}

// Works on the given data instead of the global records; dumpNewSave uses this to build a save
// beside the running game's state.
userDefaultData::userDefaultData(GameDataInfo& data) : data_(data), starThresholds_(stageTableThresholds) {}

userDefaultData::~userDefaultData() {
    // Gives a held batch one last try. Only if that fails are the earlier values put back.
    if (store_ && !pendingBatch_.empty() && !applyBatch()) {
        // The store commits what its transaction holds when it closes: put back what the batch replaced, so
        // the save keeps the old records rather than a part of the new ones.
        for (const BatchWrite& write : pendingBatch_) {
            // No earlier value means that the key did not exist before the batch, so it is removed
            // and not set to some default.
            if (!write.before) {
                store_->remove(write.key);
            } else {
                storeWrite(write.key, *write.before);
            }
        }
    }
    // Calls the store's own flush on purpose: the flush of this class would first write the held
    // batch again, over the values just put back.
    if (store_ && !store_->flush()) {
        platform::logf(platform::LogLevel::Error,
                       "userDefaultData: the save '{}' could not be flushed at exit", store_->path());
    }
}

// ---- The store ----

std::string userDefaultData::defaultSavePath() {
    const std::string dir = platform::FileUtils::instance().writablePath();
    // Without a writable directory the path stays empty; joining anyway would name a file in the
    // root directory.
    return dir.empty() ? std::string() : dir + "/" + std::string(kSaveFileName);
}

bool userDefaultData::open(const std::string& path) {
    auto store = platform::KeyValueStore::open(path);
    if (!store) {
        attach(nullptr);
        platform::logf(platform::LogLevel::Error,
                       "userDefaultData: cannot open the save '{}'; this run keeps the player's progress in "
                       "memory only",
                       path);
        // Must follow attach, which clears the flag. The error above has already told of the
        // missing store, so noteFailedWrite need not report it again.
        reportedNoStore_ = true;
        return false;
    }
    attach(std::move(store));
    return true;
}

// Starts the failure count and the missing-store report afresh, so failedWrites_ refers to the
// store attached last. A null store is allowed and means memory only.
void userDefaultData::attach(std::unique_ptr<platform::KeyValueStore> store) {
    store_ = std::move(store);
    failedWrites_ = 0;
    reportedNoStore_ = false;
}

void userDefaultData::setStarThresholds(StarThresholdLookup lookup) {
    starThresholds_ = std::move(lookup);
}

void userDefaultData::setNameSource(std::function<std::string()> source) {
    nameSource_ = std::move(source);
}

// Counts each refused write but limits the log: a missing store is reported once, a refusal by an
// open store for each key.
void userDefaultData::noteFailedWrite(std::string_view key) {
    ++failedWrites_;
    if (!store_) {
        if (!reportedNoStore_) {
            platform::logf(platform::LogLevel::Error,
                           "userDefaultData: no save is open; '{}' and later changes stay in memory only",
                           key);
            reportedNoStore_ = true;
        }
        return;
    }
    platform::logf(platform::LogLevel::Error,
                   "userDefaultData: the save refused '{}'; the game keeps the value in memory only", key);
}

bool userDefaultData::storeWrite(std::string_view key, const std::variant<std::int64_t, std::string>& value) {
    // writeFault_ is an optional hook that can refuse a key, in which case the write fails just as
    // if the store had refused it.
    if (!store_ || (writeFault_ && writeFault_(key))) {
        return false;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return store_->setInteger(key, *number);
    }
    return store_->setString(key, std::get<std::string>(value));
}

bool userDefaultData::putInteger(std::string_view key, std::int64_t value) {
    // Inside a batch the write is only noted, and true means accepted, not stored. The empty third
    // field is the earlier value, which writeBatch fills in later.
    if (collecting_) {
        collecting_->push_back({std::string(key), value, std::nullopt});
        return true;
    }
    if (storeWrite(key, value)) {
        return true;
    }
    noteFailedWrite(key);
    return false;
}

bool userDefaultData::putString(std::string_view key, std::string_view value) {
    if (collecting_) {
        collecting_->push_back({std::string(key), std::string(value), std::nullopt});
        return true;
    }
    if (storeWrite(key, std::string(value))) {
        return true;
    }
    noteFailedWrite(key);
    return false;
}

// Runs `writes` with collecting_ set, so that their putInteger and putString calls are gathered
// instead of stored, then commits them in one go. False means that the batch is not committed yet;
// it stays in pendingBatch_ for the next flush.
bool userDefaultData::writeBatch(const std::function<void()>& writes) {
    if (collecting_) {
        // The outer call does the commit, so true here says nothing about the disk.
        writes();  // already inside a batch: part of it
        return true;
    }
    // What went before stands on its own: committed first, so the batch's commit holds only the batch.
    flush();
    collecting_.emplace();
    writes();
    std::vector<BatchWrite> batch = std::move(*collecting_);
    // Has to happen before the flush below, which refuses to work while collecting_ is set.
    collecting_.reset();
    // Records what the store holds before any write of this batch reaches it. If the batch writes
    // a key twice, both entries therefore carry the same earlier value.
    for (BatchWrite& write : batch) {
        if (store_ && store_->has(write.key)) {
            const std::string text = store_->getString(write.key);
            const std::int64_t number = store_->getInteger(write.key);
            // Decides which type to put back. "12" equals the text of the number 12 and is kept as
            // an integer; "007" cannot equal the text of any integer and is kept as a string.
            write.before = std::to_string(number) == text ? std::variant<std::int64_t, std::string>(number)
                                                          : std::variant<std::int64_t, std::string>(text);
        }
    }
    pendingBatch_.insert(pendingBatch_.end(), std::make_move_iterator(batch.begin()),
                         std::make_move_iterator(batch.end()));
    return flush();
}

// Stops at the first refused write, so the store may then hold only part of the batch; flush and
// the destructor each deal with that case.
bool userDefaultData::applyBatch() {
    for (const BatchWrite& write : pendingBatch_) {
        if (!storeWrite(write.key, write.value)) {
            noteFailedWrite(write.key);
            return false;
        }
    }
    return true;
}

bool userDefaultData::flush() {
    // Returning early while a batch collects lets methods that end in flush, such as
    // writeUserDefault, be used inside writeBatch without committing half of it.
    if (!store_ || collecting_) {
        return false;
    }
    if (!pendingBatch_.empty()) {
        // The held batch goes whole or not at all: written again in full, and no commit while any of it is
        // refused (the store keeps it in its open transaction, which a kill throws away).
        if (!applyBatch()) {
            return false;
        }
    }
    if (store_->flush()) {
        // Dropped only after the commit has succeeded; until then each flush writes the batch
        // again.
        pendingBatch_.clear();
        return true;
    }
    ++failedWrites_;
    platform::logf(
        platform::LogLevel::Error,
        "userDefaultData: the save '{}' could not be flushed; recent changes are kept in memory and "
        "go with the next flush",
        store_->path());
    return false;
}

// Reads the store alone. While a batch is collecting, its writes are not there yet, so a key
// written in it still reads as its old value.
std::int64_t userDefaultData::readInteger(std::string_view key, std::int64_t fallback) const {
    return store_ ? store_->getInteger(key, fallback) : fallback;
}

// Limits a stored count before it is used as a loop bound. Entries with a key each cannot
// outnumber the keys, so a damaged count of 1000000 in a store of 300 keys becomes 300. Negative
// counts become 0.
std::int64_t userDefaultData::storedCount(std::int64_t count) const {
    if (count <= 0 || !store_) {
        return 0;
    }
    return std::min(count, static_cast<std::int64_t>(store_->keys().size()));
}

std::string userDefaultData::readString(std::string_view key) const {
    return store_ ? store_->getString(key) : std::string();
}

void userDefaultData::readInto(IntRecord& record, std::int64_t fallback) {
    record.value = readInteger(record.name, fallback);
}

// Changes all the records and flushes once at the end, so the group costs a single commit. The
// records keep their new values even if a write is refused.
void userDefaultData::setIntegerValues(std::initializer_list<std::pair<IntRecord*, std::int64_t>> values) {
    for (const auto& [record, number] : values) {
        record->value = number;
        putInteger(record->name, number);
    }
    flush();
}

// Removals go straight to the store and are not gathered by writeBatch. Nothing is flushed here;
// the caller has to do that.
void userDefaultData::removeKeysOf(std::string_view pattern) {
    if (!store_) {
        return;
    }
    for (const std::string& key : store_->keys()) {
        if (matchesKeyPattern(pattern, key) && !store_->remove(key)) {
            noteFailedWrite(key);
        }
    }
}

// ---- Arrays, sound switches, props ----

void userDefaultData::setInteger_Array_ud(ArrayRecord& record,
                                          const std::map<std::int64_t, std::int64_t>& changes) {
    for (const auto& [index, number] : changes) {
        auto it = record.value.find(index);
        // Compares with the value in memory, not with the store. With {1: 5} in memory and the
        // changes {1: 5, 2: 0}, index 1 is skipped, but index 2 is written although it is 0,
        // because memory has no entry for it.
        if (it != record.value.end() && it->second == number) {
            continue;
        }
        record.value[index] = number;
        putInteger(formatKey(record.name, {index}), number);
    }
    flush();
}

// Both bounds are included. An index without a stored number is set to 0, replacing what memory
// held; if `first` is greater than `last`, nothing changes.
void userDefaultData::getInteger_Array_ud(ArrayRecord& record, std::int64_t first, std::int64_t last) {
    for (std::int64_t index = first; index <= last; ++index) {
        record.value[index] = readInteger(formatKey(record.name, {index}), 0);
    }
}

// Writes the store only; a caller that also keeps the values in a record has to update that
// itself.
void userDefaultData::setInteger_Array(std::string_view pattern,
                                       const std::map<std::int64_t, std::int64_t>& entries) {
    for (const auto& [index, number] : entries) {
        putInteger(formatKey(pattern, {index}), number);
    }
    flush();
}

std::map<std::int64_t, std::int64_t> userDefaultData::getInteger_Array(std::string_view pattern,
                                                                       std::int64_t first,
                                                                       std::int64_t last) const {
    std::map<std::int64_t, std::int64_t> values;
    for (std::int64_t index = first; index <= last; ++index) {
        values[index] = readInteger(formatKey(pattern, {index}), 0);
    }
    return values;
}

std::int64_t userDefaultData::getMusicInteger_Value(std::string_view key) const {
    // A switch that was never saved reads as 1, not as the 0 used for most other numbers.
    return readInteger(key, 1);
}

void userDefaultData::setSavePropInfosTable(std::span<const PropInfoUpdate> entries) {
    const PropInfosRecord& props = data_.propInfos_t;
    for (const PropInfoUpdate& entry : entries) {
        for (const PropUpdateField& field : propUpdateFields) {
            const std::optional<std::int64_t>& number = entry.*field.member;
            // Two conditions guard a write: the update must carry the field, and storeKeys must
            // list its name. Anything else keeps its stored value, which allows partial updates.
            if (number && props.storeKeys.contains(field.name)) {
                putInteger(formatKey(props.name, {entry.id, field.name}), *number);
            }
        }
    }
    flush();
}

void userDefaultData::setSavePropInfosTable(const std::vector<PropInfo>& slots) {
    std::vector<PropInfoUpdate> entries;
    entries.reserve(slots.size());
    for (const PropInfo& slot : slots) {
        entries.push_back(PropInfoUpdate::of(slot));
    }
    // Picks the span overload, since the elements are now PropInfoUpdate and not PropInfo; this is
    // no recursion.
    setSavePropInfosTable(entries);
}

// ---- Batches of a game ----

void userDefaultData::writeBeforeBattle() {
    GameDataInfo& d = data_;
    for (const IntRecord* record : {&d.curEnergy_t, &d.curTicket_t, &d.restoreEnergy_Time_t, &d.unLockTime,
                                    &d.unLockSaveServerTime, &d.unLockSaveTime}) {
        putInteger(record->name, record->value);
    }
    flush();
}

void userDefaultData::writeUserDefault() {
    GameDataInfo& d = data_;
    for (const IntRecord* record : {&d.curEnergy_t, &d.curTicket_t, &d.restoreEnergy_Time_t, &d.unLockChapter,
                                    &d.lockStatus, &d.unLockMoney_t, &d.unLockTime, &d.unLockSaveServerTime,
                                    &d.unLockSaveTime, &d.helpFriendUnluckCount_t}) {
        putInteger(record->name, record->value);
    }
    // The stored value is worked out from the score table here, not taken from the value of
    // stageScoresInfo_t_S.
    putInteger(d.stageScoresInfo_t_S.name, d.stageScoresInfo_t.value.highest());
    putInteger(d.starLevel_t.name, d.starLevel_t.value);
    saveChangeStageDataInfo();
    putList(d.friendList_rS_t, d.friendList_rSSize_t);
    putList(d.friendList_rCS_t, d.friendList_rChapterSize_t);
    putList(d.friendList_rT_t, d.friendList_rTicketSize_t);
    setSavePropInfosTable(d.propInfos_t.value);
    flush();
}

// Puts the stage's score, the star sum and the general state into one batch, so that a save cannot
// hold the new score beside the old totals. The flush calls inside writeUserDefault do nothing
// here; writeBatch commits at the end. A stage without a score entry still gets the rest saved.
bool userDefaultData::writeStageResult(std::int64_t stageid) {
    return writeBatch([this, stageid] {
        GameDataInfo& d = data_;
        if (const StageScoreEntry* entry = d.stageScoresInfo_t.value.find(stageid)) {
            writeStageScoresInfoItem(stageid, *entry);
        }
        putInteger(d.starSum_t.name, d.starSum_t.value);
        writeUserDefault();
    });
}

// Loads the records from the store. The fallbacks stand for keys that were never saved and agree
// with the reset values below, such as max_spirit for energy and 1 for unLockChapter; change both
// places together.
void userDefaultData::readUserDefault() {
    GameDataInfo& d = data_;
    readInto(d.gVersion, 0);
    readInto(d.curEnergy_t, max_spirit);
    readInto(d.restoreEnergy_Time_t, 0);
    readInto(d.unLockChapter, 1);
    for (IntRecord* record :
         {&d.lockStatus, &d.unLockMoney_t, &d.unLockTime, &d.unLockSaveServerTime, &d.unLockSaveTime,
          &d.helpFriendUnluckCount_t, &d.stageScoresInfo_t_Change_S, &d.islogin}) {
        readInto(*record, 0);
    }

    // Needs its count, which the loop above has just read. The friend lists below follow the same
    // order, count first and then entries.
    loadList(d.stageScoresInfo_t_Change, d.stageScoresInfo_t_Change_S.value);

    readInto(d.friendList_rSSize_t, 0);
    readInto(d.starLevel_t, 1);
    loadList(d.friendList_rS_t, d.friendList_rSSize_t.value);
    readInto(d.friendList_rChapterSize_t, 0);
    loadList(d.friendList_rCS_t, d.friendList_rChapterSize_t.value);
    readInto(d.friendList_rTicketSize_t, 0);
    loadList(d.friendList_rT_t, d.friendList_rTicketSize_t.value);

    std::int64_t place = 0;
    for (PropInfo& slot : d.propInfos_t.value) {
        // Fields are read by the slot's place, counted from 1, while the reset code writes them by
        // slot.id. The ids must therefore run 1, 2, 3 in table order.
        ++place;
        for (const StoredField<PropInfo>& field : StoredFields<PropInfo>::fields) {
            // The slot's present value is the fallback, so a field that was never saved keeps what
            // it has in memory.
            slot.*field.member =
                readInteger(fieldKey(d.propInfos_t.name, place, field.key), slot.*field.member);
        }
    }

    d.achieveInfos_t.value.clear();
    d.giftInfos_t.value.clear();

    getGuideInBattle();
    getSaveTaskStageInfo();

    readInto(d.eneryTimeAlertTag_t, 1);
    d.spiritBottle_guide.value = readInteger(d.spiritBottle_guide.name, 0);
    readInto(d.curTicket_t, new_char_ticket);
    for (IntRecord* record : {&d.curTicket_freeNum_t, &d.endlessMaxScroe_t, &d.endlessMaxLevel_t}) {
        readInto(*record, 0);
    }
    readInto(d.replyTicketTime_t, defaultReplyTicketTime);
    readInto(d.replyTicketSaveServerTime, 0);

    d.endlessRewardS_t.value =
        getInteger_Array(d.endlessRewardS_t.name, d.endlessRewardS_t.minIdx, d.endlessRewardS_t.maxIdx);
    readInto(d.endlessNativeRank, 0);
    readInto(d.endlessBeforeRewards, 0);
    // Indexes 1 and 2 are the same two that changeAccountInitUserDefault resets.
    d.endlessDayMaxStageS.value = getInteger_Array(d.endlessDayMaxStageS.name, 1, 2);
    for (IntRecord* record :
         {&d.endlessDayMaxScore, &d.endlessDayMaxLevel, &d.endlessGuideS1, &d.endlessGuideS2}) {
        readInto(*record, 0);
    }

    for (ArrayRecord* record : {&d.AdTimes_t, &d.AdTimestamp_t}) {
        for (const IndexRange& range : record->range) {
            getInteger_Array_ud(*record, range.min, range.max);
        }
    }
}

// Resets energy and the list of changed stage scores, then does the full account reset, which ends
// with a flush.
void userDefaultData::initUserDefault() {
    GameDataInfo& d = data_;
    setInteger_Value(d.curEnergy_t, max_spirit);
    setInteger_Value(d.stageScoresInfo_t_Change_S, 0);
    d.stageScoresInfo_t_Change.value.clear();
    changeAccountInitUserDefault();
}

// Gives memory and store the state of a new account. The table below holds records with fixed
// starting values; the icon and the name follow separately because they are drawn or supplied at
// run time.
void userDefaultData::changeAccountInitUserDefault() {
    GameDataInfo& d = data_;
    const std::pair<IntRecord*, std::int64_t> resets[] = {
        {&d.gVersion, 0},
        {&d.roleid_t, 0},
        {&d.level_t, 0},
        {&d.exp_t, 0},
        {&d.friendList_rSSize_t, 0},
        {&d.starLevel_t, 1},
        {&d.money_t, new_char_money},
        {&d.unLockChapter, 1},
        {&d.lockStatus, 0},
        {&d.unLockTime, 0},
        {&d.unLockSaveTime, 0},
        {&d.unLockSaveServerTime, 0},
        {&d.unLockMoney_t, 0},
        {&d.switchLock_t, 0},
        {&d.curTicket_t, new_char_ticket},
        {&d.helpFriendUnluckCount_t, 0},
        {&d.achieveInfos_t_S, 0},
        {&d.taskStatusListSize_t, 0},
        {&d.curMaxStage_t, 1},
        {&d.curSelStage_t, 1},
    };
    for (const auto& [record, number] : resets) {
        setInteger_Value(*record, number);
    }
    setInteger_Value(d.headIcon_t, platform::Random::shared().nextInt(1, 9));
    // The name source is optional; without one the player gets the default name.
    setString_Value(d.otherName_t, nameSource_ ? nameSource_() : std::string(defaultOtherName));
    for (IntRecord* record : {&d.stageScoresInfo_t_S, &d.infiniteSpriteStatus, &d.infiniteSpriteSumTime,
                              &d.infiniteSpriteInitTime}) {
        setInteger_Value(*record, 0);
    }

    d.stageScoresInfo_t.value.clear();
    d.statgeInfos_t.value.clear();
    d.friendList_t.value.clear();
    d.friendList_rS_t.value.clear();
    d.friendList_rCS_t.value.clear();
    d.unLockRole_t.value.clear();
    d.taskStatusList_t.value.clear();

    // The energy bottle (slot 6) is no battle prop and has no stage-gift count.
    constexpr std::int64_t kEnergyBottleSlot = 6;
    for (const PropInfo& slot : defaultPropInfos()) {
        for (const StoredField<PropInfo>& field : StoredFields<PropInfo>::fields) {
            if (slot.id == kEnergyBottleSlot && field.member == &PropInfo::localGivNum) {
                continue;
            }
            putInteger(fieldKey(d.propInfos_t.name, slot.id, field.key), slot.*field.member);
        }
    }
    for (const auto& [index, flag] : d.guideInBattle_level.value) {
        putInteger(formatKey(d.guideInBattle_level.name, {index}), 0);
    }

    // Sets each index of the range, not just those already in the map, because setInteger_Array
    // writes exactly what the map holds.
    for (std::int64_t index = d.endlessRewardS_t.minIdx; index <= d.endlessRewardS_t.maxIdx; ++index) {
        d.endlessRewardS_t.value[index] = 0;
    }
    setInteger_Array(d.endlessRewardS_t.name, d.endlessRewardS_t.value);
    d.endlessDayMaxStageS.value = {{1, 0}, {2, 0}};
    setInteger_Array(d.endlessDayMaxStageS.name, d.endlessDayMaxStageS.value);

    for (IntRecord* record : {&d.endlessNativeRank, &d.endlessBeforeRewards, &d.endlessDayMaxScore,
                              &d.endlessDayMaxLevel, &d.endlessGuideS1, &d.endlessGuideS2}) {
        setInteger_Value(*record, 0);
    }
    clearAllFreshmanTaskDate();
    clearAccountProgress();
    // Commits the writes and removals of clearAccountProgress too, which does not flush by itself.
    flush();

    d.achieveInfos_t.value.clear();
    d.achieveUpdate_t.value.clear();
    d.giftInfos_t.value.clear();
}

void userDefaultData::clearAccountProgress() {
    GameDataInfo& d = data_;
    // Energy, stars, tickets, unlimited energy and the endless bests of the old account.
    for (const auto& [record, number] : std::initializer_list<std::pair<IntRecord*, std::int64_t>>{
             {&d.curEnergy_t, max_spirit},
             {&d.restoreEnergy_Time_t, 0},
             {&d.starSum_t, 0},
             {&d.stageScoresInfo_t_Change_S, 0},
             {&d.friendList_rChapterSize_t, 0},
             {&d.friendList_rTicketSize_t, 0},
             {&d.curTicket_freeNum_t, 0},
             {&d.replyTicketTime_t, defaultReplyTicketTime},
             {&d.replyTicketSaveServerTime, 0},
             {&d.infiniteSpriteEndTime, 0},
             {&d.endlessMaxScroe_t, 0},
             {&d.endlessMaxLevel_t, 0},
             {&d.data_rFSCount, 0}}) {
        record->value = number;
        putInteger(record->name, number);
    }
    // These four are reset in memory only; no key is written for them here.
    for (IntRecord* record :
         {&d.isRestoreEnergy_t, &d.restoreER_Time_t, &d.curEnergyTime_t, &d.infiniteSpriteCountTime}) {
        record->value = 0;
    }
    d.stageScoresInfo_t_Change.value.clear();
    d.friendList_rT_t.value.clear();
    d.replyTicketRole_t.value.clear();
    d.localGivProp_t.value.clear();

    // The stored stage logs waiting to be sent.
    putInteger(d.stageLogInfo.nameN, 0);
    d.stageLogInfo.num = 0;

    // The video-ad counts and time stamps of every loaded ad entry.
    for (ArrayRecord* record : {&d.AdTimes_t, &d.AdTimestamp_t}) {
        for (const IndexRange& range : record->range) {
            // Ranges include their upper end, as they do when readUserDefault loads them.
            for (std::int64_t index = range.min; index <= range.max; ++index) {
                record->value[index] = 0;
                putInteger(formatKey(record->name, {index}), 0);
            }
        }
    }

    // Entries stored by index or id, with or without a count: none of them may be read back.
    for (const std::string* pattern :
         {&d.stageScoresInfo_t.name, &d.stageScoresInfo_t_Change.name, &d.stageLogInfo.name,
          &d.stageLogInfo_itemlist.name, &d.achieveInfos_t.name, &d.achieveUpdate_t.name, &d.giftInfos_t.name,
          &d.friendList_rS_t.name, &d.friendList_rCS_t.name, &d.friendList_rT_t.name,
          &d.taskStatusList_t.name, &d.localGivProp_t.name}) {
        removeKeysOf(*pattern);
    }
}

// Resets the stage records alone and leaves the rest of the account as it is. Unlike
// clearAccountProgress it does not remove the keys of single entries.
void userDefaultData::initStageUserDefault() {
    GameDataInfo& d = data_;
    setInteger_Value(d.stageScoresInfo_t_Change_S, 0);
    d.stageScoresInfo_t_Change.value.clear();
    setInteger_Value(d.stageScoresInfo_t_S, 0);
    d.stageScoresInfo_t.value.clear();
    d.statgeInfos_t.value.clear();
}

// Sets starting values in memory and writes nothing. dumpNewSave calls it before initUserDefault,
// which does the storing.
void userDefaultData::firstInitDate() {
    GameDataInfo& d = data_;
    d.fristCreatPlayer_t.value = false;
    d.otherName_t.value = std::string(defaultOtherName);
    d.money_t.value = new_char_money;
    d.curEnergy_t.value = max_spirit;
    for (IntRecord* record : {&d.curEnergyTime_t, &d.firstLogin_t, &d.mail_count_t, &d.mailtype_t,
                              &d.chechked_spirit_mailcounts_t, &d.send_spirit_mailcounts_t, &d.exp_t,
                              &d.starSum_t, &d.energy_TimeStart_t, &d.isRestoreEnergy_t, &d.siginInfo_day_t,
                              &d.siginInfo_num_t, &d.siginInfo_state_t, &d.taskStatusListSize_t}) {
        record->value = 0;
    }
    d.curMaxStage_t.value = 1;
    d.curSelStage_t.value = 1;
    d.siginInfo_item_t.value.clear();
    d.getStranger_t.value.clear();
    d.taskStatusList_t.value.clear();
}

void userDefaultData::initEnterGameConti() {
    std::vector<bool>& flags = data_.enterGameContinue_t.value;
    // Clears the flags but keeps their number.
    flags.assign(flags.size(), false);
}

// ---- The save dump ----

bool dumpNewSave(std::ostream& out, const std::string& directory) {
    const std::string path = (std::filesystem::path(directory) / userDefaultData::kSaveFileName).string();
    std::error_code ec;
    // With the error code this form of exists does not throw. If the check itself fails, the code
    // goes on, and open decides whether the path can be used.
    if (std::filesystem::exists(path, ec)) {
        out << "a save already exists at " << path << "; a new save is only made where there is none\n";
        return false;
    }
    // A separate set of records, so making the new save leaves the global game data alone.
    GameDataInfo data;
    userDefaultData save(data);
    if (!save.open(path)) {
        out << "cannot create a save at " << path << "\n";
        return false;
    }
    save.firstInitDate();
    save.initEnterGameConti();
    save.initUserDefault();
    out << "# new save " << path << "\n";
    const platform::KeyValueStore& store = *save.store();
    for (const std::string& key : store.keys()) {
        out << key << " = " << store.getString(key) << "\n";
    }
    // The listing is printed even if some writes were refused; the result tells whether it is
    // complete.
    return save.failedWrites() == 0;
}

// Stores a single field of one row and commits it at once, unless a batch is collecting. No record
// in memory is changed.
void userDefaultData::setRowField(std::string_view pattern, std::int64_t index, std::int64_t field,
                                  std::int64_t value) {
    putInteger(fieldKey(pattern, index, field), value);
    flush();
}

std::int64_t userDefaultData::getRowField(std::string_view pattern, std::int64_t index, std::int64_t field,
                                          std::int64_t fallback) const {
    return readInteger(fieldKey(pattern, index, field), fallback);
}
