/*
 * Runs the launcher: it makes the loaded and the waiting bullet, fires or swaps them, and steps
 * the fired ones until they are removed. `init` prepares a battle and the come-out animation leads
 * to `initBullet`; from then on `fire` sends the loaded bullet off, and the waiting one slides up
 * and is replaced in `prepareReady`. `_ready` is false while a bullet slides, which blocks both
 * firing and swapping. New colours come from the stage's sequence first and then from weights that
 * follow the board. Delayed callbacks hold a weak pointer to `battle_` and do nothing once `clear`
 * has replaced it.
 */
#include "world/system/game/bullet/BulletController.h"
#include "config/GameNumbers.h"
#include "world/system/game/logic/PropSeqLogic.h"

#include <algorithm>
#include <numeric>

#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bullet/AssistantLogic.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/SceneEffect.h"
#include "world/utils/AudioUtil.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr const char* kArrowArmature = "02_FaSheQiu_Animation";
constexpr const char* kArrowMovement = "Launch_Arrow_Turn_Animation";
constexpr const char* kComeOutArmature = "02_QiuChuXian_Animation";
constexpr const char* kComeOutMovement = "02_QiuChuXian_Animation";
constexpr const char* kComeOutFrameEvent = "Ball_ComeOut_FrameEvent";
constexpr double kFirstWeight = 100;
constexpr int kWarningMoves = 5;
constexpr int kColorCount = 5;
// Launcher backgrounds by colour 1 to 5.
constexpr std::array<const char*, kColorCount> kFrames = {
    "launch_background_red.png", "launch_background_yellow.png", "launch_background_blue.png",
    "launch_background_green.png", "launch_background_purple.png"};
constexpr std::array<std::string_view, 3> kSwipes = {
    g_name_music_affair_ball_swipe_1, g_name_music_affair_ball_swipe_2, g_name_music_affair_ball_swipe_3};

bool isBoardColor(int color) {
    return color >= 1 && color <= kColorCount;
}

// Turns colour 1 to 5 into index 0 to 4. Colour 0 would wrap to a huge index, so callers check
// with `isBoardColor` first.
std::size_t slot(int color) {
    return static_cast<std::size_t>(color - 1);
}

void dispatch(const platform::Value& event) {
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(event);
    }
}

// Looks the event up in the animation's data before playing, so that `playComeOut` can tell
// whether waiting for it makes sense.
bool hasComeOutEvent(const platform::Armature& armature) {
    const platform::AnimationData* data = armature.getAnimation()->getAnimationData();
    const platform::MovementData* movement = data != nullptr ? data->find(kComeOutMovement) : nullptr;
    return movement != nullptr &&
           std::any_of(movement->events.begin(), movement->events.end(),
                       [](const platform::FrameEventData& e) { return e.name == kComeOutFrameEvent; });
}

}  // namespace

// ---- RunningBulletTable ----

void RunningBulletTable::add(const platform::RefPtr<Bullet>& bullet) {
    // The view is the key: a null bullet, or one whose view is already listed, is ignored.
    if (!bullet || find(bullet->_view.get()) != nullptr) {
        return;
    }
    entries_.emplace_back(bullet->_view.get(), bullet);
}

Bullet* RunningBulletTable::find(const platform::Node* view) const {
    for (const Entry& entry : entries_) {
        if (entry.first == view) {
            return entry.second.get();
        }
    }
    return nullptr;
}

bool RunningBulletTable::erase(const platform::Node* view) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [view](const Entry& entry) { return entry.first == view; });
    if (it == entries_.end()) {
        return false;
    }
    entries_.erase(it);
    return true;
}

// The copies hold references, so a caller can remove bullets from the table while looping over the
// result. Small tables fit into the fixed array without an allocation; a larger one goes into
// `more_` as a whole and is not split between the two.
RunningBulletTable::Snapshot RunningBulletTable::snapshot() const {
    Snapshot bullets;
    bullets.size_ = entries_.size();
    if (entries_.size() > bullets.inPlace_.size()) {
        bullets.more_.reserve(entries_.size());
        for (const Entry& entry : entries_) {
            bullets.more_.push_back(entry.second);
        }
        return bullets;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        bullets.inPlace_[i] = entries_[i].second;
    }
    return bullets;
}

