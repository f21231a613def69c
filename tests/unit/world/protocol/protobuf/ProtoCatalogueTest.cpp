/*
 * Pins the compiled protobuf schema to fixed tables: modules, messages, fields, enumerations,
 * constants and the exact bytes of sample messages. Lookups go through the catalogue's functions,
 * and their answers are compared with the descriptors of protobuf's generated pool. Messages are
 * created and filled by reflection alone, through newMessage(), field() and setFields(), so no
 * generated class is named here. The tables are written in the catalogue's module order, and
 * several tests depend on that order. A change to a .proto file that shifts a number, a type or a
 * count shows up as a failure here.
 */
#include "world/protocol/protobuf/ProtoCatalogue.h"

// GoogleTest prints a message as "<" + its short text + ">" (gtest-printers.h), where GCC 12 at -O3 warns
// (-Wrestrict) on a literal + temporary string though nothing overlaps: off for GoogleTest's headers only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#pragma GCC diagnostic pop
#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using FieldValue = std::variant<std::int64_t, std::string>;

// A fresh message of the generated class, made from its descriptor only, as the coder makes it.
std::unique_ptr<Message> newMessage(const std::string& fullName) {
    const Descriptor* descriptor = findMessageDescriptor(fullName);
    // A function that returns a value cannot use ASSERT macros, so the failure is recorded and
    // null is returned for the caller to check.
    if (descriptor == nullptr) {
        ADD_FAILURE() << "no message " << fullName;
        return nullptr;
    }
    // The prototype belongs to the factory and must be neither changed nor deleted. New() makes a
    // separate empty message of the same class, which the caller owns.
    return std::unique_ptr<Message>(MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
}

// The reference points into the message type's descriptor, not into the message, so it stays valid
// after the message is destroyed.
const FieldDescriptor& field(const Message& message, const std::string& name) {
    const FieldDescriptor* found = message.GetDescriptor()->FindFieldByName(name);
    EXPECT_NE(found, nullptr) << message.GetTypeName() << "." << name;
    return *found;
}

// Sets single scalar fields through reflection, as the request walker does.
void setFields(Message& message, const std::vector<std::pair<std::string, FieldValue>>& values) {
    const auto* reflection = message.GetReflection();
    // A reflection setter marks the field as present even when the value is 0 or an empty text.
    // The golden encodings depend on this, because a proto2 field is written when it is present,
    // whatever its value.
    for (const auto& [name, value] : values) {
        const FieldDescriptor& target = field(message, name);
        if (const auto* text = std::get_if<std::string>(&value)) {
            reflection->SetString(&message, &target, *text);
            continue;
        }
        const std::int64_t number = std::get<std::int64_t>(value);
        // Each reflection setter accepts one C++ type, and a wrong choice aborts the program, so
        // the field's own type decides. The C++ type does not tell sint64 from int64: both are set
        // by SetInt64, and the serializer picks the wire coding from the declared type.
        switch (target.cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32:
                reflection->SetInt32(&message, &target, static_cast<std::int32_t>(number));
                break;
            case FieldDescriptor::CPPTYPE_UINT32:
                reflection->SetUInt32(&message, &target, static_cast<std::uint32_t>(number));
                break;
            case FieldDescriptor::CPPTYPE_INT64:
                reflection->SetInt64(&message, &target, number);
                break;
            case FieldDescriptor::CPPTYPE_UINT64:
                reflection->SetUInt64(&message, &target, static_cast<std::uint64_t>(number));
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                reflection->SetBool(&message, &target, number != 0);
                break;
            // Doubles, floats, enumerations and submessages end here, as does a number given for a
            // text field; the field is left unset.
            default:
                ADD_FAILURE() << "unsupported field " << target.full_name();
        }
    }
}

std::string hexOf(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // The unsigned type keeps bytes from 0x80 up positive, so both halves are valid indexes into
    // digits. Byte 0xac gives 'a' (10) and 'c' (12).
    for (unsigned char byte : bytes) {
        // The space goes before each byte but the first, so there is none at the end, and an empty
        // input gives an empty text.
        if (!hex.empty()) {
            hex += ' ';
        }
        hex += digits[byte >> 4];
        hex += digits[byte & 0xf];
    }
    return hex;
}

// The lookup stays inside the module's own file, because names such as "command" and "errcode"
// occur in many modules. Null stands for an unknown module as well as for an unknown enumeration.
const google::protobuf::EnumDescriptor* findEnum(const std::string& module, const std::string& name) {
    const SchemaModule* entry = findSchemaModule(module);
    return entry == nullptr ? nullptr : entry->file->FindEnumTypeByName(name);
}

}  // namespace

