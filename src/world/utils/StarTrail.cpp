/*
 * Launches stars from the holder's origin along separate randomised Bezier curves and joins their
 * endings through a shared counter. Each star's sequence ends in the same callback; the call that
 * brings the counter to zero removes all the stars and then runs landed.
 */
#include "world/utils/StarTrail.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Sprite.h"

namespace starTrail {

namespace {

constexpr float kStarTime = 1.3f;
constexpr double kStarTimeSpread = 0.3;
constexpr float kStarScale = 2;

float randomInt(int low, int high) {
    return static_cast<float>(platform::Random::shared().nextInt(low, high));
}

}  // namespace

void fly(platform::Node& holder, int count, float distance, std::function<void(platform::Node&)> landed) {
    auto left = std::make_shared<int>(count);
    auto stars = std::make_shared<std::vector<platform::RefPtr<platform::Sprite>>>();
    // Held weakly, so a flight still running does not keep the holder alive; landed is skipped
    // once the holder is gone.
    platform::WeakRef<platform::Node> held(&holder);
    const auto arrived = [left, stars, held, landed = std::move(landed)] {
        // Stars that arrive early stay at the goal until the last one is in.
        if (--*left > 0) {
            return;
        }
        for (const auto& star : *stars) {
            star->removeFromParent();
        }
        if (platform::Node* at = held.get()) {
            landed(*at);
        }
    };
    for (int i = 1; i <= count; ++i) {
        auto star = platform::Sprite::createWithSpriteFrameName(kStarFrame);
        star->setScale(kStarScale + static_cast<float>(platform::Random::shared().nextDouble()));
        holder.addChild(star);
        stars->push_back(star);
        // Lanes alternate sides and widen: i = 1, 2, 3, 4 give 0, -80, 160, -240.
        const auto lane = static_cast<float>((i % 2 - 0.5) * 2 * (i - 1) * 80);
        const platform::Vec2 o1{randomInt(0, 40), lane + randomInt(-20, 20)};
        const platform::Vec2 o2{randomInt(-40, 40) + 15.0f * static_cast<float>(i),
                                lane + randomInt(-20, 20)};
        platform::BezierConfig curve;
        curve.control1 = {10 + o1.x, o1.y};
        curve.control2 = {distance - 20 + o2.x, o2.y};
        curve.endPosition = {distance, 0};
        // Durations differ from star to star, so the last one launched need not land last; hence
        // the counter.
        const auto time =
            static_cast<float>(kStarTime - platform::Random::shared().nextDouble() * kStarTimeSpread);
        const float turn = randomInt(-99, 100);
        star->runAction(platform::Sequence::create(
            platform::Spawn::create(platform::BezierTo::create(time, curve),
                                    platform::EaseSineInOut::create(platform::RotateBy::create(time, turn))),
            platform::CallFunc::create(arrived)));
    }
}

}  // namespace starTrail