// ---- Battle lifecycle ----

void BulletControllerModule::init(BattleView& scene, platform::Node& container, platform::Vec2 currentPos,
                                  platform::Vec2 nextPos, bool hasTopLimit) {
    // Clearing first removes the listeners of an earlier battle; otherwise each event would be
    // handled twice after a second `init`.
    clear();
    _scene = &scene;
    _container = &container;
    _currentPos = currentPos;
    _nextPos = nextPos;
    _hasTopLimit = hasTopLimit;
    _enableShoot = false;
    _ready = true;
    _currentBullet.reset();
    _nextBullet.reset();
    _runningBullet.clear();
    _colorTable = {};
    _nextScale = kNextScale;
    _isWin = false;
    _isPaused = false;
    _revertDaoJu = false;
    _isPropTech = false;
    _isUsingProp = false;
    _magicUI.reset();
    _spitLight.reset();
    _spitLightBack.reset();
    bulletsMade_ = false;

    registerListener(g_name_event_ui_exchangeBall, [this](const platform::Value&) { exchangeBullet(); });
    registerListener(g_name_event_bulletController_exchangeBullet,
                     [this](const platform::Value&) { exchangeBullet(); });
    registerListener(g_name_event_bulletController_removeBullet,
                     [this](const platform::Value& event) { removeBullet(event); });
    registerListener(g_name_event_bulletController_changeCurrentBullet,
                     [this](const platform::Value& event) { changeCurrentBullet(event); });
    registerListener(g_name_event_bulletController_setLaunchArrowTurnAnimationState,
                     [this](const platform::Value& event) { setLaunchArrowTurnAnimationState(event); });
    registerListener(g_name_event_bulletController_setAssistantPause,
                     [this](const platform::Value&) { setAssistantPause(); });
    registerListener(g_name_event_bulletController_setAssistantResume,
                     [this](const platform::Value&) { setAssistantResume(); });

    // The pause raises the count to 1 and the resume brings it back to 0, which leaves the hint
    // unpaused. In a Release stage `setAssistantResume` returns early, so the hint stays paused
    // there.
    _temAssiDelayNum = 0;
    setAssistantPause();
    setAssistantResume();

    // The weights must be filled before the first bullet is made, since its colour may be drawn
    // from them.
    initBulletColor();
    _colorSeqTable = readColorSequence(stageId());
    _colorSeqCount = static_cast<int>(_colorSeqTable.size());

    _backAni =
        platform::Sprite::createWithSpriteFrameName(std::string(backFrameFor(BubbleType::NormalBubble, 1)));
    _backAni->setPosition(_currentPos);
    _backAni->setScale(kBackScale);
    _backAni->setVisible(false);
    _backAni->runAction(platform::RepeatForever::create(platform::RotateBy::create(kBackTurnTime, 360)));
    addEffectNode(_backAni, -1);

    _arrowTurnAni = platform::ArmaturePool::instance().get(kArrowArmature);
    _arrowTurnAni->setPosition(_nextPos);
    _arrowTurnAni->setScale(kArrowScale);
    _arrowTurnAni->getAnimation()->play(kArrowMovement);
    _arrowTurnAni->setVisible(false);
    addEffectNode(_arrowTurnAni, -1);

    playComeOut();
    setAssistantOff();
}

