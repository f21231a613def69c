// The launcher's props (applied at the start, loaded, taken back or replaced during play, the endless
// props and the magic wand's opening), the endless bonus bullets, the idle aim hint, the swap arrow and
// the win volley.
#include <cmath>
#include <numbers>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/scene/Actions.h"
#include "platform/scene/LayerColor.h"
#include "resList.h"
#include "world/system/game/bullet/AssistantLogic.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/bullet/BulletFactory.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/PropController.h"
#include "world/system/game/logic/Ruler.h"
#include "world/utils/AudioUtil.h"
#include "world/utils/GAME_DATA_INFO.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The two lights of the win volley are taken from the pool under this same armature name; the
// movement played on an instance decides which effect it shows.
constexpr const char* kArrowArmature = "02_FaSheQiu_Animation";
constexpr const char* kArrowMovement = "Launch_Arrow_Turn_Animation";
constexpr const char* kSpitLightMovement = "Launch_Spit_Light_Animation";
constexpr const char* kSpitLightBackMovement = "Launch_Spit_LightBack_Animation";
// The aim hint: idle seconds before the scan, and the display timer's threshold.
constexpr double kAssistantIdle = 5;
constexpr double kAssistantShow = 2;
// The volley's throw: sideways up to ±250, upward 1500 plus up to 200.
constexpr int kThrowSide = 250;
constexpr int kThrowUp = 1500;
constexpr int kThrowUpMore = 200;
// The wand's black layer over the board panel, under the board's own layers.
constexpr std::uint8_t kMagicDimOpacity = 120;
constexpr int kMagicDimZ = 2;
constexpr float kMagicDimWidth = 1080;
constexpr float kMagicDimHeight = 1920;
constexpr int kMagicPanelZ = 10;
constexpr const char* kMagicDimName = "_layerColor";
// The score multiplier and the impact prop's budget of rows.
constexpr double kPropScoreTimes = 1.25;
constexpr int kImpactRows = 50;

// A field that is absent and a field that is present but falsy both read as false, so senders may
// leave a flag out.
bool flagOf(const platform::Value& event, std::string_view field) {
    return event.has(field) && event.get(field).truthy();
}

// The result points at the element in the stock list itself, not at a copy, so read it at once and
// do not keep it. Null means the list has no record of this prop.
PropInfo* stockRecord(std::int64_t propType) {
    for (PropInfo& info : GAME_DATA_INFO.propInfos_t.value) {
        if (info.propType == propType) {
            return &info;
        }
    }
    return nullptr;
}

// The first stage-log entry of the prop counts one more use.
void countInStageLog(BattleView* scene, int id) {
    if (scene == nullptr) {
        return;
    }
    platform::Value items = scene->battleStatistics().get("itemlist");
    for (std::size_t i = 0; i < items.size(); ++i) {
        platform::Value entry = items.at(i);
        if (entry.get("id").asInt() == id) {
            entry.set("num", entry.get("num").asInt() + 1);
            return;
        }
    }
}

// The event is dropped silently while the game object or its event centre does not exist.
void send(const platform::Value& event) {
    if (g_gi != nullptr && g_gi->eventCenter) {
        g_gi->eventCenter->dispatchEvent(event);
    }
}

// Lava is deliberately outside this test's result: with a lava ball loaded the swap arrow can
// still be shown, and a rainbow or fire ball is loaded on top of it instead of replacing it.
bool isPropBall(int id) {
    return id == PropId::Rainbow || id == PropId::Fire;
}

}  // namespace

// ---- Props ----

void BulletControllerModule::useProp() {
    GameData* figures = gameData();
    if (figures == nullptr) {
        return;
    }
    if (figures->getIsUsedProp()) {
        const std::vector<int> chosen = figures->getPropList();
        // The whole choice is queued before the first prop is applied, so the sequence already
        // knows every id when the effects begin.
        if (figures->_propSeqLogic != nullptr) {
            for (int id : chosen) {
                figures->_propSeqLogic->addProp(id);
            }
        }
        for (int id : chosen) {
            changeCurrentBullet(
                platform::Value::record({{"id", id}, {"isFirst", true}, {"isPropTech", false}}));
        }
        // Flag and list are emptied together once the props are applied; otherwise the next call
        // would apply the same choice again.
        figures->setIsUsedProp(false);
        figures->setPropList({});
    }
    if (figures->_isFree && figures->_propSeqLogic != nullptr) {
        // The hand-over of a rewarded restart's free props comes first.
        figures->_propSeqLogic->addProp(-1);
    }
}

