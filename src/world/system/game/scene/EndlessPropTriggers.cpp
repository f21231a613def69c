/*
 * Carries out the endless props: the time stop, the rebound, the shield, the impact rush and the
 * meteor shower. Each takes what it needs from the scene (scroll, buttons, shooting) through the
 * scene's counted holds, shows a stage armature on the display layer, and gives the holds back
 * when its move, rows or strikes are done. The shield and the rush keep their remaining uses in
 * the game's figures, where an absent entry means used up. The rush and the meteors remove bubbles
 * through the same events, eliminate first and drop second, and then have the scene trim the
 * board. On scene exit the effects let go of their nodes and sounds without touching the holds.
 */
#include "world/system/game/scene/EndlessPropTriggers.h"

#include <algorithm>
#include <cmath>

#include "config/GameNumbers.h"
#include "config/config.h"
#include "config/constName.h"
#include "game.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/system/GameEvents.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/rules/Battle.h"
#include "world/system/game/scene/EndlessModeScene.h"

namespace {

constexpr const char* kArmature = EndlessModeScene::kStageArmature;
constexpr int kEffectZ = 1007;
// The depths share the display layer, so the shield's dome draws over the other effects and the
// rush draws beneath them.
constexpr int kDomeZ = 10000;
constexpr int kRushZ = 129;
constexpr float kRushRiseTime = 0.4f;
// Pixels from the rush's clearing line down to the armature's origin; startEffect() subtracts it
// from the position only, so the line that eats bubbles is not shifted by it.
constexpr float kRushAniDrop = 275;
constexpr float kMeteorScale = 2;

platform::audio::EffectHandle playLoop(std::string_view sound) {
    return platform::audio::AudioEngine::instance().playEffect(std::string(sound), true);
}

// Takes the handle by reference and zeroes it, so a repeated call does nothing and a stale handle
// cannot stop a sound started later. 0 means that no sound is held.
void stopSound(platform::audio::EffectHandle& handle) {
    if (handle != 0) {
        platform::audio::AudioEngine::instance().stopEffect(handle);
        handle = 0;
    }
}

// Adds the node to the scene's display layer at the depth.
void addToDisplay(const platform::RefPtr<platform::Node>& node, int zOrder, EndlessModeScene& scene) {
    gameEvents::dispatch(platform::Value::record({{"name", std::string(g_name_event_ui_addSceneEffect)},
                                                  {"node", platform::RefPtr<platform::Ref>(node)},
                                                  {"zOrder", zOrder},
                                                  {"layerId", SceneLayerID.DISPLAY_LAYER}}));
    // A node still without a parent was not taken up by any listener of the event, so it is
    // attached directly. Testing the parent first avoids adding it twice.
    if (node->getParent() == nullptr) {
        if (platform::Node* layer = scene.getLayer(SceneLayerID.DISPLAY_LAYER)) {
            layer->addChild(node, zOrder);
        }
    }
}

// A node holding a fresh stage armature, hidden, on the display layer.
platform::RefPtr<platform::Armature> newEffect(platform::RefPtr<platform::Node>& holder, int zOrder,
                                               EndlessModeScene& scene) {
    // The holder is what gets positioned, moved and removed, while the armature under it can be
    // scaled or hidden by itself. A node that the caller's reference held before is released here
    // but not taken off its parent.
    holder = platform::Node::create();
    auto armature = platform::ArmaturePool::instance().get(kArmature);
    // Hidden until the caller has placed the holder; otherwise the effect could show at the
    // layer's origin first.
    armature->setVisible(false);
    holder->addChild(armature);
    addToDisplay(holder, zOrder, scene);
    return armature;
}

// A cell can still hold a bubble that is already on its way out. Filtering these keeps the rush
// and the meteors from eliminating the same bubble a second time.
bool stillOnBoard(const Bubble& bubble) {
    return bubble._state != Bubble::State::disappear && bubble._state != Bubble::State::fall && !bubble._fly;
}

// Cell positions are relative to the board layer, which scrolls. World space is the common ground
// for comparing them with the rush's line or for placing a meteor in another layer.
platform::Vec2 worldOfCell(EndlessModeScene& scene, int row, int col) {
    return scene.boardLayer()->convertToWorldSpace(scene.getBubblePositionAt(row, col));
}

}  // namespace

