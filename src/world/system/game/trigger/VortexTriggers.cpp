/*
 * Lets a black hole swallow shots and lets a countdown bubble turn its row into new black holes.
 * The hole acts at once on contact and keeps its count in the bubble. The countdown bubble, once
 * it reaches 0, schedules two delayed steps on its own view, the blast and then `changeBubble`,
 * and both check again that the bubble and board are still the ones they were started for. The
 * conversion ends by reporting the bomb and sending the events that start the turn driver's pass.
 */
#include "world/system/game/trigger/VortexTriggers.h"

#include <array>
#include <string>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Sprite.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/game/bubble/BlackHoleBubble.h"
#include "world/system/game/bubble/ChangeVortexBubble.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/system/game/bullet/Bullet.h"
#include "world/system/game/logic/BoardHandle.h"
#include "world/system/game/logic/MapData.h"

namespace {

// `convertible` keeps all types from this one to `kLastKeptType`, both included, so the test
// depends on the numeric order of the type values.
constexpr int kFirstKeptType = BubbleType::RevolveRight;
constexpr int kLastKeptType = BubbleType::FillBubble;

// The swallowed shot's picture: above everything else on the board layer.
constexpr int kSpiralZ = 100000;
constexpr float kSpiralRadius = 45;
// Three legs of 0.3 s make 0.9 s, so the picture reaches the hole just before the 1 s shrink ends
// and removes it.
constexpr float kSpiralLeg = 0.3f;
constexpr float kSpiralShrink = 1.0f;
constexpr float kRainbowScale = 0.35f;
constexpr const char* kPlainArmature = "02_PuTongQiu_Animation";
constexpr std::array<const char*, 5> kPlainIdle{"Ball_Idle_Red_Animation", "Ball_Idle_Yellow_Animation",
                                                "Ball_Idle_Blue_Animation", "Ball_Idle_Green_Animation",
                                                "Ball_Idle_Purple_Animation"};
constexpr const char* kHoleCreateArmature = "Element_HoleCreate_Animation";

// The picture of the bullet as its bubble-table row shows it.
platform::RefPtr<platform::Node> bulletPicture(const Bullet& bullet) {
    if (bullet._type == BubbleType::NormalBubble) {
        platform::RefPtr<platform::Armature> ball = platform::ArmaturePool::instance().get(kPlainArmature);
        // Colours count from 1 and the table from 0, so colour 3 plays entry 2, the blue one. A
        // colour outside 1 to 5 starts no movement.
        if (bullet._color >= 1 && bullet._color <= static_cast<int>(kPlainIdle.size())) {
            kindart::play(ball.get(), kPlainIdle[static_cast<std::size_t>(bullet._color - 1)]);
        }
        return ball;
    }
    std::string path;
    if (g_mdata_Bubble != nullptr) {
        if (const auto row = g_mdata_Bubble->getByTypeAndColor(bullet._type, bullet._color)) {
            path = row->getPicpath();
        }
    }
    platform::RefPtr<platform::Node> picture = platform::Sprite::create(path + ".png");
    if (bullet._type == BubbleType::RainbowBubble) {
        picture->setScale(kRainbowScale);
    }
    return picture;
}

// A view's position is given in its parent's space, so it goes through world space to reach the
// layer's. Without a layer or a parent the position is returned unconverted, and without a view
// the result is the origin.
platform::Vec2 inLayer(const platform::Node* layer, const platform::Node* view) {
    if (view == nullptr) {
        return {};
    }
    if (layer == nullptr || view->getParent() == nullptr) {
        return view->getPosition();
    }
    return layer->convertToNodeSpace(view->getParent()->convertToWorldSpace(view->getPosition()));
}

// The bullet's picture spirals from its place into the hole, shrinking and turning to nothing in 1 s.
void spiralInto(const Bullet& bullet, const Bubble& hole) {
    auto node = platform::Node::create();
    node->addChild(bulletPicture(bullet));
    // The node must be on its layer before the positions are worked out, because its parent is the
    // space they are converted into.
    kindart::addSceneEffect(node, kSpiralZ, SceneLayerID.MAP_LAYER);
    const platform::Vec2 a = inLayer(node->getParent(), bullet._view.get());
    const platform::Vec2 d = kindart::positionIn(node->getParent(), hole);
    const float r = kSpiralRadius;
    // With a radius of 45, the first leg ends 30 above the hole and the second 20 below it, while
    // the sideways bends shrink from 45 to 30 to 20. This draws the spiral tighter with each leg.
    const platform::Vec2 b{d.x, d.y + r * 2 / 3};
    const platform::Vec2 c{d.x, d.y - r * 4 / 9};
    const float bend1 = r;
    const float bend2 = r * 2 / 3;
    const float bend3 = r * 4 / 9;
    node->setPosition(a);
    auto path = platform::Sequence::create(
        platform::BezierTo::create(kSpiralLeg, {{a.x - bend1, a.y}, {b.x - bend1, b.y}, b}),
        platform::BezierTo::create(kSpiralLeg, {{b.x + bend2, b.y}, {c.x + bend2, c.y}, c}),
        platform::BezierTo::create(kSpiralLeg, {{c.x - bend3, c.y}, {d.x - bend3, d.y}, d}));
    node->runAction(path);
    // Runs alongside the path, and its last step takes the node away, so nothing else has to clean
    // the picture up.
    node->runAction(
        platform::Sequence::create(platform::Spawn::create(platform::ScaleTo::create(kSpiralShrink, 0),
                                                           platform::RotateBy::create(kSpiralShrink, 360)),
                                   platform::RemoveSelf::create()));
}

// A bubble the vortex blast turns into a black hole.
bool convertible(const Bubble& bubble, int bombCol) {
    // The caller walks a single row, so leaving out the bomb's column leaves out the bomb itself.
    if (bubble._clear == 0 || bubble._col == bombCol) {
        return false;
    }
    if (bubble._type == BubbleType::BatBubble && bubble._fly) {
        return false;
    }
    if ((bubble._type >= kFirstKeptType && bubble._type <= kLastKeptType) ||
        bubble._type == BubbleType::Gift) {
        return false;
    }
    // Already on its way off the board in a pass of the turn driver: converting it would remove it twice.
    return bubble._state != Bubble::State::disappear && bubble._state != Bubble::State::fall;
}

// The hole-creation movement on a new hole's view, taken away when it completes.
void playHoleCreation(Bubble& hole) {
    if (!hole._view) {
        return;
    }
    platform::RefPtr<platform::Armature> creation = kindart::armature(kHoleCreateArmature);
    hole._view->addChild(creation);
    kindart::playThenRemove(*creation, *creation, "HoleCreate_NewBall_Ani");
}

}  // namespace

