/*
 * Turns protobuf messages into frames to send, each paired with a log text in which the secret
 * fields are masked, and answers lookups between command numbers and registry keys. Answer::send
 * serialises the message as given, while describe masks a copy, so the payload keeps its real
 * values. The lookups and the frame texts share one set of tables, built from loginProtocol() on
 * first use and only read afterwards.
 */
#include "tools/devserver/Service.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/reflection.h>

#include <array>
#include <charconv>
#include <map>
#include <memory>

#include "world/protocol/loginProtocol.h"

namespace devserver {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Names are compared whole and case included, so a new secret field is masked only once its exact
// name stands here.
constexpr std::array<std::string_view, 6> kSecretFields = {"token",        "key",      "third_key",
                                                           "thirdgamekey", "game_key", "sessionId"};

// Changes the message it is given, so callers pass a copy. It goes down into nested messages, so a
// secret is found at any depth.
void hideSecrets(Message& message) {
    const auto* descriptor = message.GetDescriptor();
    const auto* reflection = message.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                for (int k = 0; k < reflection->FieldSize(message, field); ++k) {
                    hideSecrets(*reflection->MutableRepeatedMessage(&message, field, k));
                }
            } else if (reflection->HasField(message, field)) {
                hideSecrets(*reflection->MutableMessage(&message, field));
            }
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_STRING && isSecretField(field->name())) {
            if (field->is_repeated()) {
                for (int k = 0; k < reflection->FieldSize(message, field); ++k) {
                    reflection->SetRepeatedString(&message, field, k, "<hidden>");
                }
            } else if (reflection->HasField(message, field)) {
                reflection->SetString(&message, field, "<hidden>");
            }
        }
    }
}

struct CommandNames {
    std::map<std::uint32_t, std::uint32_t> replyOf;
    std::map<std::uint32_t, std::string> requestKey;
    std::map<std::uint32_t, std::string> receivingKey;
};

// Reads leading digits and stops at the first other character. Text without leading digits, or a
// number too large for 32 bits, gives 0.
std::uint32_t toNumber(std::string_view text) {
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

const CommandNames& commandNames() {
    static const CommandNames names = [] {
        CommandNames n;
        // A type with a dash is a request and its reply: "101-102" gives replyOf[101] = 102 and
        // requestKey[101] = key. A type without one, such as "205", gives receivingKey[205] = key.
        // If two entries share a number, the later one replaces the earlier.
        for (const auto& [key, entry] : loginProtocol()) {
            const std::string& type = entry->protocolType;
            const auto dash = type.find('-');
            if (dash == std::string::npos) {
                n.receivingKey[toNumber(type)] = key;
            } else {
                const std::uint32_t request = toNumber(std::string_view(type).substr(0, dash));
                n.replyOf[request] = toNumber(std::string_view(type).substr(dash + 1));
                n.requestKey[request] = key;
            }
        }
        return n;
    }();
    return names;
}

// The key is looked up among the receiving keys, since these frames go to clients. With key "k",
// command 102, retcode 5 and body "(empty)" this gives "102 k retcode 5 (empty)"; an unknown key
// and a zero retcode are left out.
std::string frameText(std::uint32_t cmd, std::uint16_t retcode, const std::string& body) {
    std::string text = std::to_string(cmd);
    const std::string key = keyOfCommand(cmd, false);
    if (!key.empty()) {
        text += " " + key;
    }
    if (retcode != 0) {
        text += " retcode " + std::to_string(retcode);
    }
    if (!body.empty()) {
        text += " " + body;
    }
    return text;
}

}  // namespace

bool isSecretField(std::string_view name) {
    for (std::string_view secret : kSecretFields) {
        if (secret == name) {
            return true;
        }
    }
    return false;
}

std::string describe(const Message& message, std::size_t limit) {
    std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    // Masking comes before the cut, so no part of a secret can be left at the end of a shortened
    // text.
    hideSecrets(*copy);
    std::string text = copy->GetTypeName() + " {" + copy->ShortDebugString() + "}";
    if (text.size() > limit) {
        // The dots come on top of the limit: a limit of 400 gives at most 403 bytes.
        text.resize(limit);
        text += "...";
    }
    return text;
}

void Answer::send(ConnId conn, std::uint32_t cmd, const Message& message, std::uint16_t retcode) {
    Outgoing frame;
    frame.conn = conn;
    frame.cmd = cmd;
    frame.retcode = retcode;
    // The partial form does not insist on required fields, so a message lacking some is still
    // written.
    message.SerializePartialToString(&frame.payload);
    frame.text = frameText(cmd, retcode, describe(message));
    frames.push_back(std::move(frame));
}

void Answer::sendEmpty(ConnId conn, std::uint32_t cmd, std::uint16_t retcode) {
    frames.push_back(Outgoing{conn, cmd, retcode, {}, frameText(cmd, retcode, "(empty)")});
}

std::uint32_t replyCommandOf(std::uint32_t request) {
    const auto& names = commandNames();
    const auto it = names.replyOf.find(request);
    return it != names.replyOf.end() ? it->second : 0;
}

std::string keyOfCommand(std::uint32_t command, bool request) {
    const auto& names = commandNames();
    const auto& table = request ? names.requestKey : names.receivingKey;
    const auto it = table.find(command);
    return it != table.end() ? it->second : std::string();
}

}  // namespace devserver
