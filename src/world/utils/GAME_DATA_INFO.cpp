#include "world/utils/GAME_DATA_INFO.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <utility>

#include "framwork/utils/assert.h"

GameDataInfo GAME_DATA_INFO;

void initGameDataInfo() {
    // A named fresh table, not a temporary: GCC 12 at -O3 takes the moved-from temporary's vectors for
    // uninitialised when it destroys it (-Wmaybe-uninitialized).
    GameDataInfo fresh;
    GAME_DATA_INFO = std::move(fresh);
}

std::string formatKey(std::string_view pattern, std::initializer_list<KeyPart> parts) {
    std::string key;
    key.reserve(pattern.size() + 8);
    auto part = parts.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size() || (pattern[i + 1] != 'd' && pattern[i + 1] != 's')) {
            key.push_back(c);
            continue;
        }
        const char placeholder = pattern[++i];
        fwAssert(part != parts.end(), "key pattern {} takes more parts than the {} given", pattern,
                 parts.size());
        if (placeholder == 'd') {
            const auto* number = std::get_if<std::int64_t>(&*part);
            fwAssert(number != nullptr, "key pattern {}: %d takes a number", pattern);
            key += std::to_string(*number);
        } else {
            const auto* text = std::get_if<std::string_view>(&*part);
            fwAssert(text != nullptr, "key pattern {}: %s takes a text", pattern);
            key += *text;
        }
        ++part;
    }
    fwAssert(part == parts.end(), "key pattern {} takes fewer parts than the {} given", pattern,
             parts.size());
    return key;
}

bool EnterGameContinueRecord::setStep(std::int64_t step) {
    if (step < 1 || step > static_cast<std::int64_t>(value.size())) {
        return false;
    }
    value[static_cast<std::size_t>(step - 1)] = true;
    return true;
}

bool EnterGameContinueRecord::isComplete() const {
    for (bool arrived : value) {
        if (!arrived) {
            return false;
        }
    }
    return true;
}

std::vector<PropInfo> defaultPropInfos() {
    // Item id held by each slot, in slot order; 9999 is a placeholder that no item carries.
    static constexpr std::array<std::int64_t, 16> kSlotTypes = {
        148, 149, 145, 146, 147,  spirit_bottle_item_id, 150, 164, 165,
        166, 167, 168, 169, 9999, ticket_item_id,        161};
    std::vector<PropInfo> slots;
    for (std::size_t i = 0; i < kSlotTypes.size(); ++i) {
        PropInfo slot;
        slot.id = static_cast<std::int64_t>(i + 1);
        slot.propType = kSlotTypes[i];
        slots.push_back(slot);
    }
    return slots;
}

EndlessRewardRecord defaultEndlessRewards() {
    EndlessRewardRecord record;
    record.name = "endlessRewardS_%d";
    record.minIdx = 0;
    record.maxIdx = 5;
    for (std::int64_t i = record.minIdx; i <= record.maxIdx; ++i) {
        record.value[i] = 0;
    }
    return record;
}

std::string_view saveKindName(SaveKind kind) {
    switch (kind) {
        case SaveKind::Int:
            return "int";
        case SaveKind::Text:
            return "text";
        case SaveKind::Memory:
            return "memory";
        case SaveKind::List:
            return "list";
        case SaveKind::Array:
            return "array";
    }
    return "?";
}

