/*
 * Keeps the catalogue's figures as two constant tables, one row per stage group and one per bubble
 * id. Each table is built on the first call of its accessor and handed out by const reference, so
 * callers share one copy that is never changed. Looking up a single id scans the id table, and
 * group names come from a plain switch.
 */
#include "tools/stagegen/Catalogue.h"

namespace stagegen {

std::string_view groupName(Group group) {
    switch (group) {
        case Group::Classic:
            return "classic";
        case Group::Release:
            return "release";
        case Group::Save:
            return "save";
        // Defeat shares this branch with values outside the enum, so a bad cast also reads
        // "defeat".
        default:
            return "defeat";
    }
}

// The member lists split stages 1 to 75 with no gap or overlap, and a group's colour counts add up
// to its members: Classic has 1 + 6 + 22 = 29. Moving a stage means changing both groups' figures.
const std::vector<GroupFigures>& documentedGroups() {
    static const std::vector<GroupFigures> groups = {
        {Group::Classic,
         {1,  2,  3,  4,  7,  8,  9,  12, 14, 16, 22, 24, 29, 31, 34,
          39, 40, 44, 46, 49, 54, 55, 59, 61, 62, 66, 68, 72, 74},
         11,
         {4, 51},
         {{2, 1}, {3, 6}, {4, 22}},
         {8, 35},
         {35, 221}},
        {Group::Release,
         {5, 6, 13, 17, 20, 27, 33, 35, 41, 50, 53, 56, 64, 70},
         17,
         {17, 17},
         {{2, 1}, {3, 2}, {4, 10}, {5, 1}},
         {5, 29},
         {31, 67}},
        {Group::Save,
         {10, 11, 18, 21, 23, 25, 28, 32, 37, 38, 42, 47, 48, 51, 57, 65, 67, 71, 73},
         11,
         {13, 31},
         {{3, 5}, {4, 14}},
         {15, 42},
         {69, 217}},
        {Group::Defeat,
         {15, 19, 26, 30, 36, 43, 45, 52, 58, 60, 63, 69, 75},
         11,
         {17, 45},
         {{2, 1}, {3, 1}, {4, 11}},
         {15, 32},
         {100, 315}},
    };
    return groups;
}

// The cells column adds up to kTotalOccupied (9236), so a changed count must keep that sum or
// change the constant too.
const std::vector<IdFigures>& documentedIds() {
    // Flags are indexed by the Group value minus one, so Release (2) is at index 1.
    constexpr std::array<bool, 4> all = {true, true, true, true};
    constexpr std::array<bool, 4> noRelease = {true, false, true, true};
    constexpr std::array<bool, 4> save = {false, false, true, false};
    constexpr std::array<bool, 4> release = {false, true, false, false};
    constexpr std::array<bool, 4> defeat = {false, false, false, true};
    static const std::vector<IdFigures> ids = {
        {100, "plain, random colour", 1, 99, 61, 3677, all},
        {101, "plain, colour 1", 1, 1, 58, 587, all},
        {102, "plain, colour 2", 1, 2, 54, 519, all},
        {103, "plain, colour 3", 1, 3, 55, 516, all},
        {104, "plain, colour 4", 1, 4, 42, 302, all},
        {106, "fog, random colour", 2, 99, 13, 431, all},
        {107, "fog, colour 1", 2, 1, 12, 98, all},
        {108, "fog, colour 2", 2, 2, 11, 118, all},
        {109, "fog, colour 3", 2, 3, 10, 119, all},
        {110, "fog, colour 4", 2, 4, 6, 41, noRelease},
        {112, "line clear", 3, -1, 15, 56, noRelease},
        {113, "table kind (black stone)", -1, -1, 23, 760, all},
        {114, "black hole", 5, -1, 11, 342, all},
        {115, "bomb", 6, -1, 15, 114, all},
        {123, "infect", 9, -1, 6, 99, all},
        {124, "extra moves", 10, -1, 7, 28, all},
        {125, "table kind (colour change)", -1, -1, 16, 612, all},
        {133, "small animal (mouse)", 14, -1, 15, 47, save},
        {134, "middle animal (frog)", 15, -1, 11, 35, save},
        {135, "big animal (owl)", 16, -1, 14, 45, save},
        {136, "air bubble", 17, -1, 17, 340, save},
        {137, "ghost", 18, -1, 14, 14, release},
        {138, "boss, colour 99", 19, 99, 13, 48, defeat},
        {144, "boss filler", 20, -1, 13, 288, defeat},
    };
    return ids;
}

// Gives nullptr for an id without a row, such as 105, so callers must check.
const IdFigures* documentedId(int id) {
    // Bound by reference because the address returned must point into the static table, not at a
    // loop copy.
    for (const auto& figures : documentedIds()) {
        if (figures.id == id) {
            return &figures;
        }
    }
    return nullptr;
}

}  // namespace stagegen
