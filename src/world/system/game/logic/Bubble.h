#pragma once
// The occupant of one board cell as the board store, the grid links and the counters know it: kind,
// colour and the values of its bubble-table row, its cell, state and flags, and the view node that shows
// it. The bubble kinds (pictures, bursts, falls) derive from it; BubbleFactory chooses the kind by type.
#include <string>
#include <vector>

#include "config/constName.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "world/system/game/logic/PotBall.h"

class Bubble : public platform::Ref, public PotBall {
  public:
    struct State {
        static constexpr const char* normal = "normal";
        static constexpr const char* disappear = "disappear";
        static constexpr const char* fall = "fall";
        static constexpr const char* arrive = "arrive";
    };

    // A bubble of that type and colour with the values of the table row of the pair (all 0 when the
    // table has no such row) and an empty view.
    static platform::RefPtr<Bubble> create(int type, int color);
    Bubble(int type, int color);

    int potBallId() const override { return _id; }
    int getRow() const { return _row; }
    int getColumn() const { return _col; }
    void setRow(int row) { _row = row; }
    void setColumn(int col) { _col = col; }

    std::string _name{g_name_atom_bubble};
    int _type = 0;
    int _color = 0;
    int _id = 0;
    int _isroot = 0;
    int _trigger = 0;
    int _clear = 0;
    int _drop = 0;
    std::string _picpath;
    int _row = 0;
    int _col = 0;
    std::string _state{State::normal};
    bool _isfreeze = false;
    bool _iscore = false;
    bool _isvine = false;
    bool _fly = false;
    // A multi-cell bubble's filler cells; its fillers point back through `_father`.
    std::vector<platform::RefPtr<Bubble>> _sons;
    platform::WeakRef<Bubble> _father;
    platform::RefPtr<platform::Node> _view;
};