// ---- Time stop ----

void PauseTrigger::trigger() {
    // Both halves restart on repeated use: the animation is replaced by a new one and the scene
    // counts its hold from the start.
    playPauseAni();
    scene_.useAPauseBubble();
}

void PauseTrigger::playPauseAni() {
    // An earlier time stop may still be playing. Its view must leave the layer before newEffect()
    // overwrites the fields, since dropping the references alone would leave it showing under its
    // parent.
    if (_pauseani && _pauseview) {
        _pauseani->getAnimation()->stop();
        _pauseani->removeFromParent();
        _pauseview->removeFromParent();
    }
    _pauseani = newEffect(_pauseview, kEffectZ, scene_);
    _pauseview->setPosition(0.8f * g_resolutionSize.width, 0.345f * g_resolutionSize.height);
    // Remembers which armature this callback belongs to. A late Complete from a replaced animation
    // then fails the comparison and cannot clear the fields of the newer one.
    platform::WeakRef<platform::Armature> played(_pauseani.get());
    _pauseani->getAnimation()->setMovementEventCallFunc(
        [this, played](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
            if (type != platform::MovementEventType::Complete || armature != played.get()) {
                return;
            }
            // The node goes after this callback returns; the fields let go of it now.
            platform::RefPtr<platform::Node> view = std::move(_pauseview);
            _pauseani.reset();
            if (view) {
                view->runAction(platform::RemoveSelf::create());
            }
        });
    _pauseani->setVisible(true);
    _pauseani->getAnimation()->play("Endless_ShiJianJingZhi_Ani", -1, 0);
}

// Does nothing once the animation has completed, because the callback has emptied the field by
// then.
void PauseTrigger::pauseAni() {
    if (_pauseani) {
        _pauseani->getAnimation()->pause();
    }
}

void PauseTrigger::resumeAni() {
    if (_pauseani) {
        _pauseani->getAnimation()->resume();
    }
}

void PauseTrigger::exitScene() {
    _pauseani.reset();
    _pauseview.reset();
}

// ---- Rebound ----

double RebindTrigger::distanceFor(double d) {
    // The board goes up by kRows rows, but never so far that less than one row would show. At d =
    // kRows + 1 both branches give kRows pitches, so there is no jump; at d = 2.5 with a larger
    // kRows the move is 1.5 pitches and one row stays. Below d = 1 the result is negative and the
    // board moves down to one row.
    return d >= kRows + 1 ? kRows * EndlessModeScene::pitch() : (d - 1) * EndlessModeScene::pitch();
}

void RebindTrigger::trigger() {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_item_rebound));
    scene_.setButtonsEnabled(false);
    // Without this hold the scroll would pull the board down while the move pushes it up. The hold
    // and the disabled buttons are both undone in the callback after the move.
    scene_.stopMoving();
    const double d = scene_.getDiffRow();
    platform::WeakRef<EndlessModeScene> self(&scene_);
    scene_._mapView->runAction(platform::Sequence::create(
        platform::MoveBy::create(kMoveTime, {0, static_cast<float>(distanceFor(d))}),
        platform::CallFunc::create([self] {
            // The move can outlast the battle, so the scene is reached through a weak reference
            // and left alone when it has no battle any more.
            if (EndlessModeScene* scene = self.get(); scene != nullptr && scene->battle() != nullptr) {
                scene->setButtonsEnabled(true);
                scene->resumeMoving();
            }
        })));
    platform::logf(platform::LogLevel::Debug, "endless: rebound from {:.2f} rows shown", d);
    playRebindAni();
}

