/*
 * Plays the openings of the props chosen before a battle and puts their effects into the battle's
 * figures. An opening runs as scene actions, and its last callback calls nextOpening(), which
 * hands control back to the prop sequence for the next prop. Those callbacks can fire after the
 * trigger or the battle has gone, so they check the life token first, and the ten-step and
 * long-line ones also compare the current figures with those they started on. The lasting props
 * keep a use count in GameData, which setCount lowers.
 */
#include "world/system/game/trigger/BoosterTriggers.h"

#include <memory>
#include <string>

#include "game.h"
#include "platform/scene/ActionEase.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/Text.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/system/game/effect/PropArt.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/trigger/HudFlights.h"
#include "world/system/game/trigger/TenStepTrigger.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr platform::Vec2 kTenStepStart{550, 800};
constexpr int kTenStepZ = 1005;
constexpr const char* kSuperBallArmature = "Item_SuperLifeBall_Animation";
constexpr const char* kSuperBallMovement = "Item_SuperBall_Add_Animation";
constexpr const char* kBallArmature = "02_ExtraLifeBall_Animation";
constexpr const char* kBallMovement = "02_ExtraLife_Round_Animation";

constexpr int kIntroZ = 1005;
constexpr int kIntroTextId = 450;
constexpr platform::Vec2 kIntroAt{540, 960};

constexpr const char* kEndlessArmature = "Mode_Endless_Ani";
constexpr const char* kEndlessOpenArmature = "Mode_Endless_02_Ani";
constexpr int kOpeningZ = 129;
constexpr int kBadgeZ = 999;
constexpr float kOpeningRemoveDelay = 0.03f;
// The opening's length when its armature has no movements.
constexpr float kPlaceholderOpening = 1.0f;

// Null outside a battle, so callers test the result; the delayed callbacks also compare it to
// notice that the battle has been exchanged.
GameData* figures() {
    return g_gi != nullptr && g_gi->gameData ? g_gi->gameData.get() : nullptr;
}

void nextOpening() {
    if (GameData* data = figures(); data != nullptr && data->_propSeqLogic != nullptr) {
        data->_propSeqLogic->showPropEffect();
    }
}

// The second argument is the amount used up, not the new count: 3 with 1 used leaves 2, while 1
// with 1 used clears the entry. A prop that has no entry does not gain one.
void setCount(GameData& data, int propId, int useCount) {
    const std::optional<int> count = data.getLastingProp(propId);
    if (!count) {
        return;
    }
    const int left = *count - useCount;
    data.setLastingProp(propId, left > 0 ? std::optional<int>(left) : std::nullopt);
}

}  // namespace

TriggerType TenStepTrigger::trigger(MapData*, const platform::RefPtr<Bubble>&, platform::Ref*) {
    AudioUtil.playEffect(g_name_music_element_threeextraball_function);
    auto big = platform::Node::create();
    auto bigAni = propart::armature(kSuperBallArmature);
    big->addChild(bigAni);
    kindart::play(bigAni.get(), kSuperBallMovement);
    kindart::addSceneEffect(big, kTenStepZ, SceneLayerID.DISPLAY_LAYER);
    big->setPosition(kTenStepStart);

    // Without a running game a temporary Ruler supplies the counter's position, so the balls still
    // have somewhere to fly.
    const platform::Vec2 counter = g_gi != nullptr && g_gi->ruler ? g_gi->ruler->getMovesDisplayPosition()
                                                                  : Ruler().getMovesDisplayPosition();
    const platform::Vec2 s = kTenStepStart;
    // The control points are a half and a third of the coordinate sums. For a counter at (100,
    // 1700) they are (325, 1250) and about (217, 833), so the second is not a point on the
    // straight line.
    const platform::BezierConfig path{{(s.x + counter.x) / 2, (s.y + counter.y) / 2},
                                      {(s.x + counter.x) / 3, (s.y + counter.y) / 3},
                                      counter};
    // Moves are added only while the figures that saw the effect start are still those of a battle.
    GameData* startedOn = figures();
    const std::weak_ptr<const int> alive = lifeToken();
    // Held weakly, like each ball below: a strong reference kept in a node's own action would make
    // the node and the action keep each other alive.
    platform::WeakRef<platform::Node> bigView(big.get());
    for (int i = 1; i <= kBalls; ++i) {
        auto ball = propart::armature(kBallArmature);
        ball->setAnchorPoint({0.5f, 0.5f});
        kindart::play(ball.get(), kBallMovement);
        kindart::addSceneEffect(ball, kTenStepZ, SceneLayerID.DISPLAY_LAYER);
        ball->setPosition(s);
        platform::WeakRef<platform::Node> flying(ball.get());
        const bool last = i == kBalls;
        // The start is staggered by kBallGap while the flight time is the same for all, so the
        // balls land in order and the one marked last really lands last.
        ball->runAction(platform::Sequence::create(
            platform::DelayTime::create(static_cast<float>(i - 1) * kBallGap),
            platform::BezierTo::create(kBallFlight, path),
            platform::CallFunc::create([flying, last, bigView, startedOn, alive] {
                // The ball goes before the checks, so it vanishes even when the battle it was
                // meant for is over.
                if (platform::Node* at = flying.get()) {
                    at->removeFromParent();
                }
                // startedOn may point to figures that no longer exist. It is only compared here,
                // and used once it has proved equal to the current ones.
                if (alive.expired() || figures() != startedOn || startedOn == nullptr ||
                    startedOn->getSceneInfo() == std::nullopt) {
                    return;
                }
                // One move per ball, so the counter climbs by kBalls in all, in step with the
                // landings.
                startedOn->chgMoves(1);
                if (!last) {
                    return;
                }
                if (platform::Node* node = bigView.get()) {
                    node->removeFromParent();
                }
                // Only the last ball moves the sequence on, once every move has been added.
                nextOpening();
            })));
    }
    return TriggerType::CHANGE_STATE;
}