TEST(ProtoCatalogueTest, ModulesHaveTheirPackagesAndMessageCounts) {
    struct Expected {
        const char* module;
        const char* package;
        const char* file;
        int enums;
        int messages;
    };
    // The order is part of the expectation, since entries are compared by position. The message
    // counts add up to 286, the total that the listing and the printed catalogue are checked
    // against further down; a new message changes all three places.
    const std::vector<Expected> expected = {
        {"common_pb", "PbCommon", "common.proto", 5, 13},
        {"center_pb", "PbCenter", "center.proto", 2, 14},
        {"dbproxy_pb", "dbproto", "dbproxy.proto", 3, 11},
        {"immortaldb_pb", "immortaldb", "immortaldb.proto", 0, 19},
        {"charge_pb", "PbCharge", "charge.proto", 0, 6},
        {"gmserver_pb", "PbGm", "gmserver.proto", 1, 17},
        {"gs_err_pb", "gserrproto", "gs_err.proto", 3, 51},
        {"gs_pb", "gsproto", "gs.proto", 1, 57},
        {"onlinedb_pb", "onlinedb", "onlinedb.proto", 0, 4},
        {"online_pb", "onlineproto", "online.proto", 2, 25},
        {"login_pb", "PbLogin", "login.proto", 2, 9},
        {"logsvr_pb", "logsvrproto", "logsvr.proto", 2, 9},
        {"rank_pb", "rankproto", "rank.proto", 2, 43},
        {"relay_pb", "PbRelay", "relay.proto", 2, 8},
    };
    const std::vector<SchemaModule>& modules = schemaModules();
    // Stops here on a different size, since the loop indexes both lists with the same i.
    ASSERT_EQ(modules.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].module);
        EXPECT_EQ(modules[i].module, expected[i].module);
        EXPECT_EQ(modules[i].package, expected[i].package);
        ASSERT_NE(modules[i].file, nullptr);
        EXPECT_EQ(modules[i].file->name(), expected[i].file);
        EXPECT_EQ(modules[i].file->package(), expected[i].package);
        EXPECT_EQ(modules[i].file->enum_type_count(), expected[i].enums);
        EXPECT_EQ(modules[i].file->message_type_count(), expected[i].messages);
        // Compares addresses, not contents: the catalogue has to hand out the generated pool's own
        // file descriptor. A copy built in another pool would have equal names but would not match
        // the generated classes.
        EXPECT_EQ(DescriptorPool::generated_pool()->FindFileByName(expected[i].file), modules[i].file);
    }
    // Position 12 is rank_pb, counted from 0 in the table above. The module name must be given in
    // full: "rank" without its suffix finds nothing.
    EXPECT_EQ(findSchemaModule("rank_pb"), &modules[12]);
    EXPECT_EQ(findSchemaModule("rank"), nullptr);
}

// Walks the full listing and looks up each message in every way the catalogue offers: by full
// name, by full name with a leading dot, and by module plus short name. All of them have to give
// the same descriptor address.
TEST(ProtoCatalogueTest, EveryMessageIsFoundByNameInTheGeneratedPool) {
    const std::vector<ProtoMessageEntry> messages = listProtoMessages();
    EXPECT_EQ(messages.size(), 286u);
    for (const ProtoMessageEntry& entry : messages) {
        SCOPED_TRACE(entry.fullName);
        const Descriptor* byName = DescriptorPool::generated_pool()->FindMessageTypeByName(entry.fullName);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName, entry.descriptor);
        EXPECT_EQ(findMessageDescriptor(entry.fullName), byName);
        EXPECT_EQ(findMessageDescriptor("." + entry.fullName), byName);
        EXPECT_EQ(findMessageDescriptor(entry.module, entry.name), byName);
        EXPECT_EQ(entry.fullName, std::string(entry.package) + "." + entry.name);
        const Message* prototype = MessageFactory::generated_factory()->GetPrototype(byName);
        ASSERT_NE(prototype, nullptr);
        // The prototype made for a descriptor has to report that same descriptor; otherwise a
        // message created through newMessage() would be of a different type than the one asked
        // for.
        EXPECT_EQ(prototype->GetDescriptor(), byName);
    }
}