void BulletControllerModule::changeCurrentBullet(const platform::Value& event) {
    const int id = static_cast<int>(event.get("id").asInt(0));
    // The flag is only raised here. An event without it leaves an earlier true standing, which is
    // why the ten moves case, which loads no bullet, has to clear it itself.
    if (flagOf(event, "isPropTech")) {
        _isPropTech = true;
    }
    if (flagOf(event, "isFirst")) {
        applyStartProp(id);
    } else {
        applyPlayProp(id, event);
    }
}

void BulletControllerModule::applyStartProp(int id) {
    if (id != PropId::Lava) {
        countInStageLog(_scene.get(), id);
    }
    GameData* figures = gameData();
    switch (id) {
        case PropId::Lava:
            setPropBubble(id);
            // setPropBubble has just set this to true. Clearing it afterwards makes the lava ball
            // count as an ordinary loaded bullet, not as a prop tapped during play, which would
            // block swapping; the two lines cannot change places.
            _isUsingProp = false;
            break;
        case PropId::TenMoves:
            // Chosen before play, the moves arrive as the opening sequence's; a guide's hand-over has the
            // battle play them.
            if (_isPropTech && propHooks_.tenMoves) {
                propHooks_.tenMoves();
            }
            // Nothing is loaded for the next shot to carry the hand-over.
            _isPropTech = false;
            break;
        case PropId::Score:
            if (figures != nullptr) {
                figures->setLastingProp(id, 1);
                figures->setTimesForScore(kPropScoreTimes);
            }
            break;
        case PropId::Impact:
            if (figures != nullptr) {
                figures->setLastingProp(id, kImpactRows);
            }
            break;
        case PropId::Shield:
        case PropId::LongLine:
            if (figures != nullptr) {
                figures->setLastingProp(id, 1);
            }
            break;
        default:
            break;
    }
}

// True when the loaded bullet is one of the free props of a rewarded restart and the request does
// not come with isPropTech. Such a ball may not be taken back, replaced, or covered by the magic
// wand. The bullet is tested for null before its id is read.
bool BulletControllerModule::rewardLocked(const platform::Value& event) const {
    const GameData* figures = gameData();
    return figures != nullptr && figures->_isFree && !flagOf(event, "isPropTech") && _currentBullet &&
           figures->isFreeProp(_currentBullet->_id);
}

void BulletControllerModule::applyPlayProp(int id, const platform::Value& event) {
    if (!_ready || !_enableShoot || !_currentBullet) {
        return;
    }
    const int cur = _currentBullet->_id;
    const bool propTech = flagOf(event, "isPropTech");
    // Tapping the prop that is already loaded takes it back. This test must stay ahead of the ball
    // cases below, which would otherwise load a second ball of the same id.
    if (id == cur) {
        if (!rewardLocked(event)) {
            takeBackProp(cur);
        }
        return;
    }
    // These props load no bullet: the effect is left to the installed hook, and the use is counted
    // here at once instead of with a later shot.
    if (id == PropId::Rebind || id == PropId::Pause || id == PropId::Meteor) {
        if (propHooks_.endlessProp) {
            propHooks_.endlessProp(id);
        }
        countInStageLog(_scene.get(), id);
        PropController().useAprop(id);
        return;
    }
    // One prop ball gives way to another in place. With a rainbow ball loaded, choosing fire ends
    // here and the moves stay as they are; with a normal or lava bullet loaded, it goes on to
    // setPropBubble, which pushes the loaded bullet to the next slot and adds a move.
    if (cur != PropId::Lava && isPropBall(id) && _currentBullet->_type != BubbleType::NormalBubble) {
        if (!rewardLocked(event)) {
            replaceProp(cur, id, propTech);
        }
        return;
    }
    if (id == PropId::Magic) {
        if (!rewardLocked(event)) {
            openMagicWand(event);
        }
        return;
    }
    if (isPropBall(id)) {
        if (!propTech) {
            refreshPropCount(id, true);
        }
        if (id == PropId::Fire) {
            startFirePrepare();
        }
        setPropBubble(id);
    }
}

