/*
 * Keeps a bubble whose colour can be swapped for another one of the stage, with its table row,
 * picture and armature following the colour. A swap plays a movement named after the old and the
 * new colour, and the completion handler then starts the idle of whatever colour is current.
 * Frozen bubbles have their idle shrunk and paused each time it is started. Elimination and drop
 * first thaw the bubble, then settle the armature and pass on to the base bubble.
 */
#include "world/system/game/bubble/ColorChangeBubble.h"

#include <algorithm>
#include <string>

#include "platform/scene/Actions.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/system/game/logic/MapData.h"

namespace {

constexpr const char* kArmature = "02_BianSeQiu_Animation";
constexpr float kPauseCheck = 0.1f;
constexpr float kArmatureRemoveDelay = 0.02f;
constexpr int kAchievement = 7;

std::string word(int color) {
    return std::string(kindart::colourWord(color, ColorChangeBubble::kColourWords));
}

}  // namespace

void ColorChangeBubble::init() {
    addTablePicture();
    _ani = kindart::armatureIn(*_view, kArmature);
    // The animation stores this handler and the bubble holds the animation, so a strong reference
    // would keep both alive for good.
    platform::WeakRef<ColorChangeBubble> self(this);
    _ani->getAnimation()->setMovementEventCallFunc(
        [self](platform::Armature*, platform::MovementEventType type, const std::string&) {
            if (ColorChangeBubble* owner = self.get();
                owner != nullptr && type == platform::MovementEventType::Complete) {
                owner->normalAni();
            }
        });
    normalAni();
    _isvortexeliminate = false;
    _justbreakice = false;
    // Catches a freeze that is set only after init has started the idle.
    runLater(*_view, kPauseCheck, [](Bubble& bubble) {
        if (bubble._isfreeze && bubble._ani) {
            bubble._ani->setScale(kindart::kPausedScale);
            bubble._ani->getAnimation()->pause();
        }
    });
}

void ColorChangeBubble::normalAni() {
    // Colour 3 plays 02_Blue_Normal_Animation. Playing sets the armature running, so the frozen
    // state has to be applied after it and not before.
    kindart::play(_ani.get(), "02_" + word(_color) + "_Normal_Animation");
    if (_isfreeze) {
        _ani->setScale(kindart::kPausedScale);
        _ani->getAnimation()->pause();
    }
}

bool ColorChangeBubble::changeRandomColor(MapData& mapdata) {
    // The draw takes the first `_color_count` colours of the table (at least one).
    const std::vector<int>& colours = mapdata._color_table;
    // Keeps the range inside the table: a count of 0 becomes 1, a count of 6 over five colours
    // becomes 5, and an empty table gives 0.
    const auto drawn = static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(mapdata._color_count, 1)), 0, colours.size()));
    const int old = _color;
    // This check is what lets the loop below end. With no other colour in the range, every draw
    // would repeat the old one; an empty range also counts as having none and returns false.
    if (std::none_of(colours.begin(), colours.begin() + drawn, [old](int c) { return c != old; })) {
        return false;
    }
    int next = old;
    while (next == old) {
        next = mapdata.getRandomColor();
    }
    // The colour is replaced before the row is read and the picture is rebuilt, as both have to
    // match the new one. The old value stays in a local for the movement name.
    _color = next;
    readTableRow();
    if (_image) {
        _image->removeFromParent();
        _image.reset();
        addPicture();
    }
    colorChangeAni(old, next);
    return true;
}

void ColorChangeBubble::colorChangeAni(int oldColor, int newColor) {
    // From Red to Blue this plays 02_Red_Blue_Animation. Its completion reaches normalAni, which
    // by then reads the new colour.
    kindart::play(_ani.get(), "02_" + word(oldColor) + "_" + word(newColor) + "_Animation", true);
}

void ColorChangeBubble::delAni() {
    if (!_ani) {
        return;
    }
    kindart::stopAndHide(_ani.get());
    _ani->runAction(platform::Sequence::create(platform::DelayTime::create(kArmatureRemoveDelay),
                                               platform::RemoveSelf::create()));
}

void ColorChangeBubble::drop(std::optional<platform::Vec2> impulse) {
    kindart::thaw(*this);
    kindart::play(_ani.get(), "02_" + word(_color) + "_Drop_Animation");
    // The drop movement is stopped as soon as it is started, so it serves as a still look for the
    // fall.
    _ani->getAnimation()->stop();
    kindart::addGlow(*this);
    Bubble::drop(impulse);
}

void ColorChangeBubble::_eliminate() {
    kindart::thaw(*this);
    // Has to come before delAni, because it works on the armature that delAni hides and schedules
    // for removal.
    resetAssistant();
    delAni();
    if (_image) {
        _image->setVisible(false);
    }
    Bubble::_eliminate();
    kindart::sendEliminated(*this);
    kindart::book(*this, kAchievement);
}

void ColorChangeBubble::playAssitant() {
    playAssistantAnimate(_ani.get());
}

void ColorChangeBubble::resetAssistant() {
    resetAssistantAnimate(_ani.get());
}

void ColorChangeBubble::resumeAni() {
    Bubble::resumeAni();
    _justbreakice = true;
    _ani->setScale(1.0f);
    _ani->getAnimation()->resume();
}