TEST(ProtoCatalogueTest, FlatNamesFindTheOnlyMessageOfThatName) {
    // A short name works without a package as long as one message in the whole catalogue has it.
    const Descriptor* verify = findMessageDescriptor("LoginVerifyReq");
    ASSERT_NE(verify, nullptr);
    EXPECT_EQ(verify->full_name(), "PbLogin.LoginVerifyReq");
    EXPECT_EQ(findMessageDescriptor("Scores")->full_name(), "rankproto.Scores");

    struct Shared {
        const char* name;
        std::vector<std::string> fullNames;
    };
    // Names used by more than one package. The full names are listed in module order, for example
    // center before gs and gs before relay, because the result is compared as a sequence.
    const std::vector<Shared> shared = {
        {"AccountInfo", {"onlinedb.AccountInfo", "onlineproto.AccountInfo"}},
        {"RegisterGSReq",
         {"onlineproto.RegisterGSReq", "logsvrproto.RegisterGSReq", "rankproto.RegisterGSReq"}},
        {"RegisterGSRsp",
         {"onlineproto.RegisterGSRsp", "logsvrproto.RegisterGSRsp", "rankproto.RegisterGSRsp"}},
        {"PingReq", {"PbCenter.PingReq", "gsproto.PingReq"}},
        {"PingRsp", {"PbCenter.PingRsp", "gsproto.PingRsp"}},
        {"RelayReq", {"gsproto.RelayReq", "PbRelay.RelayReq"}},
    };
    for (const Shared& name : shared) {
        SCOPED_TRACE(name.name);
        // An ambiguous name gives null rather than the first match, so a caller cannot get a
        // message of the wrong package by accident. findMessagesByFlatName is the way to see the
        // candidates.
        EXPECT_EQ(findMessageDescriptor(name.name), nullptr);
        std::vector<std::string> found;
        for (const Descriptor* message : findMessagesByFlatName(name.name)) {
            found.push_back(message->full_name());
        }
        EXPECT_EQ(found, name.fullNames);
    }
    // login_pb uses onlineproto.AccountInfo as a field type in LoginVerifyRsp, but a lookup by
    // module covers the messages declared there, not the ones it imports.
    EXPECT_EQ(findMessageDescriptor("login_pb", "AccountInfo"), nullptr);
    // The field counts, 7 and 5, show that the module name really picks between the two messages
    // of the same name.
    EXPECT_EQ(findMessageDescriptor("online_pb", "AccountInfo")->field_count(), 7);
    EXPECT_EQ(findMessageDescriptor("onlinedb_pb", "AccountInfo")->field_count(), 5);
    EXPECT_EQ(findMessageDescriptor("gs_pb", "PingReq")->field_count(), 0);
    EXPECT_EQ(findMessageDescriptor("nothing_pb", "PingReq"), nullptr);
}

