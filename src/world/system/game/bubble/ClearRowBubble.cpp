/*
 * Runs an idle breathing movement that starts after a random delay, and on elimination plays an
 * explosion on the bubble and a blast line across the playfield. The elimination does not go
 * through the base version, so it removes the body, sends the event and books the achievement
 * itself. Freezing shrinks the armature, and the scale is put back whenever breathing stops or
 * resumes.
 */
#include "world/system/game/bubble/ClearRowBubble.h"

#include "config/constName.h"
#include "platform/base/Random.h"
#include "platform/scene/Actions.h"
#include "resList.h"
#include "world/system/game/bubble/KindArt.h"
#include "world/utils/AudioUtil.h"

namespace {

constexpr const char* kArmature = "02_XiaoHangQiu_Animation";
constexpr const char* kBreath = "02_Lineblast_Normal_Animation";
constexpr const char* kExplode = "Element_Lineblast_Explode_Animation";
constexpr const char* kLine = "Element_Lineblast_Line_Animation";
constexpr float kFrozenScale = 0.95f;
// The middle of the playfield, where the blast line is centred.
constexpr float kLineX = 540;
constexpr int kAchievement = 10;

}  // namespace

void ClearRowBubble::init() {
    addTablePicture();
    _ani = kindart::armatureIn(*_view, kArmature);
    playBreathAnimate();
    _isvortexeliminate = false;
}

void ClearRowBubble::playBreathAnimate() {
    kindart::play(_ani.get(), kBreath);
    _ani->getAnimation()->stop();
    _ani->setVisible(false);
    // The draw is a whole number, so the wait is either 0 or 1 second; it keeps a board full of
    // these from breathing in step.
    const auto delay = static_cast<float>(platform::Random::shared().nextInt(0, 1));
    runLater(*_view, delay, [](Bubble& bubble) {
        // The cast relies on the view belonging to this class, which holds because the call is
        // scheduled on its own view.
        auto& self = static_cast<ClearRowBubble&>(bubble);
        kindart::play(self._ani.get(), kBreath);
        self._ani->setVisible(true);
        // The bubble may have been frozen during the wait, and the movement just started would
        // otherwise run under the ice.
        if (self._isfreeze) {
            self._ani->getAnimation()->pause();
            self._ani->setScale(kFrozenScale);
        }
    });
}

void ClearRowBubble::stopBreathAnimate() {
    _ani->getAnimation()->stop();
    _ani->setScale(1);
}

void ClearRowBubble::drop(std::optional<platform::Vec2> impulse) {
    kindart::thaw(*this);
    stopBreathAnimate();
    Bubble::drop(impulse);
}

void ClearRowBubble::_eliminate() {
    kindart::thaw(*this);
    stopBreathAnimate();
    kindart::removeBody(*this);
    if (_image) {
        _image->setVisible(false);
    }
    kindart::playEnd(*this, *_ani, kExplode);
    lineBlastAni();
    AudioUtil.playEffect(g_name_music_element_lineblast_function);
    kindart::sendEliminated(*this);
    kindart::book(*this, kAchievement);
}

void ClearRowBubble::lineBlastAni() {
    auto node = platform::Node::create();
    kindart::addSceneEffect(node, -1, SceneLayerID.MAP_LAYER);
    // Only the height comes from the bubble; the horizontal position is fixed. The parent is
    // needed for the conversion, so the node is added to the scene before this.
    node->setPosition(kLineX, kindart::positionIn(node->getParent(), *this).y);
    auto line = kindart::armatureIn(*node, kArmature);
    // The line is an armature of its own under a scene node, so it can finish after the bubble has
    // left the board.
    kindart::playThenRemove(*node, *line, kLine, 0);
}

void ClearRowBubble::resumeAni() {
    Bubble::resumeAni();
    _ani->setScale(1.0f);
}