void BulletControllerModule::refreshPropCount(int id, bool lowered) {
    const PropInfo* record = stockRecord(id);
    if (record == nullptr) {
        return;
    }
    // The event carries a number for display and the record itself is not changed. With propSum 3
    // and localGivNum 1, a lowered refresh sends 3 when freeNum is 0, but 4 when freeNum is 1,
    // since a free use takes nothing from the stock.
    const std::int64_t k = lowered && record->freeNum <= 0 ? 1 : 0;
    send(platform::Value::record({{"name", g_name_event_ui_refreshPropUi},
                                  {"id", id},
                                  {"num", record->propSum + record->localGivNum - k}}));
}

void BulletControllerModule::takeBackProp(int cur) {
    _revertDaoJu = true;
    refreshPropCount(cur, false);
    stopFirePrepare();
    _isUsingProp = false;
    removeRunningBullet(_currentBullet.get());
    _currentBullet.reset();
    if (GameData* figures = gameData()) {
        // Cancels the move that setPropBubble added. One step is enough even after a replacement,
        // as replaceProp leaves the moves alone: 12 moves become 13 with a rainbow ball, stay 13
        // when fire replaces it, and return to 12 here.
        figures->chgMoves(-1);
    }
    playSwipeSound();
    hideBackAni();
    // Cleared before the slide starts, so that prop changes and swaps are refused while the
    // launcher is empty and the next bullet is on its way.
    _ready = false;
    if (!_nextBullet) {
        return;
    }
    _nextBullet->_view->setLocalZOrder(1);
    moveToLauncher(*_nextBullet, [this] { prepareReady(); });
}

void BulletControllerModule::replaceProp(int cur, int id, bool propTech) {
    // The old ball's loop has to end before the new ball's may begin further down; when fire is
    // replaced by rainbow, no sound follows.
    stopFirePrepare();
    refreshPropCount(cur, false);
    if (!propTech) {
        refreshPropCount(id, true);
    }
    platform::RefPtr<Bullet> ball = BulletFactory::createById(id);
    ball->_state = Bullet::State::prepare;
    ball->setHasTopLimit(_hasTopLimit);
    removeRunningBullet(_currentBullet.get());
    if (BattleView* scene = _scene.get()) {
        ball->born(scene->atomDisplay(), _currentPos);
    }
    _currentBullet = ball;
    changeBackAni();
    if (id == PropId::Fire) {
        startFirePrepare();
    }
    // Forgetting the scanned bullet makes assistantStep see a mismatch on its next scan frame and
    // start the sweep again for the new ball.
    _checkBullet.reset();
}

void BulletControllerModule::openMagicWand(const platform::Value& event) {
    platform::Node* mainUi =
        event.has("MainUi") ? dynamic_cast<platform::Node*>(event.get("MainUi").asHandle().get()) : nullptr;
    platform::RefPtr<platform::Node> panel;
    if (createMagicPanel) {
        panel = createMagicPanel(mainUi);
    }
    // The hook may return a panel it has already attached, so just a panel without a parent is
    // added here.
    if (panel && mainUi != nullptr && panel->getParent() == nullptr) {
        mainUi->addChild(panel, kMagicPanelZ);
    }
    if (BattleView* scene = _scene.get()) {
        if (platform::Node* boardPanel = scene->boardPanel()) {
            // A layer left from an earlier opening is removed first; two of them on top of each
            // other would darken the panel twice.
            if (platform::Node* old = boardPanel->getChildByName(kMagicDimName)) {
                old->removeFromParent();
            }
            // The whole panel darkens behind the board's own layers.
            platform::Size size = boardPanel->getContentSize();
            if (size.width <= 0 || size.height <= 0) {
                size = {kMagicDimWidth, kMagicDimHeight};
            }
            auto dim = platform::LayerColor::create(platform::Color4B{0, 0, 0, kMagicDimOpacity}, size.width,
                                                    size.height);
            dim->setName(kMagicDimName);
            boardPanel->addChild(dim, kMagicDimZ);
        }
    }
    disableShoot();
    if (_isPropTech) {
        _magicUI = panel;
    }
    send(platform::Value::record({{"name", g_name_event_prop_findAllKindBubble}, {"isAuto", true}}));
}

