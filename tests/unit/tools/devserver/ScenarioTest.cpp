/*
 * Checks the small language of fault rules: how a line is parsed, and when the resulting rule
 * applies. Lines are added to a Scenario, which is then asked per server whether to refuse, cut,
 * split or coalesce. Asking for a refusal uses up one firing of a rule with a `times` count, so
 * the order of the questions is part of these tests.
 */
#include "tools/devserver/Scenario.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

// `kind` and `command` are compared only for rows that are `ok`; refused rows fill them with
// placeholders.
struct ParseCase {
    const char* line;
    bool ok;
    FaultRule::Kind kind;
    std::uint32_t command;
};

TEST(DevServerScenario, ParsesEveryRuleKindAndRejectsMalformedLines) {
    // A command may be given by key or number, and a code by name or number. Refuse keeps the
    // request's number (gsLogin is 501), whereas delay concerns the reply, so the same key gives
    // 502. Rules about a whole connection keep command 0.
    const ParseCase cases[] = {
        {"refuse verifyLogin 10402", true, FaultRule::Kind::Refuse, 401},
        {"refuse gsLogin ERR_NET_TOKEN times 2", true, FaultRule::Kind::Refuse, 501},
        {"refuse 540 ERR_PURCHASE_MONEY_NOT_ENOUGH", true, FaultRule::Kind::Refuse, 540},
        {"delay gsLogin 250", true, FaultRule::Kind::Delay, 502},
        {"delay gsSignIn_R 10", true, FaultRule::Kind::Delay, 610},
        {"withhold rankSChapterLockState_R", true, FaultRule::Kind::Withhold, 842},
        {"cut game after 3", true, FaultRule::Kind::Cut, 0},
        {"split any", true, FaultRule::Kind::Split, 0},
        {"coalesce login 3", true, FaultRule::Kind::Coalesce, 0},
        {"badlength game huge after 1", true, FaultRule::Kind::BadLength, 0},
        {"refuse gsSignIn_R 10702", false, {}, 0},  // a receiving key is no request
        {"refuse verifyLogin NO_SUCH_CODE", false, {}, 0},
        {"withhold gsUpdateGeoPosition", false, {}, 0},  // a request without a reply
        {"delay gsLogin -5", false, {}, 0},
        {"cut game after 0", false, {}, 0},
        {"cut elsewhere after 1", false, {}, 0},
        {"coalesce game 1", false, {}, 0},
        {"badlength game medium after 1", false, {}, 0},
        {"refuse verifyLogin 10402 times 0", false, {}, 0},
        {"explode", false, {}, 0},
    };
    for (const ParseCase& c : cases) {
        std::string error;
        const auto rule = Scenario::parse(c.line, error);
        EXPECT_EQ(rule.has_value(), c.ok) << c.line << ": " << error;
        // The rule is dereferenced only if parsing succeeded; the other branch requires a message.
        if (rule && c.ok) {
            EXPECT_EQ(rule->kind, c.kind) << c.line;
            EXPECT_EQ(rule->command, c.command) << c.line;
        } else {
            EXPECT_FALSE(error.empty()) << c.line;
        }
    }
}

TEST(DevServerScenario, BlankLinesAndCommentsAddNothing) {
    Scenario scenario;
    std::string error;
    // True means the line had no error, not that a rule was added.
    EXPECT_TRUE(scenario.add("   ", error));
    EXPECT_TRUE(scenario.add("# a comment", error));
    EXPECT_TRUE(scenario.add("split game  # trailing comment", error));
    EXPECT_EQ(scenario.rules().size(), 1u);
    // The stored text has lost both the comment and the blanks before it.
    EXPECT_EQ(scenario.rules()[0].text, "split game");
}

TEST(DevServerScenario, ARuleFiresOnlyItsTimesAndOnlyOnItsServer) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.add("refuse gsLogin 10702 times 2", error));
    ASSERT_TRUE(scenario.add("cut login after 2", error));
    EXPECT_EQ(scenario.refusal(ServerKind::Game, 501), std::optional<std::uint16_t>(10702));
    // Asking about another command does not use up a firing, so the second refusal of 501 is still
    // there.
    EXPECT_EQ(scenario.refusal(ServerKind::Game, 509), std::nullopt) << "another request";
    EXPECT_EQ(scenario.refusal(ServerKind::Game, 501), std::optional<std::uint16_t>(10702));
    EXPECT_EQ(scenario.refusal(ServerKind::Game, 501), std::nullopt) << "both firings used";

    EXPECT_FALSE(scenario.cut(ServerKind::Game, 2)) << "a rule of the login server";
    // The rule says after 2, so a count of 1 does not cut yet.
    EXPECT_FALSE(scenario.cut(ServerKind::Login, 1));
    EXPECT_TRUE(scenario.cut(ServerKind::Login, 2));
    EXPECT_TRUE(scenario.cut(ServerKind::Login, 2)) << "no times: every connection";
}

TEST(DevServerScenario, WritingRulesAskedPerServer) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.add("split game", error));
    ASSERT_TRUE(scenario.add("coalesce any 5", error));
    EXPECT_TRUE(scenario.split(ServerKind::Game));
    EXPECT_FALSE(scenario.split(ServerKind::Login));
    // A rule for `any` answers for both servers.
    EXPECT_EQ(scenario.coalesce(ServerKind::Login), 5);
    scenario.clear();
    // Zero means that no coalescing is asked for.
    EXPECT_EQ(scenario.coalesce(ServerKind::Game), 0);
}

TEST(DevServerScenario, CommandsBelongToTheirServer) {
    EXPECT_EQ(serverOfCommand(401), ServerKind::Login);
    EXPECT_EQ(serverOfCommand(410), ServerKind::Login);
    // The numbers cannot be split at one threshold: 303 lies below the login commands 401 and 410
    // and still belongs to the game server, as does 1030 above them.
    EXPECT_EQ(serverOfCommand(303), ServerKind::Game) << "stage logs travel on the game-server link";
    EXPECT_EQ(serverOfCommand(1030), ServerKind::Game);
}

}  // namespace
}  // namespace devserver
