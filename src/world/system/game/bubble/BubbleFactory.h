#pragma once
// Turns a bubble-table id, or a bubble type and colour, into a new board bubble of the kind class that
// belongs to the type. It only constructs: the caller puts the bubble into its cell and has it born.
// Kinds whose class the battle does not have yet are made as the plain base bubble, under their name.
#include <map>
#include <string_view>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class BubbleFactory {
  public:
    using Maker = platform::RefPtr<Bubble> (*)(int type, int color);
    // One entry of the type table: the kind's class name and how it is made. `built` is false for a
    // kind made as the plain base bubble.
    struct Kind {
        std::string_view className;
        Maker create;
        bool built;
    };

    // Bubble type to kind, for the types 1 to 45 but 26 and 36.
    static const std::map<int, Kind> TypeTable;

    // A new bubble (not yet born) for the table row of the id; null, with "ERROR!!! no bubble info for
    // id:" and the id logged, when the table has no such row.
    static platform::RefPtr<Bubble> createById(int id);
    // A new bubble (not yet born) of the type's kind with that colour; null, logged, for a type without
    // a kind (26, 36, beyond 45).
    static platform::RefPtr<Bubble> createByTypeAndColor(int type, int color);

    // The armature files of the kinds whose art lives in files of their own (the ghost, the boss, the
    // animals), loaded once; a battle loads them when it starts.
    static constexpr std::string_view kKindArmatureFiles[] = {
        "Battle/Animation/02_XiaoYouLing_Animation.ExportJson",
        "Battle/Animation/Mode_Common_Animation.ExportJson",
        "Battle/Animation/Mode_Boss_Animation.ExportJson",
        "Battle/Animation/Mode_Save_Animation.ExportJson",
    };
    static void loadKindArmatures();
};