// ---- Black hole ----

TriggerType BlackHoleTrigger::trigger(MapData*, const platform::RefPtr<Bubble>& targetBubble,
                                      platform::Ref* effectBubble) {
    auto* hole = dynamic_cast<BlackHoleBubble*>(targetBubble.get());
    auto* bullet = dynamic_cast<Bullet*>(effectBubble);
    if (hole == nullptr || bullet == nullptr || hole->_isvine || hole->_isfreeze) {
        return TriggerType::NONE;
    }
    // The picture is built from the bullet's type, colour and view position, so this has to come
    // before the bullet is removed from play.
    spiralInto(*bullet, *hole);
    hole->trigger();
    ++hole->_counter;
    // Counting from 0, the first two shots bring the counter to 1 and 2 and play the idle
    // movements numbered 02 and 03. The third makes it 3, which exceeds 2, and the hole
    // disappears.
    if (hole->_counter > kSwallowsBeforeBurst) {
        hole->changeState(Bubble::State::disappear);
        // The elimination is reported here because the returned INVALID_SHOOT is not one of the
        // elimination kinds.
        services().reportEliminate(bullet, {targetBubble});
    } else {
        kindart::play(hole->_ani.get(),
                      "02_BlackHoleChangTai0" + std::to_string(hole->_counter + 1) + "_Animation");
    }
    services().removeRunningBullet(bullet);
    services().playEffect(g_name_music_element_blackhole_absorb);
    return TriggerType::INVALID_SHOOT;
}

TriggerType BlackHoleTrigger::drop(MapData*, const platform::RefPtr<Bubble>& targetBubble,
                                   std::optional<platform::Vec2> impulse) {
    targetBubble->drop(impulse);
    return TriggerType::NONE;
}

// ---- Vortex bomb ----

