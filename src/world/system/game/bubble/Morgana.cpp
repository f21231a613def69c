/*
 * Carries a boss from sleep through waking and colour changes to its burst. Set-up runs in order:
 * init empties the relations, initColorTable hands the bosses one shared colour cycle,
 * relateBosses links the fillers and zeroes the clear values, and only then may wake run. From
 * there the armature handlers drive the pictures: the show movement leads to the coloured idle and
 * the new shield, whose frame event swaps the sleeping picture for the coloured one. Sleeping or
 * awake, a burst boss reports its elimination; only an awake one asks for the next boss.
 */
#include "world/system/game/bubble/Morgana.h"

#include <string>

#include "config/GameNumbers.h"
#include "config/constName.h"
#include "platform/anim/ArmaturePool.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "resList.h"
#include "world/mdata/mdataManager.h"
#include "world/system/GameEvents.h"
#include "world/system/game/logic/MapData.h"
#include "world/system/game/logic/RandomMapLogic.h"
#include "world/system/game/logic/RelativeLogic.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr int kPictureZ = 2;
constexpr int kAniZ = 3;
constexpr int kGlassZ = 10;
constexpr float kAniRemoveDelay = 0.05f;
// The boss's picture covers its seven cells: three bubbles across.
constexpr float kPictureScale = 0.35f * 3;

}  // namespace

void Morgana::initColorTable(MapData& mapData) {
    const std::vector<int>& stage = mapData._color_table;
    // One vector is shared by the bosses, while each keeps its own place in it through _colorPos.
    // With no stage colours it stays empty, and initColor and changeColor log an error and stop.
    auto cycle = std::make_shared<std::vector<int>>();
    if (!stage.empty()) {
        RandomMapLogic logic(mapData.random());
        for (const int position : logic.getRandomColorPattern(static_cast<int>(stage.size()))) {
            // The pattern holds 1-based positions, hence the -1: stage colours {2, 4, 5} with the
            // pattern {3, 1, 2} give the cycle {5, 2, 4}.
            cycle->push_back(stage[static_cast<std::size_t>(position - 1)]);
        }
    }
    for (int row = 1; row <= mapData._total_row; ++row) {
        for (int col = 1; col <= mapData._total_col; ++col) {
            // The cast gives null for an empty cell and for any other kind, so only bosses get the
            // cycle.
            if (auto* boss = dynamic_cast<Morgana*>(mapData.getDataAt(row, col).get())) {
                boss->_colorCycle = cycle;
            }
        }
    }
}

void Morgana::relateBosses(MapData& mapData, std::span<const platform::RefPtr<Bubble>> bosses) {
    // Must come first: the loop below goes through the `_sons` it sets up.
    RelativeLogic::setMaxRelative(mapData, bosses);
    for (const auto& boss : bosses) {
        boss->_clear = 0;
        for (const auto& son : boss->_sons) {
            if (son) {
                son->_clear = 0;
            }
        }
    }
}

void Morgana::init() {
    // Drops any relations, so init has to run before relateBosses, not after it.
    _sons.clear();
    _issleep = true;
    _colorPos = 0;
    showPicture(_picpath);
    initColor();
}

void Morgana::showPicture(const std::string& picpath) {
    // Only one picture is kept; the old one leaves the view before `_image` is replaced.
    if (_image) {
        _image->removeFromParent();
    }
    const std::string file = picpath + ".png";
    // The picture may be in a loaded sprite sheet or be a file of its own; the sheet is tried
    // first.
    const bool frame = platform::SpriteFrameCache::instance().hasSpriteFrame(file);
    _image = frame ? platform::Sprite::createWithSpriteFrameName(file) : platform::Sprite::create(file);
    _image->setScale(kPictureScale);
    _view->addChild(_image, kPictureZ);
}

void Morgana::initColor() {
    // Colour 99 means no colour has been asked for; wake changes it before calling here.
    if (_color == kRandomColor) {
        return;
    }
    if (!_colorCycle || _colorCycle->empty()) {
        platform::logf(platform::LogLevel::Error, "boss at ({}, {}) has no colour cycle", _row, _col);
        return;
    }
    const auto count = static_cast<std::int64_t>(_colorCycle->size());
    // The draw is 1-based, so that 0 can stand for no colour yet; the lookup subtracts 1.
    _colorPos = static_cast<int>(platform::Random::shared().nextInt(1, count));
    _color = (*_colorCycle)[static_cast<std::size_t>(_colorPos - 1)];
    readTableRow();
    // The row's clear value moves to _realClear and _clear goes to 0, so it takes effect only when
    // setRealClear(true) puts it back. This has to follow readTableRow, which supplies the value.
    _realClear = _clear;
    _clear = 0;
    std::string sleeping;
    if (g_mdata_Bubble != nullptr) {
        // The sleeping picture comes from the table row of colour 99 and goes to showPicture
        // directly; _picpath is not assigned here, so it stays available for the coloured picture.
        if (const auto row = g_mdata_Bubble->getByTypeAndColor(BubbleType::Morgana, kRandomColor)) {
            sleeping = row->getPicpath();
        }
    }
    showPicture(sleeping);
    // Movement names are built from this word, so it must be set before initAni plays one. A
    // colour outside 1 to 5 leaves it empty.
    _colorName = _color >= 1 && _color <= 5 ? std::string(kColorNames[_color - 1]) : std::string();
}

