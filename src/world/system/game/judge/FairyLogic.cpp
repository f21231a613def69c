/*
 * Turns a randomly chosen bubble into a helpful one while a bee's animation plays. initFairy opens
 * the prop and sends the first bee; later judgeFairy rolls against the counter that changeCount
 * feeds, and newFairy picks the bubble and the seed. showEffect then runs on timers: a change step
 * in the middle of the animation, and endEffect after it, which settles what the cell holds. The
 * timed steps check the alive_ token before touching this object, because clear may close the
 * fairy while they wait.
 */
#include "world/system/game/judge/FairyLogic.h"

#include <cmath>
#include <string>

#include "config/GameNumbers.h"
#include "platform/input/EventListener.h"
#include "platform/input/InputDispatcher.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/LayerColor.h"
#include "world/system/game/effect/PropArt.h"
#include "world/system/game/logic/MapData.h"

namespace {

constexpr const char* kFairyArmature = "Item_Fairy_Animation";
constexpr const char* kComeMovement = "Item_Fairy_Come_Ani";
// Seed → new bubble and its effect.
struct Seed {
    int bubbleId;
    const char* animation;
};
// Looked up with seed − 1, so the order is part of the meaning: seed 2 gives the second entry, id
// 115.
constexpr Seed kSeeds[] = {
    {124, "Item_Fairy_ExtraLife_Ani"},
    {115, "Item_Fairy_BombBall_Ani"},
    {112, "Item_Fairy_LineBlast_Ani"},
};
constexpr int kEffectZ = 10000;

bool isCandidateId(int id) {
    if (id >= 100 && id <= 130) {
        // The three ids left out are those the seeds produce, so a bee does not pick a bubble that
        // is already such a result.
        return id != 112 && id != 115 && id != 124;
    }
    return id >= 151 && id <= 158;
}

// The overlay that dims the battle and takes every touch and the back key while a bee works.
platform::RefPtr<platform::LayerColor> makeOverlay() {
    const platform::Size visible = platform::Director::instance().getVisibleSize();
    auto overlay = platform::LayerColor::create({0, 0, 0, 0}, visible.width, visible.height);
    auto touches = platform::TouchListener::create();
    // Swallowing works only for a touch the listener claims, which is why onTouchBegan returns
    // true for every touch.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](platform::Touch&, platform::TouchEvent&) { return true; };
    platform::Director::instance().input().addTouchListener(touches, overlay.get());
    auto keys = platform::KeyListener::create();
    keys->onKeyReleased = [](platform::KeyCode key, platform::KeyEvent& event) {
        if (key == platform::KeyCode::Back) {
            event.stopPropagation();
        }
    };
    platform::Director::instance().input().addKeyListener(keys, overlay.get());
    return overlay;
}

}  // namespace

int FairyLogic::beeChance(int counter) {
    // The counter may also be negative, as changeCount takes negative values: at −3 the power is
    // 2^−13, which is cut down to a chance of 0.
    if (counter >= 10) {
        return 10;
    }
    // 10 × 2^(counter − 10), cut down to whole tenths; the small lift keeps exact tenths whole.
    return static_cast<int>(std::floor(10.0 * std::pow(2.0, counter - 10) + 1e-9));
}

int FairyLogic::seedBubbleId(int seed) {
    // A seed outside 1 to 3 gives id 0 instead of reading past the table.
    return seed >= 1 && seed <= 3 ? kSeeds[seed - 1].bubbleId : 0;
}

int FairyLogic::drawSeed(platform::Random& random, int sceneType) {
    return static_cast<int>(random.nextInt(1, sceneType == StageType::Release ? 2 : 3));
}

void FairyLogic::init(Stage stage) {
    // Closing first renews the alive_ token, so timed steps of an earlier battle do not act on the
    // new stage.
    clear();
    stage_ = std::move(stage);
}

void FairyLogic::initFairy(MapData& mapData, int sceneType) {
    board_ = &mapData;
    _scenetype = sceneType;
    _isopen = true;
    _counter = 0;
    // endEffect recognises the first bee by this 1, and only that bee continues the opening
    // sequence.
    _firststep = 1;
    newFairy();
}

