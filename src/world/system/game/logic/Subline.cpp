/*
 * Draws the aiming line: a trail of dots running from the launcher along the aimed angle and its
 * reflections, hidden from the point where a shot would meet a bubble. startDraw lays the dots
 * out, setRadian changes the aim, updateDraw moves the trail on by a frame and stopDraw takes it
 * down. The sprites and their ages lie in two lists that must stay in step, the dot nearest the
 * launcher first. Positions are worked out afresh from age and angle, so a new aim bends the whole
 * trail at once. Dot numbers passed between methods count from 1.
 */
#include "world/system/game/logic/Subline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "framwork/components/EventProtocol.h"
#include "game.h"
#include "world/system/game/logic/BattleGeometry.h"
#include "world/system/game/logic/BattleView.h"
#include "world/system/game/logic/BulletPosLogic.h"
#include "world/system/game/logic/KeptEvent.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/Ruler.h"
#include "world/system/game/logic/SegmentHitLogic.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The aim must lie strictly between 10 and 170 degrees, here in radians; the limits themselves are
// refused.
constexpr double kMinAim = kPi / 18;
constexpr double kMaxAim = 17 * kPi / 18;
constexpr double kChangedAim = 0.0000001;

// Indexed by colour less one. The length also sets the highest colour init lets through, so adding
// an entry calls for a matching dot image too.
constexpr std::array<const char*, 6> kParticles{
    "Battle/Particle/Redstar.plist",   "Battle/Particle/Yellowstar.plist", "Battle/Particle/Bluestar.plist",
    "Battle/Particle/Greenstar.plist", "Battle/Particle/Purplestar.plist", "Battle/Particle/Whitestar.plist"};

// Works for one-digit colours: 3 gives Battle_spot_03.png. init keeps the colour within 1 to 6.
std::string dotImage(int color) {
    return "Battle/Image/Battle_spot_0" + std::to_string(color) + ".png";
}

// The look-up events' records, kept from one aim to the next.
KeptEvent& lookUp() {
    static KeptEvent event(g_name_event_ui_character_look_up);
    return event;
}

KeptEvent& finishLookUp() {
    static KeptEvent event(g_name_event_ui_character_finish_look_up);
    return event;
}

// Does nothing while there is no game or event centre. The empty function leaves the event's
// record as it is, since these events carry no values of their own.
void dispatch(KeptEvent& event) {
    if (g_gi != nullptr && g_gi->eventCenter) {
        event.send(*g_gi->eventCenter, [](platform::Value&) {});
    }
}

}  // namespace

platform::RefPtr<Subline> Subline::create(MapData* mapdata, int color, double rlength, BattleView* scene) {
    auto line = platform::makeRef<Subline>();
    line->init(mapdata, color, rlength, scene);
    return line;
}

Subline::~Subline() = default;

void Subline::init(MapData* mapdata, int color, double rlength, BattleView* sceneIn) {
    if (sceneIn == nullptr) {
        // The running battle may be missing as well, so the scene can still be null afterwards;
        // every later use tests for it.
        sceneIn = runningBattleView();
    }
    _scene = sceneIn;
    // Colours outside the table are brought to its ends: 0 and -2 become 1, and 9 becomes 6. This
    // keeps the index into kParticles valid.
    _color = std::clamp(color == 0 ? 1 : color, 1, static_cast<int>(kParticles.size()));
    _view = platform::Node::create();
    _backAni = platform::ParticleSystem::create(kParticles[static_cast<std::size_t>(_color - 1)]);
    if (_backAni) {
        _view->addChild(_backAni, kParticleZ);
    }
    // While this flag is set, setResult drops the stop and legality results.
    _isMove = sceneIn != nullptr && sceneIn->boardMoving();
    // Comes last because _init uses the colour and adds the dots' batch node to _view.
    _init(mapdata, rlength);
}

void Subline::_init(MapData* mapdata, double rlength) {
    _mapdata = mapdata;
    _batchNode = platform::SpriteBatchNode::create(dotImage(_color));
    _view->addChild(_batchNode);
    const platform::Vec2 born = BattleGeometry::bulletBornPosition();
    _logic = SublineLogic();
    _logic.init(Ruler::getLeftLimit(), Ruler::getRightLimit(), -1, born.x, born.y, Ruler::getBubbleRadius());
    _logic.setCutParam(0, rlength);
}

