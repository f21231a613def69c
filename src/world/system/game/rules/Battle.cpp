/*
 * Runs one bubble-shooting battle from loading its board to giving everything back. A battle is
 * started for a scene the caller has, or with a scene of its own. Loading, showing, physics, rules
 * and launcher are then set up in that order, and a failed load stops the start before the scene
 * is touched. In each frame the launcher steps first, then bullets are tested against the board,
 * then physics moves the falling balls and those that reached the pots are booked. Callbacks
 * handed to other objects hold a weak pointer to the battle and do nothing once it is gone.
 * Closing undoes the bindings and clears the figures shared with the next battle.
 */
#include "world/system/game/rules/Battle.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/anim/Armature.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "resList.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/FireBullet.h"
#include "world/system/game/judge/FairyLogic.h"
#include "world/system/game/judge/JudgeManager.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/PropController.h"
#include "world/system/game/logic/RuleServices.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/SegmentHitLogic.h"
#include "world/system/game/logic/Subline.h"
#include "world/system/game/logic/Subline_Prop.h"
#include "world/system/game/rules/MagicWandPanel.h"
#include "world/system/game/trigger/BoosterTriggers.h"
#include "world/system/game/trigger/HudFlights.h"
#include "world/system/game/trigger/TriggerManager.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr float kGravityY = -1800;
// Put in front of the stage row's map name to form the layout name, so a map called abc is loaded
// as res.iphone5.abc.
constexpr std::string_view kResPrefix = "res.iphone5.";
// On release stages a falling shot is lost at the bottom limit plus the bubble radius, less 10.
constexpr float kReleaseLostLine = 720;
// On release stages a falling ball above the top limit plus 100 has left over the top.
constexpr float kReleaseGoneAbove = 1850;
// Bullets in flight whose drawn centres come this close knock each other out, to the sides.
constexpr float kBulletsMeet = 60;
// Sideways speed of a knocked out pair: the left bullet gets it negated, the right one as it
// stands.
constexpr float kKnockedOutSpeed = 400;
// A shot lost at the bottom bursts on the scene.
constexpr const char* kBurstArmature = "02_PuTongQiu_Animation";
constexpr const char* kBurstMovement = "02_PuTongQiuXiaoChu_Animation";
constexpr int kBurstZ = 100;
// The pot sounds, taken in turn.
constexpr std::string_view kPotEnterSounds[] = {g_name_music_affair_bucket_enter_1,
                                                g_name_music_affair_bucket_enter_2,
                                                g_name_music_affair_bucket_enter_3};
// This list has two entries and the one above has three, so the turn is taken modulo the size of
// the list being played.
constexpr std::string_view kPotHitSounds[] = {g_name_music_affair_bucket_hit_1,
                                              g_name_music_affair_bucket_hit_2};

// Sounds of the falling balls are read before play, so a ball's first bounce reads no file.
void preloadSound(std::string_view sound) {
    platform::audio::AudioEngine::instance().preloadEffect(std::string(sound));
}
// The frame that runs the new scene's entry, so its listeners exist before the battle starts.
constexpr float kEntryFrame = 1.0f / 60;
// The free prop of a rewarded restart shows above the middle of the screen, then flies to the launcher.
constexpr float kFreeRewardRaise = 60;
constexpr int kFreeRewardZ = 1000;
constexpr float kFreeRewardShow = 0.6f;
constexpr float kFreeRewardFlight = 0.5f;
constexpr float kLeafLabelScale = 1.3f;
// Mixed into the battle's seed by XOR, so the spiders' random numbers can be repeated from that
// seed yet form a sequence apart from the board's.
constexpr std::uint64_t kLeafSeed = 0x1eaf;

}  // namespace

// self_ points at this object with a deleter that does nothing: it owns nothing and exists so that
// callbacks can take a weak pointer from it. A callback locks that pointer before touching the
// battle, which is why the lambdas below capture self and not this.
Battle::Battle(BattleHost& scene, const mdata::c_stage& row, const Setup& setup)
    : row_(row),
      figures_(setup.figures),
      events_(setup.events),
      ruler_(setup.ruler),
      random_(setup.random),
      sceneManager_(setup.sceneManager),
      scene_(&scene),
      contactEvent_(g_name_event_controller_bulletContact),
      self_(this, [](Battle*) {}) {
    // Counted up here and down in the destructor, so a battle whose start fails is balanced too.
    ++liveCount_;
    for (const std::span<const std::string_view> sounds :
         std::initializer_list<std::span<const std::string_view>>{std::span(kPotEnterSounds),
                                                                  std::span(kPotHitSounds)}) {
        for (const std::string_view sound : sounds) {
            preloadSound(sound);
        }
    }
}

// Closing here covers a battle the caller never closed. If the start failed, opened_ is still
// false and close only hands the state to the scene.
Battle::~Battle() {
    close();
    --liveCount_;
}

// Sets a battle up on a scene the caller already has and does not switch the director to it. On
// failure the half-made battle is destroyed, null is returned and error holds the board's load
// error.
std::unique_ptr<Battle> Battle::build(BattleHost& scene, const mdata::c_stage& row, const Setup& setup,
                                      std::string& error) {
    std::unique_ptr<Battle> battle(new Battle(scene, row, setup));
    if (!battle->start(false, error)) {
        return nullptr;
    }
    return battle;
}

// Makes the scene itself and enters it during the start. Holding that scene has a second effect:
// update then starts the win volley, which it does not do for a battle made by build.
std::unique_ptr<Battle> Battle::open(const mdata::c_stage& row, const Setup& setup, std::string& error) {
    platform::RefPtr<BattleHost> scene = makeBattleHost(row.getType(), row.getId());
    std::unique_ptr<Battle> battle(new Battle(*scene, row, setup));
    // Must be set before start, because showOnScene passes heldScene_ to the director.
    battle->heldScene_ = scene;
    if (!battle->start(true, error)) {
        return nullptr;
    }
    return battle;
}

