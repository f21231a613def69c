// The one depth limit on JSON: documents up to the limit read as before, deeper ones are refused
// with a reason by every reader of the platform, never a stack overflow.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/ArmatureData.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/LayoutLoader.h"
#include "support/DeepJson.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testsupport::nestedLists;
using testsupport::nestedRecords;

// Aliasing the platform constant makes the cases below follow the limit when it changes, with no
// depth written out by hand.
constexpr int kLimit = kJsonDepthLimit;
// Compared as the whole message where the parsers are called directly, and as a substring for the
// readers, whose errors also name the file.
const std::string kTooDeep = "nested deeper than " + std::to_string(kLimit) + " levels";

// Runs the same text through parseJsonText and Value::parseJson, which must agree on acceptance
// and on the message. Lists and records count towards one depth, so half the limit of each,
// nested, still fits. An empty list counts as a level too: "[]" inside kLimit lists is one too
// many. The case with a leading 0 puts the depth in the second item, so following just the first
// item of a list would miss it.
TEST(JsonTextTest, NestingUpToTheLimitParsesAndDeeperIsRefused) {
    struct Case {
        const char* name;
        std::string text;
        // True if both parsers must return a value; false also requires kTooDeep as the exact
        // reason from both.
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"lists at the limit", nestedLists(kLimit), true},
        {"records at the limit", nestedRecords(kLimit), true},
        {"records around lists at the limit", nestedRecords(kLimit / 2, nestedLists(kLimit / 2)), true},
        {"lists one past the limit", nestedLists(kLimit + 1), false},
        {"records one past the limit", nestedRecords(kLimit + 1), false},
        {"an empty list one past the limit", nestedLists(kLimit, "[]"), false},
        {"a second item one past the limit", "[0, " + nestedLists(kLimit) + "]", false},
        {"lists far past the limit", nestedLists(100000), false},
        {"records far past the limit", nestedRecords(100000), false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by an earlier case cannot satisfy a
        // later one.
        JsonTextError reason;
        EXPECT_EQ(parseJsonText(c.text, &reason).has_value(), c.accepted) << c.name;
        std::string valueError;
        EXPECT_EQ(Value::parseJson(c.text, &valueError).has_value(), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(reason.message, kTooDeep) << c.name;
            EXPECT_EQ(valueError, kTooDeep) << c.name;
        }
    }
}

// Reasons have to locate or classify the error without repeating document content or the library's
// own "json.exception" prefix. In the first case the unexpected string "x" covers columns 20 to
// 22, and the reported column is that of its closing quote, the last character read. 1e999 is
// valid syntax but too large for a double, hence a range error.
TEST(JsonTextTest, SyntaxAndRangeErrorsAreReasonsThatDoNotQuoteTheText) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"key": "qzsecret" "x"})", "line 1, column 22"},
        {R"({"key": qzsecret})", "invalid literal"},
        {R"([1e999])", "number overflow"},
        {R"({"a": )", "unexpected end of input"},
    };
    for (const Case& c : cases) {
        JsonTextError reason;
        EXPECT_FALSE(parseJsonText(c.text, &reason)) << c.text;
        EXPECT_THAT(reason.message, HasSubstr(c.mentions)) << c.text;
        // The marker word occurs in the first two documents, once as a string and once as a bare
        // word, so both a skipped value and the offending token are covered.
        EXPECT_THAT(reason.message, ::testing::Not(HasSubstr("qzsecret"))) << c.text;
        EXPECT_THAT(reason.message, ::testing::Not(HasSubstr("json.exception"))) << c.text;
    }
}

// Documents assembled in memory never pass through the parser, so Value::fromJson has to apply the
// limit by itself. It has no error argument here; nil is the sign of refusal.
TEST(JsonTextTest, ValueFromADocumentBuiltDeeperThanTheLimitIsNil) {
    nlohmann::json deep = 1;
    for (int i = 0; i < 100000; ++i) {
        // The explicit array() makes the one-element braces a list, so every round adds one level.
        deep = nlohmann::json::array({std::move(deep)});
    }
    EXPECT_TRUE(Value::fromJson(deep).isNil());

    nlohmann::json atLimit = 1;
    for (int i = 0; i < kLimit; ++i) {
        atLimit = nlohmann::json::object({{"a", std::move(atLimit)}});
    }
    // Equal dumps show that a document exactly at the limit is converted whole, down to the
    // innermost 1, and not cut off at some level.
    EXPECT_EQ(Value::fromJson(atLimit).dump(), atLimit.dump());
}

