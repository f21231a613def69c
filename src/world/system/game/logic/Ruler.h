#pragma once
// The playfield constants of the battle (edges, bubble radii, grid pitches, bullet speed, pot scores), the
// HUD positions of the launcher, the next bullet, the moves counter and the goal counter, and the player's
// music and sound-effect switches. One object for the whole run (g_gi->ruler); the constants are static.
#include <cstdlib>

#include "platform/base/Geometry.h"

class userDefaultData;

class Ruler {
  public:
    Ruler() = default;

    // Edges of the playfield in the board panel's coordinates; the flight path's wall lines stand one
    // bubble radius inside the side edges.
    static constexpr double getLeftLimit() { return 20; }
    static constexpr double getRightLimit() { return 1060; }
    static constexpr double getTopLimit() { return 1750; }
    static constexpr double getBottomLimit() { return 700; }
    // The drawn radius; two drawn bubbles touch 90 apart.
    static constexpr double getRealBubbleRadius() { return 45; }
    // The radius for aiming and contact: centres touch within 60.
    static constexpr double getBubbleRadius() { return 30; }
    static constexpr double getSpiderRadius() { return 40; }
    static constexpr double getBubblePhysicsRadius() { return 30; }
    // Units per second when fired, and added per second of flight.
    static constexpr double getBulletSpeed() { return 2600; }
    static constexpr double getBulletAccelerate() { return 40; }
    static constexpr int getMinPotScore() { return 100; }
    static constexpr int getMidPotScore() { return 500; }
    static constexpr int getMaxPotScore() { return 1000; }
    // Cell pitch across a row, and row pitch: 95 × 0.866 (the factor is 0.866, not √3/2).
    static constexpr double getHhorizontalDistance() { return 95; }
    static constexpr double getVerticalDistanceY() { return 95 * 0.866; }

    // HUD positions; each getter gives the default until its setter has run once, and the value set
    // stays for later battles.
    void setCurrentBulletBornPosition(platform::Vec2 p) { currentBulletBorn_ = p; }
    platform::Vec2 getCurrentBulletBornPosition() const { return currentBulletBorn_; }
    void setNextBulletBornPosition(platform::Vec2 p) { nextBulletBorn_ = p; }
    platform::Vec2 getNextBulletBornPosition() const { return nextBulletBorn_; }
    void setMovesDisplayPosition(platform::Vec2 p) { movesDisplay_ = p; }
    platform::Vec2 getMovesDisplayPosition() const { return movesDisplay_; }
    void setTargetDisplayPosition(platform::Vec2 p) { targetDisplay_ = p; }
    platform::Vec2 getTargetDisplayPosition() const { return targetDisplay_; }

    // The switches (0 off, 1 on) only hold the value; the settings screens apply and save it.
    void setEffectsVolume(int v) { _effectvalue = v; }
    void chgEffectsVolume() { _effectvalue = std::abs(_effectvalue - 1); }
    int getEffectsVolume() const { return _effectvalue; }
    void setMusicVolume(int v) { _musicvalue = v; }
    void chgMusicVolume() { _musicvalue = std::abs(_musicvalue - 1); }
    int getMusicVolume() const { return _musicvalue; }

    // Reads both switches from the save (1 when never stored) and applies them to the audio engine as
    // the effects and the music volume. Run once the local save is open.
    void loadVolumes(const userDefaultData& ud);

    int _effectvalue = 1;
    int _musicvalue = 1;

  private:
    platform::Vec2 currentBulletBorn_{534, 621};
    platform::Vec2 nextBulletBorn_{655, 485};
    platform::Vec2 movesDisplay_{455, 440};
    platform::Vec2 targetDisplay_{900, 1800};
};