void RebindTrigger::playRebindAni() {
    platform::RefPtr<platform::Node> holder;
    auto armature = newEffect(holder, kEffectZ, scene_);
    // Only the parent keeps the holder alive once this method returns, so the callback holds it
    // weakly. A strong reference here would form a cycle from the holder through its armature back
    // to itself.
    platform::WeakRef<platform::Node> held(holder.get());
    armature->getAnimation()->setMovementEventCallFunc(
        [held](platform::Armature*, platform::MovementEventType type, const std::string&) {
            if (type == platform::MovementEventType::Complete) {
                if (platform::Node* node = held.get()) {
                    node->runAction(platform::RemoveSelf::create());
                }
            }
        });
    const double d = scene_.getDiffRow();
    // The effect follows the lower edge of the board: at d = kRows it sits at three quarters of
    // the screen height, and with two rows more it sits two pitches lower.
    lastAniPosition = {
        g_resolutionSize.width / 2,
        static_cast<float>(0.75 * g_resolutionSize.height - (d - kRows) * EndlessModeScene::pitch())};
    holder->setPosition(lastAniPosition);
    armature->getAnimation()->play("Endless_FanTan_Ani", -1, 0);
    armature->setVisible(true);
}

// ---- Shield ----

void ShieldTrigger::initUseCount() {
    if (GameData* data = EndlessModeScene::figures()) {
        data->setLastingProp(kPropId, 1);
    }
}

void ShieldTrigger::updateUseCount(int useCount) {
    GameData* data = EndlessModeScene::figures();
    if (data == nullptr) {
        return;
    }
    const int left = data->getLastingProp(kPropId).value_or(0) - useCount;
    // A count of zero or less is stored as no entry, not as 0, because stop() tests for the
    // entry's presence. With one use left, 1 - 1 = 0 removes the entry, and the next stop() takes
    // the dome down.
    data->setLastingProp(kPropId, left > 0 ? std::optional<int>(left) : std::nullopt);
}

void ShieldTrigger::effect() {
    _ani = newEffect(_view, kDomeZ, scene_);
    _ani->setLocalZOrder(1);
    const float half = _ani->getContentSize().height / 2;
    // Places the dome half its height below the line where endRow rows show.
    _view->setPosition(
        g_resolutionSize.width / 2,
        static_cast<float>(EndlessModeScene::kTopLimit - endRow * EndlessModeScene::pitch() - half));
    _ani->setVisible(true);
    _ani->getAnimation()->play("Endless_FangHuZhao_Ani");
    // Reported as soon as the dome stands, since the shield stays up while play goes on. The rush
    // reports only after it has ended.
    if (Battle* owner = scene_.battle()) {
        owner->propSequence().showPropEffect();
    }
}

void ShieldTrigger::trigger(double displayRow) {
    platform::audio::AudioEngine::instance().playEffect(std::string(g_name_music_item_shield));
    // Set before the board move because stop(), which the move calls at its end, gives the
    // controls back only for a running shield.
    _running = true;
    platform::logf(platform::LogLevel::Debug, "endless: the shield moves the board back to {} rows shown",
                   displayRow);
    scene_.moveMapToDisplayRow(displayRow, 0.5f, 2, [this] { stop(); });
}

void ShieldTrigger::stop() {
    const GameData* data = EndlessModeScene::figures();
    // The dome goes only when no use is left; a shield with uses remaining keeps it on screen
    // after the board move.
    if (_view && !(data != nullptr && data->getLastingProp(kPropId))) {
        _view->removeFromParent();
        _view.reset();
        _ani.reset();
    }
    if (_running) {
        // The board move has given the buttons, shooting and the scroll back already; releasing the
        // scroll hold once more would end another effect's hold.
        scene_.setButtonsEnabled(true);
        scene_.setShootEnabled(true);
        _running = false;
    }
}

void ShieldTrigger::exitScene() {
    _view.reset();
    _ani.reset();
    _running = false;
}

// ---- Impact rush ----

double ImpactTrigger::curvature() {
    const double hd = Ruler::getHhorizontalDistance();
    // Factor of the parabola that pastLine() subtracts from the line's height. At 5.5 horizontal
    // distances from the centre the drop is 8 * 30.25 / 121 = 2 row pitches.
    return 8 * EndlessModeScene::pitch() / (121 * hd * hd);
}

// Counts the rows from the one at height y upwards that the line's apex has reached, 0 while that
// row's bubbles are wholly above it. With a radius of half a pitch, a centre one pitch below the
// line gives ceil(1.5) = 2, and a centre exactly on the line gives 1.
int ImpactTrigger::rowsToCharge(double y, double limitY) {
    const double r = Ruler::getBubbleRadius();
    if (y - r >= limitY) {
        return 0;
    }
    return limitY - y > 0 ? static_cast<int>(std::ceil((limitY - y + r) / EndlessModeScene::pitch())) : 1;
}

