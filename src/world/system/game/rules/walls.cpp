/*
 * Builds the static bodies around a battle's playfield and books the score of a ball that drops
 * into a pot. create() constructs the object and runs init(), which records the scene, loads the
 * burst animations, then places side walls, ground and pots, plus a roof and a bottom wall in the
 * release type. Positions go through toWorld() and place(), so bodies and pot limits agree in
 * world coordinates. playPotsTrigger() later relies on the pot tops and bursts that initPot()
 * stored, under an index counted from 0 while the pot-score rule counts from 1.
 */
#include "world/system/game/rules/walls.h"

#include <cstdint>
#include <string>
#include <vector>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "platform/anim/ArmatureDataManager.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Value.h"
#include "platform/scene/Label.h"
#include "resList.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/GameData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/SceneEffect.h"

namespace {

constexpr const char* kLeafArmature = "Battle_Leaf_Animation";
constexpr const char* kLeafMovement = "02_QiuDiaoLuo_Animation";
constexpr const char* kComboArmature = "Battle_ComboHit_Animation";
constexpr const char* kComboMovement = "Battle_ComboHit_Drop_Animation";
// The score every pot is built with; the pot-score rule holds the real values.
constexpr int kUnusedPotScore = 200;
// The score label starts this far above the pot's top.
constexpr float kLabelAbovePot = 60;

void setMasks(platform::PhysicsBody& body, const PhysicsBitmask& mask) {
    body.setCategoryBitmask(static_cast<std::uint32_t>(mask.cat));
    body.setCollisionBitmask(static_cast<std::uint32_t>(mask.col));
    body.setContactTestBitmask(static_cast<std::uint32_t>(mask.con));
}

// The box has density 1 and is fixed in place. It is not in the world until place() attaches it to
// a node and adds it.
platform::RefPtr<platform::PhysicsBody> staticBox(platform::Size size, float restitution, float friction) {
    auto body = platform::PhysicsBody::createBox(size, {1.0f, restitution, friction});
    body->setDynamic(false);
    return body;
}

void loadAnimationFile(std::string_view file) {
    auto& armatures = platform::ArmatureDataManager::instance();
    if (!armatures.isFileLoaded(std::string(file))) {
        armatures.addArmatureFileInfo(std::string(file));
    }
}

}  // namespace

// The top edge falls by d from the outer corner to the inner one, so a ball landing on the rim is
// led into the pot. For t 39, h 240, d 10 the corners are (-19.5, 120), (19.5, 110), (19.5, -120)
// and (-19.5, -120).
std::array<platform::Vec2, 4> walls::leftPotWall(float t, float h, float d) {
    return {{{-t / 2, h / 2}, {t / 2, h / 2 - d}, {t / 2, -h / 2}, {-t / 2, -h / 2}}};
}

std::array<platform::Vec2, 4> walls::rightPotWall(float t, float h, float d) {
    return {{{-t / 2, h / 2 - d}, {t / 2, h / 2}, {t / 2, -h / 2}, {-t / 2, -h / 2}}};
}

std::unique_ptr<walls> walls::create(BattleView& scene, platform::PhysicsWorld& world,
                                     PotScoreLogic& potScore, const GameData& gameData) {
    auto frame = std::make_unique<walls>(world, potScore, gameData);
    frame->init(scene);
    return frame;
}

walls::walls(platform::PhysicsWorld& world, PotScoreLogic& potScore, const GameData& gameData)
    : world_(world), potScore_(potScore), gameData_(gameData) {}

walls::~walls() = default;

void walls::init(BattleView& scene) {
    // Set before anything is built: place(), toWorld() and potAnimation() read the scene through
    // this reference and fall back to raw positions or an unparented animation without it.
    _scene = platform::WeakRef<BattleView>(&scene);
    loadAnimationFile(g_name_animation_Battle_Leaf_Animation);
    loadAnimationFile(g_name_animation_Battle_ComboHit_Animation);
    initProfile();
    initGround();
    // The order of kPots matters, because initPot() numbers the pots by how many it has already
    // built.
    for (const Pot& pot : kPots) {
        initPot(pot.centre, {pot.width, kPotHeight}, pot.thickness, kPotSlope, kUnusedPotScore);
    }
    if (scene.stageType() == StageType::Release) {
        initWallRoof();
        initWallBottom();
    }
    setEnabled(true);
}

