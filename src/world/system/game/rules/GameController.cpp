/*
 * Carries one landed shot through its turn: the landing is placed or swallowed, neighbours react,
 * the matching group bursts, unsupported balls fall, the after-drop triggers run, and the turn
 * closes or the stage is won. Rule classes report bubbles by event; the reports gather in queues
 * that alternating elimination and drop passes work off until nothing is queued. The steps share
 * the current step, the shot, the result record and the combo counters, so a step must set its
 * state before handing its results on. Two steps wait on scene actions, and a generation count
 * voids those that outlive their battle. Score labels are held back until the outermost call ends.
 */
#include "world/system/game/rules/GameController.h"

#include "config/GameNumbers.h"
#include "platform/base/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numbers>
#include <string_view>

#include "config/constName.h"
#include "game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/BlockPool.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/system/game/bubble/Gift.h"

#include "world/system/game/bubble/BatBubble.h"
#include "world/system/game/bubble/BubbleFactory.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/bullet/BulletController.h"
#include "world/system/game/bullet/FireBullet.h"
#include "world/system/game/judge/DropLogic.h"
#include "world/system/game/judge/EliminateLogic.h"
#include "world/system/game/judge/FairyLogic.h"
#include "world/system/game/judge/GiftLogic.h"
#include "world/system/game/judge/JudgeManager.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/KeptEvent.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/Subline.h"
#include "world/system/game/trigger/AnimalTriggers.h"

namespace {

// The landing sounds by the group's size: three picks without a match, three with one, 5 and 10 or more.
constexpr std::string_view kHitSounds[] = {
    "g_name_music_affair_ball_hit_nomatch_1", "g_name_music_affair_ball_hit_nomatch_2",
    "g_name_music_affair_ball_hit_nomatch_3", "g_name_music_affair_ball_match_1",
    "g_name_music_affair_ball_match_2",       "g_name_music_affair_ball_match_3",
    "g_name_music_affair_ball_hit_5more",     "g_name_music_affair_ball_hit_10more"};
// Indices into kHitSounds. The first two are the bases of runs of three, to which a pick of 1 to 3
// is added less one; the last two name a single sound each. Reordering the table means changing
// these.
constexpr std::size_t kHitNoMatch = 0;
constexpr std::size_t kHitMatch = 3;
constexpr std::size_t kHitFiveMore = 6;
constexpr std::size_t kHitTenMore = 7;

// The listeners the driver registers as it is made, so their list is made once.
constexpr std::size_t kListeners = 12;

// The flying fire ball's explosion, played when its board bubble's trigger has nothing more to burn.
constexpr const char* kFireBallBombMovement = "Item_FireBall_Bomb_Animation";
double degreesOf(double radian) {
    return radian * 180.0 / std::numbers::pi;
}

// A handle field of an event as the object type asked for; null when absent or of another type.
template <typename T>
platform::RefPtr<T> handleOf(const platform::Value& event, std::string_view field) {
    const platform::Value value = event.get(field);
    // Tested before asHandle, so an absent field or a plain value ends here; a handle to another
    // class comes out null through the dynamic_cast below.
    if (!value.isHandle()) {
        return nullptr;
    }
    return platform::RefPtr<T>(dynamic_cast<T*>(value.asHandle().get()));
}

}  // namespace

// Without an event centre of its own the driver takes the game's, or none when no game exists. The
// parameter has been moved from once eventCenter_ is set, so services_ is built from the member,
// which must therefore be declared ahead of it.
GameController::GameController(platform::RefPtr<EventProtocol> eventCenter,
                               BulletControllerModule& battleLauncher)
    : eventCenter_(eventCenter ? std::move(eventCenter)
                               : (g_gi != nullptr ? g_gi->eventCenter : platform::RefPtr<EventProtocol>())),
      services_(eventCenter_),
      triggers_(services_),
      eliminateLogic_(std::make_unique<EliminateLogic>(services_)),
      dropLogic_(std::make_unique<DropLogic>()),
      judge_(std::make_unique<JudgeManager>()),
      gift_(std::make_unique<GiftLogic>()),
      fairy_(std::make_unique<FairyLogic>()),
      launcher_(battleLauncher) {
    handlers_.reserve(kListeners);
    // Before any board of the battle is loaded, so its special kinds find their art.
    BubbleFactory::loadKindArmatures();
    // The hooks let the rule classes act on the board and the launcher without knowing the driver.
    // They capture a bare this, so they may be called only while the driver lives.
    services_.createBubbleAtHook = [this](int row, int col, int id) { return createBubbleAt(row, col, id); };
    services_.setLavaIceHook = [this] { ice_._uselava = 1; };
    services_.changeFairyCountHook = [this](int amount) { fairy_->changeCount(amount); };

    services_.turnToAVineHook = [this](Bubble& bubble) { vine_.turnToAVine(bubble); };

    services_.removeRunningBulletHook = [this](platform::Ref* bullet) {
        launcher().removeRunningBullet(dynamic_cast<Bullet*>(bullet));
    };
    // Asks the judge anew instead of reading _isWin, so it can already be true before declareWin
    // has run.
    services_.isWonHook = [this] { return judge_->isWin(); };
    gift_->setCreateBubbleAt([this](int row, int col, int id) { return createBubbleAt(row, col, id); });
    gift_->setChestGift([](Bubble& chest, int giftId) {
        if (auto* gift = dynamic_cast<Gift*>(&chest)) {
            gift->_giftid = giftId;
        }
    });
    // Without a board there is no random generator to draw from, so the source then offers no
    // gift.
    gift_->setGiftSource([this]() -> std::optional<int> {
        if (mapData_ == nullptr) {
            return std::nullopt;
        }
        return GiftLogic::dailyGift(mapData_->random(), platform::Clocks::wall().now());
    });
    fairy_->setCreateBubbleAt([this](int row, int col, int id) { return createBubbleAt(row, col, id); });
    // Only the test for a bullet still in flight is known at this point; init adds the board and
    // the figures to a copy of this context, which keeps the test.
    judge_->setContext({nullptr, nullptr, [this] {
                            for (const auto& [view, bullet] : launcher()._runningBullet) {
                                if (bullet && bullet->isMoving()) {
                                    return true;
                                }
                            }
                            return false;
                        }});
    // From here on the rule classes drive the turn by event. Each handler runs inside an Entry, so
    // an event sent in the middle of a step counts as nested.
    listen(g_name_event_controller_bulletContact, [this](const platform::Value& e) { bulletContact(e); });
    listen(g_name_event_controller_bubbleEliminate, [this](const platform::Value& e) { onEliminate(e); });
    listen(g_name_event_controller_bubbleDrop, [this](const platform::Value& e) { onDrop(e); });
    listen(g_name_event_controller_do_eliminate_and_drop,
           [this](const platform::Value&) { eliminateAndDrop(); });
    listen(g_name_event_controller_do_drop, [this](const platform::Value& e) { doSpecialDrop(e); });
    listen(g_name_event_controller_fireBulletTrigger,
           [this](const platform::Value&) { fireBulletTrigger(); });
    listen(g_name_event_controller_changeCombol, [this](const platform::Value& e) { changeCombol(e); });
    listen(g_name_event_controller_checkFog, [this](const platform::Value& e) { checkFog(e); });
    listen(g_name_event_controller_judgeStep, [this](const platform::Value&) { judgeStep(); });
    listen(g_name_event_prop_findAllKindBubble,
           [this](const platform::Value& e) { findAllSameKindBubble(e); });
    listen(g_name_event_prop_setIsUseMagicBubble,
           [this](const platform::Value& e) { setIsUseMagicBubble(e); });
}

// Each registered listener holds a bare pointer to the driver, so all of them must be gone from
// the event centre before the driver is.
GameController::~GameController() {
    if (eventCenter_) {
        for (const std::string& handle : handles_) {
            eventCenter_->removeEventListener(handle);
        }
    }
}