namespace {

using Rows = std::vector<SaveKeyRow>;

std::string partText(const KeyPart& part) {
    if (const auto* number = std::get_if<std::int64_t>(&part)) {
        return std::to_string(*number);
    }
    return std::string(std::get<std::string_view>(part));
}

template <class Row>
std::string fieldList() {
    std::string text;
    for (const auto& field : StoredFields<Row>::fields) {
        text += text.empty() ? "" : ", ";
        text += partText(field.key);
    }
    return text;
}

std::string indexText(const std::map<std::int64_t, std::int64_t>& values) {
    if (values.empty()) {
        return "empty";
    }
    std::string text;
    for (const auto& [index, number] : values) {
        text += fmt::format("{}{}: {}", text.empty() ? "{" : ", ", index, number);
    }
    return text + "}";
}

void add(Rows& rows, std::string_view record, SaveKind kind, std::string key, std::string initial) {
    rows.push_back({std::string(record), kind, std::move(key), std::move(initial)});
}

void describe(Rows& rows, std::string_view record, SaveKind kind, const IntRecord& r) {
    add(rows, record, kind, r.name, std::to_string(r.value));
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const TextRecord& r) {
    // The guest key is a deployment secret: it is named, never written out.
    add(rows, record, kind, r.name,
        record == "third_key_yk_t" ? "the guest key setting" : fmt::format("\"{}\"", r.value));
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const FlagRecord& r) {
    add(rows, record, kind, r.name, r.value ? "true" : "false");
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const SpiritBottleGuideRecord& r) {
    add(rows, record, kind, r.name, fmt::format("{}; memory flag guideIsRegister false", r.value));
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const NoticeRecord& r) {
    add(rows, record, kind, r.name, "\"\"; memory textId 0");
    add(rows, fmt::format("{}.textIdN", record), SaveKind::Int, r.textIdN, "0 (id of the last notice shown)");
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const ArrayRecord& r) {
    std::string initial = indexText(r.value);
    if (r.minIdx != 0 || r.maxIdx != 0) {
        initial += fmt::format("; minIdx {}, maxIdx {}", r.minIdx, r.maxIdx);
    }
    if (!r.range.empty()) {
        std::string ranges;
        for (const IndexRange& range : r.range) {
            ranges += fmt::format("{}{}-{}", ranges.empty() ? "" : ", ", range.min, range.max);
        }
        initial += "; range " + ranges;
    }
    if (!r.LocHoldIds.empty()) {
        initial += fmt::format("; LocHoldIds {}", fmt::join(r.LocHoldIds, ", "));
    }
    add(rows, record, kind, r.name, initial);
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const EndlessRewardRecord& r) {
    describe(rows, record, kind, static_cast<const ArrayRecord&>(r));
    rows.back().initial += "; memory flag hasAvailable 0";
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const PropInfosRecord& r) {
    add(rows, record, kind, r.name,
        fmt::format("16 slots (id 1-16, propType by slot, counts 0); fields {}; saved: {}",
                    fieldList<PropInfo>(), fmt::join(r.storeKeys, ", ")));
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const FreshManTasksRecord& r) {
    add(rows, record, kind, r.name,
        fmt::format("days 1-8 all 0; fields {}, {}, {}", fmt::join(r.keyNames, ", "), r.SynStateN,
                    r.UpdateScheduleN));
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const FreshManTaskStartRecord& r) {
    add(rows, record, kind, r.name, std::to_string(r.value));
    add(rows, fmt::format("{}.clearN", record), SaveKind::Int, r.clearN,
        "0 (1 once the server ended the task)");
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const StageLogRecord& r) {
    add(rows, record, kind, r.name,
        fmt::format("no logs; fields {} and roleid (text)", fmt::join(r.value, ", ")));
    add(rows, fmt::format("{}.nameN", record), SaveKind::Int, r.nameN, "0 (number of stored logs)");
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const EnterGameContinueRecord& r) {
    add(rows, record, kind, r.name, fmt::format("{} false flags", r.value.size()));
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const GameDataRecord<StageScoreList>& r) {
    add(rows, record, kind, r.name,
        fmt::format("empty; fields {}; key takes the stage id", fieldList<StageScoreEntry>()));
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const ListRecord<std::int64_t>& r) {
    add(rows, record, kind, r.name, fmt::format("no logs; counts of items {}", fmt::join(r.value, ", ")));
}
template <class Row>
void describe(Rows& rows, std::string_view record, SaveKind kind, const ListRecord<Row>& r) {
    if constexpr (requires { StoredFields<Row>::fields; }) {
        add(rows, record, kind, r.name, fmt::format("empty; fields {}", fieldList<Row>()));
    } else {
        add(rows, record, kind, r.name, "empty");
    }
}
template <class T>
void describe(Rows& rows, std::string_view record, SaveKind kind, const GameDataRecord<std::optional<T>>& r) {
    add(rows, record, kind, r.name, r.value ? "set" : "none");
}
void describe(Rows& rows, std::string_view record, SaveKind kind,
              const GameDataRecord<std::map<std::int64_t, std::int64_t>>& r) {
    add(rows, record, kind, r.name, indexText(r.value));
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const GameDataRecord<platform::Vec2>& r) {
    add(rows, record, kind, r.name, fmt::format("point ({}, {})", r.value.x, r.value.y));
}
void describe(Rows& rows, std::string_view record, SaveKind kind, const GameDataRecord<UserNameInGame>& r) {
    add(rows, record, kind, r.name,
        fmt::format("{{\"{}\", \"{}\"}}", r.value.accountId, r.value.accountName));
}

}  // namespace

std::vector<SaveKeyRow> saveKeyTable() {
    const GameDataInfo data;
    Rows rows;
#define GAME_DATA_DESCRIBE(member, kind, ...) describe(rows, #member, SaveKind::kind, data.member);
    GAME_DATA_RECORDS(GAME_DATA_DESCRIBE)
#undef GAME_DATA_DESCRIBE
    return rows;
}

void writeSaveKeyTable(std::ostream& out) {
    out << "| Record | Kind | Key or pattern | Initial value |\n";
    out << "|---|---|---|---|\n";
    for (const SaveKeyRow& row : saveKeyTable()) {
        out << "| `" << row.record << "` | " << saveKindName(row.kind) << " | `" << row.key << "` | "
            << row.initial << " |\n";
    }
}