TEST(ProtoCatalogueTest, ClassesWithoutADescriptorAreAbsent) {
    for (const char* name :
         {"gsproto.BindLoginRsp", "gsproto.LoginAndBindReq", "gsproto.LoginAndBindRsp",
          "onlineproto.JudgeUuidReq", "onlineproto.JudgeUuidRsp", "rankproto.PlayerOtherInfoBindReq",
          "rankproto.PlayerOtherInfoBindRsp", "rankproto.PlayerOtherInfoReq", "rankproto.RankSetOffline",
          "rankproto.GetLoopReq", "rankproto.GetLoopRsp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(findMessageDescriptor(name), nullptr);
        // Cuts off the package and its dot: "gsproto.BindLoginRsp" becomes "BindLoginRsp". The
        // search by short name then shows that no other package declares the message either.
        const std::string flat = std::string(name).substr(std::string(name).find('.') + 1);
        EXPECT_THAT(findMessagesByFlatName(flat), IsEmpty());
    }
}

TEST(ProtoCatalogueTest, FieldsHaveTheirDeclaredNumbersLabelsAndTypes) {
    struct Expected {
        const char* message;
        const char* field;
        int number;
        const char* label;
        const char* type;
    };
    // Scalar types are given as the .proto file writes them, message types by their full name.
    // That keeps sint32 apart from int32, which look alike in C++ but differ on the wire. The gid
    // and roleid rows show how one name can have different types in different messages.
    const std::vector<Expected> expected = {
        {"PbLogin.LoginVerifyReq", "resv", 4, "optional", "sint32"},
        {"PbLogin.LoginVerifyRsp", "roles", 1, "repeated", "onlineproto.AccountInfo"},
        {"PbLogin.LoginVerifyRsp", "next_step", 6, "optional", "uint32"},
        {"PbLogin.DorvikSDKUserData", "brithday", 10, "optional", "string"},
        {"PbLogin.DorvikSDKUserData", "userNameInGame", 16, "optional", "string"},
        {"PbLogin.LogonReq", "aid", 2, "required", "sint32"},
        {"PbLogin.LogonReq", "roleid", 5, "required", "uint64"},
        {"PbLogin.LogonRsp", "gs_id", 3, "required", "sint64"},
        {"onlineproto.AccountInfo", "aid", 4, "required", "uint32"},
        {"onlineproto.AccountInfo", "roleid", 7, "required", "uint64"},
        {"onlineproto.SetOnlineReq", "gid", 3, "required", "sint64"},
        {"onlineproto.GetAccountInfoRsp", "nextstep", 2, "optional", "uint32"},
        {"onlinedb.RoleInfo", "gid", 8, "optional", "uint64"},
        {"PbCommon.Mail", "items", 6, "optional", "PbCommon.GivenItemList"},
        {"PbCommon.Mail", "iconid", 10, "optional", "int32"},
        {"PbCommon.FriendCliInfo", "iconid", 6, "optional", "uint32"},
        {"PbCommon.Addr", "gid", 5, "required", "sint64"},
        {"immortaldb.Player", "scoreversionstatus", 20, "optional", "immortaldb.NTFScoresVersionStatus"},
        {"immortaldb.SignLoop", "loop_", 2, "required", "uint32"},
        {"immortaldb.Task", "isawarded", 12, "required", "uint32"},
        {"gsproto.LoginReqQv", "channel", 5, "required", "int32"},
        {"gsproto.LoginRsp", "info", 1, "optional", "immortaldb.Player"},
        {"gsproto.RfriendRsp", "roleid", 2, "optional", "string"},
        {"gsproto.LBSNeighborsRsp", "roleid", 1, "required", "string"},
        {"gsproto.UpdateGeoPosition", "longitude", 2, "required", "double"},
        {"gsproto.DeleteFriendReq", "roleid", 1, "repeated", "string"},
        {"gserrproto.SetElmScoreReq", "stageid", 3, "required", "uint32"},
        {"gserrproto.EndlessLwAwardTagNotify", "lastweekaward", 2, "optional", "int32"},
        {"gserrproto.NTFStageScoreRspEx", "stagescorelist", 5, "optional", "rankproto.Scores"},
        {"logsvrproto.StageLogInfo", "begintime_", 4, "required", "uint64"},
        {"logsvrproto.StageLogInfo", "itemlist", 7, "optional", "immortaldb.ItemList"},
        {"dbproto.FlushItem", "msg_type", 2, "required", "string"},
        {"dbproto.RawRedis", "command", 2, "required", "bytes"},
        {"rankproto.Friends", "friend", 1, "repeated", "string"},
        {"rankproto.PlayerOtherInfoRsp", "lock_state", 6, "optional", "rankproto.SChapterLockState"},
        {"rankproto.MailListRsp", "spirit_accept_count", 5, "optional", "uint32"},
        {"PbCharge.OrderInfo2", "Dorvikappid", 2, "required", "string"},
        {"PbCenter.RegReq", "resv", 3, "optional", "sint32"},
        {"PbRelay.RelayReq", "destid", 1, "required", "sint64"},
        {"PbGm.GetContryRankReq", "ranktype", 2, "required", "string"},
    };
    // The list is kept in a local variable because the pointers found below refer to its elements.
    std::vector<ProtoMessageEntry> messages = listProtoMessages();
    for (const Expected& want : expected) {
        SCOPED_TRACE(std::string(want.message) + "." + want.field);
        const ProtoMessageEntry* message = nullptr;
        for (const ProtoMessageEntry& entry : messages) {
            if (entry.fullName == want.message) {
                message = &entry;
            }
        }
        // Both searches end in an ASSERT, so a renamed message or field stops the test here
        // instead of being dereferenced as null.
        ASSERT_NE(message, nullptr);
        const ProtoFieldEntry* found = nullptr;
        for (const ProtoFieldEntry& entry : message->fields) {
            if (entry.name == want.field) {
                found = &entry;
            }
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->number, want.number);
        EXPECT_EQ(found->label, want.label);
        EXPECT_EQ(found->type, want.type);
    }
}

// Numbers have to run 1, 2, 3 and so on without gaps in each message, so the field at index 0 has
// number 1. A field removed from the middle or inserted with a later number breaks this, even
// where the field table above does not list the message.
TEST(ProtoCatalogueTest, FieldNumbersFollowTheDeclarationOrder) {
    for (const ProtoMessageEntry& entry : listProtoMessages()) {
        for (std::size_t i = 0; i < entry.fields.size(); ++i) {
            EXPECT_EQ(entry.fields[i].number, static_cast<int>(i) + 1)
                << entry.fullName << "." << entry.fields[i].name;
        }
    }
}

TEST(ProtoCatalogueTest, OnlyTheRegistrationResvAndFourRoleInfoFieldsDeclareADefault) {
    std::vector<std::string> withDefault;
    for (const ProtoMessageEntry& entry : listProtoMessages()) {
        for (int i = 0; i < entry.descriptor->field_count(); ++i) {
            // True just for a default written in the schema. islogin counts although its declared
            // default, false, is also what an unset bool would give.
            if (entry.descriptor->field(i)->has_default_value()) {
                withDefault.push_back(entry.descriptor->field(i)->full_name());
            }
        }
    }
    // ElementsAre checks the order too: modules in catalogue order, so center comes before
    // onlinedb, and fields in declaration order within a message.
    EXPECT_THAT(withDefault,
                ElementsAre("PbCenter.RegReq.resv", "onlinedb.RoleInfo.id", "onlinedb.RoleInfo.logintime",
                            "onlinedb.RoleInfo.islogin", "onlinedb.RoleInfo.gid"));
}

TEST(ProtoCatalogueTest, EnumerationsHaveTheirValueCounts) {
    struct Expected {
        const char* module;
        const char* name;
        int values;
    };
    // Lists all 25 enumerations, the sum of the enum counts in the module table. A new enumeration
    // therefore needs a row here and a higher count there.
    const std::vector<Expected> expected = {
        {"common_pb", "command", 16},         {"common_pb", "errcode", 16},
        {"common_pb", "EITEMTYPE", 8},        {"common_pb", "EMAILTAG", 3},
        {"common_pb", "EMAILSUBJECTTYPE", 7}, {"login_pb", "command", 10},
        {"login_pb", "errcode", 6},           {"online_pb", "command", 24},
        {"online_pb", "errcode", 24},         {"gs_pb", "COMMAND", 86},
        {"gs_err_pb", "command", 27},         {"gs_err_pb", "EInviteAwardType", 5},
        {"gs_err_pb", "ERRCODE", 71},         {"logsvr_pb", "command", 8},
        {"logsvr_pb", "errcode", 5},          {"dbproxy_pb", "command", 16},
        {"dbproxy_pb", "errcode", 12},        {"dbproxy_pb", "FLAGS", 5},
        {"rank_pb", "COMMAND", 82},           {"rank_pb", "ECHAPTERLOCKSTATEBEHAVIOR", 1},
        {"center_pb", "command", 14},         {"center_pb", "errcode", 5},
        {"relay_pb", "command", 8},           {"relay_pb", "errcode", 2},
        {"gmserver_pb", "command", 10},
    };
    for (const Expected& want : expected) {
        SCOPED_TRACE(std::string(want.module) + " " + want.name);
        const auto* enumType = findEnum(want.module, want.name);
        ASSERT_NE(enumType, nullptr);
        EXPECT_EQ(enumType->value_count(), want.values);
    }
}

TEST(ProtoCatalogueTest, ConstantsAreReadThroughTheirOwnModule) {
    struct Expected {
        const char* module;
        const char* name;
        int number;
    };
    // Several names recur with different numbers: CMD_PING_REQ is 509 in gs_pb, 13 in center_pb
    // and 205 in relay_pb, and ERR_RWCACHE differs between three modules. A lookup that ignored
    // the module would fail on these rows.
    const std::vector<Expected> expected = {
        {"common_pb", "CENTER_CMD_BEGIN", 10},
        {"common_pb", "RANK_ERR_END", 11200},
        {"common_pb", "E_MailSubject_AddFriend", 1},
        {"common_pb", "E_MailSubject_Max", 7},
        {"common_pb", "E_ItemType_ChapterUnlock", 6},
        {"common_pb", "E_ItemType_Item", 50},
        {"common_pb", "E_MailTag_Friend", 1},
        {"login_pb", "CMD_VERIFY_REQ", 401},
        {"login_pb", "CMD_LOGIN_PING_RSP", 410},
        {"login_pb", "ERR_INTER", 10401},
        {"login_pb", "ERR_SDK_VERIFY_ERR", 10406},
        {"online_pb", "CMD_BINDACCOUNT_RSP_Qv", 824},
        {"online_pb", "ERR_RWCACHE", 10801},
        {"online_pb", "ERR_DICONNECT", 10809},
        {"dbproxy_pb", "ERR_RWCACHE", 10101},
        {"dbproxy_pb", "ERR_UNKNOWMSG", 10112},
        {"dbproxy_pb", "CMD_USEDB_RSP", 122},
        {"dbproxy_pb", "FLAG_LAST_ID", 16},
        {"logsvr_pb", "ERR_RWCACHE", 10301},
        {"logsvr_pb", "CMD_STAGE_LOG_INFO", 303},
        {"gs_pb", "CMD_LOGIN_REQ", 501},
        {"gs_pb", "CMD_PING_REQ", 509},
        {"gs_pb", "CMD_MAIL_LIST_REQ", 528},
        {"gs_pb", "CMD_CHAPTER_UNLOCK_NOTIFY", 547},
        {"gs_pb", "CMD_LOGIN_RSP_Qv", 564},
        {"gs_pb", "CMD_GET_STRANGER_RSP", 627},
        {"gs_pb", "NTF_DATA_DONE_GIFT_ITEM", 634},
        {"center_pb", "CMD_PING_REQ", 13},
        {"center_pb", "ERR_INTER", 10010},
        {"relay_pb", "CMD_PING_REQ", 205},
        {"relay_pb", "CMD_RELAY_REQ", 201},
        {"relay_pb", "ERR_INTER", 10201},
        {"rank_pb", "CMD_MAIL_LIST_REQ", 909},
        {"rank_pb", "CMD_TASKAWARD_REQ", 945},
        {"rank_pb", "CMD_NOTIFY_RECHARGED", 947},
        {"rank_pb", "CMD_BUYREVIVE_REQ", 845},
        {"rank_pb", "NTF_UNLOCKSTAGE", 842},
        {"rank_pb", "EChapterLockStateBehavior_UnlockByFriend", 1},
        {"gs_err_pb", "CMD_ENDLESS_TICKET_NOTIFY", 1008},
        {"gs_err_pb", "NOTIFY_ADFLAG", 1030},
        {"gs_err_pb", "EInviteAwardType_InviterLevel2", 2},
        {"gs_err_pb", "ERR_PLAYERNOTEXIST", 10505},
        {"gs_err_pb", "ERR_CDKEY_NOT_EXIST", 10546},
        {"gs_err_pb", "ERR_MAIL_INVALID_SUBJECT", 10919},
        {"gs_err_pb", "ERR_ENDLESS_WEEK_AWARD_ALREADY", 10940},
        {"gmserver_pb", "CMD_GM_RESETSCORE_REQ", 1101},
        {"gmserver_pb", "CMD_GM_RESETPADCOUNT_RSP", 1110},
    };
    for (const Expected& want : expected) {
        EXPECT_EQ(findModuleConstant(want.module, want.name), want.number) << want.module << " " << want.name;
    }
    // The constant exists, but in rank_pb, where it is 945. The search does not go on to other
    // modules, and an unknown module gives an empty result rather than an error.
    EXPECT_EQ(findModuleConstant("gs_pb", "CMD_TASKAWARD_REQ"), std::nullopt);
    EXPECT_EQ(findModuleConstant("nothing_pb", "CMD_PING_REQ"), std::nullopt);
}

TEST(ProtoCatalogueTest, CommandEnumerationsKeepTheirDeclarationOrderAndGaps) {
    const auto* rank = findEnum("rank_pb", "COMMAND");
    ASSERT_NE(rank, nullptr);
    // value(i) goes by position in the declaration, FindValueByNumber by number. Position 61 holds
    // 962 and position 62 drops to 833, so the values are not sorted by number and the position
    // cannot be worked out from it.
    EXPECT_EQ(rank->value(0)->number(), 901);
    EXPECT_EQ(rank->value(61)->number(), 962);
    EXPECT_EQ(rank->value(62)->number(), 833);
    EXPECT_EQ(rank->value(64)->name(), "NTF_STAGESCORE_REQ");
    EXPECT_EQ(rank->FindValueByNumber(835), nullptr);
    EXPECT_EQ(rank->FindValueByNumber(836), nullptr);

    const auto* gs = findEnum("gs_pb", "COMMAND");
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(gs->value(0)->number(), 501);
    // The last position, since this enumeration has 86 values.
    EXPECT_EQ(gs->value(85)->number(), 634);
    // Numbers between 501 and 634 that have no name. Giving one of them to a new command makes
    // this check fail.
    for (int unassigned : {511, 516, 524, 525, 570, 603, 616, 625, 626, 628, 629, 631}) {
        EXPECT_EQ(gs->FindValueByNumber(unassigned), nullptr) << unassigned;
    }

    const auto* extension = findEnum("gs_err_pb", "command");
    ASSERT_NE(extension, nullptr);
    for (int unused : {1013, 1023, 1029}) {
        EXPECT_EQ(extension->FindValueByNumber(unused), nullptr) << unused;
    }
}

TEST(ProtoCatalogueTest, GameErrorCodesFitTheReturnCodeFieldAndLeaveTheirGaps) {
    const auto* codes = findEnum("gs_err_pb", "ERRCODE");
    ASSERT_NE(codes, nullptr);
    // Starting at 0 makes the first code positive as well. Each code then has to be greater than
    // the one before, which rules out duplicates and any order other than ascending.
    int previous = 0;
    for (int i = 0; i < codes->value_count(); ++i) {
        const int number = codes->value(i)->number();
        EXPECT_GT(number, previous) << codes->value(i)->name();
        // 0xffff, or 65535, is the largest value that fits 16 bits.
        EXPECT_LE(number, 0xffff) << codes->value(i)->name();
        previous = number;
    }
    // The rising order above would accept a code at any of these numbers, so the gaps are checked
    // on their own.
    for (int gap : {10530, 10549, 10550, 10553, 10918}) {
        EXPECT_EQ(codes->FindValueByNumber(gap), nullptr) << gap;
    }
}

TEST(ProtoCatalogueTest, GoldenEncodings) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Message>()> build;
        const char* hex;
    };
    // Expected bytes in hex. A field starts with its tag, the field number times 8 plus the wire
    // type: 0 for a varint, 2 for data with a length. Field 1 as text is 1 * 8 + 2 = 0a, field 4
    // as a number is 4 * 8 = 20.
    const std::vector<Case> cases = {
        // The guest verify request: the optional 0 and the empty texts are written.
        {"verify request with optional zeros",
         [] {
             auto message = newMessage("PbLogin.LoginVerifyReq");
             // After the three texts come the zeros: 20 00 is resv, 2a 00 the empty channel, 30 00
             // isbind and 3a 00 the empty uuid.
             setFields(*message, {{"platform", std::string("kuaisu")},
                                  {"username", std::string("dev-1")},
                                  {"third_key", std::string("abcdefg")},
                                  {"resv", 0},
                                  {"channel", std::string()},
                                  {"isbind", 0},
                                  {"uuid", std::string()}});
             return message;
         },
         "0a 06 6b 75 61 69 73 75 12 05 64 65 76 2d 31 1a 07 61 62 63 64 65 66 67 20 00 2a 00 30 00 3a 00"},
        // Area and server ids are zig-zag coded; a role id above 32 bits stays whole.
        {"logon request with signed ids",
         [] {
             auto message = newMessage("PbLogin.LogonReq");
             // Zig-zag coding maps 1 to 2 and -1 to 1, hence 10 02 and 18 01. The role id 2^32
             // needs five bytes of 7 bits each: four times 80 for the low 28 bits, which are zero,
             // then 10 for bit 32, since 32 - 28 = 4.
             setFields(*message, {{"username", std::string("u")},
                                  {"aid", 1},
                                  {"sid", -1},
                                  {"role", std::string("r")},
                                  {"roleid", std::int64_t{1} << 32}});
             return message;
         },
         "0a 01 75 10 02 18 01 22 01 72 28 80 80 80 80 10"},
        {"empty ping", [] { return newMessage("gsproto.PingReq"); }, ""},
        // An empty repeated field writes nothing; the empty text beside it is written.
        {"friend deletion with no ids",
         [] {
             auto message = newMessage("gsproto.DeleteFriendReq");
             setFields(*message, {{"self", std::string()}});
             return message;
         },
         "12 00"},
        {"friend deletion with two ids",
         [] {
             auto message = newMessage("gsproto.DeleteFriendReq");
             const FieldDescriptor& ids = field(*message, "roleid");
             // Adding needs AddString, as setFields() handles singular fields. Each id is written
             // with its own tag, 0a 01 37 and then 0a 01 38, in the order in which it was added.
             message->GetReflection()->AddString(message.get(), &ids, "7");
             message->GetReflection()->AddString(message.get(), &ids, "8");
             setFields(*message, {{"self", std::string("9")}});
             return message;
         },
         "0a 01 37 0a 01 38 12 01 39"},
        // The stored role's gid is uint64, the account server's sint64: the same value differs on the wire.
        {"stored role gid",
         [] {
             auto message = newMessage("onlinedb.RoleInfo");
             // Tag 40 is field 8. As a plain varint 300 splits into 44 and 2 * 128, so it is
             // written ac 02, the first byte with its top bit set to say that another follows.
             setFields(*message, {{"gid", 300}});
             return message;
         },
         "40 ac 02"},
        {"set-online gid",
         [] {
             auto message = newMessage("onlineproto.SetOnlineReq");
             // Tag 18 is field 3. Zig-zag coding doubles 300 to 600, which splits into 88 and 4 *
             // 128 and is written d8 04.
             setFields(*message, {{"gid", 300}});
             return message;
         },
         "18 d8 04"},
        // A friend request mail: one attached element whose three fields are 0.
        {"friend request mail",
         [] {
             auto message = newMessage("PbCommon.Mail");
             setFields(*message, {{"id", 0},
                                  {"sender_roleid", std::string("12")},
                                  {"sender_name", std::string("n")},
                                  {"subject", 1},
                                  {"text", std::string()}});
             // MutableMessage creates the item list inside the mail and marks it as present. The
             // mail owns the list and the list owns its element, so neither pointer is deleted
             // here.
             Message* items =
                 message->GetReflection()->MutableMessage(message.get(), &field(*message, "items"));
             // The outer field and the inner one are both called "items" but belong to different
             // types, so the element is added through the list's own reflection and field
             // descriptor.
             Message* element = items->GetReflection()->AddMessage(items, &field(*items, "items"));
             // The three zeros take six bytes, 08 00 10 00 18 00. With the element's header 0a 06
             // the list is eight bytes long, hence 32 08 in front of it.
             setFields(*element, {{"type", 0}, {"key", 0}, {"value", 0}});
             // Set after the items for readability of the data alone: the bytes come out by field
             // number, not in the order of the calls.
             setFields(
                 *message,
                 {{"recver_roleid", std::string("34")}, {"timeout_stamp", 0}, {"tag", 1}, {"iconid", 3}});
             return message;
         },
         "08 00 12 02 31 32 1a 01 6e 20 01 2a 00 32 08 0a 06 08 00 10 00 18 00 3a 02 33 34 40 00 48 01 50 "
         "03"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The message is built here and not in the table, so a failure reported inside
        // newMessage() or setFields() carries the name of its case.
        std::unique_ptr<Message> message = test.build();
        ASSERT_NE(message, nullptr);
        std::string bytes;
        // The partial form skips the check for required fields, so a case may set just the field
        // it is about. An empty message passes as well and gives an empty text.
        ASSERT_TRUE(message->SerializePartialToString(&bytes));
        EXPECT_EQ(hexOf(bytes), test.hex);
    }
}

