/*
 * Builds and runs one leaf: a view holding a still image, a circular physics body and, once
 * playInitAni has run, an armature for its movements. Image and armature take turns: starting a
 * movement hides the image, and the Complete event swaps them back. Hits and update drive a green
 * leaf towards yellow, by count or by time. eliminate ends the leaf, either at once or after a
 * vanishing movement that returns the armature to its pool.
 */
#include "world/system/game/spider/Spider.h"

#include <string>

#include "platform/anim/ArmaturePool.h"
#include "platform/scene/Actions.h"
#include "world/system/game/effect/PropArt.h"
#include "world/system/game/logic/Ruler.h"

namespace {

constexpr const char* kArmature = "Battle_Leaf_Animation";
constexpr const char* kFrames[] = {"leaf_yellow_01.png", "leaf_red_01.png", "leaf_green_01.png"};
constexpr std::string_view kWords[] = {"Yellow", "Red", "Green"};
constexpr std::string_view kLetters[] = {"Y", "R", "G"};
constexpr int kMulti[] = {1, 2, 1};
constexpr int kAniZ = 9;

// The name of the movement being started, built in place: a leaf plays one at every hit.
std::string movementName;

// Shifts a colour to its table slot: colour 2 gives slot 1, red with multiplier 2. A value outside
// yellow to green falls back to slot 0, so the tables are never read out of bounds.
int index(int color) {
    return color >= Spider::kYellow && color <= Spider::kGreen ? color - 1 : 0;
}

}  // namespace

void Spider::preloadArt(std::size_t count) {
    propart::preload(kArmature, count);
}

std::string_view Spider::colourWord(int color) {
    return kWords[index(color)];
}

std::string_view Spider::colourLetter(int color) {
    return kLetters[index(color)];
}

platform::RefPtr<Spider> Spider::create(int color, int posnum) {
    auto leaf = platform::makeRef<Spider>();
    leaf->_color = color;
    leaf->_posnum = posnum;
    leaf->_view = platform::Node::create();
    leaf->_image = platform::Sprite::createWithSpriteFrameName(kFrames[index(color)]);
    leaf->_view->addChild(leaf->_image);
    leaf->_body = platform::PhysicsBody::createCircle(static_cast<float>(Ruler::getSpiderRadius()),
                                                      {kDensity, kRestitution, kFriction});
    if (leaf->_body) {
        leaf->_body->setDynamic(false);
        leaf->_body->setGravityEnable(false);
        leaf->_body->setLinearDamping(0);
        leaf->_body->setMass(1);
        leaf->_body->setTag(g_physics_tag_spider);
        leaf->_body->setCategoryBitmask(static_cast<std::uint32_t>(g_bitmask_spider.cat));
        leaf->_body->setCollisionBitmask(static_cast<std::uint32_t>(g_bitmask_spider.col));
        leaf->_body->setContactTestBitmask(static_cast<std::uint32_t>(g_bitmask_spider.con));
        leaf->_body->attach(leaf->_view.get());
    }
    leaf->initColor();
    return leaf;
}

// Joins prefix, colour word and suffix, so a yellow leaf's fall is
// "Battle_Leaf_Fall_Yellow_Animation". Without a usable armature it returns before hiding the
// image, which would otherwise leave nothing to see.
void Spider::playMovement(std::string_view prefix) {
    if (!_ani || _ani->isEmpty()) {
        return;
    }
    if (_image) {
        _image->setVisible(false);
    }
    _ani->setVisible(true);
    movementName.assign(prefix).append(colourWord(_color)).append("_Animation");
    _ani->getAnimation()->play(movementName, -1, 0);
}

