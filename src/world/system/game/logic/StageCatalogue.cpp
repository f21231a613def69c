/*
 * Holds the figures of the stage set as compile-time tables and hands them out in three ways: the
 * whole catalogue, the group a stage number belongs to, and a plain record built for tools. The
 * small tables stand first because kGroups and kCatalogue keep spans that point into them. All
 * tables have static storage, so the references and pointers given out stay valid for the whole
 * run. Several totals depend on one another, so changing one figure usually means changing others.
 * No layout is opened or compared here.
 */
#include "world/system/game/logic/StageCatalogue.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// The four member lists share no stage and together cover 1 to 75 (29 + 14 + 19 + 13 = 75).
// stageGroupOf relies on this, as it stops at the first list holding the number. Keep the array
// size equal to the count of entries: a list that is too short still compiles, its tail is filled
// with 0, and stage 0 would then be found in a group.
constexpr std::array<int, 29> kClassic{1,  2,  3,  4,  7,  8,  9,  12, 14, 16, 22, 24, 29, 31, 34,
                                       39, 40, 44, 46, 49, 54, 55, 59, 61, 62, 66, 68, 72, 74};
constexpr std::array<int, 14> kRelease{5, 6, 13, 17, 20, 27, 33, 35, 41, 50, 53, 56, 64, 70};
constexpr std::array<int, 19> kSave{10, 11, 18, 21, 23, 25, 28, 32, 37, 38,
                                    42, 47, 48, 51, 57, 65, 67, 71, 73};
constexpr std::array<int, 13> kDefeat{15, 19, 26, 30, 36, 43, 45, 52, 58, 60, 63, 69, 75};

// The layouts in each colour tally add up to the size of the group: 1 + 6 + 22 = 29 classic, 1 + 2
// + 10 + 1 = 14 release, 5 + 14 = 19 save and 1 + 1 + 11 = 13 defeat. Moving a stage to another
// group changes two of these tallies.
constexpr std::array<CatalogueTally, 3> kClassicColors{{{2, 1}, {3, 6}, {4, 22}}};
constexpr std::array<CatalogueTally, 4> kReleaseColors{{{2, 1}, {3, 2}, {4, 10}, {5, 1}}};
constexpr std::array<CatalogueTally, 2> kSaveColors{{{3, 5}, {4, 14}}};
constexpr std::array<CatalogueTally, 3> kDefeatColors{{{2, 1}, {3, 1}, {4, 11}}};

// Rows stand in stage type order, and each bit is 1 shifted left by the type less one, so type 3
// has bit 4. The initialisers are positional: height, bulletNum and occupied have the same type,
// and swapping two of them would compile without a word.
constexpr std::array<StageGroupFigures, 4> kGroups{{
    {1, "classic", kClassicGroup, kClassic, 11, {4, 51}, kClassicColors, {8, 35}, {35, 221}},
    {2, "release", kReleaseGroup, kRelease, 17, {17, 17}, kReleaseColors, {5, 29}, {31, 67}},
    {3, "save", kSaveGroup, kSave, 11, {13, 31}, kSaveColors, {15, 42}, {69, 217}},
    {4, "defeat", kDefeatGroup, kDefeat, 11, {17, 45}, kDefeatColors, {15, 32}, {100, 315}},
}};

// 113 and 125 take the kinds our bubble table gives them: black stone (4) and colour change of random
// colour (11, 99).
constexpr std::array<CatalogueIdUse, 24> kIds{{
    {100, 1, 99, 61, 3677, kAllGroups},
    {101, 1, 1, 58, 587, kAllGroups},
    {102, 1, 2, 54, 519, kAllGroups},
    {103, 1, 3, 55, 516, kAllGroups},
    {104, 1, 4, 42, 302, kAllGroups},
    {106, 2, 99, 13, 431, kAllGroups},
    {107, 2, 1, 12, 98, kAllGroups},
    {108, 2, 2, 11, 118, kAllGroups},
    {109, 2, 3, 10, 119, kAllGroups},
    {110, 2, 4, 6, 41, kClassicGroup | kSaveGroup | kDefeatGroup},
    {112, 3, 0, 15, 56, kClassicGroup | kSaveGroup | kDefeatGroup},
    {113, 4, 0, 23, 760, kAllGroups},
    {114, 5, 0, 11, 342, kAllGroups},
    {115, 6, 0, 15, 114, kAllGroups},
    {123, 9, 0, 6, 99, kAllGroups},
    {124, 10, 0, 7, 28, kAllGroups},
    {125, 11, 99, 16, 612, kAllGroups},
    {133, 14, 0, 15, 47, kSaveGroup},
    {134, 15, 0, 11, 35, kSaveGroup},
    {135, 16, 0, 14, 45, kSaveGroup},
    {136, 17, 0, 17, 340, kSaveGroup},
    {137, 18, 0, 14, 14, kReleaseGroup},
    {138, 19, 99, 13, 48, kDefeatGroup},
    {144, 20, 0, 13, 288, kDefeatGroup},
}};

// These fill the gaps that kIds leaves between 104 and 106 and between 110 and 112. An id belongs
// in one of the two tables, not in both.
constexpr std::array<int, 2> kUnusedIds{105, 111};
// Layouts per boss count: 9 + 1 + 2 + 1 = 13, the whole defeat group. The bosses come to 9*3 + 1*4
// + 2*5 + 1*7 = 48, which is the cell count of id 138 in kIds.
constexpr std::array<CatalogueTally, 4> kBossTally{{{3, 9}, {4, 1}, {5, 2}, {7, 1}}};

