#pragma once
// The hit wave: when a shot lands, the views of the bubbles around the impact are pushed out and back
// (or pulled toward a black hole). One per battle, held by the battle's turn driver and bound to the
// battle's board while it runs. For now it only counts the turn driver's calls; it moves no view yet.
#include "world/system/game/logic/BoardHandle.h"

class MapData;
class Bubble;
class Bullet;

class HitAnimateModule {
  public:
    // Binds the board of a battle that starts (the turn driver's init).
    void init(MapData& mapdata) {
        mapdata_ = BoardHandle(&mapdata);
        playCount_ = 0;
    }
    // Forgets the board (the turn driver's clear at the battle scene's exit).
    void clear() { mapdata_ = {}; }
    // Plays the wave of one contact: `shooter` is the bubble just created in the landing cell, or the
    // bullet itself when a black hole swallowed it; `hit` is the board bubble the shot touched; the
    // heading is in degrees (0 right, 90 up, negative after a bounce off the top). Any of them may be
    // missing, and a call outside a battle does nothing.
    void caculator(const Bubble* shooter, const Bubble* hit, double shooterAngle);
    void caculator(const Bullet* shooter, const Bubble* hit, double shooterAngle);

    MapData* mapdata() const { return mapdata_.get(); }
    // Contacts played since the last init, for the turn driver's tests.
    int playCount() const { return playCount_; }

  private:
    void play(const void* shooter, const Bubble* hit);

    BoardHandle mapdata_;
    int playCount_ = 0;
};
