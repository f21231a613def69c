// Fuzz target of the message decoding, the step after the frame codec for every received frame. The
// first input byte picks a receiving entry of the registry, the rest is the payload of a frame with that
// entry's command. The frame record goes through the coder the way the network client hands it over, and:
// - the reply is null exactly when the entry has no reply class or the payload does not parse (partially,
//   as the coder parses) on its own, and otherwise a message of the entry's class;
// - a decoded reply re-encodes, and the re-encoded bytes decode again to an equal message.
#include "tests/fuzz/messageFuzzTarget.h"

#include <google/protobuf/util/field_comparator.h>
#include <google/protobuf/util/message_differencer.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "framwork/net/coder.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "world/protocol/coder_protobuf.h"
#include "world/protocol/loginProtocol.h"
#include "world/protocol/protocolManager.h"

namespace messageFuzz {

const std::vector<ProtocolEntryPtr>& receivingEntries() {
    static const std::vector<ProtocolEntryPtr> entries = [] {
        std::vector<ProtocolEntryPtr> found;
        for (const auto& [key, entry] : loginProtocol()) {
            if (entry->protocolType.find('-') == std::string::npos) {
                found.push_back(entry);
            }
        }
        return found;
    }();
    return entries;
}

const ProtocolRegistry& registry() {
    static const ProtocolRegistry filed = [] {
        ProtocolRegistry r;
        for (const auto& [key, entry] : loginProtocol()) {
            r.insert_or_assign(key, entry);
            r.insert_or_assign(entry->protocolType, entry);
        }
        return r;
    }();
    return filed;
}

platform::Value frameRecord(const ProtocolEntry& entry, std::string payload) {
    const std::string& type = entry.protocolType;
    std::uint32_t cmd = 0;
    const auto [end, error] = std::from_chars(type.data(), type.data() + type.size(), cmd);
    if (error != std::errc() || end != type.data() + type.size()) {
        std::abort();
    }
    // Sequence and magic are not read by the decode.
    const std::size_t size = payload.size() + coder::responce_head_size;
    platform::Value frame = platform::Value::record({{"cmd", cmd},
                                                     {"size", size},
                                                     {"seq", 0},
                                                     {"magic", 0},
                                                     {"retcode", 0},
                                                     {"data", std::move(payload)}});
    frame.set("protocolType", std::to_string(frame.get("cmd").asInt()));
    return frame;
}

std::string input(std::size_t entryIndex, std::string_view payload) {
    return static_cast<char>(entryIndex) + std::string(payload);
}

}  // namespace messageFuzz

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool equal(const google::protobuf::Message& a, const google::protobuf::Message& b) {
    google::protobuf::util::DefaultFieldComparator values;
    values.set_treat_nan_as_equal(true);
    google::protobuf::util::MessageDifferencer differencer;
    differencer.set_field_comparator(&values);
    return differencer.Compare(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Payloads that do not parse are logged as warnings; only faults should reach the output.
    [[maybe_unused]] static const bool quiet = [] {
        platform::setLogThreshold(platform::LogLevel::Error);
        return true;
    }();
    const auto& entries = messageFuzz::receivingEntries();
    if (size < 1 || entries.empty()) {
        return 0;
    }
    const ProtocolEntry& picked = *entries[data[0] % entries.size()];
    platform::Value frame =
        messageFuzz::frameRecord(picked, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    // The entry filed under the command is the one the coder decodes with.
    const auto filed = messageFuzz::registry().find(frame.get("protocolType").asText());
    require(filed != messageFuzz::registry().end());
    const ProtocolEntry& entry = *filed->second;

    const coder_protobuf coder;
    const auto message = coder.decode(frame, messageFuzz::registry());
    const std::string& className = entry.response.class_name;
    if (className.empty()) {
        require(message == nullptr);
        return 0;
    }
    const auto alone = protocolManager.newMessage(entry.module_name, className);
    require((message != nullptr) == alone->ParsePartialFromString(frame.get("data").textRef()));
    if (message == nullptr) {
        return 0;
    }
    require(message->GetDescriptor() == protocolManager.findMessage(entry.module_name, className));

    // Replies decode partially, so a reply may lack required fields: the library stops the program on
    // SerializeToString of such a message, which only the partial form accepts.
    std::string encoded;
    require(message->IsInitialized() ? message->SerializeToString(&encoded)
                                     : message->SerializePartialToString(&encoded));
    frame.set("data", encoded);
    const auto again = coder.decode(frame, messageFuzz::registry());
    require(again != nullptr);
    require(equal(*message, *again));
    return 0;
}
