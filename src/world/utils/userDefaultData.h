#pragma once
// The local save (g_gi._ud) and the batch, stage, task and timer stores that work on it.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Value.h"
#include "platform/store/KeyValueStore.h"
#include "world/utils/GAME_DATA_INFO.h"

// The three score thresholds of a stage (its row of the stage table).
struct StarThresholds {
    double score1 = 0;
    double score2 = 0;
    double score3 = 0;
};

// The thresholds of a stage's row in the loaded stage table; none without the table or the row. The save
// scores stars with these unless it is handed another lookup.
std::optional<StarThresholds> stageTableThresholds(std::int64_t stageid);

// The one object that moves GAME_DATA_INFO records to and from the key-value store: single records write
// through (memory and store, then a flush), lists take one key per entry and field plus a count, arrays one
// key per index. A refused write or flush is logged and counted, and the record keeps its value in memory.
class userDefaultData {
  public:
    // The file of the save in the writable directory.
    static constexpr std::string_view kSaveFileName = "userDefault.sqlite";

    // Finds a stage's thresholds; none for a stage the table lacks.
    using StarThresholdLookup = std::function<std::optional<StarThresholds>(std::int64_t stageid)>;
    // Hands one StageLogInfo request (a plain table of its fields) to the network client.
    using StageLogSender = std::function<void(const platform::Value& message)>;
    // Answers whether the game-server link is up now.
    using LinkState = std::function<bool()>;

    // Works on GAME_DATA_INFO, with no store until open() or attach().
    userDefaultData();
    // Works on `data` (tests and the save dump keep a table of their own).
    explicit userDefaultData(GameDataInfo& data);
    ~userDefaultData();
    userDefaultData(const userDefaultData&) = delete;
    userDefaultData& operator=(const userDefaultData&) = delete;

    // ---- The store ----

    // <writable directory>/userDefault.sqlite; "" when there is no writable directory.
    static std::string defaultSavePath();
    // Opens (or creates) the save at `path` and uses it from now on. On failure the reason is logged, false
    // comes back and the save has no store: reads give their defaults, writes stay in memory.
    bool open(const std::string& path);
    // Uses `store` from now on (null detaches); the count of failed writes starts again.
    void attach(std::unique_ptr<platform::KeyValueStore> store);
    bool isOpen() const { return store_ != nullptr; }
    const platform::KeyValueStore* store() const { return store_.get(); }
    // Writes and flushes the store refused since the store was attached.
    int failedWrites() const { return failedWrites_; }

    GameDataInfo& data() { return data_; }

    // Where getstarNum finds thresholds; by default the stage table g_mdata_c_stage.
    void setStarThresholds(StarThresholdLookup lookup);
    // Where the account reset takes a new name (the game hands it the UI utilities' random names); the
    // player's default name while there is none.
    void setNameSource(std::function<std::string()> source);

    // ---- Single records (any record, or a temporary record carrying only a key in `name`) ----

    // Sets `value`, stores it under the record's key and flushes.
    template <IntegerRecord R>
    void setInteger_Value(R& record, std::int64_t value) {
        record.value = value;
        putInteger(record.name, value);
        flush();
    }
    // Sets `value` to the stored integer (0 when absent) and returns it.
    template <IntegerRecord R>
    std::int64_t getInteger_Value(R& record) {
        record.value = readInteger(record.name, 0);
        return record.value;
    }
    // The stored integer (0 when absent); the record is not changed.
    template <class R>
    std::int64_t getInteger(const R& record) const {
        return readInteger(record.name, 0);
    }
    template <TextualRecord R>
    void setString_Value(R& record, std::string value) {
        record.value = std::move(value);
        putString(record.name, record.value);
        flush();
    }
    template <TextualRecord R>
    std::string getString_Value(R& record) {
        record.value = readString(record.name);
        return record.value;
    }
    template <class R>
    std::string getString(const R& record) const {
        return readString(record.name);
    }

    // Sets each record's value and stores them all with one flush, so that they are saved together.
    void setIntegerValues(std::initializer_list<std::pair<IntRecord*, std::int64_t>> values);

    // ---- Arrays ----

    // Stores each change whose integer differs from the record's value at that index (an index the record
    // lacks counts as changed) and sets it in the record; flushes, also when nothing changed.
    void setInteger_Array_ud(ArrayRecord& record, const std::map<std::int64_t, std::int64_t>& changes);
    // Sets the record's value at each index from `first` to `last` to the stored integer (0 when absent);
    // other indexes are left alone.
    void getInteger_Array_ud(ArrayRecord& record, std::int64_t first, std::int64_t last);
    // Stores each entry under the pattern filled with its index; flushes.
    void setInteger_Array(std::string_view pattern, const std::map<std::int64_t, std::int64_t>& entries);
    // The stored integers (0 when absent) of the indexes `first` to `last`; empty when first > last.
    std::map<std::int64_t, std::int64_t> getInteger_Array(std::string_view pattern, std::int64_t first,
                                                          std::int64_t last) const;