void BulletControllerModule::setPropBubble(int id) {
    GameData* figures = gameData();
    if (figures != nullptr) {
        // The prop ball is an extra bullet, so the count rises by one to cover it. takeBackProp
        // lowers it again if the ball is not fired.
        figures->chgMoves(1);
    }
    _isUsingProp = true;
    if (_currentBullet) {
        _currentBullet->_view->setLocalZOrder(0);
        _currentBullet->_view->runAction(
            platform::Spawn::create(platform::MoveBy::create(kLoadTime, _nextPos - _currentPos),
                                    platform::ScaleTo::create(kLoadTime, _nextScale)));
    }
    if (_nextBullet) {
        if (!_bufferBullet) {
            _bufferBullet.emplace();
        }
        // Just type and colour are kept, because the bullet itself leaves play on the next line.
        // With red loaded and blue waiting, a rainbow prop stores blue here, moves red to the next
        // slot and loads the rainbow ball. This must happen before _nextBullet is overwritten
        // below, or the blue one would be lost.
        _bufferBullet->push_back({_nextBullet->_type, _nextBullet->_color});
        removeRunningBullet(_nextBullet.get());
    }
    _nextBullet = _currentBullet;
    if (_nextBullet) {
        _nextBullet->_state = Bullet::State::wait;
    }
    platform::RefPtr<Bullet> ball = BulletFactory::createById(id);
    ball->_state = Bullet::State::prepare;
    ball->setHasTopLimit(_hasTopLimit);
    if (BattleView* scene = _scene.get()) {
        ball->born(scene->atomDisplay(), _currentPos);
    }
    _currentBullet = ball;
    changeBackAni();
    playSwipeSound();
    _checkBullet.reset();
}

void BulletControllerModule::startFirePrepare() {
    // The handle remembers a single sound. Starting another loop without stopping the first would
    // overwrite its handle, and nothing could stop that loop any more.
    stopFirePrepare();
    _firePrepareAudio = platform::audio::AudioEngine::instance().playEffect(
        std::string(g_name_music_item_fireball_prepare), true);
}

void BulletControllerModule::stopFirePrepare() {
    if (_firePrepareAudio != 0) {
        platform::audio::AudioEngine::instance().stopEffect(_firePrepareAudio);
        _firePrepareAudio = 0;
    }
}

// ---- Bonus bullets ----

void BulletControllerModule::replaceBothBullets() {
    // Both slots are emptied before anything is made, because createNewBullet weighs the moves
    // left against the bullets held. The launcher is filled first: with one move left it gets its
    // bullet and the next slot stays empty.
    removeRunningBullet(_nextBullet.get());
    removeRunningBullet(_currentBullet.get());
    _nextBullet.reset();
    _currentBullet.reset();
    _currentBullet = createNewBullet(Bullet::State::prepare);
    changeBackAni();
    _nextBullet = createNewBullet(Bullet::State::wait);
}

void BulletControllerModule::startBonusBubble(int id) {
    // The bonus state is set before the bullets are replaced, since createNewBullet reads it to
    // choose what to make. finishBonusBubble clears it first for the same reason, so its two new
    // bullets are ordinary ones.
    _isBonus = true;
    _bonusBulletId = id;
    replaceBothBullets();
    if (id == PropId::Fire) {
        startFirePrepare();
    }
    _ready = true;
}

void BulletControllerModule::finishBonusBubble() {
    const int bonusId = _bonusBulletId;
    _isBonus = false;
    replaceBothBullets();
    _ready = true;
    if (bonusId == PropId::Fire) {
        stopFirePrepare();
    }
}

// ---- Swap arrow ----

void BulletControllerModule::setLaunchArrowTurnAnimationState(const platform::Value& event) {
    // While a rainbow or fire ball is loaded the request is ignored and the arrow keeps its
    // present state, as such a ball cannot be swapped.
    if (!_ready || !_currentBullet || isPropBall(_currentBullet->_id) || !_arrowTurnAni) {
        return;
    }
    if (flagOf(event, "isContinue") || flagOf(event, "isRestart")) {
        _arrowTurnAni->setVisible(true);
        _arrowTurnAni->getAnimation()->play(kArrowMovement);
    } else if (flagOf(event, "isStop")) {
        _arrowTurnAni->setVisible(false);
        _arrowTurnAni->getAnimation()->stop();
    }
}

// ---- Aim hint ----

