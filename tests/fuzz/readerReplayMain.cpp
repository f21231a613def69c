// Runs a reader's fuzz target without libFuzzer: over every file of the corpus folders given, then over a
// fixed series of generated inputs, so every build checks the reader's invariants even without clang.
// An input is the JSON text of a file, after any bytes before its first "{" or "[" (a target may put a
// selector there); the generated inputs are seeds changed in their structure (a value replaced by one of
// another kind or a boundary value, a field dropped, copied in from another seed or renamed), seeds
// changed as text (cut, bytes changed, tokens put in, parts doubled or spliced from another seed), and
// small random JSON documents.
#include <nlohmann/json.hpp>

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

// Feeds inputs to the linked target through one entry point, first the corpus files unchanged and
// then inputs derived from them. `main` keeps the bytes of each file as a seed, and `split` parts
// a seed into a prefix that is carried over untouched and a text that gets changed. Structural
// changes go through a parsed document and back to text, while text changes work on raw bytes and
// may leave invalid JSON. A single generator is passed by reference through the helpers, so
// adding, removing or reordering a draw changes the inputs that follow it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Each reader's replay program defines these in a small source of its own (CMakeLists.txt writes it), so
// this file compiles once for all of them.
extern const char* const kFuzzName;
// Counts the generated inputs alone; corpus files are run in addition to it.
extern const int kFuzzReplayInputs;