// Stores the handler and registers a small listener that finds it by index. The index is fixed at
// registration, so handlers_ may grow but its entries must not be removed or reordered. Without an
// event centre nothing is registered.
void GameController::listen(std::string_view name, std::function<void(const platform::Value&)> handler) {
    if (eventCenter_) {
        // The listener holds the handler's place, not the handler, so it is stored without a heap block.
        const std::size_t index = handlers_.size();
        handlers_.push_back(std::move(handler));
        handles_.push_back(eventCenter_->addEventListener(name, [this, index](const platform::Value& event) {
            const Entry entry(*this);
            handlers_[index](event);
        }));
    }
}

// Ends one nested call into the driver and shows the score labels when the outermost ends. For a
// contact that sends one event the count goes 1, 2, 1, 0, and the labels appear once, at 0. The
// alive test comes first because driver_ would otherwise refer to a destroyed object.
GameController::Entry::~Entry() {
    // The driver may have gone with its battle during the call.
    if (!alive_.expired() && --driver_.entries_ == 0) {
        driver_.showScores();
    }
}

void GameController::beginRecord() {
    results_.begin();
    // scoresShown_ counts into results_.scores, so it has to return to 0 whenever the record is
    // emptied; otherwise the first labels of the next shot would be skipped.
    scoresShown_ = 0;
}

void GameController::releaseRecord() {
    results_.release();
    scoresShown_ = 0;
}

// The driver's own figures win over the game's. The result may be null, so callers test it before
// use.
GameData* GameController::gameData() const {
    if (gameData_ != nullptr) {
        return gameData_;
    }
    return g_gi != nullptr ? g_gi->gameData.get() : nullptr;
}

// ---- Lifecycle ----

void GameController::init(BattleView& scene) {
    // Voids every delayed step scheduled before this point: runLater compares the generation it
    // was given with the current one.
    ++generation_;
    Bubble::prepareReports();
    // The landing sounds are found and read before play, so a landing's first sound reads no file.
    for (const std::string_view name : kHitSounds) {
        if (std::optional<std::string_view> sound = resListValue(name)) {
            platform::audio::AudioEngine::instance().preloadEffect(std::string(*sound));
        }
    }
    _scene = &scene;
    mapData_ = scene.getMapData();
    _eliminateList.clear();
    // Closing first saves the list's memory into its room, and opening takes it back.
    // _checkEliminate is left open, which the reserve loop further down relies on when it
    // dereferences it; _checkDropList stays closed until its first bubble.
    closeList(_checkEliminate, checkEliminateRoom_);
    openList(_checkEliminate, checkEliminateRoom_);
    checkEliminateSet_.clear();
    closeList(_checkDropList, checkDropRoom_);
    checkDropSet_.clear();
    _fogChecker.clear();
    _iceChecker.clear();
    _dropCount = 0;
    _step = Step::IDLE;
    _colorTable.clear();
    _isWin = false;
    isLava = false;
    _daoju = false;
    burst_.clear();
    burstKept_.clear();
    releaseRecord();
    // shot_ is replaced with a fresh object and not set to null, since later steps read through it
    // without a test.
    shot_ = std::make_shared<Shot>();

    if (mapData_ != nullptr) {
        // Room for an elimination of the whole board as bound in the lists a report fills and the scoring
        // pass works in, so even the battle's first large burst grows none of them.
        std::size_t bubbles = 0;
        for (int row = 1; row <= mapData_->_total_row; ++row) {
            for (int col = 1; col <= mapData_->getColumnNumAt(row); ++col) {
                bubbles += mapData_->getDataAt(row, col) ? 1 : 0;
            }
        }
        for (BubbleList* list :
             {&*_checkEliminate, &_eliminateList, &queueRoom_, &_fogChecker, &_iceChecker}) {
            list->reserve(bubbles);
        }
        results_.scores.reserve(bubbles);
    }

    triggers_.setMapData(mapData_.get());
    triggers_.get<GhostTrigger>().setGameData(gameData());
    eliminateLogic_->init(mapData_.get());
    if (mapData_ != nullptr) {
        hitAnimate_.init(*mapData_);
    }
    dropLogic_->init(mapData_.get(), scene.stageType());

    GameData* figures = gameData();
    // Works on a copy, so the moving-bullet test set by the constructor survives while the board
    // and the figures are filled in.
    JudgeContext context = judge_->context();
    context.mapData = mapData_;
    context.gameData = figures;
    judge_->setContext(std::move(context));
    // The stage type in the game's scene info takes precedence; the scene's own type serves only
    // when the figures or their info are absent.
    const int stageType = figures != nullptr && figures->getSceneInfo() ? figures->getSceneInfo()->getType()
                                                                        : scene.stageType();
    judge_->setGameType(stageType);
    judge_->isWin();

    _temComCount = 0;
    _temMo = 0;
    if (mapData_ != nullptr) {
        gift_->initGift(*mapData_, stageType);
    }
}

void GameController::clear() {
    // As in init, steps still waiting on a scene action must find a different generation and do
    // nothing, because the board and the scene are let go below.
    ++generation_;
    triggers_.setMapData(nullptr);
    eliminateLogic_->clear();
    hitAnimate_.clear();
    dropLogic_->clear();
    _revolveList.reset();
    _afterList.reset();
    _dropCount = 0;
    // The emptied driver still needs a shot to read through; one without createType makes burst
    // delays 0.
    shot_ = std::make_shared<Shot>();
    _eliminateList.clear();
    closeList(_checkEliminate, checkEliminateRoom_);
    closeList(_checkDropList, checkDropRoom_);
    checkEliminateSet_.clear();
    checkDropSet_.clear();
    _fogChecker.clear();
    _iceChecker.clear();
    burst_.clear();
    burstKept_.clear();
    releaseRecord();
    _step = Step::IDLE;
    _bubbleList.reset();
    magicWatched_.clear();
    magicWatchedBoard_ = nullptr;
    _scene.reset();
    mapData_ = nullptr;
}

// Forgets the lists of after-drop bubbles, so the next buildAfterLists scans the board again, and
// prepares the drop search anew when a scene is bound.
void GameController::resetLevel() {
    magicWatched_.clear();
    _revolveList.reset();
    _afterList.reset();
    if (BattleView* scene = _scene.get()) {
        dropLogic_->init(mapData_.get(), scene->stageType());
    }
}

// Connects the board's ice, vine and leave-scene hooks to the driver's own parts. The hooks hold a
// bare pointer to the driver and can be called only while it lives.
void GameController::attachBoardHooks(MapData& mapData) {
    MapDataHooks& hooks = mapData.hooks();
    hooks.initAllIce = [this](MapData& board, const std::vector<MapProperty>& ice) {
        ice_.initAllIce(board, ice);
    };
    hooks.initAllVine = [this](MapData& board, const std::vector<MapProperty>& vines) {
        vine_.initAllVine(board, vines);
    };
    hooks.exitSceneClear = [this] { triggers_.exitSceneClear(); };
}

// ---- Helpers ----

void GameController::runLater(platform::Node* node, float delay, std::shared_ptr<Shot> shot,
                              std::function<void()> fn) {
    // With no node to carry the action nothing is scheduled and fn does not run.
    if (node == nullptr) {
        return;
    }
    // Two guards travel with the action: alive tells whether the driver still exists, generation
    // whether it still serves the same battle.
    const std::uint64_t generation = generation_;
    std::weak_ptr<const int> alive = alive_;
    node->runAction(platform::Sequence::create(
        platform::DelayTime::create(delay),
        platform::CallFunc::create([this, alive, generation, shot = std::move(shot), fn = std::move(fn)] {
            // alive must be tested first, because reading generation_ goes through this.
            if (alive.expired() || generation != generation_) {
                return;
            }
            const Entry entry(*this);
            // Another shot may have landed during the delay and replaced shot_; the step has to go
            // on with the shot that scheduled it.
            shot_ = shot;
            fn();
        })));
}