    // The integer under `key`, 1 when absent (sound switches: a fresh install plays sound and music).
    std::int64_t getMusicInteger_Value(std::string_view key) const;

    // ---- Props ----

    // Stores the given fields of each entry that are named in propInfos_t's storeKeys, under the slot of
    // the entry's `id`; flushes.
    void setSavePropInfosTable(std::span<const PropInfoUpdate> entries);
    void setSavePropInfosTable(const std::vector<PropInfo>& slots);

    // ---- Lists ----

    // Stores every entry of `list` (field keys from the row's stored fields) and the number of entries
    // under `count` (record and store); flushes.
    template <class Row>
    void saveList(const ListRecord<Row>& list, IntRecord& count) {
        putList(list, count);
        flush();
    }
    // Replaces `list` by the stored entries 1 to `count`; an absent field reads as the row's default.
    template <class Row>
    void loadList(ListRecord<Row>& list, std::int64_t count) const {
        list.value.clear();
        for (std::int64_t i = 1, last = storedCount(count); i <= last; ++i) {
            list.value.push_back(readRow<Row>(list.name, i));
        }
    }

    // One integer field of row `index` of a list record stored under `pattern` (a pattern of two %d: the
    // row, then the field number); the read gives `fallback` when the key is absent. The write flushes.
    void setRowField(std::string_view pattern, std::int64_t index, std::int64_t field, std::int64_t value);
    std::int64_t getRowField(std::string_view pattern, std::int64_t index, std::int64_t field,
                             std::int64_t fallback) const;

    // ---- Batches that land whole ----

    // Runs `writes` (record writes, flushed or not) as one batch: the store commits all of it at once or
    // none of it, so a kill at any moment leaves either the old records or the new ones. A write the
    // store refuses keeps the whole batch back: nothing of it is committed, and it is written again, whole,
    // before the next commit (which waits until all of it is taken). False when the batch is held back.
    bool writeBatch(const std::function<void()>& writes);
    // Whether a batch is held back by a refused write.
    bool batchPending() const { return !pendingBatch_.empty(); }
    // For tests: a write whose key the function answers true for is refused as a failing store would.
    void setWriteFault(std::function<bool(std::string_view key)> fault) { writeFault_ = std::move(fault); }

    // ---- Batches of a game ----

    // Before a battle: energy, tickets, the regeneration start and the chapter-unlock countdown; one flush.
    void writeBeforeBattle();
    // After a won stage's score merge: the core records, the stage count, the change list, the friend
    // timers and the props.
    void writeUserDefault();
    // The records of a won stage in one batch: the stage's entry, the star total and writeUserDefault.
    bool writeStageResult(std::int64_t stageid);
    // At login: the core records and lists (absent keys read as new-player values).
    void readUserDefault();
    // A new save: full energy, an empty change list, then the account reset.
    void initUserDefault();
    // Puts the persistent records back to new-player values (another account on this device): nothing of
    // the old account stays to be shown or uploaded under the new one. Device settings stay.
    void changeAccountInitUserDefault();
    // Empties the stage list and the change list with their counts.
    void initStageUserDefault();
    // Puts the memory records of a game start back to their start values; stores nothing.
    void firstInitDate();
    // Clears the login sync gate's flags.
    void initEnterGameConti();

    // ---- Stage scores ----

    // Rebuilds the stage list from the save (taking stages 1, 2, ... up to the first one missing) and
    // merges the change list into it; needs the change list in memory (readUserDefault first).
    void readStageScoresInfo();
    // Writes every entry of the stage list and the count; sets starSum_t to the stars of the list.
    void writeStageScoresInfo();
    // Writes the entry's score and star under stage `stageid` (its stored stage id is `stageid`).
    void writeStageScoresInfoItem(std::int64_t stageid, const StageScoreEntry& entry);
    // Writes the change list and its count.
    void saveChangeStageDataInfo();
    // `star` when it is not 0; else how many of the stage's thresholds `score` reaches (0 for an unknown
    // stage).
    std::int64_t getstarNum(std::int64_t stageid, std::int64_t score, std::int64_t star) const;

    // ---- Stage logs kept while offline ----

    // Appends a finished battle's log to the stored queue, after the logs already stored; flushes.
    void setStageLogInfo(const StageLog& log);
    // The stored logs, oldest first (items with a count above 0 only).
    std::vector<StageLog> storedStageLogs() const;
    // Sends the stored logs of the current role, oldest first. A log leaves the queue only once it was
    // handed to `send` while `linkUp` answered true and `linkUp` still answered true afterwards; logs of
    // another role stay for that role, logs made without a role are dropped. Returns the logs sent.
    std::size_t getAndSendStageLogInfo(const StageLogSender& send, const LinkState& linkUp);
    // The StageLogInfo request of a log: its fields, the items with a count above 0 as
    // {itemlist = {items = [{id, num}]}}, or the single item {145, 0} when it has none.
    static platform::Value stageLogMessage(const StageLog& log);

    // ---- Friend-request timers, guides, squirrel tasks ----