// Each reader gets a document it accepts, with an extra field nested `levels` deep; the top-level
// object adds one level. Returns the error, or nullopt when the document was read.
struct Reader {
    const char* name;
    // Name passed to the reader as the document's origin; a refusal must contain it.
    const char* file;
    // Takes raw JSON text, which becomes the value of the "notes" field.
    std::function<std::optional<std::string>(const std::string& extra)> read;
};

// Wraps the platform's readers in one signature, though they report errors differently: a field of
// the result, an output string, or the log. The rest of each document is valid for its reader, so
// a refusal can be put down to the extra field.
std::vector<Reader> readers() {
    return {
        {"layout", "ui/Deep.json",
         [](const std::string& extra) -> std::optional<std::string> {
             ui::LayoutFile f = ui::LayoutLoader::loadFromString(
                 R"({"version": 1, "root": {"kind": "Layout"}, "notes": )" + extra + "}", "ui/Deep.json");
             return f.ok() ? std::nullopt : std::optional(f.error);
         }},
        {"armature manifest", "armature/Deep.json",
         [](const std::string& extra) -> std::optional<std::string> {
             std::string error;
             const auto manifest = parseArmatureManifest(
                 R"({"armatures": [{"name": "Deep", "shapes": [{"name": "s", "type": "circle", "radius": 5}]}],
                     "notes": )" +
                     extra + "}",
                 "armature/Deep.json", error);
             return manifest ? std::nullopt : std::optional(error);
         }},
        {"particle file", "Deep.plist",
         [](const std::string& extra) -> std::optional<std::string> {
             std::string error;
             const auto config =
                 parseParticleConfig(R"({"count": 4, "notes": )" + extra + "}", "Deep.plist", error);
             return config ? std::nullopt : std::optional(error);
         }},
        {"sprite atlas", "atlas/Deep.json",
         [](const std::string& extra) -> std::optional<std::string> {
             std::vector<std::string> warnings;
             // addSpriteFramesWithJson returns just a bool, so the reason has to be picked up from
             // the warnings it logs.
             LogSink previous = setLogSink([&](LogLevel level, std::string_view text) {
                 if (level == LogLevel::Warning) {
                     warnings.emplace_back(text);
                 }
             });
             auto& cache = SpriteFrameCache::instance();
             const bool added = cache.addSpriteFramesWithJson(
                 R"({"frames": {"deep.png": {"x": 0, "y": 0, "w": 4, "h": 4}}, "notes": )" + extra + "}",
                 "atlas/Deep.json");
             // The cache is a process-wide singleton; frames from an accepted document would
             // otherwise stay for later tests.
             cache.removeSpriteFramesFromFile("atlas/Deep.json");
             // The temporary sink refers to the local warnings vector, so it must be replaced
             // before this lambda returns.
             setLogSink(std::move(previous));
             // A refusal without any warning yields an empty string, which then fails the
             // substring checks instead of reading front() of an empty vector.
             return added ? std::nullopt : std::optional(warnings.empty() ? "" : warnings.front());
         }},
    };
}

// The enclosing object takes one level: kLimit - 1 lists make exactly kLimit, while kLimit records
// make kLimit + 1.
TEST(JsonReadersTest, EveryReaderTakesTheLimitAndRefusesDeeperNamingTheFile) {
    for (const Reader& reader : readers()) {
        EXPECT_EQ(reader.read(nestedLists(kLimit - 1)), std::nullopt) << reader.name;
        const std::optional<std::string> refused = reader.read(nestedRecords(kLimit));
        // Must be an ASSERT, as the next lines dereference the optional.
        ASSERT_TRUE(refused) << reader.name;
        EXPECT_THAT(*refused, HasSubstr(reader.file)) << reader.name;
        EXPECT_THAT(*refused, HasSubstr(kTooDeep)) << reader.name;
    }
}

}  // namespace
}  // namespace platform