void Morgana::setRealClear(bool clear) {
    // False changes nothing; it does not hold the value back again.
    if (!clear) {
        return;
    }
    _clear = _realClear;
    // The fillers get the boss's value, not one of their own, so the whole group counts alike.
    for (const auto& son : _sons) {
        if (son) {
            son->_clear = _realClear;
        }
    }
}

bool Morgana::standsOn(const MapData& board) const {
    // Compares identity, so another boss placed in the same cell does not count.
    return board.getDataAt(_row, _col).get() == this;
}

void Morgana::breakGlass() {
    if (_glassAni) {
        _glassAni->setVisible(true);
        // Plays once; the shield's handler in initAni recognises this name at completion and hides
        // the shield.
        _glassAni->getAnimation()->play(kGlassBreak, -1, 0);
    }
    if (_image) {
        _image->removeFromParent();
        // The reference goes too, so a later showPicture does not try to remove this sprite again.
        _image.reset();
    }
}

void Morgana::wake() {
    // Any value but 99 would do: it only gets past the check in initColor, which then draws the
    // real colour from the cycle.
    _color = 1;
    initColor();
    _issleep = false;
    // Needs initColor to have filled _realClear already; before that there is no value of this
    // colour to hand out.
    setRealClear(true);
    initAni();
}

void Morgana::playColourIdle() {
    if (_ani) {
        _ani->getAnimation()->play("Mode_Boss_" + _colorName + "_Normal_Animation");
    }
    if (_glassAni) {
        _glassAni->setVisible(true);
        // Once only; at its completion the shield's handler goes on to the normal glass movement.
        _glassAni->getAnimation()->play(kGlassNew, -1, 0);
    }
}

void Morgana::initAni() {
    const int laugh = static_cast<int>(platform::Random::shared().nextInt(1, 3));
    if (const auto sound = resListValue("g_name_music_mode_boss_laugh_" + std::to_string(laugh))) {
        AudioUtil.playEffect(*sound);
    }
    auto& pool = platform::ArmaturePool::instance();
    _ani = pool.get(kArmature);
    _view->addChild(_ani, kAniZ);
    _glassAni = pool.get(kArmature);
    // Hidden until playColourIdle, so the shield does not cover the show movement.
    _glassAni->setVisible(false);
    _view->addChild(_glassAni, kGlassZ);

    // The handlers below are stored by armatures that the boss itself holds, so a counted
    // reference to the boss would form a cycle.
    platform::WeakRef<Morgana> self(this);
    _glassAni->getAnimation()->setMovementEventCallFunc(
        [](platform::Armature* glass, platform::MovementEventType type, const std::string& name) {
            if (type != platform::MovementEventType::Complete) {
                return;
            }
            // The break ends with the shield hidden; any other completed movement leads to the
            // normal glass.
            if (name == kGlassBreak) {
                glass->getAnimation()->stop();
                glass->setVisible(false);
            } else {
                glass->getAnimation()->play(kGlassNormal);
            }
        });
    _glassAni->getAnimation()->setFrameEventCallFunc(
        [self](platform::Bone*, const std::string& event, int, int) {
            // The movement's own frame event picks the moment of the swap, so the coloured picture
            // appears in step with the glass. The boss may be gone by then, hence the check.
            if (Morgana* boss = self.get(); boss != nullptr && event == kComeOutEvent) {
                boss->showPicture(boss->_picpath);
            }
        });
    // The show movement once, then the coloured idle; after that any completed movement ends the
    // armature.
    auto shown = std::make_shared<bool>(false);
    _ani->getAnimation()->setMovementEventCallFunc(
        [self, shown](platform::Armature* ani, platform::MovementEventType type, const std::string&) {
            if (type != platform::MovementEventType::Complete) {
                return;
            }
            Morgana* boss = self.get();
            if (!*shown && boss != nullptr) {
                *shown = true;
                boss->playColourIdle();
                return;
            }
            ani->getAnimation()->stop();
            // Removed by a delayed action, not directly, since this runs inside the armature's own
            // callback.
            ani->runAction(platform::Sequence::create(platform::DelayTime::create(kAniRemoveDelay),
                                                      platform::RemoveSelf::create()));
        });
    if (_ani->isEmpty()) {
        // Nothing to play: the boss shows its coloured picture at once.
        *shown = true;
        showPicture(_picpath);
        return;
    }
    _ani->getAnimation()->play("Mode_Boss_" + _colorName + "_Show_Animation", -1, 0);
}