    void setSaveFriendList_rS_tTable();
    void setSaveFriendList_rCS_tTable();
    void setSaveFriendList_rT_tTable();
    // Writes every guide flag; flushes.
    void setGuideInBattle();
    // Reads the flags minIdx to maxIdx back into guideInBattle_level.
    void getGuideInBattle();
    // Writes every field of every task entry, then the count through the write-through setter.
    void setSaveTaskStageInfo();
    // Rebuilds the task list; of entries sharing a task id the first stored one is kept.
    void getSaveTaskStageInfo();

    // ---- The newcomer task ----

    std::int64_t getFreshManTaskItemByKey(std::int64_t day, std::string_view field) const;
    void setFreshManTaskItemByKey(std::int64_t day, std::string_view field, std::int64_t value);
    FreshManTaskDay getFreshManTaskItem(std::int64_t day) const;
    void setFreshManTaskItem(std::int64_t day, const FreshManTaskDay& item);
    // The day records of days 1 to `day`; position = day.
    std::vector<FreshManTaskDay> getAllFreshManTask(std::int64_t day) const;
    std::int64_t getFMUpdateSchedule(std::int64_t day) const;
    // Adds `n` to the day's unsent progress and to its progress; returns the new progress.
    std::int64_t addFMUpdateSchedule(std::int64_t day, std::int64_t n);
    // Raises the day's progress to `n` when lower; returns the progress.
    std::int64_t maxFMUpdateSchedule(std::int64_t day, std::int64_t n);
    void addSuccstatus(std::int64_t day);
    void clearFMUpdateschedule(std::int64_t day);
    std::int64_t getFreshManTaskStartTime();
    void setFreshManTaskStartTime(std::int64_t startTime);
    void setFreshManTaskCleared();
    // Zeroes every day, the start time and the cleared flag.
    void clearAllFreshmanTaskDate();
    void initDataStatistical();

  private:
    bool putInteger(std::string_view key, std::int64_t value);
    bool putString(std::string_view key, std::string_view value);
    bool flush();
    void noteFailedWrite(std::string_view key);
    std::int64_t readInteger(std::string_view key, std::int64_t fallback) const;
    // A count of entries read back from the save, cut to 0 .. the number of keys the save holds: every
    // entry the game stores has keys of its own, so a damaged count cannot send a read on for ever.
    std::int64_t storedCount(std::int64_t count) const;
    std::string readString(std::string_view key) const;
    // Reads the record's key into `value`, `fallback` when absent.
    void readInto(IntRecord& record, std::int64_t fallback);
    // The part of the account reset that leaves nothing of the old account's progress in memory or store.
    void clearAccountProgress();
    // Removes every stored key that the key pattern can produce (any integers for `%d`, any field names
    // for `%s`).
    void removeKeysOf(std::string_view pattern);

    template <class Row>
    void putList(const ListRecord<Row>& list, IntRecord& count) {
        count.value = 0;
        for (const Row& row : list.value) {
            ++count.value;
            for (const StoredField<Row>& field : StoredFields<Row>::fields) {
                putInteger(fieldKey(list.name, count.value, field.key), row.*field.member);
            }
        }
        putInteger(count.name, count.value);
    }
    template <class Row>
    Row readRow(std::string_view pattern, std::int64_t index) const {
        Row row;
        for (const StoredField<Row>& field : StoredFields<Row>::fields) {
            row.*field.member = readInteger(fieldKey(pattern, index, field.key), row.*field.member);
        }
        return row;
    }
    static std::string fieldKey(std::string_view pattern, std::int64_t index, const KeyPart& field) {
        return formatKey(pattern, {index, field});
    }

    void writeStageLog(std::int64_t index, const StageLog& log);
    StageLog readStageLog(std::int64_t index) const;
    std::string freshManKey(std::int64_t day, std::string_view field) const;

    // One write of a batch: its key and value, and what the store held before (none: the key was absent).
    struct BatchWrite {
        std::string key;
        std::variant<std::int64_t, std::string> value;
        std::optional<std::variant<std::int64_t, std::string>> before;
    };
    bool storeWrite(std::string_view key, const std::variant<std::int64_t, std::string>& value);
    // Writes the held batch into the store's open transaction; false when any write is refused.
    bool applyBatch();

    GameDataInfo& data_;
    std::unique_ptr<platform::KeyValueStore> store_;
    // While a batch runs, its writes gather here instead of going to the store.
    std::optional<std::vector<BatchWrite>> collecting_;
    std::vector<BatchWrite> pendingBatch_;
    std::function<bool(std::string_view key)> writeFault_;
    int failedWrites_ = 0;
    bool reportedNoStore_ = false;
    StarThresholdLookup starThresholds_;
    std::function<std::string()> nameSource_;
};

// Makes a new player's save in `directory` (the file userDefault.sqlite, which must not exist yet: a
// player's save is never replaced) and prints each of its keys with its value, one "key = value" per line
// in key order. False, with the reason on `out`, when the file exists or cannot be made.
bool dumpNewSave(std::ostream& out, const std::string& directory);