void walls::initProfile() {
    // The foot is at -700 and the height 50000, so the centre lies at 24300 and the walls reach up
    // to 49300.
    const float centreY = kWallFoot + kWallHeight / 2;
    _wallLeft = staticBox({kWallWidth, kWallHeight}, 1, 0);
    setMasks(*_wallLeft, g_bitmask_wall);
    _wallLeft->setTag(g_physics_tag_wall);
    // Moved outward by half the wall's width, so the inner face, not the centre, stands on the
    // playfield's limit.
    place(_wallLeft, {static_cast<float>(Ruler::getLeftLimit()) - kWallWidth / 2, centreY});

    _wallRight = staticBox({kWallWidth, kWallHeight}, 1, 0);
    setMasks(*_wallRight, g_bitmask_wall);
    _wallRight->setTag(g_physics_tag_wall);
    place(_wallRight, {static_cast<float>(Ruler::getRightLimit()) + kWallWidth / 2, centreY});
}

void walls::initGround() {
    const auto width = static_cast<float>(Ruler::getRightLimit() - Ruler::getLeftLimit() + 200);
    _ground = staticBox({width, kGroundHeight}, 0, platform::PhysicsMaterial{}.friction);
    setMasks(*_ground, g_bitmask_recycler);
    _ground->setTag(g_physics_tag_recycler);
    // The top edge lies at y 100 and the centre at -300, which puts the bottom at -700, level with
    // the side walls' foot. The pot walls reach down to between 50 and 80, below that top edge, so
    // they divide the ground without a gap under them.
    place(_ground, {width / 2, 100 - kGroundHeight / 2});
}

void walls::initPot(platform::Vec2 pos, platform::Size size, float thickness, float diff_height, int) {
    // The arrays have room for kPotCount pots; a further call would write past their ends.
    if (potsBuilt_ >= kPotCount) {
        return;
    }
    const float w = size.width;
    const float h = size.height;
    const auto makeWall = [&](const std::array<platform::Vec2, 4>& corners, platform::Vec2 at) {
        auto body = platform::PhysicsBody::createPolygon(
            std::vector<platform::Vec2>(corners.begin(), corners.end()), {1.0f, 0.92f, 0.2f});
        body->setDynamic(false);
        setMasks(*body, g_bitmask_container);
        body->setTag(g_physics_tag_container);
        place(body, at);
        return body;
    };
    const auto index = static_cast<std::size_t>(potsBuilt_);
    // Each wall is moved inward by half its thickness so its outer face meets the pot's edge. Pot
    // 1, centred at 111 with width 222 and thickness 39, gets walls centred at 19.5 and 202.5.
    _pots[2 * index] =
        makeWall(leftPotWall(thickness, h, diff_height), {pos.x - w / 2 + thickness / 2, pos.y});
    _pots[2 * index + 1] =
        makeWall(rightPotWall(thickness, h, diff_height), {pos.x + w / 2 - thickness / 2, pos.y});
    // The limit is the pot's right outer edge, 222 in the panel for pot 1, turned into world x
    // because playPotsTrigger() is given world x. Pot numbers start at 1 here.
    potScore_.setLimitPointAt(potsBuilt_ + 1, toWorld({pos.x + w / 2, pos.y}).x);

    const platform::Vec2 top{pos.x, pos.y + h / 2};
    potTops_[index] = top;
    _potsTrigger[index] = potAnimation(kLeafArmature, top);
    _comboTrigger[index] = potAnimation(kComboArmature, {top.x, top.y + kComboAboveLeaf});
    // Raised last, since the lines above use the old count as this pot's index.
    ++potsBuilt_;
}

void walls::initWallRoof() {
    const auto width = static_cast<float>(Ruler::getRightLimit() - Ruler::getLeftLimit());
    _wallTop = staticBox({width, kRoofHeight}, 1, 0);
    setMasks(*_wallTop, g_bitmask_wall);
    _wallTop->setTag(g_physics_tag_wall);
    // Half the roof's height is added so that its lower face lies on the top limit.
    place(_wallTop, {540, static_cast<float>(Ruler::getTopLimit()) + kRoofHeight / 2});
}