void Morgana::drop(std::optional<platform::Vec2> impulse) {
    // Hides the whole view, with the armatures and picture in it, before the base class starts the
    // fall.
    _view->setVisible(false);
    Bubble::drop(impulse);
}

void Morgana::eliminate(std::optional<double>) {
    // Calls the base burst directly; the delay argument is left unnamed and has no effect.
    Bubble::_eliminate();
    if (!_issleep) {
        if (_ani) {
            _ani->removeFromParent();
        }
        platform::Vec2 start = _view->getPosition();
        // The next boss's start is sent in world coordinates, so the receiver need not know this
        // view's parent. Without a parent the local position is sent.
        if (platform::Node* parent = _view->getParent()) {
            start = parent->convertToWorldSpace(start);
        }
        gameEvents::dispatch(platform::Value::record(
            {{"name", g_name_event_controller_createNextMorgana},
             {"startpos", platform::Value::record({{"x", start.x}, {"y", start.y}})}}));
    }
    gameEvents::dispatch(platform::Value::record(
        {{"name", g_name_event_scene_eliminate_bubble}, {"bubble", platform::RefPtr<platform::Ref>(this)}}));
}

void Morgana::changeColor(MapData*) {
    if (!_colorCycle || _colorCycle->empty()) {
        platform::logf(platform::LogLevel::Error, "boss at ({}, {}) has no colour cycle", _row, _col);
        return;
    }
    AudioUtil.playEffect(g_name_music_mode_boss_change);
    // Steps through a 1-based cycle: with three colours, position 1 gives 2, 2 gives 3, and 3
    // gives 3 % 3 + 1 = 1. From 0 it gives 1.
    _colorPos = _colorPos % static_cast<int>(_colorCycle->size()) + 1;
    _color = (*_colorCycle)[static_cast<std::size_t>(_colorPos - 1)];
    readTableRow();
    _colorName = _color >= 1 && _color <= 5 ? std::string(kColorNames[_color - 1]) : std::string();
    // Sent after the colour and its table row have changed, so listeners that look at the boss
    // find the new colour.
    gameEvents::dispatch(platform::Value::record({{"name", g_name_event_data_check_reset_random_bullet}}));
    // The armature may already have left the view after a completed movement; then only the shield
    // and the picture show the change.
    if (_ani && _ani->getParent() != nullptr) {
        _ani->getAnimation()->play("Mode_Boss_" + _colorName + "_Normal_Animation");
    }
    if (_glassAni) {
        _glassAni->getAnimation()->play(kGlassNew, -1, 0);
        // An armature without art raises no frame event, so the picture has to be changed here.
        if (_glassAni->isEmpty()) {
            showPicture(_picpath);
        }
    }
}

void FillBubble::init() {
    // The father is set again when the bosses are related; until then getFather gives null.
    _father.reset();
    _istriggered = false;
    _view->setVisible(false);
}

std::vector<platform::RefPtr<Bubble>> MorganaAroundLogic::getMorganaAround(const Bubble& morgana,
                                                                           MapData& mapData) {
    std::vector<MapPos> sons;
    for (const auto& son : morgana._sons) {
        // Slots without a filler are skipped. A boss with no fillers at all therefore gets an
        // empty result.
        if (son) {
            sons.push_back({son->_row, son->_col});
        }
    }
    std::vector<platform::RefPtr<Bubble>> around;
    mapData.getHelper().forEachNeighboors(
        sons,
        [&](int row, int col, int) {
            // The boss's cell borders its fillers but is not in `sons`, so it has to be filtered
            // out here. The legality test comes before the cell is read. With all six fillers, the
            // ring that remains has at most twelve cells.
            if ((row == morgana._row && col == morgana._col) || !mapData.isLegal(row, col)) {
                return;
            }
            if (platform::RefPtr<Bubble> bubble = mapData.getDataAt(row, col)) {
                around.push_back(bubble);
            }
        },
        MapData::kRootLineFlag);
    return around;
}