// True once the bubble's lowest point is under the curve. The curve is highest at centreX and
// falls away to both sides, so the outer bubbles of a row are reached later than the middle ones.
bool ImpactTrigger::pastLine(platform::Vec2 p, double centreX, double limitY) {
    const double dx = p.x - centreX;
    return p.y - Ruler::getBubbleRadius() < limitY - curvature() * dx * dx;
}

void ImpactTrigger::startEffect() {
    stopSound(_musicEffect);
    _musicEffect = playLoop(g_name_music_item_rush);
    _isRunning = true;
    eaten = 0;
    scene_.setButtonsEnabled(false);
    scene_.setShootEnabled(false);
    // The scroll stands only while the effect rises; the callback after the rise releases it, and
    // the board then runs at the speed of the IMPACT state. The buttons and shooting stay off
    // until stop() or pass().
    scene_.stopMoving();
    scene_._rowState = EndlessModeScene::RowState::IMPACT;
    _ani = newEffect(_view, kRushZ, scene_);
    _view->setPosition(g_resolutionSize.width / 2,
                       static_cast<float>(EndlessModeScene::kTopLimit -
                                          kAniStartRow * EndlessModeScene::pitch() - kRushAniDrop));
    _ani->setVisible(true);
    _ani->getAnimation()->play("Endless_ChongCi_Ani");
    platform::WeakRef<EndlessModeScene> self(&scene_);
    _view->runAction(platform::Sequence::create(
        platform::MoveBy::create(
            kRushRiseTime, {0, static_cast<float>(EndlessModeScene::pitch() * (kAniStartRow - startRow))}),
        platform::CallFunc::create([self] {
            if (EndlessModeScene* scene = self.get()) {
                scene->resumeMoving();
            }
        })));
    // The apex is set at startRow, where the rise ends, and converted to world space because
    // trigger() compares it with world positions of cells. It then stays fixed while the board
    // moves past it.
    const platform::Vec2 apex{
        g_resolutionSize.width / 2,
        static_cast<float>(EndlessModeScene::kTopLimit - startRow * EndlessModeScene::pitch())};
    platform::Node* layer = scene_.getLayer(SceneLayerID.DISPLAY_LAYER);
    const platform::Vec2 world = layer != nullptr ? layer->convertToWorldSpace(apex) : apex;
    _center = world.x;
    _limitY = world.y;
    // Makes the first trigger() begin counting from the board's lowest row as it is then.
    _lastCleanRow.reset();
    platform::logf(platform::LogLevel::Debug, "endless: the impact rush starts with {} rows",
                   EndlessModeScene::figures() != nullptr
                       ? EndlessModeScene::figures()->getLastingProp(kPropId).value_or(0)
                       : 0);
}

// Charges the rush for rows and returns how many were really paid. With 3 left, a charge of 2
// stores 1 and returns 2; with 2 left, a charge of 5 ends the rush and returns 2. Callers must
// expect _isRunning to be false afterwards.
int ImpactTrigger::updateUseCount(int useCount) {
    GameData* data = EndlessModeScene::figures();
    if (data == nullptr) {
        return 0;
    }
    if (!_isRunning) {
        data->setLastingProp(kPropId, std::nullopt);
        return 0;
    }
    const int left = data->getLastingProp(kPropId).value_or(0);
    if (left - useCount > 0) {
        data->setLastingProp(kPropId, left - useCount);
        return useCount;
    }
    data->setLastingProp(kPropId, std::nullopt);
    platform::logf(platform::LogLevel::Debug, "endless: the impact rush has spent its rows");
    if (Battle* owner = scene_.battle()) {
        owner->launcher().checkBulletColor();
    }
    // startEffect() forced the row state to IMPACT; here it is worked out again for normal play.
    scene_.checkRowState();
    stop();
    if (Battle* owner = scene_.battle()) {
        // Comes after stop(), so the rush's view is gone and its buttons and shooting are back
        // before the prop sequence is told.
        owner->propSequence().showPropEffect();
    }
    return left;
}