// The board is loaded before the scene is shown or physics is built, so a bad layout returns false
// with none of that begun. The later steps rely on the earlier ones: physics needs the scene, and
// the rules need the driver that loadBoard made.
bool Battle::start(bool enterAtOnce, std::string& error) {
    if (!loadBoard(error)) {
        return false;
    }
    // The figures were reset when the last battle closed (and at game start); what was set for this battle
    // before it opened (a free play, the props chosen before play) stays.
    figures_.setSceneInfo(row_);
    showOnScene(enterAtOnce);
    buildPhysics();
    bindRules();
    bindLauncher();
    // Set last, since update, aiming, enableWalls and startLauncher all refuse to work until it is
    // true.
    opened_ = true;
    return true;
}

// The random source, the bubble factories and the driver's hooks are put in place before the
// layout is read, so they are ready while the board fills.
bool Battle::loadBoard(std::string& error) {
    board_.setRandom(random_);
    board_.hooks().createById = [](int id) { return BubbleFactory::createById(id); };
    board_.hooks().createByTypeAndColor = [](int type, int color) {
        return BubbleFactory::createByTypeAndColor(type, color);
    };
    driver_ = std::make_unique<GameController>(events_, launcher_);
    // Contacts reach the driver through the direct calls in landPending and hitTest. The contact
    // event sent after them is for other listeners.
    driver_->takeContactsDirectly();
    driver_->setGameData(&figures_);
    driver_->attachBoardHooks(board_);
    const std::string layout = std::string(kResPrefix) + row_.getMap();
    if (!board_.loadMapInfo(layout, row_.getMinthr(), row_.getMaxthr())) {
        error = board_.loadError();
        return false;
    }
    return true;
}

// The scene gets the board, the state and the bubble hooks before any bubble is born on it, and is
// entered first when the battle opened its own scene.
void Battle::showOnScene(bool enterAtOnce) {
    scene_->bindBattle(&board_, self_, state_);
    scene_->setBubbleHooks(bubbleHooks_);
    scene_->initPosLogic();
    scene_->showPlayfieldArt(row_.getPic());
    if (enterAtOnce) {
        platform::Director::instance().replaceScene(heldScene_);
        platform::Director::instance().stepFrame(kEntryFrame);
    }
    if (sceneManager_ != nullptr) {
        sceneManager_->setRunningHost(scene_);
    }
    // Rows and columns count from 1, and an empty cell yields a null pointer and is passed over.
    for (int r = 1; r <= board_._total_row; ++r) {
        for (int c = 1; c <= board_._total_col; ++c) {
            if (platform::RefPtr<Bubble> bubble = board_.getDataAt(r, c)) {
                board_.registerView(bubble);
                bubble->born(*scene_, scene_->getBubblePositionAt(r, c));
            }
        }
    }
    // Release boards keep the _currentRow that loading left. The other types begin at 0, set
    // before the row check below.
    if (row_.getType() != StageType::Release) {
        board_._currentRow = 0;
    }
    scene_->checkTotalRow(0);
    scene_->onBoardPlaced();
}

// Prepares the scene's physics world: gravity, the pots' frame, the contact listener and the
// listener that lets dropped bullets in. The world belongs to the scene, so this battle keeps a
// plain pointer and close has to take its listener and bodies out again.
void Battle::buildPhysics() {
    std::weak_ptr<Battle> self = self_;
    // The battle plays in its scene's physics world, which is bound to the scene.
    world_ = &scene_->getPhysicsWorld();
    world_->setGravity({0, kGravityY});
    scene_->initPhysicsWorld(*world_);
    potScore_ = std::make_unique<PotScoreLogic>(figures_);
    frame_ = walls::create(*scene_, *world_, *potScore_, figures_);
    // The frame stays off until enableWalls, which also reads this flag to tell whether it has
    // already run.
    frame_->setEnabled(false);
    // The label makers below hold the score effect weakly, so they return no label once it is gone
    // instead of keeping it alive.
    std::weak_ptr<AddScoreEffect> scores = scoreEffect_;
    frame_->createScoreLabel = [scores](int score, float scale) -> platform::RefPtr<platform::Node> {
        const std::shared_ptr<AddScoreEffect> effect = scores.lock();
        return effect ? effect->create(score, scale) : nullptr;
    };
    bubbleHooks_->createBubbleScore = [scores](int score, float scale) -> platform::RefPtr<platform::Node> {
        const std::shared_ptr<AddScoreEffect> effect = scores.lock();
        return effect ? effect->createBubbleScore(score, scale) : nullptr;
    };
    contactListener_ = platform::EventListenerPhysicsContact::create();
    // The returned value decides the collision: true lets the two bodies push each other apart,
    // false lets them pass through. Falling balls therefore bounce off spiders and containers but
    // sink through the recycler.
    contactListener_->onContactBegin = [self](platform::PhysicsContact& contact) {
        const std::shared_ptr<Battle> battle = self.lock();
        platform::PhysicsBody* a = contact.getBodyA();
        platform::PhysicsBody* b = contact.getBodyB();
        // The engine may report a pair in either order. These two swaps bring it to recycler then
        // ball, or ball then spider, so each case below needs one test. A pair arriving as ball,
        // recycler is turned round here and then matches the recycler case.
        if (a->getTag() == g_physics_tag_drop_bubble && b->getTag() == g_physics_tag_recycler) {
            std::swap(a, b);
        }
        if (a->getTag() == g_physics_tag_spider && b->getTag() == g_physics_tag_drop_bubble) {
            std::swap(a, b);
        }
        if (a->getTag() == g_physics_tag_drop_bubble && b->getTag() == g_physics_tag_spider) {
            if (battle) {
                battle->spiders_.onContact(a->getNode(), b->getNode());
            }
            return true;
        }
        if (a->getTag() == g_physics_tag_recycler && b->getTag() == g_physics_tag_drop_bubble) {
            if (battle) {
                // The ball is only noted here and is taken out by collectFallen after the physics
                // step, not in the middle of it. Its x is kept from this moment because the ball
                // moves on before it is booked, and that x picks the pot. The counted pointer
                // keeps the body alive until then.
                battle->fallen_.emplace_back(platform::RefPtr<platform::PhysicsBody>(b), b->getPosition().x);
                battle->playPotSound(kPotEnterSounds);
            }
            return false;
        }
        // Tested in both orders, as the swaps above leave container pairs alone. Just the sound is
        // added; the bounce itself goes ahead.
        if (battle &&
            ((a->getTag() == g_physics_tag_container && b->getTag() == g_physics_tag_drop_bubble) ||
             (b->getTag() == g_physics_tag_container && a->getTag() == g_physics_tag_drop_bubble))) {
            battle->playPotSound(kPotHitSounds);
        }
        return true;
    };
    world_->addContactListener(contactListener_);
    if (events_) {
        dropHandle_ =
            events_->addEventListener(g_name_event_scene_drop_bubble, [self](const platform::Value& e) {
                const std::shared_ptr<Battle> battle = self.lock();
                auto* bullet = dynamic_cast<Bullet*>(e.get("bubble").asHandle().get());
                // A body that already has a world is left alone, so a second drop event for the
                // same bullet does not add it twice.
                if (battle && bullet != nullptr && bullet->_physicsBody &&
                    bullet->_physicsBody->getWorld() == nullptr) {
                    battle->world_->addBody(bullet->_physicsBody);
                }
            });
    }
}