namespace {

using Json = nlohmann::ordered_json;

void run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The remainder keeps the index below `n`: a draw of 10 with `n` 4 gives 2. For `n` 0 it gives 0
// without a draw, which is no valid index into an empty container, so callers check for emptiness
// before they index.
std::size_t pick(std::mt19937& random, std::size_t n) {
    return n == 0 ? 0 : random() % n;
}

// Values that readers tend to get wrong at their edges.
Json boundaryValue(std::mt19937& random) {
    // Neighbouring values sit on both sides of integer widths, such as 255 and 256 or 65535 and
    // 65536. Strings here must be valid UTF-8, because the mutated document is serialized later
    // and `dump` throws on broken sequences.
    static const std::vector<Json> values = {0,
                                             -1,
                                             1,
                                             2,
                                             255,
                                             256,
                                             1000,
                                             1001,
                                             65535,
                                             65536,
                                             -0.0,
                                             0.5,
                                             -0.5,
                                             1e300,
                                             -1e300,
                                             1e-300,
                                             2147483647,
                                             -2147483648LL,
                                             4294967296LL,
                                             9223372036854775807LL,
                                             18446744073709551615ULL,
                                             true,
                                             false,
                                             nullptr,
                                             "",
                                             "0",
                                             "#ff00ff",
                                             "#zz",
                                             "a",
                                             "\xc3\xa9",
                                             std::string(300, 'x'),
                                             Json::array(),
                                             Json::object(),
                                             Json::array({1, 2}),
                                             Json::array({0, 0, 0, 0, 0}),
                                             Json::object({{"", 0}})};
    return values[pick(random, values.size())];
}

Json randomValue(std::mt19937& random, int depth) {
    // Beyond depth 4 only the first five cases can be drawn, which ends the recursion. Starting at
    // depth 3, a list may hold a list at depth 4, whose items at depth 5 come from cases 0 to 4.
    switch (random() % (depth > 4 ? 5 : 7)) {
        case 0:
            return boundaryValue(random);
        case 1:
            // Gives -500 to 1499, so negative numbers turn up too.
            return static_cast<std::int64_t>(random() % 2000) - 500;
        case 2:
            return static_cast<double>(random() % 100000) / 100.0;
        case 3:
            return std::string(1 + random() % 8, static_cast<char>('a' + random() % 26));
        case 4:
            return random() % 2 == 0;
        case 5: {
            Json list = Json::array();
            for (int n = static_cast<int>(random() % 4); n > 0; --n) {
                list.push_back(randomValue(random, depth + 1));
            }
            return list;
        }
        default: {
            Json record = Json::object();
            for (int n = static_cast<int>(random() % 4); n > 0; --n) {
                // A key is one letter repeated one to six times. If the same key is drawn twice
                // the later value replaces the earlier, so the record can end up with fewer than
                // `n` fields.
                record[std::string(1 + random() % 6, static_cast<char>('a' + random() % 26))] =
                    randomValue(random, depth + 1);
            }
            return record;
        }
    }
}

// Every value of the document, depth first, with the document first.
void collect(Json& value, std::vector<Json*>& out) {
    out.push_back(&value);
    // Iterating over a scalar in this library yields the scalar itself, so without this check the
    // recursion would not end on a number or text.
    if (value.is_structured()) {
        for (Json& item : value) {
            collect(item, out);
        }
    }
}

// One structural change to a value of `doc`, borrowing keys and values from `other`.
void mutateJson(Json& doc, Json& other, std::mt19937& random) {
    // The pointers lead into the document's own storage and hold only until its structure changes.
    // They are therefore collected anew on each call, and just one target is changed per call. The
    // document itself is in the list, so the pick below has at least one entry and may replace the
    // whole document.
    std::vector<Json*> values;
    collect(doc, values);
    std::vector<Json*> donors;
    collect(other, donors);
    Json& target = *values[pick(random, values.size())];
    switch (random() % 6) {
        case 0:
            target = boundaryValue(random);
            break;
        case 1:
            target = randomValue(random, 3);
            break;
        case 2:
            // A scalar or an empty container has nothing to drop, so the document then stays as it
            // is; other cases can likewise leave it unchanged.
            if (target.is_object() && !target.empty()) {
                auto it = target.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(pick(random, target.size())));
                target.erase(it.key());
            } else if (target.is_array() && !target.empty()) {
                target.erase(pick(random, target.size()));
            }
            break;
        case 3: {
            // A field of some record of the other seed, put into a record of this one.
            std::vector<Json*> records;
            for (Json* v : donors) {
                if (v->is_object() && !v->empty()) {
                    records.push_back(v);
                }
            }
            if (target.is_object() && !records.empty()) {
                Json& from = *records[pick(random, records.size())];
                auto it = from.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(pick(random, from.size())));
                // A key the target already has is overwritten, otherwise the field is added at the
                // end. `from` belongs to a separately parsed document, so growing the target
                // cannot move the value being read.
                target[it.key()] = it.value();
            } else if (target.is_array()) {
                target.push_back(*donors[pick(random, donors.size())]);
            }
            break;
        }
        case 4:
            if (target.is_array() && !target.empty()) {
                Json copy = target[pick(random, target.size())];
                target.push_back(std::move(copy));
            } else if (target.is_number()) {
                // The result is stored as a floating-point number even if the field was an
                // integer: 5 becomes -4.0 and 0 becomes 1.0.
                target = target.get<double>() * -1 + 1;
            }
            break;
        default:
            if (target.is_object() && !target.empty()) {
                auto it = target.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(pick(random, target.size())));
                // Key and value are copied out first, since erasing the field destroys both. The
                // renamed field lands at the end: renaming `a` in {"a":1,"b":2} gives
                // {"b":2,"a_":1}.
                const std::string key = it.key();
                Json moved = it.value();
                target.erase(key);
                target[key + "_"] = std::move(moved);
            }
            break;
    }
}

