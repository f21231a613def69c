#include "config/constName.h"

#include <algorithm>

std::string_view analyticsStarEventName(int stage, int stars) {
    // Only the band of stages below 200 has star events; other bands name no constant.
    if (stage < 0 || stage / 200 != 0) {
        return {};
    }
    switch (stars) {
        case 1:
            return g_name_analytics_0_star_1;
        case 2:
            return g_name_analytics_0_star_2;
        case 3:
            return g_name_analytics_0_star_3;
        default:
            return {};
    }
}

std::string_view countryCodeFor(std::string_view deviceCountry) {
    auto found = std::find_if(COUNTRY_CODE.begin(), COUNTRY_CODE.end(),
                              [&](const CountryCodeEntry& entry) { return entry.name == deviceCountry; });
    return found != COUNTRY_CODE.end() ? found->value : COUNTRY_CODE.front().value;
}

void resetConstNameState() {
    g_LoginChannel.LOGINC_STATUS = 0;
    gp_payorderId.clear();
    g_GCStatusSystem = constNameDefaults::g_GCStatusSystem;
    g_GModeType = constNameDefaults::g_GModeType;
    g_GameModel_Type = constNameDefaults::g_GameModel_Type;
}