// Connects the driver, the opening sequence, the fairies and the hit test to this battle. The
// sequence asks which lasting props are held and calls startOpening for one that is due;
// showPropEffect moves it on.
void Battle::bindRules() {
    std::weak_ptr<Battle> self = self_;
    driver_->init(*scene_);
    propSeq_.init({[self](int propId) {
                       const std::shared_ptr<Battle> battle = self.lock();
                       return battle && battle->figures_.getLastingProp(propId).has_value();
                   },
                   [self](int propId) {
                       if (const std::shared_ptr<Battle> battle = self.lock()) {
                           battle->startOpening(propId);
                       }
                   }});
    figures_.attachPropSeqLogic(&propSeq_);
    driver_->fairyLogic().init({[self]() -> platform::Node* {
                                    const std::shared_ptr<Battle> battle = self.lock();
                                    return battle ? battle->scene_->hudLayer() : nullptr;
                                },
                                [self](int row, int col) {
                                    const std::shared_ptr<Battle> battle = self.lock();
                                    if (!battle || battle->scene_->boardLayer() == nullptr) {
                                        return platform::Vec2{};
                                    }
                                    // Bubble positions are in the board layer, whereas the caller
                                    // gets a screen point. Without a board layer the zero point is
                                    // returned above.
                                    return battle->scene_->boardLayer()->convertToWorldSpace(
                                        battle->scene_->getBubblePositionAt(row, col));
                                },
                                [self](Bubble& bubble) {
                                    if (const std::shared_ptr<Battle> battle = self.lock()) {
                                        battle->driver_->vineSystem().turnToAVine(bubble);
                                    }
                                },
                                [self] {
                                    if (const std::shared_ptr<Battle> battle = self.lock()) {
                                        battle->propSeq_.showPropEffect();
                                    }
                                }});
    hitTest_.init(&board_, scene_);
    driver_->refreshAimingLine = [self] {
        const std::shared_ptr<Battle> battle = self.lock();
        // Between aims there is no line, and the refresh then does nothing.
        if (battle && battle->aimingLine_) {
            battle->aimingLine_->cleanResult();
        }
    };
}

void Battle::bindLauncher() {
    std::weak_ptr<Battle> self = self_;
    // Changes in the launcher's count are passed straight on to the fairy logic.
    launcher_.setHooks({[self](int amount) {
        if (const std::shared_ptr<Battle> battle = self.lock()) {
            battle->driver_->fairyLogic().changeCount(amount);
        }
    }});
    // A guide's ten shots join the opening sequence while an opening runs or waits, else they play at once.
    launcher_.setPropHooks({[self] {
                                const std::shared_ptr<Battle> battle = self.lock();
                                if (!battle) {
                                    return;
                                }
                                if (battle->propSeq_.underWay()) {
                                    battle->propSeq_.addProp(PropId::TenMoves);
                                } else if (BaseTrigger* tenMoves = battle->driver_->triggerManager().classOf(
                                               BubbleType::TenStepBubble)) {
                                    tenMoves->trigger(&battle->board_, nullptr, nullptr);
                                }
                            },
                            [self](int propId) {
                                if (const std::shared_ptr<Battle> battle = self.lock()) {
                                    battle->scene_->useEndlessProp(propId);
                                }
                            }});
    launcher_.fallingCount = [self] {
        const std::shared_ptr<Battle> battle = self.lock();
        return battle ? battle->fallingCount() : 0;
    };
    launcher_.createMagicPanel = [self](platform::Node*) {
        // The panel is given a question to ask, not a copied flag, so it sees _isPropTech as it is
        // at the time of asking, and false once the battle is gone.
        return makeMagicWandPanel([self] {
            const std::shared_ptr<Battle> battle = self.lock();
            return battle && battle->launcher_._isPropTech;
        });
    };
}

// Does its work once: the first call enables the frame, and later calls find it enabled and leave.
// The spiders are set up on the same occasion, so they are not initialised twice.
void Battle::enableWalls() {
    if (opened_ && frame_ && !frame_->getEnabled()) {
        frame_->setEnabled(true);
        initSpider();
    }
}

