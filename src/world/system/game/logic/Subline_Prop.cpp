/*
 * Draws a dotted preview of a shot by placing dots at their travel times and testing the step from
 * one dot to the next against the board. create stores the bullet type and runs init; after that
 * initNodes lays the dots out, and updateDraw ages, places and tests them from the launcher
 * outwards. _usingNodes and _usingTimer run in parallel, nearest dot first, and must keep the same
 * length. The landing marker is worked out once and then held until cleanResult.
 */
#include "world/system/game/logic/Subline_Prop.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "config/GameNumbers.h"
#include "platform/scene/Actions.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Ruler.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr const char* kMarkerArmature = "Item_ExtraLine_Ani";
constexpr const char* kGlowImage = "Battle/Image/item_extraline_white.png";
// The marker's movement by colour index 1 to 6.
constexpr std::array<const char*, 6> kMarkerMovements = {
    "ExtraLife_Red_Circle_Ani",   "ExtraLife_Yellow_Circle_Ani", "ExtraLife_Blue_Circle_Ani",
    "ExtraLife_Green_Circle_Ani", "ExtraLife_Purple_Circle_Ani", "ExtraLife_White_Circle_Ani"};

std::string dotImage(int color) {
    return "Battle/Image/Battle_spot_0" + std::to_string(color) + ".png";
}

}  // namespace

platform::RefPtr<Subline_Prop> Subline_Prop::create(MapData* mapdata, int color, double rlength, int type,
                                                    BattleView* scene) {
    auto line = platform::makeRef<Subline_Prop>();
    // Set before init, because _init reads the type when it decides on the top line.
    line->_bulletType = type;
    line->init(mapdata, color, rlength, scene);
    return line;
}

void Subline_Prop::_init(MapData* mapdata, double rlength) {
    _mapdata = mapdata;
    _hitTestLogic.init(mapdata, scene());

    _attachPointView = platform::Node::create();
    _attachPointView->setVisible(false);
    auto marker = platform::Armature::create(kMarkerArmature);
    marker->getAnimation()->play(kMarkerMovements[static_cast<std::size_t>(_color - 1)]);
    _attachPointView->addChild(marker);
    _view->addChild(_attachPointView);

    // The dots blink together: their container fades in and out for ever, and they with it.
    dots_ = platform::Node::create();
    dots_->setCascadeOpacityEnabled(true);
    dots_->runAction(platform::RepeatForever::create(platform::Sequence::create(
        platform::FadeIn::create(kBlinkTime), platform::FadeOut::create(kBlinkTime))));
    _view->addChild(dots_);

    const bool topLine = stageType() == StageType::Release && _bulletType != BubbleType::FireBubble;
    const platform::Vec2 born = BattleGeometry::bulletBornPosition();
    _logic = SublineLogic();
    _logic.init(Ruler::getLeftLimit(), Ruler::getRightLimit(), topLine ? Ruler::getTopLimit() : -1, born.x,
                born.y, Ruler::getBubbleRadius());
    // An rlength of 0 gives a cut distance of 0, so the line ends at its first wall contact; any
    // other value only selects kCut and is not used as a length.
    _logic.setCutParam(0, rlength != 0 ? kCut : 0);
}

// Straight up gives the minimum of 0.6. An aim of π/3 is π/6 off the vertical, so it gives 0.6 +
// 0.3 × (1 - 0.866), about 0.64.
double Subline_Prop::getInterval(double radian) {
    return kMinInterval + kIntervalRange * (1 - std::cos(std::abs(radian - kPi / 2)));
}

platform::RefPtr<platform::Sprite> Subline_Prop::createNode() {
    auto glow = platform::Sprite::create(kGlowImage);
    glow->setScale(kGlowScale);
    auto dot = platform::Sprite::create(dotImage(_color));
    // Undoes part of the parent's scale: 2.1 / 1.4 leaves the dot at 1.5, the same as the base
    // line's kDotScale.
    dot->setScale(1 / 1.4f);
    dot->setPosition(glow->getContentSize().width / 2, glow->getContentSize().height / 2);
    // Passes the fade of dots_ on through the glow to the dot inside it; without this the dot
    // would not blink with its glow.
    glow->setCascadeOpacityEnabled(true);
    glow->addChild(dot);
    dots_->addChild(glow);
    return glow;
}

platform::RefPtr<platform::Sprite> Subline_Prop::addNewNode() {
    auto dot = createNode();
    _usingNodes.push_back(dot);
    return dot;
}

platform::RefPtr<platform::Sprite> Subline_Prop::getNewNode() {
    if (static_cast<int>(_usingNodes.size()) < kStartDots) {
        return addNewNode();
    }
    return rotateFarDot();
}