int Subline::stageType() const {
    const BattleView* s = _scene.get();
    return s != nullptr ? s->stageType() : 0;
}

// Folds an angle into 0 to pi by half turns, so the two directions of one line give the same aim:
// -30 degrees becomes 150, and 210 becomes 30. Both 0 and 180 stay as they are.
double Subline::caculateRadian(double radian) {
    while (radian < 0) {
        radian += kPi;
    }
    while (radian > kPi) {
        radian -= kPi;
    }
    return radian;
}

bool Subline::isLegalAim(double initRadian, double touchRadian, double radian,
                         std::optional<platform::Vec2> touch) {
    // Compares the unfolded angles: the drag must stay on the side of zero where it began.
    // Starting at 60 degrees and dragging to -20 is refused here, although -20 folds to 160 and
    // would pass the range test. An angle of exactly 0 is refused too.
    if (!(initRadian * touchRadian > 0)) {
        return false;
    }
    if (!(radian > kMinAim && radian < kMaxAim)) {
        return false;
    }
    // With no touch point known, the angles alone decide.
    if (touch) {
        return touch->x > Ruler::getLeftLimit() && touch->x < Ruler::getRightLimit() &&
               touch->y > kMinTouchY && touch->y < Ruler::getTopLimit();
    }
    return true;
}

bool Subline::checkLegal() const {
    return isLegalAim(_initRadian, _touchRadian, _radian, _event);
}

void Subline::startDraw(double radian, std::optional<platform::Vec2> event) {
    // An omitted touch keeps the last one, which then still counts in checkLegal.
    if (event) {
        _event = event;
    }
    _initRadian = radian;
    _touchRadian = radian;
    _radian = caculateRadian(radian);
    // _radian must be set first: the parameter is unused, and the dots are placed through
    // placeDot, which reads the field.
    initNodes(_radian);
    turnGlow();
    _view->setVisible(checkLegal());
    cleanResult();
}

void Subline::initNodes(double) {
    while (static_cast<int>(_usingNodes.size()) < kDotCount) {
        getNewNode();
    }
    // The ages must exist before placeDot reads them. Dot 1 starts at age 0 at the launcher, and
    // each further dot is one interval older and so further along the path.
    _usingTimer.assign(_usingNodes.size(), 0);
    for (std::size_t i = 0; i < _usingNodes.size(); ++i) {
        _usingTimer[i] = static_cast<double>(i) * kDotInterval;
        placeDot(static_cast<int>(i) + 1);
        _usingNodes[i]->setVisible(true);
    }
}