TEST(ProtoCatalogueTest, MessagesWithRequiredFieldsDecodeFromAnEmptyBody) {
    std::unique_ptr<Message> reply = newMessage("PbLogin.LogonRsp");
    ASSERT_NE(reply, nullptr);
    // ParseFromString would return false here, because the required fields are missing. The
    // partial form accepts the empty body and leaves it to the caller to ask IsInitialized().
    ASSERT_TRUE(reply->ParsePartialFromString(""));
    EXPECT_FALSE(reply->IsInitialized());
    // Reading an unset field is allowed and gives its default, an empty text or 0, so the values
    // alone do not show that the fields were missing.
    EXPECT_EQ(reply->GetReflection()->GetString(*reply, &field(*reply, "key")), "");
    EXPECT_EQ(reply->GetReflection()->GetInt32(*reply, &field(*reply, "gs_port")), 0);
}

TEST(ProtoCatalogueTest, PrintsEveryModuleWithItsEnumerationsAndMessages) {
    std::ostringstream out;
    printProtoCatalogue(out);
    const std::string text = out.str();
    // Checks the layout down to the spaces: a module line without indent, enumerations and
    // messages indented by two, their values and fields by four. Anything that reads this output
    // by its indent depends on it.
    EXPECT_THAT(
        text, ::testing::HasSubstr("module login_pb: package PbLogin, file login.proto, 2 enums, 9 messages\n"
                                   "  enum PbLogin.command\n"
                                   "    CMD_VERIFY_REQ = 401;\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("  message PbLogin.LoginVerifyRsp\n"
                                           "    repeated onlineproto.AccountInfo roles = 1;\n"));
    // A declared default is printed behind the field, even where it equals the type's usual value.
    EXPECT_THAT(text, ::testing::HasSubstr("    optional bool islogin = 7 [default = false];\n"));
    std::size_t messageLines = 0;
    // The line break and the exact indent of two spaces tie a match to the start of a message
    // line, so a field line or a name containing "message" is not counted. Searching on from at +
    // 1 moves past the current match; from at itself the loop would not end.
    for (std::size_t at = text.find("\n  message "); at != std::string::npos;
         at = text.find("\n  message ", at + 1)) {
        ++messageLines;
    }
    EXPECT_EQ(messageLines, 286u);
    // Searching backwards from position 0 can match nowhere but at the very start, so this says
    // that the text begins with a module line.
    EXPECT_EQ(text.rfind("module ", 0), 0u);
}