void walls::initWallBottom() {
    const auto width = static_cast<float>(Ruler::getRightLimit() - Ruler::getLeftLimit());
    _wallBottom = staticBox({width, kRoofHeight}, 1, 0);
    _wallBottom->setCategoryBitmask(static_cast<std::uint32_t>(g_bitmask_wall.cat));
    _wallBottom->setContactTestBitmask(static_cast<std::uint32_t>(g_bitmask_wall.con));
    // Set apart from setMasks() because this wall differs from the others in its collision mask:
    // with 0 it holds nothing back, while the contact mask still lets a touch be reported under
    // its own tag.
    _wallBottom->setCollisionBitmask(0);
    _wallBottom->setTag(g_physics_tag_wallbottom);
    place(_wallBottom, {540, static_cast<float>(Ruler::getBottomLimit()) - kRoofHeight / 2});
}

void walls::setEnabled(bool enabled) {
    for (platform::PhysicsBody* body :
         {_wallLeft.get(), _wallRight.get(), _wallTop.get(), _wallBottom.get(), _ground.get()}) {
        // The roof and bottom walls are null outside the release type, and pots may not be built
        // yet.
        if (body != nullptr) {
            body->setEnabled(enabled);
        }
    }
    for (const auto& pot : _pots) {
        if (pot) {
            pot->setEnabled(enabled);
        }
    }
    _enabled = enabled;
}

PotScoreLogic::PotScore walls::playPotsTrigger(double posX) {
    // The score is booked before any display work, so it counts even when no burst or label can be
    // shown.
    const PotScoreLogic::PotScore booked = potScore_.setPotScore(posX);
    // Pot numbers run from 1. A pot of 0 becomes a huge unsigned index, so the one comparison
    // below turns away both ends of the range.
    const auto index = static_cast<std::size_t>(booked.pot - 1);
    if (index >= static_cast<std::size_t>(kPotCount)) {
        return booked;
    }
    const bool combo = gameData_.getCombol() >= PotScoreLogic::kComboBonusFrom;
    platform::Armature* burst = combo ? _comboTrigger[index].get() : _potsTrigger[index].get();
    if (burst != nullptr) {
        burst->setVisible(true);
        burst->getAnimation()->play(combo ? kComboMovement : kLeafMovement, -1, 0);
    }

    platform::RefPtr<platform::Node> label;
    if (createScoreLabel) {
        label = createScoreLabel(booked.score, kScoreLabelScale);
    }
    // Reached when no label maker is set and also when the maker returns null.
    if (!label) {
        auto text = platform::Label::createWithSystemFont(std::to_string(booked.score), "", 40);
        text->setScale(kScoreLabelScale);
        label = text;
    }
    label->setPosition(potTops_[index].x, potTops_[index].y + kLabelAbovePot);
    sceneEffect::add(label, kScoreLabelZ, SceneLayerID.DISPLAY_LAYER);
    return booked;
}

void walls::place(const platform::RefPtr<platform::PhysicsBody>& body, platform::Vec2 panelPos) {
    auto node = platform::Node::create();
    if (BattleView* scene = _scene.get()) {
        // The panel position goes to world space and from there into the scene's own space,
        // because the node becomes the scene's child. It is positioned before the body is attached
        // to it.
        node->setPosition(scene->convertToNodeSpace(toWorld(panelPos)));
        scene->addChild(node);
    } else {
        node->setPosition(panelPos);
    }
    body->attach(node.get());
    world_.addBody(body);
}

platform::Vec2 walls::toWorld(platform::Vec2 panelPos) const {
    const BattleView* scene = _scene.get();
    if (scene == nullptr || scene->boardPanel() == nullptr) {
        return panelPos;
    }
    return scene->boardPanel()->convertToWorldSpace(panelPos);
}

platform::RefPtr<platform::Armature> walls::potAnimation(const std::string& armature, platform::Vec2 at) {
    auto burst = platform::ArmaturePool::instance().get(armature);
    burst->setPosition(at);
    // Hidden until playPotsTrigger() shows it; the handler below hides it again at the end of the
    // movement, so the same armature serves every ball that falls into this pot.
    burst->setVisible(false);
    burst->getAnimation()->setMovementEventCallFunc(
        [](platform::Armature* a, platform::MovementEventType type, const std::string&) {
            if (type == platform::MovementEventType::Complete) {
                a->setVisible(false);
            }
        });
    if (BattleView* scene = _scene.get(); scene != nullptr && scene->bulletLayer() != nullptr) {
        scene->bulletLayer()->addChild(burst, kAnimationZ);
    }
    return burst;
}