void BulletControllerModule::assistantStep(float dt) {
    if (!_assistantEnable || !_currentBullet) {
        return;
    }
    // Idle time grows just on frames without falling balls; with no hook set, nothing counts as
    // falling. It goes on growing during a hint pause, which holds back the scan and the display
    // but not this clock, so a hint can follow soon after the resume.
    if (!fallingCount || fallingCount() == 0) {
        _assistantDelay += dt;
    }
    if (_isAssistantPause || _assistantDelay <= kAssistantIdle) {
        return;
    }
    if (_check) {
        _assistantTimer += dt;
        if (_assistantTimer >= kAssistantShow) {
            checkAssistantAni();
        }
    } else {
        // The timer is held at its threshold while the scan runs, so the hint appears on the first
        // frame after the scan has finished, without a further wait.
        _assistantTimer = kAssistantShow;
    }
    const platform::Vec2 p = _currentPos;
    const double left = Ruler::getLeftLimit();
    const double right = Ruler::getRightLimit();
    const double top = Ruler::getTopLimit();
    const double bottom = Ruler::getBottomLimit();
    if (_checkBullet.get() != _currentBullet.get()) {
        _checkBullet = _currentBullet.get();
        _checkKind = CheckKind::None;
        _checkList.clear();
        _check = false;
        // Angles are in radians from the positive x axis, and the sweep runs from the right limit
        // to the left. atan covers just the right half, so pi is added for the left side. With
        // limits left 0, right 1080, bottom 740 and the launcher at (540, 200), it starts at 45
        // degrees and ends at 135.
        _checkRadians = std::atan((bottom - p.y) / (right - p.x));
    }
    // A found group ends the search. A "next" result does not, so the remaining angles are still
    // tried.
    if (_check || _checkKind == CheckKind::List) {
        return;
    }
    if (_checkRadians <= std::atan((bottom - p.y) / (left - p.x)) + kPi) {
        const double fine0 = std::atan((top - p.y) / (right - p.x));
        const double fine1 = std::atan((top - p.y) / (left - p.x)) + kPi;
        const bool fine = _checkRadians > fine0 && _checkRadians < fine1;
        // One angle is tried per frame, which spreads the cost of the sweep. Steps are 1 degree
        // between the directions to the two upper corners, where a small turn shifts the far end
        // of the shot most, and 2 degrees outside them.
        _checkRadians += fine ? kPi / 180 : kPi / 90;
        checkAssistant();
    } else {
        _check = true;
    }
}

void BulletControllerModule::checkAssistant() {
    if (!_currentBullet) {
        _assistantTimer = 0;
        hideArrow();
        return;
    }
    AssistantLogic logic;
    const AssistantLogic::Hint hint =
        logic.run(mapData(), _currentBullet.get(), _nextBullet.get(), _checkRadians, _scene.get());
    if (hint.kind == AssistantLogic::Hint::Kind::List) {
        _checkKind = CheckKind::List;
        _checkList.clear();
        for (const platform::RefPtr<Bubble>& bubble : hint.bubbles) {
            _checkList.emplace_back(bubble.get());
        }
        _check = true;
    } else if (hint.kind == AssistantLogic::Hint::Kind::Next) {
        // _check stays false here: a group found at a later angle replaces this result, while an
        // angle that yields no hint leaves it standing until the sweep ends.
        _checkKind = CheckKind::Next;
        _checkList.clear();
    }
}

void BulletControllerModule::checkAssistantAni() {
    if (!_currentBullet) {
        _assistantTimer = 0;
        hideArrow();
        return;
    }
    // Starting below zero spaces the repeats: from -2 up to the threshold of 2, the hint plays
    // again after 4 seconds.
    _assistantTimer = -kAssistantShow;
    switch (_checkKind) {
        case CheckKind::List:
            for (const platform::WeakRef<Bubble>& weak : _checkList) {
                Bubble* bubble = weak.get();
                if (bubble == nullptr) {
                    // A bubble of the group no longer exists, so the result is stale. Dropping the
                    // scanned bullet makes the next step clear the list and scan the board afresh.
                    _checkBullet.reset();
                    return;
                }
                bubble->playAssitant();
            }
            break;
        case CheckKind::Next:
            if (_arrowTurnAni) {
                _arrowTurnAni->setVisible(true);
                _arrowTurnAni->getAnimation()->play(kArrowMovement);
            }
            break;
        case CheckKind::None:
            hideArrow();
            break;
    }
}

// ---- Win volley ----

