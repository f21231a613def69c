/*
 * Checks the login protocol table for consistency and pins selected entries to their expected
 * types and classes. Entries fall into two kinds by protocol type: digits alone mark a receiving
 * entry, and two numbers joined by a dash mark a sending one with its reply. The tests go over the
 * table itself, then over a game object after registration, and finally over the generated schemas
 * when these are linked in.
 */
#include "world/protocol/loginProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "game.h"
#include "world/network/network.h"
#include "world/protocol/protocolManager.h"

namespace {

// The empty check is needed because all_of is true for an empty range. The parameter is an
// unsigned char since isdigit is undefined for negative values. "402" passes; "401-402" fails on
// the dash.
bool isNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

const ProtocolEntry& at(const std::string& key) {
    return *loginProtocol().at(key);
}

}  // namespace

TEST(loginProtocolTest, EveryEntryFollowsTheRegistryRules) {
    const auto& table = loginProtocol();
    EXPECT_EQ(table.size(), 116u);
    // Collects the types seen so far; a repeated one makes insert report false. Uniqueness matters
    // because entries are also registered under their type.
    std::set<std::string> types;
    for (const auto& [key, entry] : table) {
        SCOPED_TRACE(key);
        // Fatal, unlike most checks here, because the lines below dereference the entry.
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->key, key);
        EXPECT_TRUE(types.insert(entry->protocolType).second) << "protocol type used twice";
        EXPECT_EQ(entry->file_pb, "src.world.protocol.protobuf." + entry->module_name);
        EXPECT_EQ(entry->file_parser, "src.world.protocol.parser.Common_parser");
        EXPECT_TRUE(entry->system_name.empty());
        const bool receiving = isNumber(entry->protocolType);
        if (receiving) {
            // One receiving entry has a key without the suffix, so it is named as the exception.
            EXPECT_TRUE(key.ends_with("_R") || key == "gsRfriend_SendSpriteAddFriend");
            EXPECT_EQ(entry->response.parser_name, "responce");
        } else {
            EXPECT_FALSE(key.ends_with("_R"));
            EXPECT_GT(network::parseKey(*entry).first, 0u);
            EXPECT_EQ(entry->request.parser_name, "request");
            EXPECT_FALSE(entry->request.class_name.empty());
        }
        // The receiving twin of an exchange names the same module and classes; an exchange without one
        // has no reply part.
        if (!receiving) {
            const ProtocolEntry* twin = nullptr;
            // The second number of the type is the reply's. For "401-402" the twin sought has the
            // type "402"; for "303-0" it would be "0".
            const std::string reply = std::to_string(network::parseKey(*entry).second);
            for (const auto& [otherKey, other] : table) {
                if (other->protocolType == reply) {
                    twin = other.get();
                }
            }
            // Holds in both directions: a reply part without a receiving entry fails, and so does
            // a receiving entry whose sender has no reply part. It is fatal to avoid comparing
            // classes after a mismatch.
            ASSERT_EQ(twin != nullptr, entry->response.present());
            if (twin != nullptr) {
                EXPECT_EQ(twin->module_name, entry->module_name);
                EXPECT_EQ(twin->request.class_name, entry->request.class_name);
                EXPECT_EQ(twin->response.class_name, entry->response.class_name);
            }
        }
    }
}

TEST(loginProtocolTest, RegisteredEntriesAreFoundByKeyAndByProtocolType) {
    game g;
    g.regProtocol(loginProtocol());
    // Twice the 116 entries, since each is stored under its key and under its protocol type. A key
    // or type that collided with another would make the count smaller.
    EXPECT_EQ(g.protocol.size(), 232u);
    EXPECT_EQ(g.protocol.at("402")->key, "verifyLogin_R");
    EXPECT_EQ(g.protocol.at("401-402")->key, "verifyLogin");
    for (const char* key : {"402", "401-402"}) {
        EXPECT_EQ(g.protocol.at(key)->request.class_name, "LoginVerifyReq");
        EXPECT_EQ(g.protocol.at(key)->response.class_name, "LoginVerifyRsp");
    }
    EXPECT_FALSE(g.protocol.contains("564")) << "the reply to gsLoginQv has no listener";
    EXPECT_EQ(g.protocol.at("627")->key, "gsRfriend_SendSpriteAddFriend");
    EXPECT_EQ(g.protocol.at("627")->response.class_name, "RfriendRsp");
    EXPECT_EQ(at("gsMailList").protocolType, "528-529");
    EXPECT_EQ(at("gsSysMailList").protocolType, "565-566");
    EXPECT_EQ(at("gsSysMailList").request.class_name, at("gsMailList").request.class_name);
    EXPECT_EQ(at("gsSysMailList").response.class_name, at("gsMailList").response.class_name);
    EXPECT_EQ(at("rankSChapterLockState_R").protocolType, "842");
    EXPECT_EQ(at("gsErrBuyRevive").protocolType, "845-846");
    EXPECT_EQ(at("gsErrBuyRevive").module_name, "gs_err_pb");
    EXPECT_EQ(at("logsvrStageLogInfo").protocolType, "303-0");
    // The part exists but names no class, which is different from having no reply part.
    EXPECT_TRUE(at("gsBatMailSend_R").response.present());
    EXPECT_EQ(at("gsBatMailSend_R").response.class_name, "") << "its listeners read only the return code";
}

TEST(loginProtocolTest, OnlyPurchaseNoticesAndStageLogsAreKeptWhileWaiting) {
    std::set<std::string> kept;
    for (const auto& [key, entry] : loginProtocol()) {
        if (entry->keepWhileWaiting) {
            kept.insert(key);
        }
    }
    // Comparing whole sets catches an entry that gains the flag as well as one that loses it.
    EXPECT_EQ(kept, (std::set<std::string>{"gsErrChargeNTF", "logsvrStageLogInfo"}));
}

TEST(loginProtocolTest, EveryKeyResolvesItsClassesInTheGameSchemas) {
    // Selects the generated schemas explicitly, so the result does not depend on what was
    // installed in the manager before.
    protocolManager.useGeneratedSchemas();
    // One well-known class serves as the probe: if it is absent the test is skipped, and if it is
    // found, a missing class below is a real failure.
    if (protocolManager.findMessage("login_pb", "LoginVerifyReq") == nullptr) {
        GTEST_SKIP() << "the game's schemas are not linked into this test binary yet";
    }
    for (const auto& [key, entry] : loginProtocol()) {
        for (const ProtocolPart* part : {&entry->request, &entry->response}) {
            // Parts that are left out and parts without a class have nothing to look up.
            if (!part->class_name.empty()) {
                EXPECT_NE(protocolManager.findMessage(entry->module_name, part->class_name), nullptr)
                    << key << ": " << entry->module_name << "." << part->class_name;
            }
        }
    }
}