// Collects the coordinates of the legal cells around a bubble into a fixed array, without heap
// use. It returns cells and not bubbles, so a caller that fires triggers one by one reads each
// cell as the previous trigger left it. mapData_ must be set.
GameController::CellsAround GameController::neighbourCells(const Bubble& bubble) const {
    CellsAround around;
    mapData_->getHelper().forEachNeighboor(bubble._row, bubble._col, [&](int row, int col, int) {
        if (mapData_->isLegal(row, col) && around.count < around.cells.size()) {
            around.cells[around.count++] = {row, col};
        }
    });
    return around;
}

// Opens the list in the memory kept in its room. The room is then set to a new empty list, since a
// moved-from one has no specified content.
void GameController::openList(std::optional<BubbleList>& list, BubbleList& room) {
    room.clear();
    list.emplace(std::move(room));
    room = BubbleList();
}

// Empties the list, which releases its bubbles, and keeps the larger of the two buffers for the
// next open. A list with capacity 40 replaces a room of 8; one of 8 leaves a room of 40 in place.
void GameController::closeList(std::optional<BubbleList>& list, BubbleList& room) {
    if (list) {
        list->clear();
        if (list->capacity() > room.capacity()) {
            room = std::move(*list);
        }
    }
    list.reset();
}

// Compares the object and not just the cell's occupancy, so a bubble whose cell has since been
// cleared or refilled is told apart from one still on the board.
bool GameController::standsInItsCell(const Bubble& bubble) const {
    return mapData_ != nullptr && mapData_->getDataAt(bubble._row, bubble._col).get() == &bubble;
}

// Prefers the view's rest position, so a bubble displaced by the hit wave is measured from where
// it belongs. Without a view the scene's position for the cell is used, and without a scene the
// zero point.
platform::Vec2 GameController::positionOf(const Bubble& bubble) const {
    if (bubble._view) {
        return HitAnimateModule::restPositionOf(*bubble._view);
    }
    if (BattleView* scene = _scene.get()) {
        return scene->getBubblePositionAt(bubble._row, bubble._col);
    }
    return {};
}

TriggerType GameController::triggerBubble(const platform::RefPtr<Bubble>& bubble, platform::Ref* effect) {
    return triggers_.trigger(bubble, effect);
}

// Adds a bubble once, opening the list when needed. A newly opened list starts with an empty
// member set, so the two always describe the same pass.
void GameController::addToSet(std::optional<BubbleList>& list, BubbleSet& members,
                              const platform::RefPtr<Bubble>& bubble) {
    if (!list) {
        // The room is picked by the list's address, so only the two member lists may be passed in.
        openList(list, &list == &_checkEliminate ? checkEliminateRoom_ : checkDropRoom_);
        members.clear();
    }
    if (members.insert(bubble.get()).second) {
        list->push_back(bubble);
    }
}

// A bubble is worth 10 plus 5 for each combo step up to the cap, times the multiplier, rounded up.
// Combo 0 with multiplier 1.25 gives 12.5, so 13. A negative combo counts as 0.
int GameController::scoreFor(int combo, double timesForScore) {
    const int capped = std::clamp(combo, 0, kComboScoreCap);
    // The small epsilon keeps products such as 10 × 1.25 exact before rounding up.
    return static_cast<int>(std::ceil((10 + 5 * capped) * timesForScore - 1e-9));
}

// Time until a burst wave from the landing reaches a bubble at this distance, less a fixed lead.
// Bubbles so near that the lead exceeds the travel time get 0 and burst at once.
double GameController::burstDelay(double distance) {
    return std::max(0.0, distance / kBurstSpeed - kBurstLead);
}

// ---- Operations ----

platform::RefPtr<Bubble> GameController::createBubbleAt(int row, int col, int id) {
    // Puts a new bubble of the id into the cell, replacing what stands there and passing on its
    // part in a vine. Returns null outside a battle or when the id yields no bubble, so callers
    // must test the result.
    BattleView* scene = _scene.get();
    if (mapData_ == nullptr || scene == nullptr) {
        platform::logf(platform::LogLevel::Error, "createBubbleAt({}, {}, {}) outside a battle", row, col,
                       id);
        return nullptr;
    }
    const platform::Vec2 pos = scene->getBubblePositionAt(row, col);
    bool vineStood = false;
    bool vineMarked = false;
    if (platform::RefPtr<Bubble> old = mapData_->getDataAt(row, col);
        old && old->_type == BubbleType::VineFillBubble) {
        if (old->_view) {
            old->_view->setVisible(false);
        }
        // Set before _eliminate so that the elimination pass does not take this filler for a vine
        // core that was lost: such bubbles are left out of its list of cores.
        old->_isvortexeliminate = true;
        old->_eliminate();
        vineStood = true;
    } else if (old && (old->_iscore || old->_isvine)) {
        // A core or vine bubble is overwritten without being eliminated; only the fact that a vine
        // held this cell is remembered.
        vineMarked = true;
    }
    platform::RefPtr<Bubble> bubble;
    if (mapData_->hooks().createById) {
        bubble = mapData_->hooks().createById(id);
    }
    if (!bubble) {
        platform::logf(platform::LogLevel::Error, "createBubbleAt: no bubble of id {}", id);
        return nullptr;
    }
    bubble->born(*scene, pos);
    bubble->_row = row;
    bubble->_col = col;
    mapData_->registerView(bubble);
    mapData_->setDataAt(row, col, bubble);
    // Done after the cell is filled, so the vine code meets a bubble that already has its row,
    // column and place on the board.
    if (vineStood || vineMarked) {
        services_.turnToAVine(*bubble);
    }
    // A filler's replacement stays part of the vine, unless turnToAVine has just made it a core.
    if (vineStood && !bubble->_iscore) {
        bubble->_isvine = true;
    }
    return bubble;
}

// Counts the colours 1 to 5 in the lowest rows and tells the launcher, which needs the counts for
// the balls it offers. It has to run after removals, or colours just cleared would still be
// counted.
void GameController::checkBubbleCount(bool cleanup) {
    BattleView* scene = _scene.get();
    if (mapData_ == nullptr) {
        return;
    }
    // During the endless bonus game the launcher keeps the counts it has.
    if (scene != nullptr && scene->stageType() == StageType::Endless && scene->bonusGameRunning()) {
        return;
    }
    const int total = mapData_->checkTotalRow();
    // With 12 rows in all and 9 displayed the count runs from row 3 to row 12. A board shorter
    // than the display starts from 0.
    const int first = std::max(total - mapData_->_display_row, 0);
    BulletControllerModule::ColorCounts counts{};
    for (int row = first; row <= total; ++row) {
        for (int col = 1; col <= mapData_->_total_col; ++col) {
            platform::RefPtr<Bubble> bubble = mapData_->getDataAt(row, col);
            if (bubble && bubble->_color >= 1 && bubble->_color <= 5) {
                // Colours start at 1 and the table at 0, so colour 1 goes into slot 0 and colour 5
                // into slot 4.
                ++counts[static_cast<std::size_t>(bubble->_color - 1)];
            }
        }
    }
    _colorTable.assign(counts.begin(), counts.end());
    launcher().changeColorCount(counts, cleanup);
}

void GameController::removeBubbleFromMapdata(const platform::RefPtr<Bubble>& bubble) {
    if (!bubble || mapData_ == nullptr || bubble->_name != g_name_atom_bubble) {
        return;
    }
    // The cell may already hold a newer bubble, for instance one made by createBubbleAt; it is
    // cleared only when this very bubble still stands there.
    if (mapData_->getDataAt(bubble->_row, bubble->_col) == bubble) {
        mapData_->setDataAt(bubble->_row, bubble->_col, nullptr);
    }
}

void GameController::removeBubbleFromMapdata(const BubbleList& bubbles) {
    for (const auto& bubble : bubbles) {
        removeBubbleFromMapdata(bubble);
    }
}

// Enters the turn after the matching step. With no results no elimination pass is asked for, but
// the win check, the drop pass and the after-drop triggers still follow.
void GameController::stepAfterEliminate(Target target) {
    _step = Step::AFTER_ELIMINATE;
    dealWithTriggerTypes({}, target);
}

// ---- Contact ----