void ImpactTrigger::trigger() {
    MapData* board = scene_.getMapData();
    if (!_isRunning || board == nullptr) {
        return;
    }
    // The marker is the topmost row charged so far, and it moves towards row 1 as the board comes
    // down. If row 20 is one pitch below the line and the radius half a pitch, two rows are
    // charged and the marker becomes 18, the first row clear of the apex.
    if (!_lastCleanRow) {
        _lastCleanRow = scene_._total_row;
    }
    const double y = worldOfCell(scene_, *_lastCleanRow, 1).y;
    *_lastCleanRow -= updateUseCount(rowsToCharge(y, _limitY));
    std::vector<platform::RefPtr<Bubble>> eatenNow;
    bool bossEaten = false;
    // Rows above the marker need no look, as the apex is the curve's highest point. The rows below
    // are all scanned again, not just the newly charged ones, because their outer bubbles may pass
    // the curve only now. The marker can fall below 1, hence the lower bound.
    for (int row = std::max(*_lastCleanRow, 1); row <= board->_total_row; ++row) {
        for (int col = 1; col <= board->_total_col; ++col) {
            platform::RefPtr<Bubble> bubble = board->getDataAt(row, col);
            if (!bubble || bubble->_clear == 0 || !stillOnBoard(*bubble)) {
                continue;
            }
            if (pastLine(worldOfCell(scene_, row, col), _center, _limitY)) {
                eatenNow.push_back(bubble);
                // Noted while collecting, before the elimination events can change the board.
                // Either type counts as the boss.
                bossEaten = bossEaten || bubble->_type == BubbleType::Morgana ||
                            bubble->_type == BubbleType::FillBubble;
            }
        }
    }
    if (!eatenNow.empty()) {
        eaten += static_cast<int>(eatenNow.size());
        // The order matters: the list is eliminated first, then what lost its support drops, and
        // only then does checkTotalRow() trim the board and test the goal.
        gameEvents::dispatch(
            platform::Value::record({{"name", std::string(g_name_event_controller_bubbleEliminate)},
                                     {"eliminateList", RuleServices::listOf(eatenNow)}}));
        gameEvents::announce(g_name_event_controller_do_eliminate_and_drop);
        scene_.checkTotalRow(10);
        gameEvents::announce(g_name_event_controller_judgeStep);
    }
    // When the charge above has already ended the rush, its clean-up and its report to the prop
    // sequence are done; testing the flag again keeps them from happening twice.
    if (bossEaten && _isRunning) {
        platform::logf(platform::LogLevel::Debug, "endless: the impact rush has eaten the boss");
        _lastCleanRow.reset();
        pass();
        if (Battle* owner = scene_.battle()) {
            owner->propSequence().showPropEffect();
        }
    }
}

void ImpactTrigger::removeAni() {
    if (_view) {
        _view->removeFromParent();
    }
    _view.reset();
    _ani.reset();
}

// Ends a rush whose rows are spent. It leaves the scroll hold alone, unlike pass(), and when no
// rush runs it only drops the stored rows and the sound.
void ImpactTrigger::stop() {
    stopSound(_musicEffect);
    if (!_isRunning) {
        if (GameData* data = EndlessModeScene::figures()) {
            data->setLastingProp(kPropId, std::nullopt);
        }
        return;
    }
    scene_.setButtonsEnabled(true);
    scene_.setShootEnabled(true);
    removeAni();
    _isRunning = false;
}

// Ends the rush early because the boss is gone: the scroll is released as well, and rows not yet
// used are forfeited.
void ImpactTrigger::pass() {
    stopSound(_musicEffect);
    GameData* data = EndlessModeScene::figures();
    if (!_isRunning) {
        if (data != nullptr) {
            data->setLastingProp(kPropId, std::nullopt);
        }
        return;
    }
    scene_.setShootEnabled(true);
    scene_.resumeMoving();
    // The buttons come back too: nothing else would give them back before the next stage.
    scene_.setButtonsEnabled(true);
    removeAni();
    if (data != nullptr) {
        data->setLastingProp(kPropId, std::nullopt);
    }
    _isRunning = false;
}

