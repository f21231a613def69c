/*
 * Builds the score labels and runs their motion. Both kinds share one start helper, which begins
 * the actions at once or hides the label until its delay has passed. Bubble labels also move
 * between two lists: taken from the idle one or newly made, kept in the in-use one while they
 * animate, and put back when their last action ends. That return depends on the effect still being
 * alive and on no reset having happened in between.
 */
#include "world/system/game/effect/AddScoreEffect.h"

#include <algorithm>

#include "platform/scene/Actions.h"

namespace {

// The unit of the bubble label's steps: 1/12 s.
constexpr float kStep = 0.5f / 6;

// Runs `start` at once, or keeps the label hidden and runs it after the delay.
template <typename Start>
void startAfter(platform::Label& label, std::optional<float> delay, Start start) {
    if (!delay || *delay <= 0) {
        start();
        return;
    }
    // The label stays hidden through the delay, so both start callbacks have to make it visible
    // themselves.
    label.setVisible(false);
    label.runAction(
        platform::Sequence::create(platform::DelayTime::create(*delay), platform::CallFunc::create(start)));
}

platform::RefPtr<platform::Label> scoreLabel(int score) {
    auto label =
        platform::Label::createWithCharMap(AddScoreEffect::kDigitAtlas, AddScoreEffect::kDigitWidth,
                                           AddScoreEffect::kDigitHeight, AddScoreEffect::kDigitFirst);
    label->setString(std::to_string(score));
    return label;
}

}  // namespace

platform::RefPtr<platform::Label> AddScoreEffect::create(int score, float scale, std::optional<float> delay) {
    auto label = scoreLabel(score);
    label->setScale(scale * kPlainScale);
    platform::Label* raw = label.get();
    startAfter(*label, delay, [raw] {
        raw->setVisible(true);
        raw->runAction(platform::MoveBy::create(0.6f, {0, 50}));
        // Runs beside the rise: 0.2 s of growth plus 0.5 s of hold removes the label at 0.7 s, 0.1
        // s after the 0.6 s rise has ended.
        raw->runAction(platform::Sequence::create(platform::ScaleBy::create(0.2f, 2),
                                                  platform::DelayTime::create(0.5f),
                                                  platform::RemoveSelf::create()));
    });
    return label;
}

platform::RefPtr<platform::Label> AddScoreEffect::createBubbleScore(int score, float scale,
                                                                    std::optional<float> delay) {
    platform::RefPtr<platform::Label> label = getScoreView(score);
    label->setScale(scale * kBubbleScale);
    platform::Label* raw = label.get();
    // The delayed start calls a member of this effect, and the label can outlive it, so the
    // callback checks this handle before touching `this`.
    std::weak_ptr<bool> alive = alive_;
    startAfter(*label, delay, [this, alive, raw, scale] {
        if (alive.lock()) {
            showBubbleScoreActions(*raw, scale);
        }
    });
    return label;
}

void AddScoreEffect::resetScorePool() {
    _scoreViewPool.clear();
    _useScoreView.clear();
    ++generation_;
}

platform::RefPtr<platform::Label> AddScoreEffect::getScoreView(int score) {
    platform::RefPtr<platform::Label> label;
    // A recycled label needs only its new text here: the opacity was restored on its way into the
    // pool, and the caller sets the scale.
    if (!_scoreViewPool.empty()) {
        label = _scoreViewPool.back();
        _scoreViewPool.pop_back();
        label->setString(std::to_string(score));
    } else {
        label = scoreLabel(score);
    }
    _useScoreView.push_back(label);
    return label;
}

void AddScoreEffect::removeScoreView(platform::Label* view) {
    const auto it =
        std::find_if(_useScoreView.begin(), _useScoreView.end(),
                     [view](const platform::RefPtr<platform::Label>& l) { return l.get() == view; });
    // Not in use any more, as with a delayed label handed out before a reset but started after it:
    // it carries the new generation number, yet the reset has emptied the list.
    if (it == _useScoreView.end()) {
        return;
    }
    platform::RefPtr<platform::Label> label = *it;
    // The fade ends at 128, so without this a reused label would start half transparent.
    label->setOpacity(255);
    _useScoreView.erase(it);
    // With 50 labels already idle this one is not kept, and the local reference lets go of it on
    // return.
    if (_scoreViewPool.size() < kPoolCap) {
        _scoreViewPool.push_back(std::move(label));
    }
}

void AddScoreEffect::showBubbleScoreActions(platform::Label& label, float scale) {
    if (!templateScale_) {
        templateScale_ = scale;
    }
    const float s = *templateScale_;
    label.setVisible(true);
    // Three sequences run side by side. This one waits 3 steps and rises 12 + 15 + 25 = 52 over 4
    // more, ending at step 7, or 7/12 s. The scaling takes 5 steps, and the fade fills steps 5 to
    // 7.
    label.runAction(platform::Sequence::create(
        platform::DelayTime::create(3 * kStep), platform::MoveBy::create(kStep, {0, 12}),
        platform::MoveBy::create(2 * kStep, {0, 15}), platform::MoveBy::create(kStep, {0, 25})));
    // These targets are absolute, so the starting scale does not multiply them: with s = 1 the
    // label goes from 0.3 through the squash and stretch to 1.2.
    label.runAction(platform::Sequence::create(platform::ScaleTo::create(kStep, 0.92f * s, 1.08f * s),
                                               platform::ScaleTo::create(kStep, 1.08f * s, 0.92f * s),
                                               platform::ScaleTo::create(2 * kStep, 0.966f * s, 1.134f * s),
                                               platform::ScaleTo::create(kStep, 1.2f * s)));
    platform::Label* raw = &label;
    const int generation = generation_;
    std::weak_ptr<bool> alive = alive_;
    label.runAction(platform::Sequence::create(platform::DelayTime::create(5 * kStep),
                                               platform::FadeTo::create(2 * kStep, 128),
                                               platform::CallFunc::create([this, alive, raw, generation] {
                                                   // Held while it leaves its parent and goes back.
                                                   platform::RefPtr<platform::Label> keep(raw);
                                                   raw->removeFromParent();
                                                   // The handle is tested first because generation_
                                                   // belongs to the effect and may be read only while
                                                   // it lives.
                                                   if (alive.lock() && generation == generation_) {
                                                       removeScoreView(raw);
                                                   }
                                               })));
}
