#pragma once
// The field tables of the message model classes: every message class of the schemas has a model class of
// the same name deriving from modelBase (generated from the schemas at build time), whose `valueKey`
// gives each field's type, label and accessor names, and the catalogue of those classes.
#include <map>
#include <string_view>

#include "framwork/mvc/modelBase.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"

// One field of a message class.
struct modelField {
    // A scalar type name ("int32", "sint32", "uint32", "int64", "sint64", "uint64", "string", "float",
    // "double", "bool", "bytes") or the name of the record's message class.
    std::string_view type;
    // The label: "required", "optional" or "repeated".
    std::string_view key;
    // The accessor names: "get" and "set" with the field name's first letter in upper case. A field named
    // `value` has the generic getValue and setValue, read and written under the key "value".
    std::string_view getter;
    std::string_view setter;
};

// Field name → field record.
using modelValueKey = std::map<std::string_view, modelField, std::less<>>;

// A model class as the catalogue lists it.
struct modelClassInfo {
    // The schema module ("login_pb"), its package ("PbLogin") and the class name ("LoginVerifyReq").
    std::string_view module;
    std::string_view package;
    std::string_view name;
    // False for the classes the schemas give without a wire message: they can be neither sent nor read.
    bool hasDescriptor;
    const modelValueKey& (*valueKey)();
    platform::RefPtr<modelBase> (*create)();
    // Calls the accessor of that name on a model of the class: a getter stores what it read in `value`, a
    // setter stores `value`. False when the class has no accessor of that name.
    bool (*call)(modelBase& model, std::string_view accessor, platform::Value& value);
};
