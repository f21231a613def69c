// Fuzz target of what the phone sends back to the game through the bridge: the texts of the globals it
// calls (store results, ad results, the exit), the answers of the callbacks it runs (a carrier's JSON
// answer, a location, the iOS store's codes). The input is a first line naming where the text goes
// (a global's name, "carrier1" to "carrier3", "location" or "iosPay"), then the text. The phone poses as
// Android, or as iOS for "iosPay". Whatever the text:
// - the bridge answers through the game's services only (no crash, no throw), and a callback runs once;
// - a carrier payment succeeds only for a JSON object whose `result` is "success" and whose echo
//   matches what was sent (China Mobile also not with `detail` "10");
// - a purchase record credits its order at most once, whatever comes after, and leaves the list of
//   credited orders a JSON list of texts.
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/Value.h"
#include "platform/files/FileUtils.h"
#include "platform/native/Phone.h"
#include "tests/fuzz/readerFuzz.h"
#include "world/mdata/mdataManager.h"
#include "world/mdata/mdataTables.h"
#include "world/native/NativeCharge.h"
#include "world/native/native.h"

namespace {

namespace fs = std::filesystem;
using readerFuzz::require;

const std::string kOrder = "o-4031";
constexpr int kPrice = 600;

struct Counts {
    int credits = 0;
    int alerts = 0;
    int events = 0;
    int sends = 0;
};

// The bridge with a recording phone and services that count what reaches the game.
class Bridge {
  public:
    Bridge() {
        dir_ = fs::temp_directory_path() / ("hexpop-phone-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(readerFuzz::sourceRoot());
        files.setSearchPaths({""});
        files.setWritablePath(dir_.string());
        recharge_ =
            std::make_unique<mdata::c_rechargeContainer>(readerFuzz::sourceRoot() + "/data/c_recharge.json");
        g_mdata_c_recharge = recharge_.get();
    }
    ~Bridge() {
        g_mdata_c_recharge = nullptr;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A fresh bridge on a phone of that platform; the credited orders of earlier inputs are forgotten.
    platform::RecordingPhone& load(platform::PhoneOs os) {
        std::error_code ec;
        fs::remove(dir_ / "credited-orders.json", ec);
        auto phone = std::make_unique<platform::RecordingPhone>(os);
        platform::RecordingPhone* raw = phone.get();
        native.load(std::move(phone));
        counts = {};
        NativeGameServices& s = native.services;
        s = {};
        s.linkUp = [] { return true; };
        s.alert = [this](int) { ++counts.alerts; };
        s.dispatch = [this](const std::string&, const platform::Value&) { ++counts.events; };
        s.send = [this](const std::string& key, const platform::Value&) {
            ++counts.sends;
            if (key == "gsErrChargeNTF") {
                ++counts.credits;
            }
        };
        s.afterShopLogin = [](std::function<void()> then) { then(); };
        return *raw;
    }

    std::string creditedText() const {
        std::ifstream in(dir_ / "credited-orders.json");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    Counts counts;

  private:
    fs::path dir_;
    std::unique_ptr<mdata::c_rechargeContainer> recharge_;
};

Bridge& bridge() {
    static Bridge instance;
    return instance;
}

bool expectedCarrierSuccess(int carrier, const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return false;
    }
    auto textOf = [&doc](const char* key) -> std::string {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_string()) {
            return "";
        }
        return it->get<std::string>();
    };
    if (textOf("result") != "success") {
        return false;
    }
    switch (carrier) {
        case NativeCharge::kChinaMobile:
            return textOf("productCode") == kOrder && textOf("detail") != "10";
        case NativeCharge::kChinaUnicom:
            return textOf("productCode") == kOrder;
        default:
            return textOf("price") == std::to_string(kPrice);
    }
}

void carrier(int type, const std::string& text) {
    platform::RecordingPhone& phone = bridge().load(platform::PhoneOs::Android);
    int answers = 0;
    bool paid = false;
    auto callback = [&](const std::string& answer) {
        ++answers;
        paid = carrierPaymentSucceeded(type, answer, kOrder, kPrice);
    };
    if (type == NativeCharge::kChinaMobile) {
        native.charge.requestAndPay("001", kOrder, callback);
    } else if (type == NativeCharge::kChinaUnicom) {
        native.charge.requestUniPay("001", kOrder, callback);
    } else {
        native.charge.requestIGamePay("001", kOrder, kPrice, callback);
    }
    require(phone.calls().size() == 1);
    const std::size_t handleAt = type == NativeCharge::kChinaTelecom ? 3 : 2;
    const int handle = phone.calls().back().callbackHandle(handleAt);
    native.runCallback(handle, {platform::Value(text)});
    native.runCallback(handle, {platform::Value(text)});
    require(answers == 1);
    // Values that are not texts reach the callback as the texts they read as; only real texts are compared.
    require(paid == expectedCarrierSuccess(type, text));
}

void location(const std::string& text) {
    platform::RecordingPhone& phone = bridge().load(platform::PhoneOs::Android);
    int answers = 0;
    native.personalData.startLocationService([&](const platform::ValueList& values) {
        ++answers;
        require(values.size() == 1);
    });
    require(!phone.calls().empty());
    native.runCallback(phone.calls().back().callbackHandle(0), {platform::Value(text)});
    require(answers == 1);
}

void iosPay(const std::string& text) {
    platform::RecordingPhone& phone = bridge().load(platform::PhoneOs::Ios);
    native.personalData.IOSpay(platform::Value::record({{"productId", "hexpop.recharge.1"}}));
    require(!phone.calls().empty());
    const int handle = phone.calls().back().callbackHandle(0);
    // The codes as the phone sends them: numbers, or whatever the text reads as.
    platform::ValueList values;
    const std::optional<platform::Value> parsed = platform::Value::parseJson(text);
    if (parsed && parsed->isList()) {
        values = parsed->items();
    } else {
        values = {platform::Value(text)};
    }
    native.runCallback(handle, values);
    native.runCallback(handle, values);
}

void global(const std::string& name, const std::string& text) {
    bridge().load(platform::PhoneOs::Android);
    native.callGlobal(name, text);
    const int first = bridge().counts.credits;
    require(first <= 1);
    // The same record again, and once more with the game's link down: never a second credit.
    native.callGlobal(name, text);
    native.services.linkUp = [] { return false; };
    native.callGlobal(name, text);
    require(bridge().counts.credits == first);
    const std::string credited = bridge().creditedText();
    if (!credited.empty()) {
        const nlohmann::json list = nlohmann::json::parse(credited, nullptr, false);
        require(list.is_array());
        for (const auto& id : list) {
            require(id.is_string());
        }
    }
    native.callGlobal(name, std::nullopt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerFuzz::logLines().clear();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t line = input.find('\n');
    const std::string where = input.substr(0, line);
    const std::string text = line == std::string::npos ? std::string() : input.substr(line + 1);
    if (where == "carrier1" || where == "carrier2" || where == "carrier3") {
        carrier(where.back() - '0', text);
    } else if (where == "location") {
        location(text);
    } else if (where == "iosPay") {
        iosPay(text);
    } else {
        global(where, text);
    }
    return 0;
}
