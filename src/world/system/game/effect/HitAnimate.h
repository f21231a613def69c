#pragma once
// The hit wave: when a shot lands, the views of the bubbles around the impact are pushed out and back
// (or pulled toward a black hole). One shared object for the whole run, bound to the board of the running
// battle. For now it only keeps the board and accepts the turn driver's calls; it moves no view yet.
class MapData;
class Bubble;
class Bullet;

class HitAnimateModule {
  public:
    // Binds the board of a battle that starts (the turn driver's init).
    void init(MapData& mapdata) {
        mapdata_ = &mapdata;
        playCount_ = 0;
    }
    // Forgets the board (the turn driver's clear at the battle scene's exit).
    void clear() { mapdata_ = nullptr; }
    // Plays the wave of one contact: `shooter` is the bubble just created in the landing cell, or the
    // bullet itself when a black hole swallowed it; `hit` is the board bubble the shot touched; the
    // heading is in degrees (0 right, 90 up, negative after a bounce off the top). Any of them may be
    // missing, and a call outside a battle does nothing.
    void caculator(const Bubble* shooter, const Bubble* hit, double shooterAngle);
    void caculator(const Bullet* shooter, const Bubble* hit, double shooterAngle);

    MapData* mapdata() const { return mapdata_; }
    // Contacts played since the last init, for the turn driver's tests.
    int playCount() const { return playCount_; }

  private:
    void play(const void* shooter, const Bubble* hit);

    MapData* mapdata_ = nullptr;
    int playCount_ = 0;
};

extern HitAnimateModule HitAnimate;