void GameController::bulletContact(const platform::Value& event) {
    // When contacts are delivered by direct call the event is ignored; handling both would play
    // the same landing twice.
    if (contactsDirect_) {
        return;
    }
    // An event with a bubble reports a hit. Without one, its bullet field is read as a Bubble that
    // already has its cell, not as a Bullet.
    if (platform::RefPtr<Bubble> hit = handleOf<Bubble>(event, "bubble")) {
        contact(handleOf<Bullet>(event, "bullet"), hit);
        return;
    }
    contactOverTop(handleOf<Bubble>(event, "bullet"));
}

// Clears the counts of the last shot, since settleCombo later decides from the eliminate count
// whether the combo goes on. False when there is no scene or board to play on.
bool GameController::beginContact() {
    if (_scene.get() == nullptr || mapData_ == nullptr) {
        return false;
    }
    if (GameData* figures = gameData()) {
        figures->setEliminateCount(0);
        figures->setDropCount(0);
    }
    return true;
}

// Takes a landing in three stages: stepContact applies the rules and returns what should follow,
// showLanding plays the wave from the record, and finishContact goes on. The wave comes before the
// last stage because that one may close the turn or drop the placed bubble.
void GameController::contact(const platform::RefPtr<Bullet>& bullet, const platform::RefPtr<Bubble>& hit) {
    const Entry entry(*this);
    beginRecord();
    const AfterContact next = beginContact() ? stepContact(bullet, hit) : AfterContact::Nothing;
    showLanding();
    finishContact(next);
}

void GameController::contactOverTop(const platform::RefPtr<Bubble>& placed) {
    const Entry entry(*this);
    beginRecord();
    if (!beginContact() || !placed) {
        return;
    }
    results_.landing = ShotResults::Landing::OverTop;
    results_.placed = placed;
    results_.row = placed->_row;
    results_.col = placed->_col;
    BattleView* scene = _scene.get();
    // This shot has no createType, so the bubbles it bursts get no delay by distance.
    shot_ = std::make_shared<Shot>();
    // On a stage already won there is nothing to match any more; the bubble simply joins the fall.
    if (scene->isWon()) {
        addToSet(_checkDropList, checkDropSet_, placed);
        placed->_state = Bubble::State::fall;
        TriggerDrop();
        return;
    }
    stepBeforeEliminate(placed);
}

// Settles where the bullet ends up: swallowed by the bubble it hit, out of the field, or placed as
// a board bubble. It starts no later step itself but returns the one to take.
GameController::AfterContact GameController::stepContact(const platform::RefPtr<Bullet>& bullet,
                                                         const platform::RefPtr<Bubble>& hit) {
    BattleView* scene = _scene.get();
    if (!bullet || !hit || scene == nullptr) {
        return AfterContact::Nothing;
    }
    // From here on the steps read the landing from the record.
    results_.bullet = bullet;
    results_.hit = hit;
    results_.row = bullet->_newRow;
    results_.col = bullet->_newCol;
    results_.bulletId = bullet->getId();
    results_.heading = degreesOf(bullet->_currentRadian);
    // Each landing gets a Shot of its own, so delayed steps of an earlier landing keep their data
    // unchanged.
    auto shot = std::make_shared<Shot>();
    shot->bullet = bullet;
    shot_ = shot;
    _step = Step::CONTACT;
    const int id = results_.bulletId;

    // The order of the tests matters: the trigger, which has effects, fires only for an OnHit
    // bubble met by something other than a fire or lava ball. INVALID_SHOOT means the bullet is
    // used up without a bubble; any other result lets the landing go on.
    if (id != PropId::Fire && id != PropId::Lava && hit->_trigger == TriggerKind::OnHit &&
        triggerBubble(hit, bullet.get()) == TriggerType::INVALID_SHOOT) {
        results_.landing = ShotResults::Landing::Swallowed;
        eliminateAndDrop();
        checkFogBubbles();
        checkIceBubbles();
        TriggerDrop();
        // No bubble was placed, so the win is declared here and delayed; returning Nothing keeps
        // the ordinary close from running as well.
        if (!_isWin && judge_->isWin()) {
            declareWin({}, true);
            return AfterContact::Nothing;
        }
        return AfterContact::Close;
    }

    platform::RefPtr<Bubble> created = createBubbleAt(results_.row, results_.col, id);
    if (!created) {
        // No bubble could be made for the cell. The bullet is taken away and the turn closed, so
        // the driver does not stay in the CONTACT step.
        launcher().removeRunningBullet(results_.bullet.get());
        return AfterContact::Close;
    }
    results_.placed = created;
    const int type = created->_type;
    // The fire ball flies on; its board bubble only holds the cell and has neither picture nor body.
    if (type != BubbleType::FireBubble) {
        launcher().removeRunningBullet(results_.bullet.get());
    }
    // The landing point is the origin of the burst wave. Having createType set is what switches
    // the delays by distance on.
    shot->createPos = positionOf(*created);
    shot->createType = type;

    if (scene->stageType() == StageType::Release) {
        platform::Vec2 p = shot->createPos;
        if (created->_view && created->_view->getParent() != nullptr && scene->boardLayer()) {
            // On this stage type the limits are checked in the board layer's coordinates, so the
            // view's position is taken through world space first.
            p = scene->boardLayer()->convertToNodeSpace(
                created->_view->getParent()->convertToWorldSpace(created->_view->getPosition()));
        }
        const double half = Ruler::getBubbleRadius() / 2;
        // A centre half a bubble radius inside a limit, or nearer to it, counts as out of the
        // field. The bubble is then eliminated without a match and the turn closes.
        if (p.y <= Ruler::getBottomLimit() + half || p.y >= Ruler::getTopLimit() - half ||
            p.x <= Ruler::getLeftLimit() + half || p.x >= Ruler::getRightLimit() - half) {
            results_.landing = ShotResults::Landing::OutOfField;
            triggers_.eliminate(created, nullptr);
            eliminateAndDrop();
            return AfterContact::Close;
        }
    }
    results_.landing = ShotResults::Landing::Placed;
    // Kept for the fire ball, whose trigger in stepInEliminate needs the bubble it touched.
    shot->hit = results_.hit;
    return scene->isWon() ? AfterContact::DropPlaced : AfterContact::BeforeEliminate;
}

void GameController::showLanding() {
    // A shot whose landing won the stage shows the board's fall, not a wave.
    if (results_.verdict == ShotResults::Verdict::Won) {
        return;
    }
    const Bubble* hit = results_.hit.get();
    // A placed bubble is the source of the wave; when the shot was swallowed there is none, and
    // the bullet stands in. A landing out of the field shows no wave.
    if (results_.landing == ShotResults::Landing::Placed) {
        hitAnimate_.caculator(results_.placed.get(), hit, results_.heading);
    } else if (results_.landing == ShotResults::Landing::Swallowed) {
        hitAnimate_.caculator(results_.bullet.get(), hit, results_.heading);
    }
}

void GameController::finishContact(AfterContact next) {
    switch (next) {
        case AfterContact::Nothing:
            break;
        case AfterContact::Close:
            stepIdle(CloseMode::Normal);
            break;
        case AfterContact::DropPlaced:
            if (platform::RefPtr<Bubble> placed = results_.placed.lock()) {
                // Queued as a forced drop, so the drop pass right below takes it down with
                // whatever depends on it.
                addToSet(_checkDropList, checkDropSet_, placed);
                placed->_state = Bubble::State::fall;
            }
            TriggerDrop();
            break;
        case AfterContact::BeforeEliminate:
            if (BattleView* scene = _scene.get()) {
                // The only outcome that waits. The closure holds a strong reference, so the bubble
                // still exists when the step runs; whether it still stands on the board is tested
                // there.
                runLater(scene->hudLayer(), kBeforeEliminateDelay, shot_,
                         [this, placed = results_.placed.lock()] { stepBeforeEliminate(placed); });
            }
            break;
    }
}

// ---- Steps ----

