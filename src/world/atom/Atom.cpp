/*
 * Hands the object to the scene for display, then places its view, if any.
 */
#include "world/atom/Atom.h"

Atom::~Atom() = default;

Atom& Atom::born(AtomDisplay& scene, platform::Vec2 pos) {
    scene.display(*this, pos);
    if (_view) {
        _view->setPosition(pos);
    }
    return *this;
}

void Atom::leave() {
    if (_view) {
        _view->removeFromParent();
    }
}