// Gives the spider controller its view of the battle through a set of callbacks, so it need not
// know the board, the launcher or the figures. The frame must exist and the battle must be open,
// which enableWalls checks.
void Battle::initSpider() {
    std::weak_ptr<Battle> self = self_;
    SpiderController::Context context;
    context.display = &scene_->atomDisplay();
    context.world = world_;
    context.findFaller = [self](platform::Node* view) -> std::optional<SpiderController::Faller> {
        const std::shared_ptr<Battle> battle = self.lock();
        if (!battle) {
            return std::nullopt;
        }
        // Board bubbles are searched first, then the launcher's bullets, because both can be
        // falling when a spider meets them. A node that belongs to neither gives no result.
        const auto& views = battle->board_.getViewData();
        if (const auto it = views.find(view); it != views.end() && it->second) {
            Bubble& bubble = *it->second;
            // The pointers lead into the bubble itself, so its _spidernum can be changed in place.
            // They are good only as long as the bubble lives and must not be stored.
            return SpiderController::Faller{&bubble._spidernum, bubble._physicsBody.get(),
                                            bubble._view.get(), bubble._type,
                                            bubble._color,      nullptr};
        }
        if (Bullet* bullet = battle->launcher_.getBulletByView(view)) {
            return SpiderController::Faller{&bullet->_spidernum, bullet->_physicsBody.get(),
                                            bullet->_view.get(), bullet->_type,
                                            bullet->_color,      nullptr};
        }
        return std::nullopt;
    };
    context.copyLayer = [self]() -> platform::Node* {
        const std::shared_ptr<Battle> battle = self.lock();
        if (!battle) {
            return nullptr;
        }
        // A stage with a wheel uses the wheel layer, and one without it falls back to the board
        // layer.
        platform::Node* wheel = battle->scene_->wheelLayer();
        return wheel != nullptr ? wheel : battle->scene_->boardLayer();
    };
    context.makeBubble = [](int type, int color) { return BubbleFactory::createByTypeAndColor(type, color); };
    context.addScore = [self](std::int64_t score) {
        if (const std::shared_ptr<Battle> battle = self.lock()) {
            battle->figures_.chgScore(score);
        }
    };
    context.timesForScore = [self] {
        const std::shared_ptr<Battle> battle = self.lock();
        // Read at each call, so a multiplier that changes during play counts at once. Without a
        // battle, 1.0 leaves a score as it is.
        return battle ? battle->figures_._timesForScore : 1.0;
    };
    std::weak_ptr<AddScoreEffect> scores = scoreEffect_;
    context.scoreLabel = [scores](int score) -> platform::RefPtr<platform::Node> {
        const std::shared_ptr<AddScoreEffect> effect = scores.lock();
        return effect ? effect->create(score, kLeafLabelScale) : nullptr;
    };
    context.playSound = [](std::string_view sound) { AudioUtil.playEffect(sound); };
    context.preloadSound = preloadSound;
    leafRandom_.setSeed(random_.seed() ^ kLeafSeed);
    spiders_.init(std::move(context), leafRandom_);
    // The empty handle shows that no combo listener is registered yet; close clears it after
    // removing the listener.
    if (events_ && comboHandle_.empty()) {
        comboHandle_ = events_->addEventListener(g_name_event_data_combol, [self](const platform::Value& e) {
            if (const std::shared_ptr<Battle> battle = self.lock()) {
                // The spiders get both the old and the new combo, so they can act on the change: a
                // combo going from 3 to 4 arrives as 3, 4, and a lost one as 4, 0.
                battle->spiders_.dealSpider(static_cast<int>(e.get("old").asInt()),
                                            static_cast<int>(e.get("value").asInt()));
            }
        });
    }
}

// Starts the launcher once per battle. A second call returns early, so the moves are not set back
// to the board's full count in the middle of play.
void Battle::startLauncher() {
    if (!opened_ || launcherStarted_) {
        return;
    }
    launcherStarted_ = true;
    launcher_.init(*scene_, *scene_->bulletLayer(), ruler_.getCurrentBulletBornPosition(),
                   ruler_.getNextBulletBornPosition(), state_.cs_type == StageType::Release);
    figures_.setMoves(board_._bullet_count);
}

// Takes the battle apart while its scene lives on. It may be called more than once: after the
// first time it just hands the state to the scene again, which is what happens when the destructor
// follows an explicit close.
void Battle::close() {
    if (!opened_) {
        scene_->keepState(state_);
        return;
    }
    // Cleared before the teardown, so that an update or an aim reaching the battle from here on
    // finds it closed.
    opened_ = false;
    removeAimingLine();
    driver_->refreshAimingLine = nullptr;
    if (events_) {
        events_->removeEventListener(dropHandle_);
        events_->removeEventListener(comboHandle_);
        comboHandle_.clear();
    }
    spiders_.clear();
    launcher_.clear();
    launcher_.setHooks({});
    launcher_.setPropHooks({});
    launcher_.fallingCount = nullptr;
    launcher_.createMagicPanel = nullptr;
    scoreEffect_->resetScorePool();
    driver_->clear();
    driver_->fairyLogic().clear();
    // Has to come before the reset below, since it reads the free flag and the chosen props from
    // the figures.
    giveBackWaitingProps();
    figures_.reset();
    // The figures outlive this battle. The sequence is detached only if it is still this battle's
    // own, so one attached by another battle stays.
    if (figures_._propSeqLogic == &propSeq_) {
        figures_.attachPropSeqLogic(nullptr);
    }
    if (sceneManager_ != nullptr) {
        sceneManager_->setRunningHost(nullptr);
    }
    frame_.reset();
    // The scene owns the world and may keep it after this battle, so the listener and the bodies
    // are removed by hand.
    if (world_) {
        world_->removeContactListener(contactListener_.get());
        world_->removeAllBodies();
    }
    board_.clear();
    scene_->keepState(state_);
}

