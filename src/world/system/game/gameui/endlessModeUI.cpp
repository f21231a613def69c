#include "world/system/game/gameui/endlessModeUI.h"

#include <algorithm>
#include <cstdint>

#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "world/protocol/protoData/EndlessMessages.h"
#include "world/utils/GAME_DATA_INFO.h"
#include "world/utils/userDefaultData.h"

void endlessModeUI::updateTicket() {
    GameDataInfo& d = GAME_DATA_INFO;
    userDefaultData& save = *g_gi->_ud;
    if (d.curTicket_freeNum_t.value > 0) {
        --d.curTicket_freeNum_t.value;
    } else if (d.curTicket_t.value > 0) {
        --d.curTicket_t.value;
    }
    save.setIntegerValues(
        {{&d.curTicket_freeNum_t, d.curTicket_freeNum_t.value}, {&d.curTicket_t, d.curTicket_t.value}});
    if (d.curTicket_freeNum_t.value != 0 || d.curTicket_t.value != 0) {
        return;
    }
    g_gi->eventCenter->dispatchEvent(
        platform::Value::record({{"name", std::string(g_name_event_ticketStatus)}, {"value", false}}));
    d.replyTicketRole_t.value.clear();
    save.setIntegerValues({{&d.replyTicketTime_t, d.replyTicketSumTime_t.value},
                           {&d.replyTicketSaveServerTime, serverTimeCount}});
    if (g_connetNetStatus) {
        const auto roleid = d.roleid_t.value > 0 ? static_cast<std::uint64_t>(d.roleid_t.value) : 0u;
        const protoData::OutgoingMessage report = protoData::lastTicketUsed(
            roleid, static_cast<std::uint64_t>(std::max<std::int64_t>(d.replyTicketSaveServerTime.value, 0)));
        g_gi->sendRequest(report.key, report.fields);
    }
}