void SublinePropTrigger::initUseCount(GameData& data) {
    data.setLastingProp(kPropId, 1);
}

// useCount is what has been used since, so 1 ends the prop when it was entered with 1.
void SublinePropTrigger::updateUseCount(GameData& data, int useCount) {
    setCount(data, kPropId, useCount);
}

TriggerType SublinePropTrigger::trigger(MapData*, const platform::RefPtr<Bubble>&, platform::Ref*) {
    // Over the stage HUD the prop's own opening plays; without it a caption stands in for it.
    if (hudFlights::playLongLineOpening()) {
        return TriggerType::NONE;
    }
    auto intro = platform::Node::create();
    // Shown when the text table is not loaded or has no such row.
    std::string words = "Long aiming line";
    if (g_mdata_c_uitext != nullptr) {
        if (auto row = g_mdata_c_uitext->getById(kIntroTextId)) {
            words = row->getText();
        }
    }
    auto label = platform::ui::Text::create(words, "", 64);
    intro->addChild(label);
    intro->setScale(0.2f);
    kindart::addSceneEffect(intro, kIntroZ, SceneLayerID.DISPLAY_LAYER);
    intro->setPosition(kIntroAt);
    const std::weak_ptr<const int> alive = lifeToken();
    GameData* startedOn = figures();
    // The parts add up to kIntroTime: 0.4 to grow, 1.6 - 0.7 = 0.9 to stand and 0.3 to fade. A
    // change to the growing or fading time must also change the 0.7.
    intro->runAction(platform::Sequence::create(
        platform::EaseBackOut::create(platform::ScaleTo::create(0.4f, 1.0f)),
        platform::DelayTime::create(kIntroTime - 0.7f), platform::FadeOut::create(0.3f),
        platform::CallFunc::create([alive, startedOn] {
            // If the battle has changed, the sequence is left alone; the caption still removes
            // itself in the next step.
            if (!alive.expired() && figures() == startedOn) {
                nextOpening();
            }
        }),
        platform::RemoveSelf::create()));
    return TriggerType::NONE;
}

void MutiScoreTrigger::initUseCount(GameData& data) {
    data.setLastingProp(kPropId, 1);
}

void MutiScoreTrigger::updateUseCount(GameData& data, int useCount) {
    setCount(data, kPropId, useCount);
}

// Sets the factor only. The animations and the badge come from startEffect, which is called
// separately.
TriggerType MutiScoreTrigger::trigger(MapData*, const platform::RefPtr<Bubble>&, platform::Ref*) {
    if (GameData* data = figures()) {
        data->setTimesForScore(mutileParameter);
    }
    return TriggerType::NONE;
}

