#include "world/utils/DorvikSDKDataHelper.h"

#include <fmt/format.h>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"

DorvikSDKDataHelperModule DorvikSDKDataHelper;

using nlohmann::json;

namespace {

// Sets the member when the bridge gave a text.
void putText(json& object, const char* member, const std::optional<std::string>& text) {
    if (text) {
        object[member] = *text;
    }
}

}  // namespace

DorvikSDKDataHelperModule::DorvikSDKDataHelperModule(GameDataInfo& data, NativeBridge& bridge)
    : data_(data), bridge_(bridge), loginType_([this] { return data_.recode_LoginType_t.value; }) {}

const std::optional<std::string>& DorvikSDKDataHelperModule::loadAppId() {
    if (!appIdLoaded_) {
        appIdLoaded_ = true;
        APP_ID = bridge_.personalData.getDorvikSDKAppId();
    }
    return APP_ID;
}

std::string DorvikSDKDataHelperModule::getTimeStamp() const {
    const platform::WallTime t = platform::Clocks::wall().now();
    std::int64_t rest = t.epochSeconds % 1000;
    if (rest < 0) {
        rest += 1000;
    }
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second, rest);
}

json DorvikSDKDataHelperModule::createMessageHeader(std::string_view msgType) {
    ++msgSerialNumber_;
    return json{{"msgVersion", "1.0"},
                {"msgType", msgType},
                {"msgSn", msgSerialNumber_},
                {"msgSessionId", msgSerialNumber_},
                {"msgTimestamp", getTimeStamp()}};
}

const json& DorvikSDKDataHelperModule::createServerHeader() {
    if (!serverHeader_) {
        serverHeader_ = json{{"secKey", ""},       {"game", "Orvantis"}, {"platform", "Android"},
                             {"channel", "Qv"},    {"zone", ""},         {"server", "android_server_001"},
                             {"serverVersion", ""}};
    }
    return *serverHeader_;
}

const json& DorvikSDKDataHelperModule::createDeviceHeader() {
    if (!deviceHeader_) {
        const NativeBridge::PersonalData& device = bridge_.personalData;
        json header = json::object();
        if (const std::string id = device.getUuid(); !id.empty()) {
            header["deviceId"] = id;
        }
        header["os"] = OS_NAME;
        putText(header, "osVersion", device.getOSVersion());
        header["cpuFreq"] = "";
        putText(header, "memTotal", device.getMemTotal());
        putText(header, "sdkVersion", device.getSDKVersion());
        putText(header, "deviceBrand", device.getDeviceBrand());
        putText(header, "deviceModel", device.getDeviceModel());
        header["isJailBroken"] = "";
        header["isPirated"] = "";
        deviceHeader_ = std::move(header);
    }
    return *deviceHeader_;
}

std::string DorvikSDKDataHelperModule::endpoint() {
    return std::string(g_dorvikSDKDataHost) + std::string(kBatchPath);
}

std::string DorvikSDKDataHelperModule::batchBody(const std::vector<std::string>& records) {
    return json{{"datasource", "client"}, {"content", records}}.dump();
}

json DorvikSDKDataHelperModule::base(std::string_view msgType) {
    json record = json::object();
    putText(record, "appId", loadAppId());
    record["message"] = createMessageHeader(msgType);
    record["server"] = createServerHeader();
    putText(record, "clientIp", bridge_.personalData.getDeviceIp());
    putText(record, "network", bridge_.personalData.getNetworkState());
    return record;
}

void DorvikSDKDataHelperModule::addDevice(json& record) {
    record["device"] = createDeviceHeader();
}

void DorvikSDKDataHelperModule::addDeviceId(json& record) const {
    if (const std::string id = bridge_.personalData.getUuid(); !id.empty()) {
        record["deviceId"] = id;
    }
}

void DorvikSDKDataHelperModule::addAccount(json& record) const {
    record["accountId"] = data_.userNameInGame_t.value.accountId;
    record["accountName"] = data_.userNameInGame_t.value.accountName;
}

void DorvikSDKDataHelperModule::addRole(json& record, bool withLevel) const {
    record["roleId"] = data_.roleid_t.value;
    record["roleName"] = data_.otherName_t.value;
    record["roleType"] = std::to_string(loginType_());
    if (withLevel) {
        record["roleLevel"] = data_.curMaxStage_t.value;
    }
}