void GameController::stepBeforeEliminate(const platform::RefPtr<Bubble>& target) {
    // Fog and ice checks left from an earlier turn must not act on this one.
    _fogChecker.clear();
    _iceChecker.clear();
    BattleView* scene = _scene.get();
    // Time has passed since the landing: the bubble may have been removed or replaced, or the
    // battle lost. The turn is then closed instead of matched.
    if (!target || scene == nullptr || !standsInItsCell(*target) || scene->isFailed()) {
        stepIdle(CloseMode::Normal);
        return;
    }
    _step = Step::BEFORE_ELIMINATE;
    Results results;
    // The fire ball neither startles bats nor sets off the neighbours' triggers before the match.
    if (target->_type != BubbleType::FireBubble) {
        for (const MapPos& cell : neighbourCells(*target)) {
            platform::RefPtr<Bubble> near = mapData_->getDataAt(cell.row, cell.col);
            // A bat beside the landing flinches, unless frozen or still flying to its cell.
            if (near && near->_type == BubbleType::BatBubble && !near->_isfreeze && !near->_fly) {
                if (auto* bat = dynamic_cast<BatBubble*>(near.get())) {
                    bat->playHit();
                }
            }
            if (near && near->_trigger == TriggerKind::BeforeEliminate) {
                results.insert(triggerBubble(near, target.get()));
            }
        }
    }
    dealWithTriggerTypes(results, {target, CloseMode::Normal});
}

// Runs the match itself. A normal ball forms a group and sets off its neighbours; the fire ball
// takes a path of its own, without group or landing sound.
void GameController::stepInEliminate(const platform::RefPtr<Bubble>& target) {
    _step = Step::IN_ELIMINATE;
    // The landing sound in the record is the one this step chooses (none yet).
    results_.hitSound = {};
    Results results;
    if (!target || mapData_ == nullptr) {
        dealWithTriggerTypes(results, {target, CloseMode::Normal});
        return;
    }
    if (target->_type == BubbleType::FireBubble) {
        platform::RefPtr<Bubble> hit = shot_->hit.lock();
        const TriggerType result = triggerBubble(target, hit.get());
        // NONE says the fire ball found nothing more to burn: it explodes, its bullet leaves the
        // launcher's running list and what it queued is worked off. Any other result leaves the
        // bullet flying.
        if (result == TriggerType::NONE) {
            platform::RefPtr<Bullet> fireBall = shot_->bullet.lock();
            if (auto* fire = dynamic_cast<FireBullet*>(fireBall.get()); fire != nullptr && fire->_ani) {
                fire->_ani->getAnimation()->stop();
                fire->_ani->getAnimation()->play(kFireBallBombMovement);
            }
            if (eventCenter_) {
                eventCenter_->dispatchEvent(
                    platform::Value::record({{"name", g_name_event_controller_fireBulletTrigger}}));
            }
            launcher().removeRunningBullet(fireBall.get());
            eliminateAndDrop();
        }
        results.insert(result);
        dealWithTriggerTypes(results, {target, CloseMode::Normal});
        return;
    }

    BubbleList& group = results_.group;
    group.clear();
    // A ball that landed as part of a vine forms no group, except a rainbow or lava ball, which
    // works there too.
    if (!target->_isvine || target->_type == BubbleType::RainbowBubble ||
        target->_type == BubbleType::LavaBubble) {
        eliminateLogic_->eliminate(target, group);
    }
    // The triggers below may report more; the group's size is the rule's.
    const std::size_t groupSize = group.size();
    // Taken before any trigger runs, so both loops below visit the same cells whatever the
    // triggers change on the board.
    const CellsAround around = neighbourCells(*target);
    if (groupSize != 0) {
        results.insert(TriggerType::NORMAL_ELIMINATE);
        // One combo step for the whole group, however large it is.
        ++_temComCount;
    } else {
        for (const MapPos& cell : around) {
            platform::RefPtr<Bubble> near = mapData_->getDataAt(cell.row, cell.col);
            if (!near || near->_trigger != TriggerKind::OnNoMatch) {
                continue;
            }
            const TriggerType result = triggerBubble(near, target.get());
            // A neighbour that did nothing does not use up the turn; the search goes on until one
            // reacts, and the break then ends it. With two reacting neighbours only the first
            // acts.
            if (result == TriggerType::NONE) {
                continue;
            }
            if (near->_type == BubbleType::InfectBubble && result == TriggerType::ELIMINATE) {
                ++_temComCount;
            }
            results.insert(result);
            break;
        }
    }
    // These triggers fire with or without a match. The cell is read again because the loop above
    // may have changed it.
    for (const MapPos& cell : around) {
        platform::RefPtr<Bubble> near = mapData_->getDataAt(cell.row, cell.col);
        if (near && near->_trigger == TriggerKind::InEliminate) {
            results.insert(triggerBubble(near, target.get()));
        }
    }
    // Remembers that the shot was not a normal ball; settleCombo then takes the Morgana steps back
    // out of the combo.
    if (target->_type != BubbleType::NormalBubble) {
        _daoju = true;
    }
    // A landing sound is chosen only when the queue holds nothing beyond the group. With a group
    // of 4 and two more bubbles reported by triggers the sizes are 6 and 4, and no sound is
    // picked.
    if (_eliminateList.size() == groupSize) {
        chooseHitSound(groupSize);
    }
    // The step's rules have run: its sound plays from the record, then the passes go on.
    playHitSound();
    dealWithTriggerTypes(results, {target, CloseMode::Normal});
}

void GameController::chooseHitSound(std::size_t groupSize) {
    if (groupSize >= 10) {
        results_.hitSound = kHitSounds[kHitTenMore];
    } else if (groupSize >= 5) {
        results_.hitSound = kHitSounds[kHitFiveMore];
    } else {
        // The pick is drawn here, between the rules' own draws, so every later draw stays where it was.
        const auto pick = static_cast<std::size_t>(mapData_->random().nextInt(1, 3));
        // A group of 4 with pick 2 gives 3 + 2 - 1 = 4, the second match sound; no group with pick
        // 1 gives 0, the first no-match sound.
        results_.hitSound = kHitSounds[(groupSize == 0 ? kHitNoMatch : kHitMatch) + pick - 1];
    }
}

void GameController::playHitSound() {
    // No sound was chosen in this step. A chosen name that the resource list does not know stays
    // silent as well.
    if (results_.hitSound.empty()) {
        return;
    }
    if (std::optional<std::string_view> sound = resListValue(results_.hitSound)) {
        services_.playEffect(*sound);
    }
}

// Shows the labels recorded since the last call. scoresShown_ goes on from where it stopped, so a
// record that grows over several delayed steps has each label shown once.
void GameController::showScores() {
    BattleView* scene = _scene.get();
    platform::Node* scoreLayer = scene != nullptr ? scene->boardLayer() : nullptr;
    for (; scoresShown_ < results_.scores.size(); ++scoresShown_) {
        const ShotResults::ScoreLabel& label = results_.scores[scoresShown_];
        label.bubble->showScore(label.score, label.delay, scoreLayer);
    }
}

// Hub of the turn: works off what a step reported, checks for a win, then uses _step to pick the
// successor. BEFORE_ELIMINATE leads to IN_ELIMINATE after a delay, IN_ELIMINATE and
// AFTER_ELIMINATE to AFTER_DROP, and AFTER_DROP to the close. The caller must set _step first.
void GameController::dealWithTriggerTypes(const Results& results, const Target& target) {
    const bool skipAfterTriggers = target.bubble && target.bubble->_id == PropId::Fire;
    if (results.count(TriggerType::ELIMINATE) != 0 || results.count(TriggerType::NORMAL_ELIMINATE) != 0) {
        eliminateAndDrop();
    }
    // Checked once the eliminated bubbles are off the board. A win replaces the rest of the turn,
    // so no further trigger or close runs after it.
    if (!_isWin && judge_->isWin()) {
        declareWin(target, false);
        return;
    }
    // Needed even without an elimination, since triggers may have queued bubbles to fall directly.
    TriggerDrop();
    checkFogBubbles();
    checkIceBubbles();
    if (_step == Step::BEFORE_ELIMINATE) {
        BattleView* scene = _scene.get();
        platform::RefPtr<Bubble> next = target.bubble;
        runLater(scene, kInEliminateDelay, shot_, [this, next] { stepInEliminate(next); });
    } else if (_step == Step::IN_ELIMINATE || _step == Step::AFTER_ELIMINATE) {
        stepAfterDrop(!skipAfterTriggers);
    } else if (_step == Step::AFTER_DROP) {
        stepIdle(target.mode);
    }
}