void BulletControllerModule::playComeOut() {
    platform::RefPtr<platform::Armature> comeOut = platform::ArmaturePool::instance().get(kComeOutArmature);
    comeOut->setPosition(_currentPos);
    comeOut->setScale(kComeOutScale);
    addEffectNode(comeOut, -1);
    if (stageType() != StageType::Endless) {
        AudioUtil.playEffect(g_name_music_affair_ball_comeout);
    }
    const std::weak_ptr<const int> battle = battle_;
    platform::WeakRef<platform::Armature> weakComeOut(comeOut);
    // A weak reference is kept because the armature may be gone by the time its movement
    // completes.
    auto removeLater = [weakComeOut] {
        if (platform::Armature* armature = weakComeOut.get()) {
            armature->getAnimation()->stop();
            armature->runAction(platform::Sequence::create(platform::DelayTime::create(kComeOutRemoveDelay),
                                                           platform::RemoveSelf::create()));
        }
    };
    // With the frame event in the data, the bullets appear at that moment of the animation, and
    // the armature is removed after the movement completes.
    if (hasComeOutEvent(*comeOut)) {
        comeOut->getAnimation()->setFrameEventCallFunc(
            [this, battle](platform::Bone*, const std::string& name, int, int) {
                if (name == kComeOutFrameEvent && !battle.expired()) {
                    initBullet();
                }
            });
        comeOut->getAnimation()->setMovementEventCallFunc(
            [removeLater](platform::Armature*, platform::MovementEventType type, const std::string&) {
                if (type == platform::MovementEventType::Complete) {
                    removeLater();
                }
            });
        comeOut->getAnimation()->play(kComeOutMovement);
        return;
    }
    // Without the animation's frame event the first bullets come one frame later, after the scene has
    // set the moves count.
    removeLater();
    platform::Director::instance().scheduler().scheduleOnce(
        [this, battle](float) {
            if (!battle.expired()) {
                initBullet();
            }
        },
        nullptr, 0);
}

void BulletControllerModule::initBullet() {
    // A repeated frame event must not make a second pair of bullets. The flag is cleared by
    // `clear` and `init`.
    if (bulletsMade_ || !_scene) {
        return;
    }
    bulletsMade_ = true;
    // The loaded bullet comes first because `createNewBullet` counts what is already held. With
    // one move left it is made and the waiting slot stays empty; with two moves both are made.
    _currentBullet = createNewBullet(Bullet::State::prepare);
    changeBackAni();
    _nextBullet = createNewBullet(Bullet::State::wait);

    useProp();

    enableShoot();
    // Registered only after both slots are filled, so a change of the moves count before this
    // point does not reach `addBulletCount`.
    registerListener(g_name_event_data_moves,
                     [this](const platform::Value& event) { addBulletCount(event); });
    setAssistantOn();

    if (stageType() != StageType::Endless) {
        if (GameData* figures = gameData(); figures != nullptr && figures->_propSeqLogic != nullptr) {
            figures->_propSeqLogic->showPropEffect();
        }
    }
    dispatch(platform::Value::record({{"name", g_name_event_controller_bullet_init}}));
}

void BulletControllerModule::clear() {
    // Replacing the token makes the weak pointers in pending actions and scheduled calls expire,
    // so a late callback from the old battle cannot touch the new one.
    battle_ = std::make_shared<const int>(0);
    _scene.reset();
    _container.reset();
    _colorTable = {};
    _currentBullet.reset();
    _nextBullet.reset();
    _runningBullet.clear();
    if (g_gi != nullptr && g_gi->eventCenter) {
        for (const std::string& handle : _event_handler) {
            g_gi->eventCenter->removeEventListener(handle);
        }
    }
    _event_handler.clear();
    if (_backAni) {
        _backAni->stopAllActions();
    }
    _backAni.reset();
    _arrowTurnAni.reset();
    _bufferBullet.reset();
    _isUsingProp = false;
    _isBonus = false;
    _checkBullet.reset();
    _checkList.clear();
    _magicUI.reset();
    _spitLight.reset();
    _spitLightBack.reset();
    stopFirePrepare();
    volleyBullet_.reset();
    bulletsMade_ = false;
}

// ---- Play ----

void BulletControllerModule::step(float dt) {
    assistantStep(dt);
    volleyStep(dt);
    // Loops over a snapshot because a bullet may leave the table while the others are still being
    // stepped.
    for (const platform::RefPtr<Bullet>& bullet : _runningBullet.snapshot()) {
        bullet->step(dt);
    }
    _isPaused = false;
}

