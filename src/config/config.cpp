#include "config/config.h"

#include "config/GameSettings.h"
#include "config/constName.h"
#include "config/gameConfig.h"

void resetGeneralConfigState() {
    g_loginServerIp.clear();
    g_loginServerPort = configDefaults::g_loginServerPort;
    IsTestStageLevel = false;
    TestInputStageLevel = 0;
    serverType = configDefaults::serverType;
    g_connetNet_timeout = 0;
    g_connetNet_isPing = false;
    g_connetNet_isTimeOut = false;
    g_connetNetStatus = false;
    g_connetNet_sendStatus = false;
    g_connetNet_logining = false;
    g_show_debug_text = configDefaults::g_show_debug_text;
    g_show_start_demo = configDefaults::g_show_start_demo;
}

void resetConfigState() {
    resetGeneralConfigState();
    resetGameConfigState();
    resetConstNameState();
    resetGameSettings();
}