void GameController::declareWin(const Target& target, bool delayed) {
    // Set before anything else, so a check reached from within the win sequence does not declare
    // it a second time.
    _isWin = true;
    results_.verdict = ShotResults::Verdict::Won;
    if (delayed) {
        // passEffect disables shooting too, but only after the delay; without this the player
        // could fire in between.
        launcher().disableShoot();
    }
    if (eventCenter_) {
        eventCenter_->dispatchEvent(
            platform::Value::record({{"name", g_name_event_ui_banPropUi}, {"state", true}}));
    }
    if (delayed) {
        runLater(_scene.get(), kWinDelay, shot_, [this] { passEffect({}); });
    } else {
        passEffect(target);
    }
}

void GameController::buildAfterLists() {
    // The board is scanned once and the lists are kept from turn to turn, losing bubbles that have
    // left their cells. clear and resetLevel drop them, which makes the next call scan again.
    if (_revolveList || _afterList || mapData_ == nullptr) {
        return;
    }
    _revolveList.emplace();
    _afterList.emplace();
    for (int row = 1; row <= mapData_->_total_row; ++row) {
        for (int col = 1; col <= mapData_->_total_col; ++col) {
            platform::RefPtr<Bubble> bubble = mapData_->getDataAt(row, col);
            if (!bubble || bubble->_trigger != TriggerKind::AfterDrop) {
                continue;
            }
            // Revolving bubbles get a list of their own because stepAfterDrop runs them first and
            // works off their eliminations before the others act.
            if (bubble->_type == BubbleType::RevolveRight || bubble->_type == BubbleType::RevolveLeft) {
                _revolveList->push_back(bubble);
            } else {
                _afterList->push_back(bubble);
            }
        }
    }
}

void GameController::revolvePass(Results& results) {
    if (!_revolveList) {
        return;
    }
    BubbleList kept;
    // Walks a copy, since a trigger may cause the member list to be reset while the loop runs.
    for (const auto& bubble : BubbleList(*_revolveList)) {
        if (!standsInItsCell(*bubble)) {
            continue;
        }
        // Kept before its trigger fires; should the trigger remove the bubble, the cell test weeds
        // it out on the next pass.
        kept.push_back(bubble);
        results.insert(triggerBubble(bubble, nullptr));
    }
    _revolveList = std::move(kept);
}

void GameController::afterPass(Results& results) {
    if (!_afterList || mapData_ == nullptr) {
        return;
    }
    const int windowStart = mapData_->_currentRow;
    BubbleList kept;
    for (const auto& bubble : BubbleList(*_afterList)) {
        if (!standsInItsCell(*bubble)) {
            continue;
        }
        kept.push_back(bubble);
        // Only bubbles below the window's first row act, and colour changers on that row as well.
        // With _currentRow 5 a bubble in row 5 acts only if it is a colour changer, one in row 6
        // in either case. Those not due stay listed.
        const bool due = bubble->_type == BubbleType::ColorChangeBubble ? bubble->_row >= windowStart
                                                                        : bubble->_row > windowStart;
        if (due) {
            results.insert(triggerBubble(bubble, nullptr));
        }
    }
    _afterList = std::move(kept);
}

// Runs the after-drop triggers and closes the turn. For the fire ball's own bubble they are
// skipped and only the drops are booked; its full close comes through fireBulletTrigger.
void GameController::stepAfterDrop(bool runTriggers) {
    _step = Step::AFTER_DROP;
    if (!runTriggers) {
        eliminateAndDrop();
        dealWithTriggerTypes({}, {nullptr, CloseMode::DropsOnly});
        return;
    }
    buildAfterLists();
    Results results;
    revolvePass(results);
    // Works off what the revolving bubbles caused, so afterPass skips bubbles that are gone by
    // now.
    eliminateAndDrop();
    afterPass(results);
    eliminateAndDrop();
    dealWithTriggerTypes(results, {nullptr, CloseMode::Normal});
    // Comes last because it reads the whole turn: _isadd was set to 0 if ice broke or a frozen
    // bubble fell, and it goes back to 1 only after the ice has had its turn.
    ice_.oneTurnToIce();
    ice_._isadd = 1;
}

// The fire ball's version of the after-drop step. Both trigger passes run back to back, and the
// turn closes in FireBall mode, which counts the combo differently.
void GameController::fireBulletTrigger() {
    _step = Step::AFTER_DROP;
    buildAfterLists();
    Results results;
    revolvePass(results);
    afterPass(results);
    dealWithTriggerTypes(results, {nullptr, CloseMode::FireBall});
}

// ---- Collecting reports ----

void GameController::onEliminate(const platform::Value& event) {
    if (!_checkEliminate) {
        openList(_checkEliminate, checkEliminateRoom_);
        checkEliminateSet_.clear();
    }
    const bool isFireBullet = event.get("isFireBullet").isBool() && event.get("isFireBullet").asBool();
    platform::RefPtr<platform::Ref> currentTarget;
    if (event.get("currentTarget").isHandle()) {
        currentTarget = event.get("currentTarget").asHandle();
    }
    // The report's list is read in place (the event holds its bubbles while it is handled).
    const platform::Value& reported = event.get("eliminateList");
    if (!reported.isList()) {
        return;
    }
    for (const platform::Value& item : reported.items()) {
        const platform::RefPtr<Bubble> bubble(dynamic_cast<Bubble*>(item.asHandle().get()));
        // A bubble reported twice before the next drop pass is taken once. That pass clears the
        // set, so a later repeat is caught by burst_ in TriggerEliminate instead.
        if (!bubble || !checkEliminateSet_.insert(bubble.get()).second) {
            continue;
        }
        // Each report feeds two queues: _checkEliminate tells the drop search where support was
        // lost, _eliminateList is what TriggerEliminate scores and bursts.
        _checkEliminate->push_back(bubble);
        _eliminateList.push_back(bubble);
        // What the fire ball burns does not clear neighbouring fog or break neighbouring ice.
        if (!isFireBullet) {
            _fogChecker.push_back(bubble);
            _iceChecker.push_back(bubble);
        }
        // Runs after the bubble is queued and marked, so if its trigger reports further bubbles,
        // this one included, it is not queued twice.
        triggers_.eliminate(bubble, currentTarget.get());
    }
}

void GameController::onDrop(const platform::Value& event) {
    for (const auto& bubble : RuleServices::bubblesOf(event.get("dropList"))) {
        bubble->_state = Bubble::State::fall;
        addToSet(_checkDropList, checkDropSet_, bubble);
    }
}

// ---- Passes ----

