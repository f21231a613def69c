#include "world/system/game/effect/HitAnimate.h"

void HitAnimateModule::caculator(const Bubble* shooter, const Bubble* hit, double) {
    play(shooter, hit);
}

void HitAnimateModule::caculator(const Bullet* shooter, const Bubble* hit, double) {
    play(shooter, hit);
}

void HitAnimateModule::play(const void* shooter, const Bubble* hit) {
    if (!mapdata_ || shooter == nullptr || hit == nullptr) {
        return;
    }
    ++playCount_;
}
