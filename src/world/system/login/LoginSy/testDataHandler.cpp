/*
 * Offers two GM operations: one leaves a stage level and its flag in globals, the other sends a
 * line as a gsGmInstruction request, or does nothing when g_gi is null.
 */
#include "world/system/login/LoginSy/testDataHandler.h"

#include "config/config.h"
#include "game.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"

void testDataHandler::changeUnlockStage(int count) {
    IsTestStageLevel = true;
    TestInputStageLevel = count;
    platform::logf(platform::LogLevel::Info, "gm: test stage level {} pending", count);
}

void testDataHandler::connectGmInstruction(const std::string& text) {
    if (g_gi != nullptr) {
        g_gi->sendRequest("gsGmInstruction", platform::Value::record({{"cmd", text}}));
    }
}