void DorvikSDKDataHelperModule::addGold(json& record, bool bindingGold) const {
    if (bindingGold) {
        record["bindingGold"] = 0;
    }
    record["curGold"] = data_.money_t.value;
    record["curBindingGold"] = 0;
    record["totalGold"] = data_.money_t.value;
    record["totalBindingGold"] = 0;
}

json DorvikSDKDataHelperModule::logoutRecord(std::string_view msgType) {
    json record = base(msgType);
    addDeviceId(record);
    addAccount(record);
    addRole(record, true);
    record["timestamp"] = getTimeStamp();
    return record;
}

void DorvikSDKDataHelperModule::deviceConnect() {
    json record = base("device.connect");
    addDevice(record);
    record["ad"] = "";
    record["timestamp"] = getTimeStamp();
    post(record);
}

void DorvikSDKDataHelperModule::accountSignUp() {
    json record = base("account.signup");
    addDevice(record);
    addAccount(record);
    record["timestamp"] = getTimeStamp();
    post(record);
}

void DorvikSDKDataHelperModule::roleSignUp() {
    json record = base("role.signup");
    addDeviceId(record);
    addAccount(record);
    addRole(record, false);
    record["timestamp"] = getTimeStamp();
    post(record);
}

void DorvikSDKDataHelperModule::roleLogin() {
    json record = base("role.login");
    addDevice(record);
    addAccount(record);
    addRole(record, true);
    record["timestamp"] = getTimeStamp();
    post(record);
}

void DorvikSDKDataHelperModule::roleLogout() {
    post(logoutRecord("role.logout"));
}

void DorvikSDKDataHelperModule::roleRecharge(double cashAmount, std::int64_t leavesBought) {
    json record = logoutRecord("role.recharge");
    record["rechargeChannel"] = "Qv";
    record["currency"] = "CNY";
    record["money"] = cashAmount;
    record["gold"] = leavesBought;
    addGold(record, true);
    post(record);
}

void DorvikSDKDataHelperModule::roleGainGold(std::int64_t leavesGained) {
    json record = logoutRecord("role.gainGold");
    record["gainChannel"] = "Qv";
    record["gold"] = leavesGained;
    addGold(record, true);
    post(record);
}

void DorvikSDKDataHelperModule::roleConsume(std::int64_t itemId, const std::string& itemName,
                                            std::int64_t itemCount, std::int64_t priceInLeaves) {
    json record = logoutRecord("role.consume");
    record["activity"] = "";
    record["itemCatalog"] = "";
    record["itemId"] = itemId;
    record["itemName"] = itemName;
    record["itemCount"] = itemCount;
    record["listPrice"] = priceInLeaves;
    record["transPrice"] = priceInLeaves;
    record["payGold"] = priceInLeaves;
    record["payBindingGold"] = 0;
    addGold(record, false);
    post(record);
}

void DorvikSDKDataHelperModule::accountLogin() {
    json record = base("account.login");
    addDevice(record);
    addAccount(record);
    record["roleId"] = data_.roleid_t.value;
    record["roleName"] = data_.otherName_t.value;
    record["eventId"] = "";
    record["eventName"] = "";
    post(record);
}

void DorvikSDKDataHelperModule::post(const json& record) {
    // Invalid UTF-8 in a player's name is replaced rather than failing the whole record.
    msgContainer_.push_back(record.dump(-1, ' ', false, json::error_handler_t::replace));
    if (msgContainer_.size() >= kBatchSize) {
        flush();
    }
}

void DorvikSDKDataHelperModule::flush() {
    if (msgContainer_.empty()) {
        return;
    }
    const std::optional<bool> accepted = bridge_.http.post(endpoint(), batchBody(msgContainer_));
    if (!accepted) {
        platform::logf(platform::LogLevel::Debug, "analytics: no post on this platform, {} records dropped",
                       msgContainer_.size());
        msgContainer_.clear();
        return;
    }
    if (*accepted) {
        msgContainer_.clear();
        return;
    }
    if (msgContainer_.size() > kMaxBuffered) {
        const std::size_t dropped = msgContainer_.size() - kMaxBuffered;
        msgContainer_.erase(msgContainer_.begin(),
                            msgContainer_.begin() + static_cast<std::ptrdiff_t>(dropped));
        platform::logf(platform::LogLevel::Warning, "analytics: batch refused, {} oldest records dropped",
                       dropped);
    }
}