void MutiScoreTrigger::startEffect(const Opening& opening) {
    AudioUtil.playEffect(g_name_music_item_extra);
    // Paired with hold(false) in finish, which is why each way out of this method has to lead to
    // finish.
    if (opening.hold) {
        opening.hold(true);
    }
    auto first = propart::armature(kEndlessOpenArmature);
    kindart::addSceneEffect(first, kOpeningZ, SceneLayerID.DISPLAY_LAYER);
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    // Converting the screen centre needs the parent, so the node is added to the layer before it
    // is placed.
    if (platform::Node* parent = first->getParent()) {
        first->setPosition(parent->convertToNodeSpace({visible.width / 2, visible.height / 2}));
    }
    kindart::play(first.get(), "Endless_JiaFen_02_Ani", true);
    auto second = propart::armature(kEndlessOpenArmature);
    if (platform::Node* panel = opening.launcherPanel) {
        const platform::Size size = panel->getContentSize();
        second->setPosition({size.width / 2, size.height / 2});
        panel->addChild(second);
    } else if (platform::Node* parent = first->getParent()) {
        // Without a HUD the second animation plays beside the first, so the opening keeps its length.
        parent->addChild(second, kOpeningZ);
        second->setPosition(first->getPosition());
    }
    platform::WeakRef<platform::Node> firstView(first.get());
    platform::WeakRef<platform::Node> secondView(second.get());
    platform::WeakRef<platform::Node> panel(opening.launcherPanel);
    const std::function<void(bool)> hold = opening.hold;
    const std::weak_ptr<const int> alive = lifeToken();
    // finish is copied into the callbacks, and the copies share this flag. The opening therefore
    // ends once, however often the movement reports Complete.
    auto done = std::make_shared<bool>(false);
    const auto finish = [this, alive, firstView, secondView, panel, hold, done] {
        if (alive.expired() || *done) {
            return;
        }
        *done = true;
        // Hidden at once but removed a moment later, because finish can run inside the second
        // armature's own movement callback.
        for (const auto& view : {firstView, secondView}) {
            if (platform::Node* node = view.get()) {
                node->setVisible(false);
                node->runAction(platform::Sequence::create(platform::DelayTime::create(kOpeningRemoveDelay),
                                                           platform::RemoveSelf::create()));
            }
        }
        // The battle is released before the next opening starts, so a hold which that opening sets
        // is not undone here.
        if (hold) {
            hold(false);
        }
        nextOpening();
        // If the panel has gone meanwhile this passes null, and effect then only marks the prop as
        // running.
        effect(panel.get());
    };
    if (second->getParent() == nullptr) {
        // Nowhere to play (no running battle scene): the opening ends at once.
        finish();
        return;
    }
    // An armature without movements would never report Complete, so a timer ends the opening
    // instead.
    if (second->isEmpty()) {
        second->runAction(platform::Sequence::create(platform::DelayTime::create(kPlaceholderOpening),
                                                     platform::CallFunc::create(finish)));
        return;
    }
    second->getAnimation()->setMovementEventCallFunc(
        [finish](platform::Armature*, platform::MovementEventType type, const std::string&) {
            if (type == platform::MovementEventType::Complete) {
                finish();
            }
        });
    kindart::play(second.get(), "Endless_JiaFen_03_Ani", true);
}

// _running is set even without a panel, so it tells that the prop is in force, not that a badge
// can be seen.
void MutiScoreTrigger::effect(platform::Node* launcherPanel) {
    _running = true;
    if (launcherPanel == nullptr) {
        return;
    }
    auto badge = propart::armature(kEndlessArmature);
    const platform::Size size = launcherPanel->getContentSize();
    badge->setPosition({size.width / 2, size.height / 2});
    launcherPanel->addChild(badge, kBadgeZ);
    kindart::play(badge.get(), "Endless_JiaFen_Ani");
    // The panel owns the badge; the weak reference simply turns null if the panel is destroyed
    // first.
    _view = platform::WeakRef<platform::Node>(badge.get());
}

TriggerType MutiScoreTrigger::pass(MapData*, const platform::RefPtr<Bubble>&) {
    stop();
    return TriggerType::NONE;
}

// Can be called repeatedly: after the first call _running is false and nothing more happens.
void MutiScoreTrigger::stop() {
    if (!_running) {
        return;
    }
    _running = false;
    if (platform::Node* badge = _view.get()) {
        badge->removeFromParent();
    }
    _view = {};
}

// Unlike stop(), this leaves the badge node where it is and only forgets it, so the panel still
// owns it.
void MutiScoreTrigger::exitSceneClear() {
    _running = false;
    _view = {};
}
