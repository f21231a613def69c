// Runs the message fuzz target without libFuzzer: over the seed corpus, then over a fixed series of
// generated inputs (seeds cut and mutated, field streams shaped like messages, random bytes), so every
// build checks the decoding's invariants even without clang.
// Seeds are named after their receiving entry; the run fails when one no longer picks its entry or no
// longer decodes (the registry changed): `message_fuzz_replay --write-seeds DIR` writes them anew, one
// reply per receiving entry with every field set.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"
#include "tests/fuzz/messageFuzzTarget.h"
#include "world/protocol/coder_protobuf.h"
#include "world/protocol/protocolManager.h"

// Passes byte strings one at a time to the fuzz entry point declared here, whose broken checks
// abort the process, so reaching the last line of main means that each input held. Seeds come
// first: they are read into memory, compared with the registry and run, and the generated part
// then mutates those same strings. One generator is handed by reference through the helpers, so
// adding or removing a single draw changes the inputs that follow it. Writing seeds is a separate
// path that fills messages by reflection and runs no input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

void run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Sets every field of `message` to a value of its own (two elements for a repeated one); below three
// levels only required fields are set, so nested records stay small.
void fill(Message& message, int depth) {
    const auto* type = message.GetDescriptor();
    const auto* r = message.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        // The top message has depth 0, so depths 0 to 2 are filled whole. The cut ends the
        // recursion of a type that holds itself in an optional or repeated field, while required
        // fields must be set at any depth for SerializeAsString.
        if (depth >= 3 && !f->is_required()) {
            continue;
        }
        const int count = f->is_repeated() ? 2 : 1;
        for (int n = 0; n < count; ++n) {
            // Field 7 gets 700 and, as a second element, 701, so no two fields of one message
            // share a number.
            const std::uint32_t small = static_cast<std::uint32_t>(f->number() * 100 + n);
            // Bit 40 is set, so a value cut to 32 bits on the way would come back different.
            const std::uint64_t wide = (std::uint64_t{1} << 40) + small;
            const std::string text = f->name() + std::to_string(n);
            // The modulo keeps the index valid for an enum with a single value; its repeated field
            // then holds that value twice.
            const auto* enumValue = f->enum_type() != nullptr
                                        ? f->enum_type()->value(n % f->enum_type()->value_count())
                                        : nullptr;
            switch (f->cpp_type()) {
                case FieldDescriptor::CPPTYPE_INT32:
                    f->is_repeated() ? r->AddInt32(&message, f, -static_cast<std::int32_t>(small))
                                     : r->SetInt32(&message, f, -static_cast<std::int32_t>(small));
                    break;
                case FieldDescriptor::CPPTYPE_INT64:
                    f->is_repeated() ? r->AddInt64(&message, f, -static_cast<std::int64_t>(wide))
                                     : r->SetInt64(&message, f, -static_cast<std::int64_t>(wide));
                    break;
                case FieldDescriptor::CPPTYPE_UINT32:
                    f->is_repeated() ? r->AddUInt32(&message, f, small) : r->SetUInt32(&message, f, small);
                    break;
                case FieldDescriptor::CPPTYPE_UINT64:
                    f->is_repeated() ? r->AddUInt64(&message, f, wide) : r->SetUInt64(&message, f, wide);
                    break;
                case FieldDescriptor::CPPTYPE_DOUBLE:
                    f->is_repeated() ? r->AddDouble(&message, f, small + 0.5)
                                     : r->SetDouble(&message, f, small + 0.5);
                    break;
                case FieldDescriptor::CPPTYPE_FLOAT:
                    f->is_repeated() ? r->AddFloat(&message, f, static_cast<float>(small) + 0.5f)
                                     : r->SetFloat(&message, f, static_cast<float>(small) + 0.5f);
                    break;
                case FieldDescriptor::CPPTYPE_BOOL:
                    f->is_repeated() ? r->AddBool(&message, f, n == 0) : r->SetBool(&message, f, true);
                    break;
                case FieldDescriptor::CPPTYPE_ENUM:
                    f->is_repeated() ? r->AddEnum(&message, f, enumValue)
                                     : r->SetEnum(&message, f, enumValue);
                    break;
                case FieldDescriptor::CPPTYPE_STRING:
                    f->is_repeated() ? r->AddString(&message, f, text) : r->SetString(&message, f, text);
                    break;
                case FieldDescriptor::CPPTYPE_MESSAGE:
                    // The parent owns the nested message that either call returns, so it is filled
                    // in place and needs no release.
                    fill(f->is_repeated() ? *r->AddMessage(&message, f) : *r->MutableMessage(&message, f),
                         depth + 1);
                    break;
            }
        }
    }
}