void BulletControllerModule::passEffect() {
    GameData* figures = gameData();
    // The set-up runs once. A later call, when the moves have risen again, skips it and keeps the
    // first _winLeftBullet, which is read before the throws below start lowering the moves.
    if (!_isWin) {
        _winLeftBullet = figures != nullptr ? figures->getMoves() : 0;
        hideBackAni();
        _isWin = true;
        stopFirePrepare();
        _spitLight = platform::ArmaturePool::instance().get(kArrowArmature);
        _spitLight->setPosition(_currentPos);
        addEffectNode(_spitLight, -1);
        _spitLight->getAnimation()->play(kSpitLightMovement);
        _spitLightBack = platform::ArmaturePool::instance().get(kArrowArmature);
        _spitLightBack->setPosition(_currentPos);
        addEffectNode(_spitLightBack, -2);
        _spitLightBack->getAnimation()->play(kSpitLightBackMovement);
    }
    if (_currentBullet) {
        throwBullet(_currentBullet);
        _currentBullet.reset();
    }
    if (_nextBullet) {
        // A waiting bullet is drawn at the smaller next-slot scale, so it is brought to full size
        // before it flies.
        _nextBullet->_view->setScale(1);
        throwBullet(_nextBullet);
        _nextBullet.reset();
    }
    volleyChain();
}

void BulletControllerModule::volleyChain() {
    platform::RefPtr<Bullet> bullet = createNewBullet(Bullet::State::prepare);
    // No bullet can be made once the moves are used up, and this ends the volley. With 5 moves at
    // the win, two balls leave at once, three more follow at 0.2, 0.4 and 0.6 seconds, and the
    // next attempt comes back null.
    if (!bullet) {
        if (_spitLightBack) {
            _spitLightBack->getAnimation()->stop();
            _spitLightBack->setVisible(false);
        }
        return;
    }
    bullet->_view->setVisible(false);
    volleyBullet_ = bullet;
    volleyTimer_ = 0;
}

void BulletControllerModule::volleyStep(float dt) {
    if (!volleyBullet_) {
        return;
    }
    volleyTimer_ += dt;
    // The tolerance absorbs rounding in the summed frame times: twelve frames of a sixtieth of a
    // second may add up to a hair under 0.2, and the throw would then slip by a frame.
    if (volleyTimer_ + kVolleyTolerance < kVolleyInterval) {
        return;
    }
    // The throw waits while the scene was paused since the last frame, 0.2 s at a time.
    volleyTimer_ = 0;
    if (_isPaused) {
        return;
    }
    // The bullet is taken out of the member first, because volleyChain stores the following one
    // there. The local reference keeps it alive through the throw.
    platform::RefPtr<Bullet> bullet = std::move(volleyBullet_);
    volleyBullet_.reset();
    bullet->_view->setVisible(true);
    throwBullet(bullet);
    volleyChain();
}

void BulletControllerModule::throwBullet(const platform::RefPtr<Bullet>& bullet) {
    if (_spitLight) {
        _spitLight->getAnimation()->play(kSpitLightMovement);
    }
    // A slide or scaling still running from a load or swap would go on moving the view against the
    // physics of the fall.
    bullet->_view->stopAllActions();
    // The table takes a reference here, so the caller can let go of its own right after the throw.
    _runningBullet.add(bullet);
    bullet->_state = Bullet::State::running;
    MapData* board = mapData();
    // The battle's own generator is preferred and the shared one is the fallback. Each throw draws
    // twice, sideways and then upward; another order or number of draws would change what later
    // draws from it return.
    platform::Random& random = board != nullptr ? board->random() : platform::Random::shared();
    const auto sx = static_cast<float>(random.nextInt(-kThrowSide, kThrowSide));
    const auto u = static_cast<float>(random.nextInt(0, kThrowUpMore));
    bullet->_physicsBody->setRotationEnable(true);
    bullet->drop({sx, static_cast<float>(kThrowUp) + u});
    // The spin is proportional to the sideways speed and opposite in sign: 250 gives -pi radians
    // per second, -125 gives half of pi, and a straight throw does not spin.
    bullet->_physicsBody->setAngularVelocity(static_cast<float>(-sx / kThrowSide * kPi));
    if (GameData* figures = gameData()) {
        // Every throw spends one move, and this is what finally makes volleyChain stop.
        figures->chgMoves(-1);
    }
}
