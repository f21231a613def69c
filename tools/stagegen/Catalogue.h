#pragma once
// The documented figures of the shipped stage set: the four groups, their sizes, colours, shots,
// occupied cells and special content, the bubble ids with their layout and cell counts, and the
// rules of arrangement. The generator aims at them and the validator compares the set with them.
#include <array>
#include <string_view>
#include <vector>

namespace stagegen {

enum class Group { Classic = 1, Release = 2, Save = 3, Defeat = 4 };

inline constexpr std::array<Group, 4> kGroups = {Group::Classic, Group::Release, Group::Save, Group::Defeat};

std::string_view groupName(Group group);

// An inclusive range of values.
struct Range {
    int lo = 0;
    int hi = 0;
};

// The documented figures of one group of stage layouts.
struct GroupFigures {
    Group group;
    std::vector<int> members;  // stage numbers
    int width;
    Range height;
    std::vector<std::pair<int, int>> colorNum;  // colour count → layouts
    Range bulletNum;
    Range occupied;
};

const std::vector<GroupFigures>& documentedGroups();

// Bubble ids the stage layouts use: kind (type, colour; -1 when any colour), layouts, cells, and
// whether each group uses it (classic, release, save, defeat).
struct IdFigures {
    int id;
    std::string_view kind;
    int type;
    int colour;
    int layouts;
    int cells;
    std::array<bool, 4> groups;
};

const std::vector<IdFigures>& documentedIds();
const IdFigures* documentedId(int id);

// Totals and rules of arrangement.
inline constexpr int kTotalOccupied = 9236;
inline constexpr int kReleaseSize = 17;
inline constexpr int kGhostRow = 9;
inline constexpr int kGhostCol = 9;
inline constexpr Range kReleaseRows = {4, 17};
inline constexpr Range kReleaseCols = {4, 14};
inline constexpr int kRowOneFull = 30;        // width-11 layouts whose row 1 is full
inline constexpr int kRowOneEmptyStage = 26;  // the one width-11 layout whose row 1 is empty
inline constexpr int kTrailingLayouts = 17;   // layouts ending in empty rows
inline constexpr Range kTrailingRows = {1, 6};
inline constexpr int kShortStage = 1;  // the one layout of even height
inline constexpr int kShortStageHeight = 4;
// Animals per save layout and bosses per defeat layout.
inline constexpr Range kSmallPerLayout = {0, 12};
inline constexpr Range kMiddlePerLayout = {0, 10};
inline constexpr Range kBigPerLayout = {0, 7};
inline constexpr Range kBossesPerLayout = {3, 7};
// Bosses per layout → layouts.
inline const std::vector<std::pair<int, int>> kBossCounts = {{3, 9}, {4, 1}, {5, 2}, {7, 1}};

// Bubble ids by role.
inline constexpr int kIdPlainRandom = 100;
inline constexpr int kIdFogRandom = 106;
inline constexpr int kIdLineClear = 112;
inline constexpr int kIdStone = 113;
inline constexpr int kIdBlackHole = 114;
inline constexpr int kIdBomb = 115;
inline constexpr int kIdInfect = 123;
inline constexpr int kIdExtraMoves = 124;
inline constexpr int kIdColourChange = 125;
inline constexpr int kIdMouse = 133;
inline constexpr int kIdFrog = 134;
inline constexpr int kIdOwl = 135;
inline constexpr int kIdAir = 136;
inline constexpr int kIdGhost = 137;
inline constexpr int kIdBoss = 138;
inline constexpr int kIdFiller = 144;
inline constexpr int plainId(int colour) {
    return kIdPlainRandom + colour;
}
inline constexpr int fogId(int colour) {
    return kIdFogRandom + colour;
}

}  // namespace stagegen