// Begins the opening of one prop when the sequence reaches it. The sequence waits until
// showPropEffect is called, so a path that has nothing to show must call it itself.
void Battle::startOpening(int propId) {
    TriggerManager& triggers = driver_->triggerManager();
    switch (propId) {
        case PropSeqLogic::kFreePropReward:
            showFreePropReward();
            return;
        case SublinePropTrigger::kPropId:
            triggers.get<SublinePropTrigger>().trigger(&board_, nullptr, nullptr);
            return;
        case PropId::TenMoves:
            if (BaseTrigger* tenMoves = triggers.classOf(BubbleType::TenStepBubble)) {
                tenMoves->trigger(&board_, nullptr, nullptr);
            }
            return;
        case PropId::Fairy:
            // The fairy logic moves the sequence on through the last callback it was given in
            // bindRules, so that call is not made here.
            driver_->fairyLogic().initFairy(board_, row_.getType());
            return;
        case MutiScoreTrigger::kPropId:
            startMultiplierOpening();
            return;
        default:
            // The impact rush and the shield open in endless battles only.
            if (!scene_->startPropOpening(propId)) {
                // Nothing was opened, so nothing would report an end later; the sequence goes on
                // at once.
                propSeq_.showPropEffect();
            }
            return;
    }
}

void Battle::startMultiplierOpening() {
    MutiScoreTrigger::Opening opening;
    opening.launcherPanel = scene_->hudLauncherPanel();
    std::weak_ptr<Battle> self = self_;
    // The scene is held and released through this callback, as the trigger's effect can end after
    // this method has returned.
    opening.hold = [self](bool held) {
        if (const std::shared_ptr<Battle> battle = self.lock()) {
            battle->scene_->holdForOpening(held);
        }
    };
    driver_->triggerManager().get<MutiScoreTrigger>().startEffect(opening);
}

// Shows the first entry of the free props, flies it to the launcher and loads it there. With no
// free prop it just moves the sequence on.
void Battle::showFreePropReward() {
    if (figures_._freePropT.empty()) {
        propSeq_.showPropEffect();
        return;
    }
    const int propId = figures_._freePropT.begin()->first;
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    const platform::Vec2 from{visible.width / 2, visible.height / 2 + kFreeRewardRaise};
    // The launcher's place is given in the bullet layer, so it is converted to the screen point at
    // which the flight ends.
    const platform::Vec2 to =
        scene_->bulletLayer()->convertToWorldSpace(ruler_.getCurrentBulletBornPosition());
    // Over the stage HUD the prop flies in with the give animation and is loaded at its end.
    if (hudFlights::flyFreePropReward(*scene_, propId, from, to)) {
        // The flight has taken over the loading. Going on would show a second picture and load the
        // prop twice.
        return;
    }
    // An empty sprite is made first so that the actions below have a node to run on. A prop with
    // no table row is then flown without a picture but is still loaded.
    auto picture = platform::Sprite::create();
    if (g_mdata_Bubble != nullptr) {
        if (auto row = g_mdata_Bubble->getById(propId)) {
            picture = platform::Sprite::create(row->getPicpath() + ".png");
        }
    }
    scene_->addChild(picture, kFreeRewardZ);
    picture->setPosition(from);
    std::weak_ptr<Battle> self = self_;
    // The prop stands for 0.6 seconds and flies for 0.5, so it is loaded 1.1 seconds after it
    // appeared. The picture removes itself as the last action.
    picture->runAction(platform::Sequence::create(
        platform::DelayTime::create(kFreeRewardShow), platform::MoveTo::create(kFreeRewardFlight, to),
        platform::CallFunc::create([self, propId] {
            const std::shared_ptr<Battle> battle = self.lock();
            if (!battle) {
                return;
            }
            if (battle->events_) {
                battle->events_->dispatchEvent(platform::Value::record(
                    {{"name", std::string(g_name_event_bulletController_changeCurrentBullet)},
                     {"id", propId},
                     {"isFirst", propId == PropId::Lava},
                     {"isPropTech", true}}));
            }
            // Outside the event test, so the sequence goes on even when there is no event
            // dispatcher.
            battle->propSeq_.showPropEffect();
        }),
        platform::RemoveSelf::create()));
}

// Returns to the stock the props that still wait in the opening sequence and, when getIsUsedProp
// says so, those chosen before play. One unit goes back per list entry: waiting 5 with chosen 5
// and 7 returns two of 5 and one of 7.
void Battle::giveBackWaitingProps() {
    // The props of a rewarded restart are free uses, not taken from the stock.
    if (figures_._isFree) {
        return;
    }
    std::vector<int> props = propSeq_.waitingProps();
    if (figures_.getIsUsedProp()) {
        const std::vector<int>& chosen = figures_.getPropList();
        props.insert(props.end(), chosen.begin(), chosen.end());
    }
    PropController stock;
    for (const int propId : props) {
        stock.giveBackAprop(propId);
    }
}

bool Battle::canFire() const {
    return launcher_._ready && launcher_._enableShoot && launcher_._currentBullet;
}

bool Battle::isWon() const {
    return state_.won;
}

bool Battle::isLost() const {
    return state_.failed;
}

// Counts the balls still falling by their tag in the physics world, so the number drops when
// collectFallen removes a body. On a release stage a ball at y 1900 is left out, while one at 1800
// counts, as it can still come down.
int Battle::fallingCount() const {
    // On release stages a ball that flew over the top will never land: it no longer counts.
    const bool release = state_.cs_type == StageType::Release;
    int n = 0;
    for (const auto& body : world_->bodies()) {
        if (body->getTag() == g_physics_tag_drop_bubble &&
            !(release && body->getPosition().y > kReleaseGoneAbove)) {
            ++n;
        }
    }
    return n;
}

// True when the last shot has played out. The turn step must be idle or the battle won. Then
// either the launcher is in its win state, or no bullet flies, no ball falls and the board has
// stopped turning.
bool Battle::isSettled() const {
    // A win ends the shot where it was declared, so the turn step stays where it stood; the balls of the
    // win volley make no shot.
    return (driver_->_step == GameController::Step::IDLE || driver_->_isWin) &&
           (launcher_._isWin ||
            (launcher_._runningBullet.empty() && fallingCount() == 0 && !scene_->boardTurning()));
}

