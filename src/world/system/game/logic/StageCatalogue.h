#pragma once
// The figures that the shipped set of 75 stage layouts (Stage_001 to Stage_075) meets, as data: the four
// groups by stage type with their sizes, colours, shot counts and occupied cells, the bubble-table ids
// the set uses, and the rules of arrangement the battle relies on. The stage-set checker and the tests
// hold the shipped layouts against it; stageCatalogueValue() gives it as a record for tools.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

struct CatalogueRange {
    int min = 0;
    int max = 0;
    constexpr bool contains(int v) const { return v >= min && v <= max; }
};

// A count of layouts with a given value (layouts with that many colours, with that many bosses).
struct CatalogueTally {
    int value = 0;
    int layouts = 0;
};

enum StageGroupBit : unsigned { kClassicGroup = 1, kReleaseGroup = 2, kSaveGroup = 4, kDefeatGroup = 8 };
inline constexpr unsigned kAllGroups = kClassicGroup | kReleaseGroup | kSaveGroup | kDefeatGroup;

struct StageGroupFigures {
    int stageType;  // 1 classic, 2 release, 3 save, 4 defeat
    std::string_view name;
    unsigned bit;
    std::span<const int> members;  // stage numbers
    int width;
    CatalogueRange height;
    std::span<const CatalogueTally> colorNum;  // layouts per colour count
    CatalogueRange bulletNum;
    CatalogueRange occupied;
};

// One bubble-table id of the set: the kind it must have in the bubble table, how many layouts use it, in
// how many cells, and the groups whose layouts use it.
struct CatalogueIdUse {
    int id;
    int type;
    int color;
    int layouts;
    int cells;
    unsigned groups;
};

struct StageCatalogue {
    int layoutCount;
    int occupiedCells;
    std::span<const StageGroupFigures> groups;
    std::span<const CatalogueIdUse> ids;
    // Ids the set never uses although the table has them: plain and fog bubbles of colour 5.
    std::span<const int> unusedIds;

    // Heights: all odd, except this one stage's.
    int evenHeightStage;
    int evenHeight;
    // Row 1 holds bubbles in every classic, save and defeat layout but one, whose first occupied row is
    // given; this many width-11 layouts fill row 1 completely.
    int lateTopStage;
    int lateTopFirstRow;
    int fullTopRowLayouts;
    // Layouts ending in empty rows below their last occupied row, and how many such rows they have.
    int trailingEmptyLayouts;
    CatalogueRange trailingEmptyRows;

    // Release layouts: the ghost's cell, where their bubbles lie (rows 1 to 3 empty).
    int ghostRow;
    int ghostCol;
    CatalogueRange releaseRows;
    CatalogueRange releaseCols;

    // Save layouts: animals per layout, and the air bubbles each animal has (none shared, none else).
    CatalogueRange smallAnimals;
    CatalogueRange middleAnimals;
    CatalogueRange bigAnimals;
    int airPerMiddle;
    int airPerBig;
    // Defeat layouts: bosses per layout, how many layouts have each count, fillers per boss.
    CatalogueRange bosses;
    std::span<const CatalogueTally> bossTally;
    int fillersPerBoss;
};

const StageCatalogue& stageCatalogue();

// The group of a stage number (1 to 75), none outside the set.
const StageGroupFigures* stageGroupOf(int stage);
// "Stage_" and the number in three digits.
std::string stageLayoutName(int stage);
// The catalogue as a record of plain values (groups, ids, rules), e.g. for a checker written as a tool.
platform::Value stageCatalogueValue();