// Launches the loaded bullet and starts loading the waiting one. Without a loaded bullet, while
// one is sliding, or while shooting is disabled, the call has no effect.
void BulletControllerModule::fire(double radian) {
    if (!_ready || !_enableShoot || !_currentBullet) {
        return;
    }
    // This reference keeps the bullet in hand after `_currentBullet` is emptied further down.
    platform::RefPtr<Bullet> bullet = _currentBullet;
    if (!_isBonus) {
        stopFirePrepare();
    }
    _ready = false;
    bullet->setRadian(radian);
    bullet->setSpeed(Ruler::getBulletSpeed());
    bullet->setAccelerate(Ruler::getBulletAccelerate());

    BattleView* scene = _scene.get();
    // Special bullets are entered in the battle's item list under their id. A given ball is spent
    // first if there is one; otherwise the entry's `num` goes up by one. The first matching entry
    // ends the search.
    if (!_isBonus && bullet->_type != BubbleType::NormalBubble && scene != nullptr) {
        const platform::Value items = scene->battleStatistics().get("itemlist");
        for (std::size_t i = 0; i < items.size(); ++i) {
            platform::Value entry = items.at(i);
            if (entry.get("id").asInt() != bullet->_id) {
                continue;
            }
            if (scene->givenBalls(bullet->_id) > 0) {
                scene->spendGivenBall(bullet->_id);
            } else {
                entry.set("num", entry.get("num").asInt() + 1);
            }
            break;
        }
    }

    GameData* figures = gameData();
    // The guided flag counts for one shot and is cleared here. A bonus shot also passes true, so
    // neither of the two makes the bullet spend a prop from the stock.
    if (_isPropTech) {
        if (figures != nullptr && figures->_isFree) {
            figures->useFreeProp(bullet->_id);
        }
        bullet->normalShoot(true);
        _isPropTech = false;
    } else {
        bullet->normalShoot(_isBonus);
    }

    bullet->_state = Bullet::State::running;
    _runningBullet.add(bullet);
    if (isBoardColor(bullet->_color)) {
        // Halving makes the same colour less likely next time. With five colours at 100 each, the
        // fired one falls to 50 of 450, a chance of 1 in 9 instead of 1 in 5.
        _ranColorTable[slot(bullet->_color)] /= 2;
    }
    // Shooting stays blocked while a fire ball is under way; `removeBullet` allows it again.
    if (bullet->_type == BubbleType::FireBubble) {
        disableShoot();
    }
    if (bullet->_type == BubbleType::NormalBubble && hooks_.fairyChangeCount) {
        hooks_.fairyChangeCount(1);
    }

    // The slot is emptied before loading starts. The slide ends later, so `prepareReady` already
    // sees the count lowered by `chgMoves`: from 3 moves it finds 2 and makes a new waiting
    // bullet, from 2 it finds 1 and makes none.
    _currentBullet.reset();
    prepareBullet();
    if (figures != nullptr) {
        figures->chgMoves(-1);
    }

    _isUsingProp = false;
    hideBackAni();
    AudioUtil.playEffect(g_name_music_affair_ball_launch);
    hideArrow();
    setAssistantOff();
    setAssistantPause();
    _checkBullet.reset();
}

void BulletControllerModule::exchangeBullet() {
    if (!_ready || !_enableShoot || !_nextBullet || !_currentBullet || _isUsingProp || _revertDaoJu) {
        return;
    }
    // Blocks a shot or a second swap until the slide ends and `getReady` runs. Both moves are
    // relative, so a second one started halfway would leave the balls off their places.
    _ready = false;
    const platform::Vec2 toLauncher = _currentPos - _nextPos;
    // The ball coming into the launcher is drawn above the one leaving it.
    _nextBullet->_view->setLocalZOrder(1);
    const std::weak_ptr<const int> battle = battle_;
    _nextBullet->_view->runAction(
        platform::Sequence::create(platform::Spawn::create(platform::MoveBy::create(kLoadTime, toLauncher),
                                                           platform::ScaleTo::create(kLoadTime, 1)),
                                   platform::CallFunc::create([this, battle] {
                                       if (!battle.expired()) {
                                           getReady();
                                       }
                                   })));
    _currentBullet->_view->setLocalZOrder(0);
    _currentBullet->_view->runAction(platform::Spawn::create(
        platform::MoveBy::create(kLoadTime, -toLauncher), platform::ScaleTo::create(kLoadTime, _nextScale)));

    // The roles change at once, while the pictures are still sliding. The background is hidden now
    // and comes back in the new colour through `getReady`.
    std::swap(_currentBullet, _nextBullet);
    hideBackAni();
    playSwipeSound();
    setAssistantOn();
    hideArrow();
}

void BulletControllerModule::getReady() {
    _ready = true;
    if (!_isWin) {
        changeBackAni();
    }
}