void GameController::TriggerEliminate() {
    if (_eliminateList.empty()) {
        return;
    }
    GameData* figures = gameData();
    const int combo = figures != nullptr ? figures->getCombol() : 0;
    const double times = figures != nullptr ? figures->_timesForScore : 1;
    // The price is fixed once per pass, so all bubbles of one pass score alike whatever their
    // number.
    const int s = scoreFor(combo, times);
    // The pass works on the queue as it stands; reports made while it runs queue up for the next pass. The
    // outermost pass works in the kept room, a nested one in a list of its own.
    BubbleList nestedQueue;
    const bool outer = !scoring_;
    BubbleList& queue = outer ? queueRoom_ : nestedQueue;
    scoring_ = true;
    queue.clear();
    queue.swap(_eliminateList);
    // A rainbow ball that bursts by itself earns no score, while one in a larger pass does.
    const bool alone = queue.size() <= 1;
    std::int64_t total = 0;
    int counted = 0;
    BubbleList cores;
    for (const auto& bubble : queue) {
        // A bubble without a view, or one already burst in this battle, is passed over, so
        // repeated reports cannot score twice.
        if (!bubble || !bubble->_view || burst_.count(bubble.get()) != 0) {
            continue;
        }
        burst_.insert(bubble.get());
        // burst_ holds bare pointers. Keeping the bubbles alive here ensures that a new bubble
        // cannot get the address of an old one and be taken for burst.
        burstKept_.push_back(bubble);
        results_.popped.push_back(bubble);
        if (bubble->_iscore && !bubble->_isvortexeliminate) {
            cores.push_back(bubble);
        }
        const double d = shot_->createType ? burstDelay(positionOf(*bubble).distance(shot_->createPos)) : 0.0;
        removeBubbleFromMapdata(bubble);
        const int type = bubble->_type;
        bool scores = true;
        bool counts = true;
        // Score and count are separate: a black hole counts without scoring, fire and lava balls
        // score without counting, a rainbow scores in company but does not count. The last case is
        // a range, so it depends on the numeric order of the type constants.
        if (type == BubbleType::BlackHoleBubble) {
            scores = false;
        } else if (type == BubbleType::RainbowBubble) {
            scores = !alone;
            counts = false;
        } else if (type == BubbleType::FireBubble || type == BubbleType::LavaBubble) {
            counts = false;
        } else if (type >= BubbleType::FirstChangeVortex && type <= BubbleType::Gift) {
            scores = false;
            counts = false;
        }
        if (type == BubbleType::BlackHoleBubble || type == BubbleType::ClearRowBubble ||
            type == BubbleType::ScreamBubble || type == BubbleType::AddBubble ||
            type == BubbleType::Morgana) {
            ++_temComCount;
        }
        // Counted apart as well, so settleCombo can take these steps back after a prop or a fire
        // ball.
        if (type == BubbleType::Morgana) {
            ++_temMo;
        }
        if (scores) {
            total += s;
            results_.scores.push_back({bubble, s, d});
        }
        if (counts) {
            ++counted;
        }
        // A FireGragonBubble that has already been triggered leaves the board and is scored, but
        // its burst is not started here.
        if (!(type == BubbleType::FireGragonBubble && bubble->_hastrigger)) {
            bubble->eliminate(d);
        }
    }
    if (figures != nullptr) {
        // Three normal balls and a rainbow at combo 0 and multiplier 1 score 4 times 10 = 40,
        // while the eliminate count rises by 3.
        figures->chgScore(total);
        figures->chgEliminateCount(counted);
        figures->chgTotalEliminateCount(counted);
    }
    // The vines learn of their lost cores once the whole pass is off the board: what a vine does then
    // (its fillers eliminated, its drops) runs as a pass of its own.
    for (const auto& core : cores) {
        vine_.delACore(*core);
    }
    queue.clear();
    if (outer) {
        scoring_ = false;
    }
}

// Asks the drop logic what falls, given the cells just emptied and the bubbles forced down, and
// takes it off the board. With neither list open nothing is searched.
void GameController::TriggerDrop() {
    if (mapData_ == nullptr) {
        return;
    }
    BubbleList* eliminated = _checkEliminate ? &*_checkEliminate : nullptr;
    const BubbleList* forced = _checkDropList ? &*_checkDropList : nullptr;
    BubbleList falling =
        (eliminated != nullptr || forced != nullptr) ? dropLogic_->drop(eliminated, forced) : BubbleList{};
    // Both lists are closed before the falling bubbles are handled, so whatever their triggers
    // report goes into fresh lists for the next pass.
    closeList(_checkEliminate, checkEliminateRoom_);
    checkEliminateSet_.clear();
    closeList(_checkDropList, checkDropRoom_);
    checkDropSet_.clear();
    if (BaseTrigger* bat = triggers_.classOf(BubbleType::BatBubble)) {
        bat->clear();
    }
    removeBubbleFromMapdata(falling);
    results_.dropped.insert(results_.dropped.end(), falling.begin(), falling.end());
    int lavaFalls = 0;
    BubbleList cores;
    for (const auto& bubble : falling) {
        if (bubble->_iscore) {
            cores.push_back(bubble);
        }
        if (bubble->_isfreeze) {
            ice_._isadd = 0;
        }
        bubble->_isvine = false;
        if (bubble->_view) {
            HitAnimateModule::settle(*bubble->_view);
        }
        triggers_.drop(bubble, std::nullopt);
        if (bubble->_type == BubbleType::LavaBubble && !isLava) {
            ++lavaFalls;
            // The second lava ball to fall in one pass adds one combo step; a third adds nothing.
            // isLava then keeps settleCombo from ending the combo of a shot that burst nothing.
            if (lavaFalls == 2) {
                ++_temComCount;
                isLava = true;
            }
        }
    }
    _dropCount += static_cast<int>(falling.size());
    // Vines hear of fallen cores after the loop, when the whole fall is off the board and marked,
    // because they may act on other bubbles.
    for (const auto& core : cores) {
        vine_.coreFell(*core);
    }
    dropLogic_->keepRoom(std::move(falling));
}

// Repeats both passes until no elimination is queued, since bursts and falls can set off more. The
// drop pass runs at least once, even with an empty queue. The Entry holds the score labels back
// until the chain is done.
void GameController::eliminateAndDrop() {
    const Entry entry(*this);
    do {
        TriggerEliminate();
        TriggerDrop();
    } while (!_eliminateList.empty());
}

void GameController::actOnQueuedNeighbours(BubbleList& queue,
                                           const std::function<bool(const Bubble&)>& wanted,
                                           const std::function<void(const platform::RefPtr<Bubble>&)>& act) {
    if (mapData_ == nullptr) {
        queue.clear();
        return;
    }
    BubbleSet seen;
    // The queued bubbles count as seen from the start, so they only act on others. A neighbour
    // shared by two of them is looked at once.
    for (const auto& bubble : queue) {
        seen.insert(bubble.get());
    }
    BubbleList checker;
    checker.swap(queue);
    const HexagonMapHelper& helper = mapData_->getHelper();
    for (const auto& bubble : checker) {
        // Neighbours are gathered first and acted on afterwards, as an action may change the board
        // that is being walked.
        BubbleList found;
        helper.forEachNeighboor(bubble->_row, bubble->_col, [&](int row, int col, int) {
            platform::RefPtr<Bubble> near = mapData_->getDataAt(row, col);
            if (near && seen.insert(near.get()).second && wanted(*near)) {
                found.push_back(near);
            }
        });
        for (const auto& near : found) {
            act(near);
        }
    }
    // The list's room goes back unless an action queued new checks meanwhile.
    if (queue.empty()) {
        checker.clear();
        queue.swap(checker);
    }
}

void GameController::checkFogBubbles() {
    actOnQueuedNeighbours(
        _fogChecker, [](const Bubble& near) { return near._type == BubbleType::FogBubble; },
        [this](const platform::RefPtr<Bubble>& fog) { triggerBubble(fog, nullptr); });
}

void GameController::checkIceBubbles() {
    actOnQueuedNeighbours(
        _iceChecker, [](const Bubble& near) { return near._isfreeze; },
        [this](const platform::RefPtr<Bubble>& ice) {
            ice->breakIce();
            ++results_.iceBroken;
            // Stays 0 for the rest of the turn; stepAfterDrop sets it back to 1 once the ice has
            // had its turn.
            ice_._isadd = 0;
        });
}

// ---- The close and the win ----

void GameController::settleCombo(bool fireMode) {
    GameData* figures = gameData();
    if (figures == nullptr) {
        return;
    }
    // A shot that eliminated something raises the combo by the steps gathered. With 2 steps, one
    // of them from a Morgana, a fire ball adds 2 + 1 - 1 = 2, another prop 2 - 1 = 1 and a normal
    // ball 2. A shot without elimination sets the combo to 0 unless two lava balls fell.
    if (figures->getEliminateCount() > 0) {
        if (fireMode) {
            _temComCount = _temComCount + 1 - _temMo;
        } else if (_daoju) {
            _temComCount -= _temMo;
        }
        figures->chgCombol(_temComCount);
    } else if (!isLava) {
        figures->setCombol(0);
    } else {
        figures->chgCombol(_temComCount);
        isLava = false;
    }
}

