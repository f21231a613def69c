/*
 * Compares a tab-separated table of message fields with the protobuf descriptors in both
 * directions. The fixture reads the table anew for each of its tests and keeps the parsed rows,
 * the parse errors and the set of modules the rows name. One test judges the table by itself, one
 * goes from rows to descriptors and one from descriptors back to rows. Differences are gathered as
 * text and printed together before the assertion, so one run shows them all. A separate test
 * checks record types by full name, which the table's flat names cannot do.
 */
#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "world/protocol/protobuf/ProtoCatalogue.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// One field of the hand-written schema table: what the message layout says a field must be.
struct TableField {
    // The module name as the catalogue knows it, such as login_pb; findSchemaModule must recognise
    // it.
    std::string module;
    std::string message;
    std::string field;
    // Field numbers start at 1, so 0 stands for a number that could not be read.
    int number = 0;
    std::string label;
    std::string type;
    // Place of the row in the file, counted from 1 and used in the report of duplicates.
    int line = 0;
};

std::filesystem::path tablePath() {
    return std::filesystem::path(HEXPOP_SOURCE_DIR) / "tests" / "unit" / "world" / "protocol" /
           "schema_fields.tsv";
}

// An empty column in the middle is kept, but one at the very end is lost: "a\t\tb" gives three
// columns, "a\tb\t" gives two. A row with an empty type thus fails the check for six columns.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> columns;
    std::stringstream in(line);
    std::string column;
    while (std::getline(in, column, '\t')) {
        columns.push_back(column);
    }
    return columns;
}

// Reads the table; lines that are empty or start with '#' are comments. Malformed lines go to `errors`.
std::vector<TableField> readTable(std::vector<std::string>& errors) {
    std::vector<TableField> fields;
    std::ifstream in(tablePath());
    // Without the file there are no rows and no modules, so the two comparing tests have nothing
    // to go through; the error recorded here makes TableIsWellFormed fail.
    if (!in) {
        errors.push_back("cannot open " + tablePath().string());
        return fields;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before comments are skipped, so that messages point at the row's real place in
        // the file.
        ++lineNo;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto columns = splitTabs(line);
        TableField f;
        f.line = lineNo;
        if (columns.size() != 6) {
            errors.push_back("line " + std::to_string(lineNo) + ": expected 6 columns");
            continue;
        }
        f.module = columns[0];
        f.message = columns[1];
        f.field = columns[2];
        f.label = columns[4];
        f.type = columns[5];
        try {
            // stoi throws on text such as "abc" and on numbers too large for int. Both become 0
            // and are then reported by the same check as a 0 or a negative number in the table.
            f.number = std::stoi(columns[3]);
        } catch (const std::exception&) {
            f.number = 0;
        }
        if (f.number < 1) {
            errors.push_back("line " + std::to_string(lineNo) + ": bad field number '" + columns[3] + "'");
            continue;
        }
        if (f.label != "required" && f.label != "optional" && f.label != "repeated") {
            errors.push_back("line " + std::to_string(lineNo) + ": bad label '" + f.label + "'");
            continue;
        }
        fields.push_back(f);
    }
    return fields;
}

std::string labelOf(const FieldDescriptor& f) {
    // A field has one of three labels, so whatever is neither repeated nor required is optional.
    if (f.is_repeated()) {
        return "repeated";
    }
    return f.is_required() ? "required" : "optional";
}

// Scalars by their proto name; records and enumerations by their flat name.
std::string typeOf(const FieldDescriptor& f) {
    // message_type() and enum_type() are null for fields of other kinds, so only scalars reach
    // type_name(), which gives words such as "uint32". For a record it would give just "message",
    // not the record's name.
    if (f.message_type() != nullptr) {
        return f.message_type()->name();
    }
    if (f.enum_type() != nullptr) {
        return f.enum_type()->name();
    }
    return f.type_name();
}

