#pragma once
// What the rule steps of one landed shot did, written as they run: where the shot landed, which bubbles
// burst (and the scores they show), which fell, how much ice broke, the landing sound chosen and what the
// judge said. The turn driver keeps one for the whole battle and empties it at each landing (its lists keep
// their room), so a shot makes no new record. The rules only write it; the hit wave, the landing sound and
// the score labels read it once the rule step that wrote it is over, and the battle's owner may read it
// after a frame.
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "world/system/game/logic/Bubble.h"

class Bullet;

struct ShotResults {
    using Bubbles = std::vector<platform::RefPtr<Bubble>>;

    // How the shot met the board: not yet (or no bubble could be placed), a bubble placed in its landing
    // cell, the bullet swallowed by the bubble it touched (a black hole), the bubble placed outside the
    // release wheel's field and burst at once, or placed in row 1 after passing the top.
    enum class Landing { None, Placed, Swallowed, OutOfField, OverTop };
    // The judge's word on the shot: none yet, the stage won by it, or lost.
    enum class Verdict { Open, Won, Lost };
    // A burst that shows its score: the bubble, the score, and the seconds until it bursts.
    struct ScoreLabel {
        platform::RefPtr<Bubble> bubble;
        int score = 0;
        double delay = 0;
    };

    Landing landing = Landing::None;
    // The bullet, while it lives; the board bubble it touched; the bubble placed for it.
    platform::WeakRef<Bullet> bullet;
    platform::WeakRef<Bubble> hit;
    platform::WeakRef<Bubble> placed;
    // The landing cell and the bullet's id and heading (degrees: 0 right, 90 up) as it touched.
    int row = 0;
    int col = 0;
    int bulletId = 0;
    double heading = 0;
    // The group the landed bubble's colour rule took (empty when it matched nothing).
    Bubbles group;
    // Taken off the board by the scoring passes, and set falling by the drop passes, in their order.
    Bubbles popped;
    Bubbles dropped;
    // The scores of the popped bubbles that score, in the passes' order.
    std::vector<ScoreLabel> scores;
    // The landing sound the colour rule chose (its name in the resource list); empty when none is due.
    std::string_view hitSound;
    // Frozen bubbles whose ice a burst beside them broke.
    int iceBroken = 0;
    Verdict verdict = Verdict::Open;

    // A new landing: everything forgotten, the lists emptied but keeping their room.
    void begin() {
        landing = Landing::None;
        bullet.reset();
        hit.reset();
        placed.reset();
        row = col = bulletId = 0;
        heading = 0;
        group.clear();
        popped.clear();
        dropped.clear();
        scores.clear();
        hitSound = {};
        iceBroken = 0;
        verdict = Verdict::Open;
    }
    // The battle's end: the lists let their bubbles go and give their room back.
    void release() {
        begin();
        Bubbles().swap(group);
        Bubbles().swap(popped);
        Bubbles().swap(dropped);
        std::vector<ScoreLabel>().swap(scores);
    }
};