// Clears the counters of one shot. It must follow settleCombo, which reads the eliminate count and
// all three members.
void GameController::resetShotFigures() {
    if (GameData* figures = gameData()) {
        figures->setEliminateCount(0);
        figures->setDropCount(0);
    }
    _temComCount = 0;
    _temMo = 0;
    _daoju = false;
}

// Closes the turn: books drops and combo, clears the shot's counters, recounts the launcher's
// colours and then judges. The order matters, since the colours must be those of the final board
// and the fairy moves only when the stage is neither lost nor won.
void GameController::stepIdle(CloseMode mode) {
    _step = Step::IDLE;
    triggers_.clear();
    GameData* figures = gameData();
    if (figures != nullptr) {
        figures->chgDropCount(_dropCount);
    }
    _dropCount = 0;
    // The fire ball's board bubble is done but its turn is not, so the combo, the counters and the
    // verdict are left to a later close.
    if (mode == CloseMode::DropsOnly) {
        return;
    }
    settleCombo(mode == CloseMode::FireBall);
    if (_scene.get() != nullptr && refreshAimingLine) {
        refreshAimingLine();
    }
    resetShotFigures();
    // Bubbles eliminated between turns have no landing to spread from, so their delay becomes 0.
    shot_->createType.reset();
    if (eventCenter_) {
        static KeptEvent assistantResume(g_name_event_bulletController_setAssistantResume);
        assistantResume.send(*eventCenter_, [](platform::Value&) {});
    }
    checkBubbleCount(false);
    BattleView* scene = _scene.get();
    if (scene != nullptr) {
        scene->checkTotalRow(10);
    }
    if (judge_->isFail()) {
        results_.verdict = ShotResults::Verdict::Lost;
        if (scene != nullptr && figures != nullptr) {
            if (scene->battleStatistics().isRecord()) {
                scene->battleStatistics().set("lastball", figures->getMoves());
            }
            scene->setIsFail();
        }
    } else if (!judge_->isWin()) {
        fairy_->judgeFairy();
    }
}

void GameController::bookLavaBall() {
    BattleView* scene = _scene.get();
    if (scene == nullptr) {
        return;
    }
    BulletControllerModule& gun = launcher();
    // Looks for a lava ball in the current, the next and the last buffered place of the launcher,
    // as one may still be unused when the stage is won.
    const bool waiting = (gun._currentBullet && gun._currentBullet->getId() == PropId::Lava) ||
                         (gun._nextBullet && gun._nextBullet->getId() == PropId::Lava) ||
                         (gun._bufferBullet && !gun._bufferBullet->empty() &&
                          gun._bufferBullet->back().type == BubbleType::LavaBubble);
    if (!waiting) {
        return;
    }
    // Lava balls that were given are not booked in the item list.
    if (scene->givenBalls(PropId::Lava) > 0) {
        return;
    }
    const platform::Value items =
        scene->battleStatistics().isRecord() ? scene->battleStatistics().get("itemlist") : platform::Value();
    if (!items.isList()) {
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        platform::Value item = items.at(i);
        if (item.get("id").isNumber() && item.get("id").asInt() == PropId::Lava) {
            // One ball is added to the first entry of that id, so a num of 2 becomes 3; without
            // such an entry nothing is booked.
            item.set("num", item.get("num").asInt() + 1);
            return;
        }
    }
}

// Plays out the win: settles the shot's combo, logs the moves left, lets the whole board fall and
// tells the scene. The combo must be settled before the eliminations of the fall change the
// counts.
void GameController::passEffect(const Target& target) {
    settleCombo(target.mode == CloseMode::FireBall);
    resetShotFigures();
    BattleView* scene = _scene.get();
    GameData* figures = gameData();
    if (scene != nullptr && figures != nullptr && scene->battleStatistics().isRecord()) {
        scene->battleStatistics().set("lastball", figures->getMoves());
    }
    bookLavaBall();
    if (mapData_ == nullptr) {
        return;
    }
    BubbleList all;
    // Looks one row beyond the last, so bubbles standing there fall too. Ghosts stay out of the
    // fall.
    for (int row = 1; row <= mapData_->_total_row + 1; ++row) {
        for (int col = 1; col <= mapData_->_total_col; ++col) {
            platform::RefPtr<Bubble> bubble = mapData_->getDataAt(row, col);
            if (bubble && bubble->_type != BubbleType::Ghost) {
                all.push_back(bubble);
            }
        }
    }
    for (const auto& bubble : all) {
        bubble->_state = Bubble::State::fall;
        addToSet(_checkDropList, checkDropSet_, bubble);
    }
    // A second loop, so every bubble is already marked as falling and queued when the first pass
    // trigger runs.
    for (const auto& bubble : all) {
        if (triggers_.pass(bubble) == TriggerType::PASS_DROP) {
            // PASS_DROP bubbles leave the board at once, ahead of the common drop pass.
            removeBubbleFromMapdata(bubble);
        }
    }
    eliminateAndDrop();
    if (figures != nullptr && figures->getSceneInfo() &&
        figures->getSceneInfo()->getType() == StageType::Classic) {
        figures->setProgress(mapData_->_total_col);
    }
    checkBubbleCount(true);
    launcher().disableShoot();
    if (scene != nullptr) {
        scene->setIsWin(true, false);
    }
}

// ---- Late effects ----

void GameController::judgeStep() {
    // Only for effects that end between turns; a running turn makes its own win check in
    // dealWithTriggerTypes.
    if (_step != Step::IDLE) {
        return;
    }
    if (!_isWin && judge_->isWin()) {
        _isWin = true;
        results_.verdict = ShotResults::Verdict::Won;
        if (eventCenter_) {
            eventCenter_->dispatchEvent(
                platform::Value::record({{"name", g_name_event_ui_banPropUi}, {"state", true}}));
        }
        passEffect({});
        return;
    }
    if (GameData* figures = gameData()) {
        figures->chgDropCount(_dropCount);
        _dropCount = 0;
        figures->setDropCount(0);
    } else {
        _dropCount = 0;
    }
    // What was reported between turns has been dealt with; leaving it listed would feed it into
    // the drop search of the next shot.
    closeList(_checkEliminate, checkEliminateRoom_);
    checkEliminateSet_.clear();
    closeList(_checkDropList, checkDropRoom_);
    checkDropSet_.clear();
}

void GameController::changeCombol(const platform::Value& event) {
    const int amount = event.get("combo").isNumber() ? static_cast<int>(event.get("combo").asInt()) : 0;
    GameData* figures = gameData();
    // Between turns no settleCombo is due, so the change is applied at once.
    if (_step == Step::IDLE) {
        if (figures != nullptr) {
            figures->chgCombol(amount);
        }
        return;
    }
    _temComCount += amount;
    // One counted elimination makes settleCombo add the gathered steps instead of setting the
    // combo to 0, even if the shot itself burst nothing.
    if (figures != nullptr) {
        figures->chgEliminateCount(1);
    }
}

void GameController::checkFog(const platform::Value& event) {
    for (const auto& bubble : RuleServices::bubblesOf(event.get("list"))) {
        // The listed bubbles serve as starting points: it is the fog beside them that is
        // triggered.
        _fogChecker.push_back(bubble);
    }
    checkFogBubbles();
}

void GameController::doSpecialDrop(const platform::Value& event) {
    for (const auto& bubble : RuleServices::bubblesOf(event.get("eliminateList"))) {
        // Enters the bubbles only for the drop search and not in _eliminateList, so they neither
        // burst nor score here; what they were holding up can fall.
        addToSet(_checkEliminate, checkEliminateSet_, bubble);
    }
    eliminateAndDrop();
    TriggerDrop();
}
