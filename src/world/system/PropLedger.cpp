/*
 * Keeps two numbers per prop in step: the uses in the record's useCount and the part of them that
 * a report has carried. takeUnreported raises the carried number to useCount, and takeServerCount
 * subtracts it from useCount once the server's count differs from the known one.
 * endReportWithoutCount hands takeServerCount a count of 0 when the carried uses make up the whole
 * known count. The carried number is read from the save when there is one and otherwise from a map
 * that lives as long as the process.
 */
#include "world/system/PropLedger.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

namespace {

// A save key that is no record of the player table.
struct KeyRecord {
    std::string name;
    std::int64_t value = 0;
};

userDefaultData* store() {
    return g_gi != nullptr ? g_gi->_ud.get() : nullptr;
}

// The carried counts of a run without a save (tools and tests that run the stock alone).
std::map<std::int64_t, std::int64_t>& unsaved() {
    static std::map<std::int64_t, std::int64_t> counts;
    return counts;
}

void setReported(const PropInfo& prop, std::int64_t n) {
    unsaved()[prop.propType] = n;
    if (userDefaultData* ud = store()) {
        KeyRecord key{propLedger::reportedKey(prop.propType)};
        ud->setInteger_Value(key, n);
    }
}

}  // namespace

namespace propLedger {

std::string reportedKey(std::int64_t propType) {
    return "propReported_" + std::to_string(propType);
}

std::int64_t reported(const PropInfo& prop) {
    const userDefaultData* ud = store();
    const std::int64_t carried =
        ud != nullptr ? ud->getInteger(KeyRecord{reportedKey(prop.propType)}) : unsaved()[prop.propType];
    // Holds the result within 0 and useCount, so useCount less the carried uses can't go negative:
    // a saved 5 with useCount 3 gives 3. The inner max keeps the upper bound from falling below 0,
    // which std::clamp requires.
    return std::clamp<std::int64_t>(carried, 0, std::max<std::int64_t>(0, prop.useCount));
}

platform::Value takeUnreported(std::int64_t onlyType) {
    platform::Value items = platform::Value::list();
    for (const PropInfo& prop : GAME_DATA_INFO.propInfos_t.value) {
        if (onlyType != 0 && prop.propType != onlyType) {
            continue;
        }
        const std::int64_t carried = reported(prop);
        if (prop.useCount > carried) {
            // The difference must be listed before the carried number is raised: useCount 5 with 2
            // carried lists 3, then 5 are carried.
            items.push(platform::Value::record({{"id", prop.propType}, {"num", prop.useCount - carried}}));
            setReported(prop, prop.useCount);
        }
    }
    return items;
}

void takeServerCount(PropInfo& prop, std::int64_t serverCount, bool answersReport) {
    const std::int64_t carried = reported(prop);
    // Must be read before useCount is lowered below. With propSum 7, useCount 3 and 2 carried it
    // is 10; a server count of 8 then leaves useCount 1 and propSum 7.
    const std::int64_t before = prop.propSum + prop.useCount;  // the server's count as this game knows it
    const std::int64_t oldSum = prop.propSum;
    const std::int64_t oldUse = prop.useCount;
    if (carried > 0) {
        // The server's count still the one before the report: not taken yet (answersReport) or lost.
        const bool taken = serverCount != before;
        if (taken) {
            prop.useCount -= carried;
        }
        if (taken || !answersReport) {
            setReported(prop, 0);
        }
    }
    prop.propSum = std::max<std::int64_t>(0, serverCount - prop.useCount);
    PropInfoUpdate change;
    change.id = prop.id;
    if (prop.propSum != oldSum) {
        change.propSum = prop.propSum;
    }
    if (prop.useCount != oldUse) {
        change.useCount = prop.useCount;
    }
    if ((change.propSum || change.useCount) && store() != nullptr) {
        store()->setSavePropInfosTable(std::vector<PropInfoUpdate>{change});
    }
}

void countBoughtUse(std::int64_t propType, std::int64_t count) {
    if (count <= 0) {
        return;
    }
    for (PropInfo& prop : GAME_DATA_INFO.propInfos_t.value) {
        if (prop.propType != propType) {
            continue;
        }
        prop.useCount += count;
        if (userDefaultData* ud = store()) {
            PropInfoUpdate change;
            change.id = prop.id;
            change.useCount = prop.useCount;
            ud->setSavePropInfosTable(std::vector<PropInfoUpdate>{change});
        }
        // The first record of the type takes the uses; later records are not looked at.
        return;
    }
}

void endReportWithoutCount(PropInfo& prop) {
    const std::int64_t carried = reported(prop);
    if (carried == 0) {
        return;
    }
    // With propSum 0, useCount 2 and 2 carried, the 0 passed on differs from the known 2, so
    // useCount drops to 0.
    if (prop.propSum + prop.useCount == carried) {
        takeServerCount(prop, 0, false);
        return;
    }
    // useCount stays as it is, so the next takeUnreported lists these uses again.
    setReported(prop, 0);
}

}  // namespace propLedger