void Subline_Prop::initNodes(double radian) {
    interval_ = getInterval(radian);
    while (static_cast<int>(_usingNodes.size()) < kStartDots) {
        getNewNode();
    }
    _usingTimer.assign(_usingNodes.size(), 0);
    for (std::size_t i = 0; i < _usingNodes.size(); ++i) {
        // The time goes in before placeDot, which puts the dot where that time says. A line that
        // has already grown past 20 dots keeps them all and lays them out again.
        _usingTimer[i] = static_cast<double>(i) * interval_;
        placeDot(static_cast<int>(i) + 1);
        _usingNodes[i]->setVisible(true);
    }
}

void Subline_Prop::showAttachView(platform::Vec2 nodePos) {
    if (_isAttachCaculated) {
        return;
    }
    _attachPointView->setPosition(_view->convertToNodeSpace(nodePos));
    _attachPointView->setVisible(true);
    _isAttachCaculated = true;
}

void Subline_Prop::cleanResult() {
    Subline::cleanResult();
    _isAttachCaculated = false;
}

bool Subline_Prop::testDot(int index, const SublineLogic::Result& at) {
    // These copies keep the start of the step for the limit and landing tests below, whatever
    // caculateHit leaves in _lastPos and _lastRadian.
    const platform::Vec2 prev = _lastPos;
    const double prevDir = _lastRadian;
    // With _hitdex at 10, dots 1 to 8 are taken as clear, and full testing resumes at dot 9, one
    // before the known hit.
    const bool jump = _hitdex && index < *_hitdex - 1;
    const HitInfo hit =
        caculateHit(index, at.reverseTimes, at.reverseTimesY, kDotSpeed * interval_, jump, true);
    if (jump) {
        return false;
    }
    const platform::Vec2 here = dotWorldPosition(index);
    const double dir = SublineLogic::directionAt(_radian, at.reverseTimes, at.reverseTimesY);
    BattleView* s = scene();
    bool stops = at.couldRemove || hit.hit;
    if (!hit.hit && s != nullptr) {
        const hitTestLogic::LimitResult limit =
            _hitTestLogic.isHitLimitRow({prev, here, prevDir, prevDir}, s->bulletLayer());
        if (limit.reachedTop) {
            stops = true;
            if (_bulletType != BubbleType::FireBubble && limit.position) {
                showAttachView(*limit.position);
            }
        } else if (limit.fellBelow) {
            stops = true;
        }
    }
    if (hit.hit && !_isAttachCaculated && _bulletType != BubbleType::FireBubble && s != nullptr) {
        const hitTestLogic::HitResult met =
            _hitTestLogic.caculateHitPoint({prev, here, prevDir, dir}, s->bulletLayer(), &hit.bubbles);
        if (met.bubble && met.bubble->_type == BubbleType::BlackHoleBubble) {
            // Settles the result without a marker, so a black hole shows none and the landing is
            // not worked out again until cleanResult. A landing that finds no cell leaves the flag
            // false instead, so a later frame can try again.
            _isAttachCaculated = true;
        } else if (met.bubble && met.contact) {
            if (const auto landing = _hitTestLogic.getBulletPos(*met.bubble, *met.contact)) {
                showAttachView(landing->position);
            }
        }
    }
    return stops;
}

void Subline_Prop::updateDraw(float dt) {
    if (!startFrame(dt)) {
        return;
    }
    if (!_isAttachCaculated) {
        _attachPointView->setVisible(false);
    }
    interval_ = getInterval(_radian);
    // The first dot has no dot before it, so its step starts at the launcher with the unbent aim.
    _lastPos = launcherWorldPosition();
    _lastRadian = _radian;

    ageDots(dt, interval_);
    std::optional<int> stop;
    for (int i = 1; i <= static_cast<int>(_usingNodes.size()); ++i) {
        const SublineLogic::Result at = placeDot(i);
        if (testDot(i, at)) {
            stop = i;
            break;
        }
        _usingNodes[static_cast<std::size_t>(i - 1)]->setVisible(true);
    }
    // The line grows within the frame until it meets something or holds 70 dots.
    while (!stop && static_cast<int>(_usingNodes.size()) < kMaxDots) {
        const double time = _usingTimer.back() + interval_;
        addNewNode();
        _usingTimer.push_back(time);
        const int i = static_cast<int>(_usingNodes.size());
        const SublineLogic::Result at = placeDot(i);
        if (testDot(i, at)) {
            stop = i;
            break;
        }
        _usingNodes.back()->setVisible(true);
    }
    markStop(stop);
    // Once the nearest dot is a full interval out, the far one moves in front of it: with an
    // interval of 0.6 and a first time of 0.61 it starts at 0.01, so the stream flows on without
    // new dots. This comes after the tests and markStop, because it shifts the dot numbers that
    // stop refers to.
    if (_usingTimer[0] >= interval_) {
        recycleDot(rotateFarDot(), interval_, stop);
    }
    turnGlow();
}
