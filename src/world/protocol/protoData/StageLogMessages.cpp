/*
 * Folds a battle's used items into one entry per id, then packs them with the stage's figures into
 * a single log record.
 */
#include "world/protocol/protoData/StageLogMessages.h"

#include <algorithm>
#include <vector>

namespace protoData {

using platform::Value;

OutgoingMessage stageLogInfo(std::uint64_t roleid, const StageLog& log) {
    std::vector<Item> items;
    for (const StageLogItem& used : log.itemlist) {
        // Skipped before the id is looked up, so a zero or negative count neither creates an entry
        // nor lowers one already summed.
        if (used.num <= 0) {
            continue;
        }
        const std::uint32_t id = fitU32(used.id);
        auto same = std::find_if(items.begin(), items.end(), [id](const Item& i) { return i.id == id; });
        if (same == items.end()) {
            items.push_back({id, fitU32(used.num)});
        } else {
            // The sum is formed in 64 bits and only then fitted. Items {5, 2}, {7, 1}, {5, 3} end
            // as id 5 with 5 and id 7 with 1.
            same->num = fitU32(static_cast<std::int64_t>(same->num) + used.num);
        }
    }
    if (items.empty()) {
        items.push_back({stageLogPlaceholderItem, 0});
    }
    return {"logsvrStageLogInfo", Value::record({
                                      {"roleid", roleIdText(roleid)},
                                      {"stageid", fitU32(log.stageid)},
                                      {"scores", fitU32(log.scores)},
                                      {"begintime_", fitU64(log.begintime_)},
                                      {"endtime_", fitU64(log.endtime_)},
                                      {"succ", fitU32(log.succ)},
                                      {"itemlist", itemListRecord(items)},
                                      {"lastball", fitU32(log.lastball)},
                                  })};
}

}  // namespace protoData