// Totals here tie in with kIds: its cell counts add up to occupiedCells, 9236, and 48 bosses with
// 6 fillers make the 288 cells of id 144. The designated names must keep the order of the struct's
// declaration, and a field left out becomes zero or an empty span with no error, since the struct
// gives no defaults.
constexpr StageCatalogue kCatalogue{
    .layoutCount = 75,
    .occupiedCells = 9236,
    .groups = kGroups,
    .ids = kIds,
    .unusedIds = kUnusedIds,
    .evenHeightStage = 1,
    .evenHeight = 4,
    .lateTopStage = 26,
    .lateTopFirstRow = 2,
    .fullTopRowLayouts = 30,
    .trailingEmptyLayouts = 17,
    .trailingEmptyRows = {1, 6},
    .ghostRow = 9,
    .ghostCol = 9,
    .releaseRows = {4, 17},
    .releaseCols = {4, 14},
    .smallAnimals = {0, 12},
    .middleAnimals = {0, 10},
    .bigAnimals = {0, 7},
    .airPerMiddle = 2,
    .airPerBig = 6,
    .bosses = {3, 7},
    .bossTally = kBossTally,
    .fillersPerBoss = 6,
};

platform::Value rangeValue(CatalogueRange r) {
    return platform::Value::record({{"min", r.min}, {"max", r.max}});
}

platform::Value tallyValue(std::span<const CatalogueTally> tally) {
    platform::Value out = platform::Value::list();
    for (const CatalogueTally& t : tally) {
        out.push(platform::Value::record({{"value", t.value}, {"layouts", t.layouts}}));
    }
    return out;
}

// Turns a set of group bits into a list of names, in the order of kGroups rather than of the bits
// as written. For example 13 (1 + 4 + 8) gives classic, save, defeat; 0 gives an empty list.
platform::Value groupNames(unsigned bits) {
    platform::Value out = platform::Value::list();
    for (const StageGroupFigures& g : kGroups) {
        if ((bits & g.bit) != 0) {
            out.push(g.name);
        }
    }
    return out;
}

}  // namespace

const StageCatalogue& stageCatalogue() {
    return kCatalogue;
}

// Searches the member lists one after another. The pointer leads into the static table, so the
// caller must not free it, and must test it for null: 0, 76 or a negative number is in no list.
const StageGroupFigures* stageGroupOf(int stage) {
    for (const StageGroupFigures& group : kGroups) {
        if (std::find(group.members.begin(), group.members.end(), stage) != group.members.end()) {
            return &group;
        }
    }
    return nullptr;
}

// Three digits are the least width, not a limit: 7 gives Stage_007 and 1000 would give Stage_1000.
// The number is not checked against the set.
std::string stageLayoutName(int stage) {
    return fmt::format("Stage_{:03d}", stage);
}

// Builds a new record on every call, from the same constants stageCatalogue() returns, so the two
// views cannot differ in their figures. A field added to the catalogue appears here only when it
// is added by hand.
platform::Value stageCatalogueValue() {
    const StageCatalogue& c = kCatalogue;
    platform::Value groups = platform::Value::list();
    for (const StageGroupFigures& g : c.groups) {
        platform::Value members = platform::Value::list();
        for (const int stage : g.members) {
            members.push(stage);
        }
        groups.push(platform::Value::record({{"stageType", g.stageType},
                                             {"name", g.name},
                                             {"members", members},
                                             {"width", g.width},
                                             {"height", rangeValue(g.height)},
                                             {"colorNum", tallyValue(g.colorNum)},
                                             {"bulletNum", rangeValue(g.bulletNum)},
                                             {"occupied", rangeValue(g.occupied)}}));
    }
    platform::Value ids = platform::Value::list();
    for (const CatalogueIdUse& u : c.ids) {
        ids.push(platform::Value::record({{"id", u.id},
                                          {"type", u.type},
                                          {"color", u.color},
                                          {"layouts", u.layouts},
                                          {"cells", u.cells},
                                          {"groups", groupNames(u.groups)}}));
    }
    platform::Value unused = platform::Value::list();
    for (const int id : c.unusedIds) {
        unused.push(id);
    }
    // Related flat fields are gathered into nested records, so the keys differ from the struct's
    // names: evenHeightStage and evenHeight become evenHeight with stage and height, and the
    // ghost's cell goes under release. Code that reads the record depends on these keys, so
    // renaming a struct field should leave them as they are.
    return platform::Value::record({
        {"layoutCount", c.layoutCount},
        {"occupiedCells", c.occupiedCells},
        {"groups", groups},
        {"ids", ids},
        {"unusedIds", unused},
        {"evenHeight", platform::Value::record({{"stage", c.evenHeightStage}, {"height", c.evenHeight}})},
        {"lateTop", platform::Value::record({{"stage", c.lateTopStage}, {"firstRow", c.lateTopFirstRow}})},
        {"fullTopRowLayouts", c.fullTopRowLayouts},
        {"trailingEmpty", platform::Value::record({{"layouts", c.trailingEmptyLayouts},
                                                   {"rows", rangeValue(c.trailingEmptyRows)}})},
        {"release", platform::Value::record({{"ghostRow", c.ghostRow},
                                             {"ghostCol", c.ghostCol},
                                             {"rows", rangeValue(c.releaseRows)},
                                             {"cols", rangeValue(c.releaseCols)}})},
        {"save", platform::Value::record({{"small", rangeValue(c.smallAnimals)},
                                          {"middle", rangeValue(c.middleAnimals)},
                                          {"big", rangeValue(c.bigAnimals)},
                                          {"airPerMiddle", c.airPerMiddle},
                                          {"airPerBig", c.airPerBig}})},
        {"defeat", platform::Value::record({{"bosses", rangeValue(c.bosses)},
                                            {"bossTally", tallyValue(c.bossTally)},
                                            {"fillersPerBoss", c.fillersPerBoss}})},
    });
}