// Overwrites seeds of the same name but leaves other files in the folder. The seed of an entry
// that has left the registry must be deleted by hand, or the replay goes on reporting it.
int writeSeeds(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const auto& entries = messageFuzz::receivingEntries();
    // The index is stored in one byte, so indices 0 to 255 fit and a 257th entry would wrap round
    // to index 0.
    if (entries.size() > 256) {
        std::fprintf(stderr, "%zu receiving entries do not fit the index byte\n", entries.size());
        return 1;
    }
    std::size_t written = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ProtocolEntry& entry = *entries[i];
        // Without a reply class the decode yields no message, so seedFits would reject such a
        // seed. The file's index byte is i, not the count written, because skipped entries still
        // take up an index.
        if (entry.response.class_name.empty()) {
            continue;
        }
        auto message = protocolManager.newMessage(entry.module_name, entry.response.class_name);
        fill(*message, 0);
        std::ofstream(dir / entry.key, std::ios::binary)
            << messageFuzz::input(i, message->SerializeAsString());
        ++written;
    }
    std::printf("%zu seeds written to %s\n", written, dir.c_str());
    return 0;
}

// A seed named after a receiving entry must still pick that entry and decode to a message.
bool seedFits(const std::string& name, const std::string& bytes) {
    // The fuzz target returns quietly when a payload does not parse, so a stale seed would pass
    // there unnoticed; that is why the decode is tried here as well.
    const auto& entries = messageFuzz::receivingEntries();
    if (bytes.empty() || entries.empty()) {
        return false;
    }
    // Must pick as the fuzz target does. The cast matters where char is signed: byte 200 would
    // otherwise be -56. An entry added earlier in key order shifts the later indices, which the
    // name comparison below catches.
    const ProtocolEntry& entry = *entries[static_cast<std::uint8_t>(bytes[0]) % entries.size()];
    if (entry.key != name) {
        return false;
    }
    return coder_protobuf().decode(messageFuzz::frameRecord(entry, bytes.substr(1)),
                                   messageFuzz::registry()) != nullptr;
}

// Writes seven bits per byte, lowest first, with the high bit set on each byte but the last: 300
// becomes AC 02. Zero still takes one byte.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

// A stream of fields with small field numbers and every wire type (the invalid ones too): varints of
// every width, fixed values, and length-delimited parts holding nested streams, random bytes or a length
// that runs past the end.
std::string fieldStream(std::mt19937& random, int depth) {
    std::string out;
    const int fields = static_cast<int>(random() % 8);
    for (int i = 0; i < fields; ++i) {
        const std::uint32_t number = 1 + random() % 20;
        // Four draws in five take types 0 to 5 and the rest 0 to 7, so the invalid 6 and 7 make up
        // about one field in twenty.
        const std::uint32_t wire = random() % 10 < 8 ? random() % 6 : random() % 8;
        // Field 3 with wire type 2 gives 26, a single byte; from field 16 on the tag takes two
        // bytes.
        putVarint(out, (std::uint64_t{number} << 3) | wire);
        switch (wire) {
            case 0:
                // Half the values are below 300. The others are 64 random bits shifted right by 0
                // to 63, which spreads them over the varint lengths.
                putVarint(out, random() % 2 == 0
                                   ? random() % 300
                                   : (std::uint64_t{random()} << 32 | random()) >> (random() % 64));
                break;
            case 1:
                out.append(8, static_cast<char>(random()));
                break;
            case 2: {
                std::string part;
                // The depth limit ends the recursion: a stream at depth 4 holds only plain letters
                // in its parts.
                if (depth < 4 && random() % 2 == 0) {
                    part = fieldStream(random, depth + 1);
                } else {
                    part.assign(random() % 12, static_cast<char>('a' + random() % 26));
                }
                // One length in sixteen claims 1 to 1000 bytes too many. In the middle of a stream
                // it may swallow the fields after it instead of passing the end.
                putVarint(out, random() % 16 == 0 ? part.size() + 1 + random() % 1000 : part.size());
                out += part;
                break;
            }
            case 5:
                out.append(4, static_cast<char>(random()));
                break;
            // Group start and end (3 and 4) and the invalid types get a tag and no value.
            default:
                break;
        }
    }
    return out;
}