void FairyLogic::changeCount(int value) {
    if (_isopen) {
        _counter += value;
    }
}

void FairyLogic::judgeFairy() {
    if (!_isopen || board_ == nullptr) {
        return;
    }
    // The roll runs from 1 to 10, so a chance of 5 wins on 1 to 5, which is half the time, and a
    // chance of 0 never wins. One number is drawn even then.
    const auto p = board_->random().nextInt(1, 10);
    if (p <= beeChance(_counter)) {
        newFairy();
    }
}

std::vector<platform::RefPtr<Bubble>> FairyLogic::candidates() const {
    std::vector<platform::RefPtr<Bubble>> found;
    if (board_ == nullptr) {
        return found;
    }
    // Rows and columns count from 1, and _currentRow is the last row above the visible part, so
    // the scan starts one below it.
    for (int row = board_->_currentRow + 1; row <= board_->_total_row; ++row) {
        for (int col = 1; col <= board_->_total_col; ++col) {
            platform::RefPtr<Bubble> bubble = board_->getDataAt(row, col);
            if (bubble && !bubble->_iscore && bubble->_state != Bubble::State::disappear &&
                bubble->_state != Bubble::State::fall && !bubble->_fly && isCandidateId(bubble->_id)) {
                found.push_back(bubble);
            }
        }
    }
    return found;
}

bool FairyLogic::newFairy() {
    const std::vector<platform::RefPtr<Bubble>> found = candidates();
    if (found.empty()) {
        return false;
    }
    _counter = 0;
    platform::Random& random = board_->random();
    // The bubble is drawn first and the seed second, both from the board's generator; swapping the
    // draws would change what a given random sequence produces.
    const auto pick = random.nextInt(0, static_cast<std::int64_t>(found.size()) - 1);
    const int seed = drawSeed(random, _scenetype);
    showEffect(found[static_cast<std::size_t>(pick)], seed);
    return true;
}

// Plays one bee on a host node. After kChangeDelay the change animation starts, and a cell that
// has become empty gets its new bubble, hidden. When the bee's animation is complete, finish waits
// kEndDelay, removes the host and calls endEffect.
void FairyLogic::showEffect(const platform::RefPtr<Bubble>& chosen, int seed) {
    const int row = chosen->_row;
    const int col = chosen->_col;
    ++flying_;
    platform::Node* hud = stage_.hud ? stage_.hud() : nullptr;
    platform::RefPtr<platform::Node> host;
    if (hud != nullptr) {
        auto overlay = makeOverlay();
        hud->addChild(overlay, kOverlayZ);
        overlay->setOpacity(kDimOpacity);
        host = overlay;
    } else {
        // No HUD: the timing runs on a node of the running scene, or on none at all.
        host = platform::Node::create();
        if (platform::Scene* scene = platform::Director::instance().getRunningScene()) {
            scene->addChild(host);
        }
    }
    auto bee = propart::armature(kFairyArmature);
    auto change = propart::armature(kFairyArmature);
    change->setVisible(false);
    host->addChild(bee, kEffectZ);
    host->addChild(change, kEffectZ);
    const platform::Vec2 at =
        stage_.cellWorldPosition ? stage_.cellWorldPosition(row, col) : platform::Vec2{};
    bee->setPosition(host->convertToNodeSpace(at));
    change->setPosition(host->convertToNodeSpace(at));
    bee->setVisible(true);
    if (!bee->isEmpty()) {
        bee->getAnimation()->play(kComeMovement, -1, 0);
    }

    // The steps below are stored on the very nodes they refer to, so they hold those nodes weakly;
    // strong references would form a cycle and keep the nodes alive.
    const std::weak_ptr<const int> alive = alive_;
    platform::WeakRef<platform::Node> hostView(host.get());
    platform::WeakRef<platform::Armature> changeView(change.get());
    // Carries the new bubble from the change step to endEffect. It stays null when the cell was
    // still occupied at the change, which tells endEffect to replace the old bubble.
    auto created = std::make_shared<platform::RefPtr<Bubble>>();
    host->runAction(platform::Sequence::create(
        platform::DelayTime::create(kChangeDelay),
        platform::CallFunc::create([this, alive, row, col, seed, created, changeView] {
            if (alive.expired() || board_ == nullptr) {
                return;
            }
            if (!board_->getDataAt(row, col) && create_) {
                *created = create_(row, col, seedBubbleId(seed));
                if (*created && (*created)->_view) {
                    (*created)->_view->setVisible(false);
                }
            }
            if (platform::Armature* effect = changeView.get(); effect != nullptr && !effect->isEmpty()) {
                effect->setVisible(true);
                effect->getAnimation()->play(kSeeds[seed - 1].animation, -1, 0);
            }
        })));
    const auto finish = [this, alive, hostView, row, col, seed, created] {
        if (alive.expired()) {
            return;
        }
        if (platform::Node* node = hostView.get()) {
            node->runAction(platform::Sequence::create(
                platform::DelayTime::create(kEndDelay),
                platform::CallFunc::create([this, alive, row, col, seed, created, hostView] {
                    if (alive.expired()) {
                        return;
                    }
                    if (platform::Node* gone = hostView.get()) {
                        // Ends the block on touches and the back key before endEffect goes on with
                        // the game.
                        platform::Director::instance().input().removeListenersForNode(gone);
                        gone->removeFromParent();
                    }
                    endEffect(row, col, seed, *created);
                })));
        }
    };
    if (bee->isEmpty()) {
        // Without art no completion event would come, so a fixed time replaces it. Its 3.0 seconds
        // are longer than the 2.3 of the change delay, so the change step still comes first.
        host->runAction(platform::Sequence::create(platform::DelayTime::create(kBeeFallback),
                                                   platform::CallFunc::create(finish)));
        return;
    }
    bee->getAnimation()->setMovementEventCallFunc(
        [finish](platform::Armature*, platform::MovementEventType type, const std::string&) {
            if (type == platform::MovementEventType::Complete) {
                finish();
            }
        });
}

