// The receive path of the game-server login reply, the biggest message a login brings: a plain record
// is written as the LoginRsp message (as requests are), is framed, read back in reads of 1460 bytes and
// decoded into the reply class of its receiving entry. Every field is filled, each list holds 30 elements.
// Runs on the game's own schema; without it, on a stand-in schema of the same shape built at run time.
// The bare protobuf calls on the same message (SerializeToString of the built message, ParseFromString
// into a new one) run alongside as the yardsticks of encoding and decoding, apart and paired (the ratios).
#include <benchmark/benchmark.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "framwork/net/coder.h"
#include "platform/base/Value.h"
#include "world/protocol/coder_protobuf.h"
#include "world/protocol/loginProtocol.h"
#include "world/protocol/parser/commonParser.h"
#include "world/protocol/protocolManager.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using platform::Value;

constexpr int kListLength = 30;

// A login reply of the game's shape: a player record with lists of records, and a few scalars.
constexpr const char* kStandInSchema = R"pb(
    name: "bench_login.proto"
    package: "benchlogin"
    message_type {
      name: "Item"
      field { name: "id" number: 1 label: LABEL_REQUIRED type: TYPE_UINT32 }
      field { name: "num" number: 2 label: LABEL_REQUIRED type: TYPE_UINT32 }
    }
    message_type {
      name: "ItemList"
      field { name: "items" number: 1 label: LABEL_REPEATED type: TYPE_MESSAGE type_name: ".benchlogin.Item" }
    }
    message_type {
      name: "Player"
      field { name: "account" number: 1 label: LABEL_REQUIRED type: TYPE_STRING }
      field { name: "name" number: 2 label: LABEL_REQUIRED type: TYPE_STRING }
      field { name: "level" number: 3 label: LABEL_REQUIRED type: TYPE_UINT32 }
      field {
        name: "itemlist"
        number: 6
        label: LABEL_OPTIONAL
        type: TYPE_MESSAGE
        type_name: ".benchlogin.ItemList"
      }
      field { name: "roleid" number: 7 label: LABEL_OPTIONAL type: TYPE_UINT64 }
      field { name: "spirit" number: 8 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "money" number: 9 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field {
        name: "chargelist"
        number: 17
        label: LABEL_OPTIONAL
        type: TYPE_MESSAGE
        type_name: ".benchlogin.ItemList"
      }
    }
    message_type {
      name: "LoginRsp"
      field {
        name: "info"
        number: 1
        label: LABEL_OPTIONAL
        type: TYPE_MESSAGE
        type_name: ".benchlogin.Player"
      }
      field { name: "first_login" number: 2 label: LABEL_OPTIONAL type: TYPE_BOOL }
      field { name: "server_time" number: 3 label: LABEL_OPTIONAL type: TYPE_UINT64 }
      field { name: "bdormg" number: 4 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "server_name" number: 5 label: LABEL_OPTIONAL type: TYPE_STRING }
    }
)pb";

// A plain record with every field of `type` filled: sample scalars, lists of kListLength elements.
Value sampleRecord(const Descriptor* type, int depth = 0) {
    Value record = Value::record();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        auto sample = [&]() -> Value {
            switch (f->cpp_type()) {
                case FieldDescriptor::CPPTYPE_MESSAGE:
                    return depth < 6 ? sampleRecord(f->message_type(), depth + 1) : Value::record();
                case FieldDescriptor::CPPTYPE_STRING:
                    return Value("player-" + std::to_string(i));
                case FieldDescriptor::CPPTYPE_BOOL:
                    return Value(true);
                case FieldDescriptor::CPPTYPE_FLOAT:
                case FieldDescriptor::CPPTYPE_DOUBLE:
                    return Value(1.5);
                case FieldDescriptor::CPPTYPE_ENUM:
                    return Value(f->enum_type()->value(0)->number());
                default:
                    return Value(1000 + i);
            }
        };
        if (f->is_repeated()) {
            Value list = Value::list();
            for (int n = 0; n < (depth < 6 ? kListLength : 0); ++n) {
                list.push(sample());
            }
            record.set(f->name(), list);
        } else {
            record.set(f->name(), sample());
        }
    }
    return record;
}

// The login reply's schema and receiving entry: the game's own when it is linked, else the stand-in.
class LoginReplySetup {
  public:
    LoginReplySetup() {
        protocolManager.useGeneratedSchemas();
        entry_ = loginProtocol().at("gsLogin_R");
        if (protocolManager.findMessage(entry_->module_name, entry_->response.class_name) == nullptr) {
            google::protobuf::FileDescriptorProto file;
            google::protobuf::TextFormat::ParseFromString(kStandInSchema, &file);
            pool_.BuildFile(file);
            factory_ = std::make_unique<google::protobuf::DynamicMessageFactory>(&pool_);
            protocolManager.useSchemas(&pool_, factory_.get(), {{entry_->module_name, "benchlogin"}});
        }
        registry_.emplace(entry_->protocolType, entry_);
        type_ = protocolManager.findMessage(entry_->module_name, entry_->response.class_name);
        fields_ = sampleRecord(type_);
    }
    ~LoginReplySetup() { protocolManager.useGeneratedSchemas(); }

    // The serialised reply, written from the plain record as requests are.
    std::string encodeReply() const {
        return commonParser::encode(type_, fields_, entry_->response.class_name,
                                    [this] { return newReply(); });
    }

    std::unique_ptr<google::protobuf::Message> builtReply() const {
        auto message = newReply();
        commonParser::request(*message, fields_, entry_->response.class_name);
        return message;
    }

