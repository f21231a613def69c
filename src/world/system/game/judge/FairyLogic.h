#pragma once
// The fairy prop's hooks in a shot: the roll after each shot whether a bee comes, the count of plain shots
// that raises the chance, and the in-place replacement of the bubble a bee changes. The bee itself (its
// flight and the choice of the new bubble) belongs to the fairy prop; until that prop is in use the roll
// and the count do nothing.
#include <functional>

#include "platform/base/Ref.h"

class MapData;
class Bubble;

class FairyLogic {
  public:
    using CreateBubbleAt = std::function<platform::RefPtr<Bubble>(int row, int col, int id)>;
    // The bee's turn after a shot, run by the prop when it is in use.
    using Roll = std::function<void(int shotCount)>;

    // After a shot that neither won nor lost: hands the shot counter to the prop's roll while in use.
    void judgeFairy();
    // Adds n to the shot counter while the fairy prop is in use.
    void changeCount(int n);
    // Takes the old bubble off its cell, hides it, creates a bubble of the id in that cell and lets the old
    // one burst silently; returns the new bubble.
    platform::RefPtr<Bubble> removeOldBubble(MapData& mapData, const platform::RefPtr<Bubble>& old,
                                             int newId);

    // The fairy prop switches itself on with its roll; off forgets the count.
    void setInUse(Roll roll);
    void setOff();
    void setCreateBubbleAt(CreateBubbleAt create) { create_ = std::move(create); }

    bool _isUse = false;
    int _count = 0;

  private:
    Roll roll_;
    CreateBubbleAt create_;
};