void Subline::removeObj(const platform::Sprite* obj) {
    const auto it =
        std::find_if(_usingNodes.begin(), _usingNodes.end(),
                     [obj](const platform::RefPtr<platform::Sprite>& dot) { return dot.get() == obj; });
    if (it == _usingNodes.end()) {
        return;
    }
    // Taken before the erase, which invalidates the iterator. The same index is then dropped from
    // the ages, so the remaining dots keep their own.
    const auto index = static_cast<std::size_t>(it - _usingNodes.begin());
    (*it)->removeFromParent();
    _usingNodes.erase(it);
    if (index < _usingTimer.size()) {
        _usingTimer.erase(_usingTimer.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// Hides this dot and all beyond it. An index below 1 hides the whole trail; one past the end hides
// nothing.
void Subline::hideObj(int index) {
    for (int i = std::max(index, 1); i <= static_cast<int>(_usingNodes.size()); ++i) {
        _usingNodes[static_cast<std::size_t>(i - 1)]->setVisible(false);
    }
}

// Walks from the far end back to the given dot, which is hidden too. A sprite that is not in the
// trail is never met, so then every dot is hidden.
void Subline::hideObj(const platform::Sprite* obj) {
    for (auto it = _usingNodes.rbegin(); it != _usingNodes.rend(); ++it) {
        (*it)->setVisible(false);
        if (it->get() == obj) {
            break;
        }
    }
}

void Subline::setRadian(double radian, std::optional<platform::Vec2> event) {
    if (event) {
        _event = event;
    }
    _touchRadian = radian;
    const double folded = caculateRadian(radian);
    // Results are kept while the folded angle stands still, so small repeated touch events do not
    // discard the last stop. A real change clears them, which also lets startFrame judge an aim it
    // had found illegal once more.
    const bool changed = std::abs(folded - _radian) > kChangedAim;
    _radian = folded;
    if (changed) {
        cleanResult();
    }
}

platform::Vec2 Subline::launcherWorldPosition() const {
    if (const BattleView* s = _scene.get()) {
        return BattleGeometry::launcherWorldPosition(*s);
    }
    return BattleGeometry::bulletBornPosition();
}

platform::Vec2 Subline::dotPosition(int index) const {
    // at() throws on a bad number; 0 wraps round to a huge index and is caught as well.
    return _usingNodes.at(static_cast<std::size_t>(index - 1))->getPosition();
}

platform::Vec2 Subline::dotWorldPosition(int index) const {
    const platform::Vec2 offset = dotPosition(index);
    // Dot positions are offsets from the launcher, so without a parent node to convert through,
    // adding the launcher's position gives the world point.
    if (_view->getParent() != nullptr) {
        return _view->convertToWorldSpace(offset);
    }
    return launcherWorldPosition() + offset;
}

SublineLogic::Result Subline::placeDot(int index) {
    // The position follows from speed, age and angle alone, not from where the dot was before. The
    // result is handed back because the callers need its reflection counts and end-of-path flag.
    const auto at = _logic.imitate(kDotSpeed, _usingTimer[static_cast<std::size_t>(index - 1)], _radian);
    _usingNodes[static_cast<std::size_t>(index - 1)]->setPosition(
        {static_cast<float>(at.x), static_cast<float>(at.y)});
    return at;
}

bool Subline::startFrame(float dt) {
    // True just in the frame that crosses the age, so the event goes out once and not on every
    // later frame. It stands before the legality test, so an illegal aim does not hold it back.
    if (_totalTime < kLookUpAge && _totalTime + dt >= kLookUpAge) {
        _look_up = true;
        dispatch(lookUp());
    }
    _totalTime += dt;
    if (_isNotLegal) {
        return false;
    }
    if (!checkLegal()) {
        _view->setVisible(false);
        // Stops later frames at the test above. With the board moving, setResult ignores this and
        // the aim is judged again every frame.
        setResult("isNotLegal", 1);
        return false;
    }
    _view->setVisible(true);
    return !_usingNodes.empty();
}

void Subline::updateDraw(float dt) {
    if (!startFrame(dt)) {
        return;
    }

    // The sweep tests the stretch between neighbouring dots, so it starts at the launcher and
    // caculateHit carries these two fields on from dot to dot. The loop must therefore run from
    // the nearest dot outwards.
    _lastPos = launcherWorldPosition();
    _lastRadian = _radian;
    const int type = stageType();
    // Release and endless stages test each stretch against the bubbles around it. The other stages
    // work out one height per frame, and a dot above it ends the trail.
    const bool sweep = type == StageType::Release || type == StageType::Endless;
    const std::optional<double> limit = sweep ? std::nullopt : caculateHitRowLimit();

    ageDots(dt, kDotInterval);

    std::optional<int> stop;
    for (int i = 1; i <= static_cast<int>(_usingNodes.size()); ++i) {
        const SublineLogic::Result at = placeDot(i);
        bool stops = at.couldRemove || (limit && dotWorldPosition(i).y > *limit);
        if (!stops && sweep) {
            // Dots well short of the last known stop skip the bubble search to save work: with a
            // stop at 10, dots 1 to 8 are skipped and the search begins at 9.
            const bool jump = _hitdex && i < *_hitdex - 1;
            stops =
                caculateHit(i, at.reverseTimes, at.reverseTimesY, kDotSpeed * kDotInterval, jump, false).hit;
        }
        if (stops) {
            stop = i;
            break;
        }
        // Undoes the hiding of an earlier frame, when the trail may have stopped sooner.
        _usingNodes[static_cast<std::size_t>(i - 1)]->setVisible(true);
    }
    markStop(stop);
    // One dot leaves per frame at most; after a long frame the trail catches up over the next frames.
    if (_usingTimer[0] >= kDotInterval) {
        // With the trail full, getNewNode has already moved the far sprite to the front;
        // recycleDot then brings the ages back in step with that order.
        recycleDot(getNewNode(), kDotInterval, stop);
    }
    turnGlow();
}

// Only the first age adds up time; the rest are derived from it, so rounding cannot make the gaps
// between dots drift.
void Subline::ageDots(float dt, double interval) {
    _usingTimer[0] += dt;
    for (std::size_t i = 1; i < _usingTimer.size(); ++i) {
        _usingTimer[i] = _usingTimer[0] + static_cast<double>(i) * interval;
    }
}

// The dots are hidden even when setResult drops the number because the board is moving.
void Subline::markStop(std::optional<int> stop) {
    if (stop) {
        setResult("hitdex", *stop);
        hideObj(*stop);
    }
}

// The local reference keeps the sprite alive between leaving the list and going back in. The ages
// are not touched, so a call must be followed by recycleDot.
platform::RefPtr<platform::Sprite> Subline::rotateFarDot() {
    auto dot = _usingNodes.back();
    _usingNodes.pop_back();
    _usingNodes.insert(_usingNodes.begin(), dot);
    return dot;
}

void Subline::recycleDot(const platform::RefPtr<platform::Sprite>& dot, double interval,
                         std::optional<int> stop) {
    _usingTimer.pop_back();
    // Shifts the ages along with the sprites. With an interval of 0.1, ages 0.12, 0.22, 0.32
    // become 0.02, 0.12, 0.22: the sprites that stayed keep their ages, and the recycled one
    // starts near the launcher.
    _usingTimer.insert(_usingTimer.begin(), _usingTimer[0] - interval);
    placeDot(1);
    dot->setVisible(!stop || *stop > 1);
    if (_hitdex) {
        --*_hitdex;
    }
}

void Subline::turnGlow() {
    if (_backAni) {
        // Turns the aim, measured from the right, into a rotation from upright: 90 degrees gives 0
        // and 60 gives 30.
        _backAni->setRotation(static_cast<float>(90 - _radian * 180 / kPi));
    }
}

void Subline::stopDraw() {
    while (!_usingNodes.empty()) {
        removeObj(_usingNodes.back().get());
    }
    _usingTimer.clear();
    // The finishing event is sent only if the look-up event was, and clearing the flag keeps a
    // second stopDraw from sending it again.
    if (_look_up) {
        dispatch(finishLookUp());
        _look_up = false;
    }
    cleanResult();
}

platform::RefPtr<platform::Sprite> Subline::getNewNode() {
    // Makes sprites until the trail is full, adding them at the far end without an age; initNodes
    // sets the ages afterwards. From then on the far sprite is reused.
    if (static_cast<int>(_usingNodes.size()) < kDotCount) {
        auto dot = platform::Sprite::create(dotImage(_color));
        dot->setScale(kDotScale);
        _batchNode->addChild(dot);
        _usingNodes.push_back(dot);
        return dot;
    }
    return rotateFarDot();
}

Subline::HitInfo Subline::caculateHit(int index, int reverseTimes, int reverseTimesY, double movement,
                                      bool isJump, bool isRetNodes) {
    HitInfo info;
    const double direction = SublineLogic::directionAt(_radian, reverseTimes, reverseTimesY);
    const platform::Vec2 world = dotWorldPosition(index);
    BattleView* s = _scene.get();
    if (!isJump && s != nullptr && _mapdata != nullptr) {
        SegmentHitLogic segment;
        segment.init(s->bulletLayer(), _lastPos, world, _lastRadian, direction);
        segment.setHitDistance(kHitDistance, movement);
        const MapPos cell = s->getMapPosAt(world);
        // The dot's own cell comes first, then its six neighbours, because a bubble centred in a
        // neighbouring cell can still be touched. Which columns are neighbours depends on the
        // row's line flag.
        std::vector<MapPos> cells{cell};
        const int flag = HexagonMapHelper::lineFlagOf(cell.row, MapData::getRootLineFlag());
        for (int d = 0; d < 6; ++d) {
            const auto offset = HexagonMapHelper::getRelativeCoordinate(d, flag);
            cells.push_back({cell.row + offset->row, cell.col + offset->col});
        }
        for (const MapPos& c : cells) {
            const platform::RefPtr<Bubble> bubble = _mapdata->getDataAt(c.row, c.col);
            // Flying bats do not stop the line; caculateHitRowLimit passes over them in the same
            // way.
            if (!bubble || BulletPosLogic::isFlyingBat(bubble.get())) {
                continue;
            }
            if (segment.HitTest(BattleGeometry::cellWorldPosition(*s, c.row, c.col))) {
                info.hit = true;
                info.bubbles.push_back(bubble);
                // One touched bubble is enough to end the trail; the search goes on only for a
                // caller that wants them all.
                if (!isRetNodes) {
                    break;
                }
            }
        }
    }
    // Done for skipped dots too; otherwise the next stretch would start several dots back.
    _lastPos = world;
    _lastRadian = direction;
    return info;
}

// Finds the height at which the shot first touches a bubble. Rows are searched from the lowest
// occupied end upwards and the first row with a contact decides. No value means no height limit,
// and the trail then ends only where the path logic ends it.
std::optional<double> Subline::caculateHitRowLimit() const {
    const BattleView* s = _scene.get();
    if (s == nullptr || _mapdata == nullptr) {
        return std::nullopt;
    }
    const platform::Vec2 launcher = launcherWorldPosition();
    SegmentHitLogic segment;
    segment.init(s->bulletLayer(), launcher, launcher, _radian, std::nullopt);
    segment.setHitDistance(kHitDistance, 0);
    segment.caculateReflectedRay();
    const std::optional<platform::Vec2> wall = segment.caculateHitPos();
    const double pitch = Ruler::getHhorizontalDistance();

    for (int row = _mapdata->_total_row; row >= std::max(_mapdata->_currentRow, 1); --row) {
        const platform::Vec2 first = BattleGeometry::cellWorldPosition(*s, row, 1);
        const auto range = segment.caculateRangeInRow(first.y);
        if (!range) {
            return std::nullopt;
        }
        const int columns = _mapdata->getColumnNumAt(row);
        // Columns whose centres lie within the range, counted from 1. With the first centre at 20,
        // a pitch of 40 and a range of 95 to 185, ceil(1.875) + 1 = 3 and floor(4.125) + 1 = 5,
        // the centres at 100, 140 and 180.
        const int minCol = static_cast<int>(std::ceil((range->first - first.x) / pitch)) + 1;
        const int maxCol = static_cast<int>(std::floor((range->second - first.x) / pitch)) + 1;
        if (minCol > columns || maxCol < 1) {
            return std::nullopt;
        }
        // Rows above the wall contact are met by the reflected second line, the others by the
        // first.
        const int line = segment.lines().size() > 1 && wall && first.y > wall->y ? 2 : 1;
        std::optional<double> lowest;
        for (int col = std::max(minCol, 1); col <= std::min(maxCol, columns); ++col) {
            const platform::RefPtr<Bubble> bubble = _mapdata->getDataAt(row, col);
            if (!bubble || BulletPosLogic::isFlyingBat(bubble.get())) {
                continue;
            }
            const auto hit = segment.getExactlyInfo(line, BattleGeometry::cellWorldPosition(*s, row, col));
            // Several bubbles of a row may be touched; the lowest contact is the one the shot
            // reaches first on its way up.
            if (hit && (!lowest || hit->contact.y < *lowest)) {
                lowest = hit->contact.y;
            }
        }
        if (lowest) {
            return lowest;
        }
    }
    return std::nullopt;
}

// Leaves _isMove alone, as that describes the board and not the aim.
void Subline::cleanResult() {
    _hitdex.reset();
    _isNotLegal = false;
}

void Subline::setResult(std::string_view key, int value) {
    // Handled before the _isMove test, or the flag could not be cleared once set. Either change
    // also discards results found for the board's former state. Unknown keys are ignored.
    if (key == "isMove") {
        _isMove = value != 0;
        cleanResult();
        return;
    }
    if (_isMove) {
        return;
    }
    if (key == "hitdex") {
        _hitdex = value;
    } else if (key == "isNotLegal") {
        _isNotLegal = value != 0;
    }
}