    std::unique_ptr<google::protobuf::Message> newReply() const {
        return protocolManager.newMessage(entry_->module_name, entry_->response.class_name);
    }

    const ProtocolRegistry& registry() const { return registry_; }
    int command() const { return std::stoi(entry_->protocolType); }

  private:
    google::protobuf::DescriptorPool pool_;
    std::unique_ptr<google::protobuf::DynamicMessageFactory> factory_;
    ProtocolEntryPtr entry_;
    ProtocolRegistry registry_;
    const Descriptor* type_ = nullptr;
    Value fields_;
};

// Frames the payload, reads it back a TCP segment at a time and decodes the reply; returns its size.
std::size_t receive(const LoginReplySetup& setup, coder& frames, const std::string& payload) {
    const std::string stream = frames.encode(static_cast<std::uint32_t>(setup.command()), 0, payload);
    coder_protobuf messages;
    std::size_t decoded = 0;
    for (std::size_t pos = 0; pos < stream.size(); pos += 1460) {
        for (const ReceivedFrame& f : frames.decode(std::string_view(stream).substr(pos, 1460))) {
            const Value record = Value::record({{"cmd", f.cmd},
                                                {"retcode", f.retcode},
                                                {"protocolType", std::to_string(f.cmd)},
                                                {"data", f.data}});
            decoded += messages.decode(record, setup.registry())->ByteSizeLong();
        }
    }
    return decoded;
}

void BM_EncodeLoginReply(benchmark::State& state) {
    LoginReplySetup setup;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string payload = setup.encodeReply();
        bytes = payload.size();
        benchmark::DoNotOptimize(payload.data());
    }
    state.counters["payload_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeLoginReply);

// The way requests were written before: the message filled through reflection, then serialised.
void BM_FillAndSerializeLoginReply(benchmark::State& state) {
    LoginReplySetup setup;
    for (auto _ : state) {
        const std::string payload = setup.builtReply()->SerializeAsString();
        benchmark::DoNotOptimize(payload.data());
    }
}
BENCHMARK(BM_FillAndSerializeLoginReply);

void BM_SerializeLoginReplyBare(benchmark::State& state) {
    LoginReplySetup setup;
    const auto message = setup.builtReply();
    for (auto _ : state) {
        std::string payload;
        message->SerializeToString(&payload);
        benchmark::DoNotOptimize(payload.data());
    }
}
BENCHMARK(BM_SerializeLoginReplyBare);

// The reply's receiving entry decodes one whole frame's payload into a new message.
void BM_DecodeLoginReply(benchmark::State& state) {
    LoginReplySetup setup;
    const Value frame = Value::record({{"cmd", setup.command()},
                                       {"retcode", 0},
                                       {"protocolType", std::to_string(setup.command())},
                                       {"data", setup.encodeReply()}});
    coder_protobuf messages;
    for (auto _ : state) {
        benchmark::DoNotOptimize(messages.decode(frame, setup.registry()));
    }
}
BENCHMARK(BM_DecodeLoginReply);

void BM_ParseLoginReplyBare(benchmark::State& state) {
    LoginReplySetup setup;
    const std::string payload = setup.encodeReply();
    for (auto _ : state) {
        auto message = setup.newReply();
        benchmark::DoNotOptimize(message->ParseFromString(payload));
    }
}
BENCHMARK(BM_ParseLoginReplyBare);

// The ratios of coding to the bare protobuf calls, each pair timed back to back in every iteration, so
// both sides of a ratio see the same machine: on a loaded machine the separate benchmarks above run
// minutes apart under different loads.
void BM_CodingAgainstBareRatios(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    LoginReplySetup setup;
    const auto built = setup.builtReply();
    const std::string payload = setup.encodeReply();
    const Value frame = Value::record({{"cmd", setup.command()},
                                       {"retcode", 0},
                                       {"protocolType", std::to_string(setup.command())},
                                       {"data", payload}});
    coder_protobuf messages;
    Clock::duration encode{}, serialize{}, decode{}, parse{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        const std::string ours = setup.encodeReply();
        auto t1 = Clock::now();
        std::string bare;
        built->SerializeToString(&bare);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(bare.data());
        encode += t1 - t0;
        serialize += t2 - t1;
        t0 = Clock::now();
        benchmark::DoNotOptimize(messages.decode(frame, setup.registry()));
        t1 = Clock::now();
        {
            auto message = setup.newReply();
            benchmark::DoNotOptimize(message->ParseFromString(payload));
        }
        t2 = Clock::now();
        decode += t1 - t0;
        parse += t2 - t1;
    }
    const auto ratio = [](Clock::duration a, Clock::duration b) {
        return b.count() == 0 ? 0.0 : static_cast<double>(a.count()) / static_cast<double>(b.count());
    };
    state.counters["encode_vs_serialize"] = ratio(encode, serialize);
    state.counters["decode_vs_parse"] = ratio(decode, parse);
}
BENCHMARK(BM_CodingAgainstBareRatios);

void BM_FrameAndDecodeLoginReply(benchmark::State& state) {
    LoginReplySetup setup;
    const std::string payload = setup.encodeReply();
    coder frames;
    for (auto _ : state) {
        benchmark::DoNotOptimize(receive(setup, frames, payload));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_FrameAndDecodeLoginReply);

void BM_LoginReplyRoundTrip(benchmark::State& state) {
    LoginReplySetup setup;
    coder frames;
    for (auto _ : state) {
        benchmark::DoNotOptimize(receive(setup, frames, setup.encodeReply()));
    }
}
BENCHMARK(BM_LoginReplyRoundTrip);

}  // namespace