// Both overloads write number, label and type in the same order, as in "3 optional uint64", so the
// two sides of a mismatch can be compared by eye.
std::string describe(const FieldDescriptor& f) {
    return std::to_string(f.number()) + " " + labelOf(f) + " " + typeOf(f);
}

std::string describe(const TableField& f) {
    return std::to_string(f.number) + " " + f.label + " " + f.type;
}

// Identifiers in a schema contain no dots, so different triples cannot give the same key. An
// example is "login_pb.LoginVerifyReq.third_key".
std::string key(const std::string& module, const std::string& message, const std::string& field) {
    return module + "." + message + "." + field;
}

// Every message of a schema file, nested ones included, each with the flat name the table uses.
void collectMessages(const Descriptor* d, std::vector<const Descriptor*>& out) {
    // The parent goes in before its nested messages, so a search through the list meets an outer
    // message before those inside it. The descriptors stay owned by protobuf's pool.
    out.push_back(d);
    for (int i = 0; i < d->nested_type_count(); ++i) {
        collectMessages(d->nested_type(i), out);
    }
}

std::vector<const Descriptor*> messagesOfModule(const SchemaModule& module) {
    std::vector<const Descriptor*> out;
    // A module without a file descriptor counts as having no messages.
    if (module.file == nullptr) {
        return out;
    }
    for (int i = 0; i < module.file->message_type_count(); ++i) {
        collectMessages(module.file->message_type(i), out);
    }
    return out;
}

// The catalogue lookup, falling back to a record nested inside another message of the module.
const Descriptor* findMessage(const std::string& module, const std::string& name) {
    if (const Descriptor* d = findMessageDescriptor(module, name)) {
        return d;
    }
    const SchemaModule* m = findSchemaModule(module);
    if (m == nullptr) {
        return nullptr;
    }
    // Compares flat names only, so if several nested records share a name, the first in the order
    // of collectMessages is returned.
    for (const Descriptor* d : messagesOfModule(*m)) {
        if (d->name() == name) {
            return d;
        }
    }
    return nullptr;
}

void report(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        std::cout << line << '\n';
    }
}

// Cross-checks the schema table written from the message layouts against the generated descriptors.
class SchemaFieldsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fields_ = readTable(tableErrors_);
        // Only rows that passed readTable's checks add their module, and this set decides which
        // modules EveryDescriptorFieldIsInTheTable looks at.
        for (const auto& f : fields_) {
            modules_.insert(f.module);
        }
    }

    std::vector<TableField> fields_;
    std::vector<std::string> tableErrors_;
    std::set<std::string> modules_;
};

TEST_F(SchemaFieldsTest, TableIsWellFormed) {
    std::vector<std::string> problems = tableErrors_;
    std::map<std::string, int> byName;
    std::map<std::tuple<std::string, std::string, int>, std::string> byNumber;
    for (const auto& f : fields_) {
        const std::string k = key(f.module, f.message, f.field);
        // emplace leaves an existing entry alone, so byName[k] still holds the first row's place
        // when the message is built.
        if (!byName.emplace(k, f.line).second) {
            problems.push_back(k + ": listed twice (lines " + std::to_string(byName[k]) + " and " +
                               std::to_string(f.line) + ")");
        }
        // Numbers must be unique within a message, not across messages, hence the three-part key.
        // A row repeated in full is reported twice, once for its name and once for its number.
        auto [it, fresh] = byNumber.emplace(std::make_tuple(f.module, f.message, f.number), f.field);
        if (!fresh) {
            problems.push_back(k + ": number " + std::to_string(f.number) + " also used by " + it->second);
        }
        if (findSchemaModule(f.module) == nullptr) {
            problems.push_back(k + ": unknown module " + f.module);
        }
    }
    report(problems);
    EXPECT_FALSE(fields_.empty());
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s) in " << tablePath();
}

