#pragma once
// Analytics records for the data service of the Dorvik channel-aggregation SDK: records about the
// device, the account, the player's role and its leaves, each encoded as a JSON text, buffered and
// posted in batches of 50 through the phone bridge's post. Records carry no token, key or password,
// and nothing of their content is ever logged.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/native/native.h"
#include "world/utils/GAME_DATA_INFO.h"

// The data service's host, fixed when the game is built; nothing is sent on the desktop.
inline constexpr std::string_view g_dorvikSDKDataHost = "https://bisdk.dorvik.invalid";

class DorvikSDKDataHelperModule {
  public:
    static constexpr std::string_view kBatchPath = "/bisdk/batchpush";
    // A post is made when the buffer holds this many records.
    static constexpr std::size_t kBatchSize = 50;
    // Records the phone refused wait for the next batch; beyond this many the oldest are dropped.
    static constexpr std::size_t kMaxBuffered = 500;

    // Reads the player's values from `data` and the device's through `bridge`.
    explicit DorvikSDKDataHelperModule(GameDataInfo& data = GAME_DATA_INFO, NativeBridge& bridge = native);

    // The record builders: each builds its record from the values of this moment and posts it.
    void deviceConnect();
    void accountSignUp();
    void roleSignUp();
    void roleLogin();
    void roleLogout();
    void roleRecharge(double cashAmount, std::int64_t leavesBought);
    void roleGainGold(std::int64_t leavesGained);
    void roleConsume(std::int64_t itemId, const std::string& itemName, std::int64_t itemCount,
                     std::int64_t priceInLeaves);
    void accountLogin();

    // Buffers the record as a JSON text; flushes once the buffer holds kBatchSize records or more.
    void post(const nlohmann::json& record);
    // Posts the buffered records as one batch when there are any. Records the phone accepted leave the
    // buffer; refused ones stay for the next batch; on a platform without the post the batch is
    // dropped, as it could never be sent.
    void flush();

    // "YYYY-MM-DD hh:mm:ss." (local time) and the Unix time in seconds modulo 1000.
    std::string getTimeStamp() const;
    // A new message header: the serial number goes up by one first.
    nlohmann::json createMessageHeader(std::string_view msgType);
    // Built on first use and reused.
    const nlohmann::json& createServerHeader();
    const nlohmann::json& createDeviceHeader();

    // The batch endpoint: g_dorvikSDKDataHost and kBatchPath.
    static std::string endpoint();
    // The body of one batch of record texts.
    static std::string batchBody(const std::vector<std::string>& records);

    // The login type written as roleType; the stored login type until the login system gives its own.
    void setLoginTypeSource(std::function<std::int64_t()> source) { loginType_ = std::move(source); }

    const std::optional<std::string>& appId() { return loadAppId(); }
    std::int64_t msgSerialNumber() const { return msgSerialNumber_; }
    const std::vector<std::string>& msgContainer() const { return msgContainer_; }

  private:
    const std::optional<std::string>& loadAppId();
    // The members every kind shares: appId, message, server, clientIp and network.
    nlohmann::json base(std::string_view msgType);
    void addDevice(nlohmann::json& record);
    void addDeviceId(nlohmann::json& record) const;
    void addAccount(nlohmann::json& record) const;
    void addRole(nlohmann::json& record, bool withLevel) const;
    void addGold(nlohmann::json& record, bool bindingGold) const;
    // The members of roleLogout, shared by the currency kinds.
    nlohmann::json logoutRecord(std::string_view msgType);

    GameDataInfo& data_;
    NativeBridge& bridge_;
    std::function<std::int64_t()> loginType_;
    bool appIdLoaded_ = false;
    std::optional<std::string> APP_ID;
    std::int64_t msgSerialNumber_ = 0;
    std::vector<std::string> msgContainer_;
    std::optional<nlohmann::json> serverHeader_;
    std::optional<nlohmann::json> deviceHeader_;
};

extern DorvikSDKDataHelperModule DorvikSDKDataHelper;