void Spider::eliminate() {
    // Set first, so that update no longer changes the colour of a leaf on its way out.
    _delete = true;
    // Before playInitAni there is no movement to wait for, so the falling view and the leaf's own
    // view go at once.
    if (_onInit) {
        if (platform::Node* flying = _fallView.get()) {
            flying->removeFromParent();
        }
        if (_view) {
            _view->removeFromParent();
        }
        return;
    }
    if (_image) {
        _image->setVisible(false);
    }
    if (!_ani || _ani->isEmpty()) {
        if (_view) {
            _view->removeFromParent();
        }
        return;
    }
    platform::WeakRef<platform::Node> view(_view.get());
    platform::WeakRef<platform::Armature> ani(_ani.get());
    platform::WeakRef<Spider> self(this);
    // Replaces the handler set by playInitAni, which would show the image again at the end. The
    // weak references allow for the leaf or its view going before the movement completes.
    _ani->getAnimation()->setMovementEventCallFunc(
        [view, ani, self](platform::Armature*, platform::MovementEventType type, const std::string&) {
            if (type != platform::MovementEventType::Complete) {
                return;
            }
            if (platform::Node* node = view.get()) {
                // The view goes, and its armature back to the pool for the next leaf.
                node->runAction(platform::CallFunc::create([view, ani, self] {
                    // Run as an action, so the armature is pooled outside its own event callback.
                    // The view is held here until the last step, and the leaf lets go of the
                    // armature before the pool takes it.
                    platform::RefPtr<platform::Node> hold(view.get());
                    if (Spider* leaf = self.get()) {
                        leaf->_ani = nullptr;
                    }
                    platform::ArmaturePool::instance().put(ani.get());
                    if (hold) {
                        hold->removeFromParent();
                    }
                }));
            }
        });
    _ani->setVisible(true);
    movementName.assign("Battle_Leaf_Dis_").append(colourWord(_color)).append("_Animation");
    _ani->getAnimation()->play(movementName, -1, 0);
}

void Spider::playHitAni() {
    // Played before the count, under the current colour; on the hit that reaches kGreenHits, the
    // colour change then starts its own movement over this one.
    playMovement("Battle_Leaf_BallHit_");
    if (_color != kGreen) {
        return;
    }
    _hasHit = true;
    ++_hitCount;
    if (_hitCount >= kGreenHits) {
        changeColor(kYellow);
    }
}

void Spider::changeColor(int targetColor) {
    // The old colour is kept because the movement name needs both letters: green to yellow plays
    // "Battle_Leaf_Chanege_GtoY_Animation". The odd spelling is part of the lookup name.
    const int old = _color;
    _color = targetColor;
    if (_image) {
        _image->setSpriteFrame(kFrames[index(targetColor)]);
        // The image takes the new frame even when a movement hides it, so the right colour shows
        // once that movement completes.
        _image->setVisible(!_onInit);
    }
    if (!_onInit && old != targetColor && _ani && !_ani->isEmpty()) {
        if (_image) {
            _image->setVisible(false);
        }
        _ani->setVisible(true);
        movementName.assign("Battle_Leaf_Chanege_")
            .append(colourLetter(old))
            .append("to")
            .append(colourLetter(targetColor))
            .append("_Animation");
        _ani->getAnimation()->play(movementName, -1, 0);
    }
    initColor();
}

void Spider::initColor() {
    _multi = kMulti[index(_color)];
    // Turning green starts its count and clock afresh; other colours leave the old figures alone,
    // as nothing reads them until the next green.
    if (_color == kGreen) {
        _hasHit = false;
        _hitTime = 0;
        _hitCount = 0;
    }
}

void Spider::update(float dt) {
    // The clock runs only from a green leaf's first hit, so an untouched one stays green. Once it
    // has turned yellow, this test also ends the counting.
    if (_color != kGreen || !_hasHit || _delete) {
        return;
    }
    _hitTime += dt;
    if (_hitTime > kGreenTime) {
        changeColor(kYellow);
    }
}

void Spider::playInitAni() {
    // Cleared first, so that from here on eliminate and changeColor take their animated paths.
    _onInit = false;
    static const std::string name(kArmature);  // looked up by reference: no string per leaf
    _ani = propart::armature(name);
    if (_view) {
        _view->addChild(_ani, kAniZ);
    }
    platform::WeakRef<platform::Armature> ani(_ani.get());
    platform::WeakRef<platform::Sprite> image(_image.get());
    // Set before the fall movement starts, and kept for the hit and colour-change movements too,
    // so each of them ends with the image back in view.
    _ani->getAnimation()->setMovementEventCallFunc(
        [ani, image](platform::Armature*, platform::MovementEventType type, const std::string&) {
            if (type != platform::MovementEventType::Complete) {
                return;
            }
            if (platform::Armature* armature = ani.get()) {
                armature->setVisible(false);
            }
            if (platform::Sprite* sprite = image.get()) {
                sprite->setVisible(true);
            }
        });
    // An empty armature plays nothing and so sends no Complete event; the image has to be shown
    // directly.
    if (_ani->isEmpty()) {
        if (_image) {
            _image->setVisible(true);
        }
    } else {
        playMovement("Battle_Leaf_Fall_");
    }
    if (_body) {
        _body->setEnabled(true);
    }
}