void ImpactTrigger::exitScene() {
    stopSound(_musicEffect);
    _view.reset();
    _ani.reset();
    _isRunning = false;
}

// ---- Meteor shower ----

bool MeteorTrigger::eligible(const Bubble& bubble) {
    const int id = bubble._id;
    const bool kind = (id >= 100 && id <= 130) || (id >= 151 && id <= 158) ||
                      id == BubbleId::FireGragonBubble || id == BubbleId::VineFillBubble;
    // _isfire marks a bubble that a meteor has already claimed, as target or as neighbour, so no
    // bubble is chosen by two meteors.
    return kind && !bubble._isfire && stillOnBoard(bubble);
}

void MeteorTrigger::trigger() {
    if (running) {
        return;
    }
    running = true;
    turnsDone_ = 0;
    stopSound(_meteorAudio);
    _meteorAudio = playLoop(g_name_music_item_meteor);
    scene_.setButtonsEnabled(false);
    ani_ = newEffect(view_, kEffectZ, scene_);
    ani_->setScale(kMeteorScale);
    platform::WeakRef<platform::Armature> played(ani_.get());
    // The shower has two possible ends. If the last strike comes while its animation plays, this
    // callback finishes it; if the animation is over by then, turnsDone_ is still short here and
    // strike() finishes it.
    ani_->getAnimation()->setMovementEventCallFunc(
        [this, played](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
            if (type == platform::MovementEventType::Complete && armature == played.get()) {
                armature->setVisible(false);
                if (turnsDone_ == kMeteors) {
                    finish();
                }
            }
        });
    platform::WeakRef<EndlessModeScene> self(&scene_);
    // All meteors are scheduled at once on the one view: meteor i aims after (i - 1) * kInterval
    // seconds and strikes kStrikeDelay later. They share a single armature, which is moved and
    // restarted for each.
    for (int i = 1; i <= kMeteors; ++i) {
        view_->runAction(platform::Sequence::create(
            platform::DelayTime::create(static_cast<float>(i - 1) * kInterval),
            platform::CallFunc::create([this, self, i] {
                EndlessModeScene* scene = self.get();
                MapData* board = scene != nullptr ? scene->getMapData() : nullptr;
                if (board == nullptr || scene->battle() == nullptr) {
                    return;
                }
                platform::RefPtr<Bubble> target = getAChooseBubble(*board);
                platform::WeakRef<Bubble> weak(target.get());
                if (target) {
                    // Claimed when aimed at, not when struck, so a meteor that aims during the
                    // delay picks another bubble.
                    target->_isfire = true;
                    if (platform::Node* layer = view_->getParent()) {
                        view_->setPosition(
                            layer->convertToNodeSpace(worldOfCell(*scene, target->_row, target->_col)));
                    }
                    ani_->getAnimation()->play("Endless_LiuXing_Ani", -1, 0);
                    ani_->setVisible(true);
                }
                // Scheduled even when no target was found: strike() must count every meteor, or
                // turnsDone_ would never reach kMeteors and the buttons would stay disabled.
                view_->runAction(platform::Sequence::create(platform::DelayTime::create(kStrikeDelay),
                                                            platform::CallFunc::create([this, self, i, weak] {
                                                                if (self.get() != nullptr) {
                                                                    strike(i, weak);
                                                                }
                                                            })));
            })));
    }
}

