/*
 * Gives the extra-moves bubble its idle, its fall and its pay-out. Elimination only thaws it,
 * plays a sound and reports it; the moves come from addBall, which sends three balls along a curve
 * to the moves counter. A count in GameData links start and landing: addBall raises it by one
 * before a ball starts, arrive checks it at each landing, and the last ball lowers it.
 */
#include "world/system/game/bubble/AddBubble.h"

#include <string>

#include "game.h"
#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr const char* kArmature = "02_ExtraLifeBall_Animation";
constexpr const char* kIdle = "02_ExtraLife_Normal_Animation";
constexpr const char* kDrop = "02_ExtraLife_Drop_Animation";
constexpr const char* kAddBall = "02_ExtraLife_AddBall_Animation";
constexpr const char* kRound = "02_ExtraLife_Round_Animation";
constexpr int kBalls = 3;
constexpr int kBallZ = 1005;
constexpr int kAchievement = 12;

// One ball arrives at the moves counter: it vanishes and adds its move; the last one also ends the running
// extra-moves animation. A ball of a battle whose figures were reset meanwhile adds nothing.
void arrive(platform::Node& node, bool last) {
    node.removeAllChildren();
    node.removeFromParent();
    GameData* figures = g_gi != nullptr ? g_gi->gameData.get() : nullptr;
    if (figures == nullptr || figures->getAddlifeAni() <= 0) {
        return;
    }
    figures->chgMoves(1);
    // The three balls share one raise of the count. If each lowered it, a count of 1 would be 0
    // after the first landing and the other two balls would add nothing.
    if (last) {
        figures->chgAddlifeAni(-1);
    }
}

}  // namespace

void AddBubble::init() {
    addTablePicture();
    initAni();
}

void AddBubble::initAni() {
    _ani = kindart::armatureIn(*_view, kArmature);
    // The handler is stored in an armature below this view, so a strong reference would make the
    // view keep itself alive.
    platform::WeakRef<platform::Node> view(_view.get());
    // Any one-time movement that ends takes the view away; the idle only completes loops.
    _ani->getAnimation()->setMovementEventCallFunc(
        [view](platform::Armature*, platform::MovementEventType type, const std::string&) {
            if (type != platform::MovementEventType::Complete) {
                return;
            }
            if (platform::Node* node = view.get()) {
                node->runAction(platform::Sequence::create(
                    platform::DelayTime::create(kindart::kViewRemoveDelay), platform::RemoveSelf::create()));
            }
        });
    kindart::play(_ani.get(), kIdle);
}

void AddBubble::playAddBall() {
    // An empty armature has no movement to complete, so the handler from initAni would not remove
    // the view.
    if (_ani->isEmpty()) {
        kindart::removeViewLater(*this);
        return;
    }
    _ani->getAnimation()->play(kAddBall, -1, 0);
}

void AddBubble::drop(std::optional<platform::Vec2> impulse) {
    kindart::thaw(*this);
    kindart::play(_ani.get(), kDrop);
    // Stopped right after it starts, the drop movement cannot complete and have the falling view
    // removed by the handler from initAni.
    _ani->getAnimation()->stop();
    kindart::addGlow(*this);
    Bubble::drop(impulse);
}

void AddBubble::_eliminate() {
    kindart::thaw(*this);
    AudioUtil.playEffect(g_name_music_element_threeextraball_function);
    kindart::sendEliminated(*this);
}

void AddBubble::addBall() {
    GameData* figures = g_gi != nullptr ? g_gi->gameData.get() : nullptr;
    if (figures != nullptr) {
        figures->chgAddlifeAni(1);
    }
    const platform::Vec2 counter = g_gi != nullptr && g_gi->ruler ? g_gi->ruler->getMovesDisplayPosition()
                                                                  : Ruler().getMovesDisplayPosition();
    for (int i = 1; i <= kBalls; ++i) {
        auto node = platform::Node::create();
        auto ball = kindart::armature(kArmature);
        ball->setAnchorPoint({0.7f, 0.8f});
        node->addChild(ball);
        kindart::play(ball.get(), kRound);
        kindart::addSceneEffect(node, kBallZ, SceneLayerID.DISPLAY_LAYER);
        // Needs the node's parent, so the node must be in the scene first.
        const platform::Vec2 from = kindart::positionIn(node->getParent(), *this);
        node->setPosition(from);
        // From (100, 200) to a counter at (900, 1000) the control points are (100, 900) and (500,
        // 1300).
        const platform::BezierConfig path{
            {from.x, (from.y + counter.y) / 2 + 300}, {(from.x + counter.x) / 2, counter.y + 300}, counter};
        platform::WeakRef<platform::Node> flying(node.get());
        const bool last = i == kBalls;
        // The starts are 0, 0.3 and 0.6 s, so the balls land after 1.5, 1.8 and 2.1 s and the
        // third is the last to arrive.
        node->runAction(platform::Sequence::create(
            platform::DelayTime::create(static_cast<float>(i - 1) * kBallGap),
            platform::BezierTo::create(kBallFlight, path), platform::CallFunc::create([flying, last] {
                if (platform::Node* at = flying.get()) {
                    arrive(*at, last);
                }
            })));
    }
    kindart::book(*this, kAchievement);
}