void BulletControllerModule::changeColorCount(const ColorCounts& colorTable, bool) {
    _colorTable = colorTable;
    // The weights are brought in line with the new counts before `checkBulletColor` draws from
    // them, so a colour that has left the board has weight 0 by then.
    resetRandomTable();
    checkBulletColor();
    _checkBullet.reset();
    hideArrow();
}

void BulletControllerModule::checkBulletColor() {
    const int total = std::accumulate(_colorTable.begin(), _colorTable.end(), 0);
    // Colour 0 never counts as having left, so bullets without a board colour keep theirs. When
    // the whole board has no counted colour, the two held bullets are left alone as well.
    auto leftBoard = [this](int color) { return isBoardColor(color) && _colorTable[slot(color)] == 0; };
    if (total > 0 && _currentBullet && leftBoard(_currentBullet->_color)) {
        _currentBullet->changeColor(getRandomBulletColor());
        changeBackAni();
    }
    if (total > 0 && _nextBullet && leftBoard(_nextBullet->_color)) {
        _nextBullet->changeColor(getRandomBulletColor());
    }
    // Stored bullets are checked too, since they would otherwise come up later in a colour the
    // board no longer has.
    if (_bufferBullet) {
        for (BufferEntry& entry : *_bufferBullet) {
            if (leftBoard(entry.color)) {
                entry.color = getRandomBulletColor();
            }
        }
    }
}

void BulletControllerModule::removeRunningBullet(Bullet* bullet) {
    if (bullet == nullptr) {
        return;
    }
    // The table may hold the last reference, so this one keeps the bullet alive until the function
    // ends.
    platform::RefPtr<Bullet> keep(bullet);
    if (bullet->_physicsBody) {
        bullet->_physicsBody->removeFromWorld();
    }
    bullet->setSpeed(0);
    if (bullet->_view) {
        bullet->_view->removeFromParent();
    }
    _runningBullet.erase(bullet->_view.get());
}

void BulletControllerModule::removeAllRunningBullet() {
    // Each removal changes the table, so the loop runs over a copy.
    for (const platform::RefPtr<Bullet>& bullet : _runningBullet.snapshot()) {
        removeRunningBullet(bullet.get());
    }
}

void BulletControllerModule::removeBullet(const platform::Value& event) {
    auto* bullet = dynamic_cast<Bullet*>(event.get("bullet").asHandle().get());
    if (bullet == nullptr) {
        return;
    }
    // Ends the block that `fire` set for this kind. It happens before the removal and applies to
    // the fire ball alone.
    if (bullet->_type == BubbleType::FireBubble) {
        enableShoot();
    }
    removeRunningBullet(bullet);
}

void BulletControllerModule::addBulletCount(const platform::Value& event) {
    const std::int64_t old = event.get("old").asInt(0);
    const std::int64_t value = event.get("value").asInt(0);
    if (!_isWin &&
        ((old == 0 && value <= kWarningMoves) || (old > kWarningMoves && value <= kWarningMoves))) {
        AudioUtil.playEffect(g_name_music_affair_ball_5left);
    }
    // With one move left only the launcher was filled, so extra moves now fill the waiting slot.
    // If a bullet is still sliding, nothing is done here, because `prepareReady` makes the waiting
    // one when it arrives.
    if (old == 1 && value > 1 && _ready) {
        if (!_nextBullet) {
            _nextBullet = createNewBullet(Bullet::State::wait);
        }
    } else if (old == 0 && value > 0) {
        if (_isWin) {
            passEffect();
        } else if (!_nextBullet) {
            // At 0 moves both slots were empty and `_ready` stayed false after the last shot. The
            // new bullet starts in the waiting slot and slides up, and `prepareReady` then makes
            // the launcher ready again.
            _nextBullet = createNewBullet(Bullet::State::wait);
            prepareBullet();
        }
    }
}

// Pauses are counted, so two of them need two resumes before the hint runs again.
void BulletControllerModule::setAssistantPause() {
    _isAssistantPause = true;
    ++_temAssiDelayNum;
}

void BulletControllerModule::setAssistantResume() {
    _assistantDelay = 0;
    --_temAssiDelayNum;
    // The count has already gone down here, but in this stage type the flag stays set.
    if (stageType() == StageType::Release) {
        return;
    }
    if (_temAssiDelayNum == 0) {
        _isAssistantPause = false;
    }
}