void MeteorTrigger::strike(int meteor, platform::WeakRef<Bubble> weak) {
    ++turnsDone_;
    MapData* board = scene_.getMapData();
    Bubble* target = weak.get();
    // Between aim and strike the target may have been shot away or dropped. It counts only if it
    // still exists and its own cell still holds it; otherwise the meteor is spent without effect.
    if (board != nullptr && target != nullptr &&
        board->getDataAt(target->_row, target->_col).get() == target) {
        std::vector<platform::RefPtr<Bubble>> list = getNeiborTarget(*target, *board);
        // The list's reference also keeps the target alive through the events below, so the raw
        // pointer can still be used after the board has let go of it.
        list.emplace_back(target);
        struck.push_back({target->_row, target->_col});
        platform::logf(platform::LogLevel::Debug, "endless: meteor {} strikes ({}, {}) with {} more", meteor,
                       target->_row, target->_col, list.size() - 1);
        const platform::Value listed = RuleServices::listOf(list);
        gameEvents::dispatch(platform::Value::record(
            {{"name", std::string(g_name_event_controller_checkFog)}, {"list", listed}}));
        gameEvents::dispatch(platform::Value::record(
            {{"name", std::string(g_name_event_controller_bubbleEliminate)}, {"eliminateList", listed}}));
        gameEvents::announce(g_name_event_controller_do_eliminate_and_drop);
        // The elimination may leave the struck bubble in its cell. It is then taken out directly,
        // before the board is trimmed, so that its row does not count as occupied.
        if (board->getDataAt(target->_row, target->_col).get() == target) {
            board->setDataAt(target->_row, target->_col, nullptr);
        }
        scene_.checkTotalRow(10);
    }
    // The shower ends when the last meteor's animation has played; when it plays no more, at once.
    if (turnsDone_ == kMeteors && !(ani_ && ani_->getAnimation()->isPlaying())) {
        finish();
    }
}

void MeteorTrigger::finish() {
    // Both the animation callback and strike() can get here; the flag lets the buttons be given
    // back once per shower.
    if (!running) {
        return;
    }
    running = false;
    platform::RefPtr<platform::Node> view = std::move(view_);
    ani_.reset();
    if (view) {
        // Pending actions are cancelled before the removal is queued; the other way round the
        // removal itself would be cancelled. Removal goes through an action because this can run
        // inside a callback of the armature under this view.
        view->stopAllActions();
        view->runAction(platform::RemoveSelf::create());
    }
    scene_.setButtonsEnabled(true);
    stopSound(_meteorAudio);
}

platform::RefPtr<Bubble> MeteorTrigger::getAChooseBubble(MapData& mapdata) {
    std::vector<platform::RefPtr<Bubble>> candidates;
    // Outside the Release stage type, rows up to and including _currentRow are not aimed at.
    const int first = scene_.stageType() == StageType::Release ? 1 : std::max(mapdata._currentRow + 1, 1);
    for (int row = first; row <= mapdata._total_row; ++row) {
        for (int col = 1; col <= mapdata._total_col; ++col) {
            if (platform::RefPtr<Bubble> bubble = mapdata.getDataAt(row, col); bubble && eligible(*bubble)) {
                candidates.push_back(bubble);
            }
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    const auto n = static_cast<int>(candidates.size());
    int k = 0;
    // Favours the lowest candidates: the list runs from the top row down, and each draw above 5
    // steps one place back from its end. With 3 candidates, draws of 8, 7 and 2 give k = 2 and so
    // index 0; one more high draw wraps round to the last candidate. The empty check above keeps n
    // from being 0 in the modulo.
    while (platform::Random::shared().nextInt(1, 10) > 5) {
        k = (k + 1) % n;
    }
    return candidates[static_cast<std::size_t>(n - 1 - k)];
}

// Collects the eligible bubbles around the target and claims them at once. The target is not in
// the list; strike() adds it.
std::vector<platform::RefPtr<Bubble>> MeteorTrigger::getNeiborTarget(const Bubble& target, MapData& mapdata) {
    std::vector<platform::RefPtr<Bubble>> list;
    mapdata.getHelper().forEachNeighboor(target._row, target._col, [&](int row, int col, int) {
        // A cell at the edge has neighbours outside the board, which must be dropped before the
        // lookup.
        if (!mapdata.isLegal(row, col)) {
            return;
        }
        if (platform::RefPtr<Bubble> bubble = mapdata.getDataAt(row, col); bubble && eligible(*bubble)) {
            bubble->_isfire = true;
            list.push_back(bubble);
        }
    });
    return list;
}

void MeteorTrigger::exitScene() {
    stopSound(_meteorAudio);
    running = false;
    view_.reset();
    ani_.reset();
}

// The rebound is not called because its code keeps no node or sound: its effect belongs to the
// display layer alone.
void EndlessProps::exitScene() {
    pause.exitScene();
    shield.exitScene();
    impact.exitScene();
    meteor.exitScene();
}