TriggerType ChangeVortexTrigger::trigger(MapData* mapdata, const platform::RefPtr<Bubble>& targetBubble,
                                         platform::Ref*) {
    auto* bomb = dynamic_cast<ChangeVortexBubble*>(targetBubble.get());
    if (bomb == nullptr || mapdata == nullptr || !freeToAct(*bomb)) {
        return TriggerType::NONE;
    }
    if (services().isWon()) {
        return TriggerType::NONE;
    }
    --bomb->_counter;
    bomb->trigger();
    if (bomb->_counter > 0) {
        return TriggerType::NONE;
    }
    // Several bombs may run out on the same shot; the flag keeps the sound to one until `clear`
    // resets it.
    if (!soundPlayed_) {
        soundPlayed_ = true;
        services().playEffect(g_name_music_element_lineblast_function);
    }
    // Without a view there is nothing to run the delayed steps on, so the row is converted at
    // once.
    if (!bomb->_view) {
        changeBubble(*mapdata, targetBubble);
        return TriggerType::CHANGE_STATE;
    }
    // On the bomb's own view, so a bomb removed meanwhile (its burst stops its actions) converts nothing.
    const BoardHandle board(mapdata);
    // The number is copied now, and `exitSceneClear` raises the member. A blast started at 4 finds
    // 5 after the scene was left and does nothing.
    const std::uint64_t generation = generation_;
    // The reference keeps the bomb alive through the delays, even if it leaves the board
    // meanwhile.
    platform::RefPtr<Bubble> held = targetBubble;
    // The life token is tested first, since reading `generation_` goes through `this`, which must
    // not be touched once the trigger is gone.
    auto stillThere = [this, alive = lifeToken(), board, generation, held] {
        if (alive.expired()) {
            return false;
        }
        MapData* current = board.get();
        return current != nullptr && generation == generation_ &&
               current->getDataAt(held->_row, held->_col) == held && held->_state != Bubble::State::disappear;
    };
    // The blast comes 0.3 s after running out and the conversion 0.5 s later, at 0.8 s. Each step
    // checks for itself, because the bomb can vanish between them.
    bomb->_view->runAction(platform::Sequence::create(
        platform::DelayTime::create(kBlastDelay), platform::CallFunc::create([held, stillThere] {
            if (stillThere()) {
                static_cast<ChangeVortexBubble&>(*held).lineBlastAni();
            }
        }),
        platform::DelayTime::create(kConvertDelay),
        platform::CallFunc::create([this, board, held, stillThere] {
            if (stillThere()) {
                changeBubble(*board.get(), held);
            }
        })));
    return TriggerType::CHANGE_STATE;
}

void ChangeVortexTrigger::changeBubble(MapData& mapdata, const platform::RefPtr<Bubble>& bomb) {
    const int row = bomb->_row;
    const int columns = mapdata.getColumnNumAt(row);
    for (int col = 1; col <= columns; ++col) {
        platform::RefPtr<Bubble> old = mapdata.getDataAt(row, col);
        if (!old || !convertible(*old, bomb->_col)) {
            continue;
        }
        if (old->_view) {
            old->_view->setVisible(false);
        }
        // The old bubble gives up its cell before the hole is created there. If no hole comes
        // back, the cell stays empty and the old bubble is eliminated all the same.
        mapdata.setDataAt(row, col, nullptr);
        platform::RefPtr<Bubble> hole = services().createBubbleAt(row, col, BubbleId::BlackHoleBubble);
        if (hole) {
            if (old->_iscore) {
                hole->turnToCore();
            }
            if (old->_isvine) {
                hole->_isvine = true;
                services().turnToAVine(*hole);
            }
        }
        // Set before `_eliminate` is called, so the mark is already in place while that call runs.
        old->_isvortexeliminate = true;
        old->_eliminate();
        if (hole) {
            playHoleCreation(*hole);
        }
    }
    // The loop passed over the bomb, so it is reported here, once. The events follow only after
    // the whole row is converted, so the elimination pass meets the finished row.
    services().reportEliminate(bomb.get(), {bomb});
    for (const std::string_view name : {g_name_event_controller_do_eliminate_and_drop,
                                        g_name_event_ui_checktotalrow, g_name_event_controller_judgeStep}) {
        services().dispatch(platform::Value::record({{"name", std::string(name)}}));
    }
}