// ---- Making and loading bullets ----

platform::RefPtr<Bullet> BulletControllerModule::createNewBullet(const std::string& state) {
    BattleView* scene = _scene.get();
    if (scene == nullptr) {
        return nullptr;
    }
    const GameData* figures = gameData();
    const int moves = figures != nullptr ? figures->getMoves() : 0;
    // The moves count the bullets held: a second one needs two moves, the first one move.
    const bool holding = _currentBullet || _nextBullet;
    // With 1 move and a bullet held, or with 0 moves, nothing is made. This comes before the
    // colour is drawn, so a refused bullet uses up no digit of the colour sequence.
    if ((moves <= 1 && holding) || moves <= 0) {
        return nullptr;
    }
    const bool forNextSlot = state == Bullet::State::wait;
    // Drawn in every case, so a bonus or stored bullet also uses up a sequence digit although its
    // own colour is decided elsewhere.
    int color = getRandomBulletColor();
    if (inTutorialStage()) {
        const MapData* board = mapData();
        // In the tutorial each slot takes the colour of one fixed cell. If that cell is empty or
        // holds no colour from 1 to 5, the drawn colour stays.
        const int tutorial = forNextSlot ? colorAt(board->_total_row - 3, 5) : colorAt(board->_total_row, 3);
        if (isBoardColor(tutorial)) {
            color = tutorial;
        }
    }

    platform::RefPtr<Bullet> bullet;
    if (_isBonus) {
        bullet = BulletFactory::createById(_bonusBulletId);
    } else if (forNextSlot && _bufferBullet && !_bufferBullet->empty()) {
        // Stored bullets are taken from the back, so the last one put in comes out first. They go
        // only to the waiting slot, and a bonus bullet takes precedence over them.
        const BufferEntry entry = _bufferBullet->back();
        _bufferBullet->pop_back();
        bullet = BulletFactory::createByTypeAndColor(entry.type, entry.color);
    } else {
        bullet = BulletFactory::createByTypeAndColor(BubbleType::NormalBubble, color);
    }

    bullet->_state = state;
    bullet->setHasTopLimit(_hasTopLimit);
    if (forNextSlot) {
        // The waiting ball is shown at `_nextScale`; `moveToLauncher` and `exchangeBullet` bring
        // it to 1 on its way up.
        bullet->_view->setScale(_nextScale);
        bullet->born(scene->atomDisplay(), _nextPos);
    } else {
        bullet->born(scene->atomDisplay(), _currentPos);
    }
    return bullet;
}

// Walks through the colours and takes each weight off `r` until nothing is left. With weights 100,
// 0, 50, 0, 0 and `r` 120, colour 1 leaves 20, colour 2 is skipped, and colour 3 is returned. The
// result is 0 when no weight is positive or `r` exceeds their sum.
int BulletControllerModule::pickWeighted(const ColorWeights& weights, double r) {
    for (int color = 1; color <= kColorCount; ++color) {
        const double weight = weights[slot(color)];
        if (weight <= 0) {
            continue;
        }
        r -= weight;
        if (r <= 0) {
            return color;
        }
    }
    return 0;
}

int BulletControllerModule::getRandomBulletColor() {
    MapData* board = mapData();
    if (board == nullptr) {
        return 0;
    }
    const double total = std::accumulate(_ranColorTable.begin(), _ranColorTable.end(), 0.0);
    if (_colorSeqCount > 0) {
        // The counter runs down while the index runs up: with four digits, counts 4, 3, 2, 1 read
        // indexes 0, 1, 2, 3.
        const int digit = _colorSeqTable[_colorSeqTable.size() - static_cast<std::size_t>(_colorSeqCount)];
        --_colorSeqCount;
        const int color = colorOfSequenceDigit(digit, *board);
        // A digit whose colour is no longer on the board is used up all the same, and the weighted
        // draw below decides instead.
        if (isBoardColor(color) && _colorTable[slot(color)] > 0) {
            return color;
        }
    }
    if (total > 0) {
        const int color = pickWeighted(_ranColorTable, board->random().nextDouble() * total);
        if (color != 0) {
            return color;
        }
    }
    // The board chooses when the weights are all 0 or the draw found no colour.
    return board->getRandomColor();
}