void FairyLogic::endEffect(int row, int col, int seed, const platform::RefPtr<Bubble>& created) {
    --flying_;
    // Read before the increment, which would otherwise hide that this was the first bee.
    const bool first = _firststep == 1;
    ++_firststep;
    // A bubble made at the change step is shown only if it still sits in its cell; if it has left
    // meanwhile, nothing is done to the cell. Without such a bubble the replacement happens now.
    if (created && board_ != nullptr && board_->getDataAt(row, col) == created) {
        if (created->_view) {
            created->_view->setVisible(true);
        }
    } else if (!created) {
        removeOldBubble(row, col, seed);
    }
    // Called last, when the cell has already been settled.
    if (first && stage_.nextOpening) {
        stage_.nextOpening();
    }
}

platform::RefPtr<Bubble> FairyLogic::removeOldBubble(int row, int col, int seed) {
    // Checked before the cell is touched, so a missing creator leaves the old bubble in place.
    if (board_ == nullptr || !create_) {
        return nullptr;
    }
    platform::RefPtr<Bubble> old = board_->getDataAt(row, col);
    if (!old) {
        return nullptr;
    }
    // Remembered now, because the new bubble has to be bound into the same vine once it exists.
    const bool wasBranch = old->_isvine;
    // The cell is emptied before the new bubble is created in it. The local reference keeps the
    // old bubble alive until its elimination below.
    board_->setDataAt(row, col, nullptr);
    if (old->_view) {
        old->_view->setVisible(false);
    }
    platform::RefPtr<Bubble> made = create_(row, col, seedBubbleId(seed));
    if (made && wasBranch && stage_.turnToAVine) {
        stage_.turnToAVine(*made);
    }
    // The flag is set before the call so that it already holds while _eliminate runs. This happens
    // even when no new bubble could be made.
    old->_isvortexeliminate = true;
    old->_eliminate();
    return made;
}

void FairyLogic::clear() {
    _isopen = false;
    _counter = 0;
    _firststep = 1;
    board_ = nullptr;
    // Bees still on their way will not reach endEffect once the token is replaced, so their count
    // is dropped here.
    flying_ = 0;
    // Replacing the token expires the weak copies in waiting steps, which then return without
    // acting. The stage and the bubble creator stay bound.
    alive_ = std::make_shared<const int>(0);
}