bool Battle::fire(double radian) {
    if (!canFire()) {
        return false;
    }
    // Emptied before the launch so that the contact, landing and pots noted later belong to this
    // shot. A refused shot returns above and keeps the previous record.
    record_ = {};
    launcher_.fire(radian);
    return true;
}

namespace {

// The aiming line's colour for the loaded bullet: its own, or for the colourless special balls the
// rainbow ball's 6, the fire ball's 1, the lava ball's 3, else 2.
int aimColour(const Bullet& bullet) {
    if (bullet._color != 0) {
        return bullet._color;
    }
    switch (bullet._type) {
        case 21:
            return 6;
        case 22:
            return 1;
        case 24:
            return 3;
        default:
            return 2;
    }
}

// Angle in radians, counted anticlockwise from the right: a target straight above gives about
// 1.571, one straight to the left about 3.142.
double aimAngle(platform::Vec2 from, platform::Vec2 to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

}  // namespace

// Begins an aim when the press lies between the two height limits, the battle is not won and a
// bullet is loaded. The line's angle runs from the launcher to the pressed point.
void Battle::startAim(platform::Vec2 panelPoint) {
    if (!opened_ || panelPoint.y < kAimMinY || panelPoint.y > kAimMaxY || state_.won ||
        !launcher_._currentBullet) {
        return;
    }
    // Comes before the shooting test, so a press made while shooting is disabled also takes away
    // an old line, and endAim then has nothing to fire.
    removeAimingLine();
    if (!launcher_._enableShoot) {
        return;
    }
    const Bullet& bullet = *launcher_._currentBullet;
    // Type 22, the fire ball, gets a reach of 0 and other bullets get 160.
    const double reach = bullet._type == 22 ? 0 : 160;
    // Under the long aiming line prop the line is the extended one.
    if (figures_.getLastingProp(PropId::LongLine)) {
        aimingLine_ = Subline_Prop::create(&board_, aimColour(bullet), reach, bullet._type, scene_);
    } else {
        aimingLine_ = Subline::create(&board_, aimColour(bullet), reach, scene_);
    }
    if (const auto& view = aimingLine_->getView()) {
        // The negative order draws the line beneath the layer's bullets.
        scene_->bulletLayer()->addChild(view, -1);
        view->setPosition(launcher_._currentPos);
    }
    aimingLine_->startDraw(aimAngle(launcher_._currentPos, panelPoint), panelPoint);
    if (events_) {
        events_->dispatchEvent(platform::Value::record(
            {{"name", std::string(g_name_event_bulletController_setLaunchArrowTurnAnimationState)},
             {"isStop", true}}));
    }
}

// Turns a line that startAim made. It never makes one, so a press that began outside the allowed
// heights cannot become an aim by being dragged in.
void Battle::moveAim(platform::Vec2 panelPoint) {
    if (opened_ && aimingLine_) {
        aimingLine_->setRadian(aimAngle(launcher_._currentPos, panelPoint), panelPoint);
    }
}

// Called with or without a line. Drawing is stopped and the view taken off the layer before the
// line is let go.
void Battle::removeAimingLine() {
    if (!aimingLine_) {
        return;
    }
    aimingLine_->stopDraw();
    if (aimingLine_->getView()) {
        aimingLine_->getView()->removeFromParent();
    }
    aimingLine_.reset();
}

// Ends the aim and returns whether a bullet was really fired; fire may still refuse a legal line.
// The direction is the line's own, last set by startAim or moveAim. The release point is used just
// to decide whether the arrow's animation goes on: x between 20 and 1060, and y within the aiming
// heights.
bool Battle::endAim(platform::Vec2 panelPoint) {
    if (!opened_ || !aimingLine_) {
        return false;
    }
    bool fired = false;
    if (aimingLine_->checkLegal() && !state_.paused()) {
        // The angle has to be read before the line is removed below.
        fired = fire(aimingLine_->getRadian());
    } else if (panelPoint.x > 20 && panelPoint.x < 1060 && panelPoint.y > kAimMinY &&
               panelPoint.y < kAimMaxY && events_) {
        events_->dispatchEvent(platform::Value::record(
            {{"name", std::string(g_name_event_bulletController_setLaunchArrowTurnAnimationState)},
             {"isContinue", true}}));
    }
    removeAimingLine();
    return fired;
}

void Battle::update(float dt) {
    if (!opened_) {
        return;
    }
    // Sound and the aiming line go on during a pause; the launcher, the bullets and the physics
    // below stand still.
    AudioUtil.update(dt);
    if (aimingLine_) {
        aimingLine_->updateDraw(dt);
    }
    if (state_.paused()) {
        // The launcher's win volley waits while this is set; its next step clears it.
        launcher_._isPaused = true;
        return;
    }
    launcher_.step(dt);
    // Follows the launcher's step and comes before physics, so a bullet's path is tested against
    // the board before the falling balls move.
    hitTest();
    scene_->hitTestBubble(dt);
    driver_->triggerManager().update(dt);
    // The contact callback runs inside this step and fills the list that collectFallen empties two
    // lines further down.
    world_->step(dt);
    spiders_.update(dt);
    collectFallen();
    driver_->iceController().update(dt);
    // Comes after collectFallen, so balls that landed in this frame are no longer counted as
    // falling.
    scene_->updateDropBubble(fallingCount(), figures_.getCombol(), potScore_->_scoreTable);
    scene_->afterBattleUpdate(dt);
    // Once nothing falls after the win the launcher throws its remaining bullets; the success follows
    // when they have all landed. A battle standing alone (the stage tools, the benches) ends at the win.
    if (!heldScene_ && state_.volleyStarted && !launcher_._isWin) {
        // The call is repeated each frame until the launcher's _isWin is set, which then keeps the
        // volley from being started again.
        launcher_.passEffect();
    }
}

// Books the balls the physics step noted at the pots and takes them out of the world and off the
// scene. The list is moved out first, so an entry added during the loop waits for the next call.
void Battle::collectFallen() {
    auto fallen = std::move(fallen_);
    fallen_.clear();
    for (auto& [body, x] : fallen) {
        // A ball may have touched the recycler twice before it was collected. The first entry
        // removes its body, so the second is skipped and the score is booked once.
        if (body->getWorld() == nullptr) {
            continue;
        }
        const PotScoreLogic::PotScore booked = frame_->playPotsTrigger(x);
        record_.pots.push_back(booked.score);
        // Holds the node until the end of this round, as it is still needed after its body has
        // left the world.
        platform::RefPtr<platform::Node> node(body->getNode());
        // A bullet thrown by the win volley leaves the launcher's running bullets as it lands.
        launcher_._runningBullet.erase(node.get());
        body->removeFromWorld();
        if (node) {
            node->removeFromParent();
        }
    }
}

// Settles a bullet whose touch was found in an earlier hit test. The cell is worked out from where
// the touched bubble is now. If no neighbouring cell is free, the touch is forgotten and hitTest
// goes on to test the bullet in the same frame.
void Battle::landPending(Bullet& bullet, Bubble& touched) {
    // The bullet is shown at its touch point while its landing is worked out.
    if (bullet._view) {
        bullet._view->setPosition(bullet._pos);
    }
    const std::optional<MapPos> cell = hitTest_._bulletPosLogic.getBulletPos(
        hitTest_.worldPositionAt(touched._row, touched._col), bullet._currentPos, touched._row, touched._col,
        scene_->getMapViewRotation(), touched._type);
    if (!cell) {
        bullet._bubble.reset();
        return;
    }
    // The cell is stored on the bullet before the scene and the driver are told, since both
    // receive the bullet.
    bullet._newRow = cell->row;
    bullet._newCol = cell->col;
    record_.contact = MapPos{touched._row, touched._col};
    record_.landing = cell;
    // The contact may take the bullet out of the launcher and the bubble off the board. These two
    // references keep both alive until the event has been sent.
    platform::RefPtr<Bullet> keep(&bullet);
    platform::RefPtr<Bubble> hit(&touched);
    scene_->bulletHitBubble(bullet, touched);
    driver_->contact(keep, hit);
    // The contact event, for whoever else listens, from a kept record.
    if (events_) {
        contactEvent_.send(*events_, [&](platform::Value& record) {
            record.set("bullet", platform::RefPtr<platform::Ref>(keep));
            record.set("bubble", platform::RefPtr<platform::Ref>(hit));
        });
    }
    scene_->checkTotalRow(1);
}

// A release-stage shot that comes back down to the bottom is lost: the combo goes to 0, the fail rule is
// asked and the launcher's colours are recounted.
void Battle::loseAtBottom(Bullet& bullet) {
    figures_.setCombol(0);
    // The ball bursts where it is drawn.
    auto burst = platform::Armature::create(kBurstArmature);
    if (bullet._view && bullet._view->getParent() != nullptr) {
        // The view's position is relative to its parent and the burst's to the scene, so it passes
        // through screen coordinates.
        burst->setPosition(scene_->convertToNodeSpace(
            bullet._view->getParent()->convertToWorldSpace(bullet._view->getPosition())));
    }
    scene_->addChild(burst, kBurstZ);
    burst->getAnimation()->setMovementEventCallFunc(
        [](platform::Armature* armature, platform::MovementEventType type, const std::string&) {
            if (type == platform::MovementEventType::Complete) {
                armature->removeFromParent();
            }
        });
    burst->getAnimation()->play(kBurstMovement);
    // Removed only after the burst was placed, because that needed the bullet's view and its
    // parent.
    launcher_.removeRunningBullet(&bullet);
    record_.lostAtBottom = true;
    failIfLost();
    driver_->checkBubbleCount();
}

void Battle::failIfLost() {
    if (driver_->judgeManager().isFail()) {
        // The remaining moves are noted before the scene learns of the failure, so the figure is
        // there when it reacts.
        scene_->battleStatistics().set("lastball", figures_.getMoves());
        scene_->setIsFail();
    }
}

void Battle::playPotSound(std::span<const std::string_view> sounds) {
    // Both lists share one counter. At turn 4 a hit plays entry 0 of its two sounds; at turn 5 a
    // ball entering a pot plays entry 2 of its three.
    AudioUtil.playEffect(sounds[potSoundTurn_++ % sounds.size()]);
}

// Two bullets in flight whose drawn centres come within 60 of each other both fall to the sides (the one
// further left to the left) and never reach the turn driver; the fail rule is asked.
void Battle::knockOutMeetingBullets() {
    if (launcher_._runningBullet.size() < 2) {
        return;  // the usual frame: nothing to meet, nothing to allocate
    }
    std::vector<platform::RefPtr<Bullet>> moved;
    // Works on a copy of the running bullets, since pairs are erased from the set further down.
    for (const platform::RefPtr<Bullet>& bullet : launcher_._runningBullet.snapshot()) {
        if (bullet->isMoving() && bullet->_view && bullet->_view->getParent() != nullptr) {
            moved.push_back(bullet);
        }
    }
    // Positions are compared on the screen, so bullets with different parents can be measured
    // against each other.
    const auto drawnAt = [](const Bullet& bullet) {
        return bullet._view->getParent()->convertToWorldSpace(bullet._view->getPosition());
    };
    std::vector<bool> out(moved.size(), false);
    for (std::size_t i = 0; i < moved.size(); ++i) {
        for (std::size_t j = i + 1; j < moved.size(); ++j) {
            // A bullet is knocked out once. With three close together the first pair falls and the
            // third flies on.
            if (out[i] || out[j]) {
                continue;
            }
            const platform::Vec2 a = drawnAt(*moved[i]);
            const platform::Vec2 b = drawnAt(*moved[j]);
            const float dx = a.x - b.x;
            const float dy = a.y - b.y;
            // Squares are compared to save the root. Offsets of 36 and 48 give 1296 + 2304 = 3600,
            // exactly 60 squared, which still counts as a meeting.
            if (dx * dx + dy * dy > kBulletsMeet * kBulletsMeet) {
                continue;
            }
            out[i] = out[j] = true;
            // With equal x the bullet that comes first in the list falls to the left.
            Bullet& left = a.x <= b.x ? *moved[i] : *moved[j];
            Bullet& right = a.x <= b.x ? *moved[j] : *moved[i];
            // They leave the running bullets but keep their views, which fall.
            for (Bullet* bullet : {&left, &right}) {
                // Running bullets are found by their view, so the view must still be set here.
                launcher_._runningBullet.erase(bullet->_view.get());
                bullet->_currentPos = bullet->_lastPos;
            }
            left.drop({-kKnockedOutSpeed, 0});
            right.drop({kKnockedOutSpeed, 0});
            failIfLost();
        }
    }
}

// Tests the flying bullets against the board. A touch found in one frame is stored on the bullet
// and drawn, then landed in a later frame by the first branch of the loop. Bullets without a touch
// are checked for the bottom on release stages and for the top row elsewhere.
void Battle::hitTest() {
    const platform::Node* layer = scene_->bulletLayer();
    // The board's move in this frame (the endless board scrolls down): each flying bullet's step starts
    // that much further back along its path, so a shot fired while the board moves lands where it aimed.
    float moveY = scene_->getMapMoveY();
    // Loops over a copy, since landing or losing a bullet changes the running set.
    for (const platform::RefPtr<Bullet>& bullet : launcher_._runningBullet.snapshot()) {
        if (Bubble* touched = bullet->_bubble.get()) {
            // The touched bubble may have burst or moved since the touch. The bullet lands only if
            // the bubble still stands in its own cell; otherwise the touch is dropped and the
            // flight goes on.
            if (board_.getDataAt(touched->_row, touched->_col).get() == touched) {
                landPending(*bullet, *touched);
                // A touch that is still set means the landing was carried out. If landPending
                // cleared it, the bullet is tested again below.
                if (bullet->_bubble) {
                    continue;
                }
            } else {
                bullet->_bubble.reset();
                // The move it was last corrected by counts for the bullets after it too.
                moveY += bullet->_lastMapMoveY;
            }
        }
        if (!bullet->isMoving()) {
            continue;
        }
        if (moveY != 0) {
            const auto [from, radian] =
                SegmentHitLogic::backBulletPosByY(layer, bullet->_lastPos, bullet->_lastRadian, moveY);
            bullet->_lastPos = from;
            bullet->_lastRadian = radian;
        }
        bullet->_lastMapMoveY = moveY;
        // Taken after the correction above, so the tested step begins at the corrected point.
        const hitTestLogic::StepArgs args = hitTestLogic::StepArgs::of(*bullet);
        if (auto* fire = dynamic_cast<FireBullet*>(bullet.get())) {
            // The fire ball burns every bubble its path touches and never lands; its sweep ends this
            // frame's scan of the bullets.
            if (!fire->_isBombed) {
                fire->eliminateBubble(hitTest_.collectHits(args, layer), driver_->ruleServices());
            }
            break;
        }
        const hitTestLogic::HitResult hit = hitTest_.caculateHitPoint(args, layer);
        if (hit.bubble && hit.contact) {
            bullet->_bubble = hit.bubble;
            // _currentPos holds the contact in screen coordinates and _pos the same point in the
            // bullet layer. landPending uses both in the next round.
            bullet->_currentPos = *hit.contact;
            bullet->_pos = layer->convertToNodeSpace(*hit.contact);
            // Drawn where the pictures of the two balls touch, when the step started that close.
            if (bullet->_view) {
                bullet->_view->setPosition(hit.visualContact ? layer->convertToNodeSpace(*hit.visualContact)
                                                             : bullet->_pos);
            }
            continue;
        }
        // A negative sine means the shot is heading down. A shot that has just left the launcher
        // is also low, but its sine is positive, so it is not lost at once.
        if (state_.cs_type == StageType::Release && std::sin(bullet->_currentRadian) < 0 &&
            bullet->_realPos.y <= kReleaseLostLine) {
            loseAtBottom(*bullet);
            continue;
        }
        const hitTestLogic::LimitResult limit = hitTest_.isHitLimitRow(args, layer);
        if (limit.reachedTop && limit.cell) {
            // A shot along the wall can cross the row just outside the board. The column is
            // brought back into range: 0 becomes 1, and 12 in a row of 11 becomes 11.
            const int col = std::clamp(limit.cell->col, 1, board_.getColumnNumAt(1));
            const int id = bullet->getId();
            // The bullet leaves the launcher and a new bubble with its id takes the cell, so from
            // here on the placed bubble stands for the shot.
            launcher_.removeRunningBullet(bullet.get());
            platform::RefPtr<Bubble> placed = driver_->createBubbleAt(1, col, id);
            record_.overTop = true;
            record_.landing = MapPos{1, col};
            if (placed) {
                driver_->contactOverTop(placed);
            }
            if (placed && events_) {
                // Here the bullet entry holds the placed bubble and there is no bubble entry,
                // because nothing on the board was touched.
                events_->dispatchEvent(
                    platform::Value::record({{"name", g_name_event_controller_bulletContact},
                                             {"bullet", platform::RefPtr<platform::Ref>(placed)}}));
            }
            scene_->checkTotalRow(1);
        }
    }
    // Runs after the loop, also when the fire ball has ended it early, so bullets removed in this
    // frame can no longer meet another.
    knockOutMeetingBullets();
}