void BulletControllerModule::prepareBullet() {
    // Without a waiting bullet nothing slides, and after the last shot `_ready` stays false until
    // more moves arrive.
    if (!_nextBullet) {
        return;
    }
    moveToLauncher(*_nextBullet, [this] { prepareReady(); });
}

void BulletControllerModule::moveToLauncher(Bullet& bullet, std::function<void()> done) {
    const std::weak_ptr<const int> battle = battle_;
    // The move is relative, so the bullet must be resting at `_nextPos` when this starts.
    bullet._view->runAction(platform::Sequence::create(
        platform::Spawn::create(platform::MoveBy::create(kLoadTime, _currentPos - _nextPos),
                                platform::ScaleTo::create(kLoadTime, 1)),
        platform::CallFunc::create([this, battle, done = std::move(done)] {
            if (!battle.expired()) {
                done();
            }
        })));
}

void BulletControllerModule::prepareReady() {
    if (!_nextBullet) {
        return;
    }
    // The arrived bullet takes the launcher slot before the new one is made, so `createNewBullet`
    // counts it as held and asks for two moves. The replacement then overwrites the waiting slot,
    // with null if the moves do not suffice.
    _currentBullet = _nextBullet;
    _currentBullet->_state = Bullet::State::prepare;
    _nextBullet = createNewBullet(Bullet::State::wait);
    _ready = true;
    changeBackAni();
    setAssistantOn();
    _revertDaoJu = false;
}

// ---- Colours ----

void BulletControllerModule::initBulletColor() {
    _ranColorTable = {};
    _colorTable = {};
    const MapData* board = mapData();
    if (board == nullptr) {
        return;
    }
    for (int row = board->_currentRow; row <= board->_total_row; ++row) {
        for (int col = 1; col <= board->_total_col; ++col) {
            const int color = colorAt(row, col);
            if (isBoardColor(color)) {
                ++_colorTable[slot(color)];
                // Each colour present starts with the same weight however many bubbles it has: 30
                // of one colour and 2 of another both get 100.
                _ranColorTable[slot(color)] = kFirstWeight;
            }
        }
    }
}

// A colour that is gone gets weight 0, and one already in play keeps its weight, including earlier
// halvings. A colour that appears gets the average of those kept: with counts 4, 2, 3 and weights
// 100, 50, 0 the third gets 75.
void BulletControllerModule::resetRandomTable() {
    double sum = 0;
    int number = 0;
    std::vector<std::size_t> fresh;
    for (std::size_t i = 0; i < _colorTable.size(); ++i) {
        if (_colorTable[i] == 0) {
            _ranColorTable[i] = 0;
        } else if (_ranColorTable[i] == 0) {
            fresh.push_back(i);
        } else {
            sum += _ranColorTable[i];
            ++number;
        }
    }
    // With no kept colour there is nothing to average, so the starting weight is used, which also
    // avoids dividing by zero.
    const double average = number == 0 ? kFirstWeight : sum / number;
    for (std::size_t i : fresh) {
        _ranColorTable[i] = average;
    }
}

int BulletControllerModule::colorOfSequenceDigit(int digit, const MapData& mapData) {
    // The count is limited to the table's size, so the index below stays inside the table; a count
    // of 0 returns before the modulo.
    const int count = std::min<int>(mapData._color_count, static_cast<int>(mapData._color_table.size()));
    if (count <= 0) {
        return 0;
    }
    // Digits wrap around: with three colours, digits 1, 2, 3, 4 read indexes 1, 2, 0, 1.
    return mapData._color_table[static_cast<std::size_t>(digit % count)];
}

std::vector<int> BulletControllerModule::readColorSequence(int stageId) {
    if (g_mdata_c_colorsequence == nullptr) {
        return {};
    }
    const std::optional<mdata::c_colorsequence> row = g_mdata_c_colorsequence->getById(stageId);
    if (!row) {
        return {};
    }
    const std::string text = row->getColorseq();
    // One character outside 1 to 5 rejects the whole sequence, and the colours then come from the
    // weights alone.
    if (text.find_first_not_of("12345") != std::string::npos) {
        return {};
    }
    std::vector<int> digits;
    digits.reserve(text.size());
    for (char c : text) {
        digits.push_back(c - '0');
    }
    return digits;
}