// Leaves byte 0 alone, so the changed seed still picks its entry. Each offset is 1 plus a draw
// modulo size - 1, so 5 bytes give offsets 1 to 4, and fewer than 2 bytes would mean a modulo by
// zero.
std::string mutated(std::string bytes, std::mt19937& random) {
    if (bytes.size() < 2) {
        return bytes;
    }
    switch (random() % 4) {
        case 0:
            bytes.resize(1 + random() % (bytes.size() - 1));
            break;
        case 1:
            for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
                bytes[1 + random() % (bytes.size() - 1)] = static_cast<char>(random());
            }
            break;
        case 2:
            bytes.insert(1 + random() % (bytes.size() - 1), 1, static_cast<char>(random()));
            break;
        default: {
            const std::size_t at = 1 + random() % (bytes.size() - 1);
            // Swaps up to 8 bytes for a stream of another length, possibly empty, so the lengths
            // written around that place may no longer match.
            bytes.replace(at, std::min<std::size_t>(bytes.size() - at, 1 + random() % 8),
                          fieldStream(random, 0));
            break;
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--write-seeds") {
        return writeSeeds(argv[2]);
    }
    // Needed before the seed loop, because seedFits decodes before the fuzz target has first run
    // and set the threshold itself.
    platform::setLogThreshold(platform::LogLevel::Error);
    std::vector<std::string> seeds;
    std::size_t inputs = 0;
    int stale = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!seedFits(entry.path().filename().string(), seeds.back())) {
                std::fprintf(stderr, "seed %s no longer picks its entry or decodes: write the seeds anew\n",
                             entry.path().c_str());
                // A stale seed is counted and still run, so one pass lists them all before main
                // returns 1.
                ++stale;
            }
            run(seeds.back());
            ++inputs;
        }
    }
    // The constant seed and plain modulo, in place of the library's distributions, whose results
    // differ between implementations, keep the draws repeatable.
    std::mt19937 random(4027);
    // Must be above zero, as each pass below takes a draw modulo this count.
    const std::size_t entries = messageFuzz::receivingEntries().size();
    for (int i = 0; i < 100000; ++i) {
        const std::size_t entry = random() % entries;
        switch (i % 3) {
            case 0:
                // With no corpus folder given there is nothing to mutate, and this third of the
                // passes makes field streams too.
                if (!seeds.empty()) {
                    run(mutated(seeds[random() % seeds.size()], random));
                    break;
                }
                [[fallthrough]];
            case 1:
                run(messageFuzz::input(entry, fieldStream(random, 0)));
                break;
            default: {
                std::string bytes(random() % 200, '\0');
                for (char& c : bytes) {
                    c = static_cast<char>(random());
                }
                run(messageFuzz::input(entry, bytes));
                break;
            }
        }
        ++inputs;
    }
    if (stale > 0) {
        std::printf("message fuzz replay: %d stale seeds\n", stale);
        return 1;
    }
    std::printf("message fuzz replay: %zu inputs passed\n", inputs);
    return 0;
}