std::string mutateText(std::string bytes, const std::string& other, std::mt19937& random) {
    static const std::vector<std::string> tokens = {"{",       "}",
                                                    "[",       "]",
                                                    ",",       ":",
                                                    "\"",      "0",
                                                    "-1",      "1e999",
                                                    "-",       ".",
                                                    "null",    "true",
                                                    "\"\"",    "1.5e-400",
                                                    "\\u0000", "\\ud800",
                                                    "\xff",    "\xc3",
                                                    "\t",      "\n",
                                                    " ",       "//",
                                                    "/*",      "99999999999999999999999"};
    // An earlier round may have cut the text to nothing, and a seed without a bracket starts with
    // an empty text; a lone token gives later rounds something to change.
    if (bytes.empty()) {
        return tokens[pick(random, tokens.size())];
    }
    const std::size_t at = pick(random, bytes.size());
    switch (random() % 5) {
        case 0:
            // `at` is below the size, so at least one byte goes, and all of them when it is 0.
            bytes.resize(at);
            break;
        case 1:
            for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) {
                bytes[pick(random, bytes.size())] = static_cast<char>(random());
            }
            break;
        case 2:
            bytes.insert(at, tokens[pick(random, tokens.size())]);
            break;
        case 3: {
            // The length is capped at what remains after `at`. With "abcd", `at` 1 and length 2,
            // the text becomes "abcbcd".
            const std::size_t length = std::min<std::size_t>(bytes.size() - at, 1 + random() % 64);
            bytes.insert(at, bytes.substr(at, length));
            break;
        }
        default:
            if (!other.empty()) {
                const std::size_t from = pick(random, other.size());
                // Zero to 63 bytes make way for one to 64 of the other seed, so the text may grow
                // or shrink; replacing zero bytes is a plain insertion.
                bytes.replace(at, std::min<std::size_t>(bytes.size() - at, random() % 64),
                              other.substr(from, 1 + random() % 64));
            }
            break;
    }
    return bytes;
}

// The bytes before the JSON text of an input, and the text.
std::pair<std::string, std::string> split(const std::string& input) {
    // Without a bracket the search gives `npos`, which the minimum turns into the input's size:
    // the whole input becomes the prefix and the text is empty. Unclamped, the second `substr`
    // would throw.
    const std::size_t at = std::min(input.find_first_of("{["), input.size());
    return {input.substr(0, at), input.substr(at)};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            files.push_back(entry.path());
        }
        // Directory order is unspecified, and generated inputs pick seeds by index, so sorting
        // keeps the series the same for the same corpus.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            std::ifstream in(path, std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            run(seeds.back());
        }
    }
    std::size_t inputs = seeds.size();
    std::mt19937 random(4028);
    for (int i = 0; i < kFuzzReplayInputs; ++i, ++inputs) {
        // With seeds, each run of eight has one random document at remainder 7, structural
        // attempts at 0, 2, 4 and 6, and text changes at 1, 3 and 5. Without seeds every input is
        // a random document.
        if (seeds.empty() || i % 8 == 7) {
            // Borrowing a seed's prefix lets the random document reach a target that expects a
            // selector first.
            const std::string prefix = seeds.empty() ? "" : split(seeds[pick(random, seeds.size())]).first;
            run(prefix + randomValue(random, 0).dump());
            continue;
        }
        const std::string& seed = seeds[pick(random, seeds.size())];
        const std::string& other = seeds[pick(random, seeds.size())];
        auto [prefix, text] = split(seed);
        if (i % 2 == 0) {
            // With exceptions off, a text that does not parse comes back as discarded. If either
            // seed fails this way, the input falls through to the text changes below.
            Json doc = Json::parse(text, nullptr, false);
            Json donor = Json::parse(split(other).second, nullptr, false);
            if (!doc.is_discarded() && !donor.is_discarded()) {
                for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
                    mutateJson(doc, donor, random);
                }
                // Indent -1 writes one compact line and 2 spreads the document over several, so
                // the reader meets both layouts.
                run(prefix + doc.dump(random() % 2 == 0 ? -1 : 2));
                continue;
            }
        }
        for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
            text = mutateText(std::move(text), other, random);
        }
        run(prefix + text);
    }
    // Reached only once the target has returned from every input; a `require` that fails aborts
    // the process before this line.
    std::printf("%s fuzz replay: %zu inputs passed\n", kFuzzName, inputs);
    return 0;
}