int BulletControllerModule::colorAt(int row, int col) const {
    const MapData* board = mapData();
    if (board == nullptr) {
        return 0;
    }
    // An empty cell and a missing board both read as 0, which `isBoardColor` refuses.
    const platform::RefPtr<Bubble> bubble = board->getDataAt(row, col);
    return bubble ? bubble->_color : 0;
}

// ---- Art and sounds ----

std::string_view BulletControllerModule::backFrameFor(int type, int color) {
    // A colour from 1 to 5 decides the frame before the type is looked at; the switch serves
    // bullets without such a colour.
    if (isBoardColor(color)) {
        return kFrames[slot(color)];
    }
    switch (type) {
        case BubbleType::RainbowBubble:
            return "launch_background_white.png";
        case BubbleType::LavaBubble:
            return kFrames[slot(3)];
        default:
            return kFrames[slot(1)];
    }
}

void BulletControllerModule::changeBackAni() {
    // With an empty launcher the background keeps its state, so `fire` hides it explicitly.
    if (!_backAni || !_currentBullet) {
        return;
    }
    _backFrame.assign(backFrameFor(_currentBullet->_type, _currentBullet->_color));
    _backAni->setSpriteFrame(_backFrame);
    _backAni->setVisible(true);
}

void BulletControllerModule::hideBackAni() {
    if (_backAni) {
        _backAni->setVisible(false);
    }
}

void BulletControllerModule::hideArrow() {
    if (_arrowTurnAni) {
        _arrowTurnAni->setVisible(false);
    }
}

void BulletControllerModule::setAssistantOn() {
    _assistantEnable = true;
    // The timer restarts with every call, so the wait for the hint begins anew after each load or
    // swap.
    _assistantTimer = 0;
}

void BulletControllerModule::setAssistantOff() {
    _assistantEnable = false;
    _assistantTimer = 0;
}

void BulletControllerModule::addEffectNode(const platform::RefPtr<platform::Node>& node, int zOrder) {
    sceneEffect::add(node, zOrder, SceneLayerIdTable::BULLET_LAYER);
    // When the scene's effect layer did not take the node, it goes into the container given to
    // `init`. The parent check prevents adding it twice.
    if (node->getParent() == nullptr) {
        if (platform::Node* container = _container.get()) {
            container->addChild(node, zOrder);
        }
    }
}

void BulletControllerModule::playSwipeSound() {
    MapData* board = mapData();
    // This draws from the same generator as the weighted bullet colours, so an added or dropped
    // sound changes the colours that follow. Without a board the first sound is used.
    const std::int64_t pick = board != nullptr ? board->random().nextInt(1, 3) : 1;
    AudioUtil.playEffect(kSwipes[static_cast<std::size_t>(pick - 1)]);
}

void BulletControllerModule::registerListener(std::string_view name,
                                              std::function<void(const platform::Value&)> handler) {
    if (g_gi == nullptr || !g_gi->eventCenter) {
        return;
    }
    // The handle is kept so that `clear` can remove the listener, whose handler captures this
    // module.
    _event_handler.push_back(g_gi->eventCenter->addEventListener(name, std::move(handler)));
}

// ---- Battle facts ----

bool BulletControllerModule::inTutorialStage() const {
    const auto& flags = GAME_DATA_INFO.guideInBattle_level.value;
    const auto first = flags.find(1);
    // The flag must be present and 0. The board is checked here too, which lets `createNewBullet`
    // read its rows without a check of its own.
    return stageId() == kTutorialStage && first != flags.end() && first->second == 0 && mapData() != nullptr;
}

int BulletControllerModule::stageType() const {
    const BattleView* scene = _scene.get();
    return scene != nullptr ? scene->stageType() : 0;
}

int BulletControllerModule::stageId() const {
    const BattleView* scene = _scene.get();
    return scene != nullptr ? scene->stageId() : 0;
}

GameData* BulletControllerModule::gameData() const {
    return g_gi != nullptr ? g_gi->gameData.get() : nullptr;
}

MapData* BulletControllerModule::mapData() const {
    // The board is fetched through the scene on each call and is null without one, so callers
    // check the result before using it.
    const BattleView* scene = _scene.get();
    return scene != nullptr ? scene->getMapData() : nullptr;
}