TEST_F(SchemaFieldsTest, EveryTableFieldMatchesItsDescriptor) {
    std::vector<std::string> mismatches;
    for (const auto& f : fields_) {
        const std::string k = key(f.module, f.message, f.field);
        const Descriptor* message = findMessage(f.module, f.message);
        if (message == nullptr) {
            mismatches.push_back(k + ": table says " + describe(f) + ", descriptor says no message " +
                                 f.message);
            // Nothing further can be compared without the message. The same holds below for a
            // field that is not found.
            continue;
        }
        const FieldDescriptor* field = message->FindFieldByName(f.field);
        if (field == nullptr) {
            mismatches.push_back(k + ": table says " + describe(f) + ", descriptor says no such field");
            continue;
        }
        // Number, label and type are checked one by one without stopping, so a single row can give
        // up to three mismatches.
        if (field->number() != f.number) {
            mismatches.push_back(k + ": table says number " + std::to_string(f.number) +
                                 ", descriptor says number " + std::to_string(field->number()));
        }
        if (labelOf(*field) != f.label) {
            mismatches.push_back(k + ": table says " + f.label + ", descriptor says " + labelOf(*field));
        }
        if (typeOf(*field) != f.type) {
            mismatches.push_back(k + ": table says " + f.type + ", descriptor says " + typeOf(*field));
        }
    }
    report(mismatches);
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " mismatch(es) between " << tablePath()
                                    << " and the descriptors";
}

TEST_F(SchemaFieldsTest, EveryDescriptorFieldIsInTheTable) {
    std::set<std::string> listed;
    for (const auto& f : fields_) {
        listed.insert(key(f.module, f.message, f.field));
    }
    std::vector<std::string> extras;
    for (const SchemaModule& module : schemaModules()) {
        const std::string moduleName(module.module);
        // A module without rows is left out, so the table can cover some modules and not others.
        // Once a module has one good row, all fields of all its messages must be listed.
        if (modules_.count(moduleName) == 0) {
            continue;
        }
        for (const Descriptor* message : messagesOfModule(module)) {
            for (int i = 0; i < message->field_count(); ++i) {
                const FieldDescriptor& field = *message->field(i);
                // Uses the flat message name, as the table does, so fields of nested records are
                // looked up under the record's own name.
                const std::string k = key(moduleName, message->name(), field.name());
                if (listed.count(k) == 0) {
                    extras.push_back(k + ": table says nothing, descriptor says " + describe(field));
                }
            }
        }
    }
    report(extras);
    EXPECT_TRUE(extras.empty()) << extras.size() << " descriptor field(s) missing from " << tablePath();
}

// The table names record types flat, which cannot tell apart records that several packages declare
// under one name; the fields typed with such a record are checked for the package they must use.
TEST(SchemaFieldsSharedNames, RecordsSharedByPackagesResolveToTheRightOne) {
    struct Case {
        const char* module;
        const char* message;
        const char* field;
        const char* recordFullName;
    };
    // AccountInfo shows the need: onlineproto declares one, and onlinedb_pb has a message of that
    // name too. typeOf gives "AccountInfo" for either, so the table comparison would accept the
    // wrong one.
    const Case cases[] = {
        {"login_pb", "LoginVerifyRsp", "roles", "onlineproto.AccountInfo"},
        {"online_pb", "GetAccountInfoRsp", "accounts", "onlineproto.AccountInfo"},
        {"onlinedb_pb", "AccountInfo", "roles", "onlinedb.RoleInfo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(key(c.module, c.message, c.field));
        const Descriptor* message = findMessage(c.module, c.message);
        ASSERT_NE(message, nullptr);
        const FieldDescriptor* field = message->FindFieldByName(c.field);
        ASSERT_NE(field, nullptr);
        // message_type() is null for a scalar field, so this must hold before the full name is
        // read. The full name includes the package, which is the part under test.
        ASSERT_NE(field->message_type(), nullptr);
        EXPECT_EQ(field->message_type()->full_name(), c.recordFullName);
    }
}

}  // namespace
